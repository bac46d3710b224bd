/*
 * Holds the callbacks of the add-on's small modal dialogs, which share one pattern. Init fills the
 * items, a click answers the item that ends the dialog or 0 to keep it open, and close hands over
 * the result only when the item is DG_OK. Results leave through the shared tables and
 * RotationState, or through the caller's variable passed as user data. The hole and cut-plane
 * dialogs run the same slot-list code and differ only in table, size and icon rule.
 */
#include "freeform/dialogs/SmallDialogs.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/polylines/ShapePolylineOps.h"

// Kind 0 is a real hole, so an empty slot must hold some other value, such as -1. The same goes
// for CutPlaneTable.
int32_t HoleTable[kHoleSlots] = {};
int32_t CutPlaneTable[kCutPlaneSlots] = {};
RotationInput RotationState = {};

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;

constexpr int16_t kHeader = 3;
constexpr int16_t kNoSlotIcon = 32595;
constexpr int16_t kFirstSlotCheck = 15;

void SetButtons(int16_t dialId) {
  DGSetItemText(dialId, DG_OK, "OK");
  DGSetItemText(dialId, DG_CANCEL, FreeFormText(kFreeFormItemTextList, 1).GetText());
}

void SetTitle(int16_t dialId, int32_t entry) {
  DGSetDialogTitle(dialId, FreeFormText(kFreeFormTitleList, entry).GetText());
}

// The hole and cut-plane lists: a check box and an icon per slot, over a table of kinds.
struct SlotList {
  int32_t* table;
  int32_t count;
  int16_t (*icon)(int32_t kind);  // 0 for a kind that is no hole or plane
};

// Kinds 0 to 2 map to consecutive icons, so kind 2 gives 32598. The answer 0 also tells the slot
// list that the slot is empty.
int16_t HoleIcon(int32_t kind) { return kind >= 0 && kind <= 2 ? static_cast<int16_t>(32596 + kind) : 0; }

// The two numberings of a side share an icon: 0 and 10 both give 32605.
int16_t CutPlaneIcon(int32_t kind) {
  if (kind == 0 || kind == 10)
    return 32605;
  if (kind == 1 || kind == 11)
    return 32606;
  return 0;
}

// Check boxes and icons alternate from item 15: slot 3 has its check box at 21 and its icon at 22.
int16_t SlotCheck(int32_t slot) { return static_cast<int16_t>(kFirstSlotCheck + 2 * slot); }

// Works directly on the caller's table, but writes to it only at a close with OK, so a cancel
// leaves every kind as it was.
int16_t SlotListCallback(const SlotList& list, int16_t message, int16_t dialId, int16_t item) {
  switch (message) {
    case DG_MSG_INIT:
      SetTitle(dialId, 2);
      SetButtons(dialId);
      for (int16_t button = 6; button <= 10; ++button) {
        DGSetItemValLong(dialId, button, 0);
        DGDisableItem(dialId, button);
      }
      ShowSelectionHeader(dialId, kHeader, SelectedElementCount, SelectedShapeCount);
      // A slot with a known kind starts checked with its icon. Any other slot starts unchecked and
      // disabled, so the user can remove entries but not add them.
      for (int32_t slot = 0; slot < list.count; ++slot) {
        const int16_t icon = list.icon(list.table[slot]);
        DGSetItemValLong(dialId, SlotCheck(slot), icon != 0 ? 1 : 0);
        DGSetItemIcon(dialId, static_cast<int16_t>(SlotCheck(slot) + 1), icon != 0 ? icon : kNoSlotIcon);
        if (icon == 0)
          DGDisableItem(dialId, SlotCheck(slot));
      }
      DGSetFocus(dialId, DG_NO_ITEM);
      DGSetDialogSize(dialId, 0, 332, 364, 0, true);
      return 0;
    case DG_MSG_CHANGE: {
      // Reverses SlotCheck: item 21 gives slot 3, while 22 has an odd offset and is an icon. The
      // lower bound is needed because item 13 has an even offset but would give slot -1.
      const int32_t slot = (item - kFirstSlotCheck) / 2;
      if (item < kFirstSlotCheck || (item - kFirstSlotCheck) % 2 != 0 || slot >= list.count)
        return 0;
      const int16_t iconItem = static_cast<int16_t>(item + 1);
      // Unchecking changes only the icon. The kind is still in the table, so checking the box
      // again brings the right icon back.
      if (DGGetItemValLong(dialId, item) == 0)
        DGSetItemIcon(dialId, iconItem, kNoSlotIcon);
      else if (const int16_t icon = list.icon(list.table[slot]); icon != 0)
        DGSetItemIcon(dialId, iconItem, icon);
      return 0;
    }
    case DG_MSG_CLICK:
      if (item == DG_OK || item == DG_CANCEL)
        return item;
      if (item == 11)
        OpenToolManual();
      else if (item == 12)
        ShowAboutPicture();
      return 0;
    case DG_MSG_CLOSE:
      // Every unchecked slot becomes -1, including those that were already empty and held some
      // other value. Checked slots keep their kind.
      if (item == DG_OK)
        for (int32_t slot = 0; slot < list.count; ++slot)
          if (DGGetItemValLong(dialId, SlotCheck(slot)) == 0)
            list.table[slot] = -1;
      return item;
    default:
      return 0;
  }
}

}  // namespace

int16_t AboutPictureCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT:
      SetTitle(dialId, 1);
      SetButtons(dialId);
      DGSetDialogSize(dialId, 0, 380, 350, 0, true);
      return 0;
    case DG_MSG_CLICK:
      DGAbortModalDialog(dialId);
      return item;
    case DG_MSG_CLOSE:
      return item;
    default:
      return 0;
  }
}

int16_t EditModeDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  constexpr int16_t kPicture = 5, kEditMode = 7, kNormalView = 8;
  switch (message) {
    case DG_MSG_INIT:
      SetTitle(dialId, 3);
      SetButtons(dialId);
      // Pairs of dialog item and text entry; the first names the pair type and the others take it
      // over.
      for (auto [target, entry] : {std::pair<int16_t, int32_t>{kEditMode, 12}, {kNormalView, 13}, {9, 14}, {10, 15}})
        DGSetItemText(dialId, target, FreeFormText(kFreeFormItemTextList, entry).GetText());
      ShowSelectionHeader(dialId, kHeader, SelectedElementCount, SelectedShapeCount);
      DGSetItemValLong(dialId, kNormalView, 1);
      DGSetItemValLong(dialId, kEditMode, 0);
      DGSetItemPicture(dialId, kPicture, 32536);
      DGSetFocus(dialId, DG_NO_ITEM);
      DGSetDialogSize(dialId, 0, 332, 446, 0, true);
      return 0;
    case DG_MSG_CHANGE:
      // The two choices exclude each other, and the picture follows the one clicked.
      if (item == kEditMode || item == kNormalView) {
        DGSetItemValLong(dialId, kEditMode, item == kEditMode ? 1 : 0);
        DGSetItemValLong(dialId, kNormalView, item == kNormalView ? 1 : 0);
        DGSetItemPicture(dialId, kPicture, item == kEditMode ? 32537 : 32536);
      }
      return 0;
    case DG_MSG_CLICK:
      return item == DG_OK || item == DG_CANCEL ? item : 0;
    case DG_MSG_CLOSE:
      // Reading kNormalView is enough, since exactly one of the two is on. After a cancel the
      // caller's bool keeps its old value.
      if (item == DG_OK && userData != 0)
        *reinterpret_cast<bool*>(userData) = DGGetItemValLong(dialId, kNormalView) == 0;
      return item;
    default:
      return 0;
  }
}

int16_t HoleDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  return SlotListCallback(SlotList{HoleTable, kHoleSlots, HoleIcon}, message, dialId, item);
}

int16_t CutPlaneDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  return SlotListCallback(SlotList{CutPlaneTable, kCutPlaneSlots, CutPlaneIcon}, message, dialId, item);
}

int16_t RotateDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  constexpr int16_t kAngle = 5;
  switch (message) {
    case DG_MSG_INIT:
      SetButtons(dialId);
      // The angle is kept in radians but shown in degrees: a quarter turn, about 1.5708, appears
      // as 90 and is converted back on OK.
      DGSetItemValDouble(dialId, kAngle, RotationState.angle * kRadToDeg);
      DGSetFocus(dialId, kAngle);
      DGSetDialogSize(dialId, 0, 226, 95, 0, true);
      return 0;
    case DG_MSG_CLICK:
      return item == DG_OK || item == DG_CANCEL ? item : 0;
    case DG_MSG_CLOSE:
      if (item == DG_OK) {
        RotationState.flag = false;
        RotationState.angle = DGGetItemValDouble(dialId, kAngle) * kDegToRad;
      }
      return item;
    default:
      return 0;
  }
}

int16_t CutDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  constexpr int16_t kDeleteFront = 7, kDeleteBack = 8, kSplit = 9;
  bool* choice = reinterpret_cast<bool*>(userData);
  switch (message) {
    case DG_MSG_INIT:
      SetTitle(dialId, 2);
      SetButtons(dialId);
      DGSetItemText(dialId, kDeleteFront, FreeFormText(kFreeFormItemTextList, 30).GetText());
      DGSetItemText(dialId, kDeleteBack, FreeFormText(kFreeFormItemTextList, 31).GetText());
      DGSetItemText(dialId, kSplit, FreeFormText(kFreeFormItemTextList, 32).GetText());
      ShowSelectionHeader(dialId, kHeader, SelectedElementCount, SelectedShapeCount);
      // The defaults are written as soon as the dialog opens, so a cancel leaves (true, false) in
      // the caller's bools. The caller must tell a cancel by the dialog's answer, not by these
      // values.
      if (choice != nullptr) {
        choice[0] = true;
        choice[1] = false;
      }
      DGSetItemValLong(dialId, kDeleteFront, 1);
      DGSetFocus(dialId, DG_NO_ITEM);
      DGSetDialogSize(dialId, 0, 280, 212, 0, true);
      return 0;
    case DG_MSG_CLICK:
      return item == DG_OK || item == DG_CANCEL ? item : 0;
    case DG_MSG_CLOSE:
      if (item == DG_OK && choice != nullptr) {
        // kDeleteBack is not read: it is the case where both bools come out false.
        choice[0] = DGGetItemValLong(dialId, kDeleteFront) != 0;
        choice[1] = DGGetItemValLong(dialId, kSplit) != 0;
      }
      return item;
    default:
      return 0;
  }
}

int16_t MessageDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  constexpr int16_t kHelp = 3, kText = 5;
  switch (message) {
    case DG_MSG_INIT: {
      // The user data must point to a 16-bit number that is still alive at init; a null pointer
      // selects entry 0.
      const int16_t number = userData != 0 ? *reinterpret_cast<const int16_t*>(userData) : 0;
      DGSetItemText(dialId, DG_OK, "OK");
      DGSetItemText(dialId, kText, FreeFormText(kFreeFormMessageList, number).GetText());
      // Cancel is hidden because a message has nothing to refuse, yet the click branch still
      // accepts it as an end.
      DGHideItem(dialId, DG_CANCEL);
      DGSetDialogSize(dialId, 0, 330, 140, 0, true);
      return 0;
    }
    case DG_MSG_CLICK:
      if (item == DG_OK || item == DG_CANCEL)
        return item;
      if (item == kHelp) {
        OpenToolManual();
        // Asking for help also ends the message, as if OK had been clicked.
        return DG_OK;
      }
      return 0;
    case DG_MSG_CLOSE:
      return item;
    default:
      return 0;
  }
}
