#pragma once
// Buildings: a block standing on a terrain, its footprint a closed polyline or a fill, its top given as
// an altitude or as a height above the lowest terrain point under the footprint. One object of
// "GD3_BUILDING" tagged with kind 9 and linked to its terrain.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/settings/ToolSettings.h"

constexpr int32_t kBuildingChangeCount = 14;

// What the building dialog gives back after OK.
struct BuildingDialogResult {
  uint8_t changed[kBuildingChangeCount] = {};
  bool deletePrimitives = false;
};

// What the building tool needs of the user interface: the building dialog. The lengths are given (not
// null) where a footprint is known.
class BuildingToolUi {
public:
  virtual ~BuildingToolUi() = default;
  virtual bool RunBuildingDialog(BuildingSettings& settings, const double* lowest, const double* rise,
                                 bool defaultsMode, bool editMode, bool several, bool noTerrain,
                                 BuildingDialogResult& result) = 0;
};

// The top from the height above the lowest terrain point under the footprint, but at least 0.001 above
// the highest one.
double BuildingTopLevel(double height, double lowest, double highest);

class BuildingCls : public BaseCls {
public:
  static constexpr int32_t Kind = 9;

  BuildingCls(CommandSettings& manager, BuildingToolUi* ui);

  void EditDefaultSettings();
  // A building on the closed polyline's or fill's outline. 0 (also on cancel), 43 or 44 (not closed).
  int32_t CreateFromPolyline(const API_Element& polyline, const API_Element& terrain);
  int32_t CreateFromFill(const API_Element& fill, const API_Element& terrain);
  // An unlinked building placed on the terrain. 0, 26, 42, 43 or 50 (still linked).
  int32_t ApplyToTerrain(const API_Element& building, const API_Element& terrain);
  int32_t EditSelected(ZR_List<API_Element>& buildings);
  // The footprint takes its terrain's levels again. 0, 42 or 43.
  int32_t UpdateData(const API_Element& building);

  bool LoadSettings(const ZR_List<API_Element>& buildings);
  bool ApplyChangedSettings(ZR_List<API_Element>& buildings);
  bool CreateBuildingObject(const API_Element* templateElement);
  using BaseCls::ApplyTerrainLevels;
  // The first contour only (firstContour), or the whole footprint.
  bool ApplyTerrainLevels(bool firstContour);
  void ComputeLevelRange();

  BuildingSettings settings;
  uint8_t changed[kBuildingChangeCount] = {};
  double lowest = 0.0;
  double highest = 0.0;
  double difference = 0.0;
  bool noTerrainValues = false;
  bool deletePrimitives = false;

private:
  int32_t Create(const API_Element& element, const API_Element& terrain, bool fromFill);

  CommandSettings& manager_;
  BuildingToolUi* ui_;
};

// Copies items 0-8, 11, 12, 13 whose flags are set (flag 3 the roof slope, 11 the top, 13 the height).
void CopyChangedBuildingSettings(const uint8_t flags[kBuildingChangeCount], BuildingSettings& to,
                                 const BuildingSettings& from);
