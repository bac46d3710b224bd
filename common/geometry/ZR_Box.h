#pragma once
// An axis-aligned plan box.
struct ZR_Box {
  double xMin;
  double yMin;
  double xMax;
  double yMax;

  // Sets the four values from a box of the same layout; answers a copy.
  ZR_Box Assign(const ZR_Box& values) {
    *this = values;
    return *this;
  }
};
