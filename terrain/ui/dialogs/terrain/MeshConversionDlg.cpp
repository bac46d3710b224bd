/*
 * Sizes the conversion question and fills its lines, with items 5 and 6 worded by the
 * generic-result flag.
 */
#include "terrain/ui/dialogs/terrain/MeshConversionDlg.h"

void MeshConversionDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 230;
}

void MeshConversionDlg::FillTexts() {
  SetLabel(4, 129);
  SetLabel(5, genericResult_ != 0 ? 160 : 130);
  SetLabel(6, genericResult_ != 0 ? 161 : 131);
  for (int16_t item = 7; item <= 10; ++item)
    SetLabel(item, 132 + (item - 7));
}
