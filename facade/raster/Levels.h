#pragma once
// Grey levels and automatic contrast: before and after every straightening or deleting run the picture
// becomes grey and its levels are stretched from a histogram of its three colour channels, clipping
// 0.6 per cent of the pixels at each end.
#include <cstdint>

class BmpImage;

// Five channels: 0 master, 1 red, 2 green, 3 blue, 4 unused.
struct LevelsRecord {
  double gamma[5];
  uint8_t inputLow[5];
  uint8_t inputHigh[5];
  uint8_t outputLow[5];
  uint8_t outputHigh[5];
};

// Rows red, green, blue of 256 weights each.
struct ColourHistogram {
  double bins[3][256];
};

// grey = (0.59 g + 0.3 r + 0.11 b + 0.5) truncated; a true-colour pixel gets it in its three bytes. An
// indexed picture becomes an 8-bit picture over the grey ramp (entry i = grey i): each pixel's index is
// the grey of its old palette entry. False, the picture unchanged, when that finds no memory.
bool ConvertToGrey(BmpImage& image);
void ResetLevels(LevelsRecord& levels);
void BuildHistogram(const BmpImage& image, ColourHistogram& histogram);
void ComputeAutoLevels(LevelsRecord& levels, const ColourHistogram& histogram);
// The lookup table of colour channel 1..3 (red, green, blue) through that channel and the master.
// A channel whose white point is not above its black point keeps its values: the stretch would
// threshold or invert it.
void BuildLevelsTable(const LevelsRecord& levels, int32_t channel, uint8_t table[256]);
// Maps a true-colour picture's pixels, or an indexed picture's palette, through the three tables.
void ApplyLevels(BmpImage& image, const LevelsRecord& levels);
void AutoLevels(BmpImage& image);
