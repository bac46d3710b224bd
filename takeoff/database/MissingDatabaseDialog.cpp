/*
 * Offers the database files of the data folder in a list and turns the user's choice into the path
 * to open. The record's path enters as the missing file; picking a listed file replaces it, while
 * creating an empty file writes a new price list at that same path. List rows follow the order of
 * the record's files, so that list must not change while the dialog is open.
 */
#include "takeoff/database/MissingDatabaseDialog.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "host/dg/DG.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

// CreateEmpty has the number DG usually gives Cancel, yet here it is a real choice and ends with
// DG_OK.
enum Item : int16_t { CreateEmpty = 2, UseSelected = 3, MissingName = 7, FileList = 10 };

struct MissingDatabaseHandler : ZR_DialogHandler<MissingDatabaseHandler, MissingDatabaseData> {
  void OnInit() {
    dialog.dialogId = dialId;
    DGSetDialogTitle(dialId, TakeoffString(MissingDatabaseTexts, 1).GetText());
    // Paired by position with entries: item 4 gets entry 2, and CreateEmpty gets entry 8. Both
    // arrays and the loop bound must change together.
    const int16_t textItems[] = {4, 5, 6, 8, 9, UseSelected, CreateEmpty};
    const int32_t entries[] = {2, 3, 4, 5, 6, 7, 8};
    for (int k = 0; k < 7; ++k)
      DGSetItemText(dialId, textItems[k], TakeoffString(MissingDatabaseTexts, entries[k]).GetText());
    DGSetItemText(dialId, MissingName, ZR_Location(dialog.path.GetText()).GetFileName().GetText());
    ListDatabaseFiles(true, nullptr, dialog.files);
    DGListDeleteItem(dialId, FileList, DG_ALL_ITEMS);
    for (int32_t i = 0; i < dialog.files.GetCount(); ++i) {
      DGListInsertItem(dialId, FileList, DG_LIST_BOTTOM);
      DGListSetTabItemText(dialId, FileList, static_cast<int16_t>(i + 1), 1, dialog.files[i].GetText());
    }
    // Nothing is selected yet; OnChange enables the button once a row is.
    DGDisableItem(dialId, UseSelected);
  }

  void OnChange() {
    if (item == FileList) {
      if (DGListGetSelected(dialId, FileList) > 0)
        DGEnableItem(dialId, UseSelected);
      else
        DGDisableItem(dialId, UseSelected);
    }
  }

  int16_t OnClick() {
    if (item == CreateEmpty) {
      DGListSelectItem(dialId, FileList, 0);
      DGDisableItem(dialId, UseSelected);
      // The path stays: the caller opens the new empty file. A failed write shows up there, when the
      // file cannot be read.
      CPriceList document(dialog.path, KindOwnFile);
      // The origin line has to be in the document before WriteLines puts it on disk.
      document.AddOriginLine(false);
      document.WriteLines(true);
      return DG_OK;
    }
    if (item == UseSelected) {
      const int16_t row = DGListGetSelected(dialId, FileList);
      // Zero is returned without a valid row, which keeps the dialog open.
      if (row < 1 || row > dialog.files.GetCount())
        return 0;
      // List rows count from 1, so row 3 is files[2]. The list holds bare file names, which
      // DataFolderFile turns into a location.
      dialog.path = DataFolderFile(dialog.files[row - 1]);
      return DG_OK;
    }
    return 0;
  }

  void OnClose() { dialog.dialogId = 0; }
};

}  // namespace

int16_t MissingDatabaseDialog(MissingDatabaseData& data, const ZR_String& missingPath) {
  // Stored before the dialog runs, because OnInit shows the file name taken from it.
  data.path = missingPath;
  int16_t result = 0;
  ZR_ModalDialog(MissingDatabaseDialogId, &MissingDatabaseHandler::Callback, reinterpret_cast<DGUserData>(&data), &result);
  return result;
}
