#pragma once
// The add-ons' text type: one owned block of 8-bit, zero-terminated text in the code page, or no text
// at all. A string without text is not the empty text: it has length -1, answers invalid operations,
// and absorbs concatenation (anything appended to it, or it appended to anything, gives no text).
// Text is therefore built by appending to an assigned "".
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace IO {
class Location;
}

// A block of `size` bytes from the host's array allocator (free it with GS::DeleteArrayOperator).
// Raises GS::OutOfMemoryException when the host has none.
char* ZR_AllocBuffer(std::size_t size);
// Bytes before the terminating zero; 0 for an empty text and for null.
int32_t ZR_StrLen(const char* text);

class ZR_String {
public:
  // No text.
  ZR_String() = default;
  // A copy of the zero-terminated text; null gives no text.
  ZR_String(const char* text);
  // At most the first n characters of the text (stopping at its terminator); null or n < 0 gives no
  // text, n = 0 gives "".
  ZR_String(const char* text, int32_t n);
  // From zero-terminated UTF-16 text through the host's code-page conversion; null gives no text.
  explicit ZR_String(const char16_t* text);
  explicit ZR_String(const unsigned short* text);
  // Takes over a block from the host's array allocator without copying; the flag has no effect.
  // Only a real bool selects it, so that a char* with a count always means the copying form above.
  template <typename Flag>
    requires std::same_as<Flag, bool>
  ZR_String(char* block, Flag takeOver) : text_(block) {}
  // Deep copy: no two strings share a block (unless they share one on purpose, see Shared).
  ZR_String(const ZR_String& other);
  // One character; NUL gives "" (a text of no characters, not the absence of text).
  explicit ZR_String(char c);
  // The host location's path text with one trailing separator dropped; no text when the host cannot
  // convert it.
  explicit ZR_String(const IO::Location& location);
  // Takes the other's block; the other is left without text.
  ZR_String(ZR_String&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  // A string without text (one moved from, most often) has nothing to free.
  ~ZR_String() {
    if (text_ != nullptr)
      Replace(nullptr);
  }

  ZR_String& operator=(const ZR_String& other);
  ZR_String& operator=(ZR_String&& other) noexcept;
  // A copy of the text; null (assign nullptr to empty a string in place) gives no text.
  ZR_String& operator=(const char* text);
  // As the one-character constructor.
  ZR_String& operator=(char c);
  // The first n characters (stopping at the terminator); null or n < 0 gives no text, as does a failed
  // allocation (which then raises).
  void Assign(const char* text, int32_t n);
  // Splices three parts: a negative count gives no text; a null part adds nothing; a count of 0 or one
  // larger than the part's length takes the whole part.
  void AssignParts(const char* a, int32_t na, const char* b, int32_t nb, const char* c, int32_t nc);

  // The text, or "" when there is none.
  const char* GetText() const { return text_ != nullptr ? text_ : ""; }
  // Bytes before the terminator; -1 when there is no text.
  int32_t GetLength() const { return text_ != nullptr ? ZR_StrLen(text_) : -1; }

  // No text when this has none or the argument is null / has none.
  ZR_String operator+(const char* text) const;
  ZR_String operator+(const ZR_String& other) const;
  // Nothing happens when this has no text; a null argument (or one without text) frees the text.
  // A failed allocation raises and leaves the string unchanged.
  ZR_String& operator+=(const char* text);
  ZR_String& operator+=(const ZR_String& other);
  // Nothing happens when this has no text or c is 0.
  ZR_String& operator+=(char c);
  // The text followed by c: no text when this has none; NUL gives a copy.
  ZR_String operator+(char c) const;

  // Byte order with bytes compared as signed characters, a proper prefix first; false when either is
  // empty (no text or "") or both are equal. An empty text is thus unordered against every other one:
  // sorts take SortsBefore.
  bool operator<(const ZR_String& other) const;
  // The order of sorted lists: operator<, and an empty text after every other one, so that it never
  // sorts before another. Unlike operator< this is a strict weak order, which a sort needs: with
  // operator< alone an empty pivot leaves the texts around it unsorted.
  static bool SortsBefore(const ZR_String& a, const ZR_String& b);
  // The character at index; 0 when there is no text or the index lies outside the text.
  char CharAt(int32_t index) const;
  // True when part stands in the text from position on; false when either is empty, part is null, or
  // a position other than 0 lies outside 0..length-1.
  bool ContainsAt(const char* part, int32_t position) const;
  // The last position at which part stands; -1 when absent, for an empty text, null or "" part.
  int32_t FindLast(const char* part) const;
  // Characters before the terminator; only for a string that has text.
  int32_t GetLengthOfBuffer() const;
  ZR_String GetCopy() const { return *this; }
  // The same text in a block that strings share: this text's own block when it is a shared one already
  // (nothing is allocated), else a new shared block. No block is ever written once made (every change
  // gives a string a new one), so sharing shows only in the address GetText gives and in the blocks
  // saved; a shared block is freed with the last string that holds it. For the many equal texts of one
  // build (a key, an ID, a unit repeated on thousands of rows): make one shared text, then share it.
  // Copy construction and assignment stay deep copies. Texts are only ever used on the host's one thread,
  // so the count is a plain integer.
  ZR_String Shared() const;
  // The text, a backslash and the name; a path without text gives the backslash and the name.
  ZR_String AppendPathPart(const char* name) const;
  // The text with the extension of its last path component replaced by (or, without one, given)
  // extension. A dot that opens the whole text counts as none.
  ZR_String ReplaceExtension(const char* extension) const;
  // Frees a block of the host's array allocator; null does nothing.
  static void FreeBuffer(char* buffer);
  // Fixed-point with decimals digits, or the general form (six significant digits) when decimals < 0.
  static ZR_String FormatDouble(double value, int32_t decimals);

  // count characters from position, cut at the end; no text when this has none, count < 0, or position
  // lies outside 0..length.
  ZR_String Mid(int32_t position, int32_t count) const;
  // count characters ending offset characters before the end, cut at the start; no text when this has
  // none, count < 0, or offset lies outside 0..length.
  ZR_String Right(int32_t count, int32_t offset) const;
  // From position to the end; no text when this has none or position lies outside 0..length.
  ZR_String Tail(int32_t position) const;
  // Without leading and trailing blanks (and tabs with alsoTabs).
  ZR_String Trim(bool alsoTabs) const;
  // Index of the first occurrence of part at or after start; -1 when absent, when this has no text,
  // part is null or "", or start lies outside 0..length-1.
  int32_t Find(const char* part, int32_t start) const;
  int32_t FindNoCase(const char* part, int32_t start) const;
  int32_t FindChar(char c, int32_t start) const;
  ZR_String ToLower() const;
  ZR_String ToUpper() const;
  ZR_String ReplaceChar(char from, char to) const;
  // Every non-overlapping occurrence of find, scanned left to right, replaced; an empty find matches
  // nothing. No text when this has none or either argument is null.
  ZR_String ReplaceAll(const char* find, const char* replacement) const;

  // Byte-for-byte equality; false when either is null.
  static bool Equal(const char* a, const char* b);
  // Equality of the lowered bytes; false when either is null.
  static bool EqualNoCase(const char* a, const char* b);
  // 0 when equal ignoring case, else -1 / +1 from the first differing pair of lowered bytes compared
  // as signed characters; -10 when either is null.
  static int32_t CompareNoCase(const char* a, const char* b);

  // The first integer in the text (a '-' right before its digits makes it negative), in 32-bit
  // arithmetic; 0 for null, "" or a lone '-'; 2147483647 when the text holds no digit or '-'.
  static int32_t ToLong(const char* text);
  // The first decimal number in the text ('.' or ',' as separator, an exponent only as e+N or e-N);
  // 0.0 for null or ""; the largest double when the text holds no digit, '-', '.' or ','.
  static double ToDouble(const char* text);
  // "%ld", right-aligned in a field of width characters when width > 0.
  static ZR_String FromLong(const int32_t& value, unsigned width);
  // Fixed-point with exactly decimals digits, or the general form when decimals is 0; right-aligned in
  // a field of width characters when width > 0. The general form writes its exponent with a sign and at
  // least three digits (2.5e+006), as the stored files have it whatever the runtime's printf does.
  static ZR_String FromDouble(double value, unsigned width, unsigned decimals);
  // The general form with six significant digits, or with as many more as it takes for ToDouble to read
  // the text back as exactly this value (12.5, 0, 2.5e+006, 1234.567).
  static ZR_String FromDoubleExact(double value);

private:
  // Replaces the block (may be null) and frees the old one.
  void Replace(char* block);

  char* text_ = nullptr;
};

// The character followed by the text: no text when the text has none; NUL gives a copy of the text.
ZR_String operator+(char c, const ZR_String& text);
// The zero-terminated text followed by the text: no text when either is null or without text.
ZR_String operator+(const char* left, const ZR_String& text);
// True when the last path component (after the last '\' or '/') is "rfs", ignoring case.
bool ZR_IsRfsName(const ZR_String& path);
