/*
 * Turns a double into a whole count of minor units, rounded from its decimal digits, so that
 * adding amounts and printing them stays free of binary rounding. When the count would not fit, or
 * two amounts with different decimals are added, the amount falls back to a plain double. From
 * then on Value and Text use that double, and further additions keep to it.
 */
#include "takeoff/quantities/ListAmount.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kMaxDecimals = 9;
constexpr int32_t kSignificant = 15;
// Just under the int64_t maximum of about 9.22e18.
constexpr int64_t kLimit = 9'000'000'000'000'000'000;

int64_t Pow10(int32_t n) {
  int64_t p = 1;
  for (int32_t i = 0; i < n; ++i)
    p *= 10;
  return p;
}

// The value's fifteen significant digits as a whole number and the power of ten that scales it.
bool DecimalDigits(double value, int64_t& digits, int32_t& exponent) {
  char buffer[64];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, kSignificant - 1);
  if (r.ec != std::errc())
    return false;
  const std::string text(buffer, r.ptr);
  const std::size_t e = text.find('e');
  if (e == std::string::npos)
    return false;
  digits = 0;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] >= '0' && text[i] <= '9')
      digits = digits * 10 + (text[i] - '0');
  // The digits are read without their point, so the exponent drops by 14: 2.345 gives
  // 234500000000000 and -14.
  exponent = std::atoi(text.c_str() + e + 1) - (kSignificant - 1);
  return true;
}

}  // namespace

ListAmount ListAmount::Of(double value, int32_t decimals) {
  ListAmount amount;
  amount.decimals_ = decimals;
  amount.value_ = value;
  amount.exact_ = false;
  if (!std::isfinite(value) || decimals < 0 || decimals > kMaxDecimals)
    return amount;
  int64_t digits = 0;
  int32_t exponent = 0;
  if (!DecimalDigits(value, digits, exponent))
    return amount;
  // minor units = digits * 10^(exponent + decimals)
  const int32_t shift = exponent + decimals;
  int64_t minor = 0;
  if (shift >= 0) {
    if (shift > 3)  // fifteen digits times 10^4 and more no longer fit
      return amount;
    minor = digits * Pow10(shift);
  } else if (shift >= -(kSignificant + 1)) {
    const int64_t divisor = Pow10(-shift);
    minor = digits / divisor;
    // Halves round up on the magnitude: 2.345 at two decimals has shift -12, quotient 234 and
    // remainder 500000000000, giving 235. With the sign put back afterwards, -2.345 gives -235.
    if ((digits % divisor) * 2 >= divisor)
      ++minor;
  }
  if (minor >= kLimit)
    return amount;
  amount.minor_ = value < 0 ? -minor : minor;
  amount.exact_ = true;
  return amount;
}

ListAmount& ListAmount::operator+=(const ListAmount& other) {
  if (other.decimals_ == -1)
    return *this;
  // Decimals of -1 mark a sum with nothing in it yet, which takes over the first amount whole.
  if (decimals_ == -1) {
    *this = other;
    return *this;
  }
  // Read before minor_ changes, since Value() derives from it while the amount is exact.
  const double before = Value();
  int64_t sum = 0;
  if (exact_ && other.exact_ && decimals_ == other.decimals_ && !__builtin_add_overflow(minor_, other.minor_, &sum) &&
      sum < kLimit && sum > -kLimit) {
    minor_ = sum;
    value_ = before + other.Value();
    return *this;
  }
  value_ = before + other.Value();
  exact_ = false;
  return *this;
}

double ListAmount::Value() const {
  if (!exact_)
    return value_;
  return static_cast<double>(minor_) / static_cast<double>(Pow10(decimals_ < 0 ? 0 : decimals_));
}

ZR_String ListAmount::Text() const {
  if (!exact_)
    return ZR_String::FormatDouble(value_, decimals_);
  const int32_t decimals = decimals_ < 0 ? 0 : decimals_;
  // Adding 1 before negating keeps even the lowest int64_t from overflowing.
  const uint64_t magnitude = minor_ < 0 ? static_cast<uint64_t>(-(minor_ + 1)) + 1 : static_cast<uint64_t>(minor_);
  std::string digits = std::to_string(magnitude);
  // Pads so a digit stands before the point: 5 at two decimals becomes 005, then 0.05.
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  if (decimals > 0)
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  if (minor_ < 0)
    digits.insert(0, 1, '-');
  return ZR_String(digits.c_str());
}
