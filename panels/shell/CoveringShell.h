#pragma once
// The frame of the covering add-on: its entry points, the subtypes and menu it registers, the menu
// handler, the project events, the tool palette with its command dispatcher, and the status messages.
#include <cstdint>

#include "common/addon/ToolboxPalette.h"
#include "host/api/APIAddon.h"
#include "host/dg/DG.h"

constexpr int16_t CoveringPaletteId = 32400;
constexpr int32_t CoveringPaletteItems = 13;
constexpr const char* CoveringLibraryFolder = "Brevanto.Lib";
constexpr const char* CoveringManualName = "Brevanto.pdf";
constexpr const char* CoveringProduct = "Brevanto 1.0";
constexpr const char* CoveringShortName = "Brevanto";

// Project events the covering add-on answers.
constexpr int32_t CoveringEventClose = 32;    // the palette closes
constexpr int32_t CoveringEventOpened = 256;  // coverings get their links back from "IDospite"
constexpr int32_t CoveringEventSaving = 512;  // coverings store their host's element number in "IDospite"

// Entry points.
int32_t CoveringCheckEnvironment(API_EnvirParams* envir);
GSErrCode CoveringRegisterWithHost();
GSErrCode CoveringRegisterSubtypes();
GSErrCode CoveringInstallHandlers();
GSErrCode CoveringReleaseOnUnload();

// The menu handler shared by the five language menus; acts only for its own menu.
void CoveringHandleMenu(int16_t menuId, const API_MenuParams* params);
void CoveringFirstUse();

GSErrCode CoveringHandleProjectEvent(int32_t event);
// Opened project: each covering's link to its fill or zone from the stored element number.
void CoveringRelinkHosts();
// Before saving: each linked covering stores its fill or zone's element number.
void CoveringStoreHostIds();

void CoveringOpenPalette(int32_t reference);
int16_t CoveringPaletteCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                DGMessageData msgData);
GSErrCode CoveringPaletteControl(int32_t referenceId, int32_t message, intptr_t param);
void CoveringPaletteDispatch(ToolboxPalette& palette, int16_t item);

void CoveringShowAbout();
void CoveringOpenManual();
// Shows status 1..20 as an alert of the given kind, the detail as its second text; other codes show
// nothing.
void CoveringShowError(int32_t status, int16_t alertKind, const char* detail = "");

// The palette state and the add-on's first-use and language-asked flags.
extern ToolboxPalette CoveringPalette;
extern bool CoveringFirstUseFlag;
extern bool CoveringLanguageAsked;

// What each palette button runs, by item 1..13 (index 0 unused). The add-on's own commands by default;
// tests put recording functions in their place.
using CoveringCommand = void (*)();
struct CoveringCommandTable {
  CoveringCommand items[CoveringPaletteItems + 1];
};
CoveringCommandTable& CoveringCommands();
void CoveringResetCommands();
