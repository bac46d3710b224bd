/*
 * Runs three small modal dialogs and copies the user's choices into the dialog objects. Each Run
 * hands its object to the host as user data; a handler working on that object fills the items,
 * keeps the dialog's number while the window is open and clears it on closing. Choices are read
 * from the items on OK, while the window still exists, so the fields hold them once Run has
 * returned true.
 */
#include "takeoff/lists/ExportDialogs.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "host/dg/DG.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

constexpr int16_t kFirstBox = 6;
constexpr int16_t kFirstExample = 12;
constexpr int16_t kExampleLines = 5;
// Each box's example entry of the Italian list, in item order (internal ID, ID, type, story, formula).
constexpr int32_t kExampleEntries[5] = {9, 10, 11, 12, 15};

void SetMain(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
}
void SetItalian(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, ZR_GetLangString(TakeoffItalianList, entry).GetText());
}

// The call blocks until the dialog closes, so the handler can work on the caller's object through
// its address. Every result but DG_OK comes back as false.
template <typename Dialog>
bool RunModal(int16_t resId, DGDialCallBack callback, Dialog& dialog) {
  int16_t result = 0;
  ZR_ModalDialog(resId, callback, reinterpret_cast<DGUserData>(&dialog), &result);
  return result == DG_OK;
}

struct ExportKindHandler : ZR_DialogHandler<ExportKindHandler, CDlgExportKind> {
  void OnInit() {
    dialog.dialogId = dialId;
    DGSetDialogSize(dialId, 0, 380, 106);
    DGSetFocus(dialId, DG_NO_ITEM);
    SetMain(dialId, 2, 1);
    SetMain(dialId, 3, 149);
    SetMain(dialId, 4, 150);
    DGSetItemValLong(dialId, 3, 1);
  }
  int16_t OnClick() {
    // Radio 3 alone decides: set means the elements' quantities, not set the components', so radio
    // 4 need not be read.
    if (item == DG_OK)
      dialog.elementQuantities = DGGetItemValLong(dialId, 3) != 0;
    return static_cast<int16_t>(ZR_FilterDialogResult(item));
  }
  void OnClose() { dialog.dialogId = 0; }
};

struct MeasureDescriptionsHandler : ZR_DialogHandler<MeasureDescriptionsHandler, CDlgMeasureDescriptions> {
  void OnInit() {
    dialog.dialogId = dialId;
    DGSetDialogTitle(dialId, ZR_GetLangString(TakeoffItalianList, 13).GetText());
    DGSetDialogSize(dialId, 0, 350, 353);
    DGSetFocus(dialId, DG_NO_ITEM);
    SetMain(dialId, 2, 1);
    SetItalian(dialId, 3, 5);
    SetItalian(dialId, 4, 6);
    SetItalian(dialId, 5, 7);
    SetMain(dialId, 6, 78);
    SetMain(dialId, 7, 77);
    SetMain(dialId, 8, 79);
    SetItalian(dialId, 9, 2);
    SetMain(dialId, 10, 96);
    SetItalian(dialId, 11, 8);
    for (int16_t k = 0; k < 5; ++k) {
      DGSetItemValLong(dialId, static_cast<int16_t>(kFirstBox + k), 0);
      DGSetItemText(dialId, static_cast<int16_t>(kFirstExample + k), "");
    }
  }
  void OnChange() {
    if (item >= kFirstBox && item < kFirstBox + 5)
      dialog.Change();
  }
  int16_t OnClick() {
    if (item == DG_OK)
      dialog.Store();
    return static_cast<int16_t>(ZR_FilterDialogResult(item));
  }
  void OnClose() { dialog.dialogId = 0; }
};

struct TextExportFormatHandler : ZR_DialogHandler<TextExportFormatHandler, CDlgTextExportFormat> {
  void OnInit() {
    dialog.dialogId = dialId;
    DGSetDialogTitle(dialId, TakeoffString(TakeoffTitleList, 17).GetText());
    DGSetDialogSize(dialId, 0, 340, 176);
    DGSetFocus(dialId, DG_NO_ITEM);
    SetMain(dialId, 1, 125);
    // Items 3, 6 and 9 are the radios, so k steps over them: 0 to 5 give items 4, 5, 7, 8, 10 and
    // 11, with entries 119 to 124.
    for (int16_t k = 0; k < 6; ++k)
      SetMain(dialId, static_cast<int16_t>(k < 2 ? 4 + k : k < 4 ? 5 + k : 6 + k), 119 + k);
    DGSetItemValLong(dialId, 3, 1);
    DGHideItem(dialId, 2);
  }
  int16_t OnClick() { return dialog.Click(item); }
  void OnClose() { dialog.dialogId = 0; }
};

}  // namespace

bool CDlgExportKind::Run() { return RunModal(ExportKindDialogId, ExportKindHandler::Callback, *this); }

bool CDlgMeasureDescriptions::Run(int32_t exportKind) {
  format = exportKind;
  return RunModal(MeasureDescriptionsDialogId, MeasureDescriptionsHandler::Callback, *this);
}

// Packs the examples of the ticked boxes from the top without gaps. With boxes 6 and 9 ticked,
// entries 9 and 12 go to items 12 and 13, and the second loop goes on from there to blank items 14
// to 16.
void CDlgMeasureDescriptions::Change() {
  int16_t line = kFirstExample;
  for (int16_t k = 0; k < 5; ++k)
    if (DGGetItemValLong(dialogId, static_cast<int16_t>(kFirstBox + k)) != 0)
      SetItalian(dialogId, line++, kExampleEntries[k]);
  for (; line < kFirstExample + kExampleLines; ++line)
    DGSetItemText(dialogId, line, "");
}

// The boxes are read in item order, which is not the order of the fields in the class: type is
// declared first but sits on item 8.
void CDlgMeasureDescriptions::Store() {
  internalId = DGGetItemValLong(dialogId, 6) != 0;
  id = DGGetItemValLong(dialogId, 7) != 0;
  type = DGGetItemValLong(dialogId, 8) != 0;
  story = DGGetItemValLong(dialogId, 9) != 0;
  formula = DGGetItemValLong(dialogId, 10) != 0;
}

bool CDlgTextExportFormat::Run() { return RunModal(TextExportFormatDialogId, TextExportFormatHandler::Callback, *this); }

int16_t CDlgTextExportFormat::Click(int16_t item) {
  // A returned item ends the dialog and 0 keeps it open. Store has to run before DG_OK is
  // returned, while the radios can still be read.
  switch (item) {
    case DG_OK:
      Store();
      return item;
    case DG_CANCEL:
    case DG_CLOSEBOX:  // with item 2 hidden, closing the window is the one way out besides "Save as..."
      return item;
    case 4: case 5: DGSetItemValLong(dialogId, 3, 1); break;
    case 7: case 8: DGSetItemValLong(dialogId, 6, 1); break;
    case 10: case 11: DGSetItemValLong(dialogId, 9, 1); break;
    default: break;
  }
  return 0;
}

void CDlgTextExportFormat::Store() {
  // Radio 9 is not read: with neither 3 nor 6 set the format is 2.
  format = DGGetItemValLong(dialogId, 3) != 0 ? 0 : DGGetItemValLong(dialogId, 6) != 0 ? 1 : 2;
}
