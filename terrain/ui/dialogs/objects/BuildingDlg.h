#pragma once
// The building settings dialog (32513): the top level, shown as an altitude ("Topographical") or as a
// height above the lowest terrain altitude under the footprint ("Relative") and never below the
// highest terrain altitude there plus 0.001; the roof, resolution and material; the plan's pens and
// fill; the listing attributes and, for a new building, whether its footprint is deleted. On OK only
// what the user changed is written, each with its change flag (one per building item 0 to 13).
#include <cstdint>

#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class BuildingDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32513;

  // The lengths are the lowest terrain altitude under the footprint and the rise above it (null: 0.0).
  bool Run(BuildingSettings& building, const double* lowestAltitude, const double* terrainRise, bool defaults,
           bool edit, bool several, bool noTerrain);

  uint8_t changed[14] = {};
  uint8_t defaultsMode = 0;
  uint8_t editMode = 0;
  uint8_t severalSelected = 0;
  uint8_t noTerrainValues = 0;
  uint8_t deletePrimitives = 0;
  double lowest = 0.0;
  double rise = 0.0;
  double topLevel = 0.0;
  uint8_t altitudeMode = 1;

protected:
  int32_t TitleEntry() const override { return 14; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  int16_t Click(int16_t item) override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 42; }
  void Transfer() override;

private:
  BuildingSettings& Record() const { return *static_cast<BuildingSettings*>(settings); }
  // Several buildings, or one without terrain, are edited: the top level is neither shown nor written.
  bool TopLevelHidden() const { return editMode != 0 && (severalSelected != 0 || noTerrainValues != 0); }
  double Floor() const;
  void ShowRoof(bool shown);
  void SwitchMode(bool toAltitude);
};
