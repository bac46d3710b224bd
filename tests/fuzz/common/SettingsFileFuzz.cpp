// The settings-file reader on any bytes: no crash, and a table it accepts is written and read back as
// the same table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/addon/ZR_Settings.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries Snapshot() {
  Entries entries;
  const ZR_List<ZR_Setting>& table = ZR_GetSettingsTable(0);
  for (int32_t i = 0; i < table.GetCount(); ++i)
    entries.emplace_back(table[i].name.GetText(), table[i].value.GetText());
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ZR_String path = [] {
    ZR_String p;
    ZR_GetSettingsPath(0, p);
    return p;
  }();
  if (size > 200000)
    return 0;
  SELVO_FUZZ_CHECK(ZR_WriteFile(path.GetText(), reinterpret_cast<const char*>(data), static_cast<int32_t>(size),
                                false, true) == 0,
                   "the input could not be put in place");
  if (!ZR_ReadSettings(0, false))
    return 0;
  Entries first = Snapshot();
  // A table read can still be too long to write once its line breaks are marked: then nothing is written.
  if (!ZR_WriteSettings(0))
    return 0;
  SELVO_FUZZ_CHECK(ZR_ReadSettings(0, false), "a table just written does not read back");
  SELVO_FUZZ_CHECK(Snapshot() == first, "a table written and read back differs");
  return 0;
}
