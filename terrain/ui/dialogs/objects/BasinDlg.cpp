/*
 * Shows one basin record and, on OK, writes back what differs, marking each written item in
 * changed. Run hands the caller's record to the base frame, which fills the controls on opening
 * and calls Transfer on closing. In between, Change and Track keep each pen's number field and pen
 * control equal and recolour the fill pop-up to match. They touch only controls, so Cancel leaves
 * the record as it was.
 */
#include "terrain/ui/dialogs/objects/BasinDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_Dialogs.h"

namespace {
constexpr int16_t kBasinFrame = 6, kViewFrame = 12, kListingFrame = 27;
constexpr int16_t kPen3D = 8, kPen3DControl = 9, kMaterial = 11;
constexpr int16_t kLineType = 17, kFill = 19, kShowFill = 20;
constexpr int16_t kId = 29, kLayer = 32;
constexpr std::size_t kIdLength = 127;

// The fill's three pens (number, control, basin item), shown on the fill pop-up in modes 0, 2 and 1.
struct FillPen {
  int16_t number;
  int16_t control;
  int16_t item;
  int16_t mode;
};
// Transfer picks these rows by index (0 for pen2D, 1 for fillBkgPen, 2 for fillPen), so reordering
// them means changing it too. The item numbers 2, 6 and 5 are also the positions of their change
// flags.
constexpr FillPen kFillPens[] = {{14, 15, 2, 0}, {22, 23, 6, 2}, {25, 26, 5, 1}};
}  // namespace

bool BasinDlg::Run(BasinSettings& basin) {
  settings = &basin;
  // Cleared on each run, so a cancelled dialog reports no changes even if an earlier run had some.
  std::memset(changed, 0, sizeof changed);
  return RunDialog(ResourceId);
}

void BasinDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 425;
}

void BasinDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kBasinFrame, 77);
  SetLabel(kViewFrame, 73);
  SetLabel(kListingFrame, 39);
  ZR_HostSetupItem(dialId, kPen3DControl, 0);
  ZR_HostSetupItem(dialId, kMaterial, 11);
  ZR_HostSetupItem(dialId, kLineType, 15);
  ZR_HostSetupItem(dialId, kFill, 2);
  // The background pen (item 6) gets setup kind 1, the other two kind 0.
  for (const FillPen& pen : kFillPens)
    ZR_HostSetupItem(dialId, pen.control, pen.item == 6 ? 1 : 0);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void BasinDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const BasinSettings& record = Record();
  ZR_SetItemPairValLong(dialId, kPen3D, kPen3DControl, record.pen3D);
  DGSetItemValLong(dialId, kMaterial, record.material);
  DGSetItemValLong(dialId, kLineType, record.lineType);
  DGSetItemValLong(dialId, kFill, record.fillType);
  DGSetItemValLong(dialId, kShowFill, record.showFill != 0 ? 1 : 0);
  for (const FillPen& pen : kFillPens) {
    ZR_SetItemPairValLong(dialId, pen.number, pen.control, record.GetShort(pen.item));
    // The pop-up is coloured from the record at once, so it matches the pens before the user
    // changes anything.
    ZR_SetPenColorItem(dialId, kFill, record.GetShort(pen.item), pen.mode);
  }
  DGSetItemText(dialId, kId, record.name.GetText());
  DGSetItemValLong(dialId, kLayer, record.layer);
}

void BasinDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  // The 3D pen has no part in the fill's colours, so it is coupled here, outside the loop.
  if (item == kPen3D)
    ZR_CopyItemValLong(dialId, kPen3D, kPen3DControl);
  for (const FillPen& pen : kFillPens) {
    if (item != pen.number && item != pen.control)
      continue;
    // Only typing is copied here. When the pen control reports the change, the number field read
    // below already holds its value through Track.
    if (item == pen.number)
      ZR_CopyItemValLong(dialId, pen.number, pen.control);
    ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, pen.number)), pen.mode);
  }
}

void BasinDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPen3DControl)
    ZR_CopyItemValLong(dialId, kPen3DControl, kPen3D);
  for (const FillPen& pen : kFillPens)
    if (item == pen.control) {
      // Copy first: the colour on the next line is read from the number field.
      ZR_CopyItemValLong(dialId, pen.control, pen.number);
      ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, pen.number)), pen.mode);
    }
}

void BasinDlg::Transfer() {
  BasinSettings& record = Record();
  // Pens are read from their pen controls, which Change keeps equal to the number fields. The flag
  // index is the basin item number, so it does not follow the order of these calls.
  changed[0] = TakeShort(kPen3DControl, record.pen3D) ? 1 : 0;
  changed[1] = TakeShort(kMaterial, record.material) ? 1 : 0;
  changed[2] = TakeShort(kFillPens[0].control, record.pen2D) ? 1 : 0;
  changed[4] = TakeShort(kFill, record.fillType) ? 1 : 0;
  changed[5] = TakeShort(kFillPens[2].control, record.fillPen) ? 1 : 0;
  changed[6] = TakeShort(kFillPens[1].control, record.fillBkgPen) ? 1 : 0;
  changed[8] = TakeShort(kLayer, record.layer) ? 1 : 0;
  changed[3] = TakeShort(kLineType, record.lineType) ? 1 : 0;
  changed[7] = TakeShort(kShowFill, record.showFill) ? 1 : 0;
  changed[9] = TakeText(kId, record.name, kIdLength) ? 1 : 0;
}
