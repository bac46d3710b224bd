/*
 * Rebuilds the field's text in the form std::from_chars reads, checking it character by character
 * on the way, then converts the copy. The copy leaves out plus signs, since from_chars takes no
 * leading one, and has a point in place of a decimal comma. Both readers trim first, refuse any
 * character left over, and assign value only after their last check.
 */
#include "common/text/ZR_NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

}  // namespace

bool ZR_ReadNumberText(std::string_view text, double& value) {
  text = Trimmed(text);
  std::string number;
  number.reserve(text.size());
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-')
      number.push_back('-');
    ++at;
  }
  std::size_t digits = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at, ++digits)
    number.push_back(text[at]);
  // One separator is taken at most: in "1.234,56" the scan stops at the comma, and the end-of-text
  // check below refuses the field.
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    number.push_back('.');
    for (++at; at < text.size() && IsDigit(text[at]); ++at, ++digits)
      number.push_back(text[at]);
  }
  // The count covers both sides of the point, so "5." and ".5" pass while "." alone does not.
  if (digits == 0)
    return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    number.push_back('e');
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      if (text[at] == '-')
        number.push_back('-');
      ++at;
    }
    std::size_t exponentDigits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++exponentDigits)
      number.push_back(text[at]);
    if (exponentDigits == 0)
      return false;
  }
  if (at != text.size())
    return false;
  double parsed = 0.0;
  const char* end = number.data() + number.size();
  const std::from_chars_result result = std::from_chars(number.data(), end, parsed, std::chars_format::general);
  // An exponent past the range of a double is no usable number; one below it reads as zero.
  if (result.ptr != end || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
    return false;
  if (result.ec == std::errc::result_out_of_range) {
    const std::size_t e = number.find('e');
    const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
    if (!tiny)
      return false;
    // from_chars leaves parsed unwritten on this error, so the zero is set here, keeping the sign:
    // "-1e-999" gives -0.0.
    parsed = number.front() == '-' ? -0.0 : 0.0;
  }
  if (!std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

bool ZR_ReadIntegerText(std::string_view text, int32_t& value) {
  text = Trimmed(text);
  std::string number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-')
      number.push_back('-');
    ++at;
  }
  if (at == text.size())
    return false;
  for (; at < text.size(); ++at) {
    if (!IsDigit(text[at]))
      return false;
    number.push_back(text[at]);
  }
  int32_t parsed = 0;
  const char* end = number.data() + number.size();
  // The sign is converted together with the digits because the range is not symmetric:
  // "-2147483648" fits int32_t, while "2147483648" comes back as out of range and is refused.
  const std::from_chars_result result = std::from_chars(number.data(), end, parsed, 10);
  if (result.ec != std::errc() || result.ptr != end)
    return false;
  value = parsed;
  return true;
}
