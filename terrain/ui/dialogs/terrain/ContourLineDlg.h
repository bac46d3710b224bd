#pragma once
// The contour-line dialog (32506): the altitude range and equidistance, the optional primary contours,
// where the lines show, pen, line type and layer. On OK only the items that differ are written, each
// with its change flag (flags by item number; flag 11 stands for the primary-contour step).
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class ContourLineDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32506;

  // The altitudes come from the terrain (lowest, highest) when useTerrainAltitudes is set, else from
  // the settings; both edits stay within the terrain's range. With more than one contour-line object
  // on the terrain (linkedObjects > 1) the altitudes, equidistance and primary contours are fixed.
  bool Run(ContourLineSettings& record, double lowest, double highest, bool useTerrainAltitudes,
           int32_t linkedObjects = 0);

  uint8_t changed[27] = {};

protected:
  int32_t TitleEntry() const override { return 8; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  void ApplyRules() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  int16_t LayerItem() const override { return 35; }
  void Transfer() override;

private:
  ContourLineSettings& Record() const { return *static_cast<ContourLineSettings*>(settings); }
  void EnablePrimary();

  double lowest_ = 0.0;
  double highest_ = 0.0;
  bool useTerrainAltitudes_ = false;
  int32_t linkedObjects_ = 0;
};
