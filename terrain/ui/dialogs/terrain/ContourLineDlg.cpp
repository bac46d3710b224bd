/*
 * Edits the contour-line settings within the altitude range of a terrain. Run stores the range,
 * the choice of starting altitudes and the number of linked objects, which FillValues and
 * ApplyRules then use to fill, limit and lock the items. Change keeps the two altitudes in
 * ascending order and switches the primary-contour items with their check box, and together with
 * Track it mirrors the pens. Transfer writes the differing values to the record and marks them in
 * changed.
 */
#include "terrain/ui/dialogs/terrain/ContourLineDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"

namespace {
constexpr int16_t kAltitudesFrame = 6, kFirstLabel = 7, kFirst = 8, kFinalLabel = 9, kFinal = 10,
                  kStepLabel = 11, kStep = 12, kPrimaryFrame = 13, kPrimary = 15, kPrimaryPenIcon = 16,
                  kPrimaryPen = 17, kPrimaryPenControl = 18, kPrimaryStepLabel = 19, kPrimaryStep = 20,
                  kPrimaryArrows = 21, kViewFrame = 22, kShowPlan = 24, kShowSections = 26, kShow3D = 28,
                  kPen = 30, kPenControl = 31, kLineType = 32, kLayer = 35;
}  // namespace

bool ContourLineDlg::Run(ContourLineSettings& record, double lowest, double highest, bool useTerrainAltitudes,
                         int32_t linkedObjects) {
  settings = &record;
  // Kept as members because the dialog's overrides take no such arguments; they must be set before
  // RunDialog.
  lowest_ = lowest;
  highest_ = highest;
  useTerrainAltitudes_ = useTerrainAltitudes;
  linkedObjects_ = linkedObjects;
  std::memset(changed, 0, sizeof changed);
  return RunDialog(ResourceId);
}

void ContourLineDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 460;
}

void ContourLineDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kAltitudesFrame, 40);
  SetLabel(kFirstLabel, 41);
  SetLabel(kFinalLabel, 42);
  SetLabel(kStepLabel, 44);
  SetLabel(kPrimaryFrame, 45);
  SetLabel(kPrimaryStepLabel, 46);
  SetLabel(kViewFrame, 56);
  ZR_HostSetupItem(dialId, kPrimaryPenControl, 0);
  ZR_HostSetupItem(dialId, kPenControl, 0);
  ZR_HostSetupItem(dialId, kLineType, 15);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void ContourLineDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const ContourLineSettings& record = Record();
  // Terrain altitudes are only displayed here. If they differ from the record, Transfer stores
  // them on OK even when the user typed nothing.
  DGSetItemValDouble(dialId, kFirst, useTerrainAltitudes_ ? lowest_ : record.minAltitude);
  DGSetItemValDouble(dialId, kFinal, useTerrainAltitudes_ ? highest_ : record.maxAltitude);
  // Both fields get the full terrain range, so neither limit depends on what the other field
  // holds.
  for (int16_t item : {kFirst, kFinal}) {
    DGSetItemMinDouble(dialId, item, lowest_);
    DGSetItemMaxDouble(dialId, item, highest_);
  }
  DGSetItemValDouble(dialId, kStep, record.step);
  DGSetItemValLong(dialId, kLayer, record.layer);
  DGSetItemValLong(dialId, kShowPlan, record.show2D);
  DGSetItemValLong(dialId, kShow3D, record.show3D);
  DGSetItemValLong(dialId, kShowSections, record.showSections);
  DGSetItemValLong(dialId, kLineType, record.lineType);
  DGSetItemValLong(dialId, kPrimary, record.mainLines);
  DGSetItemValLong(dialId, kPrimaryStep, record.mainStep);
  ZR_SetItemPairValLong(dialId, kPen, kPenControl, record.pen);
  ZR_SetItemPairValLong(dialId, kPrimaryPen, kPrimaryPenControl, record.mainPen);
}

// Works on the whole item range 16 to 21, from the pen icon to the arrows, and so needs these
// numbers to stay consecutive. The check box itself is item 15, outside the range, and can be
// turned on again.
void ContourLineDlg::EnablePrimary() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const bool on = DGGetItemValLong(dialId, kPrimary) != 0;
  for (int16_t item = kPrimaryPenIcon; item <= kPrimaryArrows; ++item)
    on ? DGEnableItem(dialId, item) : DGDisableItem(dialId, item);
}

// The order matters: EnablePrimary may enable the step items, which the lock for more than one
// linked object then disables again. The primary pen items 16 to 18 are not in the lock list, so
// they still follow the check box. The box is locked too, so the user cannot reopen the step items
// through Change.
void ContourLineDlg::ApplyRules() {
  EnablePrimary();
  if (linkedObjects_ > 1)
    for (int16_t item : {kFirst, kFinal, kStep, kPrimary, kPrimaryStepLabel, kPrimaryStep, kPrimaryArrows})
      DGDisableItem(static_cast<int16_t>(dialogId), item);
}

void ContourLineDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kFirst || item == kFinal) {
    const double first = DGGetItemValDouble(dialId, kFirst), final = DGGetItemValDouble(dialId, kFinal);
    // Reversed altitudes are swapped, not refused: 120 and 100 become 100 and 120. Both were
    // limited to the same range, so the swapped values fit as well.
    if (final < first) {
      DGSetItemValDouble(dialId, kFirst, final);
      DGSetItemValDouble(dialId, kFinal, first);
    }
  } else if (item == kPrimary) {
    EnablePrimary();
  } else if (item == kPrimaryPen) {
    ZR_CopyItemValLong(dialId, kPrimaryPen, kPrimaryPenControl);
  } else if (item == kPen) {
    ZR_CopyItemValLong(dialId, kPen, kPenControl);
  }
}

void ContourLineDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPrimaryPenControl)
    ZR_CopyItemValLong(dialId, kPrimaryPenControl, kPrimaryPen);
  else if (item == kPenControl)
    ZR_CopyItemValLong(dialId, kPenControl, kPen);
}

void ContourLineDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  ContourLineSettings& record = Record();
  // Flags 0 to 11 are used here; the others in the array keep the zero that Run gave them.
  changed[0] = TakeDouble(kFirst, record.minAltitude) ? 1 : 0;
  changed[1] = TakeDouble(kFinal, record.maxAltitude) ? 1 : 0;
  changed[2] = TakeDouble(kStep, record.step) ? 1 : 0;
  changed[3] = TakeShort(kLayer, record.layer) ? 1 : 0;
  changed[6] = TakeShort(kShowPlan, record.show2D) ? 1 : 0;
  changed[7] = TakeShort(kShow3D, record.show3D) ? 1 : 0;
  changed[8] = TakeShort(kShowSections, record.showSections) ? 1 : 0;
  changed[4] = TakeShort(kLineType, record.lineType) ? 1 : 0;
  changed[9] = TakeShort(kPrimary, record.mainLines) ? 1 : 0;
  changed[5] = TakeShort(kPen, record.pen) ? 1 : 0;
  changed[10] = TakeShort(kPrimaryPen, record.mainPen) ? 1 : 0;
  // The step is handled as a 32-bit value, so it is compared here and does not go through
  // TakeShort, which works on int16_t fields.
  const int32_t step = DGGetItemValLong(dialId, kPrimaryStep);
  if (step != record.mainStep) {
    record.mainStep = step;
    changed[11] = 1;
  }
}
