/*
 * Edits the column titles of a list on a private copy of the settings. Init, Change and Store walk
 * the same row table: Init fills the items from the copy, Change keeps a row's field in step with
 * its check box, and Store reads the rows back. They address the items through dialogId, so it
 * must hold the running dialog's id before they are called.
 */
#include "takeoff/lists/dialogs/ColumnTitlesDialog.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "host/dg/DG.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/lists/dialogs/ListDialogHandler.h"

// The values follow ColumnTitleRow: in {6, 7, 8, ColumnCode, 62, 2}, unticking item 7 puts
// main-list entry 2 into field 8. Keep one row per column, since a row left out would be
// zero-filled and address item 0.
const ColumnTitleRow ColumnTitleRows[ColumnCount] = {
    {3, 4, 5, ColumnChapter, 90, 89},        {6, 7, 8, ColumnCode, 62, 2},
    {9, 10, 11, ColumnDescription, 63, 3},   {12, 13, 14, ColumnQuantity, 64, 17},
    {15, 16, 17, ColumnUnitPrice, 65, 16},   {18, 19, 20, ColumnTotalCost, 66, 15},
    {21, 22, 23, ColumnId, 67, 77},          {24, 25, 26, ColumnInternalId, 68, 78},
    {27, 28, 29, ColumnType, 69, 79},
};

namespace {

constexpr int16_t kWidth = 325;
constexpr int16_t kHeight = 299;
constexpr int32_t kTitleEntry = 6;

ZR_String DefaultText(const ColumnTitleRow& row) { return TakeoffString(TakeoffMainList, row.defaultEntry); }

struct ColumnTitlesHandler : ZR_DialogHandler<ColumnTitlesHandler, CDlgColumnTitles> {
  void OnInit() { OpenListDialog(dialog, dialId); }
  int16_t OnClick() { return static_cast<int16_t>(ZR_FilterDialogResult(item)); }
  void OnChange() { dialog.Change(item); }
  void OnClose() { CloseListDialog(dialog, item); }
};

}  // namespace

bool CDlgColumnTitles::Run(const CTakeoffSettings& current) {
  settings = current;
  int16_t result = 0;
  ZR_ModalDialog(ColumnTitlesDialogId, ColumnTitlesHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  return result == DG_OK;
}

void CDlgColumnTitles::Init() {
  const int16_t id = dialogId;
  DGSetDialogSize(id, 0, kWidth, kHeight);
  DGSetFocus(id, DG_NO_ITEM);
  DGSetDialogTitle(id, TakeoffString(TakeoffTitleList, kTitleEntry).GetText());
  DGSetItemText(id, DG_CANCEL, TakeoffString(TakeoffMainList, 1).GetText());
  for (const ColumnTitleRow& row : ColumnTitleRows) {
    DGSetItemText(id, row.label, TakeoffString(TakeoffMainList, row.labelEntry).GetText());
    DGSetItemText(id, row.field, settings.columnTitles[row.column].GetText());
    // Only 1 counts as custom; with any other value the box stays clear and the field is locked.
    const bool custom = settings.customTitle[row.column] == 1;
    DGSetItemValLong(id, row.check, custom ? 1 : 0);
    if (custom)
      DGEnableItem(id, row.field);
    else
      DGDisableItem(id, row.field);
  }
}

void CDlgColumnTitles::Change(int16_t item) {
  for (const ColumnTitleRow& row : ColumnTitleRows) {
    if (row.check != item)
      continue;
    // Unticking replaces whatever was typed with the default title. Ticking only unlocks the
    // field, so its present text is the starting point for editing.
    if (DGGetItemValLong(dialogId, item) == 0) {
      DGSetItemText(dialogId, row.field, DefaultText(row).GetText());
      DGDisableItem(dialogId, row.field);
    } else {
      DGEnableItem(dialogId, row.field);
    }
  }
}

void CDlgColumnTitles::Store() {
  for (const ColumnTitleRow& row : ColumnTitleRows) {
    const ZR_String text = ZR_GetItemText(dialogId, row.field);
    // An emptied field takes the default title and is stored as not custom, even when its box is
    // ticked.
    if (text.GetLength() <= 0) {
      settings.columnTitles[row.column] = DefaultText(row);
      settings.customTitle[row.column] = 0;
    } else {
      settings.columnTitles[row.column] = text;
      settings.customTitle[row.column] = static_cast<int16_t>(DGGetItemValLong(dialogId, row.check) != 0 ? 1 : 0);
    }
  }
}
