/*
 * Lets the user choose the layers and import options of a DXF reader, working on the reader object
 * itself. FillValues builds the layer list and shows the options. Clicks in the list or on its
 * headers change the layers' selected marks in the reader at once, whereas the units, distances
 * and point settings wait for Transfer. Row numbers start at 1 and layer indexes at 0, a shift
 * that the list methods all have to respect.
 */
#include "terrain/ui/dialogs/terrain/DxfOptionsDlg.h"

#include "common/dialogs/ZR_Dialogs.h"

namespace {
constexpr int16_t kLayersLabel = 7;
constexpr int16_t kHeaderA = 8;
constexpr int16_t kHeaderB = 9;
constexpr int16_t kConstraint = 12;
constexpr int16_t kConstraintIcon = 13;
constexpr int16_t kLayers = 14;
constexpr int16_t kUnitLabel = 15;
constexpr int16_t kUnitLength = 16;
constexpr int16_t kMillimetres = 17;
constexpr int16_t kInches = 18;
constexpr int16_t kFilterFrame = 19;
constexpr int16_t kFilter = 21;
constexpr int16_t kSegment = 23;
constexpr int16_t kPointsFrame = 24;
constexpr int16_t kCodeLabel = 25;
constexpr int16_t kCode = 26;
constexpr int16_t kNumber = 27;
constexpr int16_t kPointPen = 29;
constexpr int16_t kPointPenColor = 30;
constexpr int16_t kConstraintsFrame = 31;
constexpr int16_t kLinePen = 33;
constexpr int16_t kLinePenColor = 34;
constexpr int16_t kLineType = 35;

// The layer list's columns: the selected mark, the second mark and the name.
constexpr DGListTabData kColumns[] = {{1, 31}, {32, 62}, {63, 230}};
constexpr int16_t kRowHeight = 15;
}  // namespace

bool DxfOptionsDlg::Run(DxfReader& reader) {
  settings = &reader;
  // The value that the next header click gives to all layers; starting at 1, the first click
  // selects them all.
  allLayersToggle = 1;
  return RunDialog(ResourceId);
}

void DxfOptionsDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 535;
}

void DxfOptionsDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kLayersLabel, 48);
  SetLabel(kUnitLabel, 49);
  SetLabel(kInches, 50);
  SetLabel(kFilterFrame, 21);
  SetLabel(kPointsFrame, 22);
  SetLabel(kCodeLabel, 24);
  SetLabel(kConstraintsFrame, 53);
  ZR_HostSetupItem(dialId, kPointPenColor, 0);
  ZR_HostSetupItem(dialId, kLinePenColor, 0);
  ZR_HostSetupItem(dialId, kLineType, 15);
}

void DxfOptionsDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  DxfReader& reader = Reader();
  // The columns are defined before the list is filled, because each row's text and icons are
  // placed by tab number.
  DGListSetTabData(dialId, kLayers, 3, kColumns);
  DGListSetItemHeight(dialId, kLayers, kRowHeight);
  FillLayerList();
  DGSetItemValDouble(dialId, kUnitLength, reader.unitLength);
  // Only the matching radio button is turned on; any non-zero value counts as millimetres.
  DGSetItemValLong(dialId, reader.millimetreUnits != 0 ? kMillimetres : kInches, 1);
  DGSetItemValLong(dialId, kConstraint, reader.constraintOption != 0 ? 1 : 0);
  DGSetItemValDouble(dialId, kFilter, reader.filterDistance);
  DGSetItemValDouble(dialId, kSegment, reader.minSegmentLength);
  PointCode code{reader.pointSettings.code, reader.pointSettings.nextNumber};
  // Mode 0 puts the code and number into their items; Transfer uses mode 2 to read them back.
  TransferPointCode(dialId, kNumber, kCode, 0, code);
  ZR_SetItemPairValLong(dialId, kPointPen, kPointPenColor, reader.pointSettings.pen2D);
  ZR_SetItemPairValLong(dialId, kLinePen, kLinePenColor, reader.constraintSettings.pen2D);
  DGSetItemValLong(dialId, kLineType, reader.constraintSettings.lineType);
}

void DxfOptionsDlg::FillLayerList() {
  const auto dialId = static_cast<int16_t>(dialogId);
  // Emptying the list first lets Click call this again without doubling the rows.
  DGListDeleteItem(dialId, kLayers, DG_ALL_ITEMS);
  const ZR_List<DXFFileLayer>& layers = Reader().layers;
  // Rows are int16_t, so the limit keeps i + 1 from overflowing: the last possible i is 32766,
  // which gives row 32767.
  for (int32_t i = 0; i < layers.GetCount() && i < INT16_MAX; ++i) {
    const auto row = static_cast<int16_t>(i + 1);
    DGListInsertItem(dialId, kLayers, DG_LIST_BOTTOM);
    DGListSetTabItemText(dialId, kLayers, row, 3, layers[i].name.GetText());
    ShowLayerMarks(row);
  }
}

// The row must be between 1 and the layer count, as it is used as an index without a check. The
// second mark depends on the first: an unselected layer shows "not available" whatever its
// secondFlag holds, and the flag itself is left alone.
void DxfOptionsDlg::ShowLayerMarks(int16_t row) {
  const auto dialId = static_cast<int16_t>(dialogId);
  const DXFFileLayer& layer = Reader().layers[row - 1];
  DGListSetTabItemIcon(dialId, kLayers, row, 1, layer.selected != 0 ? DG_LIST_CHECKEDICON : DG_LIST_UNCHECKEDICON);
  const int16_t second = layer.selected == 0    ? DG_LIST_NOTAVAILABLEICON
                         : layer.secondFlag != 0 ? DG_LIST_CHECKEDICON
                                                 : DG_LIST_UNCHECKEDICON;
  DGListSetTabItemIcon(dialId, kLayers, row, 2, second);
}

int16_t DxfOptionsDlg::Click(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  DxfReader& reader = Reader();
  switch (item) {
    case kHeaderA:
    case kHeaderB:
      // All layers get the same value, even if some were marked one by one before. The toggle is
      // flipped afterwards, so a second click clears what the first one selected.
      for (int32_t i = 0; i < reader.layers.GetCount(); ++i)
        reader.layers[i].selected = allLayersToggle;
      FillLayerList();
      allLayersToggle = allLayersToggle != 0 ? 0 : 1;
      break;
    case kConstraintIcon:
      // A click on the icon works like a click on the check box beside it.
      DGSetItemValLong(dialId, kConstraint, DGGetItemValLong(dialId, kConstraint) != 0 ? 0 : 1);
      break;
    case kLayers: {
      const auto* click = reinterpret_cast<const DGListClickData*>(messageData);
      // Only a click on an existing row and inside the first column toggles a layer: a horizontal
      // position of 20 counts, 40 lies in the second column and does nothing.
      if (click != nullptr && click->row >= 1 && click->row <= reader.layers.GetCount() &&
          click->h >= kColumns[0].begPos && click->h <= kColumns[0].endPos) {
        DXFFileLayer& layer = reader.layers[click->row - 1];
        // The new state is the opposite of the icon shown, which ShowLayerMarks keeps in step with
        // the selected field.
        layer.selected = DGListGetTabItemIcon(dialId, kLayers, click->row, 1) == DG_LIST_CHECKEDICON ? 0 : 1;
        ShowLayerMarks(click->row);
      }
      // These steps run for every click in the list, also for one that toggled nothing. Row 0 is
      // no layer row.
      DGListSelectItem(dialId, kLayers, 0);
      DGRedrawItem(dialId, kLayers);
      DGSetFocus(dialId, DG_NO_ITEM);
      break;
    }
    default:
      break;
  }
  return 0;
}

void DxfOptionsDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kNumber) {
    // The call needs a PointCode argument, but its result is not used here; the reader is updated
    // only in Transfer.
    PointCode unused;
    TransferPointCode(dialId, kNumber, kCode, 1, unused);
  } else if (item == kPointPen) {
    ZR_CopyItemValLong(dialId, kPointPen, kPointPenColor);
  } else if (item == kLinePen) {
    ZR_CopyItemValLong(dialId, kLinePen, kLinePenColor);
  }
}

void DxfOptionsDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPointPenColor)
    ZR_CopyItemValLong(dialId, kPointPenColor, kPointPen);
  else if (item == kLinePenColor)
    ZR_CopyItemValLong(dialId, kLinePenColor, kLinePen);
}

void DxfOptionsDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  DxfReader& reader = Reader();
  // Values are assigned without comparison, as this dialog keeps no change flags.
  reader.unitLength = DGGetItemValDouble(dialId, kUnitLength);
  reader.filterDistance = DGGetItemValDouble(dialId, kFilter);
  reader.minSegmentLength = DGGetItemValDouble(dialId, kSegment);
  reader.constraintOption = DGGetItemValLong(dialId, kConstraint) != 0 ? 1 : 0;
  // Reading one of the two unit buttons is enough: if millimetres is off, the unit is inches.
  reader.millimetreUnits = DGGetItemValLong(dialId, kMillimetres) != 0 ? 1 : 0;
  PointCode code;
  TransferPointCode(dialId, kNumber, kCode, 2, code);
  // The number passes through WrapNumber before it is stored, so the reader does not get the typed
  // number unprocessed.
  reader.pointSettings.nextNumber = PointSettings::WrapNumber(code.number);
  reader.pointSettings.code = code.code;
  reader.pointSettings.pen2D = static_cast<int16_t>(DGGetItemValLong(dialId, kPointPen));
}
