/*
 * Edits a wall settings record, with the three pens of the plan fill handled through one table.
 * Each of these pens has a number field, a pop-up and a mode under which its colour is passed to
 * the fill item, so a pen change must update all three places. FillValues does this at the start,
 * and Change and Track repeat it for each edit. Transfer compares the items with the record and
 * leaves a flag for each of the twelve wall items, while the delete option goes to a member of its
 * own.
 */
#include "terrain/ui/dialogs/objects/WallDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "terrain/shell/CommandManager.h"

namespace {
constexpr int16_t kWallFrame = 7, kHeight = 9, kThickness = 11, kLeft = 12, kMiddle = 13, kRight = 14;
constexpr int16_t kModelFrame = 15, kPen3D = 17, kPen3DControl = 18, kResolution = 20, kMaterial = 21;
constexpr int16_t kViewFrame = 22, kFill = 27, kListingFrame = 34, kId = 36, kLayer = 38;
constexpr int16_t kDeleteIcon = 40, kDelete = 41;
constexpr std::size_t kIdLength = 127;

// The fill's pens: number, control, fill mode, wall item.
struct FillPen {
  int16_t number;
  int16_t control;
  int16_t mode;
  int16_t item;
};
// The last number is both the wall item read by FillValues and the flag index used in Transfer.
// Transfer picks rows by position, so a new row order must be followed there.
constexpr FillPen kFillPens[] = {{24, 25, 0, 7}, {29, 30, 2, 6}, {32, 33, 1, 5}};
}  // namespace

bool WallDlg::Run(WallSettings& wall, bool editOnly) {
  settings = &wall;
  std::memset(changed, 0, sizeof changed);
  editOnlyOption = editOnly ? 1 : 0;
  // Stays 0 unless Transfer runs, whatever an earlier run of the same object left.
  deletePrimitives = 0;
  return RunDialog(ResourceId);
}

void WallDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 490;
}

void WallDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kWallFrame, 69);
  SetLabel(kModelFrame, 72);
  SetLabel(kViewFrame, 73);
  SetLabel(kListingFrame, 39);
  SetLabel(kDelete, 68);
  ZR_HostSetupItem(dialId, kPen3DControl, 0);
  ZR_HostSetupItem(dialId, kMaterial, 11);
  ZR_HostSetupItem(dialId, kFill, 2);
  // The second row, the fill background pen with number field 29, is set up with 1 where the other
  // two pens use 0.
  for (const FillPen& pen : kFillPens)
    ZR_HostSetupItem(dialId, pen.control, pen.number == 29 ? 1 : 0);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void WallDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const WallSettings& record = Record();
  DGSetItemValDouble(dialId, kHeight, record.height);
  DGSetItemValDouble(dialId, kThickness, record.thickness);
  // Compared case for case: any other text stands for the middle.
  const char* side = record.side.GetText() != nullptr ? record.side.GetText() : "";
  const int16_t radio = std::strcmp(side, "left") == 0 ? kLeft : std::strcmp(side, "right") == 0 ? kRight : kMiddle;
  // Just one of the three radio buttons is turned on; Transfer later turns the buttons back into a
  // text.
  DGSetItemValLong(dialId, radio, 1);
  ZR_SetItemPairValLong(dialId, kPen3D, kPen3DControl, record.pen3D);
  DGSetItemValLong(dialId, kResolution, record.resolution);
  DGSetItemValLong(dialId, kMaterial, record.material);
  DGSetItemValLong(dialId, kFill, record.fillType);
  for (const FillPen& pen : kFillPens) {
    ZR_SetItemPairValLong(dialId, pen.number, pen.control, record.GetShort(pen.item));
    // The fill item gets each pen under its own mode, so it starts with the stored pens and not
    // only after the first edit.
    ZR_SetPenColorItem(dialId, kFill, record.GetShort(pen.item), pen.mode);
  }
  DGSetItemText(dialId, kId, record.name.GetText());
  DGSetItemValLong(dialId, kLayer, record.layer);
  if (editOnlyOption != 0) {
    DGHideItem(dialId, kDelete);
    DGHideItem(dialId, kDeleteIcon);
  } else {
    DGSetItemValLong(dialId, kDelete, TheCommandManager().GetShortSetting(0, 0) != 0 ? 1 : 0);
  }
}

void WallDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPen3D)
    ZR_CopyItemValLong(dialId, kPen3D, kPen3DControl);
  // A pen can arrive here as its number field or as its pop-up. Only the field has to be copied
  // across, but the fill item is recoloured in both cases.
  for (const FillPen& pen : kFillPens) {
    if (item != pen.number && item != pen.control)
      continue;
    if (item == pen.number)
      ZR_CopyItemValLong(dialId, pen.number, pen.control);
    ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, pen.number)), pen.mode);
  }
}

void WallDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPen3DControl)
    ZR_CopyItemValLong(dialId, kPen3DControl, kPen3D);
  for (const FillPen& pen : kFillPens)
    if (item == pen.control) {
      // The copy must come first, because the next line takes the colour from the number field and
      // would otherwise use the old pen.
      ZR_CopyItemValLong(dialId, pen.control, pen.number);
      ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, pen.number)), pen.mode);
    }
}

void WallDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  WallSettings& record = Record();
  // Raises a flag only on a difference and never lowers it, unlike the direct assignments below,
  // which write 1 or 0 each time.
  auto takeDouble = [&](int16_t item, double& field, int flag) {
    const double value = DGGetItemValDouble(dialId, item);
    if (value != field) {
      field = value;
      changed[flag] = 1;
    }
  };
  takeDouble(kHeight, record.height, 10);
  takeDouble(kThickness, record.thickness, 2);
  changed[0] = TakeShort(kPen3DControl, record.pen3D) ? 1 : 0;
  changed[1] = TakeShort(kMaterial, record.material) ? 1 : 0;
  // Rows 0, 2 and 1 hold wall items 7, 5 and 6, which match pen2D, fillPen and fillBkgPen. The
  // pop-ups can be read in place of the number fields because Change and Track keep both equal.
  changed[7] = TakeShort(kFillPens[0].control, record.pen2D) ? 1 : 0;
  changed[4] = TakeShort(kFill, record.fillType) ? 1 : 0;
  changed[5] = TakeShort(kFillPens[2].control, record.fillPen) ? 1 : 0;
  changed[6] = TakeShort(kFillPens[1].control, record.fillBkgPen) ? 1 : 0;
  changed[8] = TakeShort(kLayer, record.layer) ? 1 : 0;
  changed[11] = TakeShort(kResolution, record.resolution) ? 1 : 0;
  changed[9] = TakeText(kId, record.name, kIdLength) ? 1 : 0;
  deletePrimitives = DGGetItemValLong(dialId, kDelete) != 0 ? 1 : 0;
  // The middle is the fallback when neither outer button is on, so its own button is not read.
  const char* side = DGGetItemValLong(dialId, kLeft) != 0 ? "left" : DGGetItemValLong(dialId, kRight) != 0 ? "right" : "middle";
  // A null text is replaced by an empty one, because strcmp must not be given a null pointer.
  const char* was = record.side.GetText() != nullptr ? record.side.GetText() : "";
  if (std::strcmp(was, side) != 0) {
    record.side = side;
    changed[3] = 1;
  }
}
