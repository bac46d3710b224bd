// The main palette (32571: Create Stair, Modify Settings, Edit Elements, Save Settings, Slab Driller,
// Online help) and the edit palette (32570: the four element-editing modes). Their push-check items
// spring back once their command ran; while the host has disabled either palette a click only springs
// its item back.
#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_AboutDialog.h"
#include "common/elements/ZR_Elements.h"
#include "common/files/ZR_Location.h"
#include "common/services/FreeFormServices.h"
#include "host/api/APIPalette.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "stairs/commands/StairCommands.h"
#include "stairs/shell/StairShell.h"
#include "stairs/shell/StairTexts.h"

namespace {

constexpr int16_t kAboutPicture = 32568;
constexpr int16_t kCreditsPicture = 32569;

// Worked out on each call, so the list follows the language offset in force at that moment.
int16_t UndoList() { return static_cast<int16_t>(kStairUndoNameList + ZR_LanguageOffset); }

// A main-palette command in its undoable step, named by entry `undoEntry` of the undo-name list.
void RunInStep(int16_t undoEntry, void (*command)()) {
  // The command returns nothing, so the step is closed the same way whether it finished or ended
  // early.
  ZR_BeginUndoCommand(UndoList(), undoEntry, nullptr, false);
  command();
  ZR_EndUndoCommand();
}

void ShowAbout() {
  ZR_Location manual = ZR_GetAddOnLocation(true);
  manual.SetFileName(kStairManualName);
  ZR_ShowAboutDialog(kStairShortName, &manual, 2, kStairProductText, kStairMakerText, kStairDateText, kAboutPicture,
                     kCreditsPicture);
}

// Opens the edit palette, or closes it when it is already open, and keeps item 3 of the main
// palette pressed exactly while it is open.
void ToggleEditPalette(int16_t mainDialog) {
  if (EditPaletteId == 0 || !DGIsDialogOpen(EditPaletteId)) {
    int32_t previous = 0;
    // The add-on's resource module is made active while the dialog is created, and the previous
    // one is put back right after.
    HostResourceModuleActivate(&previous);
    EditPaletteId = DGModelessInit(kStairEditPalette, StairEditPaletteCallback, 0, 1);
    HostResourceModuleRestore(previous);
    StairUpdateTexts();
    // An id of 0 means the palette did not open, so the item is released again.
    DGSetItemValLong(mainDialog, 3, EditPaletteId != 0 ? 1 : 0);
    return;
  }
  CloseInputPalette(EditPaletteId);
  DGSetItemValLong(mainDialog, 3, 0);
}

// The library is prepared before the undo step opens, so that work stays outside the step. Saving
// settings and the about box run without a step.
void RunMainItem(int16_t dialId, int16_t item) {
  switch (item) {
    case 1:
      StairPrepareLibrary();
      RunInStep(1, StairCreate);
      break;
    case 2:
      StairPrepareLibrary();
      RunInStep(2, StairModifySettings);
      break;
    case 3:
      ToggleEditPalette(dialId);
      // Returns past the reset at the end, because this item shows the state of the edit palette
      // and must stay down while it is open.
      return;
    case 4:
      StairPrepareLibrary();
      StairSaveSettings();
      break;
    case 5:
      StairPrepareLibrary();
      RunInStep(7, StairDrillSlab);
      break;
    case 6: ShowAbout(); break;
    default: return;
  }
  DGSetItemValLong(dialId, item, 0);
}

bool EitherPaletteDisabled() { return MainPaletteDisabled || EditPaletteDisabled; }

// The item has already changed its value when the message arrives, so inverting it restores the
// earlier state: a fresh press goes from 1 back to 0, and item 3 released while the edit palette
// is open goes from 0 back to 1.
void SpringBack(int16_t dialId, int16_t item) { DGSetItemValLong(dialId, item, 1 - DGGetItemValLong(dialId, item)); }

}  // namespace

int16_t StairPaletteCallback(int16_t message, int16_t dialId, int16_t item, intptr_t, intptr_t) {
  switch (message) {
    case DG_MSG_INIT:
      HostPaletteRegister(dialId, StairPaletteControl, StairPalette.mode);
      DGSetFocus(dialId, DG_NO_ITEM);
      DGSetDialogSize(dialId, 0, 42, 252, 0, 1);
      return 0;
    case DG_MSG_CLOSE:
      // The edit palette does not outlive the main one.
      CloseInputPalette(EditPaletteId);
      HostPaletteUnregister(dialId);
      // The texts are refreshed once the palette counts as closed, so that the menus offer to show it.
      StairPalette.Reset();
      StairUpdateTexts();
      return 0;
    case DG_MSG_CLICK:
      // The close box looks only at the main palette's own flag, while the command items below are
      // blocked by either flag.
      if (item != DG_CLOSEBOX || MainPaletteDisabled)
        return 0;
      StairPalette.Reset();
      StairUpdateTexts();
      return 2;
    case DG_MSG_CHANGE:
      if (EitherPaletteDisabled()) {
        SpringBack(dialId, item);
        return 0;
      }
      RunMainItem(dialId, item);
      return 0;
    default:
      return 0;
  }
}

GSErrCode StairPaletteControl(int32_t referenceId, int32_t message, intptr_t) {
  // Messages for another palette, or arriving when none is open, are ignored but still answered
  // with NoError.
  if (StairPalette.dialogId == 0 || referenceId != StairPalette.dialogId)
    return NoError;
  switch (message) {
    case APIPalMsg_Close: DGModelessClose(StairPalette.dialogId); break;
    case APIPalMsg_Hide: StairPalette.SetHidden(true); break;
    case APIPalMsg_Show: StairPalette.SetHidden(false); break;
    // Only sets a flag; the callback reads it when an item changes and springs the item back.
    case APIPalMsg_DisableItems: MainPaletteDisabled = true; break;
    case APIPalMsg_EnableItems: MainPaletteDisabled = false; break;
    default: break;
  }
  return NoError;
}

int16_t StairEditPaletteCallback(int16_t message, int16_t dialId, int16_t item, intptr_t, intptr_t) {
  // Item -> element-editing mode and the entry of the undo-name list its step is named by.
  static constexpr int32_t kModes[4] = {1, 4, 2, 3};
  // Item 3, for example, runs mode 2 in a step named by entry 5. Entries 1, 2 and 7 name the main
  // palette's steps.
  static constexpr int16_t kUndoEntries[4] = {3, 4, 5, 6};
  switch (message) {
    case DG_MSG_INIT:
      HostPaletteRegister(dialId, StairEditPaletteControl, 1);
      DGSetFocus(dialId, DG_NO_ITEM);
      return 0;
    case DG_MSG_CLOSE:
      // With the id cleared, the control function ignores further messages and the next press of
      // item 3 opens a new palette.
      EditPaletteId = 0;
      // The main palette may already be gone, so its item 3 is released only while that dialog is
      // open.
      if (StairPalette.dialogId != 0 && DGIsDialogOpen(StairPalette.dialogId))
        DGSetItemValLong(StairPalette.dialogId, 3, 0);
      HostPaletteUnregister(dialId);
      return 1;
    case DG_MSG_CLICK:
      if (item != DG_CLOSEBOX || EditPaletteDisabled)
        return 0;
      EditPaletteId = 0;
      return 2;
    case DG_MSG_CHANGE: {
      if (EitherPaletteDisabled()) {
        SpringBack(dialId, item);
        return 0;
      }
      // Keeps the item within the four entries of both tables, which are read with item - 1.
      if (item < 1 || item > 4)
        return 0;
      const ZR_String name = ZR_GetLangString(UndoList(), kUndoEntries[item - 1]);
      // The edit runs even when no undo step could be opened; the step is closed only if it was.
      const bool opened = HostUndoOpen(name.GetText()) == NoError;
      StairEditElements(kModes[item - 1]);
      if (opened)
        HostUndoClose();
      DGSetItemValLong(dialId, item, 0);
      return 0;
    }
    default:
      return 0;
  }
}

GSErrCode StairEditPaletteControl(int32_t referenceId, int32_t message, intptr_t) {
  if (EditPaletteId == 0 || referenceId != EditPaletteId)
    return NoError;
  switch (message) {
    case APIPalMsg_Close: DGModelessClose(EditPaletteId); break;
    case APIPalMsg_Hide:
      // Hidden only when open and visible, so a repeated hide message does nothing.
      if (DGIsDialogOpen(EditPaletteId) && DGIsModelessDialogVisible(EditPaletteId) == 1)
        DGHideModelessDialog(EditPaletteId);
      break;
    case APIPalMsg_Show:
      if (DGIsDialogOpen(EditPaletteId))
        DGShowModelessDialog(EditPaletteId);
      break;
    case APIPalMsg_DisableItems: EditPaletteDisabled = true; break;
    case APIPalMsg_EnableItems: EditPaletteDisabled = false; break;
    default: break;
  }
  return NoError;
}
