/*
 * Shows, hides and enables a modeless palette through its dialog id; while that id is 0 or its
 * dialog is closed, these calls do nothing.
 */
#include "common/ToolboxPalette.h"

#include "host/dg/DG.h"

namespace {

bool IsOpen(int16_t dialogId) { return dialogId != 0 && DGIsDialogOpen(dialogId); }

}  // namespace

void ToolboxPalette::Reset() {
  dialogId = 0;
  firstOpen = true;
  mode = 0;
}

void ToolboxPalette::EnableItems(bool enable) {
  if (!IsOpen(dialogId))
    return;
  if (enable)
    DGEnableItem(dialogId, DG_ALL_ITEMS);
  else
    DGDisableItem(dialogId, DG_ALL_ITEMS);
}

void ToolboxPalette::SetHidden(bool hide) {
  if (!IsOpen(dialogId))
    return;
  if (!hide) {
    DGShowModelessDialog(dialogId);
    UpdateMenuTexts();
  } else if (DGIsModelessDialogVisible(dialogId) == 1) {
    DGHideModelessDialog(dialogId);
    UpdateMenuTexts();
  }
}

void ToolboxPalette::Toggle() {
  if (!IsOpen(dialogId))
    return;
  // A visible palette passes true and gets hidden; SetHidden also updates the menu texts.
  SetHidden(DGIsModelessDialogVisible(dialogId) == 1);
}
