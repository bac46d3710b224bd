// Grey conversion and automatic levels on loaded pictures.
#include <gtest/gtest.h>

#include "facade/raster/BmpImage.h"
#include "facade/raster/Levels.h"
#include "tests/facade/RasterTestSupport.h"

using namespace FacadeTest;

namespace {

// A loaded picture of the given pixels (row-major from the top, 0xRRGGBB), 24 bits.
void LoadColours(BmpImage& image, int32_t width, int32_t height, const std::vector<uint32_t>& colours) {
  BlockLayout spec{.width = width, .height = height, .bits = 24};
  const std::size_t stride = BmpRowStride(static_cast<uint32_t>(width), 24);
  spec.rows.assign(stride * height, 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = colours[static_cast<std::size_t>(y) * width + x];
      unsigned char* p = &spec.rows[stride * (height - 1 - y) + 3 * x];
      p[0] = c & 0xFF;
      p[1] = (c >> 8) & 0xFF;
      p[2] = (c >> 16) & 0xFF;
    }
  GSHandle block = ToHandle(MakeBlock(spec));
  ASSERT_EQ(image.Load(block), 1);
  BMKillHandle(&block);
}

std::vector<int> Reds(const BmpImage& image) {
  std::vector<int> out;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      int16_t r, g, b;
      image.GetPixelColour(r, g, b, x, y);
      out.push_back(r);
    }
  return out;
}

}  // namespace

TEST(Grey, WeightedSumInTheStatedOrder) {
  struct Case {
    uint32_t colour;
    int grey;
  };
  // 0.59 g + 0.3 r + 0.11 b + 0.5, truncated.
  const Case cases[] = {{0x000000, 0}, {0xFFFFFF, 255}, {0xFF0000, 77}, {0x00FF00, 150}, {0x0000FF, 28},
                        {0x102030, 29}, {0x808080, 128}, {0x010101, 1}};
  std::vector<uint32_t> colours;
  for (const Case& c : cases)
    colours.push_back(c.colour);
  BmpImage image;
  LoadColours(image, static_cast<int32_t>(colours.size()), 1, colours);
  ConvertToGrey(image);
  for (std::size_t k = 0; k < colours.size(); ++k) {
    int16_t r, g, b;
    image.GetPixelColour(r, g, b, static_cast<int32_t>(k), 0);
    EXPECT_EQ(r, cases[k].grey) << std::hex << cases[k].colour;
    EXPECT_EQ(g, r);
    EXPECT_EQ(b, r);
  }
}

TEST(Grey, IndexedPicturesTakeTheNearestGreyEntry) {
  BlockLayout spec{.width = 2, .height = 1, .bits = 8, .palette = {0xFF0000, 0x4D4D4D, 0x969696, 0xFFFFFF}};
  spec.rows = {0, 3, 0, 0};
  BmpImage image;
  GSHandle block = ToHandle(MakeBlock(spec));
  ASSERT_EQ(image.Load(block), 1);
  ConvertToGrey(image);
  EXPECT_EQ(image.GetPixel(0, 0), 1);  // red's grey 77 is nearest to 0x4D
  EXPECT_EQ(image.GetPixel(1, 0), 3);
  EXPECT_EQ(BmpRead32(image.palette), 0xFF0000u);  // the palette stays
  BMKillHandle(&block);
}

TEST(Levels, BlackAndWhitePointsOfTheWalks) {
  ColourHistogram histogram{};
  for (int k = 0; k < 256; ++k)
    histogram.bins[0][k] = histogram.bins[1][k] = histogram.bins[2][k] = 1.0;
  LevelsRecord levels;
  ComputeAutoLevels(levels, histogram);
  for (int channel = 1; channel <= 3; ++channel) {
    EXPECT_EQ(levels.inputLow[channel], 2);
    EXPECT_EQ(levels.inputHigh[channel], 253);
  }
  EXPECT_EQ(levels.inputLow[0], 0);
  EXPECT_EQ(levels.inputHigh[0], 255);
  // Stretched: 2 and below to 0, 253 and above to 255, the middle linear.
  uint8_t table[256];
  BuildLevelsTable(levels, 1, table);
  EXPECT_EQ(table[2], 0);
  EXPECT_EQ(table[253], 255);
  EXPECT_EQ(table[128], static_cast<uint8_t>(255.0 * (128 - 2) / 251 + 0.5));

  ColourHistogram empty{};
  ComputeAutoLevels(levels, empty);
  EXPECT_EQ(levels.inputLow[1], 0);
  EXPECT_EQ(levels.inputHigh[1], 0);
  ResetLevels(levels);
  BuildLevelsTable(levels, 2, table);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(table[i], i);  // the default record is the identity
}

TEST(Levels, PicturesWithoutARangeKeepTheirValues) {
  // A channel whose white point is not above its black point would be thresholded or inverted.
  struct Case {
    const char* name;
    std::vector<uint32_t> colours;
  };
  const Case cases[] = {
      {"uniform grey", std::vector<uint32_t>(64, 0x808080)},
      {"all white", std::vector<uint32_t>(64, 0xFFFFFF)},
      {"all black", std::vector<uint32_t>(64, 0x000000)},
      {"black and white only", [] {
         std::vector<uint32_t> c(64, 0x000000);
         for (std::size_t k = 0; k < 64; k += 2)
           c[k] = 0xFFFFFF;
         return c;
       }()},
  };
  for (const Case& c : cases) {
    BmpImage image;
    LoadColours(image, 8, 8, c.colours);
    const std::vector<int> before = Reds(image);
    AutoLevels(image);
    EXPECT_EQ(Reds(image), before) << c.name;
  }
}

TEST(Levels, AStretchSpreadsANarrowRangeAndLeavesIndicesAlone) {
  std::vector<uint32_t> colours;
  for (int k = 0; k < 200; ++k) {
    const uint32_t v = 100 + static_cast<uint32_t>(k % 50);
    colours.push_back((v << 16) | (v << 8) | v);
  }
  BmpImage image;
  LoadColours(image, 20, 10, colours);
  AutoLevels(image);
  const std::vector<int> reds = Reds(image);
  EXPECT_EQ(*std::min_element(reds.begin(), reds.end()), 0);
  EXPECT_EQ(*std::max_element(reds.begin(), reds.end()), 255);

  BlockLayout spec{.width = 4, .height = 1, .bits = 8, .palette = {0x404040, 0x505050, 0x606060, 0x707070}};
  spec.rows = {0, 1, 2, 3};
  BmpImage indexed;
  GSHandle block = ToHandle(MakeBlock(spec));
  ASSERT_EQ(indexed.Load(block), 1);
  AutoLevels(indexed);
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(indexed.GetPixel(x, 0), x);
  EXPECT_EQ(indexed.palette[0], 0);        // the darkest entry to black
  EXPECT_EQ(indexed.palette[12 + 0], 255);  // the lightest to white
  BMKillHandle(&block);
}
