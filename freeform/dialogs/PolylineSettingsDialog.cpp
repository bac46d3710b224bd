/*
 * Runs the 3D polyline's settings dialog through one callback that serves the frame and both of
 * its pages, told apart by dialog id. The init message stores those ids, points ToolSettingsRecord
 * at the polyline's working record and fills the pages from it. Changes then touch only the dialog
 * items. The records are written once, when the frame closes with OK; after any close the pointer
 * and the frame id are cleared. The two selection counts decide which height options can be used.
 */
#include "freeform/dialogs/PolylineSettingsDialog.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/geometry/FreeFormGeometry.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "freeform/polylines/ShapePolylineOps.h"

int16_t PolylineSettingsPages[2] = {};

namespace {

// Frame items.
constexpr int16_t kHeader = 3, kGeometryButton = 6, kAttributesButton = 7, kManualButton = 8, kAboutButton = 9;
constexpr int16_t kPages = 10;
// Geometry page.
constexpr int16_t kResolutionLabel = 3, kResolution = 4, kHeightLabel = 5, kHeight = 6, kHeightPick = 7;
constexpr int16_t kAllAtHeight = 8, kHeightsText = 9, kFirstAtHeight = 10, kLayer = 12;
// Attribute page.
constexpr int16_t kLineType = 3, kPenNumber = 5, kPen = 6, kPen3DNumber = 8, kPen3D = 9;

constexpr int32_t kPenControl = 0, kLayerControl = 12, kLineTypeControl = 15;

// Dialog id of the open frame, set by InitFrame and 0 again after the close.
int16_t FrameId = 0;

int16_t GeometryPage() { return PolylineSettingsPages[0]; }
int16_t AttributePage() { return PolylineSettingsPages[1]; }

bool IsOn(int16_t dialId, int16_t item) { return DGGetItemValLong(dialId, item) != 0; }

void SetEnabled(int16_t dialId, int16_t item, bool on) {
  if (on)
    DGEnableItem(dialId, item);
  else
    DGDisableItem(dialId, item);
}

// The "H:" pair follows its pick button, as the pick buttons of the tool settings pages do.
void SetHeightPairEnabled(int16_t page) {
  // While the height is to be picked by input, the typed number has no use, so the label and field
  // are disabled.
  const bool on = !IsOn(page, kHeightPick);
  SetEnabled(page, kHeightLabel, on);
  SetEnabled(page, kHeight, on);
}

void InitGeometryPage(int16_t page) {
  const ShapeSettings& record = *ToolSettingsRecord;
  const ShapeCommonSettings& common = WorkingShapeSettings.common;
  DGSetItemText(page, kResolutionLabel, FreeFormText(kFreeFormItemTextList, 35).GetText());
  DGSetItemText(page, kHeightLabel, "H:");
  DGSetItemText(page, kHeightsText, "H2, H3, H4, ..., Hn");
  ZR_HostSetupItem(page, kLayer, kLayerControl);
  // All three options start off, so the branches below only switch on or disable what the
  // selection calls for.
  for (int16_t item : {kHeightPick, kAllAtHeight, kFirstAtHeight})
    DGSetItemValLong(page, item, 0);
  DGSetItemValLong(page, kResolution, record.arcResolution);
  DGSetItemValDouble(page, kHeight, record.height);
  DGSetItemValLong(page, kLayer, common.layer);
  // Elements selected without any shape: no height option can be chosen. With shapes selected only
  // kAllAtHeight stays free, as an on/off choice. With nothing selected kAllAtHeight starts on,
  // and the pick is disabled when the floor plan is in front.
  if (SelectedShapeCount == 0 && SelectedElementCount > 0) {
    for (int16_t item : {kHeightPick, kAllAtHeight, kFirstAtHeight})
      DGDisableItem(page, item);
  } else if (SelectedShapeCount > 0) {
    DGDisableItem(page, kHeightPick);
    DGDisableItem(page, kFirstAtHeight);
  } else {
    DGSetItemValLong(page, kAllAtHeight, 1);
    if (ZR_IsFloorPlanFront())
      DGDisableItem(page, kHeightPick);
  }
  // The pick is still 0 in every branch above, so the height pair always starts enabled.
  SetHeightPairEnabled(page);
}

void InitAttributePage(int16_t page) {
  const ShapeCommonSettings& common = WorkingShapeSettings.common;
  ZR_HostSetupItem(page, kLineType, kLineTypeControl);
  ZR_HostSetupItem(page, kPen, kPenControl);
  ZR_HostSetupItem(page, kPen3D, kPenControl);
  DGSetItemValLong(page, kLineType, common.lineType);
  ZR_SetItemPairValLong(page, kPenNumber, kPen, common.pen);
  ZR_SetItemPairValLong(page, kPen3DNumber, kPen3D, common.pen3D);
}

void InitFrame(int16_t dialId) {
  FrameId = dialId;
  // The page ids must be read before GeometryPage and AttributePage are used further down.
  PolylineSettingsPages[0] = DGTabControlGetTabPageId(dialId, kPages, 1);
  PolylineSettingsPages[1] = DGTabControlGetTabPageId(dialId, kPages, 2);
  DGSetDialogTitle(dialId, FreeFormText(kFreeFormTitleList, 2).GetText());
  DGSetItemText(dialId, DG_OK, "OK");
  DGSetItemText(dialId, DG_CANCEL, FreeFormText(kFreeFormItemTextList, 1).GetText());
  // Must come before InitGeometryPage, which dereferences this pointer.
  ToolSettingsRecord = &WorkingShapeSettings.types[kShapePolyline3D];
  InitGeometryPage(GeometryPage());
  InitAttributePage(AttributePage());
  DGSetItemValLong(dialId, kGeometryButton, 1);
  DGSetItemValLong(dialId, kAttributesButton, 0);
  DGTabControlSelectPage(dialId, kPages, 1);
  // In a section or elevation everything on the geometry page from the height label to the layer
  // is hidden. The items keep the values InitGeometryPage gave them, and ReadDialog still reads
  // the layer from there.
  if (IsSectionOrElevationFront())
    for (int16_t item = 5; item <= 12; ++item)
      DGHideItem(GeometryPage(), item);
  ShowSelectionHeader(dialId, kHeader, SelectedElementCount, SelectedShapeCount);
  DGSetFocus(dialId, DG_NO_ITEM);
  DGSetDialogSize(dialId, 0, 380, 230, 0, true);
}

// Copies the items into the working records. Runs only on OK, while ToolSettingsRecord is still
// set.
void ReadDialog() {
  ShapeSettings& record = *ToolSettingsRecord;
  ShapeCommonSettings& common = WorkingShapeSettings.common;
  const int16_t geometry = GeometryPage(), attributes = AttributePage();
  common.layer = static_cast<int16_t>(DGGetItemValLong(geometry, kLayer));
  // With shapes selected the pick button is disabled and shows 0; reading it then would wipe the
  // stored choice.
  if (SelectedShapeCount == 0)
    record.heightFromInput = IsOn(geometry, kHeightPick);
  common.lineType = static_cast<int16_t>(DGGetItemValLong(attributes, kLineType));
  common.pen = static_cast<int16_t>(DGGetItemValLong(attributes, kPen));
  common.pen3D = static_cast<int16_t>(DGGetItemValLong(attributes, kPen3D));
  record.arcResolution = static_cast<int16_t>(DGGetItemValLong(geometry, kResolution));
  record.heightToAllVertices = IsOn(geometry, kAllAtHeight);
  record.polylineOption = IsOn(geometry, kFirstAtHeight);
  // A height taken from the input leaves the stored number as it was and excludes both vertex
  // options.
  if (!record.heightFromInput) {
    record.height = DGGetItemValDouble(geometry, kHeight);
  } else {
    record.heightToAllVertices = false;
    record.polylineOption = false;
  }
  // The options are hidden in these views, so their outcome is fixed here: one height for all
  // vertices. This has to follow the block above, which may have cleared heightToAllVertices.
  if (IsSectionOrElevationFront()) {
    record.heightToAllVertices = true;
    record.polylineOption = false;
  }
}

// Without selected shapes kAllAtHeight and kFirstAtHeight act as radio buttons: clicking one sets
// it again and clears the other, so one is always on. With shapes selected kAllAtHeight toggles
// freely.
void GeometryPageChange(int16_t page, int16_t item) {
  if (item == kAllAtHeight) {
    if (SelectedShapeCount == 0) {
      DGSetItemValLong(page, kAllAtHeight, 1);
      DGSetItemValLong(page, kFirstAtHeight, 0);
    }
  } else if (item == kFirstAtHeight) {
    DGSetItemValLong(page, kFirstAtHeight, 1);
    DGSetItemValLong(page, kAllAtHeight, 0);
  } else if (item == kHeightPick) {
    SetHeightPairEnabled(page);
  }
}

// Keeps each pen's number field and pen control equal in both directions. ReadDialog reads only
// kPen and kPen3D, so a number typed into a field would be lost without the copy.
void AttributePageChange(int16_t page, int16_t item) {
  switch (item) {
    case kPenNumber: ZR_CopyItemValLong(page, kPenNumber, kPen); break;
    case kPen: ZR_CopyItemValLong(page, kPen, kPenNumber); break;
    case kPen3DNumber: ZR_CopyItemValLong(page, kPen3DNumber, kPen3D); break;
    case kPen3D: ZR_CopyItemValLong(page, kPen3D, kPen3DNumber); break;
    default: break;
  }
}

int16_t FrameMessage(int16_t message, int16_t dialId, int16_t item) {
  switch (message) {
    case DG_MSG_CHANGE:
      if (item == kGeometryButton || item == kAttributesButton) {
        // Both buttons are rewritten on each click, so clicking the one already on leaves it on
        // instead of releasing it.
        DGSetItemValLong(dialId, kGeometryButton, item == kGeometryButton ? 1 : 0);
        DGSetItemValLong(dialId, kAttributesButton, item == kAttributesButton ? 1 : 0);
        DGTabControlSelectPage(dialId, kPages, item == kGeometryButton ? 1 : 2);
      }
      return 0;
    case DG_MSG_CLICK:
      switch (item) {
        case DG_OK:
          // A layer that fails the check turns OK into 0, so the dialog stays open for another
          // choice.
          return ZR_CheckLayerUsable(static_cast<int16_t>(DGGetItemValLong(GeometryPage(), kLayer))) ? DG_OK : 0;
        case DG_CANCEL:
          return DG_CANCEL;
        case kManualButton:
          OpenToolManual();
          return 0;
        case kAboutButton:
          ShowAboutPicture();
          return 0;
        default:
          return 0;
      }
    case DG_MSG_CLOSE:
      // ReadDialog needs the record pointer and therefore runs before it is cleared.
      if (item == DG_OK)
        ReadDialog();
      ToolSettingsRecord = nullptr;
      FrameId = 0;
      return item;
    default:
      return 0;
  }
}

}  // namespace

int16_t PolylineSettingsCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  // The init message is handled first because FrameId gets its value only in InitFrame.
  if (message == DG_MSG_INIT) {
    InitFrame(dialId);
    return 0;
  }
  if (dialId == FrameId && FrameId != 0)
    return FrameMessage(message, dialId, item);
  // The pages handle changes only. Id 0 is turned away because page ids that have been reset are 0
  // as well and would match it.
  if (message != DG_MSG_CHANGE || dialId == 0)
    return 0;
  if (dialId == GeometryPage())
    GeometryPageChange(dialId, item);
  else if (dialId == AttributePage())
    AttributePageChange(dialId, item);
  return 0;
}

// Closing the frame clears FrameId but not the page ids; this zeroes them so that no later dialog
// is taken for a page.
void ResetPolylineSettingsPageIds() {
  PolylineSettingsPages[0] = 0;
  PolylineSettingsPages[1] = 0;
}
