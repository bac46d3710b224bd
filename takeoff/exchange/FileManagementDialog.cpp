/*
 * Runs the modal dialog over the data folder's text databases and holds the path, rename and
 * progress helpers that go with it. The handler passes each command to its own function; after a
 * successful change the list is refilled through FillList, which also drops the selection and
 * disables the buttons that need one. The dialog's record is the shared state: it carries the
 * dialog number, the listed names and the progress fields, and the longer reads and writes draw
 * into items 6 and 7 through it. The number has to be set before any of this runs.
 */
#include "takeoff/exchange/FileManagementDialog.h"
#include <algorithm>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/files/ZR_Location.h"
#include "host/dg/DG.h"
#include "host/io/Folder.h"
#include "host/io/Location.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/exchange/ImportCommands.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

// Items 6 and 7 are repeated as constants for the progress display further down, and
// ImportExternalTextDatabase lists 1, 5 and 9 to 14 as plain numbers, so a renumbering has to
// reach all three places.
enum Item : int16_t {
  Ok = 1, Cancel = 2, CurrentLabel = 3, CurrentName = 4, FileList = 5, ProgressText = 6, ProgressBar = 7,
  UseSelected = 9, RenameSelected = 10, DuplicateSelected = 11, CreateEmpty = 12, ImportArchiCad = 13,
  ImportExternal = 14
};

ZR_String CurrentFileName() { return ZR_Location(TakeoffModel.databaseName.GetText()).GetFileName(); }

void FillList(FileManagementData& data) {
  const int16_t dialId = data.dialogId;
  const ZR_String current = CurrentFileName();
  ListDatabaseFiles(true, &current, data.names);
  // The default database gets its own row unless it is the current one, so the user can go back to
  // it from another file.
  if (!IsDefaultDatabaseFileName(current))
    data.names.Insert(DefaultDatabaseFileName(), -1);
  DGListDeleteItem(dialId, FileList, DG_ALL_ITEMS);
  for (int32_t i = 0; i < data.names.GetCount(); ++i) {
    DGListInsertItem(dialId, FileList, DG_LIST_BOTTOM);
    // Rows count from 1 and names from 0: names[0] goes to row 1.
    DGListSetTabItemText(dialId, FileList, static_cast<int16_t>(i + 1), 1, data.names[i].GetText());
  }
  for (int16_t item : {UseSelected, RenameSelected, DuplicateSelected})
    DGDisableItem(dialId, item);
}

ZR_String SelectedName(const FileManagementData& data) { return ZR_GetListTabItemText(data.dialogId, FileList, 1, 0); }

void UseSelectedFile(FileManagementData& data) {
  const int16_t dialId = data.dialogId;
  // Read before FillList runs, which empties the list and the selection with it.
  const ZR_String selected = SelectedName(data);
  // The default database is opened by an empty path, any other by its full path in the data
  // folder.
  const ZR_String path = IsDefaultDatabaseFileName(selected) ? ZR_String("") : DataFolderFile(selected);
  for (int16_t item : {Ok, FileList, UseSelected, RenameSelected, DuplicateSelected, CreateEmpty, ImportArchiCad, ImportExternal})
    DGDisableItem(dialId, item);
  TakeoffModel.OpenDatabase(&path, &data);
  FillList(data);
  DGSetItemText(dialId, CurrentName, selected.GetText());
  // The buttons that act on a selected file stay disabled, since the refilled list has no
  // selection.
  for (int16_t item : {Ok, FileList, CreateEmpty, ImportArchiCad, ImportExternal})
    DGEnableItem(dialId, item);
}

void RenameSelectedFile(FileManagementData& data) {
  const ZR_String selected = SelectedName(data);
  RenameDialogData rename;
  if (RenameDialog(rename, selected) != DG_OK)
    return;
  const ZR_String path = DataFolderFile(selected);
  if (RenameInFolder(ParentFolderText(path, false), ZR_Location(path.GetText()).GetFileName(), rename.newName + ".txt"))
    FillList(data);
  else
    TakeoffShowError(20, -1);
}

void DuplicateSelectedFile(FileManagementData& data) {
  const ZR_String selected = SelectedName(data);
  // OnChange leaves the duplicate button enabled for the default database, so the refusal has to
  // be made here.
  if (ZR_String::Equal(selected.GetText(), DefaultDatabaseFileName().GetText())) {
    TakeoffShowError(18, -1);
    return;
  }
  NameDialogData name;
  if (NewNameDialog(name) != DG_OK)
    return;
  CPriceList document(DataFolderFile(selected), KindOwnFile);
  document.progressDialog = &data;
  if (!document.ReadLines(-1, true)) {
    TakeoffShowError(9, -1);
    return;
  }
  // The copy goes through one document: ReadLines took the lines from the selected file, and
  // WriteLines puts them under the name set here. Setting it before the read would make the new
  // file the source.
  document.name = DataFolderFile(name.GetName() + ".txt");
  if (document.WriteLines(false))
    FillList(data);
  else
    TakeoffShowError(10, -1);
}

// No file selected, and the buttons that act on one disabled (before a command that makes a new file).
void DeselectFiles(int16_t dialId) {
  DGListSelectItem(dialId, FileList, 0);
  for (int16_t button : {UseSelected, RenameSelected, DuplicateSelected})
    DGDisableItem(dialId, button);
}

struct FileManagementHandler : ZR_DialogHandler<FileManagementHandler, FileManagementData> {
  void OnInit() {
    // Set first, because FillList and the commands address the dialog through this number.
    dialog.dialogId = dialId;
    DGSetDialogTitle(dialId, TakeoffString(TakeoffTitleList, 12).GetText());
    DGSetItemText(dialId, Cancel, TakeoffString(TakeoffMainList, 1).GetText());
    DGSetItemText(dialId, CurrentLabel, TakeoffString(TakeoffMainList, 110).GetText());
    for (auto [button, entry] : {std::pair<int16_t, int32_t>{UseSelected, 102}, {RenameSelected, 103},
                                 {DuplicateSelected, 104}, {CreateEmpty, 105}, {ImportArchiCad, 106},
                                 {ImportExternal, 137}})
      DGSetItemText(dialId, button, TakeoffString(TakeoffMainList, entry).GetText());
    DGSetItemText(dialId, CurrentName, CurrentFileName().GetText());
    FillList(dialog);
    for (int16_t hidden : {Cancel, ProgressText, ProgressBar})
      DGHideItem(dialId, hidden);
    DGSetFocus(dialId, DG_NO_ITEM);
  }

  void OnChange() {
    if (item == FileList) {
      if (DGListGetSelected(dialId, FileList) == 0) {
        for (int16_t button : {UseSelected, RenameSelected, DuplicateSelected})
          DGDisableItem(dialId, button);
      } else {
        DGEnableItem(dialId, UseSelected);
        DGEnableItem(dialId, DuplicateSelected);
        // The default database can be used but not renamed.
        if (IsDefaultDatabaseFileName(SelectedName(dialog)))
          DGDisableItem(dialId, RenameSelected);
        else
          DGEnableItem(dialId, RenameSelected);
      }
    }
  }

  // Ok alone returns its item number; the commands return 0. Those that make a new file drop the
  // selection first and refill the list only when a file was written, so after a cancel the rows
  // are unchanged but none is selected.
  int16_t OnClick() {
    switch (item) {
      case Ok: return Ok;
      case UseSelected: UseSelectedFile(dialog); break;
      case RenameSelected: RenameSelectedFile(dialog); break;
      case DuplicateSelected: DuplicateSelectedFile(dialog); break;
      case CreateEmpty:
        DeselectFiles(dialId);
        if (SaveEmptyDatabase())
          FillList(dialog);
        break;
      case ImportArchiCad:
        DeselectFiles(dialId);
        if (ImportArchiCADDatabase())
          FillList(dialog);
        break;
      case ImportExternal:
        DeselectFiles(dialId);
        if (ImportExternalTextDatabase(dialog))
          FillList(dialog);
        break;
      default: break;
    }
    return 0;
  }

  void OnClose() { dialog.dialogId = 0; }
};

}  // namespace

ZR_String ParentFolderText(const ZR_String& path, bool withSeparator) {
  if (path.GetLength() == 0)
    return ZR_String("");
  const int32_t slash = std::max(path.FindLast("/"), path.FindLast("\\"));
  if (slash < 0)
    return ZR_String(withSeparator ? "/" : "");
  return path.Mid(0, withSeparator ? slash + 1 : slash);
}

bool RenameInFolder(const ZR_String& folder, const ZR_String& oldName, const ZR_String& newName) {
  IO::Location location;
  ZR_Location(folder.GetText()).ToIOLocation(location);
  return IO::Folder(location).Rename(oldName.GetText(), newName.GetText(), 2) == NoError;
}

bool SaveEmptyDatabase() {
  NameDialogData name;
  // The data folder is checked only after a name was confirmed, since || stops at a cancelled
  // dialog.
  if (NewNameDialog(name) != DG_OK || !CheckDataFolder())
    return false;
  CPriceList document(DataFolderFile(name.GetName() + ".txt"), KindOwnFile);
  document.AddOriginLine(false);
  // The new file is reported only when it was written.
  if (!document.WriteLines(true)) {
    TakeoffShowError(10, -1);
    return false;
  }
  return true;
}

int16_t FileManagementDialog(FileManagementData& data) {
  data.maximum = 0;
  data.current = 0;
  int16_t result = 0;
  ZR_ModalDialog(FileManagementDialogId, &FileManagementHandler::Callback, reinterpret_cast<DGUserData>(&data), &result);
  return result;
}

// --- Progress in the dialog's items ----------------------------------------------------------------------

namespace {

constexpr int16_t kProgressTextItem = 6;
constexpr int16_t kProgressBarItem = 7;

// Keeps no state of its own. Start sets the text, range and value before it shows the items, so
// nothing of an earlier step appears; End sets the bar back to 0 and hides both.
class DialogItemsProgressDisplay final : public DatabaseProgressDisplay {
public:
  void Start(int16_t dialogId, const ZR_String& text, int32_t barMaximum) override {
    DGSetItemText(dialogId, kProgressTextItem, text.GetText());
    DGSetItemMaxLong(dialogId, kProgressBarItem, barMaximum);
    DGSetItemValLong(dialogId, kProgressBarItem, 0);
    DGShowItem(dialogId, kProgressTextItem);
    DGShowItem(dialogId, kProgressBarItem);
  }
  void Show(int16_t dialogId, int32_t barValue) override { DGSetItemValLong(dialogId, kProgressBarItem, barValue); }
  void End(int16_t dialogId) override {
    DGSetItemValLong(dialogId, kProgressBarItem, 0);
    DGHideItem(dialogId, kProgressTextItem);
    DGHideItem(dialogId, kProgressBarItem);
  }
};

}  // namespace

DatabaseProgressDisplay& DialogItemsProgress() {
  // Created at the first call and kept until the program ends, so the pointer stored in each
  // FileManagementData stays valid. One object can serve several dialogs because the dialog number
  // comes with each call.
  static DialogItemsProgressDisplay display;
  return display;
}
