#include "takeoff/database/MissingDatabaseDialog.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "host/dg/DG.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

enum Item : int16_t { CreateEmpty = 2, UseSelected = 3, MissingName = 7, FileList = 10 };

int16_t Callback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  auto& data = *reinterpret_cast<MissingDatabaseData*>(userData);
  switch (message) {
    case DG_MSG_INIT: {
      data.dialogId = dialId;
      DGSetDialogTitle(dialId, TakeoffString(MissingDatabaseTexts, 1).GetText());
      const int16_t textItems[] = {4, 5, 6, 8, 9, UseSelected, CreateEmpty};
      const int32_t entries[] = {2, 3, 4, 5, 6, 7, 8};
      for (int k = 0; k < 7; ++k)
        DGSetItemText(dialId, textItems[k], TakeoffString(MissingDatabaseTexts, entries[k]).GetText());
      DGSetItemText(dialId, MissingName, ZR_Location(data.path.GetText()).GetFileName().GetText());
      ListDatabaseFiles(true, nullptr, data.files);
      DGListDeleteItem(dialId, FileList, DG_ALL_ITEMS);
      for (int32_t i = 0; i < data.files.GetCount(); ++i) {
        DGListInsertItem(dialId, FileList, DG_LIST_BOTTOM);
        DGListSetTabItemText(dialId, FileList, static_cast<int16_t>(i + 1), 1, data.files[i].GetText());
      }
      DGDisableItem(dialId, UseSelected);
      return 0;
    }
    case DG_MSG_CHANGE:
      if (item == FileList) {
        if (DGListGetSelected(dialId, FileList) > 0)
          DGEnableItem(dialId, UseSelected);
        else
          DGDisableItem(dialId, UseSelected);
      }
      return 0;
    case DG_MSG_CLICK:
      if (item == CreateEmpty) {
        DGListSelectItem(dialId, FileList, 0);
        DGDisableItem(dialId, UseSelected);
        // The path stays: the caller opens the new empty file. A failed write shows up there, when the
        // file cannot be read.
        CPriceList document(data.path, KindOwnFile);
        document.AddOriginLine(false);
        document.WriteLines(true);
        return DG_OK;
      }
      if (item == UseSelected) {
        const int16_t row = DGListGetSelected(dialId, FileList);
        if (row < 1 || row > data.files.GetCount())
          return 0;
        data.path = DataFolderFile(data.files[row - 1]);
        return DG_OK;
      }
      return 0;
    case DG_MSG_CLOSE:
      data.dialogId = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int16_t MissingDatabaseDialog(MissingDatabaseData& data, const ZR_String& missingPath) {
  data.path = missingPath;
  int16_t result = 0;
  ZR_ModalDialog(MissingDatabaseDialogId, &Callback, reinterpret_cast<DGUserData>(&data), &result);
  return result;
}
