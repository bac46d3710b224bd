#pragma once
// The record of the point-input palette (the palette itself comes with the survey-point tool): reset at
// initialise.
#include <cstdint>

struct PointPalette {
  int16_t dialogId = 0;
  int16_t flags = 0;
  int32_t mode = 1;

  // Dialog id 0, flag word 0, mode 1.
  void Reset() {
    dialogId = 0;
    flags = 0;
    mode = 1;
  }
};

extern PointPalette ThePointPalette;
