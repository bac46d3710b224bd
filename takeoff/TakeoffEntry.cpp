/*
 * Carries the host's calls to the take-off commands: registration and handler installation, then
 * menu picks and palette clicks. A menu pick goes through TakeoffMenuCommand, which runs FirstUse
 * ahead of the first command and then opens or toggles the palette or starts another command; a
 * palette click reaches TakeoffPaletteDispatch. Both sides share TakeoffPalette, whose dialogId is
 * 0 while there is no dialog, and TakeoffModel. The language has to be loaded before menus,
 * dialogs or texts are used, because their resource ids have ZR_LanguageOffset added.
 */
#include "takeoff/TakeoffEntry.h"

#include <cstring>

#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_LanguageDialog.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "host/api/APIElements.h"
#include "host/api/APIPalette.h"
#include "host/api/HostOperations.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "takeoff/components/pricelist/PriceListEditor.h"
#include "takeoff/components/links/SettingsPanel.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/exchange/FileManagementDialog.h"
#include "takeoff/exchange/ImportCommands.h"
#include "takeoff/lists/ExportCommands.h"
#include "takeoff/lists/FindSelect.h"
#include "takeoff/lists/SettingsDialog.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/lists/shell/ListCommand.h"
#include "takeoff/lists/shell/ListWindowSlots.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/shell/TakeoffShell.h"

ToolboxPalette TakeoffPalette;

namespace {

bool ItalianPalette() { return ZR_LanguageOffset == 0; }

GSErrCode PaletteHostMessage(int32_t referenceId, int32_t message, intptr_t) {
  // The test for 0 matters while no palette exists: a message with reference 0 would otherwise
  // match the empty dialogId.
  if (referenceId != TakeoffPalette.dialogId || TakeoffPalette.dialogId == 0)
    return NoError;
  switch (message) {
    case APIPalMsg_Close: DGModelessClose(TakeoffPalette.dialogId); break;
    case APIPalMsg_Hide: TakeoffPalette.SetHidden(true); break;
    case APIPalMsg_Show: TakeoffPalette.SetHidden(false); break;
    case APIPalMsg_DisableItems: TakeoffPalette.EnableItems(false); break;
    case APIPalMsg_EnableItems: TakeoffPalette.EnableItems(true); break;
    default: break;
  }
  return NoError;
}

struct PaletteHandler : ZR_DialogHandler<PaletteHandler> {
  void OnInit() {
    HostPaletteRegister(dialId, &PaletteHostMessage, TakeoffPalette.mode);
    // Language offset 0 gets a taller palette, 185 against 145 for the others.
    DGSetDialogSize(dialId, 0, 82, ItalianPalette() ? 185 : 145);
  }

  void OnClose() {
    // dialogId is cleared before the menu texts are set, so that UpdateMenuTexts finds the palette
    // closed and offers to open it. Unregistering therefore has to use the handler's own dialId.
    TakeoffPalette.dialogId = 0;
    TakeoffPalette.UpdateMenuTexts();
    HostPaletteUnregister(dialId);
    TakeoffPalette.Reset();
  }

  int16_t OnClick() {
    if (item < 0)  // the close box passes through to the dialog manager
      return item;
    TakeoffPaletteDispatch(item);
    return 0;
  }
};

void HandleMenu(int16_t menuId, const API_MenuParams* params) {
  TakeoffMenuCommand(menuId, params);
}

bool firstCommand = true;

}  // namespace

// The texts follow the palette: its first item offers to close it while it is shown.
void ToolboxPalette::UpdateMenuTexts() {
  // A palette that is open but hidden counts as not visible, so item 1 then takes entry 1 of the
  // list, not entry 2.
  const bool visible = TakeoffPaletteIsOpen(*this) && DGIsModelessDialogVisible(dialogId) == 1;
  const int16_t list = static_cast<int16_t>(TakeoffMenuTextList + ZR_LanguageOffset);
  const ZR_String texts[3] = {ZR_GetLangString(list, visible ? 2 : 1), ZR_GetLangString(list, 3),
                              ZR_GetLangString(list, 4)};
  // The same three texts go to five menu ids, ZR_MenuBase to ZR_MenuBase + 4, whichever of them is
  // registered for the current language; the host's answers are not looked at.
  for (int16_t menu = ZR_MenuBase; menu < ZR_MenuBase + 5; ++menu) {
    for (int32_t item = 1; item <= 3; ++item) {
      API_MenuItemRef ref{menu, item, {}};
      HostInterfaceRequest(HostOps::FourCC("SMIT"), &ref, const_cast<char*>(texts[item - 1].GetText()));
    }
  }
}

// Every registration is tried; one the host refuses leaves the others made and the answer non-zero.
GSErrCode TakeoffRegisterWithHost() {
  ZR_LoadLanguage(true);
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  // The codes are ORed bit by bit: non-zero tells that something failed, but after two different
  // failures the value need not be either code.
  GSErrCode result = TakeoffRegisterPanel();
  result |= HostMenuRegister(static_cast<int16_t>(ZR_MenuBase + ZR_LanguageOffset), 0, MenuCode_UserDef, 0);
  result |= HostSubtypeRegister(HostOps::FourCC("16LD"), TakeoffListDefaultTemplate, 1,
                                static_cast<int16_t>(TakeoffSubtypeNameList + ZR_LanguageOffset), 0, 0, 1, 1, 0);
  result |= HostLibraryRegisterEmbedded();
  return result;
}

GSErrCode TakeoffInstallHandlers() {
  ZR_LoadLanguage(true);
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  TakeoffPalette.Reset();
  TakeoffModel.quantityNames.Fill();
  // The defaults are set before LoadSettingsPart runs, so they cannot overwrite what it loads.
  TakeoffSettings.SetDefaultFonts();
  TakeoffSettings.SetDefaultColumnTitles();
  LoadSettingsPart(TakeoffModel);
  // From here on the first failure ends the installation with its code and the later steps are not
  // run.
  if (GSErrCode err = HostNotifyProjectEvents(APINotify_AllEvents, &TakeoffHandleProjectEvent); err != NoError)
    return err;
  if (GSErrCode err = TakeoffInstallPanel(); err != NoError)
    return err;
  return ZR_InstallLanguageMenuHandlers<&HandleMenu>();
}

GSErrCode TakeoffReleaseOnUnload() {
  TakeoffReleasePanel();
  TakeoffPaletteClose(TakeoffPalette);
  CloseAllListWindows(TakeoffListWindows);
  return NoError;
}

namespace {

// Set by FirstUse when no language could be loaded and the user was asked, even if that dialog was
// cancelled. It keeps menu item 3 from asking a second time within the same command.
bool languageJustChosen = false;

// Asks the language; a confirmed choice reopens an open palette so that it shows the new language.
bool ChooseLanguage() {
  if (!ZR_ChooseLanguageDialog(TakeoffProductLine))
    return false;
  // The palette's dialog id contains the language offset, so a new language needs a new dialog;
  // redrawing the open one would keep the old texts.
  if (TakeoffPaletteIsOpen(TakeoffPalette)) {
    TakeoffPaletteClose(TakeoffPalette);
    TakeoffPalette.dialogId = 0;
    TakeoffPaletteOpen(TakeoffPalette, 1);
  }
  return true;
}

void FirstUse() {
  languageJustChosen = !ZR_LoadLanguage(true);
  if (languageJustChosen)
    ChooseLanguage();
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  ZR_AddLibraryIfMissing(TakeoffObjectLibrary, true);
}

}  // namespace

void TakeoffMenuCommand(int16_t menuId, const API_MenuParams* params) {
  if (!ZR_MenuIsFor(menuId, params))
    return;
  // The palette outlives the command that opened it and its callbacks lie in this library, so the
  // library must stay in memory.
  HostAddonStayLoaded(true);
  if (firstCommand)
    FirstUse();
  switch (params->itemIndex) {
    case 1:
      // Holds until a palette has been created; only this path loads the list defaults and selects
      // all stories and layers. Later picks just toggle the palette.
      if (TakeoffPalette.firstOpen) {
        TakeoffPalette.dialogId = 0;
        TakeoffPaletteOpen(TakeoffPalette, 1);
        TakeoffModel.OpenDatabase(nullptr, nullptr);
        ZR_AddLibraryIfMissing(TakeoffObjectLibrary, true);
        LoadListDefaults(nullptr, -1, true);
        TakeoffSettings.SelectAllStoriesAndLayers();
      } else {
        TakeoffPalette.Toggle();
      }
      break;
    case 2:
      FindAndSelectCommand(TakeoffModel);
      break;
    case 3:
      // If item 3 is the very first command and no language was stored, FirstUse has already asked
      // and nothing more happens here. Otherwise a confirmed choice opens the database again, and
      // a cancelled one changes nothing.
      if (!languageJustChosen && ChooseLanguage())
        TakeoffModel.OpenDatabase(nullptr, nullptr);
      break;
    case 4:
      TakeoffShowInfo();
      break;
    default:
      break;
  }
  // Both flags are cleared only after the switch, since item 3 still needs languageJustChosen.
  languageJustChosen = false;
  firstCommand = false;
}

bool TakeoffPaletteIsOpen(const ToolboxPalette& palette) {
  return palette.dialogId != 0 && DGIsDialogOpen(palette.dialogId);
}

void TakeoffPaletteOpen(ToolboxPalette& palette, int32_t value) {
  // Stored before the dialog is created, because PaletteHandler::OnInit passes the mode to the
  // host when it registers the palette.
  palette.mode = value;
  if (!TakeoffPaletteIsOpen(palette)) {
    int32_t previous = 0;
    // The dialog resource is looked up in the active module, so the add-on's own is made active
    // for the creation and the previous one put back afterwards.
    HostResourceModuleActivate(&previous);
    palette.dialogId = DGModelessInit(static_cast<int16_t>(TakeoffPaletteDialog + ZR_LanguageOffset), &PaletteHandler::Callback, 0);
    HostResourceModuleRestore(previous);
    if (palette.dialogId != 0)
      palette.UpdateMenuTexts();
  }
  // A palette the host could not create stays "never opened", so the next menu pick tries again.
  if (palette.dialogId != 0)
    palette.firstOpen = false;
}

// Reset runs even when no dialog is open, so stale palette state is dropped in either case.
void TakeoffPaletteClose(ToolboxPalette& palette) {
  if (TakeoffPaletteIsOpen(palette))
    DGModelessClose(palette.dialogId);
  palette.Reset();
}

void TakeoffPaletteDispatch(int16_t item) {
  switch (item) {
    case 1: TakeoffShowAbout(); break;
    case 2: RunPriceListEditor(); break;
    case 3: {
      FileManagementData data;
      FileManagementDialog(data);
      break;
    }
    case 4: TakeoffRefreshComponentLinks(TakeoffModel); break;
    case 5: TakeoffSettingsCommand(TakeoffModel); break;
    case 6: TakeoffListCommand(TakeoffModel); break;
    case 7: TakeoffOpenHelpDocument(); break;
    case 8: ImportOutsideDatabase(); break;
    case 9: TakeoffExportCommand(); break;
    default: break;  // the other commands come with their own parts of the add-on
  }
}

void TakeoffRefreshComponentLinks(TakeoffData& model) {
  (void)model;  // the links take their values from the current price list, the model's
  HostSelectionSet(nullptr, 0, false);
  // Built once for the whole pass, so that each link finds its component by code without the index
  // being rebuilt for every element.
  const ComponentCodeIndex byCode = IndexComponentsByCode();
  static const int32_t types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 18, 19, 20, 21, 22, 23, 37, 39, 40, 41, 42};
  for (int32_t type : types) {
    API_Element defaults;
    std::memset(static_cast<void*>(&defaults), 0, sizeof defaults);
    defaults.header.typeID = type;
    // The tool's defaults come first, so that elements drawn later start with current values; a
    // type whose defaults cannot be read still gets its placed elements refreshed.
    if (HostElementGetDefaults(&defaults, nullptr) == NoError)
      RefreshElementLinks(defaults.header, &byCode);
    int32_t count = 0;
    if (HostElementGetCount(type, &count) != NoError)
      continue;
    // Element indices start at 1, and an index up to the count may hold no element. The first
    // filter call tests for existence, the second for editability; an element that fails either,
    // or whose test returns an error, keeps its links as they are.
    for (int32_t i = 1; i <= count; ++i) {
      bool exists = false, editable = false;
      if (HostElementFilter(type, i, 0, 0, &exists) != NoError || !exists ||
          HostElementFilter(type, i, APIFilt_IsEditable, 0, &editable) != NoError || !editable)
        continue;
      API_Elem_Head head{};
      head.typeID = type;
      head.index = i;
      RefreshElementLinks(head, &byCode);
    }
  }
}
