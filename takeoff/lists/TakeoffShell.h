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

extern ToolboxPalette TakeoffPalette;

// The check-environment answer: the product line and the short name, 2; 0 when asked not to load.
int32_t TakeoffDescribeAddOn(API_EnvirParams* envir);
GSErrCode TakeoffRegisterWithHost();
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
