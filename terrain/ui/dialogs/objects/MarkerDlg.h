#pragma once
// The spot-height dialog (32518): the marker's type, size and pen, the text's angle, pen, font, size and
// style, what the text shows (altitude, code or both), the map of spot heights on a grid, and the layer.
// The spot-height tool runs it for survey points, before placing spot heights on a terrain (the map is
// offered then) and on the settings of selected spot heights.
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class MarkerDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32518;

  // mapOffered: spot heights go onto a terrain, the map section is editable and the text shows the
  // altitude only. editMode: existing spot heights are edited, the map section is cleared and disabled;
  // keepDisplay (edit mode only) leaves the display choice open.
  bool Run(MarkerSettings& record, bool mapOffered, bool editMode, bool keepDisplay);

  uint8_t changed[14] = {};
  uint8_t mapOffered = 0;
  uint8_t editMode = 0;
  uint8_t keepDisplay = 0;

protected:
  int32_t TitleEntry() const override { return 19; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void ApplyRules() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 42; }
  void Transfer() override;

private:
  MarkerSettings& Record() const { return *static_cast<MarkerSettings*>(settings); }
  void EnableGrid(bool on);
};
