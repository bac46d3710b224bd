/*
 * Converts single characters between Windows-1252 and UTF-16 and maps their case, using one table
 * for 0x80 to 0x9F and plain arithmetic elsewhere.
 */
#include "host/gsroot/CodePage.h"

namespace CodePage {

namespace {

// 0x80..0x9F, the only range where Windows-1252 differs from Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char16_t ToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F)
    return kHigh[c - 0x80];
  return c;
}

bool FromUnicode(char16_t u, unsigned char& c) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    c = static_cast<unsigned char>(u);
    return true;
  }
  // Searches the table backwards: 0x20AC sits at index 0 and gives 0x80. The unit 0x80 itself is
  // not in the table, so it answers false.
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == u) {
      c = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

unsigned char ToLower(unsigned char c) {
  // Capitals lie 0x20 below their small letters. 0xD7 is the multiplication sign and would
  // otherwise turn into 0xF7, the division sign.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
    return static_cast<unsigned char>(c + 0x20);
  // These pairs are not 0x20 apart: 0x8A to 0x9A is 0x10, 0x9F to 0xFF is 0x60.
  switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
  }
}

unsigned char ToUpper(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
    return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;  // sharp s and micro have no single-byte capital
  }
}

}  // namespace CodePage
