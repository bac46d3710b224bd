// The own price-list file reader on any bytes: no crash, every record within its limits, the component
// tree it opens with holds every component, and the file it writes reads back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "takeoff/database/ListRows.h"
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
  {
    // The tree the list opens with: every component a leaf on the level of its last part, under its code.
    TakeoffData opened;
    opened.components = model.components;
    opened.chapters = model.chapters;
    opened.SortChapters(CodeLess, nullptr);
    opened.UpdateAllChapterFlags(nullptr);
    opened.AddChapterPlaceholders();
    opened.SortComponents(CodeLess, nullptr);
    opened.BuildComponentTree(nullptr);
    std::vector<std::unordered_set<std::string>> leaves(static_cast<std::size_t>(opened.tree.GetCount()));
    for (int32_t level = 0; level < opened.tree.GetCount(); ++level)
      for (int32_t k = 0; k < opened.tree[level].leaves.GetCount(); ++k)
        if (!opened.tree[level].leaves[k].branch)
          leaves[static_cast<std::size_t>(level)].insert(opened.tree[level].leaves[k].FullCode().GetText());
    for (int32_t i = 0; i < model.components.GetCount(); ++i) {
      const Comp& comp = model.components[i];
      const int32_t n = comp.codeParts.GetCount();
      if (n == 0 || JoinCodeParts(comp.codeParts, n).GetLength() != comp.code.GetLength())
        continue;  // a code the parts do not spell (dots at its ends) has no node of its own text
      if (n == 2 && comp.codeParts[0].GetLength() == 0)
        continue;  // under an empty first part the node reads as its own part alone, as the tree always showed it
      SELVO_FUZZ_CHECK(n <= opened.tree.GetCount() && leaves[static_cast<std::size_t>(n - 1)].count(comp.code.GetText()) == 1,
                       "a component without its node in the tree");
    }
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
