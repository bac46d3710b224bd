/*
 * Edits the line, fill, pens, layer and ID of an outline, together with a corridor's distance and
 * angle. Run keeps the record's address in settings and copies the other arguments into members.
 * Record fields therefore go straight back to the caller's object, while type, distance and angle
 * remain in the dialog object. Change and Track keep each pen number and its control equal, and
 * Transfer stores the items and fills the change flags.
 */
#include "terrain/ui/dialogs/terrain/OutlineDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_Dialogs.h"

namespace {
constexpr int16_t kTypeFrame = 7;
constexpr int16_t kPolygonal = 8;
constexpr int16_t kRectangular = 9;
constexpr int16_t kCorridorFrame = 10;
constexpr int16_t kDistance = 12;
constexpr int16_t kAngle = 14;
constexpr int16_t kViewFrame = 15;
constexpr int16_t kLineType = 17;
constexpr int16_t kFill = 19;
constexpr int16_t kListingFrame = 29;
constexpr int16_t kId = 31;
constexpr int16_t kLayer = 34;
constexpr std::size_t kIdLength = 127;

constexpr double kDegreesPerRadian = 57.29577951308232;

// The three pen pairs (number, control) of outline items 0, 1, 2; the fill control shows pen k with
// mode k.
constexpr int16_t kPenNumbers[3] = {21, 24, 27};
// Index k ties together a number, its control, the pen in FillValues and the flags changed[0] to
// changed[2], so all of them must keep this order.
constexpr int16_t kPenControls[3] = {22, 25, 28};
}  // namespace

bool OutlineDlg::Run(bool selectable, bool fixed, OutlineSettings& outline, double corridorDistance,
                     double corridorAngle) {
  settings = &outline;
  typeSelectable = selectable ? 1 : 0;
  fixedCorridor = fixed ? 1 : 0;
  distance = corridorDistance;
  angle = corridorAngle;
  // Set before the dialog opens, so a run that ends without Transfer leaves type 1 and no change
  // flags.
  outlineType = 1;
  std::memset(changed, 0, sizeof changed);
  return RunDialog(ResourceId);
}

void OutlineDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 515;
}

void OutlineDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kTypeFrame, 58);
  SetLabel(kCorridorFrame, 57);
  SetLabel(kViewFrame, 56);
  SetLabel(kListingFrame, 39);
  ZR_HostSetupItem(dialId, kLineType, 15);
  ZR_HostSetupItem(dialId, kFill, 2);
  ZR_HostSetupItem(dialId, kPenControls[0], 0);
  ZR_HostSetupItem(dialId, kPenControls[1], 0);
  ZR_HostSetupItem(dialId, kPenControls[2], 1);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void OutlineDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const OutlineSettings& record = Record();
  // The polygonal type stays chosen also where the type cannot be chosen, so the type result stays 1.
  DGSetItemValLong(dialId, kPolygonal, 1);
  // The corridor fields are locked only along with the type; fixedCorridor has no effect while the
  // type can be chosen.
  if (typeSelectable == 0) {
    DGDisableItem(dialId, kPolygonal);
    DGDisableItem(dialId, kRectangular);
    if (fixedCorridor != 0) {
      DGDisableItem(dialId, kDistance);
      DGDisableItem(dialId, kAngle);
    }
  }
  DGSetItemValDouble(dialId, kDistance, distance);
  DGSetItemValDouble(dialId, kAngle, angle * kDegreesPerRadian);
  DGSetItemValLong(dialId, kLineType, record.lineType);
  DGSetItemValLong(dialId, kFill, record.fillType);
  const int16_t pens[3] = {record.pen2D, record.fillPen, record.fillBkgPen};
  for (int k = 0; k < 3; ++k) {
    ZR_SetItemPairValLong(dialId, kPenNumbers[k], kPenControls[k], pens[k]);
    ZR_SetPenColorItem(dialId, kFill, pens[k], k);
  }
  DGSetItemText(dialId, kId, Record().name.GetText());
  DGSetItemValLong(dialId, kLayer, record.layer);
}

void OutlineDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  for (int k = 0; k < 3; ++k) {
    if (item != kPenNumbers[k] && item != kPenControls[k])
      continue;
    if (item == kPenNumbers[k])
      ZR_CopyItemValLong(dialId, kPenNumbers[k], kPenControls[k]);
    // The pen is read from the number item in both cases. After a pick in the control this relies
    // on Track having copied the value there.
    ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, kPenNumbers[k])), k);
  }
}

void OutlineDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  for (int k = 0; k < 3; ++k)
    if (item == kPenControls[k])
      ZR_CopyItemValLong(dialId, kPenControls[k], kPenNumbers[k]);
}

void OutlineDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  OutlineSettings& record = Record();
  outlineType = DGGetItemValLong(dialId, kPolygonal) != 0 ? 1 : 0;
  // The flag numbers do not follow the order of these lines, and code that reads them depends on
  // the positions. The pens are taken from the controls, which is why Change must copy a typed
  // number across.
  changed[4] = TakeShort(kLineType, record.lineType) ? 1 : 0;
  changed[3] = TakeShort(kFill, record.fillType) ? 1 : 0;
  changed[0] = TakeShort(kPenControls[0], record.pen2D) ? 1 : 0;
  changed[1] = TakeShort(kPenControls[1], record.fillPen) ? 1 : 0;
  changed[2] = TakeShort(kPenControls[2], record.fillBkgPen) ? 1 : 0;
  changed[5] = TakeShort(kLayer, record.layer) ? 1 : 0;
  distance = DGGetItemValDouble(dialId, kDistance);
  angle = DGGetItemValDouble(dialId, kAngle);
  changed[IdFlag] = TakeText(kId, record.name, kIdLength) ? 1 : 0;
}
