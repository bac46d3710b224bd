// The module script edits on any text the host may have saved: no read outside a line, the edits of one
// text always the same, and the joined text holds no line end but the ones it puts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "panels/parts/PartScriptEdits.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192)
    return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto edit = [&](std::vector<std::string>& names) {
    std::vector<std::string> lines = SplitScriptText(text);
    const ScriptBox fill{0, 0, 2, 1}, panels{-1, -1, 3, 2};
    EditModuleScriptLines(lines, "Module.gsm", 0.05, names, size % 2 == 0 ? &fill : nullptr, panels);
    return JoinScriptLines(lines);
  };
  std::vector<std::string> first, second;
  const std::string a = edit(first), b = edit(second);
  SELVO_FUZZ_CHECK(a == b && first == second, "the same text edited twice gives different results");
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] == '\r')
      SELVO_FUZZ_CHECK(i + 1 < a.size() && a[i + 1] == '\n', "a line end that is not CR LF");
  return 0;
}
