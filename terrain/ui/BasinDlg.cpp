/*
 * Shows a basin's settings in the dialog and brings the accepted values back. The base dialog
 * drives it through the overridden hooks, which share the record pointer and the changed flags set
 * up by Run. While the dialog is open, each pen exists twice, as a number field and as a control;
 * Change and Track keep the two in step and recolour the fill control. Transfer reads the fields,
 * so a pen picked in the control must have been copied to its field by then.
 */
#include "terrain/ui/BasinDlg.h"

#include <cstring>

#include "common/ZR_Colors.h"
#include "common/ZR_Dialogs.h"

namespace {
// The layer's number is repeated as a literal in LayerItem in the header; the two must stay equal.
constexpr int16_t kFrame = 6, kPen3D = 8, kPen3DControl = 9, kMaterial = 11, kViewFrame = 12, kLineType = 17,
                  kFill = 19, kShowFill = 20, kListingFrame = 27, kIdLabel = 28, kId = 29, kLayer = 32;
// Entries of the dialog text list.
constexpr int32_t kBasinText = 77, kView2DText = 73, kListingText = 39;
constexpr std::size_t kIdLength = 127;

// The fill's three pens (field, control, settings item), in the fill control's colour modes 0, 1, 2.
struct FillPen {
  int16_t field, control, item;
};
// The row order carries meaning: the index is passed on as the colour mode, and Transfer pairs the
// rows with pen2D, fillPen and fillBkgPen. Row 1, for example, is field 25, control 26 and item 5,
// which comes back as fillPen with flag 5.
constexpr FillPen kFillPens[3] = {{14, 15, 2}, {25, 26, 5}, {22, 23, 6}};
}  // namespace

// Keeps a pointer to the caller's record, which Transfer writes into. The flags are cleared so
// that a second run does not report changes from the first.
bool BasinDlg::Run(BasinSettings& record) {
  settings = &record;
  std::memset(changed, 0, sizeof changed);
  return RunDialog(ResourceId);
}

void BasinDlg::Size(int16_t& w, int16_t& h) const {
  w = 460;
  h = 425;
}

void BasinDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kFrame, kBasinText);
  SetLabel(kViewFrame, kView2DText);
  SetLabel(kListingFrame, kListingText);
  DGSetItemText(dialId, kIdLabel, "ID:");
  ZR_HostSetupItem(dialId, kPen3DControl, 0);
  ZR_HostSetupItem(dialId, kMaterial, 11);
  ZR_HostSetupItem(dialId, kLineType, 15);
  ZR_HostSetupItem(dialId, kFill, 2);
  ZR_HostSetupItem(dialId, kFillPens[0].control, 0);
  ZR_HostSetupItem(dialId, kFillPens[1].control, 0);
  ZR_HostSetupItem(dialId, kFillPens[2].control, 1);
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
  // Each pen goes into both halves of its pair and also colours the fill control, so the preview
  // matches the record from the start.
  for (int k = 0; k < 3; ++k) {
    const int16_t pen = record.GetShort(kFillPens[k].item);
    ZR_SetItemPairValLong(dialId, kFillPens[k].field, kFillPens[k].control, pen);
    ZR_SetPenColorItem(dialId, kFill, pen, k);
  }
  DGSetItemText(dialId, kId, record.name.GetText());
  DGSetItemValLong(dialId, kLayer, record.layer);
}

// Carries a value from the number field to its control. A change in field 25 is copied to control
// 26, then colours the fill control in mode 1.
void BasinDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPen3D)
    ZR_CopyItemValLong(dialId, kPen3D, kPen3DControl);
  for (int k = 0; k < 3; ++k) {
    if (item != kFillPens[k].field && item != kFillPens[k].control)
      continue;
    if (item == kFillPens[k].field)
      ZR_CopyItemValLong(dialId, kFillPens[k].field, kFillPens[k].control);
    ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, kFillPens[k].field)), k);
  }
}

// The opposite direction to Change: from the control to the number field.
void BasinDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPen3DControl)
    ZR_CopyItemValLong(dialId, kPen3DControl, kPen3D);
  for (int k = 0; k < 3; ++k)
    if (item == kFillPens[k].control) {
      // The copy has to come first, because the next line takes the colour from the field.
      ZR_CopyItemValLong(dialId, kFillPens[k].control, kFillPens[k].field);
      ZR_SetPenColorItem(dialId, kFill, static_cast<int16_t>(DGGetItemValLong(dialId, kFillPens[k].field)), k);
    }
}

// A flag is set only when the matching Take call returns true. Flag numbers are positions the
// caller relies on and do not follow the order of the calls, so a new item needs its own number.
void BasinDlg::Transfer() {
  BasinSettings& record = Record();
  auto takeShort = [&](int16_t item, int16_t& field, int flag) {
    if (TakeShort(item, field))
      changed[flag] = 1;
  };
  takeShort(kPen3D, record.pen3D, 0);
  takeShort(kMaterial, record.material, 1);
  takeShort(kFillPens[0].field, record.pen2D, 2);
  takeShort(kFill, record.fillType, 4);
  takeShort(kFillPens[1].field, record.fillPen, 5);
  takeShort(kFillPens[2].field, record.fillBkgPen, 6);
  takeShort(kLayer, record.layer, 8);
  takeShort(kLineType, record.lineType, 3);
  takeShort(kShowFill, record.showFill, 7);
  if (TakeText(kId, record.name, kIdLength))
    changed[9] = 1;
}
