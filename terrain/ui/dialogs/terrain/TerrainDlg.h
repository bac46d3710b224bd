#pragma once
// The terrain settings dialog (32503): the mesh's plan, section, model and listing attributes. On OK
// only the items the user changed are written, each with its flag (flags indexed by item number).
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class TerrainDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32503;

  // Clears the flags and runs the dialog on the settings; true when it closed with OK.
  bool Run(TerrainSettings& terrain);

  // One per terrain item 0..13; the fifteenth is never set.
  uint8_t changed[15] = {};

protected:
  int32_t TitleEntry() const override { return 7; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 39; }
  void Transfer() override;

private:
  TerrainSettings& Record() const { return *static_cast<TerrainSettings*>(settings); }
  void ShowFillPen(int16_t numberItem);
  void LinkMaterials(int16_t from);
};
