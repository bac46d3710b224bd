/*
 * Offers one button to capture and one to restore the default settings, each of which acts and
 * then closes the dialog, so the OK button is hidden.
 */
#include "terrain/ui/dialogs/terrain/DefaultSettingsDlg.h"

#include "terrain/shell/CommandManager.h"

namespace {
constexpr int16_t kCapture = 13;
constexpr int16_t kRestore = 14;
}  // namespace

void DefaultSettingsDlg::Size(int16_t& width, int16_t& height) const {
  width = 450;
  height = 250;
}

void DefaultSettingsDlg::FillTexts() {
  DGHideItem(dialogId, DG_OK);
  SetLabel(4, 100);
  // Items 5 to 12 take the consecutive texts 103 to 110.
  for (int16_t item = 5; item <= 12; ++item)
    SetLabel(item, 103 + (item - 5));
  SetLabel(kCapture, 101);
  SetLabel(kRestore, 102);
}

int16_t DefaultSettingsDlg::Click(int16_t item) {
  if (item != kCapture && item != kRestore)
    return 0;
  if (item == kCapture)
    TheCommandManager().CaptureDefaultSettings();
  else
    TheCommandManager().RestoreDefaultSettings();
  DGAbortModalDialog(dialogId);
  return 0;
}
