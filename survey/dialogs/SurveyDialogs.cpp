/*
 * Runs the survey's modal dialogs, which exchange their data with the callers through one shared
 * block, SurveyDialog. A caller fills the fields a dialog needs, starts it with RunSurveyDialog
 * and reads the block again once the result says the input was accepted. On the init message a
 * callback puts texts and block values into the items; on the close message it copies the input
 * back, if the closing item accepts it. Dialogs with a note also bracket their life with BeginNote
 * and EndNote and pass messages through NoteMessage before the standard handling.
 */
#include "survey/dialogs/SurveyDialogs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/library/ZR_LibPartQueries.h"
#include "survey/SurveyState.h"

// The meaning of a field depends on the dialog: slotA is an icon in the length dialogs but a label
// number in the triangle dialog. Results must be read before another dialog reuses the block.
SurveyDialogBlock SurveyDialog;

namespace {

// 180 divided by pi. The wall dialog shows degrees while the block holds radians.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Dialog texts used by the dialogs themselves.
namespace Text {
constexpr int32_t Ok = 1, Cancel = 2, Apply = 3, Continue = 5, Erect = 6, RoomName = 7, RenameRoom = 8;
constexpr int32_t PreviousName = 21, NewName = 22, WallConfiguration = 26, NothingClicked = 27, Warning = 28;
constexpr int32_t Intersection = 29, SecondaryOnly = 30, Transfer = 31, All = 32, Select = 33, WhatToTransfer = 34;
constexpr int32_t SpeechBubbleHint = 41, Disto1 = 67, VirtualDoor = 71, Enter = 72;
}  // namespace Text

constexpr int32_t kManualMeasurement = 108;  // of the message list

// The language offset selects the string list, and the index selects the text inside it.
ZR_String DialogText(int32_t index) {
  return ZR_GetLangString(static_cast<int16_t>(SurveyDialogTextList + ZR_LanguageOffset), index);
}

void SetText(int16_t dialId, int16_t item, int32_t index) { DGSetItemText(dialId, item, DialogText(index).GetText()); }

void SetTitle(int16_t dialId, int32_t index) { DGSetDialogTitle(dialId, DialogText(index).GetText()); }

// Copies at most size - 1 bytes and the terminator.
template <std::size_t N>
void CopyBounded(char (&to)[N], const char* from) {
  // A null source gives an empty string.
  std::strncpy(to, from != nullptr ? from : "", N - 1);
  to[N - 1] = '\0';
}

template <std::size_t N>
void ReadItemText(int16_t dialId, int16_t item, char (&to)[N]) {
  DGGetItemText(dialId, item, to, static_cast<int32_t>(N));
  to[N - 1] = '\0';
}

// Clicks on 1, 2 and the close box close the dialog with that item; the close message answers it.
int16_t Standard(int16_t message, int16_t item) {
  if (message == DG_MSG_CLICK && (item == 1 || item == 2 || item == DG_CLOSEBOX))
    return item;
  if (message == DG_MSG_CLOSE)
    return item;
  return 0;
}

// --- Note fields ----------------------------------------------------------------------------------------

int32_t savedDelay = 0;

// The update delay is set without a dialog id, so it outlives this dialog and must be put back by
// EndNote on every close. One saved value is enough only while note dialogs do not nest.
void BeginNote(int16_t dialId, int16_t item) {
  savedDelay = DGGetEditUpdateDelay();
  DGSetEditUpdateDelay(0);
  DGSetItemText(dialId, item, SurveyDialog.note);
  // The backup starts as the shown text, so that even a first paste that is too long has something
  // to return to.
  CopyBounded(SurveyDialog.noteBackup, SurveyDialog.note);
}

void EndNote() { DGSetEditUpdateDelay(savedDelay); }

std::string ItemText(int16_t dialId, int16_t item) { return ZR_GetItemText(dialId, item).GetText(); }

// A typed character is refused once the note holds more than 248 characters; a change that leaves 250 or
// more (a paste) puts the last accepted text back. So a note never exceeds 249 characters.
int16_t NoteMessage(int16_t message, int16_t dialId, int16_t item, int16_t noteItem) {
  // Messages of other items give 0, which lets the calling procedure go on to its own handling.
  if (item != noteItem)
    return 0;
  if (message == DG_MSG_FILTERCHAR) {
    const std::string text = ItemText(dialId, noteItem);
    // The text is read before the typed character is added: at 248 characters one more is accepted
    // and makes 249, at 249 the next is refused by returning 1.
    if (text.size() > 248)
      return 1;
    CopyBounded(SurveyDialog.noteBackup, text.c_str());
  } else if (message == DG_MSG_CHANGE) {
    const std::string text = ItemText(dialId, noteItem);
    // Catches what the character filter cannot, such as pasted text: 249 characters become the new
    // backup, 250 bring the old one back.
    if (text.size() >= 250)
      DGSetItemText(dialId, noteItem, SurveyDialog.noteBackup);
    else
      CopyBounded(SurveyDialog.noteBackup, text.c_str());
  }
  return 0;
}

void OkCancelTexts(int16_t dialId) {
  SetText(dialId, 1, Text::Ok);
  SetText(dialId, 2, Text::Cancel);
}

}  // namespace

int16_t RunSurveyDialog(int16_t resId, DGDialCallBack callback) {
  // 0 is none of the accepting items, so callers that compare with 1 take a result nobody wrote as
  // a refusal.
  int16_t result = 0;
  ZR_ModalDialog(resId, callback, 0, &result);
  return result;
}

bool LibPartNameFromId(const char* id, char (&name)[256]) {
  // Emptied first, so every failure leaves an empty name. ShowPartName ignores the return value
  // and relies on this.
  name[0] = '\0';
  if (id == nullptr || *id == '\0')
    return false;
  API_LibPart part{};
  if (!ZR_FindLibPartByUnID(id, part))
    return false;
  // The lookup hands over an allocated location that is not needed here; only the name is used
  // from the record afterwards.
  delete part.location;
  const std::string text = ZR_String(part.docu_UName).GetText();
  CopyBounded(name, text.c_str());
  return true;
}

// --- 32501 room name ----------------------------------------------------------------------------------------

int16_t RoomNameDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT:
      SetTitle(dialId, Text::RoomName);
      SetText(dialId, 2, Text::Cancel);
      // Each run starts with an empty name and note. This has to come before BeginNote, which
      // displays the note and copies it to the backup.
      SurveyDialog.name[0] = '\0';
      SurveyDialog.note[0] = '\0';
      DGSetItemText(dialId, 3, "");
      BeginNote(dialId, 4);
      DGSetFocus(dialId, 3);
      return 0;
    case DG_MSG_CLOSE:
      if (item == 1) {
        ReadItemText(dialId, 3, SurveyDialog.name);
        ReadItemText(dialId, 4, SurveyDialog.note);
      }
      // Stands outside the test for OK, because the edit delay must be restored after a cancel
      // too.
      EndNote();
      return item;
    default: break;
  }
  if (const int16_t refused = NoteMessage(message, dialId, item, 4); refused != 0)
    return refused;
  return Standard(message, item);
}

// Returns 0 after OK and 1 otherwise, in which case neither output is touched. An empty name
// becomes "-", and the note is passed on with its line breaks escaped.
int32_t AskRoomName(char (&name)[64], char (&note)[SurveyTextSize]) {
  if (RunSurveyDialog(32501, RoomNameDialogProc) != 1)
    return 1;
  CopyBounded(name, SurveyDialog.name[0] != '\0' ? SurveyDialog.name : "-");
  EscapeLineBreaks(SurveyDialog.note, note);
  return 0;
}

// --- 32502 length, 32513 length with note, 32506 two lengths ------------------------------------------

int16_t LengthDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  // The caller chooses the look beforehand: slotB is the index of the title text and slotA the
  // icon. values[0] is both the proposed length and the result.
  if (message == DG_MSG_INIT) {
    SetTitle(dialId, SurveyDialog.slotB);
    OkCancelTexts(dialId);
    DGSetItemIcon(dialId, 3, static_cast<int16_t>(SurveyDialog.slotA));
    DGSetItemValDouble(dialId, 4, SurveyDialog.values[0]);
    DGSetFocus(dialId, 4);
    return 0;
  }
  if (message == DG_MSG_CLOSE && item == 1)
    SurveyDialog.values[0] = DGGetItemValDouble(dialId, 4);
  return Standard(message, item);
}

int16_t LengthNoteDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT:
      SetTitle(dialId, SurveyDialog.slotB);
      OkCancelTexts(dialId);
      DGSetItemIcon(dialId, 3, static_cast<int16_t>(SurveyDialog.slotA));
      DGSetItemValDouble(dialId, 4, SurveyDialog.values[0]);
      BeginNote(dialId, 5);
      DGSetFocus(dialId, 4);
      return 0;
    case DG_MSG_CLOSE:
      // Only OK writes to the block, so after a cancel the proposed length and note are still
      // there.
      if (item == 1) {
        SurveyDialog.values[0] = DGGetItemValDouble(dialId, 4);
        ReadItemText(dialId, 5, SurveyDialog.note);
      }
      EndNote();
      return item;
    default: break;
  }
  if (const int16_t refused = NoteMessage(message, dialId, item, 5); refused != 0)
    return refused;
  return Standard(message, item);
}

// Works like the length dialog with a note, but without an icon, so slotA is not used. Items 5 and
// 6 are values[0] and values[1].
int16_t TwoLengthsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT:
      SetTitle(dialId, SurveyDialog.slotB);
      OkCancelTexts(dialId);
      DGSetItemValDouble(dialId, 5, SurveyDialog.values[0]);
      DGSetItemValDouble(dialId, 6, SurveyDialog.values[1]);
      BeginNote(dialId, 7);
      DGSetFocus(dialId, 5);
      return 0;
    case DG_MSG_CLOSE:
      if (item == 1) {
        SurveyDialog.values[0] = DGGetItemValDouble(dialId, 5);
        SurveyDialog.values[1] = DGGetItemValDouble(dialId, 6);
        ReadItemText(dialId, 7, SurveyDialog.note);
      }
      EndNote();
      return item;
    default: break;
  }
  if (const int16_t refused = NoteMessage(message, dialId, item, 7); refused != 0)
    return refused;
  return Standard(message, item);
}

// --- 32507 triangle lengths ------------------------------------------------------------------------------

int16_t TriangleLengthsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  // The index of the last open row, not a count: 1 opens rows 0 and 1. Values outside 0 to 2 are
  // clamped, so -1 opens one row and 5 opens all three.
  const int32_t rows = SurveyDialog.triangleRows < 0 ? 0 : (SurveyDialog.triangleRows > 2 ? 2 : SurveyDialog.triangleRows);
  if (message == DG_MSG_INIT) {
    OkCancelTexts(dialId);
    SetText(dialId, 3, Text::Apply);
    // The point numbers for the row labels, carried in fields that have other uses in other
    // dialogs. A slotA of 1 with a slotB of 2 gives the label "1-2".
    const int32_t pairs[3][2] = {{SurveyDialog.slotA, SurveyDialog.slotB},
                                 {SurveyDialog.openingFlag, SurveyDialog.openingTitle},
                                 {SurveyDialog.chooserPart, SurveyDialog.chooserNext}};
    // Every row is filled and closed first, then the next loop opens those in use. A closed row
    // loses its label but its length stays visible, only disabled.
    for (int16_t i = 0; i < 3; ++i) {
      DGSetItemValDouble(dialId, static_cast<int16_t>(7 + i), SurveyDialog.values[i]);
      char label[32];
      std::snprintf(label, sizeof label, "%d-%d", pairs[i][0], pairs[i][1]);
      DGSetItemText(dialId, static_cast<int16_t>(4 + i), label);
      DGHideItem(dialId, static_cast<int16_t>(4 + i));
      DGDisableItem(dialId, static_cast<int16_t>(7 + i));
    }
    for (int16_t i = 0; i <= rows; ++i) {
      DGShowItem(dialId, static_cast<int16_t>(4 + i));
      DGEnableItem(dialId, static_cast<int16_t>(7 + i));
      DGSetItemValDouble(dialId, static_cast<int16_t>(7 + i), SurveyDialog.values[i]);
    }
    SetTitle(dialId, SurveyDialog.triangleTitle);
    // Item 3, Apply, is offered only when all three lengths are open.
    if (rows != 2)
      DGHideItem(dialId, 3);
    DGSetFocus(dialId, static_cast<int16_t>(7 + rows));
    return 0;
  }
  // Standard does not close on item 3, so Apply is answered here and reaches the caller as result
  // 3.
  if (message == DG_MSG_CLICK && item == 3)
    return 3;
  // Apply stores the lengths just as OK does. Disabled rows are read too and return the values
  // they were filled with.
  if (message == DG_MSG_CLOSE && (item == 1 || item == 3))
    for (int16_t i = 0; i < 3; ++i)
      SurveyDialog.values[i] = DGGetItemValDouble(dialId, static_cast<int16_t>(7 + i));
  return Standard(message, item);
}

// --- 32503 intersection, 32508 warning, 32510 transfer ---------------------------------------------------

int16_t DiagonalIntersectionDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  // Nothing is written to the block; the caller learns the choice from the closing item alone. A
  // click on item 3 does not close the dialog.
  if (message == DG_MSG_INIT) {
    SetTitle(dialId, Text::Intersection);
    OkCancelTexts(dialId);
    SetText(dialId, 3, Text::SecondaryOnly);
    return 0;
  }
  return Standard(message, item);
}

int16_t WarningDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  if (message == DG_MSG_INIT) {
    SetTitle(dialId, Text::Warning);
    // Items 1 and 2 are two courses of action here, so result 2 means Erect and not a cancel.
    SetText(dialId, 1, Text::Continue);
    SetText(dialId, 2, Text::Erect);
    SetText(dialId, 3, Text::NothingClicked);
    return 0;
  }
  return Standard(message, item);
}

int16_t TransferDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  if (message == DG_MSG_INIT) {
    SetTitle(dialId, Text::Transfer);
    // Result 1 stands for All and 2 for Select; the close box returns its own value, different
    // from both.
    SetText(dialId, 1, Text::All);
    SetText(dialId, 2, Text::Select);
    SetText(dialId, 3, Text::WhatToTransfer);
    return 0;
  }
  return Standard(message, item);
}

// --- 32509 rename -----------------------------------------------------------------------------------------

int16_t RenameRoomDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT:
      SetTitle(dialId, Text::RenameRoom);
      OkCancelTexts(dialId);
      SetText(dialId, 3, Text::PreviousName);
      // The current name appears twice: item 4 shows it as the previous name, item 6 offers it for
      // editing and is the one read back.
      DGSetItemText(dialId, 4, SurveyDialog.name);
      SetText(dialId, 5, Text::NewName);
      DGSetItemText(dialId, 6, SurveyDialog.name);
      BeginNote(dialId, 7);
      DGSetFocus(dialId, 6);
      return 0;
    case DG_MSG_CLOSE:
      if (item == 1) {
        ReadItemText(dialId, 6, SurveyDialog.name);
        ReadItemText(dialId, 7, SurveyDialog.note);
      }
      EndNote();
      return item;
    default: break;
  }
  if (const int16_t refused = NoteMessage(message, dialId, item, 7); refused != 0)
    return refused;
  return Standard(message, item);
}

// --- 32511 wall configuration -------------------------------------------------------------------------------

namespace {

// Expects k from 3 to 7. This gives pictures 32551 to 32555 and headings 35 to 39. The description
// is joined from four consecutive texts without separators: 42 to 45 for k = 3, 58 to 61 for k =
// 7.
void ShowWallParameter(int16_t dialId, int32_t k) {
  DGSetItemPicture(dialId, 23, static_cast<int16_t>(32548 + k));
  SetText(dialId, 25, k + 32);
  std::string description;
  for (int32_t piece = 4 * k + 30; piece <= 4 * k + 33; ++piece)
    description += DialogText(piece).GetText();
  DGSetItemText(dialId, 26, description.c_str());
}

}  // namespace

int16_t WallConfigDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  if (message == DG_MSG_INIT) {
    SetTitle(dialId, Text::WallConfiguration);
    OkCancelTexts(dialId);
    // Labels 9 to 13 take texts 35 to 39, the same ones ShowWallParameter uses as headings, with a
    // colon added.
    for (int16_t label = 9; label <= 13; ++label)
      DGSetItemText(dialId, label, (std::string(DialogText(label + 26).GetText()) + ":").c_str());
    DGSetItemText(dialId, 14, (std::string(DialogText(40).GetText()) + ":").c_str());
    SetText(dialId, 24, Text::SpeechBubbleHint);
    for (int16_t i = 0; i < 6; ++i) {
      // The fourth and sixth values are angles, shown in degrees in items 18 and 20: pi / 2
      // appears as 90. The close branch must convert the same two back.
      const bool angle = i == 3 || i == 5;
      DGSetItemValDouble(dialId, static_cast<int16_t>(15 + i),
                         angle ? SurveyDialog.values[i] * kDegreesPerRadian : SurveyDialog.values[i]);
    }
    return 0;
  }
  // A parameter can be clicked at items 3 to 7 or at its label, items 9 to 13. Subtracting 6
  // brings the labels onto the same range, so items 3 and 9 both explain parameter 3.
  if (message == DG_MSG_CLICK && ((item >= 3 && item <= 7) || (item >= 9 && item <= 13))) {
    ShowWallParameter(dialId, item <= 7 ? item : item - 6);
    return 0;
  }
  if (message == DG_MSG_CLOSE && item == 1)
    for (int16_t i = 0; i < 6; ++i) {
      const bool angle = i == 3 || i == 5;
      const double value = DGGetItemValDouble(dialId, static_cast<int16_t>(15 + i));
      SurveyDialog.values[i] = angle ? value / kDegreesPerRadian : value;
    }
  return Standard(message, item);
}

// --- 32514 measurement --------------------------------------------------------------------------------

int16_t MeasureDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  // Fetched for every message because both the init and the change branch show it in item 8.
  const ZR_String manual = ZR_GetLangString(static_cast<int16_t>(SurveyMessageList + ZR_LanguageOffset), kManualMeasurement);
  if (message == DG_MSG_INIT) {
    SetTitle(dialId, SurveyDialog.slotB);
    SetText(dialId, 2, Text::Cancel);
    DGSetItemIcon(dialId, 3, static_cast<int16_t>(SurveyDialog.slotA));
    DGSetItemValDouble(dialId, 4, SurveyDialog.values[0]);
    DGPopUpDeleteItem(dialId, 6, DG_ALL_ITEMS);
    for (int16_t entry = 1; entry <= 5; ++entry) {
      DGPopUpInsertItem(dialId, 6, DG_POPUP_BOTTOM);
      // Entry 1 is blank and stands for manual entry; entries 2 to 5 take texts 67 to 70.
      DGPopUpSetItemText(dialId, 6, entry, entry == 1 ? "" : DialogText(Text::Disto1 + entry - 2).GetText());
    }
    DGPopUpSelectItem(dialId, 6, 1);
    DGSetItemText(dialId, 8, manual.GetText());
    SetText(dialId, 10, Text::VirtualDoor);
    SetText(dialId, 11, Text::Enter);
    // Items 9 to 11 stay hidden for the whole dialog, including the two that have just received
    // texts.
    for (int16_t hidden = 9; hidden <= 11; ++hidden)
      DGHideItem(dialId, hidden);
    DGSetFocus(dialId, 4);
    return 0;
  }
  // No laser meter is read: any other source returns to manual entry.
  if (message == DG_MSG_CHANGE && item == 6 && DGPopUpGetSelected(dialId, 6) != 1) {
    // Once entry 1 is selected again the condition above no longer holds, so a further change
    // message for this item does nothing.
    DGPopUpSelectItem(dialId, 6, 1);
    DGSetItemText(dialId, 8, manual.GetText());
    return 0;
  }
  if (message == DG_MSG_CLOSE && item == 1)
    SurveyDialog.values[0] = DGGetItemValDouble(dialId, 4);
  return Standard(message, item);
}
