/*
 * Records GDI drawing as text instead of painting it. Create calls hand out heap objects,
 * SelectObject puts them into a context's pen, brush or font slot, and drawing calls turn the
 * slots and the context's colours into a string appended to its records. That string is built
 * during the call, so a later change of pen or colour leaves earlier lines as they were. Objects
 * count the contexts holding them, and DeleteObject refuses until that count is zero, so callers
 * select the previous object back before deleting their own.
 */
#include "host/dg/WinGDI.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/gsroot/UniString.h"

struct WinGdiObject {
  enum class Kind { Pen, Brush, Bitmap, Font } kind;
  int style = 0;                 // pen style
  int width = 0;                 // pen width, bitmap width
  int height = 0;                // bitmap height
  COLORREF color = 0;            // pen or solid brush colour
  bool pattern = false;          // brush: a pattern brush
  uint8_t rows[8] = {};          // pattern brush or bitmap: the first byte of each row
  int selections = 0;            // contexts it is selected in
  bool stock = false;            // a context's own default object, never deleted by the caller
  std::string face;              // font: face name, height in `height`, weight in `width`
  bool italic = false, underline = false;
};

namespace {
// Starts with one selection because the new context already points at the object; the first
// SelectObject would otherwise take the count below zero. It bypasses NewObject, so it stays out
// of the live count.
WinGdiObject StockObject(WinGdiObject::Kind kind, int style, int width, int height, COLORREF color) {
  WinGdiObject object{};
  object.kind = kind;
  object.style = style;
  object.width = width;
  object.height = height;
  object.color = color;
  object.stock = true;
  object.selections = 1;
  return object;
}
}  // namespace

// The slots point at default objects inside the context itself, so a copied context would still
// point into the original.
struct WinDeviceContext {
  WinGdiObject defaultPen = StockObject(WinGdiObject::Kind::Pen, PS_SOLID, 1, 0, RGB(0, 0, 0));
  WinGdiObject defaultBrush = StockObject(WinGdiObject::Kind::Brush, 0, 0, 0, RGB(255, 255, 255));
  HPEN pen = &defaultPen;
  HBRUSH brush = &defaultBrush;
  WinGdiObject defaultFont = StockObject(WinGdiObject::Kind::Font, 0, FW_NORMAL, 16, 0);
  HFONT font = &defaultFont;
  int bkMode = OPAQUE;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  POINT position{0, 0};
  int stretchMode = 1;  // BLACKONWHITE, the Windows default
  std::vector<std::string> records;
};

namespace {

int64_t liveObjects = 0;

std::string Hex(COLORREF color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

std::string PenText(const WinGdiObject* pen) {
  if (pen->style == PS_NULL)
    return "null";
  return "solid/" + std::to_string(pen->width) + "/" + Hex(pen->color);
}

// A pattern brush stores only bits; its colours are read from the context while drawing, so a
// SetTextColor between two fills changes the second record.
std::string BrushText(const WinDeviceContext* dc, const WinGdiObject* brush) {
  if (brush == nullptr)
    return "null";
  if (!brush->pattern)
    return "solid/" + Hex(brush->color);
  std::string bits;
  char digits[3];
  for (uint8_t row : brush->rows) {
    std::snprintf(digits, sizeof digits, "%02X", row);
    bits += digits;
  }
  return "pattern/" + bits + "/text=" + Hex(dc->textColor) + "/bk=" + Hex(dc->bkColor);
}

std::string Numbers(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) {
    text += ' ';
    text += std::to_string(v);
  }
  return text;
}

WinGdiObject* NewObject(WinGdiObject::Kind kind) {
  ++liveObjects;
  auto* object = new WinGdiObject{};
  object->kind = kind;
  return object;
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
  WinGdiObject* pen = NewObject(WinGdiObject::Kind::Pen);
  pen->style = style;
  pen->width = width < 1 ? 1 : width;
  pen->color = color;
  return pen;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  WinGdiObject* brush = NewObject(WinGdiObject::Kind::Brush);
  brush->color = color;
  return brush;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 1)
    return nullptr;
  WinGdiObject* bitmap = NewObject(WinGdiObject::Kind::Bitmap);
  bitmap->width = width;
  bitmap->height = height;
  if (bits != nullptr) {
    const auto* bytes = static_cast<const uint8_t*>(bits);
    // Rows are padded to 16 bits: width 8 gives 23 / 16 * 2 = 2 bytes, width 17 gives 32 / 16 * 2
    // = 4.
    const int stride = (width + 15) / 16 * 2;
    // The first byte of the first eight rows is all that an 8 x 8 pattern brush needs.
    for (int row = 0; row < height && row < 8; ++row)
      bitmap->rows[row] = bytes[row * stride];
  }
  return bitmap;
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO*, UINT) {
  if (header == nullptr)
    return nullptr;
  // A packed picture puts its header wherever its file header ends, so it is copied out, not read in place.
  BITMAPINFOHEADER h;
  std::memcpy(&h, header, sizeof h);
  // INT32_MIN is refused because negating it below would overflow.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || (init == CBM_INIT && bits == nullptr))
    return nullptr;
  WinGdiObject* bitmap = NewObject(WinGdiObject::Kind::Bitmap);
  bitmap->width = h.biWidth;
  bitmap->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  return bitmap;
}

// The rows are copied, so the bitmap can be deleted while the brush lives on. A bitmap of 3 rows
// fills the brush as 0 1 2 0 1 2 0 1. The creating calls refuse a height of 0, which keeps the
// divisor above zero.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  if (bitmap == nullptr || bitmap->kind != WinGdiObject::Kind::Bitmap)
    return nullptr;
  WinGdiObject* brush = NewObject(WinGdiObject::Kind::Brush);
  brush->pattern = true;
  // A pattern brush repeats the bitmap's top-left 8 x 8 pixels.
  for (int row = 0; row < 8; ++row)
    brush->rows[row] = bitmap->rows[row % (bitmap->height < 8 ? bitmap->height : 8)];
  return brush;
}

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD underline, DWORD, DWORD, DWORD,
                  DWORD, DWORD, DWORD, const char* face) {
  WinGdiObject* font = NewObject(WinGdiObject::Kind::Font);
  font->height = height < 0 ? -height : height;
  // The weight goes into `width`; 0 (GDI's "don't care") and negative values become 400.
  font->width = weight <= 0 ? FW_NORMAL : weight;
  font->italic = italic != 0;
  font->underline = underline != 0;
  font->face = face != nullptr ? face : "";
  return font;
}

// Returns the displaced object so that the caller can put it back later. Selecting the object
// already in the slot lowers and raises the same count, so nothing changes.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr || object->kind == WinGdiObject::Kind::Bitmap)
    return nullptr;
  // All branches are lvalues of one pointer type, so `slot` refers to the context's own field and
  // the assignment below changes the context.
  HGDIOBJ& slot = object->kind == WinGdiObject::Kind::Pen     ? dc->pen
                  : object->kind == WinGdiObject::Kind::Brush ? dc->brush
                                                              : dc->font;
  HGDIOBJ previous = slot;
  --previous->selections;
  ++object->selections;
  slot = object;
  return previous;
}

// A stock object lives inside its context, so it must not reach `delete`, even when its count has
// dropped to zero because another object was selected.
BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr || object->stock || object->selections > 0)
    return 0;
  --liveObjects;
  delete object;
  return 1;
}

int SetStretchBltMode(HDC dc, int mode) {
  if (dc == nullptr)
    return 0;
  int previous = dc->stretchMode;
  dc->stretchMode = mode;
  return previous;
}

// The pixels are checked for null but not read. The image height keeps its sign, so a top-down 8 x
// 8 picture reads "image=8x-8".
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (dc == nullptr || bits == nullptr || info == nullptr || usage != DIB_RGB_COLORS)
    return 0;
  BITMAPINFOHEADER header;
  std::memcpy(&header, info, sizeof header);
  char ropText[16];
  std::snprintf(ropText, sizeof ropText, "%08X", static_cast<unsigned>(rop));
  dc->records.push_back("dib" + Numbers({xDest, yDest, destWidth, destHeight}) + " from" +
                        Numbers({xSrc, ySrc, srcWidth, srcHeight}) + " image=" + std::to_string(header.biWidth) +
                        "x" + std::to_string(header.biHeight) + "/" + std::to_string(header.biBitCount) +
                        " mode=" + std::to_string(dc->stretchMode) + " rop=" + ropText);
  return srcHeight;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (dc == nullptr)
    return 0;
  dc->records.push_back("rectangle" + Numbers({left, top, right, bottom}) + " pen=" + PenText(dc->pen) +
                        " brush=" + BrushText(dc, dc->brush));
  return 1;
}

// The brush is passed in, not selected, so the context's own brush and the selection counts stay
// as they are.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr || brush->kind != WinGdiObject::Kind::Brush)
    return 0;
  dc->records.push_back("fill" + Numbers({rect->left, rect->top, rect->right, rect->bottom}) +
                        " brush=" + BrushText(dc, brush));
  return 1;
}

// Adds no record; the new point shows up as the start of the next LineTo.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (dc == nullptr)
    return 0;
  if (previous != nullptr)
    *previous = dc->position;
  dc->position = POINT{x, y};
  return 1;
}

BOOL LineTo(HDC dc, int x, int y) {
  if (dc == nullptr)
    return 0;
  dc->records.push_back("line" + Numbers({dc->position.x, dc->position.y, x, y}) + " pen=" + PenText(dc->pen));
  dc->position = POINT{x, y};
  return 1;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  if (dc == nullptr)
    return 0;
  dc->records.push_back("arc" + Numbers({left, top, right, bottom, xStart, yStart, xEnd, yEnd}) + " pen=" +
                        PenText(dc->pen));
  return 1;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position) {
  if (dc == nullptr || position == nullptr)
    return 0;
  *position = dc->position;
  return 1;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  COLORREF previous = dc->textColor;
  dc->textColor = color;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  COLORREF previous = dc->bkColor;
  dc->bkColor = color;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
    return 0;
  int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count) {
  if (dc == nullptr || (text == nullptr && count > 0) || count < 0)
    return 0;
  const WinGdiObject* f = dc->font;
  // Copying exactly `count` bytes first gives UniString a terminated text, so the caller's buffer
  // needs no terminator. A null pointer gets here only with count 0 and becomes an empty text.
  std::string shown = GS::UniString(std::string(text != nullptr ? text : "", static_cast<std::size_t>(count)).c_str()).ToUtf8();
  dc->records.push_back("text" + Numbers({x, y}) + " \"" + shown + "\" font=" + f->face + "/" +
                        std::to_string(f->height) + "/" + std::to_string(f->width) + (f->italic ? "/italic" : "") +
                        (f->underline ? "/underline" : "") + " color=" + Hex(dc->textColor) +
                        " bk=" + (dc->bkMode == TRANSPARENT ? std::string("transparent") : Hex(dc->bkColor)));
  return 1;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size) {
  if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0))
    return 0;
  const WinGdiObject* f = dc->font;
  // Height 16 gives 17 / 2 = 8 pixels, so five characters measure 40, or 45 in bold; height 15
  // also gives 8.
  const int perCharacter = (f->height + 1) / 2 + (f->width >= FW_BOLD ? 1 : 0);
  size->cx = count * perCharacter;
  size->cy = f->height;
  return 1;
}

namespace WinStandIn {

HDC CreateRecordingDC() {
  auto* dc = new WinDeviceContext{};
  dc->defaultFont.face = "System";
  return dc;
}

// The counts drop before the context is deleted because a slot may point at a default object
// inside it. The caller's own objects survive and can be deleted once no other context holds them.
void DeleteRecordingDC(HDC dc) {
  if (dc == nullptr)
    return;
  // Objects still selected are released, as when a context is destroyed.
  --dc->pen->selections;
  --dc->brush->selections;
  --dc->font->selections;
  delete dc;
}

// The reference points into the context, so copy the lines if they must outlive DeleteRecordingDC.
const std::vector<std::string>& Records(HDC dc) { return dc->records; }

int64_t LiveObjectCount() { return liveObjects; }

// On false the outputs keep their old values. The height is positive even for a top-down source.
bool BitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height) {
  if (bitmap == nullptr || bitmap->kind != WinGdiObject::Kind::Bitmap)
    return false;
  width = bitmap->width;
  height = bitmap->height;
  return true;
}

}  // namespace WinStandIn
