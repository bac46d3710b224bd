/*
 * Runs the modal input dialogs for panels, modules and coverings, and writes the sizes and
 * materials of a new part into its parameters. A Run method puts its starting values into a record
 * and passes the record's address to a callback as user data. The callback fills the items when
 * the dialog opens and copies them back when it closes with OK, so a cancelled dialog leaves the
 * record as it was shown. Run returns 1 for OK and 0 otherwise, and callers should read the record
 * only after a 1. The item numbers in the callbacks have to match the dialog resources.
 */
#include "panels/dialogs/CoveringInputDialogs.h"

#include <cmath>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "host/dg/DG.h"
#include "panels/shell/CoveringStrings.h"

namespace {

// Below this an inset is no inset: the holes cannot take it either.
constexpr double kNoInset = 1e-7;

ZR_String DialogText(int32_t entry) { return CoveringText(CoveringDialogTexts, entry); }

void SetText(int16_t dialId, int16_t item, int32_t entry) { DGSetItemText(dialId, item, DialogText(entry).GetText()); }

// Title, OK and Cancel, the size, and the focus on the first item: what every input dialog does first.
void OpenCommon(int16_t dialId, int32_t title, int16_t width, int16_t height) {
  // Titles come from a text table of their own, so `title` and the entries given to SetText count
  // separately.
  DGSetDialogTitle(dialId, CoveringText(CoveringDialogTitles, title).GetText());
  DGSetItemText(dialId, 1, "OK");
  SetText(dialId, 2, 1);
  DGSetDialogSize(dialId, 0, width, height);
  DGSetFocus(dialId, 1);
}

// The floor and ceiling radio pair: item `floorItem` carries "Floor" and is on for a floor.
void SetFloorPair(int16_t dialId, int16_t floorItem, int16_t ceilingItem, bool floor) {
  SetText(dialId, floorItem, 7);
  SetText(dialId, ceilingItem, 8);
  // Both items are set from the same value, so one of the two is on. The callbacks therefore read
  // back just the floor item.
  DGSetItemValLong(dialId, floorItem, floor ? 1 : 0);
  DGSetItemValLong(dialId, ceilingItem, floor ? 0 : 1);
}

// An inset and its "Include holes" box as the dialogs show them.
void ShowInset(int16_t dialId, int16_t insetItem, int16_t holesItem, double inset, int16_t holes) {
  // Without an inset the box is shown cleared and disabled, even if the record says that holes are
  // included; on OK the record then gets 0 for both.
  if (std::fabs(inset) >= kNoInset) {
    DGSetItemValDouble(dialId, insetItem, inset);
    DGSetItemValLong(dialId, holesItem, holes);
    DGEnableItem(dialId, holesItem);
  } else {
    DGSetItemValDouble(dialId, insetItem, 0.0);
    DGSetItemValLong(dialId, holesItem, 0);
    DGDisableItem(dialId, holesItem);
  }
}

// The user changed the inset: a vanishing one is set to exactly 0 and takes the holes box with it;
// otherwise the box is offered again as it was.
void InsetChanged(int16_t dialId, int16_t insetItem, int16_t holesItem) {
  if (std::fabs(DGGetItemValDouble(dialId, insetItem)) < kNoInset) {
    DGSetItemValDouble(dialId, insetItem, 0.0);
    DGSetItemValLong(dialId, holesItem, 0);
    DGDisableItem(dialId, holesItem);
  } else {
    // Enabling does not tick the box again: once the inset has gone through 0, the user has to
    // choose the holes anew.
    DGEnableItem(dialId, holesItem);
  }
}

// The labels, the focus and the inset rows shared by the cover options and the outer offset.
void SetInsetRows(int16_t dialId, int16_t firstLabel, int16_t holesItem, int16_t areaLabel) {
  SetText(dialId, firstLabel, 34);
  SetText(dialId, holesItem, 35);
  SetText(dialId, areaLabel, 36);
}

// Returning the item of a click on OK or Cancel lets the dialog close; 0 keeps it open. The values
// are not read here but at the close message that follows.
int16_t CloseItem(int16_t message, int16_t item) {
  return message == DG_MSG_CLICK && (item == DG_OK || item == DG_CANCEL) ? item : 0;
}

template <typename Record>
Record& RecordOf(DGUserData userData) {
  // The cast is unchecked, so a callback must be run with the record type it names here.
  return *reinterpret_cast<Record*>(userData);
}

int16_t PanelCreationCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  auto& r = RecordOf<PanelCreationDlg>(userData);
  if (message == DG_MSG_INIT) {
    OpenCommon(dialId, 3, 292, 478);
    SetText(dialId, 5, 5);
    // The floor button is item 8 and the ceiling button item 7, so the arguments do not run in
    // item order.
    SetFloorPair(dialId, 8, 7, r.floor == 1);
    SetText(dialId, 11, 2);
    SetText(dialId, 13, 3);
    SetText(dialId, 15, 4);
    SetText(dialId, 20, 33);
    DGSetItemValDouble(dialId, 12, r.width);
    DGSetItemValDouble(dialId, 14, r.depth);
    DGSetItemValDouble(dialId, 16, r.thickness);
    // The material item is set up before it is given its value.
    ZR_HostSetupItem(dialId, 18, 11);
    DGSetItemValLong(dialId, 18, r.material);
    // Width and depth are shown but cannot be edited; the thickness stays open for input.
    DGDisableItem(dialId, 12);
    DGDisableItem(dialId, 14);
    if (r.okDisabled != 0)
      DGDisableItem(dialId, DG_OK);
  } else if (message == DG_MSG_CLOSE && item == DG_OK) {
    // Anything other than a set floor button counts as ceiling and is stored as 0.
    r.floor = DGGetItemValLong(dialId, 8) != 0 ? 1 : 0;
    r.width = DGGetItemValDouble(dialId, 12);
    r.depth = DGGetItemValDouble(dialId, 14);
    r.thickness = DGGetItemValDouble(dialId, 16);
    r.material = static_cast<int16_t>(DGGetItemValLong(dialId, 18));
  }
  return CloseItem(message, item);
}

// Works like the panel dialog without the kind and material items: width and depth are fixed, the
// thickness can be edited.
int16_t ModuleCreationCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  auto& r = RecordOf<ModuleCreationDlg>(userData);
  if (message == DG_MSG_INIT) {
    OpenCommon(dialId, 4, 292, 305);
    SetText(dialId, 6, 2);
    SetText(dialId, 8, 3);
    SetText(dialId, 10, 4);
    SetText(dialId, 13, 33);
    DGSetItemValDouble(dialId, 7, r.width);
    DGSetItemValDouble(dialId, 9, r.depth);
    DGSetItemValDouble(dialId, 11, r.thickness);
    DGDisableItem(dialId, 7);
    DGDisableItem(dialId, 9);
    // The caller can show the dialog with OK disabled, which leaves the user only the way out
    // without values.
    if (r.okDisabled != 0)
      DGDisableItem(dialId, DG_OK);
  } else if (message == DG_MSG_CLOSE && item == DG_OK) {
    r.width = DGGetItemValDouble(dialId, 7);
    r.depth = DGGetItemValDouble(dialId, 9);
    r.thickness = DGGetItemValDouble(dialId, 11);
  }
  return CloseItem(message, item);
}

int16_t CoverOptionsCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  auto& r = RecordOf<CoverOptionsDlg>(userData);
  if (message == DG_MSG_INIT) {
    OpenCommon(dialId, 2, 302, 317);
    SetText(dialId, 5, 6);
    SetFloorPair(dialId, 8, 7, r.floor == 1);
    SetInsetRows(dialId, 11, 13, 15);
    DGSetItemValDouble(dialId, 16, r.minimumArea);
    // Sets the hole box along with the inset, since whether the box can be used depends on the
    // inset.
    ShowInset(dialId, 12, 13, r.inset, r.includeHoles);
  } else if (message == DG_MSG_CHANGE && item == 12) {
    InsetChanged(dialId, 12, 13);
  } else if (message == DG_MSG_CLOSE && item == DG_OK) {
    r.floor = DGGetItemValLong(dialId, 8) != 0 ? 1 : 0;
    r.inset = DGGetItemValDouble(dialId, 12);
    r.includeHoles = static_cast<int16_t>(DGGetItemValLong(dialId, 13));
    r.minimumArea = DGGetItemValDouble(dialId, 16);
  }
  return CloseItem(message, item);
}

int16_t StructureKindCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  auto& r = RecordOf<StructureKindDlg>(userData);
  if (message == DG_MSG_INIT) {
    OpenCommon(dialId, 2, 302, 200);
    SetText(dialId, 5, 6);
    SetFloorPair(dialId, 8, 7, r.floor == 1);
  } else if (message == DG_MSG_CLOSE && item == DG_OK) {
    r.floor = DGGetItemValLong(dialId, 8) != 0 ? 1 : 0;
  }
  return CloseItem(message, item);
}

int16_t OuterOffsetCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  auto& r = RecordOf<OuterOffsetDlg>(userData);
  if (message == DG_MSG_INIT) {
    OpenCommon(dialId, 6, 292, 179);
    SetInsetRows(dialId, 6, 8, 10);
    DGSetItemValDouble(dialId, 11, r.minimumArea);
    // The offset dialog shares the inset rules of the cover options, so a very small offset comes
    // back as exactly 0.
    ShowInset(dialId, 7, 8, r.offset, r.includeHoles);
  } else if (message == DG_MSG_CHANGE && item == 7) {
    InsetChanged(dialId, 7, 8);
  } else if (message == DG_MSG_CLOSE && item == DG_OK) {
    r.offset = DGGetItemValDouble(dialId, 7);
    r.includeHoles = static_cast<int16_t>(DGGetItemValLong(dialId, 8));
    r.minimumArea = DGGetItemValDouble(dialId, 11);
  }
  return CloseItem(message, item);
}

template <typename Record>
int32_t RunDialog(Record& record, DGDialCallBack callback) {
  // The callback works on the caller's record through its address. That holds because the modal
  // call does not return before the dialog is closed.
  return ZR_ModalDialog(record.dialogId, callback, reinterpret_cast<DGUserData>(&record), nullptr) ? 1 : 0;
}

}  // namespace

// Sets just the sizes and the OK state; floor kind, thickness and material are shown as the record
// already has them, so the caller has to fill those in first.
int32_t PanelCreationDlg::Run(PanelCreationDlg& record, const double& width, const double& depth, bool okDisabled) {
  record.width = width;
  record.depth = depth;
  record.okDisabled = okDisabled ? 1 : 0;
  return RunDialog(record, &PanelCreationCallback);
}

int32_t ModuleCreationDlg::Run(ModuleCreationDlg& record, const double& width, const double& depth, bool okDisabled) {
  record.width = width;
  record.depth = depth;
  record.okDisabled = okDisabled ? 1 : 0;
  return RunDialog(record, &ModuleCreationCallback);
}

int32_t CoverOptionsDlg::Run(CoverOptionsDlg& record) { return RunDialog(record, &CoverOptionsCallback); }

int32_t StructureKindDlg::Run(StructureKindDlg& record) { return RunDialog(record, &StructureKindCallback); }

// The current settings are copied into the record, so the caller can compare the record with its
// own values afterwards to see what changed.
int32_t OuterOffsetDlg::Run(OuterOffsetDlg& record, const double& offset, const double& minimumArea,
                            const int16_t& includeHoles) {
  record.offset = offset;
  record.minimumArea = minimumArea;
  record.includeHoles = includeHoles;
  return RunDialog(record, &OuterOffsetCallback);
}

// Returns false at the first value that cannot be set. Values set before that stay in the
// accessor, so the caller should not store the parameters after a false.
bool WriteNewPartSizes(ZR_ParamAccessor& accessor, const double size[3], const ZR_List<int16_t>& materials) {
  if (accessor.SetDouble("A", size[0]) < 0 || accessor.SetDouble("B", size[1]) < 0 ||
      accessor.SetDouble("ZZYZX", size[2]) < 0 || accessor.SetDouble("enne_materiali", materials.GetCount()) < 0)
    return false;
  for (const char* name : {"materiali", "materiali2"}) {
    // Clearing the 21 cells first removes leftovers from a longer list: with 3 materials, cells 0
    // to 2 get them and cells 3 to 20 stay 0. Both arrays receive the same values.
    for (int32_t cell = 0; cell < 21; ++cell)
      if (accessor.SetArrayDouble(name, cell, -1, 0.0) < 0)
        return false;
    for (int32_t cell = 0; cell < materials.GetCount() && cell < 21; ++cell)
      if (accessor.SetArrayDouble(name, cell, -1, materials[cell]) < 0)
        return false;
  }
  return true;
}
