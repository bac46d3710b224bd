#pragma once
// The survey's small text helpers: a bounded copy, the comparison the room commands use, and the storage
// form of a note, whose line breaks are escaped so that a multi-line note lives in one text parameter.
#include <cstddef>

// A text field of the room record: 255 bytes and the NUL.
constexpr std::size_t SurveyTextSize = 256;
// The last position the escaped text of a note fills before its closing backslash and "x".
constexpr std::size_t EscapedNoteLastPosition = 252;

// Copies the source (null: the empty text) into the destination of `size` bytes, cut to size - 1 bytes
// and always ended by a NUL; answers the destination.
char* ZR_StrCopy(char* destination, std::size_t size, const char* source);
template <std::size_t N>
char* ZR_StrCopy(char (&destination)[N], const char* source) {
  return ZR_StrCopy(destination, N, source);
}

// 0 when equal; when the lengths differ length(a) - length(b); else 1.
int CompareText(const char* a, const char* b);

// The storage form of a note: a carriage return becomes backslash and "n", the text stops growing at
// position 252 (later characters overwrite that position), and backslash and "x" close it.
void EscapeLineBreaks(const char* source, char (&destination)[SurveyTextSize]);
// The inverse: backslash and "n" become a carriage return, a backslash and the character after it are
// dropped (so the closing backslash and "x" go), a lone trailing backslash too. The destination of
// `size` bytes is cut to fit.
void UnescapeLineBreaks(const char* source, char* destination, std::size_t size);
