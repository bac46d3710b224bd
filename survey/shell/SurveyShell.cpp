// The room-survey add-on's shell: its entry points, its menu (show or hide the palette, Language, Info),
// the project events that close the palette, and palette 32400 with its seven tool groups, whose
// clicks run the commands from the dialog manager's idle message through the dispatcher.
#include "survey/shell/SurveyShell.h"

#include <cstring>

#include "common/addon/ToolboxPalette.h"
#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "common/dialogs/ZR_AboutDialog.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_LanguageDialog.h"
#include "common/elements/ZR_Elements.h"
#include "common/files/ZR_Location.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/services/FreeFormServices.h"
#include "common/services/SurveyServices.h"
#include "host/api/APIPalette.h"
#include "survey/SurveyState.h"
#include "survey/geometry/PlanElements.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/shell/SurveyDispatcher.h"
#include "survey/shell/SurveyOperations.h"
#include "survey/solver/LengthSolver.h"

// The one palette object that the menu, the project events and both callbacks share. A dialogId of
// 0 means that no palette is open.
ToolboxPalette SurveyPalette;

namespace {

// The add-on's identification texts (About, Info, check environment).
constexpr const char* kProductText = "Orvenna 1.0";
constexpr const char* kShortName = "Orvenna";
constexpr const char* kVersionTitle = "Orvenna 1.0";
constexpr const char* kMakerText = "Selvo";
constexpr const char* kDateText = "14/06/2010";
constexpr const char* kManualName = "Orvenna.pdf";

constexpr int16_t kMenuTextList = 32510;
constexpr int16_t kPaletteResource = 32400;
constexpr int32_t kPaletteMode = 3;
// Serves both to subscribe to the events and to filter them when they arrive.
constexpr int32_t kProjectEvents = APINotify_New | APINotify_NewAndReset | APINotify_Open | APINotify_Close;
constexpr int16_t kEmptyIcon = 32500;
// Dialog items of the eight tool slots; an item less 13 is its slot number, 1 to 8.
constexpr int16_t kFirstSlot = 14, kLastSlot = 21;

namespace Msg {
constexpr int32_t ObjectPrefix = 4;
constexpr int32_t MissingInLibrary = 5;
constexpr int32_t ManualError = 109;
}  // namespace Msg

// The icons of the eight tool slots of each group; empty slots show kEmptyIcon and stay disabled.
constexpr int16_t kGroupIcons[7][8] = {
    {32513, 32514, 32515, 32516, 32517, 32518, 32519, 32520},
    {32521, 32522, 32523, 32524, 32525, 32526, kEmptyIcon, kEmptyIcon},
    {32527, 32547, 32548, kEmptyIcon, kEmptyIcon, kEmptyIcon, kEmptyIcon, kEmptyIcon},
    {32528, 32529, 32530, 32549, kEmptyIcon, kEmptyIcon, kEmptyIcon, kEmptyIcon},
    {32531, 32532, 32533, 32534, 32535, kEmptyIcon, kEmptyIcon, kEmptyIcon},
    {32536, 32537, 32538, 32539, kEmptyIcon, kEmptyIcon, kEmptyIcon, kEmptyIcon},
    {32540, 32541, 32542, 32543, kEmptyIcon, kEmptyIcon, 32546, kEmptyIcon},
};

// Stays true until a menu command of this add-on has run through, so the library and language
// setup happens once after the handlers are installed.
bool FirstUsePending = true;
// Set when the first use had to ask for the language, so that choosing Language in that same
// command does not ask a second time.
bool LanguageAskedThisCommand = false;
// True while the palette is in its archive state; it lets GuardArchive act only on a change.
bool ArchiveLock = false;
// A click only records its command here and in PendingItem; the next idle message runs it.
bool CommandPending = false;
// A positive value is a tool item (14..21), a negative one is the negated command number of a
// button (-1..-4).
int16_t PendingItem = 0;
// The chosen group, 1 to 7, or 0 when none is chosen and the tool slots are empty.
int16_t CurrentGroup = 0;

// Each language has its own string list, placed after the base by its offset: with offset 2 the
// menu texts come from list 32512.
int16_t ListOf(int16_t base) { return static_cast<int16_t>(base + ZR_LanguageOffset); }
// The id alone is not enough, since it can outlive the dialog; the dialog manager is asked as
// well.
bool PaletteOpen() { return SurveyPalette.dialogId != 0 && DGIsDialogOpen(SurveyPalette.dialogId); }

void ReportSolverMessage(int32_t message) { ReportListMessage(ListOf(SurveyMessageList), message); }

int32_t CurrentDatabaseType() {
  API_DatabaseInfo current{};
  if (HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr) != NoError)
    return 0;
  return current.typeID;
}

void SetToolHelp(int16_t dialId) {
  // Every group has a run of five help indexes, one for each language offset from 0 to 4: group 1
  // takes 2..6, group 2 takes 7..11. Index 1 is used when no group is chosen.
  const int16_t help = CurrentGroup > 0 ? static_cast<int16_t>(CurrentGroup * 5 + ZR_LanguageOffset - 3) : 1;
  for (int16_t item = kFirstSlot; item <= kLastSlot; ++item)
    DGSetItemHelpIndex(dialId, item, help);
}

void ClearToolValues(int16_t dialId) {
  for (int16_t item = kFirstSlot; item <= kLastSlot; ++item)
    DGSetItemValLong(dialId, item, 0);
}

void EmptyToolSlots(int16_t dialId) {
  for (int16_t item = kFirstSlot; item <= kLastSlot; ++item) {
    DGSetItemIcon(dialId, item, kEmptyIcon);
    DGSetItemHelpIndex(dialId, item, 1);
    DGDisableItem(dialId, item);
  }
}

void CancelInput() { HostInterfaceRequest(HostOps::FourCC("INCA"), nullptr, nullptr); }

void OpenManual() {
  ZR_Location manual = ZR_GetAddOnLocation(true);
  manual.SetFileName(kManualName);
  if (ZR_OpenDocument(manual))
    return;
  ZR_String message = ZR_GetLangString(ListOf(SurveyMessageList), Msg::ManualError);
  ZR_String text = ZR_BuildMessage(message.GetText(), true, ": ", true);
  ZR_Alert(-1, nullptr, text.GetText(), nullptr);
}

void ShowAbout() {
  ZR_Location manual = ZR_GetAddOnLocation(true);
  manual.SetFileName(kManualName);
  ZR_ShowAboutDialog(kShortName, &manual, 2, kProductText, kMakerText, kDateText, 32500, 32501);
}

// The archive guard: while the room archive's window is current only the transfer, About and Cancel
// buttons work; back on the floor plan the room tools work and the transfer button does not.
void GuardArchive(int16_t dialId) {
  // Runs at every palette message, idle ones included, so a change of window is noticed without a
  // click. ArchiveLock keeps the items from being set again each time.
  const int32_t type = CurrentDatabaseType();
  if (type == APIWind::Section && !ArchiveLock) {
    for (int16_t item = kFirstSlot; item <= kLastSlot; ++item) {
      DGSetItemValLong(dialId, item, 0);
      DGSetItemIcon(dialId, item, kEmptyIcon);
    }
    for (int16_t item = 2; item <= 9; ++item)
      DGSetItemValLong(dialId, item, 0);
    // Everything is disabled first and 11 to 13 are enabled afterwards; in the reverse order those
    // three would be lost.
    for (int16_t item = 2; item <= kLastSlot; ++item)
      DGDisableItem(dialId, item);
    for (int16_t item = 11; item <= 13; ++item)
      DGEnableItem(dialId, item);
    ArchiveLock = true;
  } else if (type == APIWind::FloorPlan && ArchiveLock) {
    for (int16_t item = 2; item <= kLastSlot; ++item)
      DGEnableItem(dialId, item);
    // Item 11 queues command 3, the transfer, and is disabled on the floor plan, the same state in
    // which the palette opens.
    DGDisableItem(dialId, 11);
    ArchiveLock = false;
  }
}

GSErrCode SurveyPaletteHostCallback(int32_t referenceId, int32_t message, intptr_t) {
  // Messages for another palette, or arriving when none is open, are ignored.
  if (referenceId != SurveyPalette.dialogId || SurveyPalette.dialogId == 0)
    return NoError;
  switch (message) {
    case APIPalMsg_Close: DGModelessClose(SurveyPalette.dialogId); break;
    case APIPalMsg_Hide: SurveyPalette.SetHidden(true); break;
    case APIPalMsg_Show: SurveyPalette.SetHidden(false); break;
    case APIPalMsg_DisableItems: SurveyPalette.EnableItems(false); break;
    case APIPalMsg_EnableItems: SurveyPalette.EnableItems(true); break;
    default: break;
  }
  return NoError;
}

void ChooseGroup(int16_t dialId, int16_t item) {
  ZR_FindLibPartLoadingLibrary(RoomPartName, SurveyLibraryFolder, ZR_LibPartTypeObject);
  CancelInput();
  ClearToolValues(dialId);
  // Group buttons act as switches: a pressed one fills the slots and releases the others, a
  // released one empties the slots.
  if (DGGetItemValLong(dialId, item) != 0) {
    // Items 2 to 8 become groups 1 to 7, which keeps the index into kGroupIcons within 0..6. The
    // caller must pass no other item.
    CurrentGroup = static_cast<int16_t>(item - 1);
    for (int16_t slot = 0; slot < 8; ++slot) {
      const int16_t tool = static_cast<int16_t>(kFirstSlot + slot);
      const int16_t icon = kGroupIcons[CurrentGroup - 1][slot];
      DGSetItemIcon(dialId, tool, icon);
      if (icon == kEmptyIcon)
        DGDisableItem(dialId, tool);
      else
        DGEnableItem(dialId, tool);
    }
    // Has to follow the assignment of CurrentGroup, from which the help index is worked out.
    SetToolHelp(dialId);
    for (int16_t other = 2; other <= 9; ++other)
      if (other != item)
        DGSetItemValLong(dialId, other, 0);
  } else {
    EmptyToolSlots(dialId);
    CurrentGroup = 0;
  }
}

int16_t SurveyPaletteCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  GuardArchive(dialId);
  switch (message) {
    case DG_MSG_IDLE:
      if (CommandPending) {
        // Cleared before the command runs, so that an idle message arriving during it does not
        // start it again. The item is copied for the same reason: a click in the meantime may
        // overwrite PendingItem.
        CommandPending = false;
        const int16_t pending = PendingItem;
        if (pending > 0)
          DGSetItemValLong(dialId, pending, 1);
        // A button's -3 becomes command 3. Tool item 16 in group 2 becomes 16 - 13 + 20 = 23,
        // ConstrainRightAngle.
        SurveyDispatchCommand(pending < 0 ? -pending : pending - 13 + 10 * CurrentGroup);
        // The command may have ended with the palette closed, so the dialog is checked before its
        // button is released.
        if (pending > 0 && DGIsDialogOpen(dialId))
          DGSetItemValLong(dialId, pending, 0);
      }
      break;
    case DG_MSG_INIT:
      CommandPending = false;
      PendingItem = 0;
      CurrentGroup = 0;
      // The mode is read here, during the dialog's initialisation, so SurveyOpenPalette has to
      // store it before creating the dialog.
      HostPaletteRegister(dialId, SurveyPaletteHostCallback, SurveyPalette.mode);
      DGSetFocus(dialId, DG_NO_ITEM);
      DGSetDialogSize(dialId, 0, 80, 314, 0, 1);
      for (int16_t tool = kFirstSlot; tool <= kLastSlot; ++tool)
        DGSetItemValLong(dialId, tool, 0);
      EmptyToolSlots(dialId);
      // Queued commands run only from the idle message; without this request no click would take
      // effect.
      DGEnableMessage(dialId, DG_ALL_ITEMS, DG_MSG_IDLE, 0);
      break;
    case DG_MSG_CLOSE:
      // The texts are refreshed once the palette counts as closed, so that the menu offers to show it.
      HostPaletteUnregister(dialId);
      SurveyPalette.Reset();
      SurveyPalette.UpdateMenuTexts(true);
      return 1;
    case DG_MSG_CLICK:
      if (item >= 9 && item <= 12) {
        CancelInput();
        ClearToolValues(dialId);
        // Items 9 to 12 become -1 to -4, the negated numbers of commands 1 to 4.
        PendingItem = static_cast<int16_t>(8 - item);
        CommandPending = true;
      } else if (item == 13) {
        // This button only cancels the input and releases the tools; it queues nothing.
        CancelInput();
        ClearToolValues(dialId);
      }
      break;
    case DG_MSG_CHANGE:
      DGSetFocus(dialId, DG_NO_ITEM);
      if (item >= 2 && item <= 8) {
        ChooseGroup(dialId, item);
      } else if (item >= kFirstSlot && item <= kLastSlot) {
        CancelInput();
        // Pressing a tool queues it, while releasing it merely cancels the input.
        if (DGGetItemValLong(dialId, item) == 1) {
          PendingItem = item;
          CommandPending = true;
        }
        for (int16_t other = kFirstSlot; other <= kLastSlot; ++other)
          if (other != item)
            DGSetItemValLong(dialId, other, 0);
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

void SurveyOpenPalette(int32_t mode) {
  SurveyPalette.mode = mode;
  if (PaletteOpen())
    return;
  ReadRoomDisplayDefaults();
  PrepareRoomArchive();
  int32_t previous = 0;
  // The palette's resource is looked up in the add-on's own module, which must be active while the
  // dialog is created. The former module is restored before the result is tested, so a failure
  // restores it too.
  HostResourceModuleActivate(&previous);
  SurveyPalette.dialogId = DGModelessInit(kPaletteResource, SurveyPaletteCallback, 0, 1);
  HostResourceModuleRestore(previous);
  if (SurveyPalette.dialogId == 0)
    return;  // not opened: the closed flag stays set, so that the menu tries again
  DGDisableItem(SurveyPalette.dialogId, 11);
  ArchiveLock = false;
  SurveyPalette.UpdateMenuTexts(false);
  SurveyPalette.firstOpen = false;
}

namespace {

void SurveyFirstUse() {
  ZR_AddLibraryIfMissing(SurveyLibraryFolder, true);
  // When a language can be loaded nothing is asked; otherwise the user chooses one, and texts and
  // rooms follow only if the dialog is confirmed.
  if (ZR_LoadLanguage(true)) {
    LanguageAskedThisCommand = false;
    return;
  }
  LanguageAskedThisCommand = true;
  if (ZR_ChooseLanguageDialog(kVersionTitle)) {
    SurveyPalette.UpdateMenuTexts(false);
    UpdateRoomLanguage();
  }
}

}  // namespace

GSErrCode SurveyHandleMenu(int16_t menuId, const API_MenuParams* params) {
  // Looked up before the menu is even checked, so a missing room object stops every command here
  // with a report and the stored index is fresh whenever a command runs.
  Survey.roomPartIndex = ZR_FindLibPartLoadingLibrary(RoomPartName, SurveyLibraryFolder, ZR_LibPartTypeObject);
  if (Survey.roomPartIndex <= 0) {
    std::string text = ZR_GetLangString(ListOf(SurveyMessageList), Msg::ObjectPrefix).GetText();
    text += RoomPartName;
    text += ZR_GetLangString(ListOf(SurveyMessageList), Msg::MissingInLibrary).GetText();
    HostReportWrite(text.c_str(), true);
    return Survey.lastStatus;
  }
  if (PaletteOpen()) {
    if (CurrentDatabaseType() == APIWind::Section) {
      // The two loops leave out item 13, so the button that cancels input is not disabled here.
      for (int16_t item = 2; item <= 12; ++item)
        DGDisableItem(SurveyPalette.dialogId, item);
      for (int16_t item = kFirstSlot; item <= 18; ++item)
        DGDisableItem(SurveyPalette.dialogId, item);
    } else {
      DGEnableItem(SurveyPalette.dialogId, 0);
    }
  }
  if (!ZR_MenuIsFor(menuId, params))
    return NoError;
  if (FirstUsePending)
    SurveyFirstUse();
  switch (params->itemIndex) {
    case 1:
      if (SurveyPalette.firstOpen) {
        // Drops a leftover id, so that SurveyOpenPalette doesn't take the palette for open and
        // return at once.
        SurveyPalette.dialogId = 0;
        SurveyOpenPalette(kPaletteMode);
        SurveyPalette.UpdateMenuTexts(true);
      } else {
        SurveyPalette.Close(true);
        SurveyPalette.UpdateMenuTexts(true);
      }
      break;
    case 2:
      if (!LanguageAskedThisCommand && ZR_ChooseLanguageDialog(kVersionTitle)) {
        SurveyPalette.UpdateMenuTexts(false);
        PrepareRoomArchive();
        UpdateRoomLanguage();
      }
      break;
    case 3: ZR_ShowInfoDialog(kProductText, kMakerText, kDateText); break;
    default: break;
  }
  LanguageAskedThisCommand = false;
  FirstUsePending = false;
  // The host holds pointers to the palette's callbacks, so the add-on has to stay in memory as
  // long as the palette exists. Close with release set withdraws this.
  if (SurveyPalette.dialogId != 0)
    HostAddonStayLoaded(true);
  return NoError;
}

GSErrCode SurveyHandleProjectEvent(int32_t event) {
  // The event is tested as a bit mask; without an open palette there is nothing to close and the
  // event is passed over.
  if ((event & kProjectEvents) == 0 || !PaletteOpen())
    return NoError;
  SaveRoomArchive();
  SurveyPalette.Close(true);
  SurveyPalette.UpdateMenuTexts(true);
  return NoError;
}

int32_t SurveyCheckEnvironment(API_EnvirParams* environment) {
  return SurveyDescribeAddOn(environment, kProductText, kShortName);
}

GSErrCode SurveyRegisterWithHost() { return FreeFormRegisterWithHost(); }

namespace {

// Drops the status, because the language menu handler takes a dispatch function without a result.
void SurveyMenuDispatch(int16_t menuId, const API_MenuParams* params) { SurveyHandleMenu(menuId, params); }

// The host passes no menu number to a handler, so each menu gets its own instantiation that
// carries the number.
template <int16_t MenuId>
GSErrCode MenuHandler(const API_MenuParams* params) {
  return ZR_LanguageMenuHandler<SurveyMenuDispatch, MenuId>(params);
}

}  // namespace

GSErrCode SurveyInstallHandlers() {
  SurveyPalette.Reset();
  FirstUsePending = true;
  LanguageAskedThisCommand = false;
  SetLengthSolverReporter(ReportSolverMessage);
  SurveyOpenManual = OpenManual;
  SurveyShowAbout = ShowAbout;
  // Every handler is tried; a refusal leaves the project events unwatched.
  GSErrCode result = NoError;
  // The codes are combined bitwise, so the result tells reliably only whether all five succeeded;
  // two different errors merge into a value that may be neither.
  result |= HostMenuInstallHandler(32500, &MenuHandler<32500>);
  result |= HostMenuInstallHandler(32501, &MenuHandler<32501>);
  result |= HostMenuInstallHandler(32502, &MenuHandler<32502>);
  result |= HostMenuInstallHandler(32503, &MenuHandler<32503>);
  result |= HostMenuInstallHandler(32504, &MenuHandler<32504>);
  if (result != NoError)
    return result;
  HostNotifyProjectEvents(kProjectEvents, &SurveyHandleProjectEvent);
  SetOpeningDialogDefaults();
  return NoError;
}

GSErrCode SurveyReleaseOnUnload() {
  // Closes without touching the stay-loaded setting, as the add-on is already being unloaded.
  if (PaletteOpen())
    SurveyPalette.Close(false);
  return NoError;
}


// The menus offer to show the palette or to hide it, in every language's menu; the full form also
// redraws the room archive and sets the palette's help indexes in the language.
void ToolboxPalette::UpdateMenuTexts(bool textsOnly) {
  // A palette that is open but hidden counts as not visible, so the menu offers to show it (text
  // 1) rather than to hide it (text 2).
  const bool visible = dialogId != 0 && DGIsDialogOpen(dialogId) && DGIsModelessDialogVisible(dialogId) == 1;
  const ZR_String show = ZR_GetLangString(ListOf(kMenuTextList), visible ? 2 : 1);
  const ZR_String language = ZR_GetLangString(ListOf(kMenuTextList), 3);
  for (int16_t i = 0; i < 5; ++i) {
    API_MenuItemRef item{};
    item.menuResID = static_cast<int16_t>(ZR_MenuBase + i);
    item.itemIndex = 1;
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item, const_cast<char*>(show.GetText()));
    item.itemIndex = 2;
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item, const_cast<char*>(language.GetText()));
  }
  if (textsOnly)
    return;
  const int32_t type = CurrentDatabaseType();
  // The rebuild request acts on the current database, so the archive is made current around it.
  // When a section database is current already, both switches are left out.
  if (type != APIWind::Section)
    SwitchPlanArchive(SwitchToArchive, SwitchDatabase);
  HostDatabaseRequest(HostOps::FourCC("RBDB"), nullptr, nullptr);
  if (type != APIWind::Section)
    SwitchPlanArchive(SwitchToPlan, SwitchDatabase);
  if (dialogId != 0 && DGIsDialogOpen(dialogId)) {
    // Items 2 to 13 share one help index per language; the tool slots get theirs from the chosen
    // group.
    for (int16_t item = 2; item <= 13; ++item)
      DGSetItemHelpIndex(dialogId, item, static_cast<int16_t>(ZR_LanguageOffset + 1));
    SetToolHelp(dialogId);
  }
}

void ToolboxPalette::UpdateMenuTexts() { UpdateMenuTexts(false); }

void ToolboxPalette::Close(bool release) {
  if (dialogId != 0 && DGIsDialogOpen(dialogId))
    DGModelessClose(dialogId);
  // Also runs when the dialog was gone already, so a stale id does not survive.
  Reset();
  if (release)
    HostAddonStayLoaded(false);
}
