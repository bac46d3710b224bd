// The text point file import dialog on any file: the format guess, the dialog's preview as it opens and
// after the user's delimiter choices. No crash, at most five preview rows, no preview text wider than the
// list, and no journal line that carries a whole line of the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/gsroot/SessionStop.h"
#include "terrain/tools/imports/TextPointFile.h"
#include "terrain/ui/dialogs/terrain/ImportDlgs.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/ScratchFolder.h"

namespace {

const FuzzScratchFolder& Folder() {
  static const FuzzScratchFolder folder("selvo_fuzz_import_preview");
  return folder;
}

// The user's steps in the dialog before cancelling it: none, semicolons, the "other" delimiter with a
// character from the input, spaces.
std::string Steps(uint8_t choice) {
  switch (choice % 4) {
    case 1: return "click 21 ";
    case 2: return std::string("click 23 text 24 \"") + ",:|/#x7 "[choice / 4 % 8] + "\" ";
    case 3: return "click 22 ";
    default: return "";
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ZR_AddOn = ZR_AddOnConfig{"Glendomar", "Glendomar_30"};
  ZR_LanguageOffset = ZR_EnglishOffset;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 300000)
    return 0;
  const std::string path = Folder().Write("points.txt", data + 1, size - 1);
  TextPointFileReader reader;
  reader.path = path.c_str();
  reader.pointSettings.layer = 1;
  SELVO_FUZZ_CHECK(reader.OpenFile(), "an existing file could not be opened");
  // A fresh session for each input: its journal, dialogs and script.
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  const std::size_t mark = HostCore::JournalLines().size();
  HostCore::SetScript(HostCore::ParseScript("dialog 32500 " + Steps(data[0]) + "click 2\n"));
  TxtImportDlg dialog;
  try {
    dialog.Run(reader);
  } catch (const GS::SessionStop&) {
    SELVO_FUZZ_CHECK(false, "the dialog stopped the session");
  }
  reader.CloseFile();
  const auto shown = DGHost::LastClosedDialog(TxtImportDlg::ResourceId);
  SELVO_FUZZ_CHECK(shown.has_value(), "the dialog did not close");
  const auto& rows = shown->Item(8).list.rows;
  SELVO_FUZZ_CHECK(rows.size() <= 5, "more than five preview rows");
  for (const auto& row : rows)
    for (const std::string& field : row)
      SELVO_FUZZ_CHECK(field.size() <= 328, "a preview text wider than the list");
  for (std::size_t i = mark; i < HostCore::JournalLines().size(); ++i)
    SELVO_FUZZ_CHECK(HostCore::JournalLines()[i].size() <= 5 * 400, "a journal line carrying a whole line");
  return 0;
}
