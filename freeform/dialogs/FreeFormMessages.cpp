#include "freeform/dialogs/FreeFormMessages.h"

#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/files/ZR_Location.h"
#include "freeform/dialogs/SmallDialogs.h"

namespace {

// The add-on file's own location with its file name replaced: setting the name on the folder alone would
// replace the folder's name and look beside the folder instead.
ZR_Location ManualLocation() {
  ZR_Location manual = ZR_GetAddOnLocation(false);
  manual.SetFileName("Quorvale.pdf");
  return manual;
}

}  // namespace

ZR_String FreeFormText(int16_t listBase, int32_t entry) {
  return ZR_GetLangString(static_cast<int16_t>(listBase + ZR_LanguageOffset), entry);
}

void FreeFormShowMessage(int16_t number) {
  if (number <= 0)
    return;
  if (number >= kFreeFormFirstDialogMessage) {
    ZR_ModalDialog(kFreeFormMessageDialog, MessageDialogCallback, reinterpret_cast<DGUserData>(&number), nullptr);
    return;
  }
  const ZR_String text = FreeFormText(kFreeFormMessageList, number);
  ZR_Alert(DG_ALERT_ERROR, "", text.GetText(), "");
}

bool FreeFormManualExists() {
  if (ZR_FileExists(ManualLocation()))
    return true;
  FreeFormShowMessage(kMessageManualMissing);
  return false;
}

void FreeFormOpenManual() { ZR_OpenDocument(ManualLocation()); }
