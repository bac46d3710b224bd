#pragma once
// The road settings dialog (32504): the road's width, its slope angles left and right, the slope
// extensions, the 3D model, the plan view, the obstacles and the listing attributes.
#include <cstdint>

#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/SlopeSettingsDlg.h"

class RoadDlg : public SlopeSettingsDlg {
public:
  static constexpr int16_t ResourceId = 32504;
  static constexpr int kItems = 18;

  // Runs the dialog on the settings. With widthEditing the width starts as the general road width
  // (tool kind 0, item 5) and can be edited unless widthFixed; otherwise it shows 0.1, disabled. True
  // after OK; then width, changed and deletePrimitives hold what the user chose.
  bool Run(RoadSettings& road, bool widthEditing, bool widthFixed, bool hideDelete);

  double width = 0.1;
  uint8_t widthEditing = 0;
  uint8_t widthFixed = 0;
  uint8_t changed[kItems] = {};

protected:
  int32_t TitleEntry() const override { return 11; }
  void Size(int16_t& width, int16_t& height) const override;
  const Layout& Items() const override;
  void FillTexts() override;
  void FillValues() override;
  void Transfer() override;
  int16_t GetShort(int16_t item) const override { return Record().GetShort(item); }
  void SetShort(int16_t item, int16_t value) override { Record().SetShort(item, value); }
  double GetDouble(int16_t item) const override { return Record().GetDouble(item); }
  void SetDouble(int16_t item, double value) override { Record().SetDouble(item, value); }
  ZR_String& IdText() override { return Record().name; }
  void Flag(int16_t item) override;

private:
  RoadSettings& Record() const { return *static_cast<RoadSettings*>(settings); }
};
