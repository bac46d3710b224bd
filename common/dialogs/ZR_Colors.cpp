/*
 * Converts colours between the host's 0..1 doubles, 16-bit picker components and bytes, and passes
 * pen colours to user-control items. A pen colour starts as an attribute read from the host, is
 * reduced to three bytes, and is then sent through an entry of the user-control library's function
 * table. Pen 0 never reaches the host on the byte path, since black or white is substituted for it
 * first.
 */
#include "common/dialogs/ZR_Colors.h"

#include "host/dg/DG.h"
#include "host/dg/UC.h"
#include "host/glue/HostCalls.h"

namespace {

// Can differ by one from the x 255 conversion: 0.999 becomes 65469, whose high byte is 255, while
// 0.999 x 255 truncates to 254.
uint8_t HighByte(double component) { return static_cast<uint8_t>(static_cast<uint16_t>(component * 65535.0) >> 8); }

}  // namespace

ZR_ColorBytes ZR_ToColorBytes(const API_RGBColor& color) {
  return {static_cast<uint8_t>(color.f_red * 255.0), static_cast<uint8_t>(color.f_green * 255.0),
          static_cast<uint8_t>(color.f_blue * 255.0)};
}

bool ZR_PickColor(API_RGBColor* color, const char* title) {
  if (color == nullptr)
    return false;
  DGColor picked{static_cast<uint16_t>(color->f_red * 65535.0), static_cast<uint16_t>(color->f_green * 65535.0),
                 static_cast<uint16_t>(color->f_blue * 65535.0)};
  if (DGGetColor(title != nullptr ? title : "", &picked) != 1)
    return false;
  *color = API_RGBColor{picked.red / 65535.0, picked.green / 65535.0, picked.blue / 65535.0};
  return true;
}

int32_t ZR_GetPenColor(int16_t penIndex, API_RGBColor* color) {
  if (color == nullptr)
    return 0;
  *color = API_RGBColor{0.0, 0.0, 0.0};
  API_Attribute pen{};
  pen.header.typeID = API_PenID;
  pen.header.index = penIndex;
  if (HostAttributeGet(&pen) == NoError)
    *color = pen.pen.rgb;
  return 0;
}

bool ZR_GetPenColorBytes(int16_t penIndex, bool whiteForZero, uint8_t* red, uint8_t* green, uint8_t* blue) {
  // The index is signed, so pen 65535 arrives as -1; the cast makes the two compare equal.
  if (red == nullptr || green == nullptr || blue == nullptr || static_cast<uint16_t>(penIndex) == 65535)
    return false;
  if (penIndex == 0) {
    *red = *green = *blue = whiteForZero ? 255 : 0;
    return true;
  }
  API_RGBColor color;
  ZR_GetPenColor(penIndex, &color);
  *red = HighByte(color.f_red);
  *green = HighByte(color.f_green);
  *blue = HighByte(color.f_blue);
  return true;
}

void ZR_SetPenColorItem(int16_t dialId, int16_t item, int16_t penIndex, int32_t mode) {
  int32_t style = 0;
  bool whiteForZero = false;
  switch (mode) {
    case 0: style = 2; break;
    case 1: style = 0; break;
    case 2: style = 1; whiteForZero = true; break;
    default: return;
  }
  uint8_t red = 0, green = 0, blue = 0;
  if (!ZR_GetPenColorBytes(penIndex, whiteForZero, &red, &green, &blue))
    return;
  int32_t count = 0;
  const UCFunction* table = UCGetFunctionTable(&count);
  // The count is checked before the entry is read, so a shorter table is not indexed past its end.
  if (table == nullptr || count <= UCSetColorEntry || table[UCSetColorEntry] == nullptr)
    return;
  reinterpret_cast<UCSetColorProc>(table[UCSetColorEntry])(dialId, item, style, red, green, blue);
}
