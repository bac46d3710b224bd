/*
 * Drives the toolbox palette: it creates, shows, hides and closes the dialog, lays it out for the
 * front window and turns clicks into CommandManager calls. A click goes from the callback to
 * OnClick, then TerrainPaletteDispatch, then the member function that CommandOf returns; the push
 * menu goes through OnChange to TerrainPalettePushMenu. The functions share the global
 * TerrainPalette, whose dialogId is 0 while there is no dialog. UpdateMenuTexts words the host's
 * menus from the dialog's present state, so it has to follow a change of visibility, not precede
 * it.
 */
#include "terrain/shell/TerrainPalette.h"

#include "common/dialogs/ZR_AboutDialog.h"
#include "common/dialogs/ZR_DialogHandler.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIPalette.h"
#include "host/api/HostOperations.h"
#include "host/glue/HostCalls.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"

ToolboxPalette TerrainPalette;

namespace {

// The two buttons that stay in the compact layout, their full-layout positions and their places
// side by side under the About button.
constexpr int16_t kSectionItemA = 13;  // full (43, 178), compact (1, 23)
constexpr int16_t kSectionItemB = 24;  // full (1, 364), compact (43, 23)

bool PaletteOpen() { return TerrainPalette.dialogId != 0 && DGIsDialogOpen(TerrainPalette.dialogId); }

void MoveFrom(int16_t dialId, int16_t item, int16_t fromLeft, int16_t dx, int16_t fromTop, int16_t dy) {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  DGGetItemRect(dialId, item, &left, &top, &right, &bottom);
  // Each axis moves only when the item stands at the expected old coordinate, which makes repeated
  // calls harmless. Item 13 at (43, 178) moves by (-42, -155) to (1, 23); a second call finds
  // neither 43 nor 178 and moves it by 0.
  DGMoveItem(dialId, item, left == fromLeft ? dx : 0, top == fromTop ? dy : 0);
}

using Command = void (CommandManager::*)();

// Item -> command; null: the item does nothing.
Command CommandOf(int16_t item) {
  switch (item) {
    case 1: return &CommandManager::About;
    case 3: return &CommandManager::ImportDxf;
    case 4: return &CommandManager::Point;
    case 6: return &CommandManager::Outline;
    case 7: return &CommandManager::ContourLines;
    case 8: return &CommandManager::Terrain;
    case 9: return &CommandManager::ShowDepth;
    case 10: return &CommandManager::Plateau;
    case 11: return &CommandManager::Sidewalk;
    case 12: return &CommandManager::Road;
    case 13: return &CommandManager::RoadSection;
    case 15: return &CommandManager::Basin;
    case 16: return &CommandManager::Building;
    case 18: return &CommandManager::Wall;
    case 19: return &CommandManager::RetainingWall;
    case 20: return &CommandManager::Calculate;
    case 21: return &CommandManager::UnlinkFromTerrain;
    case 22: return &CommandManager::ShowHideLayers;
    case 23: return &CommandManager::EditCoordinates;
    case 24: return &CommandManager::UpdateData;
    case 25: return &CommandManager::SpotHeights;
    case 28: return &CommandManager::DefaultSettings;
    case 29: return &CommandManager::Help;
    default: return nullptr;
  }
}

}  // namespace

void ToolboxPalette::UpdateMenuTexts() {
  // A hidden palette counts like a closed one here, so both give the first entry the text 1.
  const bool visible = dialogId != 0 && DGIsDialogOpen(dialogId) && DGIsModelessDialogVisible(dialogId) == 1;
  const ZR_String itemOne = TerrainText(TerrainMenuTexts, visible ? 2 : 1);
  const ZR_String itemTwo = TerrainText(TerrainMenuTexts, 3);
  for (int32_t i = 0; i < TerrainMenuCount; ++i) {
    const int16_t menu = static_cast<int16_t>(ZR_MenuBase + i);
    API_MenuItemRef item{menu, 1, {}};
    // The request takes a non-const pointer, hence the cast. Both strings are locals that outlive
    // the loop, so the pointers stay valid during the calls.
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item, const_cast<char*>(itemOne.GetText()));
    item.itemIndex = 2;
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item, const_cast<char*>(itemTwo.GetText()));
  }
  // All buttons share one help index, and the loop is skipped while there is no dialog.
  if (dialogId != 0)
    for (int16_t button = 1; button <= TerrainPaletteItems; ++button)
      DGSetItemHelpIndex(dialogId, button, static_cast<int16_t>(ZR_LanguageOffset + 1));
}

void TerrainPaletteOpen(int32_t reference) {
  // Set before the dialog is created because OnInit passes it to the host's registration. An
  // already open palette takes the new value too but is not registered again.
  TerrainPalette.mode = reference;
  if (PaletteOpen())
    return;
  int32_t previous = 0;
  // The add-on's resource module is active just for the creation. The restore below comes before
  // the result is tested, so it also happens when no dialog was made.
  HostResourceModuleActivate(&previous);
  const int16_t dialId = DGModelessInit(TerrainPaletteId, &TerrainPaletteCallback,
                                        reinterpret_cast<DGUserData>(&TerrainPalette), 1);
  HostResourceModuleRestore(previous);
  // OnInit does not store the id, so it must be set here before the two calls below, which find
  // the dialog through it.
  TerrainPalette.dialogId = dialId;
  if (dialId != 0) {
    TerrainPalette.UpdateMenuTexts();
    TerrainPaletteArrangeForWindow();
  }
  // A palette the host did not create leaves the closed flag clear all the same: later menu choices
  // toggle, which finds no dialog and does nothing.
  TerrainPalette.firstOpen = false;
}

void TerrainPaletteToggleVisible() {
  if (!PaletteOpen())
    return;
  if (DGIsModelessDialogVisible(TerrainPalette.dialogId) != 1) {
    DGShowModelessDialog(TerrainPalette.dialogId, 0);
    TerrainPalette.UpdateMenuTexts();
    // Called only when the palette is shown again, not when it is hidden.
    TheCommandManager().ObserveOwnElements();
  } else {
    DGHideModelessDialog(TerrainPalette.dialogId);
    TerrainPalette.UpdateMenuTexts();
  }
}

void TerrainPaletteClose() {
  if (PaletteOpen())
    DGModelessClose(TerrainPalette.dialogId);
  // OnClose resets as well; this call covers the case in which no dialog was open.
  TerrainPalette.Reset();
}

void TerrainPaletteArrangeForWindow() {
  if (!PaletteOpen())
    return;
  const int16_t dialId = TerrainPalette.dialogId;
  API_WindowInfo front{};
  // If the window request fails, the full layout is used.
  const bool section = HostDatabaseRequest(HostOps::FourCC("GWIN"), &front, nullptr) == NoError &&
                       front.typeID == APIWind::Section;
  if (section) {
    // Starts at 2, so the About button stays visible in both layouts.
    for (int16_t item = 2; item <= TerrainPaletteItems; ++item)
      if (item != kSectionItemA && item != kSectionItemB)
        DGHideItem(dialId, item);
    MoveFrom(dialId, kSectionItemA, 43, -42, 178, -155);
    MoveFrom(dialId, kSectionItemB, 1, 42, 364, -341);
    DGSetDialogSize(dialId, 0, TerrainPaletteWidth, TerrainPaletteCompactHeight);
  } else {
    for (int16_t item = 2; item <= TerrainPaletteItems; ++item)
      DGShowItem(dialId, item);
    // The exact reverse of the compact moves: item 13 goes from (1, 23) by (42, 155) back to (43,
    // 178). Items already in their full places stay there.
    MoveFrom(dialId, kSectionItemA, 1, 42, 23, 155);
    MoveFrom(dialId, kSectionItemB, 43, -42, 23, 341);
    DGSetDialogSize(dialId, 0, TerrainPaletteWidth, TerrainPaletteHeight);
  }
}

namespace {

struct TerrainPaletteHandler : ZR_DialogHandler<TerrainPaletteHandler, ToolboxPalette> {
  void OnInit() {
    HostPaletteRegister(dialId, &TerrainPaletteManagerCallback, dialog.mode);
    DGSetFocus(dialId, DG_NO_ITEM);
    // The dialog starts in the full layout; TerrainPaletteOpen then arranges it for the front
    // window.
    DGSetDialogSize(dialId, 0, TerrainPaletteWidth, TerrainPaletteHeight);
  }

  void OnClose() {
    // The menu says "Open" again once the dialog is gone.
    dialog.dialogId = 0;
    // With the id already 0 the texts are chosen as for a closed palette and the help indexes are
    // skipped. The host is therefore told with dialId, not with the member.
    dialog.UpdateMenuTexts();
    HostPaletteUnregister(dialId);
    dialog.Reset();
  }

  int16_t OnClick() {
    // An item of -1 becomes 0xFFFF in this conversion and is handed back; other items are
    // dispatched and answered with 0.
    if ((static_cast<uint16_t>(item)) == 0xFFFF)
      return item;
    TerrainPaletteDispatch(dialog, item);
    return 0;
  }

  void OnChange() { TerrainPalettePushMenu(dialog, item); }
};

}  // namespace

int16_t TerrainPaletteCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                               DGMessageData msgData) {
  return TerrainPaletteHandler::Callback(message, dialId, item, userData, msgData);
}

GSErrCode TerrainPaletteManagerCallback(int32_t dialId, int32_t message, intptr_t) {
  TerrainPalette.AnswerPaletteManager(dialId, message);
  return NoError;
}

void TerrainPaletteDispatch(ToolboxPalette& palette, int16_t item) {
  const Command command = CommandOf(item);
  // Returns before the items are disabled, so a button without a command leaves the palette as it
  // is.
  if (command == nullptr)
    return;
  // Outline asks for input in the plan: the palette takes no clicks meanwhile.
  const bool guarded = item == 6;
  if (guarded)
    palette.EnableItems(false);
  (TheCommandManager().*command)();
  if (guarded)
    palette.EnableItems(true);
}

void TerrainPalettePushMenu(ToolboxPalette& palette, int16_t item) {
  // Item 2 is the push menu, which is why CommandOf has no entry for it.
  if (item != 2 || palette.dialogId == 0)
    return;
  // The selection is read before its check mark is removed.
  const int16_t entry = DGPushMenuGetSelected(palette.dialogId, item);
  DGPushMenuCheck(palette.dialogId, item, 0);
  // The palette takes no input while the chosen entry runs. Entries other than 1 do nothing, but
  // they pass through the same disabling and enabling.
  palette.EnableItems(false);
  if (entry == 1)
    TheCommandManager().TextPointFile();
  palette.EnableItems(true);
}

void TerrainShowAbout() {
  // The manual's location is the add-on's own location with the file name replaced.
  ZR_Location manual = ZR_GetAddOnLocation(false);
  manual.SetFileName(TerrainManualName);
  ZR_ShowAboutDialog(TerrainAddOnName, &manual, 2, TerrainProductText, TerrainMakerText, TerrainBuildDate, 32500,
                     32521);
}
