#pragma once
// Pictures the host converts: a picture is a kind and a handle of its file bytes.
#include <cstdint>

#include "host/gsroot/GSTypes.h"

// Host picture kinds. A bitmap's data is a whole .bmp file image: the 14-byte file header, the
// information header, the colour table and the pixel rows.
constexpr int32_t APIPictKind_Unknown = 0;
constexpr int32_t APIPictKind_Bitmap = 1;
constexpr int32_t APIPictKind_GIF = 2;
constexpr int32_t APIPictKind_TIFF = 3;
constexpr int32_t APIPictKind_JPEG = 4;
constexpr int32_t APIPictKind_PICT = 5;

// 'CPIC' (utility request): par1 {kind, data} is converted into par2's kind; par2's data receives a new
// handle that the caller frees.
struct API_PictureHandle {
  int32_t kind;
  GSHandle data;
};

// 'CMPI' (utility request, par1 only): the data of one MIME type converted into another.
struct API_MimePictConvert {
  const char* sourceMimeType;
  GSHandle data;
  const char* targetMimeType;
  GSHandle result;  // a new handle that the caller frees
  int8_t flag;      // the add-ons pass 0
  int32_t option;   // the add-ons pass -1
};
