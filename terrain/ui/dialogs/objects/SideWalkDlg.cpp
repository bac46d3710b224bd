/*
 * Edits a sidewalk settings record together with two values that are not part of it: the width and
 * the delete option, which stay in members of the dialog object. Run sets these members and the
 * option flags before the dialog opens, since FillValues uses them to choose what is shown, dimmed
 * or hidden. During editing, Change and Track keep the pen pairs equal and, while the link box is
 * on, the three materials too. Transfer then stores the differing record values with their flags
 * and reads the width and the delete option back.
 */
#include "terrain/ui/dialogs/objects/SideWalkDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"
#include "terrain/shell/CommandManager.h"

namespace {
constexpr int16_t kFrame = 7, kWidthIcon = 8, kWidth = 9, kThickness = 11, kModelFrame = 12, kResolution = 14,
                  kSurface = 16, kCut = 17, kFillMaterial = 18, kLink = 19, kViewFrame = 20, kShow2D = 22,
                  kPen2D = 24, kPen2DControl = 25, kPen3D = 27, kPen3DControl = 28, kListingFrame = 29,
                  kIdLabel = 30, kId = 31, kLayer = 34, kDeleteIcon = 35, kDelete = 36;
// Entries of the dialog text list.
constexpr int32_t kSidewalkText = 76, kModelText = 65, kViewText = 66, kListingText = 39, kDeleteText = 68;
constexpr int16_t kDimmedWidthIcon = 32637;
constexpr std::size_t kIdLength = 127;
constexpr int16_t kMaterials[3] = {kSurface, kCut, kFillMaterial};
}  // namespace

bool SideWalkDlg::Run(SideWalkSettings& record, bool widthWanted, bool editMode, bool editOnly) {
  settings = &record;
  std::memset(changed, 0, sizeof changed);
  // Without widthWanted the general setting is not read at all and the field shows 0.1.
  width = widthWanted ? TheCommandManager().GetDoubleSetting(0, 4) : 0.1;
  widthWantedOption = widthWanted ? 1 : 0;
  editModeOption = editMode ? 1 : 0;
  editOnlyOption = editOnly ? 1 : 0;
  // Reset here, so the option is 0 unless Transfer sets it in this run.
  deletePrimitives = 0;
  return RunDialog(ResourceId);
}

void SideWalkDlg::Size(int16_t& w, int16_t& h) const {
  w = 460;
  h = 475;
}

void SideWalkDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kFrame, kSidewalkText);
  SetLabel(kModelFrame, kModelText);
  SetLabel(kViewFrame, kViewText);
  SetLabel(kListingFrame, kListingText);
  SetLabel(kDelete, kDeleteText);
  DGSetItemText(dialId, kIdLabel, "ID:");
  for (int16_t material : kMaterials)
    ZR_HostSetupItem(dialId, material, 11);
  ZR_HostSetupItem(dialId, kPen2DControl, 0);
  ZR_HostSetupItem(dialId, kPen3DControl, 0);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void SideWalkDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const SideWalkSettings& record = Record();
  DGSetItemValDouble(dialId, kWidth, width);
  DGSetItemValDouble(dialId, kThickness, record.thickness);
  DGSetItemValLong(dialId, kResolution, record.resolution);
  DGSetItemValLong(dialId, kSurface, record.material);
  DGSetItemValLong(dialId, kCut, record.cutMaterial);
  DGSetItemValLong(dialId, kFillMaterial, record.fillMaterial);
  // The link always starts off and is not stored, so three different materials stay as they are
  // until the user turns it on.
  DGSetItemValLong(dialId, kLink, 0);
  DGSetItemValLong(dialId, kShow2D, record.show2D != 0 ? 1 : 0);
  ZR_SetItemPairValLong(dialId, kPen2D, kPen2DControl, record.pen2D);
  ZR_SetItemPairValLong(dialId, kPen3D, kPen3DControl, record.pen3D);
  DGSetItemText(dialId, kId, record.name.GetText());
  DGSetItemValLong(dialId, kLayer, record.layer);
  if (record.show2D == 0) {
    DGDisableItem(dialId, kPen2D);
    DGDisableItem(dialId, kPen2DControl);
  }
  if (editOnlyOption != 0) {
    DGHideItem(dialId, kDeleteIcon);
    DGHideItem(dialId, kDelete);
  } else {
    DGSetItemValLong(dialId, kDelete, TheCommandManager().GetShortSetting(0, 0) != 0 ? 1 : 0);
  }
  // The width can be typed only when it is wanted and no existing sidewalks are edited. With
  // widthWanted and editMode both set, the general width is shown but stays fixed.
  if (widthWantedOption == 0 || editModeOption != 0) {
    DGSetItemIcon(dialId, kWidthIcon, kDimmedWidthIcon);
    DGDisableItem(dialId, kWidth);
  }
}

void SideWalkDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kShow2D) {
    const bool on = DGGetItemValLong(dialId, kShow2D) != 0;
    for (int16_t pen : {kPen2D, kPen2DControl})
      on ? DGEnableItem(dialId, pen) : DGDisableItem(dialId, pen);
  } else if (item == kPen2D) {
    ZR_CopyItemValLong(dialId, kPen2D, kPen2DControl);
  } else if (item == kPen3D) {
    ZR_CopyItemValLong(dialId, kPen3D, kPen3DControl);
  } else if (item == kLink) {
    // Turning the link on makes the surface the master: materials 5, 7 and 9 for surface, cut and
    // fill become 5, 5 and 5. Turning it off changes nothing.
    if (DGGetItemValLong(dialId, kLink) != 0) {
      ZR_CopyItemValLong(dialId, kSurface, kCut);
      ZR_CopyItemValLong(dialId, kSurface, kFillMaterial);
    }
  } else if (item == kSurface || item == kCut || item == kFillMaterial) {
    // With the link on, whichever material was changed is the source, so choosing 7 for the cut
    // also gives the surface and the fill 7. The source itself is skipped.
    if (DGGetItemValLong(dialId, kLink) != 0)
      for (int16_t other : kMaterials)
        if (other != item)
          ZR_CopyItemValLong(dialId, item, other);
  }
}

void SideWalkDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kPen2DControl)
    ZR_CopyItemValLong(dialId, kPen2DControl, kPen2D);
  else if (item == kPen3DControl)
    ZR_CopyItemValLong(dialId, kPen3DControl, kPen3D);
}

void SideWalkDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SideWalkSettings& record = Record();
  // The width has no change flag, because it is not a field of the record.
  width = DGGetItemValDouble(dialId, kWidth);
  // Sets a flag but never clears one, and so relies on Run having zeroed the array.
  auto takeShort = [&](int16_t item, int16_t& field, int flag) {
    if (TakeShort(item, field))
      changed[flag] = 1;
  };
  const double thickness = DGGetItemValDouble(dialId, kThickness);
  if (thickness != record.thickness) {
    record.thickness = thickness;
    changed[6] = 1;
  }
  takeShort(kResolution, record.resolution, 5);
  takeShort(kSurface, record.material, 2);
  takeShort(kFillMaterial, record.fillMaterial, 3);
  takeShort(kCut, record.cutMaterial, 4);
  takeShort(kLayer, record.layer, 0);
  takeShort(kShow2D, record.show2D, 7);
  takeShort(kPen3D, record.pen3D, 9);
  if (TakeText(kId, record.name, kIdLength))
    changed[1] = 1;
  // A 2D pen the user cannot see stays as it was.
  if (DGGetItemValLong(dialId, kShow2D) != 0)
    takeShort(kPen2D, record.pen2D, 8);
  // With editOnly the box is hidden and was never filled, so the result is 0 without reading it.
  deletePrimitives = editOnlyOption == 0 && DGGetItemValLong(dialId, kDelete) != 0 ? 1 : 0;
}
