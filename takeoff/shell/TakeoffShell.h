#pragma once
// The take-off add-on's shell: its entry points, its menu and its tool palette with the commands the
// palette's buttons reach.
#include <cstdint>

#include "common/ToolboxPalette.h"
#include "common/ZR_Location.h"
#include "host/api/APIAddon.h"
#include "host/gsroot/GSTypes.h"

class TakeoffData;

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

extern ToolboxPalette TakeoffPalette;

// The check-environment answer: the product line and the short name, 2; 0 when asked not to load.
int32_t TakeoffDescribeAddOn(API_EnvirParams* envir);
// The register-interface entry: the menu, the list-default subtype and the embedded parts, the host's
// answers ORed.
GSErrCode TakeoffRegisterWithHost();
// Whether the MEP add-on is loaded (it answers its 'FULL' command).
bool TakeoffMepAddonPresent();
GSErrCode TakeoffInstallHandlers();
GSErrCode TakeoffReleaseOnUnload();

// The menu of menuId: 1 opens the palette (or shows/hides the open one).
void TakeoffMenuCommand(int16_t menuId, const API_MenuParams* params);

void TakeoffPaletteOpen(ToolboxPalette& palette, int32_t value);
void TakeoffPaletteClose(ToolboxPalette& palette);
bool TakeoffPaletteIsOpen(const ToolboxPalette& palette);
// The palette's buttons; those whose commands are not in this add-on yet do nothing.
void TakeoffPaletteDispatch(int16_t item);

// Opens the add-on's help document beside the add-on file; "unknown document!" when it cannot.
void TakeoffOpenHelpDocument();
// The help document beside the add-on, and the About dialog that offers it.
ZR_Location TakeoffGetHelpPath();
void TakeoffShowAbout();

// Every link on the tool defaults and on the elements of the linkable types takes its component's
// brief description, unit, price and the settings' currency from the current price list.
void TakeoffRefreshComponentLinks(TakeoffData& model);
