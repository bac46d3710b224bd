/*
 * Edits one PointSettings record: Run hands it to the base through settings, FillValues writes it
 * into the items, and Transfer brings back the values that differ and marks them in changed. In
 * between, Change and Track copy the pen number to its colour control and back. Code and running
 * number travel together through TransferPointCode, called with 0 to fill, 1 after a number change
 * and 2 to read.
 */
#include "terrain/ui/dialogs/terrain/PointDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"

namespace {
constexpr int16_t kAltitudeLabel = 7;
constexpr int16_t kAltitude = 8;
constexpr int16_t kCodeLabel = 9;
constexpr int16_t kCode = 10;
constexpr int16_t kNumber = 11;
constexpr int16_t kPen = 14;
constexpr int16_t kPenColor = 15;
constexpr int16_t kLayer = 17;
}  // namespace

bool PointDlg::Run(PointSettings& record) {
  settings = &record;
  // Transfer only raises the altitude, number and code flags and never lowers them, so a second
  // run on the same object depends on this reset.
  std::memset(changed, 0, sizeof changed);
  return RunDialog(ResourceId);
}

void PointDlg::Size(int16_t& width, int16_t& height) const {
  width = 360;
  height = 260;
}

void PointDlg::FillTexts() {
  SetLabel(kAltitudeLabel, 47);
  SetLabel(kCodeLabel, 24);
  ZR_HostSetupItem(static_cast<int16_t>(dialogId), kPenColor, 0);
  ZR_HostSetupItem(static_cast<int16_t>(dialogId), kLayer, 12);
}

void PointDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const PointSettings& record = Record();
  DGSetItemValDouble(dialId, kAltitude, record.elevation);
  PointCode code{record.code, record.nextNumber};
  TransferPointCode(dialId, kNumber, kCode, 0, code);
  ZR_SetItemPairValLong(dialId, kPen, kPenColor, record.pen2D);
  DGSetItemValLong(dialId, kLayer, record.layer);
}

void PointDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kNumber) {
    PointCode unused;
    TransferPointCode(dialId, kNumber, kCode, 1, unused);
  } else if (item == kPen) {
    ZR_CopyItemValLong(dialId, kPen, kPenColor);
  }
}

void PointDlg::Track(int16_t item) {
  if (item == kPenColor)
    ZR_CopyItemValLong(static_cast<int16_t>(dialogId), kPenColor, kPen);
}

void PointDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  PointSettings& record = Record();
  changed[LayerFlag] = TakeShort(kLayer, record.layer) ? 1 : 0;
  changed[PenFlag] = TakeShort(kPen, record.pen2D) ? 1 : 0;
  const double altitude = DGGetItemValDouble(dialId, kAltitude);
  if (altitude != record.elevation) {
    record.elevation = altitude;
    changed[AltitudeFlag] = 1;
  }
  PointCode read;
  TransferPointCode(dialId, kNumber, kCode, 2, read);
  // Wrapped before the comparison, so a typed number that wraps to the stored one raises no flag.
  const int32_t number = PointSettings::WrapNumber(read.number);
  if (number != record.nextNumber) {
    record.nextNumber = number;
    changed[NumberFlag] = 1;
  }
  if (std::strcmp(read.code.GetText(), record.code.GetText()) != 0) {
    record.code = read.code;
    changed[CodeFlag] = 1;
  }
}
