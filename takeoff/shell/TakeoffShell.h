#pragma once
// The take-off add-on's frame: its names, the resources its entry points register, the help document
// and the About and info dialogs. The entry points themselves, which reach every command, sit on top of
// the add-on (takeoff/TakeoffEntry.h).
#include <cstdint>

#include "common/files/ZR_Location.h"
#include "host/api/APIAddon.h"

// The product line the host and the language dialog show, and the object library the first menu
// command adds to the project.
constexpr const char* TakeoffProductLine = "Mensurix 1.0";
constexpr const char* TakeoffObjectLibrary = "Mensurix.Lib";

// The palette's dialog (32400 + language offset) and the add-on's menu texts (32505 + offset).
constexpr int16_t TakeoffPaletteDialog = 32400;
constexpr int16_t TakeoffMenuTextList = 32505;

// The list-default subtype's template (the embedded "Mensurix_LIST_DEFAULT", FILE 32501) and its names
// (32545 + offset).
constexpr int16_t TakeoffListDefaultTemplate = 32501;
constexpr int16_t TakeoffSubtypeNameList = 32545;
// The host's MEP add-on, whose object variations get the links panel too when it is loaded.
constexpr uint32_t TakeoffMepDeveloperId = 1198731108u;
constexpr uint32_t TakeoffMepLocalId = 3981148869u;

// The check-environment answer: the product line and the short name, 2; 0 when asked not to load.
int32_t TakeoffDescribeAddOn(API_EnvirParams* envir);
// Whether the MEP add-on is loaded (it answers its 'FULL' command).
bool TakeoffMepAddonPresent();

// Opens the add-on's help document beside the add-on file; "unknown document!" when it cannot.
void TakeoffOpenHelpDocument();
// The help document beside the add-on, and the About dialog that offers it.
ZR_Location TakeoffGetHelpPath();
void TakeoffShowAbout();
// The menu's info dialog: product line, maker and build date.
void TakeoffShowInfo();
