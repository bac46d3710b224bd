#pragma once
// The retaining-wall dialog (32517): the wall's height, thickness and slope angles, its 3D pen,
// resolution and material, its 2D pen and fill, listing ID and layer, and "delete primitives".
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class ObstacleDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32517;

  // The thickness starts from the general settings' item 6. fixed: selected walls are edited, their
  // thickness and resolution cannot change; editOnly hides "delete primitives".
  bool Run(ObstacleSettings& record, bool fixed, bool editOnly);

  uint8_t changed[12] = {};
  double thickness = 0.0;
  uint8_t editOnlyOption = 0;
  uint8_t deletePrimitives = 0;
  uint8_t fixedOption = 0;

protected:
  int32_t TitleEntry() const override { return 18; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 41; }
  void Transfer() override;

private:
  ObstacleSettings& Record() const { return *static_cast<ObstacleSettings*>(settings); }
};
