/*
 * Checks the text against the number grammar by hand, then lets std::from_chars convert the
 * unsigned part and puts the sign back. The scan also keeps the exponent and the bounds of the
 * mantissa, which matter only when from_chars reports a value out of range and gives no magnitude.
 * The caller's value is assigned in the last step alone, after the final refusal.
 */
#include "common/text/ZR_Number.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ZR_ReadCompleteNumber(std::string_view text, double& value) {
  while (!text.empty() && Blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && Blank(text.back()))
    text.remove_suffix(1);
  std::size_t p = 0;
  const std::size_t n = text.size();
  const bool negative = p < n && text[p] == '-';
  if (p < n && (text[p] == '-' || text[p] == '+'))
    ++p;
  const std::size_t mantissa = p;
  std::size_t digits = 0;
  for (; p < n && Digit(text[p]); ++p)
    ++digits;
  if (p < n && text[p] == '.')
    for (++p; p < n && Digit(text[p]); ++p)
      ++digits;
  if (digits == 0)
    return false;
  const std::size_t mantissaEnd = p;
  long long exponent = 0;
  if (p < n && (text[p] == 'e' || text[p] == 'E')) {
    ++p;
    bool minus = false;
    if (p < n && (text[p] == '-' || text[p] == '+'))
      minus = text[p++] == '-';
    const std::size_t first = p;
    // Further digits are still consumed but no longer added once the exponent reaches 100000, so
    // it stays at 999999 or less and cannot overflow.
    for (; p < n && Digit(text[p]); ++p)
      if (exponent < 100000)
        exponent = exponent * 10 + (text[p] - '0');
    if (p == first)
      return false;
    if (minus)
      exponent = -exponent;
  }
  if (p != n)
    return false;
  // from_chars takes no leading "+"; the sign is applied afterwards.
  const std::string number(text.substr(mantissa, p - mantissa));
  double magnitude = 0.0;
  const std::from_chars_result r = std::from_chars(number.data(), number.data() + number.size(), magnitude);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the range: the decimal position of the first significant digit tells too large from too small.
    const std::string_view m = text.substr(mantissa, mantissaEnd - mantissa);
    const std::size_t point = m.find('.');
    const std::size_t firstSignificant = m.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos) {
      magnitude = 0.0;
    } else {
      const long long integerDigits = static_cast<long long>(point == std::string_view::npos ? m.size() : point);
      // Counts decimal places so that 1 is the units digit; past the point, one is added back for
      // the index the point itself takes. "12e400" gives 2 - 0 + 400 = 402, so infinity;
      // "0.001e-400" gives 1 - 4 + 1 - 400 = -402, so zero.
      long long position = integerDigits - static_cast<long long>(firstSignificant);
      if (point != std::string_view::npos && firstSignificant > point)
        ++position;
      magnitude = position + exponent > 0 ? HUGE_VAL : 0.0;
    }
  } else if (r.ec != std::errc() || r.ptr != number.data() + number.size()) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}
