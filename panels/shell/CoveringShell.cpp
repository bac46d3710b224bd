/*
 * Connects the covering commands to the host through registration, a menu, project events and a
 * tool palette. The menu handler prepares the language and library on first use and opens or
 * toggles the palette; a palette click goes through the dispatcher, which sets the shared Covering
 * context and runs the command the table holds for that item. CoveringPalette carries the dialog
 * id, with 0 for no dialog, and the menu texts follow it. On project events the links between
 * coverings and their hosts pass between GUID tags, used while the project is open, and element
 * numbers kept in a part parameter.
 */
#include "panels/shell/CoveringShell.h"

#include "common/dialogs/ZR_AboutDialog.h"
#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_LanguageDialog.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/addon/ZR_ResourceScope.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIPalette.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParamNames.h"
#include "panels/shell/CoveringStrings.h"
#include "panels/shell/HostAccess.h"

ToolboxPalette CoveringPalette;
// Stays true until the first command from the add-on's own menu has been handled.
bool CoveringFirstUseFlag = true;
// True while a menu command runs in which the language dialog has already been shown.
bool CoveringLanguageAsked = false;

namespace {

using HostOps::FourCC;

constexpr const char* kMaker = "Selvo";
// The day this source file was compiled, which can be earlier than the day the add-on was built.
constexpr const char* kBuildDate = __DATE__;

struct Subtype {
  // Four characters and the closing zero that lets FourCC take it as a string.
  const char signature[5];
  int16_t templateFile;
  // A base id; the language offset is added at registration.
  int16_t nameList;
};

// The name lists lie five ids apart, leaving each row room for offsets 0 to 4: 32520 + 4 is 32524,
// just below the next row's 32525.
const Subtype kSubtypes[] = {
    {"12C0", 32501, 32520}, {"12C1", 32502, 32525}, {"12C2", 32503, 32530}, {"12C3", 32504, 32535},
    {"12C4", 32505, 32540}, {"12C5", 32506, 32545}, {"12C6", 32507, 32550}, {"12F0", 32508, 32555},
    {"12F1", 32509, 32560}, {"12F2", 32510, 32565}, {"12F3", 32511, 32570}, {"12F4", 32512, 32575},
    {"12F5", 32513, 32580}};

// Per palette item: the command code the context shows while it runs, and the element mode (-1: none).
struct PaletteRow {
  int32_t commandCode;
  int32_t elementMode;
};
// Indexed by item number, so row 0 is a filler. The codes do not follow the items: items 6 and 7
// carry 11 and 12, and item 8 goes on with 5.
const PaletteRow kPaletteRows[CoveringPaletteItems + 1] = {
    {-1, -1}, {0, -1}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {11, -1}, {12, -1},
    {5, -1},  {6, -1}, {7, -1}, {8, -1}, {9, -1}, {10, -1}};

// Items 2 and 3 run the same function, as do 4 and 5; the element mode in kPaletteRows tells them
// apart. The order must match that table.
const CoveringCommandTable kOwnCommands = {{
    nullptr,
    &CoveringShowAbout,
    [] { Covering.CreatePanelPart(); },
    [] { Covering.CreatePanelPart(); },
    [] { Covering.CoverArea(); },
    [] { Covering.CoverArea(); },
    [] { Covering.ChangeDefaultConfiguration(); },
    [] { Covering.ChangeOuterOffset(); },
    [] { Covering.UpdateLayout(1); },
    [] { Covering.CutCovering(); },
    [] { Covering.ModifyCovering(); },
    [] { Covering.CreateStructure(); },
    [] { Covering.UpdateLayout(0); },
    &CoveringOpenManual,
}};

// The working copy that the dispatcher reads; kOwnCommands stays unchanged so that a reset can
// restore it.
CoveringCommandTable commands = kOwnCommands;

bool PaletteOpen() { return CoveringPalette.dialogId != 0 && DGIsDialogOpen(CoveringPalette.dialogId); }

ZR_Location ManualLocation() {
  ZR_Location manual = ZR_GetAddOnLocation(false);
  manual.SetFileName(CoveringManualName);
  return manual;
}

void AskLanguage() {
  if (ZR_ChooseLanguageDialog(CoveringProduct))
    CoveringPalette.UpdateMenuTexts();
}

// The two covering parts' indices; false when either is not in the loaded libraries.
bool CoveringParts(int32_t& floorPart, int32_t& ceilingPart) {
  // -1 stands for a part that was not found.
  floorPart = ZR_FindLibPart("Brevanto FLOOR", 4);
  ceilingPart = ZR_FindLibPart("Brevanto CEILING", 4);
  return floorPart != -1 && ceilingPart != -1;
}

// Calls visit(element, head) for every placed covering of the floor plan; nothing when a covering part
// is missing or the floor plan cannot be made current.
template <typename Visit>
void ForEachCovering(Visit visit) {
  int32_t floorPart = 0, ceilingPart = 0;
  if (!CoveringParts(floorPart, ceilingPart))
    return;
  API_DatabaseInfo database{};
  if (ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) != NoError ||
      HostDatabaseRequest(FourCC("GDAT"), &database, nullptr) != NoError)
    return;
  // Counted once, so a visit may change its element but should not add or delete objects. Host
  // indices start at 1.
  int32_t count = 0;
  if (HostElementGetCount(APIElem::Object, &count) != NoError)
    return;
  for (int32_t index = 1; index <= count; ++index) {
    bool passes = false;
    if (HostElementFilter(APIElem::Object, index, 0, 0, &passes) != NoError || !passes)
      continue;
    API_Element element{};
    if (ZR_GetElementByIndex(&element, APIElem::Object, index) != NoError)
      continue;
    if (element.object.libInd != floorPart && element.object.libInd != ceilingPart)
      continue;
    visit(element);
  }
}

}  // namespace

CoveringCommandTable& CoveringCommands() { return commands; }
void CoveringResetCommands() { commands = kOwnCommands; }

// --- Entry points ---------------------------------------------------------------------------------------

int32_t CoveringCheckEnvironment(API_EnvirParams* envir) {
  return ZR_DescribeAddOn(envir, CoveringProduct, CoveringShortName);
}

// The codes are joined with OR: the result is NoError only when each registration succeeded, and
// after several failures it may match no single error code. A failure does not stop the remaining
// subtypes.
GSErrCode CoveringRegisterSubtypes() {
  GSErrCode result = NoError;
  for (const Subtype& subtype : kSubtypes)
    result |= HostSubtypeRegister(FourCC(subtype.signature), subtype.templateFile, 1,
                                  static_cast<int16_t>(subtype.nameList + ZR_LanguageOffset), 0, 0, 1, 7, 0);
  return result;
}

GSErrCode CoveringRegisterWithHost() {
  // Has to come first, because the subtype and menu list ids below are built with
  // ZR_LanguageOffset.
  ZR_LoadLanguage(true);
  GSErrCode result = CoveringRegisterSubtypes();
  result |= HostMenuRegister(static_cast<int16_t>(CoveringMenuList + ZR_LanguageOffset), 0, MenuCode_UserDef, 0);
  result |= HostLibraryRegisterEmbedded();
  return result;
}

GSErrCode CoveringInstallHandlers() {
  ZR_LoadFontList();
  CoveringPalette.Reset();
  GSErrCode result = HostNotifyProjectEvents(APINotify_AllEvents, &CoveringHandleProjectEvent);
  result |= ZR_InstallLanguageMenuHandlers<&CoveringHandleMenu>();
  return result;
}

GSErrCode CoveringReleaseOnUnload() {
  // Also run when a project closes. The dialog is closed before the reset because closing needs
  // its id.
  if (PaletteOpen())
    DGModelessClose(CoveringPalette.dialogId);
  CoveringPalette.Reset();
  return NoError;
}

// --- Menu -----------------------------------------------------------------------------------------------

void CoveringFirstUse() {
  // Without a stored language the user is asked at once. The flag then keeps the same click on the
  // Language item from opening the dialog a second time.
  if (!ZR_LoadLanguage(true)) {
    CoveringLanguageAsked = true;
    AskLanguage();
  } else {
    CoveringLanguageAsked = false;
  }
  ZR_AddLibraryIfMissing(CoveringLibraryFolder, true);
}

void CoveringHandleMenu(int16_t menuId, const API_MenuParams* params) {
  if (!ZR_MenuIsFor(menuId, params))
    return;
  // The palette, its callback and the globals here must outlive this command, so the add-on has to
  // stay in memory.
  HostAddonStayLoaded(true);
  if (CoveringFirstUseFlag)
    CoveringFirstUse();
  switch (params->itemIndex) {
    case 1:
      // The first open creates the palette and loads the default settings; later clicks toggle it.
      // If creation fails, firstOpen stays true and the next click comes through here again.
      if (CoveringPalette.firstOpen) {
        CoveringPalette.dialogId = 0;
        CoveringOpenPalette(1);
        // Looked for here as well, since an earlier menu command may already have used up the
        // first-use step.
        ZR_AddLibraryIfMissing(CoveringLibraryFolder, true);
        Covering.LoadDefaultSettings();
      } else {
        CoveringPalette.Toggle();
      }
      break;
    case 2:
      if (!CoveringLanguageAsked)
        AskLanguage();
      break;
    case 3:
      ZR_ShowInfoDialog(CoveringProduct, kMaker, kBuildDate);
      break;
    default:
      break;
  }
  // Cleared after each command, so the next click on the Language item asks again.
  CoveringLanguageAsked = false;
  CoveringFirstUseFlag = false;
}

// Item 1 offers to close the palette only while it is open and visible; a hidden palette counts as
// closed. The five language menus get the same two texts.
void ToolboxPalette::UpdateMenuTexts() {
  const bool visible = dialogId != 0 && DGIsDialogOpen(dialogId) && DGIsModelessDialogVisible(dialogId) == 1;
  const ZR_String open = CoveringText(CoveringPaletteMenuTexts, visible ? 2 : 1);
  const ZR_String language = CoveringText(CoveringPaletteMenuTexts, 3);
  for (int16_t menu = ZR_MenuBase; menu < ZR_MenuBase + 5; ++menu) {
    API_MenuItemRef item{menu, 1, {}};
    HostInterfaceRequest(FourCC("SMIT"), &item, const_cast<char*>(open.GetText()));
    item.itemIndex = 2;
    HostInterfaceRequest(FourCC("SMIT"), &item, const_cast<char*>(language.GetText()));
  }
  if (dialogId != 0)
    for (int16_t button = 1; button <= CoveringPaletteItems; ++button)
      DGSetItemHelpIndex(dialogId, button, static_cast<int16_t>(ZR_LanguageOffset + 1));
}

// --- Project events -------------------------------------------------------------------------------------

GSErrCode CoveringHandleProjectEvent(int32_t event) {
  switch (event) {
    case CoveringEventClose:
      CoveringReleaseOnUnload();
      break;
    case CoveringEventOpened:
      CoveringRelinkHosts();
      break;
    case CoveringEventSaving:
      // Storing the numbers changes elements, so it runs inside an undoable command.
      ZR_BeginUndoCommand(static_cast<int16_t>(CoveringUndoName + ZR_LanguageOffset), 1, nullptr, false);
      CoveringStoreHostIds();
      ZR_EndUndoCommand();
      break;
    default:
      break;
  }
  return NoError;
}

// The stored number decides: the old tag is dropped first, so a covering whose number leads to no
// GUID ends without a link instead of keeping an outdated one.
void CoveringRelinkHosts() {
  ForEachCovering([](API_Element& element) {
    API_ElementMemo memo{};
    if (ZR_GetElementMemo(&memo, element) != NoError)
      return;
    ZR_ParamAccessor accessor;
    accessor.Attach(memo.params, true, true);
    int32_t number = 0;
    // The last argument gives the direction: 0 reads the parameter into number, 1 in
    // CoveringStoreHostIds writes it.
    const bool read = accessor.TransferLong(number, CoveringParamName(ParamHostNumber), 0);
    // Freed only after the transfer, since the accessor works on the memo's parameters, and before
    // the return that follows a failed read.
    HostElementMemoFree(&memo);
    if (!read)
      return;
    ClearElementGuidTag(element.header);
    API_Guid host{};
    HostElementIdToGuid(number, &host);
    if (ZR_GuidsDiffer(host, API_Guid{}))
      SetElementGuidTag(element.header, host);
  });
}

void CoveringStoreHostIds() {
  ForEachCovering([](API_Element& element) {
    API_Guid host{};
    // A covering without a tag is left alone and keeps the number it had.
    if (!GetElementGuidTag(element.header, host))
      return;
    API_ElementMemo memo{};
    if (ZR_GetElementMemo(&memo, element) != NoError)
      return;
    int32_t number = 0;
    HostElementGuidToId(&host, &number);
    ZR_ParamAccessor accessor;
    accessor.Attach(memo.params, true, true);
    if (accessor.TransferLong(number, CoveringParamName(ParamHostNumber), 1)) {
      API_Element mask;
      // All bits set, so the mask selects every field of the element.
      std::memset(&mask, 0xFF, sizeof mask);
      ZR_ChangeElement(&element, &memo, &mask);
    }
    HostElementMemoFree(&memo);
  });
}

// --- Palette --------------------------------------------------------------------------------------------

void CoveringOpenPalette(int32_t reference) {
  // Set before the dialog is created, because OnInit hands it to the host with the registration.
  CoveringPalette.mode = reference;
  if (PaletteOpen())
    return;
  int32_t previous = 0;
  // Makes the add-on's own resources current while the dialog is built. The previous module is
  // restored before the result is tested, so a failure leaves nothing switched.
  HostResourceModuleActivate(&previous);
  const int16_t dialId = DGModelessInit(CoveringPaletteId, &CoveringPaletteCallback,
                                        reinterpret_cast<DGUserData>(&CoveringPalette));
  HostResourceModuleRestore(previous);
  // A palette the host refused to create stays "never opened", so that the next Open tries again.
  if (dialId == 0)
    return;
  CoveringPalette.dialogId = dialId;
  // Needs the id just stored: without one, the buttons' help index is not set.
  CoveringPalette.UpdateMenuTexts();
  CoveringPalette.firstOpen = false;
}

namespace {

struct CoveringPaletteHandler : ZR_DialogHandler<CoveringPaletteHandler, ToolboxPalette> {
  void OnInit() {
    dialog.dialogId = dialId;
    HostPaletteRegister(dialId, &CoveringPaletteControl, dialog.mode);
    DGSetFocus(dialId, DG_NO_ITEM);
    DGSetDialogSize(dialId, 0, 82, 264);
  }

  // The id is cleared first so that UpdateMenuTexts finds no palette and writes the "Open" text.
  // Unregistering uses the message's own dialId, which is still valid.
  void OnClose() {
    dialog.dialogId = 0;
    dialog.UpdateMenuTexts();
    HostPaletteUnregister(dialId);
    dialog.Reset();
  }

  // Only the close box returns its item, which ends the dialog; 0 keeps the palette open after a
  // command.
  int16_t OnClick() {
    if (item == DG_CLOSEBOX)
      return DG_CLOSEBOX;
    CoveringPaletteDispatch(dialog, item);
    return 0;
  }
};

}  // namespace

int16_t CoveringPaletteCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                DGMessageData msgData) {
  return CoveringPaletteHandler::Callback(message, dialId, item, userData, msgData);
}

GSErrCode CoveringPaletteControl(int32_t referenceId, int32_t message, intptr_t) {
  CoveringPalette.AnswerPaletteManager(referenceId, message);
  return NoError;
}

void CoveringPaletteDispatch(ToolboxPalette& palette, int16_t item) {
  // Keeps a foreign item number from indexing past the two tables.
  if (item < 1 || item > CoveringPaletteItems)
    return;
  // Item 3, for example, sets code 2 and mode 1, runs CreatePanelPart with the buttons disabled,
  // then puts both values back to -1.
  const PaletteRow& row = kPaletteRows[item];
  // While a command runs the host may deliver palette clicks again: the commands' buttons are disabled
  // for their duration.
  const bool guarded = item >= 2 && item <= 12;
  Covering.commandCode = row.commandCode;
  // A row with mode -1 leaves the context's mode as it is, both here and after the command.
  if (row.elementMode >= 0)
    Covering.elementMode = row.elementMode;
  if (guarded)
    palette.EnableItems(false);
  // An empty entry runs nothing, yet the buttons and the context are still restored.
  if (CoveringCommand command = commands.items[item])
    command();
  if (guarded)
    palette.EnableItems(true);
  if (row.elementMode >= 0)
    Covering.elementMode = -1;
  Covering.commandCode = -1;
}

// --- About, manual, messages ----------------------------------------------------------------------------

void CoveringShowAbout() {
  ZR_Location manual = ManualLocation();
  ZR_ShowAboutDialog(CoveringShortName, &manual, 2, CoveringProduct, kMaker, kBuildDate, 32510, 32509);
}

void CoveringOpenManual() {
  if (ZR_OpenDocument(ManualLocation()))
    return;
  ZR_String message = ZR_BuildMessage(CoveringText(CoveringDialogTexts, 39).GetText(), true, ": ", true);
  ZR_Alert(-1, "", message.GetText(), "");
}

void CoveringShowError(int32_t status, int16_t alertKind, const char* detail) {
  // Status code -> entry of the status list.
  static const int32_t kEntries[21] = {0, 18, 19, 1, 17, 3, 4, 5, 8, 6, 7, 9, 10, 11, 12, 15, 2, 13, 14, 16, 20};
  if (status < 1 || status > 20)
    return;
  // Status and entry numbers differ: status 1 shows entry 18, status 4 entry 17. Element 0 of the
  // table only fills the place of the unused status 0.
  ZR_Alert(alertKind, "", CoveringText(CoveringStatusTexts, kEntries[status]).GetText(), detail);
}
