/*
 * Runs the stair add-on's menu and main palette and keeps their texts in the chosen language. The
 * host first gets the registrations, then the handlers; the first menu command after that loads
 * the language, prepares the library folder and loads the fonts before it is carried out. The
 * palette record is one global that the menu, project-event and release steps share.
 * StairUpdateTexts runs after a language change and after the palette opens, because the menu text
 * depends on both.
 */
#include "stairs/shell/StairShell.h"

#include <strings.h>

#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "common/dialogs/ZR_AboutDialog.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/dialogs/ZR_LanguageDialog.h"
#include "common/files/ZR_File.h"
#include "common/files/ZR_Location.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/services/LibraryFiles.h"
#include "common/services/SurveyServices.h"
#include "host/api/APIPalette.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "host/io/Location.h"
#include "stairs/model/StairElement.h"
#include "stairs/model/StairSettings.h"
#include "stairs/shell/StairTexts.h"

ToolboxPalette StairPalette;
int16_t EditPaletteId = 0;
bool MainPaletteDisabled = false;
bool EditPaletteDisabled = false;
bool FirstUse = true;
bool LanguageAskedAtStart = false;

namespace {

// The one extra language this add-on registers: extended-language code 10 at language offset 5.
constexpr int16_t kExtraLanguageCode = 10;
constexpr int16_t kExtraLanguageOffset = 5;
// 39 = 1 + 2 + 4 + 32, the four codes StairHandleProjectEvent answers; a further event needs its
// bit here and a case there.
constexpr int32_t kProjectEventMask = 39;  // new, open, close, quit
constexpr int16_t kSettingsTemplateFile = 32501;
constexpr int32_t kLibPartMacro = 1;
constexpr int32_t kLibPartObject = 4;

bool IsOwnLibrary(const ZR_Location& library) {
  // The folder name alone decides, compared without regard to case; a library without a name does
  // not match.
  const ZR_String name = library.GetFileName();
  return name.GetLength() > 0 && strcasecmp(name.GetText(), kStairLibraryFolder) == 0;
}

// The placeholder macro into every loaded copy of the add-on's library folder.
void WriteLocalizator() {
  ZR_List<ZR_Location> libraries;
  if (!ZR_GetLibraryList(libraries))
    return;
  const ZR_String fileName = ZR_String(kStairLocalizator) + ".gdl";
  for (int32_t i = 0; i < libraries.GetCount(); ++i) {
    if (!IsOwnLibrary(libraries[i]))
      continue;
    ZR_Location macro = libraries[i];
    macro.SetPath((ZR_String(libraries[i].GetPath().GetText()) + "/" + fileName.GetText()).GetText());
    // The macro is registered only when the write answered 0.
    if (ZR_WriteTextFile(macro, " ", -1, false, true) == 0)
      StairRegisterLibPartFile(macro.GetPath().GetText(), kLibPartObject, nullptr);
  }
}

void StairFirstUse() {
  ZR_SetExtraLanguage(kExtraLanguageCode, kExtraLanguageOffset);
  if (!ZR_LoadLanguage(true)) {
    // Set even when the dialog is cancelled, so that a first menu choice of item 2 does not open
    // the same dialog twice.
    LanguageAskedAtStart = true;
    if (ZR_ChooseLanguageDialog(kStairVersionTitle))
      StairUpdateTexts();
  } else {
    LanguageAskedAtStart = false;
  }
  // The answer is ignored: the fonts are loaded whether or not the library folder could be
  // prepared.
  StairPrepareLibrary();
  ZR_LoadFontList();
}

}  // namespace

int32_t StairCheckEnvironment(API_EnvirParams* environment) {
  return SurveyDescribeAddOn(environment, kStairProductText, kStairShortName);
}

GSErrCode StairRegisterWithHost() {
  ZR_SetExtraLanguage(kExtraLanguageCode, kExtraLanguageOffset);
  // The language comes first because the menu and subtype resource numbers below add
  // ZR_LanguageOffset; offset 2 takes the subtype texts from list 32602.
  ZR_LoadLanguage(true);
  GSErrCode err = HostMenuRegister(static_cast<int16_t>(ZR_MenuBase + ZR_LanguageOffset), 0, MenuCode_UserDef, 0);
  // OR-ing the codes lets both registrations run; compare the result with NoError only, as two
  // failures mix their bits.
  err |= HostLibraryRegisterEmbedded();
  if (err != NoError)
    return err;
  return HostSubtypeRegister(HostOps::FourCC("ZRSC"), kSettingsTemplateFile, 1,
                             static_cast<int16_t>(kStairSubtypeTextList + ZR_LanguageOffset), 0, 0, 1, 7,
                             kSettingsTemplateFile);
}

GSErrCode StairInstallHandlers() {
  StairPalette.Reset();
  if (GSErrCode err = ZR_InstallLanguageMenuHandlers<&StairHandleMenu, 6>(); err != NoError)
    return err;
  return HostNotifyProjectEvents(kProjectEventMask, StairHandleProjectEvent);
}

GSErrCode StairReleaseOnUnload() {
  StairPalette.Close();
  StairFreeSettings();
  return NoError;
}

GSErrCode StairHandleProjectEvent(int32_t event) {
  switch (event) {
    case 1: case 2: case 4: case 32: StairPalette.Close(); break;
    default: break;
  }
  return NoError;
}

void StairHandleMenu(int16_t menuId, const API_MenuParams* params) {
  if (!ZR_MenuIsFor(menuId, params))
    return;
  // The palette record and the first-use flags live in globals that have to outlast this call.
  HostAddonStayLoaded(true);
  if (FirstUse)
    StairFirstUse();
  switch (params->itemIndex) {
    case 1:
      // StairOpenPalette clears firstOpen once the palette exists, so the next choice of item 1
      // takes the Close branch.
      if (StairPalette.firstOpen) {
        // An id left from an earlier palette must not make StairOpenPalette return early.
        StairPalette.dialogId = 0;
        StairOpenPalette(1);
      } else {
        StairPalette.Close();
      }
      break;
    case 2:
      if (!LanguageAskedAtStart && ZR_ChooseLanguageDialog(kStairVersionTitle))
        StairUpdateTexts();
      break;
    case 3: ZR_ShowInfoDialog(kStairProductText, kStairMakerText, kStairDateText); break;
    default: break;
  }
  // Cleared after every command, so the flag suppresses the dialog only in the choice that ran the
  // first-use steps.
  LanguageAskedAtStart = false;
  FirstUse = false;
}

bool StairPrepareLibrary() {
  ZR_List<ZR_Location> libraries;
  if (!ZR_GetLibraryList(libraries))
    return false;
  bool loaded = false;
  for (int32_t i = 0; i < libraries.GetCount() && !loaded; ++i)
    loaded = IsOwnLibrary(libraries[i]);
  if (!loaded && !ZR_AddLibraryIfMissing(kStairLibraryFolder, true))
    return false;
  API_LibPart record{};
  const bool present = ZR_FindLibPartRecord(kStairLocalizator, kLibPartMacro, record);
  // The record starts zeroed, so this delete does nothing when no location was filled in.
  delete record.location;
  if (!present)
    WriteLocalizator();
  // True speaks for the folder only; a macro that could not be written does not change the answer.
  return true;
}

void StairShowError(int32_t message, GSErrCode) {
  const ZR_String text = ZR_GetLangString(static_cast<int16_t>(kStairMessageList + ZR_LanguageOffset), message);
  ZR_Alert(-1, nullptr, text.GetText(), nullptr);
}

void StairReportAndClear(int32_t message, GSErrCode code) {
  StairShowError(message, code);
  StairElementList.Clear();
}

int32_t StairFindLibPart() { return ZR_FindLibPartLoadingLibrary("Selvo_STAIR", kStairLibraryFolder, kLibPartObject); }

void StairUpdateTexts() {
  const bool visible =
      StairPalette.dialogId != 0 && DGIsDialogOpen(StairPalette.dialogId) && DGIsModelessDialogVisible(StairPalette.dialogId) == 1;
  const int16_t list = static_cast<int16_t>(kStairMenuTextList + ZR_LanguageOffset);
  // Entry 2 is used while the palette is visible, entry 1 otherwise.
  const ZR_String show = ZR_GetLangString(list, visible ? 2 : 1);
  const ZR_String language = ZR_GetLangString(list, 3);
  // Every language's menu gets the text of the current language, whichever of them is showing.
  for (int16_t i = 0; i < ZR_LanguageCount; ++i) {
    API_MenuItemRef item{};
    item.menuResID = static_cast<int16_t>(ZR_MenuBase + i);
    item.itemIndex = 1;
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item, const_cast<char*>(show.GetLength() > 0 ? show.GetText() : ""));
    item.itemIndex = 2;
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item,
                         const_cast<char*>(language.GetLength() > 0 ? language.GetText() : ""));
  }
  // Help indexes count from 1: language offset 0 uses index 1.
  const int16_t help = static_cast<int16_t>(ZR_LanguageOffset + 1);
  if (StairPalette.dialogId != 0 && DGIsDialogOpen(StairPalette.dialogId))
    for (int16_t item = 1; item <= 6; ++item)
      DGSetItemHelpIndex(StairPalette.dialogId, item, help);
  if (EditPaletteId != 0 && DGIsDialogOpen(EditPaletteId))
    for (int16_t item = 1; item <= 4; ++item)
      DGSetItemHelpIndex(EditPaletteId, item, help);
}

void ToolboxPalette::UpdateMenuTexts() { StairUpdateTexts(); }

void StairOpenPalette(int32_t windowMask) {
  // Stored before the early return, so a palette that is already open takes the new mask too.
  StairPalette.mode = windowMask;
  if (StairPalette.dialogId != 0 && DGIsDialogOpen(StairPalette.dialogId))
    return;
  int32_t previous = 0;
  // The dialog resource is looked up in the active module; the previous one is restored whether or
  // not the palette was created.
  HostResourceModuleActivate(&previous);
  StairPalette.dialogId = DGModelessInit(kStairMainPalette, StairPaletteCallback, 0, 1);
  HostResourceModuleRestore(previous);
  // A palette the host could not create keeps the first-open flag: the next menu choice tries again.
  if (StairPalette.dialogId == 0)
    return;
  StairUpdateTexts();
  StairPalette.firstOpen = false;
}
