#pragma once
// The 3D window's settings, the rendering settings and the render request.
#include <cstdint>

// "GW3D" / "CW3D" (environment requests, par1): the 3D window's settings.
struct API_3DWindowInfo {
  int32_t imageWidth;    // pixels
  int32_t imageHeight;
  int32_t reserved[6];
  int32_t reserved2[4];
  double scale;          // the view's scale value (byte 48)
  double reserved3[7];
};
static_assert(sizeof(API_3DWindowInfo) == 112);

// "GREN" / "CREN" (environment requests): par1 the record, par2 the set number 0, 1 or 2 (as intptr_t).
struct API_RenderingSets {
  int32_t imageWidth;    // pixels
  int32_t imageHeight;
  double resolution;     // dots per inch
  int32_t reserved[4];
};

// Picture kinds of the render request and the files it writes.
namespace APIRenderKind {
constexpr int32_t Pict = 22;
constexpr int32_t Bmp = 23;
constexpr int32_t Tiff = 24;
constexpr int32_t Jpeg = 25;
constexpr int32_t Gif = 26;
}  // namespace APIRenderKind

// "REND" (automation request, par1): renders what the 3D window shows into a picture file.
struct API_RenderPars {
  int32_t imageKind;     // APIRenderKind
  const char* path;      // native path, 8-bit
  int32_t mode;          // 6: the window's contents as they stand
};
