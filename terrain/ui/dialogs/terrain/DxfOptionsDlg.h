#pragma once
// The DXF import options (32510), edited in the reader once it has collected the file's layers: which
// layers hold the survey (a list whose first column is a check mark; the icons above it select or
// deselect every layer), what one DXF unit measures, the constraint option, the filter distance and
// minimum segment length, and the code, number and pen of the imported points. The layer marks are
// written to the reader as they are clicked; everything else only on OK.
#include "terrain/tools/imports/DxfReader.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class DxfOptionsDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32510;

  // Sets the all-layers toggle and runs the dialog on the reader; true when it closed with OK.
  bool Run(DxfReader& reader);

  // What the next click on a header icon gives every layer; inverted by each such click.
  uint8_t allLayersToggle = 0;

protected:
  int32_t TitleEntry() const override { return 2; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  int16_t Click(int16_t item) override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  void Transfer() override;

private:
  DxfReader& Reader() const { return *static_cast<DxfReader*>(settings); }
  void FillLayerList();
  void ShowLayerMarks(int16_t row);
};
