#pragma once
// The 8-bit code page of the add-ons' texts (Windows-1252): conversion to and from UTF-16 and the
// per-byte case mapping that stands in for the Windows CharLowerA/CharUpperA single-character forms.
#include <cstdint>

namespace CodePage {

// The UTF-16 unit of an 8-bit character. The five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same number, so every byte round-trips.
char16_t ToUnicode(unsigned char c);
// The 8-bit character of a UTF-16 unit; false when the code page has none.
bool FromUnicode(char16_t u, unsigned char& c);

unsigned char ToLower(unsigned char c);
unsigned char ToUpper(unsigned char c);
inline char ToLower(char c) { return static_cast<char>(ToLower(static_cast<unsigned char>(c))); }
inline char ToUpper(char c) { return static_cast<char>(ToUpper(static_cast<unsigned char>(c))); }

}  // namespace CodePage
