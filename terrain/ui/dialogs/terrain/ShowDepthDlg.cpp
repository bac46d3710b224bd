/*
 * Edits the depth colouring of a ContourLineSettings record through working state that reaches the
 * record only in Transfer. Run copies its arguments and the four colours into members, FillValues
 * turns them into item values, and Change and Track keep number fields, pen controls, swatches and
 * the enabling of dependent levels in step. AcceptOk answers whether the levels are in order. One
 * index k means the same level in kLevels, in colours_ and in the colour flags 18 + k, with 0 the
 * highest.
 */
#include "terrain/ui/dialogs/terrain/ShowDepthDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_ItemPainter.h"
#include "terrain/model/ErrorMessages.h"

namespace {
constexpr int16_t kFrame = 6, kShow3D = 8, kDepthPen = 10, kDepthPenControl = 11;
// The four levels from the highest down: level field, colour swatch, pen field, pen control.
struct Level {
  int16_t field, swatch, pen, penControl;
};
// Each row is a run of four consecutive ids. EnableLevels relies on that when it switches a level
// by its first and last item.
constexpr Level kLevels[4] = {{13, 14, 15, 16}, {18, 19, 20, 21}, {24, 25, 26, 27}, {30, 31, 32, 33}};
constexpr int16_t kSecondUsed = 22, kFirstUsed = 28, kLayer = 36;
constexpr int32_t kStatusLevelOrder = 48;

bool On(int16_t dialId, int16_t item) { return DGGetItemValLong(dialId, item) != 0; }
// Both ends are included; a single item is switched by passing it twice.
void Enable(int16_t dialId, int16_t from, int16_t to, bool on) {
  for (int16_t item = from; item <= to; ++item)
    on ? DGEnableItem(dialId, item) : DGDisableItem(dialId, item);
}
bool SameColour(const API_RGBColor& a, const API_RGBColor& b) {
  return a.f_red == b.f_red && a.f_green == b.f_green && a.f_blue == b.f_blue;
}
}  // namespace

bool ShowDepthDlg::Run(ContourLineSettings& record, const double* lowest, const double* highest, bool useRange,
                       bool defaultsMode, bool force3DIn, uint16_t& show3DInOut) {
  settings = &record;
  std::memset(changed, 0, sizeof changed);
  // A missing bound counts as 0. The two bounds serve as limits of the level fields and, with
  // useRange, as the source of the starting levels.
  lowest_ = lowest != nullptr ? *lowest : 0.0;
  highest_ = highest != nullptr ? *highest : 0.0;
  useRange_ = useRange;
  defaultsMode_ = defaultsMode;
  force3D_ = force3DIn;
  // Pen changes and the colour picker work on these copies, so leaving without OK keeps the
  // record's colours.
  for (int k = 0; k < 4; ++k)
    colours_[k] = record.colours[k];
  show3D = defaultsMode ? 0 : force3DIn ? 1 : show3DInOut;
  const bool ok = RunDialog(ResourceId);
  // Without OK the caller's 3D state stays as it was passed in.
  if (ok)
    show3DInOut = show3D;
  return ok;
}

void ShowDepthDlg::Size(int16_t& width, int16_t& height) const {
  width = 450;
  height = 315;
}

void ShowDepthDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kFrame, 84);
  ZR_HostSetupItem(dialId, kDepthPenControl, 0);
  for (const Level& level : kLevels)
    ZR_HostSetupItem(dialId, level.penControl, 0);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void ShowDepthDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const ContourLineSettings& record = Record();
  const double range = highest_ - lowest_;
  // With a range of 30 to 90 the levels start at 90, 70, 50 and 30: 30 + 60 * 2 / 3 is 70 and 30 +
  // 60 / 3 is 50.
  const double levels[4] = {useRange_ ? highest_ : record.depthMax, useRange_ ? lowest_ + range * 2.0 / 3.0 : record.depthLevel2,
                            useRange_ ? lowest_ + range / 3.0 : record.depthLevel1, useRange_ ? lowest_ : record.depthMin};
  // From the highest level down the pens live in depthColour2, 4, 3 and 1. Transfer has to use the
  // same pairing, or pens would move between levels on OK.
  const int16_t pens[4] = {record.depthColour2, record.depthColour4, record.depthColour3, record.depthColour1};
  for (int k = 0; k < 4; ++k) {
    DGSetItemMinDouble(dialId, kLevels[k].field, lowest_);
    DGSetItemMaxDouble(dialId, kLevels[k].field, highest_);
    DGSetItemValDouble(dialId, kLevels[k].field, levels[k]);
    ZR_SetItemPairValLong(dialId, kLevels[k].pen, kLevels[k].penControl, pens[k]);
  }
  ZR_SetItemPairValLong(dialId, kDepthPen, kDepthPenControl, record.depthPen);
  DGSetItemValLong(dialId, kSecondUsed, record.useDepthLevel2);
  DGSetItemValLong(dialId, kFirstUsed, record.useDepthLevel1);
  DGSetItemValLong(dialId, kLayer, record.layer);
  DGSetItemValLong(dialId, kShow3D, defaultsMode_ ? 0 : force3D_ ? 1 : show3D);
}

void ShowDepthDlg::EnableLevels() {
  const auto dialId = static_cast<int16_t>(dialogId);
  // In defaults mode the 3D box is filled with 0 and disabled, yet the levels must stay editable,
  // so the mode alone switches them on.
  const bool on = defaultsMode_ || On(dialId, kShow3D);
  Enable(dialId, kDepthPen, kDepthPenControl, on);
  Enable(dialId, 13, 16, on);
  Enable(dialId, 30, 33, on);
  Enable(dialId, kLayer, kLayer, on);
  Enable(dialId, kSecondUsed, kSecondUsed, on);
  Enable(dialId, kFirstUsed, kFirstUsed, on);
  // A middle level needs both the general state and its own check box; its box at 22 or 28 stays
  // reachable so that it can be switched on again.
  Enable(dialId, 18, 21, on && On(dialId, kSecondUsed));
  Enable(dialId, 24, 27, on && On(dialId, kFirstUsed));
}

void ShowDepthDlg::ApplyRules() {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (defaultsMode_ || force3D_)
    DGDisableItem(dialId, kShow3D);
  EnableLevels();
}

void ShowDepthDlg::PenChanged(int16_t item, int16_t other) {
  const auto dialId = static_cast<int16_t>(dialogId);
  // A disabled pen item changes neither its partner nor the level's colour.
  if (!DGIsItemEnabled(dialId, item))
    return;
  ZR_CopyItemValLong(dialId, item, other);
  for (int k = 0; k < 4; ++k)
    if (kLevels[k].pen == item || kLevels[k].penControl == item) {
      // The call gets a copy that starts from the present colour, so if it writes nothing the
      // swatch keeps what it had.
      API_RGBColor colour = colours_[k];
      ZR_GetPenColor(static_cast<int16_t>(DGGetItemValLong(dialId, kLevels[k].pen)), &colour);
      colours_[k] = colour;
      DGRedrawItem(dialId, kLevels[k].swatch);
    }
}

void ShowDepthDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kShow3D) {
    EnableLevels();
  } else if (item == kSecondUsed) {
    // The second level may be used only together with the first: ticking it alone is undone here,
    // and clearing the first below clears the second as well.
    if (On(dialId, kSecondUsed) && !On(dialId, kFirstUsed))
      DGSetItemValLong(dialId, kSecondUsed, 0);
    EnableLevels();
  } else if (item == kFirstUsed) {
    if (!On(dialId, kFirstUsed))
      DGSetItemValLong(dialId, kSecondUsed, 0);
    EnableLevels();
  } else if (item == kDepthPen) {
    ZR_CopyItemValLong(dialId, kDepthPen, kDepthPenControl);
  } else {
    for (const Level& level : kLevels)
      if (item == level.pen)
        PenChanged(level.pen, level.penControl);
  }
}

void ShowDepthDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kDepthPenControl)
    ZR_CopyItemValLong(dialId, kDepthPenControl, kDepthPen);
  for (const Level& level : kLevels)
    if (item == level.penControl) {
      ZR_CopyItemValLong(dialId, level.penControl, level.pen);
      // The number field must already hold the control's pen, because PenChanged takes the colour
      // from the number field and copies it back to the control.
      PenChanged(level.pen, level.penControl);
    }
}

int16_t ShowDepthDlg::Click(int16_t item) {
  // A level's swatch opens the colour picker on its colour.
  for (int k = 0; k < 4; ++k)
    if (item == kLevels[k].swatch && ZR_PickColor(&colours_[k], nullptr))
      DGRedrawItem(static_cast<int16_t>(dialogId), item);
  return 0;
}

// Each level's swatch shows its working colour over the whole item.
void ShowDepthDlg::Draw(int16_t item, const DGUserUpdateData* data) {
  for (int k = 0; k < 4; ++k)
    if (item == kLevels[k].swatch && data != nullptr)
      ZR_DrawColorSwatch(data, colours_[k], nullptr);
}

bool ShowDepthDlg::AcceptOk() {
  // The levels are not compared in defaults mode, so they pass in whatever order they stand.
  if (defaultsMode_)
    return true;
  const auto dialId = static_cast<int16_t>(dialogId);
  double l[4];
  for (int k = 0; k < 4; ++k)
    l[k] = DGGetItemValDouble(dialId, kLevels[k].field);
  bool ordered = false;
  // Only levels in use take part, and equal values are refused. With lowest 30, first 50, second
  // 70 and highest 90 all tests pass; with the first switched off only 30 < 90 counts.
  if (!On(dialId, kFirstUsed))
    ordered = l[3] < l[0];
  else if (!On(dialId, kSecondUsed))
    ordered = l[3] < l[2] && l[2] < l[0];
  else
    ordered = l[3] < l[2] && l[2] < l[1] && l[1] < l[0];
  if (!ordered)
    ReportCommandError(kStatusLevelOrder, -1);
  return ordered;
}

void ShowDepthDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  ContourLineSettings& record = Record();
  // Both helpers only raise a flag and rely on Run having cleared the array.
  auto takeDouble = [&](int16_t item, double& field, int flag) {
    const double value = DGGetItemValDouble(dialId, item);
    if (value != field) {
      field = value;
      changed[flag] = 1;
    }
  };
  auto takeShort = [&](int16_t item, int16_t& field, int flag) {
    if (TakeShort(item, field))
      changed[flag] = 1;
  };
  takeShort(kSecondUsed, record.useDepthLevel2, 13);
  takeShort(kFirstUsed, record.useDepthLevel1, 12);
  takeDouble(kLevels[0].field, record.depthMax, 17);
  takeDouble(kLevels[3].field, record.depthMin, 14);
  takeShort(kLayer, record.layer, 3);
  takeShort(kDepthPen, record.depthPen, 22);
  takeShort(kLevels[0].pen, record.depthColour2, 23);
  takeShort(kLevels[3].pen, record.depthColour1, 26);
  // A middle level that is switched off is not read: its stored height and pen survive for later
  // use and raise no flag. The colours further down are compared for all four levels, used or not.
  if (On(dialId, kSecondUsed)) {
    takeDouble(kLevels[1].field, record.depthLevel2, 16);
    takeShort(kLevels[1].pen, record.depthColour4, 24);
  }
  if (On(dialId, kFirstUsed)) {
    takeDouble(kLevels[2].field, record.depthLevel1, 15);
    takeShort(kLevels[2].pen, record.depthColour3, 25);
  }
  for (int k = 0; k < 4; ++k)
    if (!SameColour(colours_[k], record.colours[k])) {
      record.colours[k] = colours_[k];
      changed[18 + k] = 1;
    }
  // In the other two modes show3D keeps the 0 or 1 that Run gave it, and that is what the caller
  // receives after OK.
  if (!defaultsMode_ && !force3D_)
    show3D = On(dialId, kShow3D) ? 1 : 0;
}
