#pragma once
// Colours and pens in dialogs: the host's colour picker, pen colours, and pen colours shown in the
// host's user controls. A colour is three doubles in 0..1 (API_RGBColor).
#include <cstdint>

#include "host/api/APIAttributes.h"

// A colour as drawing takes it: each component x 255, truncated.
struct ZR_ColorBytes {
  uint8_t red = 0, green = 0, blue = 0;
};
ZR_ColorBytes ZR_ToColorBytes(const API_RGBColor& color);

// The host's colour picker on the colour (each component x 65535, truncated) with the title (empty for
// none). When the user confirms, the colour becomes the choice (component / 65535) and the answer is
// true; otherwise the colour is unchanged.
bool ZR_PickColor(API_RGBColor* color, const char* title);

// Black, or the colour of the pen when the host gives it. Always answers 0.
int32_t ZR_GetPenColor(int16_t penIndex, API_RGBColor* color);

// The pen's colour as bytes (each component x 65535 truncated, then its high byte); pen 0 gives white
// with whiteForZero, else black. False for a null out pointer or pen 65535.
bool ZR_GetPenColorBytes(int16_t penIndex, bool whiteForZero, uint8_t* red, uint8_t* green, uint8_t* blue);

// Shows the pen's colour in a user-control item through the host's user-control library: mode 0 style 2
// with pen 0 black, mode 1 style 0 with pen 0 black, mode 2 style 1 with pen 0 white; other modes and
// pen 65535 show nothing.
void ZR_SetPenColorItem(int16_t dialId, int16_t item, int16_t penIndex, int32_t mode);
