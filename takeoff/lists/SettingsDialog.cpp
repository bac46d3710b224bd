/*
 * Runs the modal settings dialog on copies of the settings and the unit table, and makes the
 * copies current only after OK. Init fills the controls, Change writes a newly picked unit
 * straight into the copied table, and Store reads the remaining fields back when OK is clicked.
 * One popup serves the whole unit list: ShowChoiceOnRow moves it over the selected row. The
 * popup's rows, UnitChoicePosition and UnitChoiceCode must agree on where the separators sit.
 */
#include "takeoff/lists/SettingsDialog.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "host/dg/DG.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/lists/dialogs/ListDialogHandler.h"

namespace {

constexpr int16_t kWidth = 320;
constexpr int16_t kHeight = 470;
constexpr int16_t kRowHeight = 20;
constexpr int16_t kControlColumn = 201;
constexpr const char* kSeparator = "-------------------------";
constexpr const char* kDecimals[5] = {".", ".0", ".00", ".000", ".0000"};

void SetMain(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
}

// Popup items count from 1, so n decimals is item n + 1: a value of 2 selects the third item,
// ".00". A value outside 0 to 4 selects nothing here.
void FillDecimals(int16_t dialId, int16_t item, int32_t selected) {
  DGPopUpDeleteItem(dialId, item, DG_ALL_ITEMS);
  for (int16_t k = 0; k < 5; ++k) {
    DGPopUpInsertItem(dialId, item, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(dialId, item, static_cast<int16_t>(k + 1), kDecimals[k]);
  }
  if (selected >= 0 && selected <= 4)
    DGPopUpSelectItem(dialId, item, static_cast<int16_t>(selected + 1));
}

int32_t SelectedDecimals(int16_t dialId, int16_t item) { return DGPopUpGetSelected(dialId, item) - 1; }

struct SettingsHandler : ZR_DialogHandler<SettingsHandler, CDlgSettings> {
  void OnInit() { OpenListDialog(dialog, dialId); }
  int16_t OnClick() {
    // Store has to run while the controls can still be read; other clicks skip it.
    if (item == DG_OK)
      dialog.Store();
    return static_cast<int16_t>(ZR_FilterDialogResult(item));
  }
  void OnChange() { dialog.Change(item); }
  void OnClose() { dialog.dialogId = 0; }
};

}  // namespace

// Each separator passed pushes the position one further: code 5 sits at 5 + 2 = 7, code 6 at 6 + 3
// = 9 and code 11 at 11 + 4 = 15.
int16_t UnitChoicePosition(int32_t code) {
  if (code >= 1 && code <= 5)
    return static_cast<int16_t>(code + 2);
  if (code >= 6 && code <= 10)
    return static_cast<int16_t>(code + 3);
  if (code >= 11 && code < UnitCodeCount)
    return static_cast<int16_t>(code + 4);
  return 1;  // code 0 and every code the table does not know show "none"
}

// Inverse of UnitChoicePosition: position 9 gives 9 - 3 = 6. Positions 2, 8 and 14 hold the
// separators and fall through to -1, which Change treats as no choice.
int32_t UnitChoiceCode(int16_t position) {
  if (position == 1)
    return 0;
  if (position >= 3 && position <= 7)
    return position - 2;
  if (position >= 9 && position <= 13)
    return position - 3;
  if (position >= 15 && position <= UnitChoiceCount)
    return position - 4;
  return -1;
}

bool CDlgSettings::Run(const CTakeoffSettings& current, const ZR_List<CUdm>& unitTable) {
  settings = current;
  units = unitTable;
  int16_t result = 0;
  ZR_ModalDialog(SettingsDialogId, SettingsHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  return result == DG_OK;
}

void CDlgSettings::Init() {
  using namespace SettingsItem;
  const int16_t id = dialogId;
  DGSetDialogSize(id, 0, kWidth, kHeight);
  DGSetFocus(id, DG_NO_ITEM);
  DGSetDialogTitle(id, TakeoffString(TakeoffTitleList, 2).GetText());
  SetMain(id, 2, 1);
  SetMain(id, 6, 19);
  SetMain(id, 8, 27);
  SetMain(id, 12, 27);
  SetMain(id, 21, 31);

  TheUnitPopup.dialogId = id;
  TheUnitPopup.itemId = UnitChoice;
  TheUnitPopup.rows.Clear();
  // The two position functions mirror this loop; moving a separator means changing all three.
  for (int32_t code = 0; code < UnitCodeCount; ++code) {
    TheUnitPopup.rows.Insert(UnitCodeName(code), -1);
    if (code == 0 || code == 5 || code == 10)
      TheUnitPopup.rows.Insert(ZR_String(kSeparator), -1);
  }
  InstallUnitPopupControl(TheUnitPopup);
  // Hidden until a row is selected, because the choice acts on the selected row.
  DGHideItem(id, UnitChoice);

  DGSetItemText(id, Currency, settings.currency.GetText());
  FillDecimals(id, QuantityDecimals, settings.quantityDecimals);
  FillDecimals(id, CurrencyDecimals, settings.currencyDecimals);
  DGSetItemValLong(id, settings.singleWindow == 1 ? OneWindow : SeveralWindows, 1);

  // The third column gets no text: the unit popup is laid over it.
  const DGListTabData tabs[3] = {{5, 65}, {66, 200}, {kControlColumn, 211}};
  DGListSetTabData(id, UnitList, 3, tabs);
  DGListSetItemHeight(id, UnitList, kRowHeight);
  DGListDeleteItem(id, UnitList, DG_ALL_ITEMS);
  for (int32_t i = 0; i < units.GetCount(); ++i) {
    DGListInsertItem(id, UnitList, DG_LIST_BOTTOM);
    const auto row = static_cast<int16_t>(i + 1);
    DGListSetTabItemText(id, UnitList, row, 1, units[i].unit.GetText());
    DGListSetTabItemText(id, UnitList, row, 2, units[i].GetUnitText().GetText());
  }
}

// Puts the unit choice, set to the row's unit, over the control column of the row.
void CDlgSettings::ShowChoiceOnRow(int16_t row) {
  using namespace SettingsItem;
  DGSetItemValLong(dialogId, UnitChoice, UnitChoicePosition(units[row - 1].code));
  int16_t listLeft = 0, listTop = 0, right = 0, bottom = 0;
  DGGetItemRect(dialogId, UnitList, &listLeft, &listTop, &right, &bottom);
  int16_t left = 0, top = 0;
  DGGetItemRect(dialogId, UnitChoice, &left, &top, &right, &bottom);
  // The move is a displacement, so the popup's present place is subtracted. With the list's top at
  // 100, row 3 needs 100 + 2 * 20 = 140, and a popup now at 120 moves down by 20.
  DGMoveItem(dialogId, UnitChoice, static_cast<int16_t>(listLeft + kControlColumn - left),
             static_cast<int16_t>(listTop + (row - 1) * kRowHeight - top));
  DGShowItem(dialogId, UnitChoice);
}

void CDlgSettings::Change(int16_t item) {
  using namespace SettingsItem;
  const int16_t row = DGListGetSelected(dialogId, UnitList);
  // Keeps units[row - 1] inside the table when no row is selected.
  if (row < 1 || row > units.GetCount())
    return;
  if (item == UnitList) {
    ShowChoiceOnRow(row);
  } else if (item == UnitChoice) {
    const auto position = static_cast<int16_t>(DGGetItemValLong(dialogId, UnitChoice));
    if (position <= 0)
      return;
    const int32_t code = UnitChoiceCode(position);
    // A separator was picked: the popup goes back to the row's unit and the table stays as it is.
    if (code < 0) {
      DGSetItemValLong(dialogId, UnitChoice, UnitChoicePosition(units[row - 1].code));
      return;
    }
    units[row - 1].code = code;
    DGListSetTabItemText(dialogId, UnitList, row, 2, units[row - 1].GetUnitText().GetText());
  }
}

// The units are not read here, as Change has already put them into the copied table.
void CDlgSettings::Store() {
  using namespace SettingsItem;
  settings.currency = ZR_GetItemText(dialogId, Currency);
  settings.quantityDecimals = SelectedDecimals(dialogId, QuantityDecimals);
  settings.currencyDecimals = SelectedDecimals(dialogId, CurrencyDecimals);
  settings.singleWindow = DGGetItemValLong(dialogId, OneWindow) != 0 ? 1 : 0;
}

void TakeoffSettingsCommand(TakeoffData& model) {
  CDlgSettings dialog;
  if (!dialog.Run(TakeoffSettings, model.units))
    return;
  // Both assignments must precede the save, which writes from the global settings and the model's
  // table. If the save fails, the new values still stay in force in memory.
  TakeoffSettings = dialog.settings;
  model.units = dialog.units;
  SaveSettingsPart(model);
}
