#pragma once
// The project's fonts: the font list of the add-on (sorted by name, names that differ only in case kept
// once), the default font of the host's text settings, and the font pop-up of the settings dialogs.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APIAttributes.h"

// Filled by ZR_LoadFontList at initialisation, freed at unload (ZR_FreeFontList).
extern ZR_List<API_FontType> ZR_FontList;
// Position (0-based) in ZR_FontList of the default text settings' font; -1 when it is not in the list.
extern int32_t ZR_DefaultFontIndex;

// Reads the host's default text settings and their font attribute; copies the attribute out when asked.
// False on any host error.
bool ZR_GetDefaultElementAttribute(API_Attribute* attribute);
// The name of that font; empty when the host cannot give it.
ZR_String ZR_GetDefaultFontName();
// The record's name: the text its name pointer holds when set, else its inline name.
ZR_String ZR_GetFontRecordName(const API_FontType& font);

// Fills the font list: fonts 1..count (fonts the host refuses are skipped; the first font with header
// flags above 0 ends the list), sorted ignoring case, duplicates ignoring case removed; then finds the
// default font. True with an empty list when the host has no fonts or cannot count them.
bool ZR_LoadFontList();
// Sets ZR_DefaultFontIndex; false when the host cannot give the default text settings or their font.
bool ZR_FindDefaultFontInList();
void ZR_FreeFontList();

// Empties names and appends the names of the listed fonts of the default text settings' script.
void ZR_ListFontNames(ZR_List<ZR_String>& names);
// True when a font of the list of that script has the name, ignoring case.
bool ZR_FindFontByName(const char* name);
// Appends one entry per font name and selects the last entry equal to name (ignoring case), else the last
// equal to the default font's name, else entry 1.
void ZR_FillFontPopUp(int16_t dialId, int16_t item, const char* name);
// For a font name the list does not know: the buffer (256 characters) gets the default font's name.
// False when the host cannot give it.
bool ZR_UseDefaultFontName(char* buffer);
