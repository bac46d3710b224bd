#pragma once
// The show-depth dialog (32519): the depth colouring of a contour-line object, four levels from the
// highest down to the lowest (the two middle ones optional), each with a colour and a pen, the depth
// pen, the layer, and whether the colouring shows in 3D.
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class ShowDepthDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32519;

  // With useRange the four levels start from the terrain's range (highest, two thirds, one third,
  // lowest) instead of the settings. show3D is in and out: 0 in defaults mode, 1 with force3D, else
  // as passed; after OK the state of the 3D check box unless defaultsMode or force3D.
  bool Run(ContourLineSettings& record, const double* lowest, const double* highest, bool useRange, bool defaultsMode,
           bool force3D, uint16_t& show3D);

  uint8_t changed[27] = {};
  uint16_t show3D = 0;

protected:
  int32_t TitleEntry() const override { return 20; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void ApplyRules() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t Click(int16_t item) override;
  void Draw(int16_t item, const DGUserUpdateData* data) override;
  int16_t LayerItem() const override { return 36; }
  bool AcceptOk() override;
  void Transfer() override;

private:
  ContourLineSettings& Record() const { return *static_cast<ContourLineSettings*>(settings); }
  void EnableLevels();
  void PenChanged(int16_t item, int16_t other);

  double lowest_ = 0.0;
  double highest_ = 0.0;
  bool useRange_ = false;
  bool defaultsMode_ = false;
  bool force3D_ = false;
  API_RGBColor colours_[4] = {};
};
