#pragma once
// The current settings of every tool, one record per tool kind, as the command manager holds them:
// the defaults that the settings dialogs edit, the preferences store and the commands copy. The
// command manager derives from this, so its settings access is CommandManager::GetShortSetting and so
// on. Kinds 13 and 14 address the one spot-height record; kind 16 a record that no command reads.
#include <cstdint>

#include "terrain/model/settings/ToolSettings.h"

class CommandSettings {
public:
  // Every record constructed, so every number 0 and every text "".
  CommandSettings() = default;

  // By tool kind and item. A kind outside 0..17 reads 0 (0.0) and is ignored on writing. The double
  // access reaches the point elevation as kind 1 item 4, the coloured-area distance as kind 8 item 3
  // and the basin double as kind 12 item 10; kinds 2, 3, 4 and 11 have no doubles.
  int16_t GetShortSetting(int16_t kind, int16_t item) const;
  double GetDoubleSetting(int16_t kind, int16_t item) const;
  void SetShortSetting(int16_t kind, int16_t item, int16_t value);
  void SetDoubleSetting(int16_t kind, int16_t item, double value);

  // The obstacle outline of plateaus and roads, kept alike: items 13-15 of the road record, 1-3 of the
  // general record and 14-16 of the plateau record, in that order.
  void SetSharedPens(int16_t& show, int16_t& pen, int16_t& lineType);
  // The record stored as the sidewalk settings (kind 11).
  void SetSideWalkSettings(const SideWalkSettings& settings) { sideWalkSettings = settings; }

  // The built-in defaults of every record, used when the preferences part "GD3_PREFS" is missing or
  // unreadable; every layer item holds 1 until AssignLayer gives it the add-on's layer.
  void SetBuiltInDefaults(const char* defaultFontName);
  // The layer item of every record.
  void AssignLayer(int16_t layer);

  // The preferences (the part "GD3_PREFS" and the preferences file). Save writes every record into the
  // part's parameters and those into the file; Load applies the file to the part's defaults and reads
  // every record from them; both report status 49 on failure and show the damaged-preferences alert
  // when the part is missing. InitDefaults fills every record the first time the palette opens, from
  // the file and the part where they can be read, else from the built-in defaults, and shows nothing.
  void SavePreferences();
  void LoadPreferences();
  void InitDefaults();

  PointSettings pointSettings;              // 1
  ConstraintSettings constraintSettings;    // 2
  OutlineSettings outlineSettings;          // 3
  TerrainSettings terrainSettings;          // 4
  ContourLineSettings contourLineSettings;  // 5
  ContourDrawSettings contourDrawSettings;  // no kind
  DiggingSettings diggingSettings;          // 7
  RoadSettings roadSettings;                // 6
  SectionSettings sectionSettings;          // 17
  PaintSettings paintSettings;              // 8
  WallSettings wallSettings;                // 10
  BuildingSettings buildingSettings;        // 9
  SideWalkSettings sideWalkSettings;        // 11
  BasinSettings basinSettings;              // 12
  MarkerSettings markerSettings;            // 13 and 14
  ObstacleSettings obstacleSettings;        // 15
  UnusedToolSettings unusedSettings;        // 16
  GeneralSettings generalSettings;          // 0
};
