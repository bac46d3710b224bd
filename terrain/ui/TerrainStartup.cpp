/*
 * Connects the terrain add-on to its host: it registers the menu, the library and the tree
 * subtypes, installs the callbacks, and then answers menu commands and element events. Text
 * resources are picked by ZR_LanguageOffset, so registration loads the language before it uses any
 * text list. The first menu command does the first-use work before its own action, and two global
 * flags carry that state between the menu functions. Element events are gathered in the shared
 * TheTerrainMonitor until one of them makes it react.
 */
#include "terrain/ui/TerrainStartup.h"

#include "common/dialogs/ZR_AboutDialog.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_LanguageDialog.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/HostOperations.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/tools/TerrainMonitor.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/ui/palettes/PointPalette.h"
#include "terrain/shell/TerrainPalette.h"
#include "terrain/shell/TerrainTexts.h"

bool TerrainFirstUseFlag = true;
bool TerrainLanguageAsked = false;

namespace {

// The three tree subtypes: signature, template file and tool-text list.
struct TreeSubtype {
  const char signature[5];
  int16_t templateFile;
  int16_t textList;
};
constexpr TreeSubtype kTreeSubtypes[] = {{"TRE1", 32501, 32560}, {"TRE2", 32502, 32570}, {"TRE3", 32503, 32580}};

// The lists a custom language file may replace: base id, first and last entry.
constexpr int16_t kCustomLanguageTable[] = {32520, 1, 53, 32525, 1, 11, 32530, 1, 135, 32535, 1, 26, 32540, 1, 3};

// The lists of the languages sit at consecutive ids after the base: base 32560 with
// ZR_LanguageOffset 2 gives 32562. The sum has to stay within int16_t.
int16_t Offset(int16_t base) { return static_cast<int16_t>(base + ZR_LanguageOffset); }

// The language dialog; when a language was chosen the menus follow it and so does the localisation part.
void AskLanguage() {
  // Kept before the dialog can change the offset; UpdateLocalizatorLanguage compares the two and
  // does nothing when they are equal.
  const int16_t previous = ZR_LanguageOffset;
  if (ZR_ChooseLanguageDialog(TerrainProductText)) {
    TerrainPalette.UpdateMenuTexts();
    UpdateLocalizatorLanguage(previous);
  }
}

void OpenToolbox() {
  if (!TerrainPalette.firstOpen) {
    TerrainPaletteToggleVisible();
    return;
  }
  // The layers must exist before ObserveOwnElements, which changes their state while it walks the
  // elements.
  TheAddonLayers.CreateAll();
  CommandManager& manager = TheCommandManager();
  manager.ObserveOwnElements();
  manager.CheckLibraryParts();
  TerrainPalette.dialogId = 0;
  TerrainPaletteOpen(7);
  ZR_AddLibraryIfMissing(TerrainLibraryFolder, true);
  manager.InitDefaults();
}

}  // namespace

int32_t TerrainDescribeAddOn(API_EnvirParams* envir) {
  if (envir == nullptr || envir->refuse != 0)
    return 0;
  if (envir->hostKind == 4 && envir->hostVariant <= 1)
    return 0;
  return ZR_DescribeAddOn(envir, TerrainAddOnName, TerrainAddOnName);
}

GSErrCode TerrainRegisterWithHost() {
  ZR_LoadLanguage(true);
  GSErrCode result = HostMenuRegister(Offset(TerrainMenuList), 0, MenuCode_UserDef, 0);
  result |= HostLibraryRegisterEmbedded();
  if (result != NoError)
    return result;
  // Only the text list follows the language; the template file id is the same for all. A subtype
  // that fails does not stop the next ones, and the OR keeps the result nonzero.
  for (const TreeSubtype& subtype : kTreeSubtypes)
    result |= HostSubtypeRegister(HostOps::FourCC(subtype.signature), subtype.templateFile, 1,
                                  Offset(subtype.textList), 0, 0, 1, 7, subtype.templateFile);
  return result;
}

GSErrCode TerrainInstallHandlers() {
  ZR_LoadFontList();
  TerrainPalette.Reset();
  ThePointPalette.Reset();
  TheAddonLayers.CreateAll();
  HostNotifyCatchNewElements(0, &TerrainHandleElementEvent);
  GSErrCode result = HostNotifyElementObserver(&TerrainHandleElementEvent);
  result |= HostNotifyProjectEvents(APINotify_AllEvents, &TerrainHandleProjectEvent);
  result |= ZR_InstallLanguageMenuHandlers<&TerrainHandleMenu>();
  if (result != NoError)
    return result;
  // Reached only when the handlers above reported no error; the notification is sent with empty
  // lists.
  ZR_List<API_Elem_Head> none;
  ZR_List<API_Element> noParents;
  HandlePointNotification(5, none, ParentLookup(noParents));
  return NoError;
}

GSErrCode TerrainReleaseOnUnload() {
  TerrainPaletteClose();
  return NoError;
}

bool TerrainFirstUse() {
  ZR_LoadCustomLanguage(TerrainCustomLanguageFile, kCustomLanguageTable,
                        static_cast<int32_t>(sizeof kCustomLanguageTable / sizeof kCustomLanguageTable[0]));
  if (!ZR_LoadLanguage(true)) {
    // Tells TerrainHandleMenu that the dialog has been shown, so a first command that is itself
    // the language item does not open it twice.
    TerrainLanguageAsked = true;
    AskLanguage();
  } else {
    TerrainLanguageAsked = false;
  }
  return ZR_AddLibraryIfMissing(TerrainLibraryFolder, true);
}

void TerrainHandleMenu(int16_t ownMenuId, const API_MenuParams* params) {
  if (!ZR_MenuIsFor(ownMenuId, params))
    return;
  HostAddonStayLoaded(true);
  if (TerrainFirstUseFlag)
    TerrainFirstUse();
  switch (params->itemIndex) {
    case 1:
      OpenToolbox();
      break;
    case 2:
      if (!TerrainLanguageAsked)
        AskLanguage();
      break;
    case 3:
      ZR_ShowInfoDialog(TerrainAddOnName, TerrainProductText, TerrainBuildDate);
      break;
    default:
      break;
  }
  // Cleared only after the switch, because item 2 reads it there. From the next command on, item 2
  // opens the dialog each time.
  TerrainLanguageAsked = false;
  TerrainFirstUseFlag = false;
}

GSErrCode TerrainHandleElementEvent(int32_t code, const API_Elem_Head* head) {
  TerrainMonitor& monitor = TheTerrainMonitor;
  // Code -2 is not stored, so lastCode still holds the event before it when ReactToEdit runs.
  if (code != -2)
    monitor.lastCode = code;
  switch (code) {
    case -2:
      monitor.ReactToEdit();
      TerrainPalette.EnableItems(true);
      break;
    case -1:
      monitor.Reset();
      break;
    case 1:
    case 2:
    case 5:
      if (head != nullptr)
        monitor.RecordElement(*head);
      break;
    case 3:
      // The parent is recorded even when head is null; only RecordElement needs the head.
      monitor.RecordParent();
      if (head != nullptr)
        monitor.RecordElement(*head);
      break;
    case 4:
      monitor.RecordEditTransform();
      monitor.RecordParent();
      if (head != nullptr)
        monitor.RecordElement(*head);
      break;
    default:
      break;
  }
  return NoError;
}
