#pragma once
// The point settings dialog (32508): altitude, code and running number, pen and layer of survey points.
// On OK only what the user changed is written, each with its flag, so an edit of existing points can
// apply exactly those fields.
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class PointDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32508;
  enum Flag { PenFlag, LayerFlag, CodeFlag, NumberFlag, AltitudeFlag, FlagCount };

  // Clears the flags and runs the dialog on the record; true when it closed with OK.
  bool Run(PointSettings& record);

  uint8_t changed[FlagCount] = {};

protected:
  int32_t TitleEntry() const override { return 3; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 17; }
  void Transfer() override;

private:
  PointSettings& Record() const { return *static_cast<PointSettings*>(settings); }
};
