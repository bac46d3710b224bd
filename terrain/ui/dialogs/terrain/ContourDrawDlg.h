#pragma once
// The drawn-contour dialog (32507): the altitude, the survey points' pen, the constraint lines' pen and
// line type, and the layer of contour lines drawn as survey points and constraint lines. On OK only the
// items that differ are written, each with its flag (altitude, hotspot pen, line pen, line type, layer).
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class ContourDrawDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32507;

  bool Run(ContourDrawSettings& record);

  uint8_t changed[5] = {};

protected:
  int32_t TitleEntry() const override { return 8; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 20; }
  void Transfer() override;

private:
  ContourDrawSettings& Record() const { return *static_cast<ContourDrawSettings*>(settings); }
};
