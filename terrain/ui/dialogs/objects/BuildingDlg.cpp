/*
 * Edits a building record, with most of the logic around its top level, which can be shown as an
 * altitude or relative to the lowest altitude. Run stores the terrain figures and the mode flags,
 * and FillValues uses them to decide whether the top level is computed, taken from the record or
 * left empty. SwitchMode converts the shown value, and Change holds a typed one at or above
 * Floor(). Transfer turns it back into an altitude, derives the building's height from it and
 * flags each item that differs.
 */
#include "terrain/ui/dialogs/objects/BuildingDlg.h"

#include <cmath>
#include <cstring>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "terrain/shell/CommandManager.h"

namespace {
constexpr int16_t kBuildingFrame = 7, kTop = 9, kAltitude = 10, kRelative = 11;
constexpr int16_t kRoofIcon = 12, kRoofShown = 13, kSlopeIcon = 14, kRoofSlope = 15, kResolution = 17;
constexpr int16_t kMaterial = 19, kRoofMaterialIcon = 20, kRoofMaterial = 21, kViewFrame = 22;
constexpr int16_t kPen2D = 24, kPen2DControl = 25, kPen3D = 27, kPen3DControl = 28, kFill = 30;
constexpr int16_t kBkgPen = 32, kBkgPenControl = 33, kFillPen = 35, kFillPenControl = 36;
constexpr int16_t kListingFrame = 37, kId = 39, kLayer = 42, kDeleteIcon = 43, kDelete = 44;
constexpr std::size_t kIdLength = 127;

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// Added in Floor() so that the lowest accepted top level lies just above the terrain instead of on
// it.
constexpr double kClearance = 0.001;

// These three arrays run in parallel: position k must mean the same icon in each, as ShowRoof
// walks them with one index.
constexpr int16_t kNormalIcons[3] = {32591, 32592, 32594};  // items 12, 14, 20
constexpr int16_t kDimmedIcons[3] = {32638, 32640, 32639};
constexpr int16_t kRoofIcons[3] = {kRoofIcon, kSlopeIcon, kRoofMaterialIcon};

// Pen pairs: number, control, fill mode (-1: no fill colour).
struct PenPair {
  int16_t number;
  int16_t control;
  int16_t mode;
};
// The order is tied to values[] in FillValues, which lists the record's pens in the same sequence.
constexpr PenPair kPens[] = {{kPen2D, kPen2DControl, 0}, {kPen3D, kPen3DControl, -1}, {kBkgPen, kBkgPenControl, 2},
                             {kFillPen, kFillPenControl, 1}};
}  // namespace

bool BuildingDlg::Run(BuildingSettings& building, const double* lowestAltitude, const double* terrainRise,
                      bool defaults, bool edit, bool several, bool noTerrain) {
  settings = &building;
  std::memset(changed, 0, sizeof changed);
  defaultsMode = defaults ? 1 : 0;
  editMode = edit ? 1 : 0;
  severalSelected = several ? 1 : 0;
  noTerrainValues = noTerrain ? 1 : 0;
  deletePrimitives = 0;
  // A null pointer counts as 0, so the caller may leave out either terrain figure.
  lowest = lowestAltitude != nullptr ? *lowestAltitude : 0.0;
  rise = terrainRise != nullptr ? *terrainRise : 0.0;
  topLevel = 0.0;
  // Each run starts in altitude mode, whatever mode the last one ended in; FillValues selects the
  // matching button.
  altitudeMode = 1;
  return RunDialog(ResourceId);
}

void BuildingDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 485;
}

double BuildingDlg::Floor() const { return altitudeMode != 0 ? lowest + rise + kClearance : rise + kClearance; }

void BuildingDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kBuildingFrame, 70);
  SetLabel(kAltitude, 54);
  SetLabel(kRelative, 55);
  SetLabel(kViewFrame, 66);
  SetLabel(kListingFrame, 39);
  SetLabel(kDelete, 68);
  ZR_HostSetupItem(dialId, kMaterial, 11);
  ZR_HostSetupItem(dialId, kRoofMaterial, 11);
  ZR_HostSetupItem(dialId, kFill, 2);
  for (const PenPair& pen : kPens)
    ZR_HostSetupItem(dialId, pen.control, pen.control == kBkgPenControl ? 1 : 0);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void BuildingDlg::ShowRoof(bool shown) {
  const auto dialId = static_cast<int16_t>(dialogId);
  // The icons are dimmed along with the controls. Slope and material are disabled without being
  // cleared, so their values are still there when the roof is turned on again.
  for (int k = 0; k < 3; ++k)
    DGSetItemIcon(dialId, kRoofIcons[k], shown ? kNormalIcons[k] : kDimmedIcons[k]);
  for (int16_t item : {kRoofSlope, kRoofMaterial}) {
    if (shown)
      DGEnableItem(dialId, item);
    else
      DGDisableItem(dialId, item);
  }
}

void BuildingDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const BuildingSettings& record = Record();
  DGSetItemValDouble(dialId, kRoofSlope, record.roofAngle * kDegreesPerRadian);
  DGSetItemValLong(dialId, kRoofShown, record.showRoof != 0 ? 1 : 0);
  ShowRoof(record.showRoof != 0);
  DGSetItemValLong(dialId, kResolution, record.resolution);
  DGSetItemValLong(dialId, kMaterial, record.material);
  DGSetItemValLong(dialId, kRoofMaterial, record.roofMaterial);
  DGSetItemValLong(dialId, kFill, record.fillType);
  // Same order as kPens; a different one would show pens in each other's fields.
  const int16_t values[4] = {record.pen2D, record.pen3D, record.fillBkgPen, record.fillPen};
  for (int k = 0; k < 4; ++k) {
    ZR_SetItemPairValLong(dialId, kPens[k].number, kPens[k].control, values[k]);
    if (kPens[k].mode >= 0)
      ZR_SetPenColorItem(dialId, kFill, values[k], kPens[k].mode);
  }
  DGSetItemText(dialId, kId, record.name.GetText());
  DGSetItemValLong(dialId, kLayer, record.layer);
  DGSetItemValLong(dialId, kDelete, TheCommandManager().GetShortSetting(0, 0) != 0 ? 1 : 0);

  auto disableTop = [&] {
    DGDisableItem(dialId, kTop);
    DGDisableItem(dialId, kAltitude);
    DGDisableItem(dialId, kRelative);
  };
  // Tested first, so defaults mode wins over edit mode. There is no building to measure then, and
  // the field shows the 0 set by Run, locked.
  if (defaultsMode != 0) {
    DGSetItemValDouble(dialId, kTop, topLevel);
    DGSetItemValLong(dialId, altitudeMode != 0 ? kAltitude : kRelative, 1);
    disableTop();
  } else if (editMode == 0) {
    DGSetItemValLong(dialId, kAltitude, 1);
    // A new building starts at the lowest level allowed: with lowest 100 and rise 5 that is
    // 105.001.
    topLevel = lowest + rise + kClearance;
    DGSetItemValDouble(dialId, kTop, topLevel);
  } else if (!TopLevelHidden()) {
    // A stored height can lie below the present terrain. With 104 stored and a floor of 105.001
    // the field shows 105.001, and OK then records it as a change.
    topLevel = record.height;
    if (!(topLevel > Floor()))
      topLevel = Floor();
    DGSetItemValLong(dialId, kAltitude, 1);
    DGSetItemValDouble(dialId, kTop, topLevel);
  } else {
    // No single footprint to measure: the field stays empty and the top level is not written.
    DGSetItemText(dialId, kTop, "");
    disableTop();
  }
  if (defaultsMode != 0 || editMode != 0) {
    DGHideItem(dialId, kDeleteIcon);
    DGHideItem(dialId, kDelete);
  }
}

void BuildingDlg::SwitchMode(bool toAltitude) {
  const auto dialId = static_cast<int16_t>(dialogId);
  // Converting twice would shift the value twice. One press of a button can arrive through both
  // Click and Change, and the second call stops here because the mode already matches.
  if (toAltitude == (altitudeMode != 0))
    return;
  const double shown = DGGetItemValDouble(dialId, kTop);
  // With lowest 100, an altitude of 112.5 becomes 12.5, and switching back gives 112.5 again.
  DGSetItemValDouble(dialId, kTop, toAltitude ? shown + lowest : shown - lowest);
  altitudeMode = toAltitude ? 1 : 0;
}

int16_t BuildingDlg::Click(int16_t item) {
  if (item == kAltitude || item == kRelative)
    SwitchMode(item == kAltitude);
  return 0;
}

void BuildingDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  switch (item) {
    case kTop: {
      topLevel = DGGetItemValDouble(dialId, kTop);
      // Written as a negated comparison, so a value that is not a number is replaced as well. In
      // altitude mode with lowest 100 and rise 5, an entry of 103 becomes 105.001.
      if (!(topLevel > Floor())) {
        topLevel = Floor();
        DGSetItemValDouble(dialId, kTop, topLevel);
      }
      DGSetFocus(dialId, DG_NO_ITEM);
      return;
    }
    case kAltitude:
    case kRelative:
      // Only the button that is now on may switch the mode; a report from the one just released
      // must not turn it back.
      if (DGGetItemValLong(dialId, item) != 0)
        SwitchMode(item == kAltitude);
      return;
    case kRoofShown:
      ShowRoof(DGGetItemValLong(dialId, kRoofShown) != 0);
      return;
    default:
      break;
  }
  for (const PenPair& pen : kPens) {
    // Both halves of a pair lead to the recolouring, but only the number field is copied across.
    // Mode -1 marks the 3D pen, which has no colour in the fill.
    if (item != pen.number && item != pen.control)
      continue;
    if (item == pen.number)
      ZR_CopyItemValLong(dialId, pen.number, pen.control);
    if (pen.mode >= 0)
      ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, pen.number)), pen.mode);
  }
}

void BuildingDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  for (const PenPair& pen : kPens)
    if (item == pen.control) {
      // The number field has to be updated before the recolouring below reads it.
      ZR_CopyItemValLong(dialId, pen.control, pen.number);
      if (pen.mode >= 0)
        ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, pen.number)), pen.mode);
    }
}

void BuildingDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  BuildingSettings& record = Record();
  changed[0] = TakeShort(kPen3DControl, record.pen3D) ? 1 : 0;
  changed[1] = TakeShort(kMaterial, record.material) ? 1 : 0;
  changed[5] = TakeShort(kFill, record.fillType) ? 1 : 0;
  changed[6] = TakeShort(kFillPenControl, record.fillPen) ? 1 : 0;
  changed[7] = TakeShort(kBkgPenControl, record.fillBkgPen) ? 1 : 0;
  changed[8] = TakeShort(kPen2DControl, record.pen2D) ? 1 : 0;
  changed[9] = TakeShort(kLayer, record.layer) ? 1 : 0;
  changed[12] = TakeShort(kResolution, record.resolution) ? 1 : 0;
  changed[2] = TakeShort(kRoofShown, record.showRoof) ? 1 : 0;
  // With the roof off, slope and material keep their recorded values and their flags stay 0.
  if (DGGetItemValLong(dialId, kRoofShown) != 0) {
    // Compared as shown: degrees and back need not give the same radians.
    const double degrees = DGGetItemValDouble(dialId, kRoofSlope);
    if (std::fabs(degrees - record.roofAngle * kDegreesPerRadian) > 1e-9) {
      record.roofAngle = degrees * kRadiansPerDegree;
      changed[3] = 1;
    }
    changed[4] = TakeShort(kRoofMaterial, record.roofMaterial) ? 1 : 0;
  }
  // The buttons decide how the number in the field is to be read, so the mode is taken from them
  // before the top level.
  altitudeMode = DGGetItemValLong(dialId, kAltitude) != 0 ? 1 : 0;
  // In the case where FillValues left the field empty, reading it would put a meaningless height
  // into the record.
  if (!TopLevelHidden()) {
    double top = DGGetItemValDouble(dialId, kTop);
    // The record holds an altitude in either mode. A relative 12.5 over lowest 100 is stored as
    // height 112.5 and buildingHeight 12.5.
    if (altitudeMode == 0)
      top += lowest;
    if (record.height != top) {
      record.height = top;
      changed[11] = 1;
    }
    // Checked apart from the altitude because the terrain may have moved: with height still 112.5
    // but lowest now 101, buildingHeight goes from 12.5 to 11.5 and only flag 13 is set.
    if (record.buildingHeight != top - lowest) {
      record.buildingHeight = top - lowest;
      changed[13] = 1;
    }
  }
  changed[10] = TakeText(kId, record.name, kIdLength) ? 1 : 0;
  deletePrimitives = DGGetItemValLong(dialId, kDelete) != 0 ? 1 : 0;
}
