// Opening the main tool palette, apart from the other services: it runs the add-on's own menu-text
// update, which only an add-on (not every program linking the services) defines.
#include "common/services/FreeFormServices.h"

#include "host/glue/HostCalls.h"

void FreeFormOpenPalette(ToolboxPalette& palette, int32_t windowMask, DGDialCallBack callback) {
  palette.mode = windowMask;
  if (palette.dialogId != 0 && DGIsDialogOpen(palette.dialogId))
    return;
  int32_t previous = 0;
  HostResourceModuleActivate(&previous);
  palette.dialogId = DGModelessInit(kToolPaletteResource, callback, 0, 1);
  HostResourceModuleRestore(previous);
  if (palette.dialogId == 0)
    return;
  palette.firstOpen = false;
  palette.UpdateMenuTexts();
}
