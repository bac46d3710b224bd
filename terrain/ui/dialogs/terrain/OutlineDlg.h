#pragma once
// The outline settings dialog (32502): the outline's type (polygon or rectangle), the search corridor
// (width and angle) and the fill's look and listing attributes. On OK only the items the user changed
// are written to the settings, each with its flag, so that an existing outline can take exactly those.
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class OutlineDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32502;
  static constexpr int IdFlag = 6;  // the change flag of the identifier text; 0..5 are the items

  // Runs the dialog on the settings with the corridor (angle in radians); true when it closed with OK.
  // Afterwards outlineType, distance and angle (now in degrees) hold what the user chose.
  bool Run(bool typeSelectable, bool fixedCorridor, OutlineSettings& outline, double distance, double angle);

  uint8_t typeSelectable = 0;
  uint8_t fixedCorridor = 0;
  uint8_t outlineType = 1;  // 1 polygonal, 0 rectangular
  double distance = 0.0;
  double angle = 0.0;
  uint8_t changed[7] = {};

protected:
  int32_t TitleEntry() const override { return 6; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 34; }
  void Transfer() override;

private:
  OutlineSettings& Record() const { return *static_cast<OutlineSettings*>(settings); }
};
