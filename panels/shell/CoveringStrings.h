#pragma once
// The covering add-on's string lists (base ids; each language adds its offset) and their reading.
#include <cstdint>

#include "common/text/ZR_String.h"

constexpr int16_t CoveringMenuList = 32500;        // the menu: name, then its three items
constexpr int16_t CoveringPaletteMenuTexts = 32510; // "Open ...", "Close ... Palette", "Language"
constexpr int16_t CoveringStatusTexts = 32585;      // the commands' failure messages
constexpr int16_t CoveringPrompts = 32590;          // input prompts
constexpr int16_t CoveringDialogTexts = 32595;
constexpr int16_t CoveringDialogTitles = 32600;
constexpr int16_t CoveringUndoName = 32605;         // "External command"
constexpr int16_t CoveringPaletteTips = 32400;      // the palette buttons' tooltips, entry n for item n

// Entry `entry` of list base + the language offset; "" when the entry is missing.
ZR_String CoveringText(int16_t base, int32_t entry);
