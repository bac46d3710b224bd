#pragma once
// The sidewalk dialog (32515): the width (the command's), thickness, resolution and three linked
// materials, the 2D and 3D view, listing ID, layer and "delete primitives".
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class SideWalkDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32515;

  // widthWanted: the width starts from the general settings' item 4 and can be edited (unless editMode:
  // selected sidewalks are edited); otherwise it is 0.1 and fixed. editOnly hides "delete primitives".
  bool Run(SideWalkSettings& record, bool widthWanted, bool editMode, bool editOnly);

  uint8_t changed[10] = {};
  double width = 0.0;
  uint8_t widthWantedOption = 0;
  uint8_t editModeOption = 0;
  uint8_t editOnlyOption = 0;
  uint8_t deletePrimitives = 0;

protected:
  int32_t TitleEntry() const override { return 16; }
  void Size(int16_t& w, int16_t& h) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 34; }
  void Transfer() override;

private:
  SideWalkSettings& Record() const { return *static_cast<SideWalkSettings*>(settings); }
};
