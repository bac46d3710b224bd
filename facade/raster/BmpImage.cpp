/*
 * Reads, edits and writes uncompressed BMP images held in memory. LoadBytes checks a block's
 * header against its length, then copies palette and pixels into buffers the image owns, turning
 * the file's bottom-up rows into top-down ones; Save turns them back. The image's pixel access and
 * the free raster functions share one pair of routines for packed pixels, and differ only in where
 * the row length comes from. The size fields and both buffers describe each other, so they are
 * changed together, after the allocations have succeeded.
 */
#include "facade/raster/BmpImage.h"

#include <cstring>
#include <string>

#include "common/files/ZR_File.h"
#include "common/text/ZR_String.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/io/File.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"

// Assembling the value from single bytes makes it independent of the host's byte order and of the
// alignment of p.
uint16_t BmpRead16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened to unsigned before shifting; a top byte of 128 or more shifted by 24 as a
// signed int would not fit.
uint32_t BmpRead32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void BmpWrite16(unsigned char* p, uint16_t value) {
  p[0] = static_cast<unsigned char>(value & 0xFF);
  p[1] = static_cast<unsigned char>(value >> 8);
}

void BmpWrite32(unsigned char* p, uint32_t value) {
  for (int k = 0; k < 4; ++k)
    p[k] = static_cast<unsigned char>((value >> (8 * k)) & 0xFF);
}

// Reads 40 bytes from p without a length, so the caller must have checked that they exist. Width,
// height and resolutions are converted to signed, which is how a negative height becomes visible
// to LoadBytes.
RasterHeader ReadRasterHeader(const unsigned char* p) {
  RasterHeader h;
  h.headerSize = BmpRead32(p);
  h.width = static_cast<int32_t>(BmpRead32(p + 4));
  h.height = static_cast<int32_t>(BmpRead32(p + 8));
  h.planes = BmpRead16(p + 12);
  h.bitsPerPixel = BmpRead16(p + 14);
  h.compression = BmpRead32(p + 16);
  h.imageSize = BmpRead32(p + 20);
  h.resolutionX = static_cast<int32_t>(BmpRead32(p + 24));
  h.resolutionY = static_cast<int32_t>(BmpRead32(p + 28));
  h.coloursUsed = BmpRead32(p + 32);
  h.coloursImportant = BmpRead32(p + 36);
  return h;
}

// Uses the same offsets as ReadRasterHeader; the two must change together. Needs 40 writable bytes
// at p.
void WriteRasterHeader(unsigned char* p, const RasterHeader& h) {
  BmpWrite32(p, h.headerSize);
  BmpWrite32(p + 4, static_cast<uint32_t>(h.width));
  BmpWrite32(p + 8, static_cast<uint32_t>(h.height));
  BmpWrite16(p + 12, h.planes);
  BmpWrite16(p + 14, h.bitsPerPixel);
  BmpWrite32(p + 16, h.compression);
  BmpWrite32(p + 20, h.imageSize);
  BmpWrite32(p + 24, static_cast<uint32_t>(h.resolutionX));
  BmpWrite32(p + 28, static_cast<uint32_t>(h.resolutionY));
  BmpWrite32(p + 32, h.coloursUsed);
  BmpWrite32(p + 36, h.coloursImportant);
}

// Rounds up to whole bytes, then to a multiple of four. Five pixels of 24 bits take 15 bytes and a
// row of 16; ten pixels of 1 bit take 2 bytes and a row of 4. The 64-bit product cannot overflow
// for 32-bit arguments of the depths used here.
uint64_t BmpRowStride(uint32_t width, uint32_t bits) {
  uint64_t row = (static_cast<uint64_t>(bits) * width + 7) / 8;
  if (row % 4 != 0)
    row += 4 - row % 4;
  return row;
}

// The result is cut to 32 bits and the arguments are converted to unsigned, so they must be
// non-negative and the size must fit.
uint32_t ComputeBmpImageSize(int32_t width, int32_t height, int32_t bits) {
  return static_cast<uint32_t>(BmpRowStride(static_cast<uint32_t>(width), static_cast<uint32_t>(bits)) *
                               static_cast<uint32_t>(height));
}

// p must already point to the byte holding the pixel; x only selects the bits within it. No
// supported depth gives a negative value, so -1 clearly means an unknown depth.
int32_t ReadPackedPixel(const unsigned char* p, int32_t x, int32_t bits) {
  switch (bits) {
    // The bit is returned in place, not as 0 or 1: a set pixel gives 128 at x = 0 and 1 at x = 7.
    // Test it for non-zero, or convert it before using it as an index.
    case 1: return *p & (1 << (7 - (x & 7)));
    case 4: return (x & 1) == 0 ? (*p >> 4) : (*p & 0x0F);
    case 8: return *p;
    case 16: return p[0] | (p[1] << 8);  // little-endian, as the bitmap format stores every field
    // The first stored byte goes to the top of the value. GetPixelColour takes that byte as blue,
    // so blue is in the high bits and red in the low ones.
    case 24: return (p[0] << 16) | (p[1] << 8) | p[2];
    default: return -1;
  }
}

// The inverse of ReadPackedPixel: writing back a value that was read leaves the bytes as they
// were. For 1 and 4 bits the neighbours sharing the byte are kept.
bool WritePackedPixel(unsigned char* p, int32_t x, int32_t bits, int32_t value) {
  switch (bits) {
    // Any non-zero value sets the bit, so both 1 and the in-place value from ReadPackedPixel work.
    case 1: {
      const int mask = 1 << (7 - (x & 7));
      *p = static_cast<unsigned char>(value != 0 ? (*p | mask) : (*p & ~mask));
      return true;
    }
    case 4:
      *p = static_cast<unsigned char>((x & 1) == 0 ? ((value << 4) | (*p & 0x0F)) : ((*p & 0xF0) | (value & 0x0F)));
      return true;
    case 8: *p = static_cast<unsigned char>(value & 0xFF); return true;
    case 16:
      p[0] = static_cast<unsigned char>(value & 0xFF);
      p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
      return true;
    case 24:
      p[0] = static_cast<unsigned char>((value >> 16) & 0xFF);
      p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
      p[2] = static_cast<unsigned char>(value & 0xFF);
      return true;
    default: return false;
  }
}

namespace {

bool KnownDepth(int32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24; }

// Finds the byte holding the pixel, with y counting rows in the order they are stored. At 1 bit, x
// = 10 lies in byte 1 of its row. Nothing checks x and y against the raster's size.
std::size_t RasterByte(const RasterHeader& header, int32_t x, int32_t y) {
  const uint64_t stride = BmpRowStride(static_cast<uint32_t>(header.width), header.bitsPerPixel);
  return static_cast<std::size_t>(stride * static_cast<uint32_t>(y) +
                                  (static_cast<uint64_t>(header.bitsPerPixel) * static_cast<uint32_t>(x)) / 8);
}

// Takes the pointer by reference and sets it to null, so freeing the same member again does
// nothing.
void FreeBuffer(unsigned char*& buffer) {
  if (buffer != nullptr)
    GS::DeleteArrayOperator(buffer);
  buffer = nullptr;
}

}  // namespace

int32_t RasterGetPixel(const RasterHeader& header, const unsigned char* pixels, int32_t x, int32_t y) {
  if (!KnownDepth(header.bitsPerPixel))
    return -1;
  return ReadPackedPixel(pixels + RasterByte(header, x, y), x, header.bitsPerPixel);
}

int32_t RasterSetPixel(int32_t value, const RasterHeader& header, unsigned char* pixels, int32_t x, int32_t y) {
  if (!KnownDepth(header.bitsPerPixel))
    return -1;
  WritePackedPixel(pixels + RasterByte(header, x, y), x, header.bitsPerPixel, value);
  return 1;
}

// Raises by repeated squaring. For 2 to the 8th the square runs 2, 4, 16, 256 and only the last is
// multiplied in. The exponent is negated as unsigned, so the smallest int32_t is handled as well.
float IntegerPowerF(float base, int32_t exponent) {
  float result = 1.0f;
  uint32_t bits = exponent < 0 ? 0u - static_cast<uint32_t>(exponent) : static_cast<uint32_t>(exponent);
  float square = base;
  while (bits != 0) {
    if ((bits & 1u) != 0)
      result *= square;
    square *= square;
    bits >>= 1;
  }
  return exponent < 0 ? 1.0f / result : result;
}

BmpImage::~BmpImage() { Clear(); }

// Leaves the image as if nothing had been loaded; LoadBytes uses it both to start afresh and to
// undo a load that ran out of memory.
void BmpImage::Clear() {
  FreeBuffer(palette);
  FreeBuffer(pixels);
  fileSize = reserved = dataOffset = headerSize = 0;
  width = height = 0;
  planes = bitsPerPixel = 0;
  compression = imageSize = 0;
  resolutionX = resolutionY = 0;
  coloursUsed = coloursImportant = 0;
  paletteEntries = pixelBytes = rowStride = 0;
}

int32_t BmpImage::Load(GSConstHandle block) {
  if (block == nullptr || *block == nullptr) {
    Clear();
    return 0;
  }
  return LoadBytes(reinterpret_cast<const unsigned char*>(*block), static_cast<std::size_t>(BMGetHandleSize(block)));
}

// Returns 1 when loaded, 0 for no data or no memory, and -1 for a block it does not accept. The
// old image is dropped first, so any result but 1 leaves the image empty.
int32_t BmpImage::LoadBytes(const unsigned char* data, std::size_t length) {
  Clear();
  if (data == nullptr)
    return 0;
  // The length is tested before the signature is read, and it also covers the header fields read
  // below.
  if (length < static_cast<std::size_t>(kBmpPaletteOffset) || data[0] != 'B' || data[1] != 'M')
    return -1;
  const uint32_t blockFileSize = BmpRead32(data + 2);
  const uint32_t blockReserved = BmpRead32(data + 6);
  const uint32_t blockDataOffset = BmpRead32(data + 10);
  const RasterHeader h = ReadRasterHeader(data + kBmpFileHeaderSize);

  if (!KnownDepth(h.bitsPerPixel) || h.planes != 1 || blockReserved != 0 || h.headerSize != kBmpInfoHeaderSize ||
      h.compression != 0)
    return -1;
  // A top-down (negative) or empty raster has no rows this reader could place.
  if (h.width <= 0 || h.height <= 0)
    return -1;
  uint64_t entries = h.coloursUsed;
  // A colour count of 0 stands for the full palette of the depth when the pixels do not start
  // right after the headers: at 8 bits that is 256 entries, or 1024 bytes.
  if (entries == 0 && blockDataOffset > static_cast<uint32_t>(kBmpPaletteOffset))
    entries = static_cast<uint64_t>(IntegerPowerF(2.0f, h.bitsPerPixel));
  // The palette must fill the space between headers and pixels exactly, and only a 24-bit image
  // may have none. The 64-bit sum cannot wrap even for the largest colour count.
  if (entries * 4 + kBmpPaletteOffset != blockDataOffset || (entries == 0 && h.bitsPerPixel != 24))
    return -1;
  const uint64_t stride = BmpRowStride(static_cast<uint32_t>(h.width), h.bitsPerPixel);
  // Both factors come from positive 32-bit sizes, so the product fits in 64 bits and the
  // comparisons below see the true size.
  const uint64_t bytes = stride * static_cast<uint64_t>(h.height);
  if (static_cast<uint64_t>(blockDataOffset) + bytes > length ||
      static_cast<uint64_t>(blockDataOffset) + bytes > static_cast<uint64_t>(kBmpLargestBlock))
    return -1;

  // The fields are filled only after both allocations. If the second one fails, the palette is
  // already a member and Clear releases it.
  try {
    if (entries > 0) {
      palette = reinterpret_cast<unsigned char*>(ZR_AllocBuffer(static_cast<std::size_t>(entries * 4)));
      std::memcpy(palette, data + kBmpPaletteOffset, static_cast<std::size_t>(entries * 4));
    }
    pixels = reinterpret_cast<unsigned char*>(ZR_AllocBuffer(static_cast<std::size_t>(bytes)));
  } catch (const GS::OutOfMemoryException&) {
    Clear();
    return 0;
  }
  fileSize = blockFileSize;
  reserved = blockReserved;
  dataOffset = blockDataOffset;
  headerSize = h.headerSize;
  width = h.width;
  height = h.height;
  planes = h.planes;
  bitsPerPixel = h.bitsPerPixel;
  compression = h.compression;
  // Uncompressed bitmaps may leave the image size at 0; the computed size is stored instead.
  imageSize = h.imageSize != 0 ? h.imageSize : static_cast<uint32_t>(bytes);
  resolutionX = h.resolutionX;
  resolutionY = h.resolutionY;
  coloursUsed = h.coloursUsed;
  coloursImportant = h.coloursImportant;
  paletteEntries = static_cast<uint32_t>(entries);
  pixelBytes = static_cast<uint32_t>(bytes);
  rowStride = static_cast<uint32_t>(stride);

  const unsigned char* rows = data + blockDataOffset;
  // Stored row 0 is the bottom one. With three rows it goes to memory row 2, so y = 0 is the top
  // row in GetPixel and SetPixel.
  for (int32_t i = 0; i < height; ++i)
    std::memcpy(pixels + static_cast<std::size_t>(height - 1 - i) * rowStride,
                rows + static_cast<std::size_t>(i) * rowStride, rowStride);
  return 1;
}

// Replaces the pixels by eight-bit ones looked up in indexMap, and the palette by 256 four-byte
// entries. Both new buffers are made before the old ones are touched, so false leaves the image as
// it was.
bool BmpImage::RemapToEightBit(const unsigned char* indexMap, uint32_t mapEntries,
                               const unsigned char newPalette[1024]) {
  if (!IsIndexed() || pixels == nullptr)
    return false;
  const uint64_t stride = BmpRowStride(static_cast<uint32_t>(width), 8);
  const uint64_t bytes = stride * static_cast<uint64_t>(height);
  if (bytes + kBmpPaletteOffset + 1024 > static_cast<uint64_t>(kBmpLargestBlock))
    return false;
  unsigned char* grey = nullptr;
  unsigned char* ramp = nullptr;
  try {
    grey = reinterpret_cast<unsigned char*>(ZR_AllocBuffer(static_cast<std::size_t>(bytes)));
    ramp = reinterpret_cast<unsigned char*>(ZR_AllocBuffer(1024));
  } catch (const GS::OutOfMemoryException&) {
    FreeBuffer(grey);
    return false;
  }
  std::memcpy(ramp, newPalette, 1024);
  for (int32_t y = 0; y < height; ++y) {
    unsigned char* row = grey + static_cast<std::size_t>(y) * stride;
    // Clears the whole row, so the padding bytes after the last pixel have a fixed value.
    std::memset(row, 0, static_cast<std::size_t>(stride));
    for (int32_t x = 0; x < width; ++x) {
      // GetPixel still needs the old buffer, depth and row length, which is why these fields
      // change only after the loop. A value the map does not cover becomes entry 0.
      const int32_t index = GetPixel(x, y);
      row[x] = index >= 0 && static_cast<uint32_t>(index) < mapEntries ? indexMap[index] : 0;
    }
  }
  FreeBuffer(pixels);
  FreeBuffer(palette);
  pixels = grey;
  palette = ramp;
  paletteEntries = 256;
  coloursUsed = 256;
  // A count above the new palette's size would make no sense; 0 means that all colours are
  // important.
  if (coloursImportant > 256)
    coloursImportant = 0;
  bitsPerPixel = 8;
  rowStride = static_cast<uint32_t>(stride);
  pixelBytes = static_cast<uint32_t>(bytes);
  imageSize = pixelBytes;
  dataOffset = kBmpPaletteOffset + 1024;
  fileSize = dataOffset + pixelBytes;
  return true;
}

// Computed from what is held now, not from the file size read at load, so it is the size Save
// needs.
uint32_t BmpImage::BlockSize() const { return kBmpPaletteOffset + 4 * paletteEntries + pixelBytes; }

// Fills a block the caller provides. It may be larger than BlockSize(), and the bytes beyond that
// are left alone.
bool BmpImage::Save(GSHandle block) const {
  if (pixels == nullptr || pixelBytes == 0 || block == nullptr || *block == nullptr)
    return false;
  if (static_cast<uint64_t>(BMGetHandleSize(block)) < BlockSize())
    return false;
  auto* out = reinterpret_cast<unsigned char*>(*block);
  out[0] = 'B';
  out[1] = 'M';
  BmpWrite32(out + 2, fileSize);
  BmpWrite32(out + 6, reserved);
  BmpWrite32(out + 10, kBmpPaletteOffset + 4 * paletteEntries);
  RasterHeader h;
  h.headerSize = headerSize;
  h.width = width;
  h.height = height;
  h.planes = planes;
  h.bitsPerPixel = bitsPerPixel;
  h.compression = compression;
  h.imageSize = imageSize;
  h.resolutionX = resolutionX;
  h.resolutionY = resolutionY;
  // Writes the real number of entries, so a palette that was implied by a count of 0 when loaded
  // is stated explicitly in the saved block.
  h.coloursUsed = paletteEntries;
  h.coloursImportant = coloursImportant;
  WriteRasterHeader(out + kBmpFileHeaderSize, h);
  if (paletteEntries > 0)
    std::memcpy(out + kBmpPaletteOffset, palette, 4 * static_cast<std::size_t>(paletteEntries));
  unsigned char* rows = out + kBmpPaletteOffset + 4 * static_cast<std::size_t>(paletteEntries);
  for (int32_t i = 0; i < height; ++i)
    std::memcpy(rows + static_cast<std::size_t>(i) * rowStride,
                pixels + static_cast<std::size_t>(height - 1 - i) * rowStride, rowStride);
  return true;
}

// The new block belongs to the caller; null means there is no image or no memory.
GSHandle BmpImage::SaveToNewBlock() const {
  if (pixels == nullptr || pixelBytes == 0)
    return nullptr;
  GSHandle block = BMAllocateHandle(static_cast<GSSize>(BlockSize()), ALLCLEAR, 0);
  if (block == nullptr)
    return nullptr;
  Save(block);
  return block;
}

// Uses the row length stored at load, unlike RasterByte, which derives it from a header. The
// co-ordinates must lie inside the image, as nothing here checks them.
uint32_t BmpImage::PixelOffset(uint32_t x, uint32_t y) const {
  return y * rowStride + (static_cast<uint32_t>(bitsPerPixel) * x) / 8;
}

// On an empty image depth and row length are 0, so the answer is -1 without reading memory.
int32_t BmpImage::GetPixel(int32_t x, int32_t y) const {
  return ReadPackedPixel(pixels + PixelOffset(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), x, bitsPerPixel);
}

bool BmpImage::SetPixel(int32_t x, int32_t y, int32_t value) {
  return WritePackedPixel(pixels + PixelOffset(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), x, bitsPerPixel,
                          value);
}

// Compares squared distances in RGB over the inclusive range first..last. Entries are stored blue,
// green, red. Only a strictly smaller distance replaces the best, so among equals the lowest index
// wins. A range outside the palette gives -1.
int32_t BmpImage::NearestPaletteEntry(int16_t r, int16_t g, int16_t b, int32_t first, int32_t last) const {
  if (first > last || first < 0 || static_cast<uint32_t>(last) >= paletteEntries)
    return -1;
  int32_t best = -1;
  int32_t bestDistance = 999999999;
  for (int32_t i = first; i <= last; ++i) {
    const unsigned char* entry = palette + 4 * static_cast<std::size_t>(i);
    const int32_t dr = r - entry[2], dg = g - entry[1], db = b - entry[0];
    const int32_t distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

void BmpImage::GetPixelColour(int16_t& r, int16_t& g, int16_t& b, int32_t x, int32_t y) const {
  if (!IsIndexed()) {
    const unsigned char* p = pixels + PixelOffset(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    r = p[2];
    g = p[1];
    b = p[0];
    return;
  }
  // A one-bit pixel is read in place, for example as 128, so the value is converted before it can
  // select a palette entry.
  const int32_t index = PackedValueToIndex(GetPixel(x, y), bitsPerPixel);
  if (index < 0 || static_cast<uint32_t>(index) >= paletteEntries) {
    r = g = b = 0;  // an index the palette does not hold reads as black
    return;
  }
  const unsigned char* entry = palette + 4 * static_cast<std::size_t>(index);
  r = entry[2];
  g = entry[1];
  b = entry[0];
}

// The file is opened in Create mode, so this is not a pure query: a file that was absent can exist
// afterwards.
bool CanOpenFile(const char* path) {
  if (path == nullptr)
    return false;
  IO::File file(IO::Location(path), IO::File::Create);
  return file.GetStatus() == NoError;
}

// Writes under a second name and moves the result into place at the end, so a write that breaks
// off does not leave half a file under path.
bool WriteBlockToFile(const char* path, GSConstHandle block, bool pictHeader) {
  if (path == nullptr || block == nullptr || *block == nullptr)
    return false;
  const std::string partPath = std::string(path) + ".part";
  if (!CanOpenFile(partPath.c_str()))
    return false;
  bool written = false;
  {
    // The inner block ends the file object's life before the move, so the file is no longer held
    // open when it is renamed.
    ZR_File file(partPath.c_str());
    if (file.Reopen(partPath.c_str(), 2) == 0) {
      written = true;
      // A PICT file starts with 512 bytes that readers skip, so zeros go in front of the picture
      // data.
      if (pictHeader) {
        static const char zeros[512] = {};
        written = file.Write(zeros, 512, nullptr) == 0;
      }
      if (written)
        written = file.Write(*block, BMGetHandleSize(block), nullptr) == 0;
      // Close stands first in the condition so that it also runs after a failed write; data that
      // cannot be flushed on closing counts as a failure too.
      written = file.Close() == 0 && written;
    }
  }
  const IO::Location part(partPath.c_str());
  if (written && IO::FileSystem::Move(part, IO::Location(path)) == NoError)
    return true;
  // Reached when writing or moving failed; the partial file is removed so that none is left beside
  // the target.
  IO::FileSystem::Delete(part);
  return false;
}
