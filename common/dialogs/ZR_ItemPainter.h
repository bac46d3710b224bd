#pragma once
// Drawing in a dialog's user item (colour swatches, patterns, frames) on the item's drawing context.
#include <cstdint>

#include "common/dialogs/ZR_Colors.h"
#include "common/text/ZR_String.h"
#include "host/dg/DG.h"

struct ZR_Rect16 {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
};

class ZR_ItemPainter {
public:
  // Mode 0 takes the item's whole rectangle (origin 0, 0, its width and height); modes 1 and 2 the
  // rectangle from 0, 0 to the drawing data's second (right, bottom) or first (left, top) pair of
  // coordinates, each minus 1. Any other mode is taken as 0.
  ZR_ItemPainter(const DGUserUpdateData* data, int32_t mode);

  // (0, 0, |right - left|, |bottom - top|) of the painter's rectangle.
  ZR_Rect16 GetLocalRect() const;
  // Without a pattern fills the rectangle with the foreground colour; with an 8-byte pattern fills it with
  // the background colour and paints the 8 x 8 one-bit pattern (its bits inverted) in the foreground colour.
  void FillPattern(const ZR_Rect16& rect, const ZR_ColorBytes& foreground, const ZR_ColorBytes& background,
                   const uint8_t* pattern);
  // The rectangle's outline with a solid pen and brush of the colour; the pen, brush and current position
  // in use before are restored.
  void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, const ZR_ColorBytes& color,
                 int32_t penWidth);
  // Fills the rectangle with the colour and frames it with a pen of the colour.
  void DrawSwatch(const ZR_Rect16& rect, const ZR_ColorBytes& color, int32_t penWidth);
  // The colour as a swatch over the rectangle, or over the local rectangle when it is null.
  void DrawColorItem(const API_RGBColor& color, const ZR_Rect16* rect);

private:
  void* drawContext_ = nullptr;
  ZR_Rect16 rect_;
  ZR_String fontName_{"Times new roman"};
  int32_t fontSize_ = 12;
  bool bold_ = false, italic_ = false, underline_ = false;
  int32_t value_ = -1;
};

// Draws the colour as a swatch in the user item (a mode-0 painter).
void ZR_DrawColorSwatch(const DGUserUpdateData* data, const API_RGBColor& color, const ZR_Rect16* rect);
