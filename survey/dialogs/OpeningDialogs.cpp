// The window dialog (32504) and the door dialog (32505, inserting or modifying): six lengths kept in step
// (head height = height + sill), the check box, the name or an opening of the project taken from the
// pop-up, and the library part.
#include <cstring>
#include <string>

#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/services/SurveyServices.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "panels/shell/HostAccess.h"
#include "survey/SurveyState.h"
#include "survey/commands/OpeningCatalogue.h"
#include "survey/dialogs/SurveyDialogs.h"

namespace {

namespace Text {
// Indexes into the survey text list of the current language. The window dialog's title has no
// constant here, because Init takes its index from SurveyDialog.openingTitle.
constexpr int32_t Ok = 1, Cancel = 2, InsertDoors = 18, ModifyDoors = 19, LibraryPart = 20, Name = 23;
constexpr int32_t Parameters = 24, Reset = 25;
}  // namespace Text

// Items 4 to 9 are the six lengths and map in order to SurveyDialog.values[0] to values[5], so
// values[2] is the width in item 6 and values[5] the sill in item 9. Renumbering an item breaks
// that mapping in both Init and Accept.
constexpr int16_t kFirstValue = 4, kCheck = 10, kName = 11, kPopUp = 12;
constexpr int16_t kThickness = 4, kWidth = 6, kHeight = 7, kHead = 8, kSill = 9;

// Selects between the two item layouts. Items 21 and 22 are the swing buttons in the door dialogs
// but the part name and its reset in the window dialog, so code that touches them as swing must
// test doors first. The modify flag makes a difference only together with doors.
struct OpeningForm {
  bool doors;
  bool modify;
  int16_t partItem() const { return doors ? 24 : 21; }
  int16_t resetItem() const { return doors ? 25 : 22; }
};

// The name the modify form was opened with: given back, it changes nothing.
char openedName[64] = {};

void SetText(int16_t dialId, int16_t item, int32_t index) {
  DGSetItemText(dialId, item,
                ZR_GetLangString(static_cast<int16_t>(SurveyDialogTextList + ZR_LanguageOffset), index).GetText());
}

void ShowPartName(int16_t dialId, const OpeningForm& form, const char* id) {
  char name[256];
  LibPartNameFromId(id, name);
  DGSetItemText(dialId, form.partItem(), name);
}

// Exactly one of the two buttons is set: a swing of 49 sets item 21, a swing of 50 sets item 22.
void SetSwingChoice(int16_t dialId, int32_t swing) {
  DGSetItemValLong(dialId, 21, swing <= 49 ? 1 : 0);
  DGSetItemValLong(dialId, 22, swing <= 49 ? 0 : 1);
}

// The catalogue entry's values into the items; the distance keeps its own.
void TakeEntry(int16_t dialId, const OpeningForm& form, const OpeningCatalogueEntry& entry, bool withName) {
  // False when the name was typed by the user, whose text then stays as it is in the field.
  if (withName)
    DGSetItemText(dialId, kName, entry.name);
  ShowPartName(dialId, form, entry.libPart);
  DGSetItemValDouble(dialId, kThickness, entry.thickness);
  DGSetItemValDouble(dialId, kWidth, entry.width);
  DGSetItemValDouble(dialId, kHeight, entry.height);
  // The head height is computed from the entry's height and sill: 2.0 with a sill of 0.9 shows
  // 2.9.
  DGSetItemValDouble(dialId, kHead, entry.height + entry.sill);
  DGSetItemValDouble(dialId, kSill, entry.sill);
  DGSetItemValLong(dialId, kCheck, entry.negativeKind);
  if (form.doors) {
    // For doors this field carries the entry's swing back to the caller, and Accept replaces it
    // with -1 for a name outside the catalogue. For windows the same field is the title index,
    // hence the guard.
    SurveyDialog.openingTitle = entry.swing;
    SetSwingChoice(dialId, entry.swing);
  }
}

bool NameInCatalogue(int16_t dialId, int32_t& index) {
  char name[64];
  DGGetItemText(dialId, kName, name, sizeof name);
  return FindCatalogueName(name, index);
}

// Insertion: a catalogue door's name fixes its dimensions, kind and swing.
void GreyCatalogueDoor(int16_t dialId) {
  int32_t index = -1;
  const bool taken = NameInCatalogue(dialId, index);
  // Item 5, the distance, is not in the list and stays editable even for a catalogue door. The
  // else branch opens the items again as soon as the name stops matching.
  for (int16_t item : {kThickness, kWidth, kHeight, kHead, kSill, kCheck, int16_t{21}, int16_t{22}}) {
    if (taken)
      DGDisableItem(dialId, item);
    else
      DGEnableItem(dialId, item);
  }
}

void Init(int16_t dialId, const OpeningForm& form) {
  DGSetDialogTitle(dialId, ZR_GetLangString(static_cast<int16_t>(SurveyDialogTextList + ZR_LanguageOffset),
                                            form.doors ? (form.modify ? Text::ModifyDoors : Text::InsertDoors)
                                                       : SurveyDialog.openingTitle)
                               .GetText());
  SetText(dialId, 1, Text::Ok);
  SetText(dialId, 2, Text::Cancel);
  SetText(dialId, 3, Text::LibraryPart);
  SetText(dialId, 18, Text::Name);
  SetText(dialId, 20, Text::Parameters);
  SetText(dialId, form.resetItem(), Text::Reset);
  for (int16_t i = 0; i < 6; ++i)
    DGSetItemValDouble(dialId, static_cast<int16_t>(kFirstValue + i), SurveyDialog.values[i]);
  DGSetItemValLong(dialId, kCheck, SurveyDialog.openingFlag);
  DGSetItemText(dialId, kName, SurveyDialog.name);
  // strncpy writes no terminator when the source fills the count, so the last byte is set
  // separately.
  std::strncpy(openedName, SurveyDialog.name, sizeof openedName - 1);
  openedName[sizeof openedName - 1] = '\0';
  DGSetItemText(dialId, form.partItem(), "");
  // In these dialogs the note field holds a library part identifier, not a remark; the item shows
  // the part's name instead.
  if (SurveyDialog.note[0] != '\0')
    ShowPartName(dialId, form, SurveyDialog.note);
  if (form.doors) {
    DGSetItemValLong(dialId, 21, SurveyDialog.slotA);
    DGSetItemValLong(dialId, 22, SurveyDialog.slotB);
  }
  // The name gets the focus except when modifying a door.
  if (!form.modify || !form.doors)
    DGSetFocus(dialId, kName);
  DGPopUpDeleteItem(dialId, kPopUp, DG_ALL_ITEMS);
  DGPopUpInsertItem(dialId, kPopUp, DG_POPUP_BOTTOM);
  // Entry 1 is blank and stays selected at the start, so opening the dialog applies no catalogue
  // values. Catalogue index i therefore sits at entry i + 2.
  DGPopUpSetItemText(dialId, kPopUp, 1, "");
  for (int32_t i = 0; SurveyCatalogue.entries != nullptr && i < SurveyCatalogue.count; ++i) {
    DGPopUpInsertItem(dialId, kPopUp, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(dialId, kPopUp, static_cast<int16_t>(i + 2), SurveyCatalogue.entries[i].name);
  }
  DGPopUpSelectItem(dialId, kPopUp, 1);
  if (form.doors && !form.modify)
    GreyCatalogueDoor(dialId);
}

// Keeps head = height + sill after an edit. With height 2.0 and sill 0.5 the head is 2.5; typing a
// head of 2.8 then moves the sill to 0.8 and leaves the height alone.
void Change(int16_t dialId, int16_t item, const OpeningForm& form) {
  if (item == kHeight || item == kSill)
    DGSetItemValDouble(dialId, kHead, DGGetItemValDouble(dialId, kHeight) + DGGetItemValDouble(dialId, kSill));
  else if (item == kHead)
    DGSetItemValDouble(dialId, kSill, DGGetItemValDouble(dialId, kHead) - DGGetItemValDouble(dialId, kHeight));
  else if (item == kPopUp) {
    // Entry 2 is catalogue index 0. The blank entry and positions beyond the current count are
    // ignored.
    const int16_t entry = DGPopUpGetSelected(dialId, kPopUp);
    if (entry >= 2 && SurveyCatalogue.entries != nullptr && entry - 2 < SurveyCatalogue.count)
      TakeEntry(dialId, form, SurveyCatalogue.entries[entry - 2], true);
  } else if (item == kName && form.doors) {
    char name[64];
    DGGetItemText(dialId, kName, name, sizeof name);
    int32_t index = -1;
    // When modifying, typing the opened name again must not load the catalogue values over the
    // dimensions of the existing door. In the window dialog typed names are not looked up at all;
    // only the pop-up fills the items.
    if (!(form.modify && std::strcmp(name, openedName) == 0) && FindCatalogueName(name, index))
      TakeEntry(dialId, form, SurveyCatalogue.entries[index], false);
  }
  // Runs after a change to any item, since both typing and the pop-up can alter the name.
  if (form.doors && !form.modify)
    GreyCatalogueDoor(dialId);
}

void ChooseLibraryPart(int16_t dialId, const OpeningForm& form) {
  // Cleared before the chooser runs, so a chooser that returns an error leaves no part, and Accept
  // then stores an empty identifier.
  DGSetItemText(dialId, form.partItem(), "");
  int32_t index = SurveyDialog.chooserPart;
  if (ZR_ChooseLibPartFromSettings(&index, nullptr, form.doors ? 5 : 4, 0, true) != NoError)
    return;
  // Remembered in the shared block so that the next chooser starts from this part.
  SurveyDialog.chooserPart = index;
  ZR_String name;
  if (GetLibPartNameChecked(index, name))
    DGSetItemText(dialId, form.partItem(), name.GetText());
}

void Accept(int16_t dialId, const OpeningForm& form) {
  for (int16_t i = 0; i < 6; ++i)
    SurveyDialog.values[i] = DGGetItemValDouble(dialId, static_cast<int16_t>(kFirstValue + i));
  SurveyDialog.openingFlag = DGGetItemValLong(dialId, kCheck);
  DGGetItemText(dialId, kName, SurveyDialog.name, sizeof SurveyDialog.name);
  SurveyDialog.name[sizeof SurveyDialog.name - 1] = '\0';
  const ZR_String part = ZR_GetItemText(dialId, form.partItem());
  ZR_String id;
  // The item shows a name while the caller needs the identifier, so the name is looked up again.
  // An empty or unknown name gives an empty identifier.
  if (part.GetLength() > 0 && ZR_GetLibPartIdByName(part.GetText(), 0, id)) {
    std::strncpy(SurveyDialog.note, id.GetText(), sizeof SurveyDialog.note - 1);
    SurveyDialog.note[sizeof SurveyDialog.note - 1] = '\0';
  } else {
    SurveyDialog.note[0] = '\0';
  }
  if (form.doors) {
    SurveyDialog.slotA = DGGetItemValLong(dialId, 21);
    SurveyDialog.slotB = DGGetItemValLong(dialId, 22);
    int32_t index = -1;
    // A known name keeps the swing that TakeEntry stored, or the value the caller had set if no
    // entry was taken.
    if (!FindCatalogueName(SurveyDialog.name, index))
      SurveyDialog.openingTitle = -1;
  }
}

int16_t OpeningDialog(int16_t message, int16_t dialId, int16_t item, const OpeningForm& form) {
  switch (message) {
    case DG_MSG_INIT: Init(dialId, form); return 0;
    case DG_MSG_CHANGE: Change(dialId, item, form); return 0;
    case DG_MSG_CLICK:
      if (item == 1 || item == 2 || item == DG_CLOSEBOX)
        return item;
      if (item == 3)
        ChooseLibraryPart(dialId, form);
      else if (item == form.resetItem())
        DGSetItemText(dialId, form.partItem(), "");
      return 0;
    case DG_MSG_CLOSE:
      // Items are copied back only for OK. After a cancel the lengths, name and part keep their
      // old values, though openingTitle and chooserPart may already have changed while the dialog
      // was open.
      if (item == 1)
        Accept(dialId, form);
      return item;
    default: return 0;
  }
}

}  // namespace

int16_t WindowsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  return OpeningDialog(message, dialId, item, OpeningForm{false, false});
}

int16_t InsertDoorsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  return OpeningDialog(message, dialId, item, OpeningForm{true, false});
}

int16_t ModifyDoorsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  return OpeningDialog(message, dialId, item, OpeningForm{true, true});
}
