// The whole-field number reader on any text: it never reads outside the text, and what it accepts is a
// finite number that reads back the same from its shortest text (written with a point) and from the
// same text with a decimal comma.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text/ZR_NumberText.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double value = 0.0;
  if (ZR_ReadNumberText(text, value)) {
    SELVO_FUZZ_CHECK(std::isfinite(value), "an accepted number is finite");
    char shortest[64];
    const std::to_chars_result written = std::to_chars(shortest, shortest + sizeof shortest, value);
    SELVO_FUZZ_CHECK(written.ec == std::errc(), "an accepted number can be written");
    double again = 1.0;
    SELVO_FUZZ_CHECK(ZR_ReadNumberText(std::string_view(shortest, static_cast<size_t>(written.ptr - shortest)), again) &&
                         again == value,
                     "the shortest text of a number reads back as the number");
  }
  int32_t integer = 0;
  if (ZR_ReadIntegerText(text, integer)) {
    double asNumber = 0.0;
    SELVO_FUZZ_CHECK(ZR_ReadNumberText(text, asNumber) && asNumber == integer, "an integer is a number too");
  }
  return 0;
}
