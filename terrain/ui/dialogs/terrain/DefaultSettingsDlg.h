#pragma once
// The default settings dialog (32521): "Capture settings" stores the current settings of every tool as
// the defaults of the next start, "Restore settings" replaces them by the stored defaults; either closes
// the dialog at once. It edits no record of its own.
#include "terrain/ui/dialogs/ToolDialog.h"

class DefaultSettingsDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32521;
  void Run() { RunDialog(ResourceId); }

protected:
  int32_t TitleEntry() const override { return 15; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  int16_t Click(int16_t item) override;
};
