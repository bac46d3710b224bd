#pragma once
// The road-section dialog (32520): how a road's longitudinal section is drawn: its bottom level, the
// pens of the straight parts, curves and terrain, the line types and pens of the leader lines and of the
// grid, the font, size and pen of its texts, which views show (road plan, left and right cross sections)
// and whether the cross sections are rotated, and the layer. On OK each item the user changed is
// written with its change flag (one per section item 0 to 16).
#include <cstdint>

#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class SectionDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32520;

  bool Run(SectionSettings& record);

  uint8_t changed[17] = {};

protected:
  int32_t TitleEntry() const override { return 21; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 46; }
  void Transfer() override;

private:
  SectionSettings& Record() const { return *static_cast<SectionSettings*>(settings); }
};
