/*
 * Adds to the shared slope dialog what a plateau needs: the sloped check, the slope it opens and a
 * direction shown in degrees. The tables hand the common items to SlopeSettingsDlg, and each
 * override runs the base step before its own. FollowSlopedCheck decides which of slope and
 * direction can be edited, and Transfer reads the direction back only if its field is enabled. Run
 * sets the mode flags before the dialog opens because that decision rests on them.
 */
#include "terrain/ui/dialogs/objects/DiggingDlg.h"

#include <cstring>

namespace {
constexpr int16_t kPlateauFrame = 7, kSlopedCheck = 10, kSlope = 12, kDirection = 14;
constexpr int16_t kPlanCheck = 35, kObstacleCheck = 44;

using Row = SlopeSettingsDlg::Row;
using Shows = SlopeSettingsDlg::Shows;
// Each row ties a dialog item to a settings number, here 0 to 18 without 5. The direction (item
// 14) has no row, so FillValues and Transfer handle it themselves.
constexpr Row kRows[] = {
    {9, 1, Shows::Real},            {kSlopedCheck, 0, Shows::Check}, {kSlope, 9, Shows::Angle},
    {17, 3, Shows::Angle},          {19, 4, Shows::Angle},           {22, 17, Shows::Real},
    {24, 18, Shows::Real},          {27, 10, Shows::Long},           {29, 6, Shows::Long},
    {30, 8, Shows::Long},           {31, 7, Shows::Long},            {54, 2, Shows::Long},
    {35, 11, Shows::Check},         {44, 14, Shows::Check},          {40, 13, Shows::Pen, 41},
    {37, 12, Shows::Pen, 38, kPlanCheck},                            {46, 15, Shows::Pen, 47, kObstacleCheck},
    {48, 16, Shows::Long, 0, kObstacleCheck},
};
constexpr SlopeSettingsDlg::Layout kLayout{
    kRows, kPlanCheck, kObstacleCheck, {29, 30, 31}, 32, 48, 51, 5, 54, 55, 56, 15, 20, 25, 33, 42, 49,
};
}  // namespace

bool DiggingDlg::Run(DiggingSettings& digging, double slopeDirection, bool editing, bool sloped, bool hideDelete) {
  settings = &digging;
  std::memset(changed, 0, sizeof changed);
  direction = slopeDirection;
  directionChanged = 0;
  editingObjects = editing ? 1 : 0;
  allSloped = sloped ? 1 : 0;
  hideDeleteOption = hideDelete ? 1 : 0;
  deletePrimitives = 0;
  return RunDialog(ResourceId);
}

void DiggingDlg::Size(int16_t& w, int16_t& h) const {
  w = 600;
  h = 560;
}

const SlopeSettingsDlg::Layout& DiggingDlg::Items() const { return kLayout; }

// The array has 19 entries, so a number outside 0 to 18 is ignored instead of being written past
// its end.
void DiggingDlg::Flag(int16_t item) {
  if (item >= 0 && item < kItems)
    changed[item] = 1;
}

void DiggingDlg::FillTexts() {
  SlopeSettingsDlg::FillTexts();
  SetLabel(kPlateauFrame, 61);
  SetLabel(kSlopedCheck, 62);
}

void DiggingDlg::FillValues() {
  SlopeSettingsDlg::FillValues();
  DGSetItemValDouble(static_cast<int16_t>(dialogId), kDirection, direction * kDegreesPerRadian);
}

void DiggingDlg::ApplyRules() {
  SlopeSettingsDlg::ApplyRules();
  FollowSlopedCheck();
}

void DiggingDlg::FollowSlopedCheck() {
  const auto dialId = static_cast<int16_t>(dialogId);
  bool slopeEditable = false;
  bool directionEditable = false;
  if (editingObjects != 0) {
    // The kind comes with the objects: a level plateau has no slope to edit.
    DGDisableItem(dialId, kSlopedCheck);
    slopeEditable = directionEditable = allSloped != 0;
  } else {
    // For a new plateau only the slope follows the check; the direction stays disabled, so
    // Transfer leaves it and directionChanged alone.
    slopeEditable = DGGetItemValLong(dialId, kSlopedCheck) != 0;
  }
  for (auto [item, on] : {std::pair{kSlope, slopeEditable}, std::pair{kDirection, directionEditable}}) {
    if (on)
      DGEnableItem(dialId, item);
    else
      DGDisableItem(dialId, item);
  }
}

void DiggingDlg::Change(int16_t item) {
  if (item == kSlopedCheck)
    return FollowSlopedCheck();
  SlopeSettingsDlg::Change(item);
}

void DiggingDlg::Transfer() {
  SlopeSettingsDlg::Transfer();
  const auto dialId = static_cast<int16_t>(dialogId);
  if (!DGIsItemEnabled(dialId, kDirection))
    return;
  const double shown = DGGetItemValDouble(dialId, kDirection);
  // The field holds degrees and the member radians. A typed 90 is stored as about 1.5708, while an
  // angle that counts as the same keeps its stored value and sets no flag.
  if (!SameAngle(shown, direction)) {
    direction = shown * kRadiansPerDegree;
    directionChanged = 1;
  }
}
