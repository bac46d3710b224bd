// Pages 12..14 of the tool settings dialog: the surfaces' resolution, the cut hole and the cut plane.
#include "common/elements/ZR_Elements.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/dialogs/pages/PageConventions.h"
#include "freeform/dialogs/pages/ToolSettingsPages.h"
#include "freeform/model/ShapeTypes.h"
#include "host/dg/DG.h"

using namespace SettingsPage;

namespace {

constexpr int16_t kPicture = 2;

// Guards both steps of page 12. A further surface tool has to be added here before its resolution
// is shown or stored.
bool IsSurface() {
  return CurrentTool == kShapeRuledSurface || CurrentTool == kShapeTranslationalSurface ||
         CurrentTool == kShapeCoonsSurface;
}

// --- Page 13: cut hole --------------------------------------------------------------------------------------
namespace hole {
constexpr int16_t kNote = 3, kCircular = 4, kPolygonal = 5, kFromFill = 6;
// kSides and kSegments are two fields that share the label "N:"; ShowKind shows one of them at a
// time.
constexpr int16_t kCountLabel = 7, kSides = 8, kSegments = 9, kLengthLabel = 10, kLength = 11, kHeightLabel = 13,
                  kHeight = 14;
constexpr PickButton kLengthPick{12, 2, false};
constexpr PickButton kHeightPick{15, 3, true};
constexpr int16_t kFillHole = 2;

// The hole from a fill is the fallback when neither of the first two toggles is on. The numbers 0,
// 1 and 2 are the values stored in holeType.
int16_t ShownKind(int16_t pageId) {
  if (IsOn(pageId, kCircular))
    return 0;
  return IsOn(pageId, kPolygonal) ? 1 : kFillHole;
}

// The toggle, picture and count field of a kind; a hole from a fill has no count, size or picks.
void ShowKind(int16_t pageId, int16_t kind) {
  // All three toggles are set explicitly so that one stays on even if the active one is clicked
  // again. Kind 1 turns item 5 on and items 4 and 6 off.
  for (int16_t k = 0; k <= kFillHole; ++k)
    SetOn(pageId, static_cast<int16_t>(kCircular + k), k == kind);
  DGSetItemPicture(pageId, kPicture, static_cast<int16_t>(32528 + kind));
  SetShown(pageId, kSegments, kSegments, kind == 0);
  // For a hole from a fill the sides field is the one that stays visible, but the loop below
  // disables it.
  SetShown(pageId, kSides, kSides, kind != 0);
  for (int16_t item : {kCountLabel, kSides, kSegments, kLengthLabel, kLength})
    SetEnabled(pageId, item, kind != kFillHole);
  // The height remains open to typing for a hole from a fill too, which is why it is enabled here
  // for each kind and HolePageRead stores it for that kind regardless of its button.
  SetEnabled(pageId, kHeightLabel, true);
  SetEnabled(pageId, kHeight, true);
  if (kind == kFillHole) {
    for (const PickButton& pick : {kLengthPick, kHeightPick}) {
      SetOn(pageId, pick.item, false);
      DGDisableItem(pageId, pick.item);
    }
    return;
  }
  // The record changes only in the read step, so switching back from a fill brings the flags
  // stored there back to the buttons.
  InitPick(pageId, kLengthPick, Record().lengthFromInput);
  InitPick(pageId, kHeightPick, Record().heightFromInput);
}
}  // namespace hole

// --- Page 14: cut plane -------------------------------------------------------------------------------------
namespace plane {
constexpr int16_t kAxisAndAngle = 4, kAngle = 6, kThreePoints = 9;
constexpr PickButton kAnglePick{7, 9, false};
// The three arrays run in parallel: index 0 means field 11, button 12 and pair 16 for H1. A change
// in the order of one needs the same change in the others.
constexpr int16_t kHeightFields[3] = {11, 14, 17};
constexpr int16_t kHeightPicks[3] = {12, 15, 18};
constexpr int16_t kHeightPairs[3] = {16, 17, 18};

void SetHeightsEnabled(int16_t pageId, bool pairs, bool picks) {
  for (int32_t k = 0; k < 3; ++k) {
    SetFieldPairEnabled(pageId, kHeightPairs[k], pairs);
    SetEnabled(pageId, kHeightPicks[k], picks);
  }
}

void SetAngleEnabled(int16_t pageId, bool pair, bool pick) {
  SetFieldPairEnabled(pageId, kAnglePick.pair, pair);
  SetEnabled(pageId, kAnglePick.item, pick);
}

// The first button can speak for all three because the initialise step and the change handler
// always set them together.
bool HeightsPicked(int16_t pageId) { return IsOn(pageId, kHeightPicks[0]); }

// Only the axis and the angle can be given when objects are changed or in the floor plan.
bool AngleOnly() { return ChangingObjects() || ZR_IsFloorPlanFront(); }
}  // namespace plane

}  // namespace

// --- Page 12: surfaces --------------------------------------------------------------------------------------

void SurfacePageInit(int16_t pageId) {
  if (!IsSurface())
    return;
  DGSetItemPicture(pageId, kPicture, 32566);
  SetEntryLabel(pageId, 3, 35);
  // Item 4 is the resolution field in both steps, so the number here and in SurfacePageRead must
  // stay the same.
  DGSetItemValLong(pageId, 4, Record().arcResolution);
}

void SurfacePageRead(int16_t pageId) {
  if (IsSurface())
    Record().arcResolution = ReadShort(pageId, 4);
}

// --- Page 13: cut hole --------------------------------------------------------------------------------------

void HolePageInit(int16_t pageId) {
  using namespace hole;
  if (CurrentTool != kShapeCutHole)
    return;
  const ShapeSettings& r = Record();
  SetEntryLabel(pageId, kNote, 9);
  SetLabel(pageId, kCountLabel, "N:");
  SetLabel(pageId, kLengthLabel, "L:");
  SetLabel(pageId, kHeightLabel, "H:");
  // Both count fields are filled whatever the kind, so the right value is already there when the
  // user switches between a circular and a polygonal hole.
  DGSetItemValLong(pageId, kSides, r.divisions);
  DGSetItemValLong(pageId, kSegments, r.resolution);
  DGSetItemValDouble(pageId, kLength, r.length);
  DGSetItemValDouble(pageId, kHeight, r.height);
  // An unknown holeType is treated as circular, which keeps the item and picture numbers derived
  // from it in ShowKind within their range.
  const int16_t kind = r.holeType >= 0 && r.holeType <= kFillHole ? r.holeType : 0;
  ShowKind(pageId, kind);
  if (!ChangingObjects()) {
    // A hole from a fill stays one; a drawn hole cannot become one.
    SetEnabled(pageId, kCircular, kind != kFillHole);
    SetEnabled(pageId, kPolygonal, kind != kFillHole);
    SetEnabled(pageId, kFromFill, kind == kFillHole);
  }
}

void HolePageChange(int16_t pageId, int16_t message, int16_t item) {
  using namespace hole;
  if (message != DG_MSG_CHANGE)
    return;
  // The toggles are numbered in the order of the kinds, so the item gives the kind directly: 5 - 4
  // = 1 is the polygonal hole.
  if (item >= kCircular && item <= kFromFill)
    ShowKind(pageId, static_cast<int16_t>(item - kCircular));
  else if (!ChangePick(pageId, kLengthPick, item))
    ChangePick(pageId, kHeightPick, item);
}

void HolePageRead(int16_t pageId) {
  using namespace hole;
  if (CurrentTool != kShapeCutHole)
    return;
  ShapeSettings& r = Record();
  r.holeType = ShownKind(pageId);
  // Just the count that belongs to the kind is stored, and for a hole from a fill neither is. The
  // other count keeps its earlier value.
  if (r.holeType == 0)
    r.resolution = ReadShort(pageId, kSegments);
  else if (r.holeType == 1)
    r.divisions = ReadShort(pageId, kSides);
  const bool readLength = ReadPick(pageId, kLengthPick, r.lengthFromInput);
  if (r.holeType != kFillHole && readLength)
    r.length = ReadDouble(pageId, kLength);
  // The call stands on its own line so that it runs in every case. Inside the condition below it
  // would be skipped whenever one of the earlier tests held, and heightFromInput would not be
  // handed over.
  const bool readHeight = ReadPick(pageId, kHeightPick, r.heightFromInput);
  if (ChangingObjects() || r.holeType == kFillHole || readHeight)
    r.height = ReadDouble(pageId, kHeight);
}

// --- Page 14: cut plane -------------------------------------------------------------------------------------

void CutPlanePageInit(int16_t pageId) {
  using namespace plane;
  if (CurrentTool != kShapeCutPlane)
    return;
  const ShapeSettings& r = Record();
  SetEntryLabel(pageId, kAxisAndAngle, 10);
  SetEntryLabel(pageId, kThreePoints, 11);
  SetLabel(pageId, 5, "A:");
  SetLabel(pageId, 10, "H1:");
  SetLabel(pageId, 13, "H2:");
  SetLabel(pageId, 16, "H3:");
  DGSetItemValDouble(pageId, kAngle, r.angle);
  for (int32_t k = 0; k < 3; ++k)
    DGSetItemValDouble(pageId, kHeightFields[k], r.inputPoint[k]);
  if (AngleOnly()) {
    SetOn(pageId, kAxisAndAngle, true);
    SetEnabled(pageId, kThreePoints, false);
    // In the floor plan the axis toggle stays enabled although it is the only choice; it is locked
    // only while objects are changed.
    if (ChangingObjects())
      SetEnabled(pageId, kAxisAndAngle, false);
    // With the buttons off and disabled, the angle is typed and the heights are closed completely.
    // In the floor plan the read step then stores both flags as false.
    SetOn(pageId, kAnglePick.item, false);
    SetAngleEnabled(pageId, true, false);
    for (int16_t pick : kHeightPicks)
      SetOn(pageId, pick, false);
    SetHeightsEnabled(pageId, false, false);
    return;
  }
  // Any mode other than 1 is shown as axis and angle.
  const bool threePoints = r.cutPlaneMode == 1;
  SetOn(pageId, threePoints ? kThreePoints : kAxisAndAngle, true);
  SetOn(pageId, kAnglePick.item, r.angleFromInput);
  for (int16_t pick : kHeightPicks)
    SetOn(pageId, pick, r.inputPointFromInput);
  if (!threePoints) {
    // The inactive method has both its fields and its buttons disabled. In the active one the
    // buttons work and the fields are open only while the value is not picked during input.
    SetAngleEnabled(pageId, !r.angleFromInput, true);
    SetHeightsEnabled(pageId, false, false);
  } else {
    SetAngleEnabled(pageId, false, false);
    SetHeightsEnabled(pageId, !r.inputPointFromInput, true);
  }
}

void CutPlanePageChange(int16_t pageId, int16_t message, int16_t item) {
  using namespace plane;
  if (message != DG_MSG_CHANGE)
    return;
  if (item == kAxisAndAngle) {
    // Changing the method does not alter the pick buttons, so the state the angle button had
    // before is used to open or close its field.
    SetAngleEnabled(pageId, !IsOn(pageId, kAnglePick.item), true);
    SetHeightsEnabled(pageId, false, false);
  } else if (item == kThreePoints) {
    SetHeightsEnabled(pageId, !HeightsPicked(pageId), true);
    SetAngleEnabled(pageId, false, false);
  } else if (item == kAnglePick.item) {
    ChangePick(pageId, kAnglePick, item);
  } else {
    for (int16_t clicked : kHeightPicks) {
      if (item != clicked)
        continue;
      // One flag for the three heights: every button follows the one clicked.
      const bool on = IsOn(pageId, clicked);
      // Clicking H2 on turns H1 and H3 on as well and closes all three fields. Without this,
      // HeightsPicked, which looks at H1 alone, would miss the click.
      for (int32_t k = 0; k < 3; ++k) {
        SetOn(pageId, kHeightPicks[k], on);
        SetFieldPairEnabled(pageId, kHeightPairs[k], !on);
      }
    }
  }
}

void CutPlanePageRead(int16_t pageId) {
  using namespace plane;
  if (CurrentTool != kShapeCutPlane)
    return;
  ShapeSettings& r = Record();
  // While objects are changed the initialise step has forced the buttons off, so reading them
  // would wipe the flags held in the record.
  if (!ChangingObjects()) {
    r.angleFromInput = IsOn(pageId, kAnglePick.item);
    r.inputPointFromInput = HeightsPicked(pageId);
  }
  // The mode is stored as 0 and the function ends here, so the three heights in the record stay
  // untouched.
  if (AngleOnly()) {
    r.cutPlaneMode = 0;
    r.angle = ReadDouble(pageId, kAngle);
    return;
  }
  r.cutPlaneMode = IsOn(pageId, kAxisAndAngle) ? 0 : 1;
  // Both tests use the flags stored at the top of this function, so those must be updated first. A
  // value to be picked during input leaves the typed one in the record unchanged.
  if (r.cutPlaneMode == 0 && !r.angleFromInput)
    r.angle = ReadDouble(pageId, kAngle);
  if (r.cutPlaneMode == 1 && !r.inputPointFromInput)
    for (int32_t k = 0; k < 3; ++k)
      r.inputPoint[k] = ReadDouble(pageId, kHeightFields[k]);
}
