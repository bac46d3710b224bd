/*
 * Adds the road's width and its left and right labels to the shared slope dialog. The tables
 * describe the other values, which SlopeSettingsDlg fills and takes through the record accessors.
 * The width is not part of the record here: Run gives it a starting value, FillValues shows it,
 * and Transfer returns it in the member without a change flag.
 */
#include "terrain/ui/dialogs/objects/RoadDlg.h"

#include <cstring>

#include "terrain/shell/CommandManager.h"

namespace {
constexpr int16_t kRoadFrame = 7, kWidthIcon = 8, kWidth = 9, kLeftText = 11, kRightText = 16;
constexpr int16_t kPlanCheck = 36, kObstacleCheck = 45;
constexpr int16_t kFixedWidthPicture = 32641;

using Row = SlopeSettingsDlg::Row;
using Shows = SlopeSettingsDlg::Shows;
// The settings numbers are 0 to 17 without 5. The width (item 9) has no row, which is why
// FillValues and Transfer treat it separately.
constexpr Row kRows[] = {
    {13, 1, Shows::Angle},          {15, 3, Shows::Angle},          {18, 2, Shows::Angle},
    {20, 4, Shows::Angle},          {23, 16, Shows::Real},          {25, 17, Shows::Real},
    {28, 9, Shows::Long},           {30, 6, Shows::Long},           {32, 7, Shows::Long},
    {31, 8, Shows::Long},           {55, 0, Shows::Long},           {36, 10, Shows::Check},
    {45, 13, Shows::Check},         {41, 12, Shows::Pen, 42},       {38, 11, Shows::Pen, 39, kPlanCheck},
    {47, 14, Shows::Pen, 48, kObstacleCheck},                       {49, 15, Shows::Long, 0, kObstacleCheck},
};
constexpr SlopeSettingsDlg::Layout kLayout{
    kRows, kPlanCheck, kObstacleCheck, {30, 31, 32}, 33, 49, 52, 5, 55, 56, 57, 10, 21, 26, 34, 43, 50,
};
}  // namespace

bool RoadDlg::Run(RoadSettings& road, bool editing, bool fixed, bool hideDelete) {
  settings = &road;
  std::memset(changed, 0, sizeof changed);
  widthEditing = editing ? 1 : 0;
  widthFixed = fixed ? 1 : 0;
  hideDeleteOption = hideDelete ? 1 : 0;
  deletePrimitives = 0;
  width = editing ? TheCommandManager().GetDoubleSetting(0, 5) : 0.1;
  return RunDialog(ResourceId);
}

void RoadDlg::Size(int16_t& w, int16_t& h) const {
  w = 600;
  h = 560;
}

const SlopeSettingsDlg::Layout& RoadDlg::Items() const { return kLayout; }

// Numbers outside 0 to 17 are dropped, as the array has 18 entries.
void RoadDlg::Flag(int16_t item) {
  if (item >= 0 && item < kItems)
    changed[item] = 1;
}

void RoadDlg::FillTexts() {
  SlopeSettingsDlg::FillTexts();
  SetLabel(kRoadFrame, 71);
  SetLabel(kLeftText, 74);
  SetLabel(kRightText, 75);
}

void RoadDlg::FillValues() {
  SlopeSettingsDlg::FillValues();
  const auto dialId = static_cast<int16_t>(dialogId);
  DGSetItemValDouble(dialId, kWidth, width);
  // The field is open only when the width is being edited and is not fixed; otherwise the icon
  // changes as well.
  if (widthEditing == 0 || widthFixed != 0) {
    DGDisableItem(dialId, kWidth);
    DGSetItemPicture(dialId, kWidthIcon, kFixedWidthPicture);
  }
}

void RoadDlg::Transfer() {
  SlopeSettingsDlg::Transfer();
  // This also runs for a disabled field, which gives back the width it was filled with.
  width = DGGetItemValDouble(static_cast<int16_t>(dialogId), kWidth);
}
