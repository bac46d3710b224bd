// Grey conversion and automatic levels on loaded pictures.
#include <gtest/gtest.h>

#include <cstdlib>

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

namespace {

// An indexed picture of the given palette indices (row-major from the top) at 1, 4 or 8 bits.
GSHandle IndexedBlock(int32_t width, int32_t height, uint16_t bits, const std::vector<uint32_t>& palette,
                      const std::vector<int>& indices) {
  BlockLayout spec{.width = width, .height = height, .bits = bits, .palette = palette};
  const std::size_t stride = BmpRowStride(static_cast<uint32_t>(width), bits);
  spec.rows.assign(stride * height, 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const int index = indices[static_cast<std::size_t>(y) * width + x];
      unsigned char& byte = spec.rows[stride * (height - 1 - y) + static_cast<std::size_t>(x) * bits / 8];
      const int shift = 8 - bits - (x * bits) % 8;
      byte = static_cast<unsigned char>(byte | (index << shift));
    }
  return ToHandle(MakeBlock(spec));
}

// The picture as the add-on normalises it: grey, then its levels stretched.
std::vector<uint32_t> Normalised(BmpImage& image) {
  EXPECT_TRUE(ConvertToGrey(image));
  AutoLevels(image);
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      int16_t r, g, b;
      image.GetPixelColour(r, g, b, x, y);
      out.push_back(static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b));
    }
  return out;
}

int GreyOf(uint32_t c) {
  return static_cast<int>(0.59 * ((c >> 8) & 0xFF) + 0.3 * ((c >> 16) & 0xFF) + 0.11 * (c & 0xFF) + 0.5);
}

}  // namespace

TEST(Grey, APalettePictureBecomesTheGreyPictureOfItsTrueColourCopy) {
  // Pictures of no more colours than their palette holds: the palette copy loses nothing, so both
  // copies must end as the same grey picture, pixel for pixel, levels included. Red and blue (greys 77
  // and 28) must stay two greys.
  struct Case {
    const char* name;
    uint16_t bits;
    std::vector<uint32_t> palette;  // in the palette's own order, not sorted by grey
  };
  std::vector<uint32_t> many;
  for (uint32_t k = 0; k < 256; ++k)
    many.push_back(((k * 37) % 256) << 16 | ((k * 91 + 11) % 256) << 8 | ((k * 151 + 5) % 256));
  many[3] = 0xFF0000;
  many[200] = 0x0000FF;
  const Case cases[] = {
      {"1 bit, red and blue", 1, {0xFF0000, 0x0000FF}},
      {"4 bits, sixteen colours", 4, {0x0000FF, 0xFFFFFF, 0x808000, 0xFF0000, 0x00FF00, 0x000000, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0x800000, 0x00FFFF, 0xFF00FF, 0x000080,
                                      0xFFFF00, 0x008000}},
      {"8 bits, 256 colours", 8, many},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t width = 37, height = 23;  // rows that need padding at every depth
    std::vector<int> indices;
    std::vector<uint32_t> colours;
    for (int32_t k = 0; k < width * height; ++k) {
      const int index = static_cast<int>((k * 7 + k / width) % static_cast<int32_t>(c.palette.size()));
      indices.push_back(index);
      colours.push_back(c.palette[static_cast<std::size_t>(index)]);
    }
    BmpImage trueColour;
    LoadColours(trueColour, width, height, colours);
    BmpImage indexed;
    GSHandle block = IndexedBlock(width, height, c.bits, c.palette, indices);
    ASSERT_EQ(indexed.Load(block), 1);
    BMKillHandle(&block);
    const std::vector<uint32_t> expected = Normalised(trueColour);
    const std::vector<uint32_t> actual = Normalised(indexed);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
      ASSERT_EQ(actual[k], expected[k]) << "pixel " << k << " colour " << std::hex << colours[k];
    EXPECT_EQ(indexed.bitsPerPixel, 8);
    // The result is a sound 8-bit grey block that loads again as it was.
    GSHandle saved = indexed.SaveToNewBlock();
    ASSERT_NE(saved, nullptr);
    BmpImage again;
    ASSERT_EQ(again.Load(saved), 1);
    BMKillHandle(&saved);
    EXPECT_EQ(again.bitsPerPixel, 8);
    EXPECT_EQ(again.paletteEntries, 256u);
    for (std::size_t k = 0; k < expected.size(); k += 13) {
      int16_t r, g, b;
      again.GetPixelColour(r, g, b, static_cast<int32_t>(k % width), static_cast<int32_t>(k / width));
      EXPECT_EQ(static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b), expected[k]);
    }
  }
}

TEST(Grey, AQuantisedPalettePictureDiffersOnlyByItsQuantisation) {
  // A photograph-like picture of smooth colour and the same picture saved with a 3-3-2 palette (as a GIF
  // reaches the add-on): each grey differs from the true-colour copy's by no more than the palette moved
  // that pixel's own grey.
  const int32_t width = 48, height = 32;
  std::vector<uint32_t> photo;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t r = static_cast<uint32_t>(255 * x / (width - 1));
      const uint32_t g = static_cast<uint32_t>(255 * y / (height - 1));
      const uint32_t b = static_cast<uint32_t>((x * 5 + y * 3) % 256);
      photo.push_back(r << 16 | g << 8 | b);
    }
  std::vector<uint32_t> palette;
  for (uint32_t k = 0; k < 256; ++k)
    palette.push_back((((k >> 5) & 7) * 255 / 7) << 16 | (((k >> 2) & 7) * 255 / 7) << 8 | ((k & 3) * 255 / 3));
  std::vector<int> indices;
  for (uint32_t c : photo) {
    const uint32_t r = ((c >> 16) & 0xFF) * 7 / 255, g = ((c >> 8) & 0xFF) * 7 / 255, b = (c & 0xFF) * 3 / 255;
    indices.push_back(static_cast<int>(r << 5 | g << 2 | b));
  }
  BmpImage trueColour;
  LoadColours(trueColour, width, height, photo);
  BmpImage indexed;
  GSHandle block = IndexedBlock(width, height, 8, palette, indices);
  ASSERT_EQ(indexed.Load(block), 1);
  BMKillHandle(&block);
  ASSERT_TRUE(ConvertToGrey(trueColour));
  ASSERT_TRUE(ConvertToGrey(indexed));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * width + x;
      const int moved = std::abs(GreyOf(palette[static_cast<std::size_t>(indices[k])]) - GreyOf(photo[k]));
      int16_t r1, g1, b1, r2, g2, b2;
      trueColour.GetPixelColour(r1, g1, b1, x, y);
      indexed.GetPixelColour(r2, g2, b2, x, y);
      ASSERT_EQ(r2, g2);
      ASSERT_EQ(g2, b2);
      ASSERT_LE(std::abs(r2 - r1), moved) << x << ", " << y;
    }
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
