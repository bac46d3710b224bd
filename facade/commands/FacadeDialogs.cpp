/*
 * Runs the facade commands' dialogs, the progress palette and the choice of a result file. The
 * modal handlers set their items when a dialog opens and, except for the modify choice, store the
 * answers in the shared FacadeDialogs record when it closes, so a command reads them there after
 * the Run function returns. The modify dialog writes to a variable of its caller instead. All
 * texts are looked up by dialog id in one table, with the language offset added to the string
 * list.
 */
#include "facade/commands/FacadeDialogs.h"

#include <iterator>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/text/ZR_String.h"
#include "common/pictures/ZR_Pictures.h"
#include "common/services/FreeFormServices.h"
#include "host/glue/HostCalls.h"
#include "host/dg/DG.h"

FacadeDialogValues FacadeDialogs;

namespace {

struct ItemText {
  int16_t item, entry;
};

// Links dialog items to entries of the title and item string lists. Unused places in items are
// zero, and SetFacadeDialogTexts skips item 0.
struct DialogTexts {
  int16_t resId;
  int16_t titleEntry;  // 0: none
  ItemText items[4];
};

constexpr DialogTexts kTexts[] = {
    {kProgressPalette, 0, {{1, 2}}},
    {kRealCoordinatesDialog, 2, {{2, 1}}},
    {kDeleteOptionsDialog, 3, {{2, 1}, {4, 3}, {5, 4}, {7, 5}}},
    {kAlignmentKindDialog, 5, {{2, 1}, {4, 8}, {5, 9}}},
    {kAlignmentLengthsDialog, 5, {{2, 1}, {3, 10}, {5, 11}}},
    {kModifyAlignmentDialog, 5, {{2, 1}, {3, 12}, {4, 13}}},
};

// The edits of the co-ordinates (x then y of A..D) and of the lengths L1..L5.
constexpr int16_t kCoordinateItems[8] = {4, 6, 9, 11, 14, 16, 19, 21};
// Item numbers in the order L1 to L5; the order must match FacadeDialogs.lengths, because both are
// walked with one index.
constexpr int16_t kLengthItems[5] = {4, 6, 7, 8, 9};

// Items 1 and 2 close the dialog with their own number; 0 keeps it open for a click on anything
// else.
int16_t CloseOnButton(int16_t item) { return item == 1 || item == 2 ? item : 0; }

struct RealCoordinatesHandler : ZR_DialogHandler<RealCoordinatesHandler> {
  void OnInit() {
    SetFacadeDialogTexts(dialId, kRealCoordinatesDialog);
    for (int k = 0; k < 8; ++k)
      DGSetItemValDouble(dialId, kCoordinateItems[k], FacadeDialogs.realCoordinates[k]);
  }
  void OnClose() {
    for (int k = 0; k < 8; ++k)
      FacadeDialogs.realCoordinates[k] = DGGetItemValDouble(dialId, kCoordinateItems[k]);
  }
  int16_t OnClick() { return CloseOnButton(item); }
};

struct DeleteOptionsHandler : ZR_DialogHandler<DeleteOptionsHandler> {
  void OnInit() {
    SetFacadeDialogTexts(dialId, kDeleteOptionsDialog);
    DGSetItemValLong(dialId, 4, 1);
    DGSetItemValLong(dialId, 7, 1);
  }
  void OnClose() {
    // Item 4 stands for deleting inside, so the stored flag is its opposite: a value of 1 gives
    // deleteOutside 0.
    FacadeDialogs.deleteOutside = DGGetItemValLong(dialId, 4) == 0 ? 1 : 0;
    FacadeDialogs.substitute = DGGetItemValLong(dialId, 7) != 0 ? 1 : 0;
  }
  int16_t OnClick() { return CloseOnButton(item); }
};

struct AlignmentKindHandler : ZR_DialogHandler<AlignmentKindHandler> {
  void OnInit() {
    SetFacadeDialogTexts(dialId, kAlignmentKindDialog);
    DGSetItemValLong(dialId, 4, 1);
  }
  // Item 4 selected gives kind 0, which AlignmentPointPairs treats as horizontal; otherwise the
  // kind is 1.
  void OnClose() { FacadeDialogs.alignmentKind = DGGetItemValLong(dialId, 4) != 0 ? 0 : 1; }
  int16_t OnClick() { return CloseOnButton(item); }
};

struct AlignmentLengthsHandler : ZR_DialogHandler<AlignmentLengthsHandler> {
  void OnInit() {
    SetFacadeDialogTexts(dialId, kAlignmentLengthsDialog);
    for (int k = 0; k < 5; ++k)
      DGSetItemValDouble(dialId, kLengthItems[k], FacadeDialogs.lengths[k]);
  }
  void OnClose() {
    for (int k = 0; k < 5; ++k)
      FacadeDialogs.lengths[k] = DGGetItemValDouble(dialId, kLengthItems[k]);
  }
  int16_t OnClick() { return CloseOnButton(item); }
};

// The dialog's record is the caller's choice: 0, 1 or 2.
struct ModifyAlignmentHandler : ZR_DialogHandler<ModifyAlignmentHandler, int32_t> {
  void OnInit() { SetFacadeDialogTexts(dialId, kModifyAlignmentDialog); }
  int16_t OnClick() {
    // A reference to the caller's variable, passed as the dialog's user data, so the assignments
    // below reach RunModifyAlignmentDialog directly.
    int32_t& choice = dialog;
    // "Move node..." closes the dialog as OK does.
    if (item == 2) { choice = 0; return 2; }
    if (item == 3) { choice = 1; return 3; }
    if (item == 4) { choice = 2; return 1; }
    return 0;
  }
};

}  // namespace

void SetFacadeDialogTexts(int16_t dialId, int16_t resId) {
  for (const DialogTexts& texts : kTexts) {
    if (texts.resId != resId)
      continue;
    if (texts.titleEntry != 0)
      DGSetDialogTitle(dialId, ZR_GetLangString(static_cast<int16_t>(kFacadeTitleList + ZR_LanguageOffset), texts.titleEntry).GetText());
    for (const ItemText& item : texts.items)
      if (item.item != 0)
        DGSetItemText(dialId, item.item, ZR_GetLangString(static_cast<int16_t>(kFacadeItemList + ZR_LanguageOffset), item.entry).GetText());
  }
}

bool RunRealCoordinatesDialog() { return ZR_ModalDialog(kRealCoordinatesDialog, RealCoordinatesHandler::Callback, 0, nullptr); }
bool RunDeleteOptionsDialog() { return ZR_ModalDialog(kDeleteOptionsDialog, DeleteOptionsHandler::Callback, 0, nullptr); }
bool RunAlignmentKindDialog() { return ZR_ModalDialog(kAlignmentKindDialog, AlignmentKindHandler::Callback, 0, nullptr); }
bool RunAlignmentLengthsDialog() { return ZR_ModalDialog(kAlignmentLengthsDialog, AlignmentLengthsHandler::Callback, 0, nullptr); }

int32_t RunModifyAlignmentDialog() {
  int32_t choice = 0;
  // The dialog's own result is ignored; choice starts at 0, so closing without one of the handled
  // buttons counts as Cancel.
  ZR_ModalDialog(kModifyAlignmentDialog, ModifyAlignmentHandler::Callback, reinterpret_cast<DGUserData>(&choice), nullptr);
  return choice;
}

// --- Progress palette ------------------------------------------------------------------------------------

int16_t FacadeProgressPalette = 0;

namespace {

// No message handler: the host's palette messages have nothing to do while a picture is worked on.
struct ProgressPaletteHandler : ZR_DialogHandler<ProgressPaletteHandler> {
  void OnInit() {
    HostPaletteRegister(dialId, nullptr, 1);
    DGSetFocus(dialId, DG_NO_ITEM);
  }
  void OnClose() {
    // Clearing the id here covers every way the palette can close, so OpenProgressPalette can
    // create a new one next time.
    FacadeProgressPalette = 0;
    HostPaletteUnregister(dialId);
  }
};

}  // namespace

GSErrCode OpenProgressPalette() {
  // The id alone is not enough: the host is asked too whether that dialog is still open.
  if (FacadeProgressPalette != 0 && DGIsDialogOpen(FacadeProgressPalette))
    return NoError;
  int32_t previous = 0;
  // The resource module is switched only for the creation and restored before the result is
  // tested, so the failure return leaves the previous module active as well.
  HostResourceModuleActivate(&previous);
  FacadeProgressPalette = DGModelessInit(kProgressPalette, ProgressPaletteHandler::Callback, 0, 1);
  HostResourceModuleRestore(previous);
  if (FacadeProgressPalette == 0)
    return kProgressPaletteNotCreated;
  // The palette gets its texts here, once its creation has succeeded, whereas the modal dialogs
  // set theirs in OnInit.
  SetFacadeDialogTexts(FacadeProgressPalette, kProgressPalette);
  return NoError;
}

void CloseProgressPalette() { CloseInputPalette(FacadeProgressPalette); }

// --- Result file ---------------------------------------------------------------------------------------

namespace {

// Indexed by picture kind, 1 to 11; place 0 is not a kind and is never offered.
constexpr const char* kKindExtensions[12] = {"", "bmp", "gif", "tiff", "jpg", "pict", "sgi", "psd", "png", "pnt", "tga", "qti"};
constexpr int32_t kDefaultKinds[] = {1, 4, 3, 7, 8, 5};
constexpr int32_t kFirstTypeDescription = 3;  // entries 3.. of the file list: the kinds' descriptions

}  // namespace

void BuildSaveTypeList(const int32_t* kinds, int32_t count, const char* currentName, ZR_List<ZR_Dlg_Save_Type>& out) {
  int32_t current = 0;
  if (currentName != nullptr) {
    ZR_Location name;
    name.SetPath(currentName);
    current = ZR_ImageTypeFromExtension(name.GetExtension().GetText());
  }
  if (kinds == nullptr) {
    kinds = kDefaultKinds;
    count = static_cast<int32_t>(std::size(kDefaultKinds));
  }
  const int16_t list = static_cast<int16_t>(kFacadeFileList + ZR_LanguageOffset);
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = kinds[i];
    // Skips kinds that would index outside kKindExtensions.
    if (kind < 1 || kind > 11)
      continue;
    // Descriptions follow the order of kKindExtensions from entry 3 on: kind 4, jpg, uses entry 3
    // + 4 - 1 = 6.
    ZR_String description = ZR_GetLangString(list, kFirstTypeDescription + kind - 1);
    // Position 0 puts the current kind in front and -1 appends: with a png name the default list
    // becomes png, bmp, jpg, tiff, psd, pict.
    out.Insert(ZR_Dlg_Save_Type(description.GetText(), kKindExtensions[kind]), kind == current ? 0 : -1);
  }
}

bool ChooseResultFile(ZR_String& path) {
  ZR_String name = ZR_GetLangString(static_cast<int16_t>(kFacadeFileList + ZR_LanguageOffset), 2);
  int32_t length = name.GetLength();
  // One trailing backslash is dropped before the name's extension is read; the length test keeps
  // an empty name from being indexed at -1.
  if (length > 0 && name.GetText()[length - 1] == '\\')
    name = name.Mid(0, length - 1);
  ZR_List<ZR_Dlg_Save_Type> types;
  BuildSaveTypeList(nullptr, 0, name.GetText(), types);
  return ZR_SaveAsLibPartDialog(path, types, name);
}
