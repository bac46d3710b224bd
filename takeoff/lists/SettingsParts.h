#pragma once
// Loading the add-on-wide settings from the settings part of its library when the add-on starts, and
// writing them back after a settings dialog is confirmed.
#include <cstdint>

#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/quantities/TakeoffData.h"

// The settings part's name and the add-on name the damaged-preferences alert shows.
constexpr const char* TakeoffSettingsPartName = "Mensurix_SETTINGS";
constexpr const char* TakeoffListDefaultPartName = "Mensurix_LIST_DEFAULT";
constexpr const char* TakeoffFirstPagePartName = "Mensurix_FIRSTPAGE";

// Reads the settings part into the global settings and the model's unit table; a part that is missing
// or cannot be read whole gives the built-in settings defaults and the default unit table, silently.
void LoadSettingsPart(TakeoffData& model);
// The 29 default units, replacing the model's table.
void BuildDefaultUnitTable(TakeoffData& model);
// Writes the global settings and the model's unit table into the settings part; every failure is
// reported to the user (the part is left as it was).
void SaveSettingsPart(TakeoffData& model);
// The same from the settings record given (a dialog's edited copy).
void SaveSettingsPart(TakeoffData& model, const CTakeoffSettings& settings);

// Reads the list fields of a record (null: the global one) from the library part at `index`, or with
// findByName from "Mensurix_LIST_DEFAULT". A part found by name that cannot be read whole gives the
// built-in list defaults; a part given by index leaves the record as it was. Empty column titles read
// as their default texts.
bool LoadListDefaults(CTakeoffSettings* settings, int32_t index, bool findByName);
