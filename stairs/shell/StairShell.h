#pragma once
// The stair add-on's frame: its entry points, the menu with its first-use start-up, the project-event
// handler, the preparation of its library folder, its message alert, and its two palettes: the main
// palette (dialog 32571) with the five commands and the help button, and the edit palette (32570) with
// the four element-editing modes.
#include <cstdint>

#include "common/addon/ToolboxPalette.h"
#include "host/api/APIAddon.h"
#include "host/gsroot/GSTypes.h"

constexpr int16_t kStairMainPalette = 32571;
constexpr int16_t kStairEditPalette = 32570;
constexpr int16_t kStairMenuTextList = 32510;
constexpr int16_t kStairMessageList = 32530;
constexpr int16_t kStairUndoNameList = 32550;
constexpr int16_t kStairSubtypeTextList = 32600;
constexpr const char* kStairLibraryFolder = "Tremalto.Lib";
constexpr const char* kStairLocalizator = "TStair_Localizator";

// The messages the commands show (entries of list 32530 + language offset).
constexpr int32_t kStairMsgNoSelectionInfo = 2;
constexpr int32_t kStairMsgNoMemory = 7;
constexpr int32_t kStairMsgNoStairSelected = 17;
constexpr int32_t kStairMsgOnlyOneStair = 20;
constexpr int32_t kStairMsgUpdateFailed = 23;
constexpr int32_t kStairMsgTooManyNodes = 24;
constexpr int32_t kStairMsgTooManyFlights = 32;

// The state kept from load to unload.
extern ToolboxPalette StairPalette;
extern int16_t EditPaletteId;
extern bool MainPaletteDisabled;
extern bool EditPaletteDisabled;
extern bool FirstUse;
extern bool LanguageAskedAtStart;

int32_t StairCheckEnvironment(API_EnvirParams* environment);
// Register interface: the extra language, the menu, the embedded library and the settings subtype.
GSErrCode StairRegisterWithHost();
// Initialise: the palette record, the six menu handlers and the project-event handler.
GSErrCode StairInstallHandlers();
// Free data: closes the main palette.
GSErrCode StairReleaseOnUnload();
// New project, open project, close and quit close the main palette.
GSErrCode StairHandleProjectEvent(int32_t event);
void StairHandleMenu(int16_t menuId, const API_MenuParams* params);

// Makes sure the add-on's library folder is loaded and holds the placeholder macro; false when the
// library list could not be read or the folder not added. Failures are not shown.
bool StairPrepareLibrary();
// Item 1 of every language's menu offers to show or hide the main palette; the palettes' tooltips
// follow the language.
void StairUpdateTexts();
// Opens the main palette unless it is open, keeping the window mask for its registration.
void StairOpenPalette(int32_t windowMask);

// Shows entry n of the message list in an alert; the code is not shown.
void StairShowError(int32_t message, GSErrCode code);
// StairShowError, then empties the stair element list.
void StairReportAndClear(int32_t message, GSErrCode code);
// The stair object's library-part index, or -1.
int32_t StairFindLibPart();

// The palettes' callbacks and host palette-message handlers.
int16_t StairPaletteCallback(int16_t message, int16_t dialId, int16_t item, intptr_t userData, intptr_t msgData);
int16_t StairEditPaletteCallback(int16_t message, int16_t dialId, int16_t item, intptr_t userData, intptr_t msgData);
GSErrCode StairPaletteControl(int32_t referenceId, int32_t message, intptr_t param);
GSErrCode StairEditPaletteControl(int32_t referenceId, int32_t message, intptr_t param);
