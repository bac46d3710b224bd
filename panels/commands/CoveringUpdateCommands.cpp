// The commands that change a placed covering's outline: change layout origin, update covering (the
// outline taken again from its fill or zone), cut covering (a fill becomes a hole) and change outer
// offset. Origin, update and offset replace the covering by a new object built from the old one's
// record and memo, inside one undo step, so one undo brings the old covering back.
#include <algorithm>
#include <cmath>

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/geometry/ZR_ObjectPlacement.h"
#include "host/api/APIErrors.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "panels/dialogs/CoveringInputDialogs.h"
#include "panels/geometry/ClipperContours.h"
#include "panels/geometry/OutlinePoints.h"
#include "panels/layout/CoveringOutline.h"
#include "panels/layout/FootprintClassification.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParams.h"
#include "panels/model/StoredValueChecks.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/CoveringStrings.h"
#include "panels/shell/HostAccess.h"

namespace {

// UpdateLayout and RebuildCovering serve both commands and tell them apart by commandCode;
// SelectForUpdate turns down other codes.
constexpr int32_t kOriginCommand = 5;
constexpr int32_t kUpdateCommand = 9;
// The entry of the dialog texts that asks whether the old holes stay.
constexpr int32_t kKeepHolesQuestion = 44;

// Leaves the accessor attached to no memo, so the next transfer needs AttachCoveringParams first.
void Detach(ZR_ParamAccessor& accessor) { accessor.Attach(nullptr, false, true); }

// Once this has run, the caller has to reach ZR_EndUndoCommand on every way out, failures
// included. That is why the commands check the selection and the stored values before they open
// the step.
void BeginStep() {
  ZR_BeginUndoCommand(static_cast<int16_t>(CoveringUndoName + ZR_LanguageOffset), 1, nullptr, false);
}

// The covering kind of a selected element (0 floor, 1 ceiling), -1 when it is no covering object or a
// covering part is missing.
int32_t CoveringKindOf(const API_Elem_Head& head) {
  const int32_t floorPart = ZR_FindLibPart("Brevanto FLOOR", ZR_LibPartTypeObject);
  const int32_t ceilingPart = ZR_FindLibPart("Brevanto CEILING", ZR_LibPartTypeObject);
  if (floorPart == -1 || ceilingPart == -1)
    return -1;
  if (IsCoveringObject(floorPart, head))
    return CoveringFloor;
  return IsCoveringObject(ceilingPart, head) ? CoveringCeiling : -1;
}

// The index of the first contour end (-1 entry) from `from` on, or the last entry.
int32_t ContourEnd(const ZR_List<ZR_CoordLong>& points, int32_t from) {
  // With the codes 0, 0, -1, 0, 0, -1 a search from 0 gives 2 and a search from 3 gives 5.
  for (int32_t i = from; i < points.GetCount(); ++i)
    if (points[i].code == PointContourEnd)
      return i;
  // An empty list gives -1 here, so a caller that handles end + 1 entries handles none.
  return points.GetCount() - 1;
}

void RemoveFront(ZR_List<ZR_CoordLong>& points, int32_t count) {
  // The number is limited to the list's length, and a count of zero or less deletes nothing.
  // Deleting index 0 repeatedly keeps the order of the rest.
  for (int32_t i = std::min(count, points.GetCount()); i > 0; --i)
    points.Delete(0);
}

// The stored outline's first `count` entries (the count may claim more rows than there are).
bool ReadStoredOutline(ZR_ParamAccessor& params, ZR_List<ZR_CoordLong>& points) {
  int32_t count = 0;
  if (!TransferCoveringOutline(params, count, points, 0))
    return false;
  // Surplus rows are cut off: 12 rows with a count of 8 leave 8, and a negative count leaves an
  // empty list.
  if (count < points.GetCount())
    points.SetSize(std::max(count, 0));
  return true;
}

}  // namespace

bool CoveringContext::SelectForUpdate(API_Elem_Head& fillHead, int32_t& useLinkedHost) {
  coveringKind = -1;
  // On this path fillHead and useLinkedHost stay as the caller set them, so UpdateLayout has to
  // start with useLinkedHost = 1.
  if (commandCode == kOriginCommand)
    return SelectCoveringObject();
  if (commandCode != kUpdateCommand)
    return false;
  elementHead = API_Elem_Head{};
  if (!ReadSelection())
    return false;
  bool found = false;
  // A covering selected alone is updated from the host it is linked to. With a fill or zone
  // selected beside it, that element becomes the host instead.
  if (selection.GetCount() == 1) {
    const int32_t kind = CoveringKindOf(selection[0]);
    if (kind >= 0) {
      elementHead = selection[0];
      coveringKind = kind;
      useLinkedHost = 1;
      found = true;
    }
  } else if (selection.GetCount() == 2) {
    int32_t objects = 0, hosts = 0;
    API_Elem_Head object{}, host{};
    for (int32_t i = 0; i < 2; ++i) {
      const API_Elem_Head& head = selection[i];
      if (head.typeID == APIElem::Object)
        ++objects, object = head;
      else if (head.typeID == APIElem::Fill || head.typeID == APIElem::Zone)
        ++hosts, host = head;
    }
    // The order of selection does not matter, but there must be one of each: two objects, or two
    // hosts, end with kind -1 and the error below.
    const int32_t kind = objects == 1 && hosts == 1 ? CoveringKindOf(object) : -1;
    if (kind >= 0) {
      elementHead = object;
      fillHead = host;
      coveringKind = kind;
      useLinkedHost = 0;
      found = true;
    }
  }
  selection.Clear();
  if (!found)
    CoveringShowError(13, -1);
  return found;
}

// Finds one covering and one fill among the selected elements, in either order. On success
// elementHead is the covering and `outline` holds the fill's points, which CutCovering then works
// on.
bool CoveringContext::SelectForCut() {
  elementHead = API_Elem_Head{};
  if (!ReadSelection())
    return false;
  API_Elem_Head object{}, fill{};
  int32_t objects = 0, fills = 0;
  // With any count other than two the loop does not run, both counters stay 0, and the test below
  // reports the selection as unsuitable.
  for (int32_t i = 0; i < selection.GetCount() && selection.GetCount() == 2; ++i) {
    if (selection[i].typeID == APIElem::Object)
      ++objects, object = selection[i];
    else if (selection[i].typeID == APIElem::Fill)
      ++fills, fill = selection[i];
  }
  selection.Clear();
  if (objects != 1 || fills != 1 || CoveringKindOf(object) < 0) {
    CoveringShowError(11, -1);
    return false;
  }
  elementHead = object;
  outline.Clear();
  if (!ElementOutlinePoints(outline, fill, false)) {
    outline.Clear();
    CoveringShowError(12, -1);
    return false;
  }
  return true;
}

// Turns the origin arrow on if it is off. `switched` becomes 1 only after the change is stored,
// which tells the caller that it has a flag to put back if the command is given up.
bool CoveringContext::ShowOriginArrow(int32_t& switched) {
  switched = 0;
  if (!TransferShowArrow(accessor, arrowFlag, 0) || accessor.error != 0)
    return false;
  if (arrowFlag == 1)
    return true;
  // The flag has to be 0 or 1; another stored value ends the command.
  if (arrowFlag != 0)
    return false;
  arrowFlag = 1;
  if (!TransferShowArrow(accessor, arrowFlag, 1) || !StoreMemo())
    return false;
  switched = 1;
  ZR_Rebuild(0);
  return true;
}

// Selects the covering, reads its settings, takes the outline from the host and has
// RebuildCovering make the new object. The old object is deleted only when the new one is
// complete, so a failed or cancelled rebuild leaves it standing.
void CoveringContext::UpdateLayout(int32_t originOnly) {
  ClearBox();
  API_Elem_Head fillHead{};
  int32_t useLinkedHost = 1, hostFound = 0, arrowSwitched = 0, report = 0;
  if (!SelectForUpdate(fillHead, useLinkedHost) || !StoredValuesUsable(elementHead, 6))
    return;
  BeginStep();
  int32_t rows = 0, columns = 0;
  ZR_List<TCell> cells;
  auto emptyOutline = [this] {
    outline.Clear();
    cutRegion1.Clear();
    cutRegion2.Clear();
  };
  // For failures inside the undo step: the step is closed before the message appears, and the
  // outline lists are emptied so that the next command does not start with them.
  auto fail = [&] {
    ReleaseMemo();
    ZR_EndUndoCommand();
    CoveringShowError(6, -1);
    emptyOutline();
  };
  ReleaseMemo();
  if (GetElementAndMemoByHead(&element, &memo, elementHead) != NoError) {
    fail();
    return;
  }
  AttachCoveringParams(accessor, memo, true, true);
  double gridAngle = 0.0;
  if (!TransferPerimeterOffset(accessor, inset, 0) || !TransferIncludeHoles(accessor, includeHoles, 0) ||
      !TransferMinimumArea(accessor, minimumArea, 0) || !accessor.TransferDouble(gridAngle, "angolo", 0) ||
      !PanelTypeCells(rows, columns, cells)) {
    fail();
    return;
  }
  // The rebuilt covering stands unrotated, so it takes the old one's whole grid direction (rotation
  // plus grid angle) as its grid angle; the origin command takes the angle the user gives instead.
  angle = ZR_NormalizeAngleTwoPi(element.object.angle + gridAngle);
  // A null accessor makes the selected fill or zone the source; otherwise the covering's own
  // parameters are handed over to find the linked host.
  if (!RefreshOutline(useLinkedHost != 0 ? &accessor : nullptr, &fillHead, hostFound)) {
    if (commandCode == kUpdateCommand && hostFound == 0) {
      // The fill or zone it was made on is gone: the covering keeps its outline and is only classified.
      if (!ComputeLayout()) {
        fail();
        return;
      }
      ReleaseMemo();
      ZR_EndUndoCommand();
      emptyOutline();
      return;
    }
    fail();
    return;
  }
  ZR_DeselectAll();
  if (originOnly != 0 && !ShowOriginArrow(arrowSwitched)) {
    emptyOutline();
    fail();
    return;
  }
  // The memo has served its purpose here; RebuildCovering loads the old covering again after the
  // outline is built.
  ReleaseMemo();
  // A copy is needed because a successful rebuild leaves elementHead on the new object.
  const API_Elem_Head old = elementHead;
  if (RebuildCovering(rows, columns, cells, report)) {
    ZR_DeleteElement(old);
    if (arrowSwitched != 0)
      ZR_Rebuild(1);
    ZR_EndUndoCommand();
  } else {
    elementHead = old;
    element = API_Element{};
    element.header = old;
    // The old covering stays, so an arrow that was switched on for the placement input is switched
    // off again, from a freshly loaded element and memo.
    if (arrowSwitched != 0 && ZR_GetElementByHead(&element, old) == NoError &&
        ZR_GetElementMemo(&memo, element) == NoError) {
      arrowFlag = 0;
      AttachCoveringParams(accessor, memo, true, true);
      if (TransferShowArrow(accessor, arrowFlag, 1))
        StoreMemo();
    }
    ReleaseMemo();
    ZR_EndUndoCommand();
    // A report of 0 after a failed rebuild means that the user cancelled, which needs no message.
    if (report != 0)
      CoveringShowError(6, -1);
  }
  emptyOutline();
}

namespace {

// Steps shared by the rebuilds once the new geometry is in the context (outline, cut regions and origin
// in the plan) and the old covering with its memo in element/memo: everything moved to the outline's
// first point, the parameters written, the new object created, its matrix built, linked, its panel
// types carried to their cells and (update only) the old holes kept, then classified. On failure a new
// object is deleted again.
bool PlaceRebuiltCovering(CoveringContext& c, bool offset, int32_t oldRows, int32_t oldColumns,
                          const ZR_List<TCell>& cells, int32_t keepHoles, ZR_List<ZR_CoordLong>& oldPoints,
                          ZR_List<Poly2D>& oldContours) {
  // The first point becomes the object's position, so without points nothing can be placed.
  if (c.outline.GetCount() == 0) {
    c.ReleaseMemo();
    return false;
  }
  // Copied before the loop, because the loop turns the first point into 0, 0. With points (12, 5)
  // and (15, 5) the object is placed at (12, 5) and the points become (0, 0) and (3, 0).
  const API_Coord reference{c.outline[0].x, c.outline[0].y};
  for (int32_t i = 0; i < c.outline.GetCount(); ++i) {
    c.outline[i].x -= reference.x;
    c.outline[i].y -= reference.y;
  }
  c.ShiftPerimeterPoints(reference);
  // The grid origin gets the same shift as the outline, so it keeps its place in the plan.
  c.originX -= reference.x;
  c.originY -= reference.y;
  c.element.object.pos = reference;
  c.element.header.groupGuid = API_Guid{};
  // The points are now plain plan distances from the position. A rotation or mirroring left over
  // from the old object would turn them a second time.
  c.element.object.angle = 0.0;
  c.element.object.switch124 = false;
  c.element.object.reflected = false;
  // The parameters go into the memo before the object is created, so the new object starts with
  // the new outline, cuts and origin.
  if (!(offset ? c.WriteOffsetLayout() : c.WriteUpdatedLayout()) ||
      ZR_CreateElement(&c.element, &c.memo, false) != NoError) {
    c.ReleaseMemo();
    return false;
  }
  // From here elementHead names the new object. A later failure deletes that one, and the callers
  // set elementHead back to the old covering.
  c.elementHead = c.element.header;
  auto carry = [&] {
    bool cancelled = false;
    if (!c.RebuildPanelMatrix(cancelled) || !SetElementGuidTag(c.elementHead, c.hostLink))
      return false;
    // Without old panel type cells there is nothing to renumber, and the holes and the
    // classification follow at once.
    if (cells.GetCount() == 0)
      return (offset || c.KeepOldHoles(keepHoles, oldPoints, oldContours)) && c.ComputeLayout();
    AttachCoveringParams(c.accessor, c.memo, true, true);
    ZR_List<int32_t> numbers;
    ZR_List<TData> types;
    // The order matters: the old cells are matched to the new matrix first, the types are then
    // read by the resulting numbers, and the memo is saved after they are written.
    if (!c.ReadElementMode() || !c.RenumberPanelTypes(oldRows, oldColumns, cells, numbers) ||
        !c.ReadPanelTypes(numbers, types) || !c.WritePanelTypes(types) ||
        ZR_ChangeElementMemo(&c.element, &c.memo) != NoError)
      return false;
    c.elementHead = c.element.header;
    if (!offset && !c.KeepOldHoles(keepHoles, oldPoints, oldContours))
      return false;
    // The memo is loaded again so that the classification starts from the stored state, including
    // the types and the holes just added.
    c.ReleaseMemo();
    return ZR_GetElementMemo(&c.memo, c.element) == NoError && c.ComputeLayout();
  };
  if (!carry()) {
    ZR_DeleteElement(c.elementHead);
    c.ReleaseMemo();
    return false;
  }
  c.ReleaseMemo();
  return true;
}

// The old covering's layout origin carried into the plan.
void OriginToPlan(CoveringContext& c, const API_Element& old, const API_Coord3D& origin) {
  // The result is a plan position; PlaceRebuiltCovering makes it relative to the new object's
  // first point later.
  API_Coord plan{};
  ZR_LocalToPlan(plan, API_Coord{origin.x, origin.y}, old.object.pos, old.object.angle, old.object.reflected, 1.0,
                 1.0);
  c.originX = plan.x;
  c.originY = plan.y;
  c.originZ = 0.0;
}

}  // namespace

// Makes the new object from the old one and leaves the deletion of the old one to UpdateLayout.
// `report` tells a failure (1) from a cancelled input (0).
bool CoveringContext::RebuildCovering(int32_t oldRows, int32_t oldColumns, const ZR_List<TCell>& cells,
                                      int32_t& report) {
  report = 0;
  if (commandCode == kOriginCommand) {
    const GSErrCode err = InputObjectPlacement();
    if (err != NoError) {
      report = err != APIERR_CANCEL ? 1 : 0;
      return false;
    }
  }
  report = 1;
  const API_Elem_Head old = elementHead;
  ReleaseMemo();
  // The old element and memo are loaded as the template for the new object, so settings that are
  // not rewritten carry over.
  if (!BuildOutline() || GetElementAndMemoByHead(&element, &memo, old) != NoError) {
    ReleaseMemo();
    return false;
  }
  const API_Element oldElement = element;
  int32_t keepHoles = 0;
  ZR_List<ZR_CoordLong> oldPoints;
  ZR_List<Poly2D> oldContours;
  // The origin command has its origin from the user's input; the update takes it from the old
  // covering, along with the old holes.
  if (commandCode == kUpdateCommand) {
    AttachCoveringParams(accessor, memo, true, true);
    API_Coord3D origin{};
    if (!TransferCoveringOrigin(accessor, origin, 0) || !ReadStoredOutline(accessor, oldPoints)) {
      ReleaseMemo();
      return false;
    }
    Detach(accessor);
    OriginToPlan(*this, oldElement, origin);
    // Old and new object have different positions, so the old points are compared in the plan.
    // KeepOldHoles converts the holes it keeps to the new object's coordinates.
    LocalPointsToPlan(oldElement, oldPoints.GetCount(), oldPoints, nullptr);
    PointsToPoly2DList(oldPoints, oldContours, false, 60);
    // The first contour is the outer one, so the question is asked only when at least one hole
    // follows it.
    if (oldContours.GetCount() > 1) {
      const ZR_String question = CoveringText(CoveringDialogTexts, kKeepHolesQuestion);
      const ZR_String yes = CoveringText(CoveringDialogTexts, 31);
      const ZR_String no = CoveringText(CoveringDialogTexts, 30);
      if (DGAlert(-2, "", question.GetText(), "", yes.GetText(), no.GetText()) == 1) {
        keepHoles = 1;
      } else {
        oldPoints.Clear();
        oldContours.Clear();
      }
    }
  }
  if (!PlaceRebuiltCovering(*this, false, oldRows, oldColumns, cells, keepHoles, oldPoints, oldContours)) {
    // Placing may have left elementHead on a new object that is already deleted again.
    elementHead = old;
    return false;
  }
  report = 0;
  return true;
}

// Writes the new geometry into the memo copied from the old covering. Inset, hole setting and
// minimum area are not written because the update leaves them as they stand there; the host link
// is, since another host may have been selected.
bool CoveringContext::WriteUpdatedLayout() {
  AttachCoveringParams(accessor, memo, true, true);
  // The arrow may have been switched on for the origin input, and the new object should not
  // inherit it.
  arrowFlag = 0;
  int32_t count = outline.GetCount();
  API_Coord3D origin{originX, originY, 0.0};
  return TransferShowArrow(accessor, arrowFlag, 1) && TransferCoveringOutline(accessor, count, outline, 1) &&
         WriteCoveringCuts(accessor, cutRegion1, cutRegion2) && TransferCoveringOrigin(accessor, origin, 1) &&
         accessor.TransferDouble(angle, "angolo", 1) && TransferHostLink(accessor, hostLink, 1) &&
         WriteCoveringLanguage(accessor);
}

// Differs from WriteUpdatedLayout in what the user may have changed: inset, hole setting and
// minimum area are written, while the host link stays as the copied memo has it.
bool CoveringContext::WriteOffsetLayout() {
  AttachCoveringParams(accessor, memo, true, true);
  arrowFlag = 0;
  int32_t count = outline.GetCount();
  API_Coord3D origin{originX, originY, 0.0};
  // The grid keeps its direction in the plan as with the update (the new object stands unrotated).
  return TransferShowArrow(accessor, arrowFlag, 1) && TransferCoveringOutline(accessor, count, outline, 1) &&
         WriteCoveringCuts(accessor, cutRegion1, cutRegion2) && TransferCoveringOrigin(accessor, origin, 1) &&
         accessor.TransferDouble(angle, "angolo", 1) && TransferPerimeterOffset(accessor, inset, 1) &&
         TransferIncludeHoles(accessor, includeHoles, 1) && TransferMinimumArea(accessor, minimumArea, 1) &&
         WriteCoveringLanguage(accessor);
}

// Adds the old holes that still fit to the new object's stored outline. oldPoints and oldContours
// describe the same contours in the same order and are used up in step; both are expected in plan
// coordinates.
bool CoveringContext::KeepOldHoles(int32_t keep, ZR_List<ZR_CoordLong>& oldPoints, ZR_List<Poly2D>& oldContours) {
  if (keep == 0)
    return true;
  // What follows the old outer contour are the old holes, in both lists.
  if (oldContours.GetCount() > 0)
    oldContours.Delete(0);
  // If the outer contour ends at index 4, five entries go, and the first hole then starts at index
  // 0.
  RemoveFront(oldPoints, ContourEnd(oldPoints, 0) + 1);
  AttachCoveringParams(accessor, memo, true, true);
  ZR_List<ZR_CoordLong> kept;
  if (!ReadStoredOutline(accessor, kept)) {
    Detach(accessor);
    return false;
  }
  ZR_List<ZR_CoordLong> plan;
  LocalPointsToPlan(element, kept.GetCount(), kept, &plan);
  ZR_List<Poly2D> contours;
  PointsToPoly2DList(plan, contours, false, 60);
  bool added = false;
  for (int32_t h = 0; h < oldContours.GetCount(); ++h) {
    const int32_t end = ContourEnd(oldPoints, 0);
    ZR_List<Poly2D> hole;
    // The hole is tested as a solid area, so its flag is cleared for the clipping and set again
    // when it joins the contours.
    Poly2D shape = oldContours[h];
    shape.hole = false;
    hole.Insert(shape, -1);
    // Kept only when it lies whole inside the new outline, outside its holes and the holes kept so far.
    if (ClipElementToOutline(contours, hole, nullptr, false) == kFootprintWhole) {
      // The end entry is copied with its code, so the hole stays a closed contour of its own in
      // the stored list.
      for (int32_t i = 0; i <= end; ++i) {
        API_Coord local{};
        ZR_PlanToLocal(local, API_Coord{oldPoints[i].x, oldPoints[i].y}, element.object.pos, element.object.angle,
                       element.object.reflected, 1.0, 1.0);
        kept.Insert(ZR_CoordLong{local.x, local.y, oldPoints[i].code}, -1);
      }
      shape.hole = true;
      contours.Insert(shape, -1);
      added = true;
    }
    // Runs for refused holes too; otherwise the next contour would be paired with the points of
    // this one.
    RemoveFront(oldPoints, end + 1);
  }
  bool done = true;
  // If no hole fits, the stored outline is already right and nothing is saved.
  if (added) {
    int32_t count = kept.GetCount();
    done = TransferCoveringOutline(accessor, count, kept, 1) && StoreMemo();
  }
  Detach(accessor);
  return done;
}

// Adds the fill's outline as a hole to the same object, without a rebuild. The steps sit in a loop
// that runs once, so each break leads to the same clean-up and closes the undo step.
void CoveringContext::CutCovering() {
  if (!SelectForCut() || !StoredValuesUsable(elementHead, 6)) {
    outline.Clear();
    return;
  }
  BeginStep();
  ReleaseMemo();
  bool success = false;
  ZR_List<ZR_CoordLong> stored;
  do {
    if (GetElementAndMemoByHead(&element, &memo, elementHead) != NoError)
      break;
    AttachCoveringParams(accessor, memo, true, true);
    if (!ReadStoredOutline(accessor, stored) || !TransferPerimeterOffset(accessor, inset, 0) ||
        !TransferIncludeHoles(accessor, includeHoles, 0) || !TransferMinimumArea(accessor, minimumArea, 0))
      break;
    // A new hole carries the inset as the covering's own holes do.
    if (std::fabs(inset) >= 1e-7 && includeHoles == 1 && !OffsetOuterContour(outline, inset, true))
      break;
    // Tested after the inset, because the offset itself can make the outline cross itself.
    if (OutlineSelfIntersects(outline))
      break;
    ZR_List<ZR_CoordLong> plan;
    LocalPointsToPlan(element, stored.GetCount(), stored, &plan);
    ZR_List<Poly2D> covering, cut;
    PointsToPoly2DList(plan, covering, false, 60);
    PointsToPoly2DList(outline, cut, false, 60);
    // The hole must lie whole inside the covering. Both shapes are in plan coordinates here, so
    // the conversion to object coordinates has to wait until after this test.
    if (ClipElementToOutline(covering, cut, nullptr, true) != kFootprintWhole)
      break;
    ZR_PlanPointsToObject(element, outline);
    for (int32_t i = 0; i < outline.GetCount(); ++i)
      stored.Insert(outline[i], -1);
    int32_t count = stored.GetCount();
    if (!TransferCoveringOutline(accessor, count, stored, 1) || !WriteCoveringLanguage(accessor) || !StoreMemo())
      break;
    // The saved covering is loaded afresh before its panels are classified against the new hole.
    ReleaseMemo();
    if (GetElementAndMemoByHead(&element, &memo, elementHead) != NoError || !ComputeLayout())
      break;
    success = true;
  } while (false);
  outline.Clear();
  ReleaseMemo();
  ZR_EndUndoCommand();
  if (!success)
    CoveringShowError(6, -1);
}

// Asks for the new values, then either stores a new minimum area in place or moves the outline and
// rebuilds the covering with RebuildWithOffset.
void CoveringContext::ChangeOuterOffset() {
  ClearBox();
  if (!SelectCoveringObject() || !StoredValuesUsable(elementHead, 20))
    return;
  ReleaseMemo();
  if (GetElementAndMemoByHead(&element, &memo, elementHead) != NoError) {
    ReleaseMemo();
    return;
  }
  auto emptyOutline = [this] {
    outline.Clear();
    cutRegion1.Clear();
    cutRegion2.Clear();
  };
  // Used before the undo step is opened, so unlike the one in UpdateLayout it does not close a
  // step.
  auto fail = [&] {
    ReleaseMemo();
    CoveringShowError(20, -1);
    emptyOutline();
  };
  AttachCoveringParams(accessor, memo, true, true);
  // The link is read from the old object here because PlaceRebuiltCovering tags the new one with
  // it.
  hostLink = API_Guid{};
  if (!TransferPerimeterOffset(accessor, inset, 0) || !TransferIncludeHoles(accessor, includeHoles, 0) ||
      !TransferMinimumArea(accessor, minimumArea, 0) || !GetElementGuidTag(elementHead, hostLink)) {
    fail();
    return;
  }
  ZR_DeselectAll();
  OuterOffsetDlg dialog;
  if (OuterOffsetDlg::Run(dialog, inset, minimumArea, includeHoles) != 1) {
    ReleaseMemo();
    return;
  }
  const bool offsetChanged = dialog.offset != inset;
  const bool areaChanged = dialog.minimumArea != minimumArea;
  const bool holesChanged = dialog.includeHoles != includeHoles;
  if (!offsetChanged && !areaChanged && !holesChanged) {
    ReleaseMemo();
    return;
  }
  // With holes included, a change of the area alone takes the longer way below and rebuilds the
  // covering.
  if (!offsetChanged && !holesChanged && includeHoles != 1) {
    // Only the minimum area: the same object, classified again.
    minimumArea = dialog.minimumArea;
    if (!TransferMinimumArea(accessor, minimumArea, 1)) {
      fail();
      return;
    }
    BeginStep();
    const bool done = StoreMemo() && ReclassifyChangedCovering();
    ReleaseMemo();
    ZR_EndUndoCommand();
    if (!done)
      CoveringShowError(20, -1);
    return;
  }
  ZR_List<ZR_CoordLong> stored;
  if (!ReadStoredOutline(accessor, stored) || ZR_GetElementBox3D(box, element) != NoError) {
    fail();
    return;
  }
  outline.Clear();
  LocalPointsToPlan(element, stored.GetCount(), stored, &outline);
  bool moved = true;
  if (offsetChanged) {
    // The old inset is taken back before the new one is applied.
    if (std::fabs(inset) >= 1e-7)
      moved = OffsetOuterContour(outline, inset, true);
    // Going from 0.10 to 0.25, the outline is first moved back by 0.10 and then in by 0.25, so the
    // new value counts from the original edge and not from the old inset.
    moved = moved && OffsetOuterContour(outline, dialog.offset, false);
  }
  // Switching the holes on applies the new inset to them, and switching them off takes the old one
  // back. For holes the last argument works the other way round than for the outer contour: true
  // applies, false takes back.
  if (moved && holesChanged)
    moved = dialog.includeHoles == 1 ? OffsetHoles(outline, dialog.offset, true) : OffsetHoles(outline, inset, false);
  else if (moved && includeHoles == 1)
    moved = OffsetHoles(outline, inset, false) && OffsetHoles(outline, dialog.offset, true);
  if (!moved || OutlineIsDefective(outline)) {
    fail();
    return;
  }
  ReleaseMemo();
  // The fields take the new values only now, since the steps above still needed the old inset and
  // hole setting.
  minimumArea = dialog.minimumArea;
  includeHoles = dialog.includeHoles;
  inset = dialog.offset;
  BeginStep();
  const API_Elem_Head old = elementHead;
  int32_t report = 0;
  const bool rebuilt = RebuildWithOffset(report);
  if (rebuilt)
    ZR_DeleteElement(old);
  else
    elementHead = old;
  ReleaseMemo();
  ZR_EndUndoCommand();
  if (!rebuilt && report != 0)
    CoveringShowError(20, -1);
  emptyOutline();
}

// Expects `outline` in plan coordinates and already moved, with the new inset values in the
// fields. Cells, origin and grid angle are read from the old covering, which the caller deletes on
// success.
bool CoveringContext::RebuildWithOffset(int32_t& report) {
  report = 1;
  const API_Elem_Head old = elementHead;
  ReleaseMemo();
  if (GetElementAndMemoByHead(&element, &memo, old) != NoError) {
    ReleaseMemo();
    return false;
  }
  const API_Element oldElement = element;
  AttachCoveringParams(accessor, memo, true, true);
  int32_t rows = 0, columns = 0;
  ZR_List<TCell> cells;
  API_Coord3D origin{};
  double gridAngle = 0.0;
  if (!PanelTypeCells(rows, columns, cells) || !TransferCoveringOrigin(accessor, origin, 0) ||
      !accessor.TransferDouble(gridAngle, "angolo", 0)) {
    ReleaseMemo();
    return false;
  }
  Detach(accessor);
  OriginToPlan(*this, oldElement, origin);
  // The new object has no rotation, so the old one goes into the grid angle: 0.5 rotation and 0.3
  // grid angle give 0.8.
  angle = ZR_NormalizeAngleTwoPi(oldElement.object.angle + gridAngle);
  ZR_List<ZR_CoordLong> noPoints;
  ZR_List<Poly2D> noContours;
  // The empty lists and the 0 stand for old holes to keep: here the holes are already part of the
  // moved outline.
  if (!BuildOutline() || !PlaceRebuiltCovering(*this, true, rows, columns, cells, 0, noPoints, noContours)) {
    ReleaseMemo();
    elementHead = old;
    return false;
  }
  report = 0;
  return true;
}
