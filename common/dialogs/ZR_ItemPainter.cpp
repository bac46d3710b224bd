/*
 * Paints colour fills, patterns and frames into a dialog item with GDI while the host is updating
 * it. A painter takes the drawing context and a rectangle from the host's update data, and the
 * drawing methods then work on that context. Each method deletes the GDI objects it creates and
 * puts back the context state it changed, because the context belongs to the host. A colour item
 * passes through the swatch, which combines a solid fill with a frame.
 */
#include "common/dialogs/ZR_ItemPainter.h"

#include <cstdlib>

#include "host/dg/WinGDI.h"

namespace {

HDC Context(void* drawContext) { return static_cast<HDC>(drawContext); }

COLORREF ToColorRef(const ZR_ColorBytes& color) { return RGB(color.red, color.green, color.blue); }

}  // namespace

ZR_ItemPainter::ZR_ItemPainter(const DGUserUpdateData* data, int32_t mode) {
  if (data == nullptr)
    return;
  drawContext_ = data->drawContext;
  // The mode picks which fields give the size. With left 10 and right 50, the rectangle's right
  // edge is 49 in mode 1, 9 in mode 2 and 40 otherwise.
  switch (mode) {
    case 1: rect_ = {0, 0, static_cast<int16_t>(data->right - 1), static_cast<int16_t>(data->bottom - 1)}; break;
    case 2: rect_ = {0, 0, static_cast<int16_t>(data->left - 1), static_cast<int16_t>(data->top - 1)}; break;
    default:
      rect_ = {0, 0, static_cast<int16_t>(data->right - data->left), static_cast<int16_t>(data->bottom - data->top)};
      break;
  }
}

ZR_Rect16 ZR_ItemPainter::GetLocalRect() const {
  // The absolute value keeps the size from going negative: in mode 2 a left of 0 gives a right
  // edge of -1 and so a width of 1.
  return {0, 0, static_cast<int16_t>(std::abs(rect_.right - rect_.left)),
          static_cast<int16_t>(std::abs(rect_.bottom - rect_.top))};
}

void ZR_ItemPainter::FillPattern(const ZR_Rect16& rect, const ZR_ColorBytes& foreground,
                                 const ZR_ColorBytes& background, const uint8_t* pattern) {
  HDC dc = Context(drawContext_);
  const RECT area{rect.left, rect.top, rect.right, rect.bottom};
  if (pattern == nullptr) {
    HBRUSH brush = CreateSolidBrush(ToColorRef(foreground));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    return;
  }
  HBRUSH paper = CreateSolidBrush(ToColorRef(background));
  FillRect(dc, &area, paper);
  DeleteObject(paper);
  // A monochrome pattern brush paints its 0 bits in the text colour: inverting the pattern's bits makes
  // its set bits the foreground. Rows of a bitmap start on 16-bit boundaries.
  uint8_t rows[16] = {};
  // Each pattern byte goes to an even index and the odd one pads the row to 16 bits. A row of 0xF0
  // is stored as 0x0F, so its four left pixels come out in the foreground colour.
  for (int row = 0; row < 8; ++row)
    rows[row * 2] = static_cast<uint8_t>(~pattern[row]);
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH ink = CreatePatternBrush(bitmap);
  // The pattern brush takes its two colours from the context at the time of the fill, so they are
  // set before it and restored after.
  const COLORREF oldText = SetTextColor(dc, ToColorRef(foreground));
  const COLORREF oldBack = SetBkColor(dc, ToColorRef(background));
  FillRect(dc, &area, ink);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  DeleteObject(ink);
  DeleteObject(bitmap);
}

void ZR_ItemPainter::DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom,
                               const ZR_ColorBytes& color, int32_t penWidth) {
  HDC dc = Context(drawContext_);
  HPEN pen = CreatePen(PS_SOLID, penWidth, ToColorRef(color));
  HBRUSH brush = CreateSolidBrush(ToColorRef(color));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  POINT oldPosition{};
  MoveToEx(dc, left, top, &oldPosition);
  LineTo(dc, right, top);
  LineTo(dc, right, bottom);
  LineTo(dc, left, bottom);
  LineTo(dc, left, top);
  MoveToEx(dc, oldPosition.x, oldPosition.y, nullptr);
  // The old pen and brush go back first, since a GDI object must not be deleted while it is
  // selected into a context.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void ZR_ItemPainter::DrawSwatch(const ZR_Rect16& rect, const ZR_ColorBytes& color, int32_t penWidth) {
  // FillRect leaves out the right and bottom edges, while the frame's lines run along them: for 0,
  // 0, 10, 10 the fill covers pixels 0 to 9 and a one-pixel frame adds those at 10.
  FillPattern(rect, color, color, nullptr);
  DrawFrame(rect.left, rect.top, rect.right, rect.bottom, color, penWidth);
}

void ZR_ItemPainter::DrawColorItem(const API_RGBColor& color, const ZR_Rect16* rect) {
  DrawSwatch(rect != nullptr ? *rect : GetLocalRect(), ZR_ToColorBytes(color), 1);
}

void ZR_DrawColorSwatch(const DGUserUpdateData* data, const API_RGBColor& color, const ZR_Rect16* rect) {
  ZR_ItemPainter(data, 0).DrawColorItem(color, rect);
}
