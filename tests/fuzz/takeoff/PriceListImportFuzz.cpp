// Outside price lists (STR and ACCA's XPWE) of any bytes, imported as a user does in the Italian
// interface: the tree, the recogniser and reader of the format, the choice of the price column when there
// are several (a scripted user picks one), the conversion into an own price-list file, its writing and
// its reading back. No crash, and the file written reads back with no more records than were converted,
// each within the own file's limits.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "common/addon/ZR_Language.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/script/Script.h"
#include "host/gsroot/SessionStop.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/TakeoffData.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/ScratchFolder.h"

namespace {

const FuzzScratchFolder& Folder() {
  static const FuzzScratchFolder folder("selvo_fuzz_price_list_import");
  return folder;
}

}  // namespace


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 100000)
    return 0;
  // The first byte picks the format and the price column the user chooses.
  const bool str = data[0] % 2 == 0;
  const int chosen = 1 + (data[0] / 2) % 4;
  const std::string input = Folder().Write("input.xml", data + 1, size - 1);
  const std::string output = Folder().File("output.txt");
  // A fresh session for each input (its dialogs and script), in the Italian interface, the only one the
  // outside formats exist in.
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ZR_LanguageOffset = 0;
  HostCore::SetScript(HostCore::ParseScript("dialog 32527 select 3 " + std::to_string(chosen) + " click 1\n"));
  CPriceList document(ZR_String(input.c_str()), str ? KindStr : KindAcca);
  if (!document.LoadXMLFile())
    return 0;
  bool cancelled = false;
  bool imported = false;
  try {
    imported = str ? document.ImportStr(cancelled) : document.ImportAcca(cancelled);
  } catch (const GS::SessionStop&) {
    return 0;  // a price column the list does not offer: the scripted user's answer does not fit
  }
  if (!imported)
    return 0;
  document.lines.Clear();
  if (str)
    document.ConvertSTR();
  else
    document.ConvertACCA();
  const int32_t converted = document.lines.GetCount();
  CPriceList writer(ZR_String(output.c_str()), KindOwnFile);
  for (int32_t i = 0; i < document.lines.GetCount(); ++i)
    writer.lines.Insert(document.lines[i], -1);
  SELVO_FUZZ_CHECK(writer.WriteLines(true), "the converted file could not be written");
  TakeoffData model;
  CPriceList reader(ZR_String(output.c_str()), KindOwnFile);
  reader.targetComponents = &model.components;
  reader.targetChapters = &model.chapters;
  int32_t first = 0;
  SELVO_FUZZ_CHECK(reader.ReadLines(-1, false) && reader.ParseLines(first), "the converted file could not be read");
  SELVO_FUZZ_CHECK(model.components.GetCount() + model.chapters.GetCount() <= converted,
                   "more records read back than lines converted");
  for (int32_t i = 0; i < model.components.GetCount(); ++i) {
    const Comp& comp = model.components[i];
    // The own file's reader keeps the whole unit, as the import wrote it, but never more than a line.
    SELVO_FUZZ_CHECK(comp.unit.FindChar('\r', 0) < 0 && comp.unit.FindChar('\n', 0) < 0, "a unit of more than one line");
    SELVO_FUZZ_CHECK(comp.brief.GetLength() <= 31, "a brief description longer than 31 characters");
  }
  return 0;
}
