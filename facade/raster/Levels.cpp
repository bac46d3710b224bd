/*
 * Turns a picture grey and stretches its contrast, both in place. The stretch depends on its
 * order: colours are counted pixel by pixel, black and white points are picked from the counts,
 * and one 256-entry table per colour then rewrites the bytes. For an indexed picture the grey step
 * replaces palette and pixels, while the stretch changes the palette alone. Colour channels 1 to 3
 * of the levels record match histogram rows 0 to 2.
 */
#include "facade/raster/Levels.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "facade/raster/BmpImage.h"

namespace {

// The weights add up to 1, so a pixel that is already grey keeps its value: 255 in all three gives
// 255.5, cut to 255.
int16_t GreyOf(int16_t r, int16_t g, int16_t b) {
  return static_cast<int16_t>(static_cast<int32_t>(0.59 * g + 0.3 * r + 0.11 * b + 0.5) & 0xFF);
}

}  // namespace

bool ConvertToGrey(BmpImage& image) {
  if (image.IsIndexed()) {
    // Through the palette: each entry gives its grey, and the picture becomes 8-bit grey, so that it
    // ends as the same grey picture a true-colour copy of it gives. (Choosing the palette entry nearest
    // each grey would turn colours of one grey into whichever entry lies closest, red for blue.)
    std::vector<unsigned char> greyOfEntry(image.paletteEntries);
    for (uint32_t i = 0; i < image.paletteEntries; ++i) {
      const unsigned char* entry = image.palette + 4 * static_cast<std::size_t>(i);
      greyOfEntry[i] = static_cast<unsigned char>(GreyOf(entry[2], entry[1], entry[0]));
    }
    unsigned char ramp[1024];
    for (int i = 0; i < 256; ++i) {
      ramp[4 * i] = ramp[4 * i + 1] = ramp[4 * i + 2] = static_cast<unsigned char>(i);
      ramp[4 * i + 3] = 0;
    }
    return image.RemapToEightBit(greyOfEntry.data(), image.paletteEntries, ramp);
  }
  for (int32_t y = 0; y < image.height; ++y) {
    unsigned char* p = image.pixels + static_cast<std::size_t>(y) * image.rowStride;
    for (int32_t x = 0; x < image.width; ++x, p += 3)
      p[0] = p[1] = p[2] = static_cast<unsigned char>(GreyOf(p[2], p[1], p[0]));
  }
  return true;
}

void ResetLevels(LevelsRecord& levels) {
  for (int k = 0; k < 5; ++k) {
    levels.gamma[k] = 1.0;
    levels.inputLow[k] = 0;
    levels.inputHigh[k] = 255;
    levels.outputLow[k] = 0;
    levels.outputHigh[k] = 255;
  }
}

// Going through each pixel's colour makes a palette entry weigh as much as the pixels that use it;
// an unused entry counts for nothing.
void BuildHistogram(const BmpImage& image, ColourHistogram& histogram) {
  std::memset(&histogram, 0, sizeof histogram);
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      int16_t r = 0, g = 0, b = 0;
      image.GetPixelColour(r, g, b, x, y);
      histogram.bins[0][r & 0xFF] += 1.0;
      histogram.bins[1][g & 0xFF] += 1.0;
      histogram.bins[2][b & 0xFF] += 1.0;
    }
}

namespace {

constexpr double kClipShare = 0.006;

// Each walk adds bins from its own end and stops once the next bin would take the share further
// from kClipShare; that next bin becomes the point. With 1000 pixels and 4, 1 and 10 in bins 0 to
// 2, the share runs 0.004, 0.005, 0.015, so low is 2. A walk that never stops leaves its point as
// the caller set it.
void ChannelPoints(const double* h, uint8_t& low, uint8_t& high) {
  double total = 0.0;
  for (int k = 0; k < 256; ++k)
    total += h[k];
  // Avoids dividing by zero; the equal points make BuildLevelsTable return an identity table.
  if (total == 0.0) {
    low = 0;
    high = 0;
    return;
  }
  double c = 0.0;
  for (int k = 0; k <= 254; ++k) {
    c += h[k];
    if (std::fabs((c + h[k + 1]) / total - kClipShare) > std::fabs(c / total - kClipShare)) {
      low = static_cast<uint8_t>(k + 1);
      break;
    }
  }
  c = 0.0;
  for (int k = 255; k >= 1; --k) {
    c += h[k];
    if (std::fabs((c + h[k - 1]) / total - kClipShare) > std::fabs(c / total - kClipShare)) {
      high = static_cast<uint8_t>(k - 1);
      break;
    }
  }
}

double ApplyChannel(const LevelsRecord& levels, int m, double x) {
  const double low = levels.inputLow[m], high = levels.inputHigh[m];
  x = high == low ? 255 * x - low : (255 * x - low) / (high - low);
  if (levels.gamma[m] != 0) {
    const double exponent = 1.0 / levels.gamma[m];
    // pow gives no number for a negative base with a fractional exponent, so inputs below the
    // black point are mirrored and keep their sign.
    x = x >= 0 ? std::pow(x, exponent) : -std::pow(-x, exponent);
  }
  const double outLow = levels.outputLow[m], outHigh = levels.outputHigh[m];
  x = outHigh >= outLow ? outLow + (outHigh - outLow) * x : outLow - (outLow - outHigh) * x;
  return x / 255;
}

}  // namespace

void ComputeAutoLevels(LevelsRecord& levels, const ColourHistogram& histogram) {
  // Needed before the walks, which may leave a point unset; it also keeps the master channel
  // neutral.
  ResetLevels(levels);
  for (int channel = 1; channel <= 3; ++channel)
    ChannelPoints(histogram.bins[channel - 1], levels.inputLow[channel], levels.inputHigh[channel]);
}

void BuildLevelsTable(const LevelsRecord& levels, int32_t channel, uint8_t table[256]) {
  // Half black, half white pixels give low 255 and high 0, and so stay as they are.
  if (levels.inputHigh[channel] <= levels.inputLow[channel]) {
    for (int i = 0; i < 256; ++i)
      table[i] = static_cast<uint8_t>(i);
    return;
  }
  for (int i = 0; i < 256; ++i) {
    double x = i / 255.0;
    x = ApplyChannel(levels, channel, x);
    x = ApplyChannel(levels, 0, x);
    double v = 255 * x + 0.5;
    if (!(v >= 0)) v = 0;  // also a value that is not a number
    if (v > 255) v = 255;
    table[i] = static_cast<uint8_t>(v);
  }
}

void ApplyLevels(BmpImage& image, const LevelsRecord& levels) {
  uint8_t red[256], green[256], blue[256];
  BuildLevelsTable(levels, 1, red);
  BuildLevelsTable(levels, 2, green);
  BuildLevelsTable(levels, 3, blue);
  if (image.IsIndexed()) {
    for (uint32_t i = 0; i < image.paletteEntries; ++i) {
      unsigned char* entry = image.palette + 4 * static_cast<std::size_t>(i);
      entry[2] = red[entry[2]];
      entry[1] = green[entry[1]];
      entry[0] = blue[entry[0]];
    }
    return;
  }
  for (int32_t y = 0; y < image.height; ++y) {
    unsigned char* p = image.pixels + static_cast<std::size_t>(y) * image.rowStride;
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      p[2] = red[p[2]];
      p[1] = green[p[1]];
      p[0] = blue[p[0]];
    }
  }
}

// After ConvertToGrey the three histogram rows are equal, so the tables are too and grey stays
// grey.
void AutoLevels(BmpImage& image) {
  LevelsRecord levels;
  ColourHistogram histogram;
  ResetLevels(levels);
  BuildHistogram(image, histogram);
  ComputeAutoLevels(levels, histogram);
  ApplyLevels(image, levels);
}
