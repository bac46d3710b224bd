/*
 * Edits a TerrainSettings record, with much of the work in keeping linked items in step while the
 * dialog is open. Change answers number fields and materials, Track answers the pen controls, and
 * both refresh the fill control through ShowFillPen. That method reads the number field, so the
 * field has to be current first. The record stays untouched until Transfer compares it with the
 * items and sets the flags.
 */
#include "terrain/ui/dialogs/terrain/TerrainDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_Dialogs.h"

namespace {
constexpr int16_t kPlanFrame = 6;
constexpr int16_t kLineType = 8;
constexpr int16_t kShowPlan = 9;
constexpr int16_t kHidePlan = 10;
constexpr int16_t kSectionFrame = 17;
constexpr int16_t kFill = 19;
constexpr int16_t kModelFrame = 29;
constexpr int16_t kTopMaterial = 31;
constexpr int16_t kSideMaterial = 32;
constexpr int16_t kBottomMaterial = 33;
constexpr int16_t kLinkMaterials = 34;
constexpr int16_t kShowModel = 35;
constexpr int16_t kHideModel = 36;
constexpr int16_t kListingFrame = 37;
constexpr int16_t kLayer = 39;
constexpr int16_t kId = 41;
constexpr std::size_t kIdLength = 127;

// A pen number and its pen control.
struct PenPair {
  // The kind is passed unchanged to ZR_HostSetupItem. Of the five pairs only the third fill pen
  // uses 1.
  int16_t number, control;
  int32_t controlKind;
};
constexpr PenPair kContourPen{12, 13, 0};
constexpr PenPair kRidgePen{15, 16, 0};
// The section fill's pens: shown in the fill control with mode 0, 1, 2 (items 7, 5, 6).
constexpr PenPair kFillPens[3] = {{21, 22, 0}, {24, 25, 0}, {27, 28, 1}};
}  // namespace

bool TerrainDlg::Run(TerrainSettings& terrain) {
  settings = &terrain;
  // Flags 3 and 11 are only raised in Transfer, never lowered, so they need this reset before each
  // run.
  std::memset(changed, 0, sizeof changed);
  return RunDialog(ResourceId);
}

void TerrainDlg::Size(int16_t& width, int16_t& height) const {
  width = 600;
  height = 455;
}

void TerrainDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kPlanFrame, 34);
  SetLabel(kShowPlan, 35);
  SetLabel(kHidePlan, 36);
  SetLabel(kSectionFrame, 37);
  SetLabel(kModelFrame, 38);
  SetLabel(kShowModel, 35);
  SetLabel(kHideModel, 36);
  SetLabel(kListingFrame, 39);
  // Every line-type control takes the line-type kind.
  ZR_HostSetupItem(dialId, kLineType, 15);
  for (const PenPair& pair : {kContourPen, kRidgePen, kFillPens[0], kFillPens[1], kFillPens[2]})
    ZR_HostSetupItem(dialId, pair.control, pair.controlKind);
  ZR_HostSetupItem(dialId, kFill, 2);
  for (int16_t material : {kTopMaterial, kSideMaterial, kBottomMaterial})
    ZR_HostSetupItem(dialId, material, 11);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void TerrainDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const TerrainSettings& record = Record();
  DGSetItemValLong(dialId, kLineType, record.lineType);
  // Only the chosen button of the pair is set. The value 1 selects the hide button and any other
  // value the show button.
  DGSetItemValLong(dialId, record.triangles2D == 1 ? kHidePlan : kShowPlan, 1);
  ZR_SetItemPairValLong(dialId, kContourPen.number, kContourPen.control, record.contourPen);
  ZR_SetItemPairValLong(dialId, kRidgePen.number, kRidgePen.control, record.ridgePen);
  DGSetItemValLong(dialId, kFill, record.fillType);
  // The order must match kFillPens, since k picks the item pair, the pen and the mode in the fill
  // control alike: contour 0, fill 1, background 2.
  const int16_t fillPens[3] = {record.fillContourPen, record.fillPen, record.fillBkgPen};
  for (int k = 0; k < 3; ++k) {
    ZR_SetItemPairValLong(dialId, kFillPens[k].number, kFillPens[k].control, fillPens[k]);
    ZR_SetPenColorItem(dialId, kFill, fillPens[k], k);
  }
  DGSetItemValLong(dialId, kTopMaterial, record.topMaterial);
  DGSetItemValLong(dialId, kSideMaterial, record.sideMaterial);
  DGSetItemValLong(dialId, kBottomMaterial, record.bottomMaterial);
  // The link is a help for this session only: it starts switched off and is not stored by
  // Transfer.
  DGSetItemValLong(dialId, kLinkMaterials, 0);
  DGSetItemValLong(dialId, record.triangles3D == 1 ? kHideModel : kShowModel, 1);
  DGSetItemValLong(dialId, kLayer, record.layer);
  DGSetItemText(dialId, kId, record.name.GetText());
}

void TerrainDlg::ShowFillPen(int16_t numberItem) {
  // Contour and ridge pens are not in this table, so callers may pass any pair's number item and
  // those two simply match nothing.
  for (int k = 0; k < 3; ++k)
    if (kFillPens[k].number == numberItem)
      ZR_SetPenColorItem(static_cast<int16_t>(dialogId), kFill,
                         static_cast<int16_t>(DGGetItemValLong(static_cast<int16_t>(dialogId), numberItem)), k);
}

void TerrainDlg::LinkMaterials(int16_t from) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (DGGetItemValLong(dialId, kLinkMaterials) == 0)
    return;
  for (int16_t material : {kTopMaterial, kSideMaterial, kBottomMaterial})
    if (material != from)
      ZR_CopyItemValLong(dialId, from, material);
}

void TerrainDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  for (const PenPair& pair : {kContourPen, kRidgePen, kFillPens[0], kFillPens[1], kFillPens[2]}) {
    // The control takes the new number before the fill control is refreshed. When the control
    // itself reports the change nothing is copied here; Track does that copy.
    if (item == pair.number)
      ZR_CopyItemValLong(dialId, pair.number, pair.control);
    if (item == pair.number || item == pair.control)
      ShowFillPen(pair.number);
  }
  if (item == kTopMaterial || item == kSideMaterial || item == kBottomMaterial)
    LinkMaterials(item);
  else if (item == kLinkMaterials)
    LinkMaterials(kTopMaterial);
}

void TerrainDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  for (const PenPair& pair : {kContourPen, kRidgePen, kFillPens[0], kFillPens[1], kFillPens[2]})
    if (item == pair.control) {
      // The number has to be copied first, because ShowFillPen reads it from the number field and
      // would otherwise show the previous pen.
      ZR_CopyItemValLong(dialId, pair.control, pair.number);
      ShowFillPen(pair.number);
    }
}

void TerrainDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  TerrainSettings& record = Record();
  changed[0] = TakeShort(kLineType, record.lineType) ? 1 : 0;
  changed[1] = TakeShort(kContourPen.number, record.contourPen) ? 1 : 0;
  changed[2] = TakeShort(kRidgePen.number, record.ridgePen) ? 1 : 0;
  // Flags follow the terrain item numbers, not the order in kFillPens: fill pen 5 is entry 1,
  // background pen 6 is entry 2 and contour pen 7 is entry 0.
  changed[4] = TakeShort(kFill, record.fillType) ? 1 : 0;
  changed[5] = TakeShort(kFillPens[1].number, record.fillPen) ? 1 : 0;
  changed[6] = TakeShort(kFillPens[2].number, record.fillBkgPen) ? 1 : 0;
  changed[7] = TakeShort(kFillPens[0].number, record.fillContourPen) ? 1 : 0;
  changed[8] = TakeShort(kTopMaterial, record.topMaterial) ? 1 : 0;
  changed[9] = TakeShort(kSideMaterial, record.sideMaterial) ? 1 : 0;
  changed[10] = TakeShort(kBottomMaterial, record.bottomMaterial) ? 1 : 0;
  changed[13] = TakeShort(kLayer, record.layer) ? 1 : 0;
  changed[12] = TakeText(kId, record.name, kIdLength) ? 1 : 0;
  // The two button pairs are stored differently: hidden is 1 in both, but shown is 2 for the plan
  // and 0 for the model.
  const int16_t plan = DGGetItemValLong(dialId, kHidePlan) != 0 ? 1 : 2;
  if (plan != record.triangles2D) {
    record.triangles2D = plan;
    changed[3] = 1;
  }
  const int16_t model = DGGetItemValLong(dialId, kHideModel) != 0 ? 1 : 0;
  if (model != record.triangles3D) {
    record.triangles3D = model;
    changed[11] = 1;
  }
}
