#pragma once
// The take-off add-on's entry points, its menu and its tool palette with the commands the palette's
// buttons reach: the one place that knows every command, so it sits on top of the add-on's folders.
#include <cstdint>

#include "common/addon/ToolboxPalette.h"
#include "host/api/APIAddon.h"
#include "host/gsroot/GSTypes.h"

class TakeoffData;

extern ToolboxPalette TakeoffPalette;

// The register-interface entry: the menu, the list-default subtype and the embedded parts, the host's
// answers ORed.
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

// Every link on the tool defaults and on the elements of the linkable types takes its component's
// brief description, unit, price and the settings' currency from the current price list.
void TakeoffRefreshComponentLinks(TakeoffData& model);
