// Dialog definitions on any text: no crash, a refusal names its line, and an accepted definition holds
// its items numbered 1, 2 ... in order with limits that make sense.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/dg/DialogDefinition.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  DGHost::DialogDefinition definition;
  std::string error;
  if (!DGHost::ParseDialogDefinition(text, definition, error)) {
    SELVO_FUZZ_CHECK(error.rfind("line ", 0) == 0, "a refusal without its line number");
    return 0;
  }
  for (std::size_t i = 0; i < definition.items.size(); ++i) {
    const DGHost::ItemDefinition& item = definition.items[i];
    SELVO_FUZZ_CHECK(item.number == static_cast<int16_t>(i + 1), "items out of order");
    SELVO_FUZZ_CHECK(!item.hasLimits || item.min <= item.max, "limits with the minimum above the maximum");
    SELVO_FUZZ_CHECK(item.maxLength >= 0, "a negative maximum length");
  }
  return 0;
}
