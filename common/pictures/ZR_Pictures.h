#pragma once
// Image files and pictures in dialog items: the image type of a file from its first bytes or its
// extension, loading a file into a picture held in host memory, the host's conversions, and drawing a
// bitmap picture into a dialog item, stretched or fitted with its proportions kept.
#include <cstdint>

#include "host/api/APIPictures.h"
#include "host/dg/WinGDI.h"
#include "host/gsroot/GSTypes.h"

// Image type codes of the files the add-ons recognise.
enum ZR_ImageType : int32_t {
  ZR_Image_Unknown = 0,
  ZR_Image_BMP = 1,
  ZR_Image_GIF = 2,
  ZR_Image_TIFF = 3,
  ZR_Image_JPEG = 4,
  ZR_Image_PICT = 5,
  ZR_Image_SGI = 6,
  ZR_Image_Photoshop = 7,
  ZR_Image_PNG = 8,
  ZR_Image_MacPaint = 9,
  ZR_Image_Targa = 10,
  ZR_Image_QuickTime = 11
};

// The names of the image formats the picture browser tells apart, by format index (0 BMP, 1 GIF, 2 JPEG,
// 3 PICT, 4 TIFF); each begins with a blank.
extern const char* const ZR_ImageFormatNames[5];

// A picture is the host's picture handle record: its kind (APIPictKind_...) and its data, which the
// picture's holder frees.
using ZR_Picture = API_PictureHandle;

// The code of an extension (without dot, compared ignoring case); 0 for any other or null.
int32_t ZR_ImageTypeFromExtension(const char* extension);
// The code from the data's first bytes (BM, GIF, JFIF at 6, II or MM, 8BPS, idat at 4), else from the
// path's extension. Data shorter than the ten bytes looked at goes by the extension alone.
int32_t ZR_ImageTypeFromData(const char* path, GSConstHandle data);
// The MIME type of a code; "" for 0 and unknown codes.
const char* ZR_ImageMimeType(int32_t code);
// Codes 1..5 are the host kinds of the same number; any other gives 0.
int32_t ZR_HostPictureKind(int32_t code);

// The host's MIME conversion record for data of the source code into the target code.
void ZR_FillMimeConvertRecord(API_MimePictConvert& record, GSHandle data, int32_t sourceCode, int32_t targetCode,
                              int8_t flag);
// Converts through the host ('CMPI'); true when the host answered a non-empty handle, then in *out.
bool ZR_ConvertPictureByMime(int32_t sourceCode, GSHandle data, int32_t targetCode, GSHandle* out);
// Converts a picture of the host kind into a bitmap through the host ('CPIC'); true with a non-empty
// handle in *out.
bool ZR_ConvertToDIB(int32_t kind, GSHandle data, GSHandle* out);

// Reads the whole file into a picture. A PNG file is converted to a bitmap; with toBitmap every other
// kind is too, so the picture ends as kind 1. False (picture cleared, nothing left allocated) when the
// file cannot be read or a conversion fails.
bool ZR_LoadPictureFile(const char* path, ZR_Picture& picture, bool toBitmap);

// Where a bitmap's parts lie inside its .bmp file image. Holds only for a block whose headers fit the
// bytes it has (ZR_ReadBitmapLayout).
struct ZR_BitmapLayout {
  const BITMAPINFO* info;  // inside the block, after the 14-byte file header
  const void* pixels;
  int32_t width;
  int32_t height;  // as the header gives it (negative: top-down rows)
};
// False for a block that is not a .bmp file image whose header, colour table and pixel rows all lie
// inside it: nothing of such a block is handed to drawing.
bool ZR_ReadBitmapLayout(GSConstHandle data, ZR_BitmapLayout& layout);

// Where a fitted drawing goes: the context and the area (16-bit width, height, left and top).
struct ZR_DrawArea {
  HDC dc;
  int16_t width;
  int16_t height;
  int16_t left;
  int16_t top;
};
// Draws the bitmap picture into the area with its proportions kept, centred across the side it does not
// fill. Answers StretchDIBits' result; 0 for a picture that is not a sound bitmap.
int32_t ZR_DrawDibFitted(ZR_DrawArea area, const ZR_Picture& picture);

// The rectangle of a stretched drawing, in the order the add-ons keep it.
struct ZR_DrawRect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
// Draws the picture stretched over the rectangle (converted to a bitmap first when it is of another
// kind). 1 drawn; 0 when a conversion failed or the bitmap is not sound.
int32_t ZR_DrawPicture(HDC dc, const ZR_DrawRect& rect, const ZR_Picture& picture);

// The preview picture a library part keeps in its first 'GIFF' section: a zero-terminated name, then a
// GIF image, which is converted into a bitmap (kind 1). A section whose name is empty, or that holds
// only the name, is handed out as read (kind 2). False when the part has no preview or the conversion
// fails.
bool ZR_LoadLibPartPreview(int32_t index, ZR_Picture& picture);
