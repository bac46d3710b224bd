#pragma once
// The terrain add-on's toolbox palette (dialog 32400, 29 items): opened, hidden and shown from the menu,
// registered with the host's palette manager while it exists, laid out to three buttons while a
// section window is in front, and its dispatcher, which runs one command of the command manager per
// button. The palette state is the common ToolboxPalette: its first-open flag is the palette's closed
// flag (set after a reset, cleared once Open has tried to create the dialog), its mode the reference
// value handed to the palette manager.
#include <cstdint>

#include "common/addon/ToolboxPalette.h"
#include "host/dg/DG.h"

constexpr int16_t TerrainPaletteId = 32400;
constexpr int16_t TerrainPaletteItems = 29;
constexpr int16_t TerrainPaletteWidth = 86;
constexpr int16_t TerrainPaletteHeight = 458;
constexpr int16_t TerrainPaletteCompactHeight = 55;
constexpr int16_t TerrainMenuTexts = 32510;
constexpr int32_t TerrainMenuCount = 5;

extern ToolboxPalette TerrainPalette;

// Stores the reference value; unless the palette is open, creates it (then the menu texts and the
// layout follow). The closed flag is cleared in any case.
void TerrainPaletteOpen(int32_t reference);
// Hides the visible palette, or shows the hidden one and observes the add-on's elements again; the
// menu texts follow. Nothing while no palette is open.
void TerrainPaletteToggleVisible();
// Closes the open palette; resets the state in any case.
void TerrainPaletteClose();
// Three buttons while a section window is in front, all 29 otherwise; moves only from the expected
// positions, so a second run changes nothing.
void TerrainPaletteArrangeForWindow();

int16_t TerrainPaletteCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                               DGMessageData msgData);
GSErrCode TerrainPaletteManagerCallback(int32_t dialId, int32_t message, intptr_t param);
void TerrainPaletteDispatch(ToolboxPalette& palette, int16_t item);
void TerrainPalettePushMenu(ToolboxPalette& palette, int16_t item);
// The common About dialog with the manual "Glendomar.pdf" beside the add-on.
void TerrainShowAbout();
