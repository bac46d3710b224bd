/*
 * Passes menu and library registration, palette closing and element deletion on to the host. A
 * dialog id of 0 stands for no palette, so closing twice does nothing the second time.
 */
#include "common/services/FreeFormServices.h"

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "host/glue/HostCalls.h"

GSErrCode FreeFormRegisterWithHost() {
  ZR_LoadLanguage(true);
  GSErrCode err = HostMenuRegister(static_cast<int16_t>(ZR_MenuBase + ZR_LanguageOffset), 0, MenuCode_UserDef, 0);
  // Both registrations run even when the first fails; the OR is 0 only when both succeeded, and
  // two different failures can mix into a code that is neither.
  return err | HostLibraryRegisterEmbedded();
}

void ToolboxPalette::Close() {
  if (dialogId != 0 && DGIsDialogOpen(dialogId))
    DGModelessClose(dialogId);
  dialogId = 0;
  firstOpen = true;
  mode = 0;
}

void CloseInputPalette(int16_t& dialogId) {
  if (dialogId != 0 && DGIsDialogOpen(dialogId))
    DGModelessClose(dialogId);
  dialogId = 0;
}

GSErrCode ZR_DeleteElementByIndex(int32_t type, int32_t index) {
  API_Elem_Head head{};
  head.typeID = type;
  head.index = index;
  return ZR_DeleteElement(head);
}
