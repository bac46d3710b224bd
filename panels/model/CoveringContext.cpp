/*
 * Holds the basic operations on the shared covering context: putting its state back to the start
 * values, releasing the memo, taking the origin and angle from two clicks, and writing the memo
 * back to the host. The parameter methods work through the one accessor, so the accessor must be
 * attached to the covering's memo before they are called. Their changes stay in that memo until
 * StoreMemo hands it to the host. StoreMemo then refreshes the stored head, which the next write
 * uses to find the object.
 */
#include "panels/model/CoveringContext.h"

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/glue/HostCalls.h"
#include "panels/model/CoveringParamNames.h"
#include "common/elements/ZR_Input.h"
#include "common/geometry/ZR_Segment2D.h"
#include "panels/geometry/OutlinePoints.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/CoveringStrings.h"
#include "panels/shell/HostAccess.h"
#include <cmath>

CoveringContext Covering;

namespace {

// Detached: no handle, names compared ignoring case, no error, the error cleared by every access.
void Detach(ZR_ParamAccessor& accessor) { accessor.Attach(nullptr, false, true); }

}  // namespace

CoveringContext::CoveringContext() {
  SetBuiltInDefaults();
  Detach(accessor);
}

void CoveringContext::SetBuiltInDefaults() {
  // Each record starts from its empty value, as a member does, before its defaults go in.
  floorDefaults = TData{};
  floorDefaults.SetDefaults(CoveringFloor);
  ceilingDefaults = TData{};
  ceilingDefaults.SetDefaults(CoveringCeiling);
  floorSecondPanel = PanelSection{};
  floorSecondPanel.SetSecondPanelDefaults(CoveringFloor);
  ceilingSecondPanel = PanelSection{};
  ceilingSecondPanel.SetSecondPanelDefaults(CoveringCeiling);
  floorStructure = StructureSettings{};
  floorStructure.SetDefaults(CoveringFloor);
  ceilingStructure = StructureSettings{};
  ceilingStructure.SetDefaults(CoveringCeiling);
}

void CoveringContext::Reset() {
  ReleaseMemo();  // the accessor detached with it
  SetBuiltInDefaults();
  // From here on the values repeat the member initialisers of the class, so a changed start value
  // or a new member has to be entered in both places, or a reset context differs from a new one.
  commandCode = -1;
  elementMode = -1;
  coveringKind = -1;
  selection.Clear();
  matrixCancel = false;
  workX = workY = 0.0;
  element = API_Element{};
  elementHead = API_Elem_Head{};
  arrowFlag = 0;
  outline.Clear();
  hostLink = API_Guid{};
  originX = originY = originZ = 0.0;
  angle = 0.0;
  angleLength = 0.0;
  ClearBox();
  cutRegion1.Clear();
  cutRegion2.Clear();
  selectedPanels.Clear();
  panelDisplayNumbers.Clear();
  panelConditions.Clear();
  inset = 0.0;
  minimumArea = 0.001;
  includeHoles = 0;
}

CoveringContext::~CoveringContext() {
  // The host may be gone when the add-on's globals are destroyed: a memo still held is the host's
  // memory and is left to it.
  Detach(accessor);
}

void CoveringContext::ReleaseMemo() {
  // The accessor lets go first, so that it never refers to parameters already freed.
  Detach(accessor);
  HostElementMemoFree(&memo);
  // Clearing the record drops the freed handles, so a second release finds an empty memo.
  memo = API_ElementMemo{};
}

void CoveringContext::CopyLayerAndLevel(const TData& data, const TDataMask& mask, API_Element& changes) {
  if (mask.Get(SectionGeneral, 0)) {
    // The -1 sets all bits of the field and only marks it as changed; the new value itself travels
    // in the element.
    changes.header.layer = -1;
    element.header.layer = data.layer;
  }
  if (mask.Get(SectionGeneral, 2)) {
    changes.object.level = -1;
    element.object.level = data.elevation;
  }
}

void CoveringContext::ClearBox() {
  // With the limits inverted, a first point at x = 3 becomes both minimum and maximum by plain
  // comparison, with no special case for an empty box.
  box[0] = box[1] = box[2] = DBL_MAX;
  box[3] = box[4] = box[5] = -DBL_MAX;
}

// The leading :: in the body is needed: inside the class the plain name finds this method, which
// hides the free function.
void CoveringContext::BuildBoxContour(bool clockwise, ZR_List<ZR_CoordLong>& out) const {
  ::BuildBoxContour(box, clockwise, out);
}

GSErrCode CoveringContext::InputObjectPlacement() {
  // Both texts are kept in locals because the input call receives bare pointers into them.
  const ZR_String position = CoveringText(CoveringPrompts, 1);
  const ZR_String rotation = CoveringText(CoveringPrompts, 2);
  API_Coord3D first{}, second{};
  API_Neig firstNeig{}, secondNeig{};
  // The second click draws a rubber-band line from the first.
  const ZR_LineSecondClick secondClick{rotation.GetText(), nullptr, 0, nullptr, nullptr, 0, &ZR_DrawRubberLine, nullptr};
  const GSErrCode err = ZR_GetLine(&first, &second, &firstNeig, &secondNeig, position.GetText(), nullptr, nullptr,
                                   nullptr, nullptr, 0, nullptr, nullptr, secondClick, true);
  // The context is written only after this check, so a cancelled or failed input leaves the old
  // origin and angle in place.
  if (err != NoError) {
    if (err != APIERR_CANCEL)
      CoveringShowError(4, -1);
    return err;
  }
  originX = first.x;
  originY = first.y;
  originZ = 0.0;
  angle = ZR_Segment2D{{first.x, first.y}, {second.x, second.y}}.GetAngle(1e-7);
  // Clicks at (1, 2) and (4, 6) give the length 5; heights play no part.
  angleLength = std::hypot(second.x - first.x, second.y - first.y);
  return NoError;
}

// With the point (2, 3), an entry (5, 7) becomes (3, 4). The outline and the origin are not moved
// here.
void CoveringContext::ShiftPerimeterPoints(const API_Coord& point) {
  for (ZR_List<ZR_CoordLong>* region : {&cutRegion1, &cutRegion2})
    for (int32_t i = 0; i < region->GetCount(); ++i) {
      (*region)[i].x -= point.x;
      (*region)[i].y -= point.y;
    }
}

bool CoveringContext::StoreMemo() {
  // A fresh local record is read so that unwritten changes in the context's element are neither
  // overwritten nor sent along.
  API_Element current{};
  if (ZR_GetElementByHead(&current, elementHead) != NoError || ZR_ChangeElementMemo(&current, &memo) != NoError)
    return false;
  // The host places a changed object anew: the context follows it to its new head (the element record
  // keeps any change the command has still to write).
  element.header.index = current.header.index;
  element.header.guid = current.header.guid;
  element.header.headerValue = current.header.headerValue;
  // The whole header is taken here, but the element above gets only its identifying fields, since
  // a full copy would undo a layer set by CopyLayerAndLevel.
  elementHead = current.header;
  return true;
}

bool CoveringContext::SetInEditing(bool editing, bool rebuild) {
  // The parameter is selected by name first; the null name in the next call then addresses that
  // selection.
  if (ParamAccessorSelect(accessor, CoveringParamName(ParamInEditing)) < 0 ||
      accessor.SetDouble(nullptr, editing ? 1.0 : 0.0) < 0)
    return false;
  if (!StoreMemo())
    return false;
  if (rebuild)
    ZR_Rebuild(0);
  return true;
}

bool CoveringContext::TransferParam(int32_t index, double& value, int16_t direction) {
  return accessor.TransferDouble(value, CoveringParamName(index), direction);
}

bool CoveringContext::TransferParam(int32_t index, ZR_String& value, int16_t direction) {
  return accessor.TransferString(value, CoveringParamName(index), direction);
}

bool CoveringContext::TransferSizes(TData& data, int16_t direction, bool writeGap) {
  // The chain stops at the first failure, and sizes transferred before it stay changed.
  if (!accessor.TransferDouble(data.sizeX, "def_x_size", direction) ||
      !accessor.TransferDouble(data.sizeY, "def_y_size", direction) ||
      !accessor.TransferDouble(data.sizeZ, "def_z_size", direction))
    return false;
  // When reading (direction 0) the bracket is false even with writeGap set, so the result is true
  // and the gap stays untouched.
  return !(writeGap && direction == 1) || accessor.TransferDouble(data.gap, "gap", direction);
}

bool IsCoveringObject(int32_t libInd, const API_Elem_Head& head) {
  if (head.typeID != APIElem::Object || !ZR_IsLibPartPresent(libInd))
    return false;
  // The head carries no library part index, so the full element is read to compare it.
  API_Element element{};
  return ZR_GetElementByIndex(&element, head.typeID, head.index) == NoError && element.object.libInd == libInd;
}
