#pragma once
// The wall settings dialog (32512): height, thickness and position against the reference line
// ("left", "middle", "right"), the 3D pen, resolution and material, the plan's pens and fill, the
// listing attributes and, before walls are made from drawn lines, whether those are deleted. On OK
// only what the user changed is written, each with its change flag (one per wall item 0 to 11).
#include <cstdint>

#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class WallDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32512;

  // editOnly hides the delete option (the settings of walls or the defaults are edited).
  bool Run(WallSettings& wall, bool editOnly);

  uint8_t changed[12] = {};
  uint8_t editOnlyOption = 0;
  uint8_t deletePrimitives = 0;

protected:
  int32_t TitleEntry() const override { return 13; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 38; }
  void Transfer() override;

private:
  WallSettings& Record() const { return *static_cast<WallSettings*>(settings); }
};
