/*
 * Stores the accepted settings globally before any output, because the window, page and list code
 * read them from there; a cancelled dialog ends the command first. List kinds 0 and 1 collect the
 * elements and compute the quantities before anything is written or drawn, while kind 2 goes
 * straight to the export.
 */
#include "takeoff/lists/shell/ListCommand.h"

#include "common/elements/ZR_Elements.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/lists/ExportCommands.h"
#include "takeoff/lists/ListSettingsDialog.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/lists/shell/ListWindowSlots.h"
#include "takeoff/lists/windows/ListWindows.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int32_t kUndoNameEntry = 1;

// One list in a new window, as one undoable step of the user's.
void ListInWindow(int16_t listKind) {
  const ZR_String undoName = TakeoffString(TakeoffUnitList, kUndoNameEntry);
  ZR_BeginUndoCommand(0, 0, undoName.GetText(), false);
  // Closing comes before opening, so that the new list can take a slot that has just been freed.
  if (TakeoffSettings.singleWindow == 1)
    CloseAllListWindows(TakeoffListWindows);
  int32_t slot = -1;
  if (OpenListWindow(TakeoffListWindows, slot)) {
    if (listKind == 0)
      ShowColumnList(slot, &RenderFirstPageInPlan);
    else
      ShowFormattedList(slot, &RenderFirstPageInPlan);
  }
  // Reached also when no window could be opened, so the undo step begun above is closed on both
  // paths.
  ZR_EndUndoCommand();
}

}  // namespace

void TakeoffListCommand(TakeoffData& model) {
  CDlgListSettings dialog;
  if (!dialog.Run(TakeoffSettings))
    return;
  TakeoffSettings = dialog.settings;
  switch (TakeoffSettings.listKind) {
    case 0:
    case 1:
      model.CollectElements();
      model.ComputeQuantities(true);
      if (TakeoffSettings.tabbedText == 1)
        WriteListAsText();
      else
        ListInWindow(TakeoffSettings.listKind);
      break;
    case 2: TakeoffTextExportCommand(); break;
    default: break;
  }
}
