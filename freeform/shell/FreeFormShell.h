#pragma once
// The free-form add-on's shell: its entry points, the menu of five language variants (show or hide the
// palette, Language, Info), the project events, the first menu command, and the main palette 32400
// whose push menus choose a tool and run it at once.
#include <cstdint>

#include "host/api/APIAddon.h"
#include "host/dg/DG.h"
#include "host/gsroot/GSTypes.h"

// The add-on's identification texts.
constexpr const char* kFreeFormName = "Quorvale";
constexpr const char* kFreeFormVersionTitle = "Quorvale 2.0";
constexpr const char* kFreeFormMakerText = "Selvo";
constexpr const char* kFreeFormDateText = "14/06/2010";
constexpr int32_t kFreeFormWindowMask = 135;
constexpr int16_t kFreeFormMenuTextList = 32510;
constexpr int16_t kFreeFormUndoNameList = 32535;

// From load to the end of the first menu command.
extern bool FirstCommandPending;
// Set by the first use when it asked for the language in this command.
extern bool LanguageAskedThisCommand;

int32_t FreeFormDescribeAddOn(API_EnvirParams* environment);
GSErrCode FreeFormInstallHandlers();
GSErrCode FreeFormReleaseOnUnload();
void FreeFormHandleMenu(int16_t menuId, const API_MenuParams* params);
GSErrCode FreeFormHandleProjectEvent(int32_t event);
// The language (asked for when none is stored) and the add-on's library; whether the library is loaded.
bool FreeFormFirstUse();

int16_t FreeFormPaletteCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                DGMessageData msgData);
GSErrCode FreeFormPaletteMessage(int32_t referenceId, int32_t message, intptr_t parameter);
void FreeFormPaletteTool(int16_t item);
void ReleaseToolPushMenu();
void FreeFormShowAbout();
