/*
 * Carries menu commands and palette manager messages to the host's dialog calls. Showing and
 * hiding meet in SetHidden from either side, and apart from Reset each operation checks dialogId
 * first, so it does nothing while that is 0.
 */
#include "common/addon/ToolboxPalette.h"

#include "host/api/APIPalette.h"
#include "host/dg/DG.h"

namespace {

// The stored id alone does not prove that the dialog is still there, so the host is asked too.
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
  // A visible palette is to be hidden, so its present state is itself the argument.
  SetHidden(DGIsModelessDialogVisible(dialogId) == 1);
}

void ToolboxPalette::AnswerPaletteManager(int32_t referenceId, int32_t message) {
  if (dialogId == 0 || referenceId != dialogId)
    return;
  switch (message) {
    case APIPalMsg_Close:
      DGModelessClose(dialogId);
      break;
    case APIPalMsg_Hide:
    case APIPalMsg_Show:
      SetHidden(message == APIPalMsg_Hide);
      break;
    case APIPalMsg_DisableItems:
    case APIPalMsg_EnableItems:
      EnableItems(message == APIPalMsg_EnableItems);
      break;
    default:
      break;
  }
}
