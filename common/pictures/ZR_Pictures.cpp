/*
 * Loads image files into memory handles, recognises their type, has the host convert them and
 * draws bitmaps on a device context. ZR_LoadPictureFile reads the file, derives the type from its
 * first bytes or else its extension, and converts where needed; drawing passes through
 * ZR_ReadBitmapLayout, which checks the header and the data size before pixels are touched.
 * Handles change owner on the way: a converter leaves its source with its caller and hands over a
 * new handle, and a loaded picture belongs to the caller.
 */
#include "common/pictures/ZR_Pictures.h"

#include <cstdlib>
#include <cstring>

#include "common/files/ZR_File.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"

// Indexed by the browser's format number, so the order here has to match the ZR_Picture constants,
// with TIFF last at 4.
const char* const ZR_ImageFormatNames[5] = {
    " MS-Windows bitmap (BMP)", " Graphics Interchange Format (GIF)", " JPEG File Interchange Format (JPEG)",
    " Macintosh Picture Format (PICT)", " Tag Image File Format (TIFF)"};

namespace {

struct ImageTypeEntry {
  int32_t code;
  const char* extensions[3];
  const char* mime;
};

constexpr ImageTypeEntry kImageTypes[] = {
    {ZR_Image_BMP, {"bmp", "dib", nullptr}, "image/x-bmp"},
    {ZR_Image_GIF, {"gif", nullptr, nullptr}, "image/gif"},
    {ZR_Image_TIFF, {"tif", "tiff", nullptr}, "image/tiff"},
    {ZR_Image_JPEG, {"jpg", "jpeg", nullptr}, "image/jpeg"},
    {ZR_Image_PICT, {"pic", "pict", "pct"}, "image/pict"},
    {ZR_Image_SGI, {"sgi", "rgb", nullptr}, "image/x-sgi"},
    {ZR_Image_Photoshop, {"psd", nullptr, nullptr}, "image/x-photoshop"},
    {ZR_Image_PNG, {"png", nullptr, nullptr}, "image/png"},
    {ZR_Image_MacPaint, {"pnt", "pntg", "mac"}, "image/x-macpaint"},
    {ZR_Image_Targa, {"tga", "targa", nullptr}, "image/x-targa"},
    {ZR_Image_QuickTime, {"qti", "qtif", nullptr}, "image/x-quicktime"},
};

// Enough for the mark that reaches furthest: JFIF at offset 6 ends at byte 10.
constexpr GSSize kMarkBytes = 10;  // the first bytes the marks are looked for in
constexpr int32_t kFileHeaderSize = 14;

// Makes no length check of its own; the caller must know that offset plus mark lie inside the
// data.
bool MarkAt(const char* bytes, int offset, const char* mark) {
  return std::memcmp(bytes + offset, mark, std::strlen(mark)) == 0;
}

void ClearPicture(ZR_Picture& picture) {
  picture.kind = APIPictKind_Unknown;
  picture.data = nullptr;
}

// Puts the value together byte by byte, lowest first, so alignment does not matter: 36 04 00 00
// (hex) gives 1078.
uint32_t Read32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint16_t Read16(const unsigned char* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Gives a handle the caller must free, or null. An empty file counts as a failure, and so does a
// short read, whose handle is freed here.
GSHandle ReadWholeFile(const char* path) {
  ZR_File file(path);
  if (file.Open(0) != 0)
    return nullptr;
  int32_t length = 0;
  if (file.GetLength(length) != 0 || length <= 0)
    return nullptr;
  GSHandle data = BMAllocateHandle(length, 0, 0);
  if (data == nullptr)
    return nullptr;
  int32_t read = 0;
  if (file.Read(*data, length, &read) != 0 || read != length) {
    BMKillHandle(&data);
    return nullptr;
  }
  return data;
}

}  // namespace

int32_t ZR_ImageTypeFromExtension(const char* extension) {
  if (extension == nullptr)
    return ZR_Image_Unknown;
  for (const ImageTypeEntry& entry : kImageTypes) {
    for (const char* known : entry.extensions) {
      if (known != nullptr && ZR_String::EqualNoCase(known, extension))
        return entry.code;
    }
  }
  return ZR_Image_Unknown;
}

// Content goes before the name: data starting with GIF is a GIF even in a file named .bmp. Types
// without a mark here, such as PNG, are recognised by extension alone.
int32_t ZR_ImageTypeFromData(const char* path, GSConstHandle data) {
  if (data != nullptr && *data != nullptr && BMGetHandleSize(data) >= kMarkBytes) {
    const char* bytes = *data;
    if (MarkAt(bytes, 0, "BM")) return ZR_Image_BMP;
    if (MarkAt(bytes, 0, "GIF")) return ZR_Image_GIF;
    if (MarkAt(bytes, 6, "JFIF")) return ZR_Image_JPEG;
    if (MarkAt(bytes, 0, "II") || MarkAt(bytes, 0, "MM")) return ZR_Image_TIFF;
    if (MarkAt(bytes, 0, "8BPS")) return ZR_Image_Photoshop;
    if (MarkAt(bytes, 4, "idat")) return ZR_Image_QuickTime;
  }
  if (path == nullptr)
    return ZR_Image_Unknown;
  return ZR_ImageTypeFromExtension(ZR_Location(path).GetExtension().GetText());
}

const char* ZR_ImageMimeType(int32_t code) {
  for (const ImageTypeEntry& entry : kImageTypes) {
    if (entry.code == code)
      return entry.mime;
  }
  return "";
}

// Passes the code through as the kind, so the two numberings have to agree from BMP to PICT.
int32_t ZR_HostPictureKind(int32_t code) {
  return code >= ZR_Image_BMP && code <= ZR_Image_PICT ? code : APIPictKind_Unknown;
}

void ZR_FillMimeConvertRecord(API_MimePictConvert& record, GSHandle data, int32_t sourceCode, int32_t targetCode,
                              int8_t flag) {
  std::memset(&record, 0, sizeof record);
  record.sourceMimeType = ZR_ImageMimeType(sourceCode);
  record.data = data;
  record.targetMimeType = ZR_ImageMimeType(targetCode);
  record.result = nullptr;
  record.flag = flag;
  record.option = -1;
}

// The source handle stays with the caller, also on success; *out is null on failure and otherwise
// a new handle the caller frees.
bool ZR_ConvertPictureByMime(int32_t sourceCode, GSHandle data, int32_t targetCode, GSHandle* out) {
  if (out == nullptr)
    return false;
  *out = nullptr;
  if (data == nullptr)
    return false;
  API_MimePictConvert record;
  ZR_FillMimeConvertRecord(record, data, sourceCode, targetCode, 0);
  GSErrCode err = HostUtilityRequest(HostOps::FourCC("CMPI"), &record, nullptr);
  // An error or an empty answer is a failure; a handle handed back with an error is not leaked.
  if (err != NoError || record.result == nullptr || BMGetHandleSize(record.result) <= 0) {
    if (record.result != nullptr)
      BMKillHandle(&record.result);
    return false;
  }
  *out = record.result;
  return true;
}

bool ZR_ConvertToDIB(int32_t kind, GSHandle data, GSHandle* out) {
  if (out == nullptr)
    return false;
  *out = nullptr;
  API_PictureHandle source{kind, data};
  API_PictureHandle target{APIPictKind_Bitmap, nullptr};
  GSErrCode err = HostUtilityRequest(HostOps::FourCC("CPIC"), &source, &target);
  if (err != NoError || target.data == nullptr || BMGetHandleSize(target.data) <= 0) {
    if (target.data != nullptr)
      BMKillHandle(&target.data);
    return false;
  }
  *out = target.data;
  return true;
}

// data holds the current handle from step to step: each conversion frees its source and then puts
// the new handle in its place.
bool ZR_LoadPictureFile(const char* path, ZR_Picture& picture, bool toBitmap) {
  ClearPicture(picture);
  if (path == nullptr)
    return false;
  GSHandle data = ReadWholeFile(path);
  if (data == nullptr)
    return false;
  int32_t code = ZR_ImageTypeFromData(path, data);
  int32_t kind = ZR_HostPictureKind(code);
  // PNG is converted whatever toBitmap says. Its kind becomes bitmap, so the second conversion is
  // skipped.
  if (code == ZR_Image_PNG) {
    GSHandle bitmap = nullptr;
    bool converted = ZR_ConvertPictureByMime(ZR_Image_PNG, data, ZR_Image_BMP, &bitmap);
    BMKillHandle(&data);
    if (!converted)
      return false;
    data = bitmap;
    kind = APIPictKind_Bitmap;
  }
  if (toBitmap && kind != APIPictKind_Bitmap) {
    GSHandle bitmap = nullptr;
    bool converted = ZR_ConvertToDIB(kind, data, &bitmap);
    BMKillHandle(&data);
    if (!converted)
      return false;
    data = bitmap;
    kind = APIPictKind_Bitmap;
  }
  picture.kind = kind;
  picture.data = data;
  return true;
}

// info and pixels point into the handle's memory, so the layout is valid only while data is
// neither freed nor resized. On false the layout is left as it was.
bool ZR_ReadBitmapLayout(GSConstHandle data, ZR_BitmapLayout& layout) {
  if (data == nullptr || *data == nullptr)
    return false;
  const int64_t size = BMGetHandleSize(data);
  const auto* bytes = reinterpret_cast<const unsigned char*>(*data);
  if (size < kFileHeaderSize + 40 || bytes[0] != 'B' || bytes[1] != 'M')
    return false;
  const unsigned char* header = bytes + kFileHeaderSize;
  const int64_t headerSize = Read32(header);
  const int64_t width = static_cast<int32_t>(Read32(header + 4));
  // Signed, because a negative height marks rows stored from the top down.
  const int64_t height = static_cast<int32_t>(Read32(header + 8));
  const uint16_t planes = Read16(header + 12);
  const uint16_t bitCount = Read16(header + 14);
  const uint32_t compression = Read32(header + 16);
  const int64_t colorsUsed = Read32(header + 32);
  if (headerSize < 40 || headerSize > size || width <= 0 || height == 0 || planes != 1)
    return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return false;
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)))
    return false;
  // A count of 0 stands for the full palette: 256 entries at 8 bits, 2 at 1 bit.
  int64_t colors = colorsUsed;
  if (colors == 0 && bitCount <= 8)
    colors = int64_t{1} << bitCount;
  // A palette larger than the bit count can address is refused, as is one beyond the data.
  if (bitCount <= 8 && colors > (int64_t{1} << bitCount))
    return false;
  if (bitCount > 8 && colors > 256)
    return false;
  // With a 40-byte header and 8 bits, 14 + 40 + 4 * 256 = 1078. A 40-byte header with BI_BITFIELDS
  // has three 4-byte masks after it, hence the further 12.
  int64_t pixelOffset = kFileHeaderSize + headerSize + 4 * colors;
  if (compression == BI_BITFIELDS && headerSize == 40)
    pixelOffset += 12;
  // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8, so 32
  // bytes.
  const int64_t rowBytes = ((width * bitCount + 31) / 32) * 4;
  const int64_t rows = height < 0 ? -height : height;
  // Compared by division: a header's width and height can make the product overflow.
  if (pixelOffset > size || rowBytes <= 0 || rows > (size - pixelOffset) / rowBytes)
    return false;
  layout.info = reinterpret_cast<const BITMAPINFO*>(header);
  layout.pixels = bytes + pixelOffset;
  layout.width = static_cast<int32_t>(width);
  layout.height = static_cast<int32_t>(height);
  return true;
}

int32_t ZR_DrawDibFitted(ZR_DrawArea area, const ZR_Picture& picture) {
  ZR_BitmapLayout bitmap;
  if (!ZR_ReadBitmapLayout(picture.data, bitmap))
    return 0;
  const double bw = bitmap.width;
  const double bh = bitmap.height < 0 ? -static_cast<double>(bitmap.height) : bitmap.height;
  const double W = area.width;
  const double H = area.height;
  // Compares the proportions without dividing. A 200 by 100 picture in a 60 by 60 area gives 12000
  // >= 6000, so the width rules and newHeight is 30.
  if (bw * H >= bh * W) {
    // Limited by the width: the height shrinks and the picture is centred vertically.
    auto newHeight = static_cast<int16_t>(bh * W / bw + 0.5);
    area.top = static_cast<int16_t>((area.height - newHeight) / 2);
    area.height = newHeight;
  } else {
    auto newWidth = static_cast<int16_t>(bw * H / bh + 0.5);
    area.left = static_cast<int16_t>((area.width - newWidth) / 2);
    area.width = newWidth;
  }
  return StretchDIBits(area.dc, area.left, area.top, area.width, area.height, 0, 0, bitmap.width,
                       static_cast<int>(bh), bitmap.pixels, bitmap.info, DIB_RGB_COLORS, SRCCOPY);
}

int32_t ZR_DrawPicture(HDC dc, const ZR_DrawRect& rect, const ZR_Picture& picture) {
  GSHandle converted = nullptr;
  GSConstHandle bits = picture.data;
  if (picture.kind != APIPictKind_Bitmap) {
    if (!ZR_ConvertToDIB(picture.kind, picture.data, &converted))
      return 0;
    bits = converted;
  }
  ZR_BitmapLayout bitmap;
  bool sound = ZR_ReadBitmapLayout(bits, bitmap);
  if (sound) {
    SetStretchBltMode(dc, COLORONCOLOR);
    // Stretches to the rectangle without keeping proportions, edges included: left 10 and right 19
    // give 10 pixels.
    StretchDIBits(dc, rect.left, rect.top, std::abs(rect.right - rect.left) + 1, std::abs(rect.top - rect.bottom) + 1,
                  0, 0, bitmap.width, bitmap.height < 0 ? -bitmap.height : bitmap.height, bitmap.pixels,
                  bitmap.info, DIB_RGB_COLORS, SRCCOPY);
  }
  // Must follow the drawing, as bitmap points into this handle.
  if (converted != nullptr)
    BMKillHandle(&converted);
  return sound ? 1 : 0;
}

bool ZR_LoadLibPartPreview(int32_t index, ZR_Picture& picture) {
  picture = ZR_Picture{0, nullptr};
  ZR_LibPartSection section;
  if (!ZR_FindLibPartSection(index, "GIFF", section, nullptr) || section.data == nullptr)
    return false;
  GSHandle data = section.data;
  section.data = nullptr;  // the picture owns it from here
  picture = ZR_Picture{2, data};
  // The handle size bounds strnlen, so data without a terminator gives nameLength equal to size
  // and is kept as read.
  const std::size_t size = static_cast<std::size_t>(BMGetHandleSize(data));
  const std::size_t nameLength = strnlen(*data, size);
  // Only a named preview followed by image bytes is converted; anything else is kept as read.
  if (nameLength == 0 || nameLength + 1 >= size)
    return true;
  // The image starts after the name and its zero byte: 5 letters in 106 bytes leave 100 bytes,
  // moved down by 6. The ranges can overlap, hence memmove.
  std::memmove(*data, *data + nameLength + 1, size - nameLength - 1);
  BMReallocHandle(data, static_cast<GSSize>(size - nameLength - 1), 0, 0);
  GSHandle bitmap = nullptr;
  if (!ZR_ConvertToDIB(2, data, &bitmap)) {
    // picture.data is the same handle as data, so picture is emptied as well; it must not keep a
    // freed handle.
    BMKillHandle(&picture.data);
    picture = ZR_Picture{0, nullptr};
    return false;
  }
  BMKillHandle(&picture.data);
  picture = ZR_Picture{1, bitmap};
  return true;
}
