#pragma once
// Stand-ins for the Windows drawing calls (GDI32) that the add-ons make in dialog user items. Nothing is
// rasterised: a device context records each drawing call as one line of text, with the pen, brush and
// colours in effect, and the dialog manager keeps the lines of an item's last update (DGHost::ItemState).
//   rectangle L T R B pen=<pen> brush=<brush>     Rectangle: outline with the pen, inside with the brush
//   fill L T R B brush=<brush>                    FillRect
//   line X1 Y1 X2 Y2 pen=<pen>                    LineTo from the current position
//   arc L T R B X1 Y1 X2 Y2 pen=<pen>             Arc: counter-clockwise in the box, from the ray through
//                                                 (X1, Y1) to the ray through (X2, Y2)
//   dib X Y W H from SX SY SW SH image=BWxBH/<bits> mode=<stretch mode> rop=<hex>   StretchDIBits
//   text X Y "TEXT" font=<face>/<height>/<weight>[/italic][/underline] color=#RRGGBB bk=<transparent or #RRGGBB>
//                                                 TextOutA (the text as UTF-8)
// A pen reads "solid/<width>/#RRGGBB" or "null"; a brush "solid/#RRGGBB", "null", or
// "pattern/<16 hex digits: the eight rows>/text=#RRGGBB/bk=#RRGGBB" (a monochrome pattern brush paints
// its 0 bits in the text colour and its 1 bits in the background colour).
#include <cstdint>
#include <string>
#include <vector>

using BOOL = int;
using UINT = unsigned int;
using BYTE = uint8_t;
using COLORREF = uint32_t;  // 0x00BBGGRR
using DWORD = uint32_t;
using LONG = int32_t;
using WORD = uint16_t;

struct WinDeviceContext;
struct WinGdiObject;
using HDC = WinDeviceContext*;
using HGDIOBJ = WinGdiObject*;
using HPEN = WinGdiObject*;
using HBRUSH = WinGdiObject*;
using HBITMAP = WinGdiObject*;
using HFONT = WinGdiObject*;

struct RECT {
  int32_t left, top, right, bottom;
};
struct POINT {
  int32_t x, y;
};
struct SIZE {
  int32_t cx, cy;
};

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF color) { return static_cast<BYTE>(color & 0xFF); }
constexpr BYTE GetGValue(COLORREF color) { return static_cast<BYTE>((color >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF color) { return static_cast<BYTE>((color >> 16) & 0xFF); }

// The information header of a device-independent bitmap (40 bytes, as a .bmp file stores it).
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
// The header as StretchDIBits receives it; the colour table follows it in memory.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int COLORONCOLOR = 3;

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD DEFAULT_CHARSET = 1;

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// A bitmap of 1 plane and 1 bit per pixel; each row of bits starts on a 16-bit boundary, as GDI reads them.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// A device bitmap of the device-independent bitmap's size, with its pixels when `init` is CBM_INIT. The
// stand-in has one screen format, so any context (or none) does; null for a header without pixels.
constexpr DWORD CBM_INIT = 4;
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);
// A font of the face, cell height (negative: character height; both taken as the height here), weight and
// styles; the other arguments are Windows' and only kept for the call's shape.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* face);
// Answers the object of that kind selected before; null for a null context or object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Refuses (0) an object that is selected in a context.
BOOL DeleteObject(HGDIOBJ object);

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
// TRANSPARENT or OPAQUE; answers the previous mode (0 for a null context or another value).
int SetBkMode(HDC dc, int mode);
// Draws the text (Windows-1252, count characters) with its top left corner at (x, y) in the selected font.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);
// The extent of the text in the selected font. Nothing is rasterised, so the stand-in's rule stands for the
// font's metrics: every character is half the font's height wide (rounded up), one pixel more in bold.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
// Answers the previous mode (0 for a null context).
int SetStretchBltMode(HDC dc, int mode);
// Answers the number of rows copied (srcHeight), 0 when nothing was drawn. The header may lie at any
// address, as inside a .bmp file image.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

namespace WinStandIn {
// A recording device context, as the dialog manager makes one for a user item's update. It starts with
// a black solid pen of width 1, a white solid brush, text colour black, background colour white (opaque)
// and the font "System" of height 16, weight 400.
HDC CreateRecordingDC();
void DeleteRecordingDC(HDC dc);
const std::vector<std::string>& Records(HDC dc);
// Pens, brushes, bitmaps and fonts created and not yet deleted.
int64_t LiveObjectCount();
// The size of a live bitmap; false for null or another kind of object.
bool BitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height);
}  // namespace WinStandIn
