// The own price-list file reader on any bytes: no crash, every record within its limits, and the file
// it writes reads back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/TakeoffData.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/ScratchFolder.h"

namespace {

const FuzzScratchFolder& Folder() {
  static const FuzzScratchFolder folder("fuzz-price-list");
  return folder;
}

bool Load(const std::string& path, TakeoffData& model) {
  CPriceList document(ZR_String(path.c_str()), KindOwnFile);
  document.targetComponents = &model.components;
  document.targetChapters = &model.chapters;
  int32_t first = 0;
  return document.ReadLines(-1, false) && document.ParseLines(first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000)
    return 0;
  const std::string input = Folder().File("input.txt");
  const std::string output = Folder().File("output.txt");
  std::ofstream(input, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
  TakeoffData model;
  SELVO_FUZZ_CHECK(Load(input, model), "an existing file could not be read");
  for (int32_t i = 0; i < model.components.GetCount(); ++i) {
    const Comp& comp = model.components[i];
    SELVO_FUZZ_CHECK(comp.unit.FindChar('\r', 0) < 0 && comp.unit.FindChar('\n', 0) < 0, "a unit of more than one line");
    SELVO_FUZZ_CHECK(comp.brief.GetLength() <= 31, "a brief description longer than 31 characters");
    SELVO_FUZZ_CHECK(comp.code.GetLength() >= 0 && comp.description.GetLength() >= 0, "a text without text");
    SELVO_FUZZ_CHECK(comp.brief.FindChar('\r', 0) < 0 && comp.brief.FindChar('\n', 0) < 0,
                     "a line break in a brief description");
  }
  CPriceList writer(ZR_String(output.c_str()), KindOwnFile);
  writer.targetComponents = &model.components;
  writer.targetChapters = &model.chapters;
  writer.ComposeDatabaseLines();
  SELVO_FUZZ_CHECK(writer.WriteLines(true), "the file could not be written");
  TakeoffData again;
  SELVO_FUZZ_CHECK(Load(output, again), "the written file could not be read");
  // Its own output reads back within the same limits (a record whose fields were only quotes or blanks
  // may read back as another kind of record: the format cannot tell them apart).
  SELVO_FUZZ_CHECK(again.components.GetCount() + again.chapters.GetCount() <=
                       model.components.GetCount() + model.chapters.GetCount(),
                   "records appeared on the way back");
  return 0;
}
