/*
 * Edits the settings record of drawn contours: FillValues shows it, Change and Track mirror the
 * two pens between number field and pop-up, and Transfer stores what differs. Run must set
 * settings before the dialog opens, because Record() casts that pointer back to the record type.
 * The results are the record itself and the five flags in changed.
 */
#include "terrain/ui/dialogs/terrain/ContourDrawDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"

namespace {
constexpr int16_t kAltitudesFrame = 6, kAltitudeLabel = 7, kAltitude = 8, kPointsFrame = 9, kHotspotPen = 11,
                  kHotspotPenControl = 12, kLinesFrame = 13, kLinePen = 15, kLinePenControl = 16, kLineType = 17,
                  kLayer = 20;
}  // namespace

bool ContourDrawDlg::Run(ContourDrawSettings& record) {
  settings = &record;
  // The altitude flag is only ever raised in Transfer, so without this it could survive from an
  // earlier run.
  std::memset(changed, 0, sizeof changed);
  return RunDialog(ResourceId);
}

void ContourDrawDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 350;
}

void ContourDrawDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kAltitudesFrame, 40);
  SetLabel(kAltitudeLabel, 43);
  SetLabel(kPointsFrame, 51);
  SetLabel(kLinesFrame, 52);
  ZR_HostSetupItem(dialId, kHotspotPenControl, 0);
  ZR_HostSetupItem(dialId, kLinePenControl, 0);
  ZR_HostSetupItem(dialId, kLineType, 15);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void ContourDrawDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const ContourDrawSettings& record = Record();
  DGSetItemValDouble(dialId, kAltitude, record.value);
  DGSetItemValLong(dialId, kLineType, record.lineType);
  DGSetItemValLong(dialId, kLayer, record.layer);
  ZR_SetItemPairValLong(dialId, kHotspotPen, kHotspotPenControl, record.hotspotPen);
  ZR_SetItemPairValLong(dialId, kLinePen, kLinePenControl, record.linePen);
}

// Copies from the typed number to the pop-up; Track does the opposite. The pop-up never has to be
// read on OK, as the number fields hold the same pens.
void ContourDrawDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kHotspotPen)
    ZR_CopyItemValLong(dialId, kHotspotPen, kHotspotPenControl);
  else if (item == kLinePen)
    ZR_CopyItemValLong(dialId, kLinePen, kLinePenControl);
}

void ContourDrawDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kHotspotPenControl)
    ZR_CopyItemValLong(dialId, kHotspotPenControl, kHotspotPen);
  else if (item == kLinePenControl)
    ZR_CopyItemValLong(dialId, kLinePenControl, kLinePen);
}

void ContourDrawDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  ContourDrawSettings& record = Record();
  const double altitude = DGGetItemValDouble(dialId, kAltitude);
  // An exact comparison: with 100 stored and 102.5 in the field, the record becomes 102.5 and
  // changed[0] becomes 1.
  if (altitude != record.value) {
    record.value = altitude;
    changed[0] = 1;
  }
  changed[4] = TakeShort(kLayer, record.layer) ? 1 : 0;
  changed[3] = TakeShort(kLineType, record.lineType) ? 1 : 0;
  changed[1] = TakeShort(kHotspotPen, record.hotspotPen) ? 1 : 0;
  changed[2] = TakeShort(kLinePen, record.linePen) ? 1 : 0;
}
