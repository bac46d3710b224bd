// The resource compiler's string list files on any bytes: every entry is refused with its line, or
// converted to code-page text without a zero byte; a list that converts converts the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/rc/StringLists.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> entries;
  try {
    entries = ResourceCompiler::ParseStringList(text, "list.txt");
  } catch (const ResourceCompiler::Failure& failure) {
    SELVO_FUZZ_CHECK(std::string(failure.what()).rfind("list.txt:", 0) == 0, "a refusal that does not name its line");
    return 0;
  }
  for (const std::string& entry : entries)
    SELVO_FUZZ_CHECK(entry.find('\0') == std::string::npos, "an entry holds a zero byte");
  SELVO_FUZZ_CHECK(ResourceCompiler::ParseStringList(text, "list.txt") == entries, "a list converts differently twice");
  return 0;
}
