/*
 * Shows a wall's settings, keeps its pens and fill colours in step while the user edits, and
 * writes back what differs. The thickness takes another path than the rest: Run loads it from the
 * general settings, and Transfer returns it in the member, not in the record and without a change
 * flag. The table of fill pens drives FillValues, Change and Track, so that each pen field, its
 * control and one colour of the fill control stay together. The record stays the caller's and is
 * edited in place.
 */
#include "terrain/ui/dialogs/objects/ObstacleDlg.h"

#include <cmath>
#include <cstring>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "terrain/shell/CommandManager.h"

namespace {
constexpr int16_t kWallFrame = 7, kHeight = 9, kThickness = 11, kLeftAngle = 13, kRightAngle = 15, kView3DFrame = 17,
                  kPen3D = 19, kPen3DControl = 20, kResolution = 22, kMaterial = 23, kView2DFrame = 24, kFill = 29,
                  kListingFrame = 36, kIdLabel = 37, kId = 38, kLayer = 41, kDeleteIcon = 42, kDelete = 43;
// Entries of the dialog text list.
constexpr int32_t kWallText = 69, kView3DText = 72, kView2DText = 73, kListingText = 39, kDeleteText = 68;
constexpr std::size_t kIdLength = 127;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// The fill's three pens (field, control, settings item), in the fill control's colour modes 0, 1, 2.
struct FillPen {
  int16_t field, control, item;
};
// The position in the table is the colour mode passed to ZR_SetPenColorItem, so the rows cannot be
// reordered freely. FillTexts and Transfer also pick rows by index.
constexpr FillPen kFillPens[3] = {{26, 27, 6}, {34, 35, 8}, {31, 32, 9}};
}  // namespace

bool ObstacleDlg::Run(ObstacleSettings& record, bool fixed, bool editOnly) {
  settings = &record;
  std::memset(changed, 0, sizeof changed);
  // This must come before RunDialog, because FillValues shows the member and the record is not
  // asked for a thickness.
  thickness = TheCommandManager().GetDoubleSetting(0, 6);
  fixedOption = fixed ? 1 : 0;
  editOnlyOption = editOnly ? 1 : 0;
  deletePrimitives = 0;
  return RunDialog(ResourceId);
}

void ObstacleDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 540;
}

void ObstacleDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kWallFrame, kWallText);
  SetLabel(kView3DFrame, kView3DText);
  SetLabel(kView2DFrame, kView2DText);
  SetLabel(kListingFrame, kListingText);
  SetLabel(kDelete, kDeleteText);
  DGSetItemText(dialId, kIdLabel, "ID:");
  ZR_HostSetupItem(dialId, kPen3DControl, 0);
  ZR_HostSetupItem(dialId, kMaterial, 11);
  ZR_HostSetupItem(dialId, kFill, 2);
  ZR_HostSetupItem(dialId, kFillPens[0].control, 0);
  ZR_HostSetupItem(dialId, kFillPens[1].control, 0);
  // The third pen control is set up with 1 where the other two get 0, so this call depends on the
  // row order as well.
  ZR_HostSetupItem(dialId, kFillPens[2].control, 1);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void ObstacleDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const ObstacleSettings& record = Record();
  DGSetItemValDouble(dialId, kHeight, record.height);
  DGSetItemValDouble(dialId, kThickness, thickness);
  DGSetItemValDouble(dialId, kLeftAngle, record.leftAngle * kDegreesPerRadian);
  DGSetItemValDouble(dialId, kRightAngle, record.rightAngle * kDegreesPerRadian);
  ZR_SetItemPairValLong(dialId, kPen3D, kPen3DControl, record.pen3D);
  DGSetItemValLong(dialId, kResolution, record.resolution);
  DGSetItemValLong(dialId, kMaterial, record.material);
  DGSetItemValLong(dialId, kFill, record.fillType);
  // The fill shows its pens' colours from the start, as the other dialogs with a fill do.
  for (int k = 0; k < 3; ++k) {
    // Read by settings number, while Transfer writes the named fields; the numbers 6, 8 and 9 are
    // also the change flags used there.
    const int16_t pen = record.GetShort(kFillPens[k].item);
    ZR_SetItemPairValLong(dialId, kFillPens[k].field, kFillPens[k].control, pen);
    ZR_SetPenColorItem(dialId, kFill, pen, k);
  }
  DGSetItemText(dialId, kId, record.name.GetText());
  DGSetItemValLong(dialId, kLayer, record.layer);
  if (editOnlyOption != 0) {
    DGHideItem(dialId, kDeleteIcon);
    DGHideItem(dialId, kDelete);
  } else {
    DGSetItemValLong(dialId, kDelete, TheCommandManager().GetShortSetting(0, 0) != 0 ? 1 : 0);
  }
  // A disabled thickness is still read by Transfer, which then gives back the value it started
  // with.
  if (fixedOption != 0) {
    DGDisableItem(dialId, kThickness);
    DGDisableItem(dialId, kResolution);
  }
}

void ObstacleDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPen3D)
    ZR_CopyItemValLong(dialId, kPen3D, kPen3DControl);
  // A change in either half of a pair refreshes the fill, but only a change in the number field is
  // copied to the control. The colour is read from the number field in both cases.
  for (int k = 0; k < 3; ++k) {
    if (item != kFillPens[k].field && item != kFillPens[k].control)
      continue;
    if (item == kFillPens[k].field)
      ZR_CopyItemValLong(dialId, kFillPens[k].field, kFillPens[k].control);
    ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, kFillPens[k].field)), k);
  }
}

void ObstacleDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPen3DControl)
    ZR_CopyItemValLong(dialId, kPen3DControl, kPen3D);
  for (int k = 0; k < 3; ++k)
    if (item == kFillPens[k].control) {
      // The copy has to come first: the next line reads the pen from the number field, which would
      // otherwise still hold the old one.
      ZR_CopyItemValLong(dialId, kFillPens[k].control, kFillPens[k].field);
      ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, kFillPens[k].field)), k);
    }
}

// Fills the record from the dialog and sets flags 0 to 11, one for each record field written here.
void ObstacleDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  ObstacleSettings& record = Record();
  thickness = DGGetItemValDouble(dialId, kThickness);
  auto takeDouble = [&](double value, double& field, int flag) {
    if (value != field) {
      field = value;
      changed[flag] = 1;
    }
  };
  auto takeShort = [&](int16_t item, int16_t& field, int flag) {
    if (TakeShort(item, field))
      changed[flag] = 1;
  };
  takeDouble(DGGetItemValDouble(dialId, kHeight), record.height, 0);
  // An angle left as shown keeps its stored radians (degrees and back need not give the same value).
  auto takeAngle = [&](int16_t item, double& field, int flag) {
    const double degrees = DGGetItemValDouble(dialId, item);
    // The comparison is made in degrees. A stored 0.785398... shows as 45 and, left alone, differs
    // by less than 1e-9, so nothing is written; a typed 30 is stored as about 0.5236 and sets the
    // flag.
    if (std::fabs(degrees - field * kDegreesPerRadian) > 1e-9)
      takeDouble(degrees * kRadiansPerDegree, field, flag);
  };
  takeAngle(kLeftAngle, record.leftAngle, 1);
  takeAngle(kRightAngle, record.rightAngle, 2);
  takeShort(kPen3D, record.pen3D, 3);
  takeShort(kResolution, record.resolution, 4);
  takeShort(kMaterial, record.material, 5);
  takeShort(kFillPens[0].field, record.pen2D, 6);
  takeShort(kFill, record.fillType, 7);
  takeShort(kFillPens[2].field, record.fillBkgPen, 9);
  takeShort(kFillPens[1].field, record.fillPen, 8);
  takeShort(kLayer, record.layer, 11);
  if (TakeText(kId, record.name, kIdLength))
    changed[10] = 1;
  // With editOnly the check is hidden and was not filled, so its value is not asked for and the
  // result is 0.
  deletePrimitives = editOnlyOption == 0 && DGGetItemValLong(dialId, kDelete) != 0 ? 1 : 0;
}
