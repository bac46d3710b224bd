#pragma once
// The basin settings dialog (32516): the level surface's 3D pen and material, the plan symbol's pen,
// line type and fill, and the listing attributes. On OK only what the user changed is written to the
// settings, each with its change flag (one per basin item 0 to 10), so that edited basins take exactly
// those values.
#include <cstdint>

#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class BasinDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32516;

  bool Run(BasinSettings& basin);

  uint8_t changed[11] = {};

protected:
  int32_t TitleEntry() const override { return 17; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 32; }
  void Transfer() override;

private:
  BasinSettings& Record() const { return *static_cast<BasinSettings*>(settings); }
};
