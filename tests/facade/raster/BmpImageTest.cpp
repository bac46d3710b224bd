// Bitmap blocks: the loader's acceptance test, the row flipping, the pixel readers and writers of every
// depth, and writing a block to a file.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

#include <opencv2/imgcodecs.hpp>

#include "facade/raster/BmpImage.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "tests/facade/RasterTestSupport.h"

using namespace FacadeTest;

namespace {

int32_t LoadResult(const std::vector<unsigned char>& bytes) {
  BmpImage image;
  GSHandle handle = ToHandle(bytes);
  const int32_t result = image.Load(handle);
  BMKillHandle(&handle);
  return result;
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(BmpLayout, RowStrideAndImageSize) {
  EXPECT_EQ(ComputeBmpImageSize(3, 1, 24), 12u);  // 9 row bytes padded to 12
  EXPECT_EQ(ComputeBmpImageSize(1, 1, 1), 4u);    // 1 byte padded to 4
  EXPECT_EQ(ComputeBmpImageSize(9, 2, 1), 8u);    // 2 bytes per row: 9 bits round up
  EXPECT_EQ(ComputeBmpImageSize(3, 5, 4), 20u);
  EXPECT_EQ(ComputeBmpImageSize(2, 3, 16), 12u);
}

TEST(BmpLoad, HeaderCasesOfTheFormat) {
  // 24 bits, data offset 54, colours used 0: no palette.
  BmpImage image;
  GSHandle block = ToHandle(MakeBlock({.width = 2, .height = 2, .bits = 24}));
  ASSERT_EQ(image.Load(block), 1);
  EXPECT_EQ(image.palette, nullptr);
  EXPECT_EQ(image.paletteEntries, 0u);
  EXPECT_EQ(image.rowStride, 8u);
  EXPECT_EQ(image.imageSize, 16u);  // the block held 0: computed
  BMKillHandle(&block);

  // 8 bits, colours used 0 and data offset 1078: 256 entries.
  block = ToHandle(MakeBlock({.width = 1, .height = 1, .bits = 8, .palette = std::vector<uint32_t>(256, 0x112233),
                              .coloursUsed = 0}));
  ASSERT_EQ(image.Load(block), 1);
  EXPECT_EQ(image.paletteEntries, 256u);
  BMKillHandle(&block);

  // A wrong non-zero image size stays in the field; the buffer is the computed size.
  block = ToHandle(MakeBlock({.width = 3, .height = 2, .bits = 24, .imageSize = 7}));
  ASSERT_EQ(image.Load(block), 1);
  EXPECT_EQ(image.imageSize, 7u);
  EXPECT_EQ(image.pixelBytes, 24u);
  BMKillHandle(&block);

  // 8 bits with data offset 54 and colours used 0: no palette, refused. 16 bits without a palette too.
  EXPECT_EQ(LoadResult(MakeBlock({.width = 1, .height = 1, .bits = 8})), -1);
  EXPECT_EQ(LoadResult(MakeBlock({.width = 1, .height = 1, .bits = 16})), -1);
  BmpImage none;
  EXPECT_EQ(none.Load(nullptr), 0);
}

TEST(BmpLoad, RefusesMalformedBlocksWithoutReadingPastThem) {
  const BlockLayout good{.width = 4, .height = 3, .bits = 8, .palette = {0, 0xFFFFFF}};
  ASSERT_EQ(LoadResult(MakeBlock(good)), 1);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  auto with = [&](auto change) {
    BlockLayout s = good;
    change(s);
    return MakeBlock(s);
  };
  std::vector<unsigned char> truncated = MakeBlock(good);
  truncated.resize(truncated.size() - 1);
  std::vector<unsigned char> tall = MakeBlock(good);
  BmpWrite32(&tall[22], 100000);  // far more rows than the block holds
  std::vector<unsigned char> wide = MakeBlock(good);
  BmpWrite32(&wide[18], 0x7FFFFFF0);
  std::vector<unsigned char> hugePalette = MakeBlock(good);
  // 2^30 + 1 entries: 4 x entries + 54 wraps to 58 in 32 bits.
  BmpWrite32(&hugePalette[46], (1u << 30) + 1);
  BmpWrite32(&hugePalette[10], 58);
  std::vector<unsigned char> negativeHeight = MakeBlock(good);
  BmpWrite32(&negativeHeight[22], static_cast<uint32_t>(-3));
  const std::vector<unsigned char> whole = MakeBlock(good);
  const std::vector<unsigned char> headersCut(whole.begin(), whole.begin() + 30);
  std::vector<unsigned char> zeroWidth = MakeBlock(good);
  BmpWrite32(&zeroWidth[18], 0);
  const Case cases[] = {
      {"truncated rows", truncated},
      {"height far beyond the data", tall},
      {"width far beyond the data", wide},
      {"huge colours used", hugePalette},
      {"negative height", negativeHeight},
      {"zero width", zeroWidth},
      {"124-byte header", with([](BlockLayout& s) { s.headerSize = 124; })},
      {"RLE", with([](BlockLayout& s) { s.compression = 1; })},
      {"two planes", with([](BlockLayout& s) { s.planes = 2; })},
      {"16 bits without palette", MakeBlock({.width = 2, .height = 2, .bits = 16})},
      {"depth 32", with([](BlockLayout& s) { s.bits = 32; })},
      {"palette not filling the offset", with([](BlockLayout& s) { s.dataOffset = 54 + 4 * 3; })},
      {"not BM", std::vector<unsigned char>{'B', 'A', 0, 0}},
      {"shorter than the headers", headersCut},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoadResult(c.bytes), -1) << c.name;
}

TEST(BmpLoad, FlipsRowsAndSavesTheSameBlockBack) {
  // 2 x 3 pixels at 24 bits: each row's first byte names it (block row 0 is the bottom).
  BlockLayout spec{.width = 2, .height = 3, .bits = 24, .palette = {}, .coloursUsed = 0, .dataOffset = -1, .imageSize = 24};
  spec.rows.assign(8 * 3, 0);
  for (int r = 0; r < 3; ++r)
    for (int b = 0; b < 6; ++b)
      spec.rows[8 * r + b] = static_cast<unsigned char>(10 * r + b);
  const std::vector<unsigned char> bytes = MakeBlock(spec);
  BmpImage image;
  GSHandle block = ToHandle(bytes);
  ASSERT_EQ(image.Load(block), 1);
  EXPECT_EQ(image.pixels[0], 20);  // buffer row 0 is the top: block row 2
  EXPECT_EQ(image.GetPixel(1, 2), (3 << 16) | (4 << 8) | 5);
  GSHandle saved = image.SaveToNewBlock();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(FromHandle(saved), bytes);
  // A block smaller than the image is refused, not overrun.
  GSHandle small = BMAllocateHandle(static_cast<GSSize>(image.BlockSize() - 1), ALLCLEAR, 0);
  EXPECT_FALSE(image.Save(small));
  BMKillHandle(&small);
  BMKillHandle(&saved);
  BMKillHandle(&block);

  // Colours used is written as the palette entries held.
  BmpImage indexed;
  GSHandle paletted = ToHandle(MakeBlock({.width = 1, .height = 1, .bits = 8, .palette = std::vector<uint32_t>(256, 7),
                                          .coloursUsed = 0}));
  ASSERT_EQ(indexed.Load(paletted), 1);
  GSHandle again = indexed.SaveToNewBlock();
  EXPECT_EQ(BmpRead32(reinterpret_cast<unsigned char*>(*again) + 46), 256u);
  BMKillHandle(&again);
  BMKillHandle(&paletted);
}

TEST(BmpPixels, PackedValuesOfEveryDepth) {
  unsigned char byte = 0xFF;
  ASSERT_TRUE(WritePackedPixel(&byte, 2, 1, 0));
  EXPECT_EQ(byte, 0xDF);  // only its own bit cleared
  EXPECT_EQ(ReadPackedPixel(&byte, 2, 1), 0);
  EXPECT_EQ(ReadPackedPixel(&byte, 0, 1), 128);
  unsigned char nibbles = 0x00;
  WritePackedPixel(&nibbles, 0, 4, 0xA);
  WritePackedPixel(&nibbles, 1, 4, 0x5);
  EXPECT_EQ(nibbles, 0xA5);
  EXPECT_EQ(ReadPackedPixel(&nibbles, 1, 4), 5);
  unsigned char word[2] = {};
  WritePackedPixel(word, 0, 16, 0x1234);
  EXPECT_EQ(word[0], 0x34);  // little-endian both ways: a read of a write gives the value back
  EXPECT_EQ(ReadPackedPixel(word, 0, 16), 0x1234);
  unsigned char colour[3] = {};
  WritePackedPixel(colour, 0, 24, 0x0A0B0C);
  EXPECT_EQ(ReadPackedPixel(colour, 0, 24), 0x0A0B0C);
  EXPECT_EQ(ReadPackedPixel(colour, 0, 32), -1);
  EXPECT_FALSE(WritePackedPixel(colour, 0, 32, 1));
}

TEST(BmpPixels, RawRowsUseTheStrideOfWidthAndDepthAndWriteEveryDepth) {
  // A header whose image size field is wrong: the rows are still 4 bytes apart (3 pixels at 8 bits).
  RasterHeader header;
  header.width = 3;
  header.height = 2;
  header.bitsPerPixel = 8;
  header.imageSize = 2;
  std::vector<unsigned char> rows(8, 0);
  EXPECT_EQ(RasterSetPixel(9, header, rows.data(), 2, 1), 1);
  EXPECT_EQ(rows[6], 9);
  EXPECT_EQ(RasterGetPixel(header, rows.data(), 2, 1), 9);
  // 1 and 4 bits are written like the others.
  for (uint16_t bits : {uint16_t(1), uint16_t(4)}) {
    header.bitsPerPixel = bits;
    std::vector<unsigned char> packed(8, 0);
    EXPECT_EQ(RasterSetPixel(1, header, packed.data(), 1, 1), 1);
    EXPECT_NE(RasterGetPixel(header, packed.data(), 1, 1), 0) << bits;
    EXPECT_EQ(RasterGetPixel(header, packed.data(), 0, 1), 0) << bits;
  }
  header.bitsPerPixel = 12;
  EXPECT_EQ(RasterSetPixel(1, header, rows.data(), 0, 0), -1);
  EXPECT_EQ(RasterGetPixel(header, rows.data(), 0, 0), -1);
}

TEST(BmpColours, PaletteLookupStaysInsideThePalette) {
  // 8 bits, two entries; the second pixel indexes entry 5, which the palette does not hold.
  BlockLayout spec{.width = 2, .height = 1, .bits = 8, .palette = {0x102030, 0xA0B0C0}};
  spec.rows = {1, 5, 0, 0};
  BmpImage image;
  GSHandle block = ToHandle(MakeBlock(spec));
  ASSERT_EQ(image.Load(block), 1);
  int16_t r, g, b;
  image.GetPixelColour(r, g, b, 0, 0);
  EXPECT_EQ((std::array<int16_t, 3>{r, g, b}), (std::array<int16_t, 3>{0xA0, 0xB0, 0xC0}));
  image.GetPixelColour(r, g, b, 1, 0);
  EXPECT_EQ((std::array<int16_t, 3>{r, g, b}), (std::array<int16_t, 3>{0, 0, 0}));
  BMKillHandle(&block);

  // A 1-bit pixel at x = 0 indexes entry 1 by its bit, not by its mask 128.
  BlockLayout mono{.width = 1, .height = 1, .bits = 1, .palette = {0x000000, 0xFFFFFF}};
  mono.rows = {0x80, 0, 0, 0};
  block = ToHandle(MakeBlock(mono));
  ASSERT_EQ(image.Load(block), 1);
  EXPECT_EQ(image.GetPixel(0, 0), 128);
  image.GetPixelColour(r, g, b, 0, 0);
  EXPECT_EQ(r, 255);
  BMKillHandle(&block);

  // A 24-bit picture with a palette is true colour; its palette is kept.
  BlockLayout truecolour{.width = 1, .height = 1, .bits = 24, .palette = {0x010203}};
  truecolour.rows = {0x30, 0x20, 0x10, 0};
  block = ToHandle(MakeBlock(truecolour));
  ASSERT_EQ(image.Load(block), 1);
  EXPECT_FALSE(image.IsIndexed());
  EXPECT_EQ(image.paletteEntries, 1u);
  image.GetPixelColour(r, g, b, 0, 0);
  EXPECT_EQ((std::array<int16_t, 3>{r, g, b}), (std::array<int16_t, 3>{0x10, 0x20, 0x30}));
  BMKillHandle(&block);

  // Nearest entry: the first of equal distances; a range outside the palette is -1.
  BlockLayout twins{.width = 1, .height = 1, .bits = 8, .palette = {0x808080, 0x808080, 0x000000}};
  block = ToHandle(MakeBlock(twins));
  ASSERT_EQ(image.Load(block), 1);
  EXPECT_EQ(image.NearestPaletteEntry(120, 120, 120, 0, 2), 0);
  EXPECT_EQ(image.NearestPaletteEntry(120, 120, 120, 0, 3), -1);
  EXPECT_EQ(image.NearestPaletteEntry(120, 120, 120, 2, 1), -1);
  BMKillHandle(&block);
}

class BmpFiles : public HostFixture {};

TEST_F(BmpFiles, OpenCvFilesLoadWithTheColoursWritten) {
  cv::Mat colour(5, 7, CV_8UC3);
  cv::Mat grey(6, 5, CV_8UC1);
  for (int y = 0; y < colour.rows; ++y)
    for (int x = 0; x < colour.cols; ++x)
      colour.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(30 * x), static_cast<uchar>(40 * y), static_cast<uchar>(x + y));
  for (int y = 0; y < grey.rows; ++y)
    for (int x = 0; x < grey.cols; ++x)
      grey.at<uchar>(y, x) = static_cast<uchar>(11 * x + 37 * y);
  for (const cv::Mat& picture : {colour, grey}) {
    std::vector<uchar> bytes;
    ASSERT_TRUE(cv::imencode(".bmp", picture, bytes));
    BmpImage image;
    GSHandle block = ToHandle(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    ASSERT_EQ(image.Load(block), 1);
    EXPECT_EQ(image.bitsPerPixel, picture.channels() == 3 ? 24 : 8);
    for (int y = 0; y < picture.rows; ++y)
      for (int x = 0; x < picture.cols; ++x) {
        int16_t r, g, b;
        image.GetPixelColour(r, g, b, x, y);
        const cv::Vec3b expected = picture.channels() == 3 ? picture.at<cv::Vec3b>(y, x)
                                                           : cv::Vec3b(picture.at<uchar>(y, x), picture.at<uchar>(y, x),
                                                                       picture.at<uchar>(y, x));
        ASSERT_EQ((std::array<int16_t, 3>{b, g, r}), (std::array<int16_t, 3>{expected[0], expected[1], expected[2]}))
            << x << "," << y;
      }
    BMKillHandle(&block);
  }
}

TEST_F(BmpFiles, OneAndFourBitBlocksFromTheLayoutTable) {
  // 1 bit, 10 x 2: rows of 2 bytes padded to 4; top row alternates, bottom row all set.
  BlockLayout mono{.width = 10, .height = 2, .bits = 1, .palette = {0x0000FF, 0xFFFF00}};
  mono.rows = {0xFF, 0xC0, 0, 0, /* top: */ 0xAA, 0x80, 0, 0};
  // 4 bits, 3 x 1: nibbles 2, 0, 1.
  BlockLayout nibble{.width = 3, .height = 1, .bits = 4, .palette = {0x000000, 0x00FF00, 0xFF0000}};
  nibble.rows = {0x20, 0x10, 0, 0};
  BmpImage image;
  GSHandle block = ToHandle(MakeBlock(mono));
  ASSERT_EQ(image.Load(block), 1);
  int16_t r, g, b;
  for (int x = 0; x < 10; ++x) {
    image.GetPixelColour(r, g, b, x, 0);
    EXPECT_EQ(r, x % 2 == 0 ? 0xFF : 0x00) << x;  // entry 1 is yellow, entry 0 blue
    image.GetPixelColour(r, g, b, x, 1);
    EXPECT_EQ(r, 0xFF) << x;
  }
  BMKillHandle(&block);
  block = ToHandle(MakeBlock(nibble));
  ASSERT_EQ(image.Load(block), 1);
  const int expectedRed[] = {0xFF, 0, 0};
  const int expectedGreen[] = {0, 0, 0xFF};
  for (int x = 0; x < 3; ++x) {
    image.GetPixelColour(r, g, b, x, 0);
    EXPECT_EQ(r, expectedRed[x]);
    EXPECT_EQ(g, expectedGreen[x]);
  }
  BMKillHandle(&block);
}

TEST_F(BmpFiles, WriteBlockToFileReplacesTheTargetOnlyWhenWhole) {
  const std::vector<unsigned char> bytes = MakeBlock({.width = 2, .height = 2, .bits = 24});
  GSHandle block = ToHandle(bytes);
  const std::filesystem::path bmp = home / "Result.bmp";
  ASSERT_TRUE(WriteBlockToFile(bmp.string().c_str(), block, false));
  EXPECT_EQ(ReadFile(bmp), bytes);

  const std::filesystem::path pict = home / "Result.pict";
  ASSERT_TRUE(WriteBlockToFile(pict.string().c_str(), block, true));
  std::vector<unsigned char> expected(512, 0);
  expected.insert(expected.end(), bytes.begin(), bytes.end());
  EXPECT_EQ(ReadFile(pict), expected);

  // A failed write leaves the old file as it was and nothing beside it.
  const std::vector<unsigned char> other = MakeBlock({.width = 5, .height = 1, .bits = 24});
  GSHandle otherBlock = ToHandle(other);
  {
    IOTesting::Failure failure(IOTesting::Operation::Write, IO::ErrIO);
    EXPECT_FALSE(WriteBlockToFile(bmp.string().c_str(), otherBlock, false));
  }
  {
    IOTesting::Failure failure(IOTesting::Operation::Move, IO::ErrAccessDenied);
    EXPECT_FALSE(WriteBlockToFile(bmp.string().c_str(), otherBlock, false));
  }
  EXPECT_EQ(ReadFile(bmp), bytes);
  EXPECT_FALSE(std::filesystem::exists(home / "Result.bmp.part"));
  // A folder that does not exist cannot take the file.
  EXPECT_FALSE(WriteBlockToFile((home / "missing" / "Result.bmp").string().c_str(), block, false));
  BMKillHandle(&otherBlock);
  BMKillHandle(&block);
}
