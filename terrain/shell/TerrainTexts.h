#pragma once
// The terrain add-on's names and the string lists its frame reads (base ids; each language adds its
// offset to them).
#include <cstdint>

#include "common/text/ZR_String.h"

constexpr const char* TerrainAddOnName = "Glendomar";
constexpr const char* TerrainProductText = "Glendomar 3.0";  // the version text of the Info and language dialogs
constexpr const char* TerrainMakerText = "Selvo";
constexpr const char* TerrainBuildDate = "20/07/2010";
constexpr const char* TerrainManualName = "Glendomar.pdf";
constexpr const char* TerrainLibraryFolder = "Glendomar.lib";
constexpr const char* TerrainCustomLanguageFile = "Glendomar_30_Custom.txt";

constexpr int16_t TerrainMenuList = 32500;      // the menu: name, then its three items
constexpr int16_t TerrainDialogTexts = 32530;   // labels and buttons of the dialogs
constexpr int16_t TerrainDialogTitles = 32535;  // dialog titles
constexpr int16_t TerrainUndoNames = 32540;     // entry 2: "External command"

// Entry `entry` of list base + the language offset; "" when the entry is missing.
ZR_String TerrainText(int16_t base, int32_t entry);
