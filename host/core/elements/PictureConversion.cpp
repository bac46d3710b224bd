// The host's picture conversions, utility requests 'CPIC' (between host picture kinds) and 'CMPI'
// (between MIME types), decoded and encoded by GraphicsMagick. Kept in this one file.
#include <Magick++.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "host/api/APIPictures.h"
#include "host/core/HostCore.h"
#include "host/core/elements/Pictures.h"
#include "host/gsroot/MemoryManager.h"

namespace {

constexpr std::size_t kPictFileHeader = 512;  // the zero block in front of a PICT file's data

void InitializeOnce() {
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

// GraphicsMagick's format name of a host picture kind; null for kinds the host does not convert.
const char* FormatOfKind(int32_t kind) {
  switch (kind) {
    case APIPictKind_Bitmap: return "BMP";
    case APIPictKind_GIF: return "GIF";
    case APIPictKind_TIFF: return "TIFF";
    case APIPictKind_JPEG: return "JPEG";
    case APIPictKind_PICT: return "PICT";
    default: return nullptr;
  }
}

struct MimeFormat {
  const char* mime;
  const char* format;
  bool writable;
};

// The MIME types the add-ons name. Photoshop, MacPaint and QuickTime images are read where the library
// can, but the host writes none of them (our choice: the library has no writer for them).
constexpr MimeFormat kMimeFormats[] = {
    {"image/x-bmp", "BMP", true},         {"image/gif", "GIF", true},
    {"image/tiff", "TIFF", true},         {"image/jpeg", "JPEG", true},
    {"image/pict", "PICT", true},         {"image/x-sgi", "SGI", true},
    {"image/x-photoshop", "PSD", false},  {"image/png", "PNG", true},
    {"image/x-macpaint", "MAC", false},   {"image/x-targa", "TGA", true},
    {"image/x-quicktime", nullptr, false},
};

const MimeFormat* FindMime(const char* mime) {
  if (mime == nullptr)
    return nullptr;
  for (const MimeFormat& entry : kMimeFormats) {
    if (std::strcmp(entry.mime, mime) == 0)
      return &entry;
  }
  return nullptr;
}

// The most pixels the host decodes: 128 megapixels, enough for the 12000 x 9000 photographs (108
// megapixels) read today, and far below what a small file can announce (20000 x 20000 takes 6 GB).
constexpr uint64_t kPixelBudget = 128ull * 1024 * 1024;

// Reads only the picture's header for its size and refuses, telling the user, a picture beyond the
// budget before any pixel is decoded. A picture whose header cannot be read is no picture either.
bool WithinPixelBudget(const char* format, const Magick::Blob& blob) {
  Magick::Image header;
  try {
    if (format != nullptr)
      header.magick(format);
    header.ping(blob);
  } catch (const Magick::Warning&) {
  } catch (const Magick::Exception&) {
    return false;
  }
  const uint64_t pixels = static_cast<uint64_t>(header.columns()) * header.rows();
  if (pixels <= kPixelBudget)
    return true;
  HostCore::Journal("picture refused: " + std::to_string(header.columns()) + " x " + std::to_string(header.rows()) +
                    " pixels are more than the host reads (" + std::to_string(kPixelBudget) + ")");
  return false;
}

bool ReadBlob(const char* format, const std::string& bytes, Magick::Image& image) {
  try {
    Magick::Blob blob(bytes.data(), bytes.size());
    if (!WithinPixelBudget(format, blob))
      return false;
    image.magick(format);
    image.read(blob);
  } catch (const Magick::Warning&) {
    // A warning still leaves a usable image.
  } catch (const Magick::Exception&) {
    return false;
  }
  return image.isValid() && image.columns() > 0 && image.rows() > 0;
}

bool Decode(const char* format, GSConstHandle data, Magick::Image& image) {
  GSSize size = data != nullptr ? BMGetHandleSize(data) : 0;
  if (size <= 0 || format == nullptr)
    return false;
  std::string bytes(*data, static_cast<std::size_t>(size));
  if (ReadBlob(format, bytes, image))
    return true;
  // Picture elements keep PICT data without the file's 512-byte header, which the reader wants.
  if (std::strcmp(format, "PICT") != 0)
    return false;
  bytes.insert(0, kPictFileHeader, '\0');
  image = Magick::Image();
  return ReadBlob(format, bytes, image);
}

// The image encoded in the format into a new handle; APIERR_MEMFULL when the handle cannot be had.
GSErrCode Encode(Magick::Image& image, const char* format, GSHandle& out) {
  out = nullptr;
  Magick::Blob blob;
  try {
    // Bitmaps are written with the 40-byte information header that the add-ons read, uncompressed and
    // with colour pixels: a one-component (grayscale) image would otherwise come out as a run-length
    // coded 8-bit bitmap, which the add-ons refuse to draw.
    if (std::strcmp(format, "BMP") == 0) {
      image.compressType(Magick::NoCompression);
      if (image.type() == Magick::GrayscaleType || image.type() == Magick::BilevelType ||
          image.type() == Magick::GrayscaleMatteType)
        image.type(Magick::TrueColorType);
    }
    image.magick(std::strcmp(format, "BMP") == 0 ? "BMP3" : format);
    image.write(&blob);
  } catch (const Magick::Exception&) {
    return APIERR_BADPARS;
  }
  const char* bytes = static_cast<const char*>(blob.data());
  std::size_t length = blob.length();
  if (std::strcmp(format, "PICT") == 0 && length > kPictFileHeader) {
    // Handed back as a picture element keeps it: without the file header.
    bytes += kPictFileHeader;
    length -= kPictFileHeader;
  }
  if (length == 0)
    return APIERR_BADPARS;
  out = BMAllocateHandle(static_cast<GSSize>(length), 0, 0);
  if (out == nullptr)
    return APIERR_MEMFULL;
  std::memcpy(*out, bytes, length);
  return NoError;
}

std::optional<std::string>& HandedBack() {
  static std::optional<std::string> bytes;
  return bytes;
}

GSErrCode ConvertPicture(void* par1, void* par2) {
  auto* source = static_cast<const API_PictureHandle*>(par1);
  auto* target = static_cast<API_PictureHandle*>(par2);
  if (source == nullptr || target == nullptr)
    return APIERR_BADPARS;
  target->data = nullptr;
  if (HandedBack() && target->kind == APIPictKind_Bitmap) {
    std::string bytes = std::move(*HandedBack());
    HandedBack().reset();
    target->data = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
    if (target->data == nullptr)
      return APIERR_MEMFULL;
    std::memcpy(*target->data, bytes.data(), bytes.size());
    return NoError;
  }
  const char* from = FormatOfKind(source->kind);
  const char* to = FormatOfKind(target->kind);
  if (from == nullptr || to == nullptr)
    return APIERR_BADPARS;
  InitializeOnce();
  Magick::Image image;
  if (!Decode(from, source->data, image))
    return APIERR_BADPARS;
  return Encode(image, to, target->data);
}

GSErrCode ConvertByMime(void* par1, void*) {
  auto* record = static_cast<API_MimePictConvert*>(par1);
  if (record == nullptr)
    return APIERR_BADPARS;
  record->result = nullptr;
  const MimeFormat* from = FindMime(record->sourceMimeType);
  const MimeFormat* to = FindMime(record->targetMimeType);
  if (from == nullptr || to == nullptr || from->format == nullptr || !to->writable)
    return APIERR_BADPARS;
  InitializeOnce();
  Magick::Image image;
  if (!Decode(from->format, record->data, image))
    return APIERR_BADPARS;
  return Encode(image, to->format, record->result);
}

const bool registered = [] {
  HostCore::RegisterRequest(HostCore::RequestKind::Utility, HostOps::FourCC("CPIC"), ConvertPicture);
  HostCore::RegisterRequest(HostCore::RequestKind::Utility, HostOps::FourCC("CMPI"), ConvertByMime);
  return true;
}();

}  // namespace

HOST_CORE_OPERATION(HostUtilityRequest, (int32_t code, void* par1, void* par2)) {
  return HostCore::DispatchRequest(HostCore::RequestKind::Utility, code, par1, par2);
}

namespace HostCore {

bool ReadPictureFile(const std::string& bytes, int32_t& kind, std::string& data, int32_t& columns, int32_t& rows) {
  InitializeOnce();
  Magick::Image image;
  try {
    const Magick::Blob blob(bytes.data(), bytes.size());
    if (!WithinPixelBudget(nullptr, blob))
      return false;
    image.read(blob);
  } catch (const Magick::Warning&) {
  } catch (const Magick::Exception&) {
    return false;
  }
  if (!image.isValid() || image.columns() == 0 || image.rows() == 0 || image.columns() > INT16_MAX ||
      image.rows() > INT16_MAX)
    return false;
  columns = static_cast<int32_t>(image.columns());
  rows = static_cast<int32_t>(image.rows());
  const std::string format = image.magick();
  static const std::pair<const char*, int32_t> kept[] = {
      {"GIF", APIPictKind_GIF}, {"TIFF", APIPictKind_TIFF}, {"JPEG", APIPictKind_JPEG}, {"PICT", APIPictKind_PICT}};
  for (const auto& [name, k] : kept)
    if (format == name) {
      kind = k;
      data = bytes;
      if (k == APIPictKind_PICT && data.size() > kPictFileHeader)
        data.erase(0, kPictFileHeader);
      return true;
    }
  GSHandle block = nullptr;
  if (Encode(image, "BMP", block) != NoError)
    return false;
  kind = APIPictKind_Bitmap;
  data.assign(*block, static_cast<std::size_t>(BMGetHandleSize(block)));
  BMKillHandle(&block);
  return true;
}

std::string PictureAsPng(int32_t kind, const std::string& data) {
  const char* format = FormatOfKind(kind);
  if (format == nullptr || data.empty())
    return "";
  InitializeOnce();
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(data.size()), 0, 0);
  if (handle == nullptr)
    return "";
  std::memcpy(*handle, data.data(), data.size());
  Magick::Image image;
  bool decoded = Decode(format, handle, image);
  BMKillHandle(&handle);
  if (!decoded)
    return "";
  Magick::Blob blob;
  try {
    image.magick("PNG");
    image.write(&blob);
  } catch (const Magick::Exception&) {
    return "";
  }
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

void HandBackNextConversion(const std::string& bytes) { HandedBack() = bytes; }

}  // namespace HostCore
