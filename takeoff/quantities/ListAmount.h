#pragma once
// An amount of money as a list prints it: rounded once to the currency's decimals and then kept as a
// whole number of the currency's minor units, so that every total is exactly the sum of the amounts it
// prints. A value that whole units cannot hold (not finite, beyond about 9e18 minor units, or decimals
// outside 0..9) is kept as a plain double and printed as one; a sum holding such a value does too.
#include <cstdint>

#include "common/text/ZR_String.h"

class ListAmount {
public:
  ListAmount() = default;
  // The value rounded half away from zero to decimals digits, on its decimal value: the double is
  // first read at fifteen significant digits, so a product a hair below a half still rounds up.
  static ListAmount Of(double value, int32_t decimals);

  ListAmount& operator+=(const ListAmount& other);
  friend ListAmount operator+(ListAmount a, const ListAmount& b) { return a += b; }

  bool Exact() const { return exact_; }
  int64_t Minor() const { return minor_; }
  double Value() const;
  // The fixed-point text with the amount's decimals ("461.71"); a plain double as FormatDouble gives it.
  ZR_String Text() const;

private:
  int64_t minor_ = 0;
  double value_ = 0.0;
  int32_t decimals_ = -1;  // -1: no amount added yet (the zero of any currency)
  bool exact_ = true;
};
