/*
 * Keeps one modeless palette open beside a running plan input and records which of its buttons was
 * clicked. Open designates the palette that PaletteControl may act on; a click stores lastButton
 * and then ends the input, so the value is in place when the command reads it. Closing clears the
 * designation, after which host callbacks do nothing.
 */
#include "panels/dialogs/SearchPalette.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"

SearchPalette CoveringSearchPalette;

namespace {

constexpr int16_t kSearchPaletteId = 32401;

// The open palette the host's callbacks reach; null while none is open.
SearchPalette* designated = nullptr;

GSErrCode PaletteControl(int32_t referenceId, int32_t message, intptr_t) {
  if (designated == nullptr || referenceId != designated->dialogId)
    return NoError;
  switch (message) {
    case 1: DGModelessClose(designated->dialogId); break;
    case 2: DGHideModelessDialog(designated->dialogId); break;
    case 3: DGShowModelessDialog(designated->dialogId); break;
    default: break;
  }
  return NoError;
}

struct SearchPaletteHandler : ZR_DialogHandler<SearchPaletteHandler, SearchPalette> {
  void OnInit() {
    dialog.dialogId = dialId;
    HostPaletteRegister(dialId, &PaletteControl, 0);
    DGSetFocus(dialId, DG_NO_ITEM);
    DGSetDialogSize(dialId, 0, 118, 32);
  }

  int16_t OnClick() {
    if (item == DG_CLOSEBOX)
      return DG_CLOSEBOX;
    if (item >= 1 && item <= 3) {
      dialog.lastButton = item;
      // The pick loop waits in a plan input: ending it lets the command read the button.
      HostInterfaceRequest(HostOps::FourCC("INCA"), nullptr, nullptr);
    }
    return 0;
  }

  void OnClose() {
    HostPaletteUnregister(dialId);
    dialog.dialogId = 0;
    // Another palette may have been designated since; its designation is left alone.
    if (designated == &dialog)
      designated = nullptr;
  }
};

}  // namespace

void SearchPalette::Open(int32_t value) {
  userValue = value;
  lastButton = 0;
  if (dialogId == 0 || !DGIsDialogOpen(dialogId)) {
    // This module's resources must be active while the palette is created; the previous module is
    // put back straight after.
    int32_t previous = 0;
    HostResourceModuleActivate(&previous);
    dialogId = DGModelessInit(kSearchPaletteId, &SearchPaletteHandler::Callback, reinterpret_cast<DGUserData>(this));
    HostResourceModuleRestore(previous);
  }
  designated = this;
  ZR_SetItemsHelpIndex(dialogId);
}

void SearchPalette::Close() {
  if (dialogId != 0 && DGIsDialogOpen(dialogId))
    DGModelessClose(dialogId);
  // OnClose does this only for an open palette, so the id is cleared here for the other case too.
  dialogId = 0;
  userValue = 0;
  lastButton = 0;
  designated = nullptr;
}
