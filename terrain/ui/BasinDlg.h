#pragma once
// The basin dialog (32516): the basin's 3D pen and material, its 2D pen, line type and fill, listing ID
// and layer.
#include "terrain/model/ToolSettings.h"
#include "terrain/ui/ToolDialog.h"

class BasinDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32516;

  bool Run(BasinSettings& record);

  uint8_t changed[11] = {};

protected:
  int32_t TitleEntry() const override { return 17; }
  void Size(int16_t& w, int16_t& h) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 32; }
  void Transfer() override;

private:
  BasinSettings& Record() const { return *static_cast<BasinSettings*>(settings); }
};
