#pragma once
// The mesh conversion dialog (32527): asked before a mesh the add-on did not make becomes one of its
// terrains. With the generic-result flag two lines say that the result may be a plain mesh or a terrain.
// It edits no record; OK reads "Convert".
#include "terrain/ui/dialogs/ToolDialog.h"

class MeshConversionDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32527;
  explicit MeshConversionDlg(bool genericResult) : genericResult_(genericResult ? 1 : 0) {}
  // True when the user chose "Convert".
  bool Run() { return RunDialog(ResourceId); }

protected:
  int32_t TitleEntry() const override { return 26; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  int32_t OkEntry() const override { return 162; }

private:
  uint8_t genericResult_ = 0;
};
