#pragma once
// Pictures as the facade add-on holds them: uncompressed Windows bitmaps in one host memory block (a
// bitmap block: the 14-byte file header, the 40-byte information header, the palette and the pixel
// rows bottom-up, exactly as a .bmp file stores them), and `BmpImage`, which loads such a block into a
// palette buffer and a pixel buffer with the rows top-down and saves it back.
//
// Every block comes from outside (a picture the host converted, a file): the loader checks that the
// palette and every row it reads lie inside the block, with sizes computed in 64 bits.
#include <cstddef>
#include <cstdint>

#include "host/gsroot/GSTypes.h"

constexpr int32_t kBmpFileHeaderSize = 14;
constexpr int32_t kBmpInfoHeaderSize = 40;
// Where the palette starts, and the data offset of a picture without one.
constexpr int32_t kBmpPaletteOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize;
// The largest block the add-on makes or reads: host handles are sized by signed 32-bit numbers.
constexpr int64_t kBmpLargestBlock = INT32_MAX;

// Little-endian fields of a block.
uint16_t BmpRead16(const unsigned char* p);
uint32_t BmpRead32(const unsigned char* p);
void BmpWrite16(unsigned char* p, uint16_t value);
void BmpWrite32(unsigned char* p, uint32_t value);

// The information header (block offsets 14..53), by meaning.
struct RasterHeader {
  uint32_t headerSize = kBmpInfoHeaderSize;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows stored bottom-up
  uint16_t planes = 1;
  uint16_t bitsPerPixel = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t resolutionX = 0;  // pixels per metre
  int32_t resolutionY = 0;
  uint32_t coloursUsed = 0;
  uint32_t coloursImportant = 0;
};
// Reads or writes the 40 bytes at p.
RasterHeader ReadRasterHeader(const unsigned char* p);
void WriteRasterHeader(unsigned char* p, const RasterHeader& header);

// Bytes of one row: ceil(bits x width / 8) padded to a multiple of 4 (width and bits as unsigned).
uint64_t BmpRowStride(uint32_t width, uint32_t bits);
// Row stride x height, cut to 32 bits as the header field holds it; the loader refuses blocks for which
// the 64-bit size does not fit.
uint32_t ComputeBmpImageSize(int32_t width, int32_t height, int32_t bits);

// The packed value of the pixel at column x whose first byte is p: for 1 bit the bit's mask (0 or
// 128 >> (x mod 8)), for 4 bits the nibble, for 8 the byte, for 16 the two bytes little-endian, for 24
// (p[0] << 16) | (p[1] << 8) | p[2]; -1 for other depths.
int32_t ReadPackedPixel(const unsigned char* p, int32_t x, int32_t bits);
// Writes the value there the same way (1 bit: set for a value not 0); false, nothing written, for other
// depths.
bool WritePackedPixel(unsigned char* p, int32_t x, int32_t bits, int32_t value);
// The palette index a packed value stands for: a 1-bit pixel's mask becomes its bit, 0 or 1.
inline int32_t PackedValueToIndex(int32_t value, int32_t bits) { return bits == 1 ? (value != 0 ? 1 : 0) : value; }

// Pixel access on a raw block's rows (bottom-up, y counted from the bottom). The row stride comes from
// the header's width and depth, never from its image size field, which a block may carry wrong.
int32_t RasterGetPixel(const RasterHeader& header, const unsigned char* pixels, int32_t x, int32_t y);
// 1 written, -1 for a depth outside 1, 4, 8, 16, 24.
int32_t RasterSetPixel(int32_t value, const RasterHeader& header, unsigned char* pixels, int32_t x, int32_t y);

// Single-precision power by repeated squaring; a negative exponent gives the reciprocal.
float IntegerPowerF(float base, int32_t exponent);

class BmpImage {
public:
  BmpImage() = default;
  ~BmpImage();
  BmpImage(const BmpImage&) = delete;
  BmpImage& operator=(const BmpImage&) = delete;

  // 1 loaded, 0 no block or no memory, -1 refused: not "BM", a header field the format does not allow
  // (planes, reserved words, header size 40, compression 0, depth 1/4/8/16/24, palette entries that
  // fill the room before the data offset, a palette for every depth but 24), a width or height not
  // above 0, or a palette or pixel rows that reach past the block's length (the handle's size).
  int32_t Load(GSConstHandle block);
  // The same on bytes held elsewhere.
  int32_t LoadBytes(const unsigned char* data, std::size_t length);
  // Writes the block back (rows bottom-up, colours used = palette entries held) into a block of at
  // least BlockSize() bytes; false for an empty image or a null or smaller block.
  bool Save(GSHandle block) const;
  // 54 + 4 x palette entries + pixel bytes.
  uint32_t BlockSize() const;
  // A new handle of BlockSize() bytes holding the image; null without memory or for an empty image.
  GSHandle SaveToNewBlock() const;
  // Frees both buffers and zeroes every field.
  void Clear();

  uint32_t PixelOffset(uint32_t x, uint32_t y) const;
  // y counts rows from the top.
  int32_t GetPixel(int32_t x, int32_t y) const;
  bool SetPixel(int32_t x, int32_t y, int32_t value);
  // -1 when first > last or last is not below the palette entries; else the first index in first..last
  // of the least squared colour distance.
  int32_t NearestPaletteEntry(int16_t r, int16_t g, int16_t b, int32_t first, int32_t last) const;
  // The pixel's colour: its three bytes for a true-colour picture, else its palette entry (black for an
  // index outside the palette).
  void GetPixelColour(int16_t& r, int16_t& g, int16_t& b, int32_t x, int32_t y) const;
  // An indexed picture rewritten as an 8-bit one: a pixel of index i takes the value indexMap[i] (0 for
  // an index the map does not reach) and the palette becomes the 256 entries given (4 bytes each, as
  // `palette`). False, the picture unchanged, for a true-colour picture or without memory.
  bool RemapToEightBit(const unsigned char* indexMap, uint32_t mapEntries, const unsigned char newPalette[1024]);
  // Whether the pixels are palette indices: a palette and a depth other than 24. A 24-bit picture that
  // carries a palette is true colour; its palette is kept as it came.
  bool IsIndexed() const { return palette != nullptr && bitsPerPixel != 24; }

  uint32_t fileSize = 0;
  uint32_t reserved = 0;
  uint32_t dataOffset = 0;
  uint32_t headerSize = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 0;
  uint16_t bitsPerPixel = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;  // the block's value, or the computed one when it held 0
  int32_t resolutionX = 0;
  int32_t resolutionY = 0;
  uint32_t coloursUsed = 0;
  uint32_t coloursImportant = 0;
  unsigned char* palette = nullptr;  // 4 bytes per entry: blue, green, red, reserved
  uint32_t paletteEntries = 0;
  unsigned char* pixels = nullptr;  // rows top-down
  uint32_t pixelBytes = 0;
  uint32_t rowStride = 0;
};

// True when a host file object made on the path in creation mode reports no error.
bool CanOpenFile(const char* path);
// Writes the whole block (its handle's size), after 512 zero bytes with pictHeader, into the file at
// path. The bytes go to a file beside it first, which replaces the target only once all were written;
// false (the target untouched) when anything failed.
bool WriteBlockToFile(const char* path, GSConstHandle block, bool pictHeader);
