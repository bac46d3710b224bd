#pragma once
// "GTLL" (utility request): the length of one line of text as the host would draw it. par1 is the
// line's record, par2 a double that receives the length in millimetres.
#include <cstdint>

// Face bit of a bold text (the other face bits do not change a line's length).
constexpr int16_t APIFace_Bold = 0x0001;

struct API_TextLinePars {
  int16_t index;        // 0
  int8_t reserved;      // 0
  int16_t font;         // font attribute index
  int16_t faceBits;     // APIFace_Bold ...
  double angle;         // radians; the length is measured along the line whatever its angle
  double size;          // letter height in millimetres
  const char* lineStr;  // the line, zero-terminated, 8-bit
};
