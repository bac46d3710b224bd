// The other tab-separated inputs on any bytes: the three ArchiCAD database files, an outside price list
// through a template taken from the bytes, and a component-link file. No crash, every converted
// component within the own file's limits, every link record within its fields.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/ScratchFolder.h"

namespace {

const std::string& InputPath() {
  static const FuzzScratchFolder folder("fuzz-tab-separated");
  static const std::string path = folder.File("input.txt");
  return path;
}

void Parse(CPriceList& document, int32_t kind, int32_t first) {
  document.kind = kind;
  document.name = InputPath().c_str();
  SELVO_FUZZ_CHECK(document.ReadLines(-1, false), "an existing file could not be read");
  document.ParseLines(first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 200000)
    return 0;
  // The first two bytes choose the template: which rows are used and what the cells map to.
  const uint8_t used = data[0];
  const uint8_t kinds = data[1];
  std::ofstream(InputPath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));

  CPriceList archiCad;
  for (int32_t kind : {KindArchiCadChapters, KindArchiCadUnits, KindArchiCadComponents})
    Parse(archiCad, kind, 0);
  archiCad.ConvertACDB();

  CPriceList outside(KindExternalList);
  outside.name = InputPath().c_str();
  SELVO_FUZZ_CHECK(outside.ReadLines(35, false), "an existing file could not be read");
  outside.SetupImportTemplate(used % 3);
  for (int32_t r = 0; r < CImportTemplate::RowLimit; ++r) {
    outside.importTemplate.rowUsed[r] = r < 8 && (used >> r & 1) != 0;
    for (int32_t c = 0; c < outside.importTemplate.rows[r].GetCount(); ++c)
      outside.importTemplate.rows[r][c].kind = (kinds + r * 7 + c) % CellKindCount;
  }
  Parse(outside, KindExternalList, used % 3);
  for (int32_t i = 0; i < outside.ownComponents.GetCount(); ++i) {
    const Comp& comp = outside.ownComponents[i];
    SELVO_FUZZ_CHECK(IsValidCode(comp.code), "a component with an invalid code");
    SELVO_FUZZ_CHECK(comp.description.GetLength() > 0, "a component without description");
    SELVO_FUZZ_CHECK(comp.brief.GetLength() <= 31, "a brief past its limit");
    // A unit is kept whole, as the own file's reader keeps it, but never runs over a line.
    SELVO_FUZZ_CHECK(comp.unit.FindChar('\r', 0) < 0 && comp.unit.FindChar('\n', 0) < 0, "a unit of more than one line");
  }
  for (int32_t i = 0; i < outside.ownChapters.GetCount(); ++i)
    SELVO_FUZZ_CHECK(IsValidCode(outside.ownChapters[i].code), "a chapter with an invalid code");
  outside.ComposeImportedLines();

  ZR_List<CUData> links;
  ZR_List<ZR_String> keys;
  CPriceList linkFile(KindLinks);
  linkFile.targetLinks = &links;
  linkFile.targetLinkKeys = &keys;
  Parse(linkFile, KindLinks, 0);
  SELVO_FUZZ_CHECK(links.GetCount() == keys.GetCount(), "a link without its key");
  for (int32_t i = 0; i < links.GetCount(); ++i)
    for (int32_t f = 0; f < CUData::FieldCount; ++f)
      SELVO_FUZZ_CHECK(links[i].Get(static_cast<CUData::Field>(f)).GetLength() < CUData::FieldSize(static_cast<CUData::Field>(f)),
                       "a link text past its field");
  linkFile.AddLinkLines();
  return 0;
}
