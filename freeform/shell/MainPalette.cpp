// The main palette 32400: its callback, the host palette manager's messages, the tool its push menus
// choose, About, and the menu texts that follow its visibility and the language.
#include "common/addon/ToolboxPalette.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "common/dialogs/ZR_AboutDialog.h"
#include "common/files/ZR_Location.h"
#include "common/services/FreeFormServices.h"
#include "freeform/commands/ToolRunner.h"
#include "freeform/commands/ToolSeams.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/shell/FreeFormShell.h"
#include "freeform/shell/PaletteTools.h"
#include "host/api/APIPalette.h"
#include "host/glue/HostCalls.h"

namespace {

constexpr int16_t kPaletteItems = 19;
constexpr int16_t kPaletteWidth = 82, kPaletteHeight = 388;
constexpr int16_t kAboutPicture = 32500, kCreditsPicture = 32501;

// The id is tested first, so DG is not asked about dialog 0.
bool PaletteOpen() { return FreeFormPalette.dialogId != 0 && DGIsDialogOpen(FreeFormPalette.dialogId); }

}  // namespace

// Writes the first two item texts of all five menus from the string list of the current language,
// then points the palette's items at that language's help. The first text depends on whether the
// palette is visible at the moment of the call, so this has to run again after a change of
// visibility or language.
void ToolboxPalette::UpdateMenuTexts() {
  const bool visible = dialogId != 0 && DGIsDialogOpen(dialogId) && DGIsModelessDialogVisible(dialogId) == 1;
  // With language offset 3 this is list 32513; its entry 1 serves while the palette is not
  // visible, entry 2 while it is.
  const int16_t list = static_cast<int16_t>(kFreeFormMenuTextList + ZR_LanguageOffset);
  const ZR_String show = ZR_GetLangString(list, visible ? 2 : 1);
  const ZR_String language = ZR_GetLangString(list, 3);
  for (int16_t i = 0; i < 5; ++i) {
    API_MenuItemRef item{};
    item.menuResID = static_cast<int16_t>(ZR_MenuBase + i);
    item.itemIndex = 1;
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item, const_cast<char*>(show.GetText()));
    // The record is cleared again before its second use, since the request expects the unused
    // fields to be zero.
    item = API_MenuItemRef{};
    item.menuResID = static_cast<int16_t>(ZR_MenuBase + i);
    item.itemIndex = 2;
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item, const_cast<char*>(language.GetText()));
  }
  if (dialogId != 0)
    for (int16_t item = 1; item <= kPaletteItems; ++item)
      DGSetItemHelpIndex(dialogId, item, static_cast<int16_t>(ZR_LanguageOffset + 1));
}

// Turns the changed palette item into CurrentTool. Item 6 with entry 3 gives tool 9, and item 9
// with entry 2 gives tool 16.
void FreeFormPaletteTool(int16_t item) {
  const int16_t id = FreeFormPalette.dialogId;
  int32_t entry = 1;
  // These five items stand for one tool each, so no menu entry is read for them and entry stays 1.
  if (item != 4 && item != 5 && item != 12 && item != 13 && item != 14)
    entry = DGPushMenuGetSelected(id, item);
  const int16_t tool = ToolOfPaletteEntry(item, entry);
  // An entry outside a menu's range leaves the tool as it was (none, between commands).
  if (tool != 0 || (item != 6 && item != 9))
    CurrentTool = tool;
}

// Finds the push menu from CurrentTool and clears its check, so it must be called while the tool
// is still set; tool 9, for example, releases item 6. Does nothing when the palette is closed or
// hidden.
void ReleaseToolPushMenu() {
  if (!PaletteOpen() || DGIsModelessDialogVisible(FreeFormPalette.dialogId) != 1 || CurrentTool == 0)
    return;
  if (const int16_t item = PaletteItemOfTool(CurrentTool); item != 0)
    DGPushMenuCheck(FreeFormPalette.dialogId, item, 0);
}

void FreeFormShowAbout() {
  ZR_Location manual = ZR_GetAddOnLocation(false);
  manual.SetFileName("Quorvale.pdf");
  ZR_ShowAboutDialog(kFreeFormName, &manual, 2, kFreeFormVersionTitle, kFreeFormMakerText, kFreeFormDateText,
                     kAboutPicture, kCreditsPicture);
}

GSErrCode FreeFormPaletteMessage(int32_t referenceId, int32_t message, intptr_t) {
  // Messages for another palette, or arriving while none is open, are ignored and still answered
  // with NoError.
  if (FreeFormPalette.dialogId == 0 || referenceId != FreeFormPalette.dialogId)
    return NoError;
  switch (message) {
    case APIPalMsg_Close: DGModelessClose(FreeFormPalette.dialogId); break;
    case APIPalMsg_Hide: FreeFormPalette.SetHidden(true); break;
    case APIPalMsg_Show: FreeFormPalette.SetHidden(false); break;
    case APIPalMsg_DisableItems: FreeFormPalette.EnableItems(false); break;
    case APIPalMsg_EnableItems: FreeFormPalette.EnableItems(true); break;
    default: break;
  }
  return NoError;
}

int16_t FreeFormPaletteCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT:
      // Uses dialId because the menu command sets FreeFormPalette.dialogId to 0 just before
      // opening the palette.
      HostPaletteRegister(dialId, FreeFormPaletteMessage, FreeFormPalette.mode);
      DGSetFocus(dialId, DG_NO_ITEM);
      DGSetDialogSize(dialId, 0, kPaletteWidth, kPaletteHeight, 0, 1);
      return 0;
    case DG_MSG_CLOSE:
      // The palette counts as closed before the menu texts are refreshed, so that the menu offers to show it.
      HostPaletteUnregister(dialId);
      FreeFormPalette.Reset();
      FreeFormPalette.UpdateMenuTexts();
      return 0;
    case DG_MSG_CLICK:
      switch (item) {
        // The close box is the one click answered with its own number; the others return 0 and
        // leave the palette open.
        case DG_CLOSEBOX: return DG_CLOSEBOX;
        case 1: FreeFormShowAbout(); break;
        case 11: RotateShapes(); break;
        case 15: EditPolylines3D(); break;
        case 16: SwitchEditMode(16); break;
        case 19:
          if (FreeFormManualExists())
            FreeFormOpenManual();
          break;
        default: break;
      }
      return 0;
    case DG_MSG_CHANGE:
      // The order matters: the choice sets CurrentTool, the release reads it to find the push
      // menu, and only then does the tool run. Item 7 with entry 2 sets tool 12, unchecks item 7
      // and runs tool 12.
      FreeFormPaletteTool(item);
      ReleaseToolPushMenu();
      if (CurrentTool >= 1 && CurrentTool <= 20)
        RunTool();
      // Back to none, so that a later choice that yields no tool does not run this one again.
      CurrentTool = 0;
      return 0;
    default:
      return 0;
  }
}
