/*
 * Runs the current tool from start to finish: RunTool sorts the selection into lists, then
 * modifies the selected objects, builds a new one from the selected elements or falls back to
 * creation by clicking. RunToolInteractively is the shared input step, called from here and from
 * the creators that build from a selection. SelectedElementCount links the two sides, since a
 * value of 0 after the selection route means clicking may follow. The walks at the end gather
 * placed free-form objects from the whole floor plan, whatever is selected.
 */
#include "freeform/commands/ToolRunner.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/services/FreeFormServices.h"
#include "freeform/commands/ShapesFromSelection.h"
#include "freeform/commands/ToolSeams.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/dialogs/PolylineSettingsDialog.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/geometry/FreeFormGeometry.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "freeform/placement/ShapePlacement.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIErrors.h"
#include "host/glue/HostCalls.h"

ToolboxPalette FreeFormPalette;

namespace {

// Which kinds of selected elements a tool builds from.
struct SelectionKinds {
  bool fills;
  bool polylines;
  bool polylines3D;
  bool shapes;
};

// Decides which lists RunTool fills. A tool with none of the first three kinds never reaches
// CreateShapeFromSelection.
SelectionKinds KindsOf(int16_t tool) {
  switch (tool) {
    case kShapePyramid:
    case kShapeExtrusion:
    case kShapeRuled:
    case kShapeTwister:
    case kShapeBend: return {true, false, false, false};
    case kShapeRevolve:
    case kShapeSpiral:
    case kShapePolyline3D: return {true, true, false, false};
    case kShapeTube: return {true, true, true, false};
    case kShapeSweep: return {true, false, true, false};
    case kShapeRuledSurface:
    case kShapeTranslationalSurface:
    case kShapeCoonsSurface: return {false, false, true, false};
    case kShapeCutHole: return {true, false, false, true};
    case kShapeCutPlane: return {false, false, false, true};
    default: return {false, false, false, false};
  }
}

// The tools whose new objects need click input after their settings.
bool TakesClickInput(int16_t tool) {
  // The range test depends on the order of the tool numbers: a tool numbered between kShapePrism
  // and kShapeText3D counts as taking clicks without being named here.
  return (tool >= kShapePrism && tool <= kShapeText3D) || tool == kShapeRevolve || tool == kShapeSpiral ||
         tool == kShapePolyline3D || tool == kShapeCutHole || tool == kShapeCutPlane;
}

void ClearWorkingPolylines() {
  for (ShapePolyline& line : ShapePolylines)
    ClearShapePolyline(line);
}

// Holes and cut planes: the tool's own object among the selection goes into the others, or the one
// selected object's holes or planes are edited. False when the run goes on to the other routes.
bool RunHoleOrCutPlane(int16_t tool, const ZR_List<API_Elem_Head>& ofType, const ZR_List<API_Elem_Head>& shapes,
                       bool& modify) {
  const bool hole = tool == kShapeCutHole;
  // One object of the tool's own type with several shapes is applied to them; with at most one
  // shape it is modified itself. No own object and one shape edits that shape. Several own objects
  // are modified together, and none with zero or several shapes goes on with modify false.
  if (ofType.GetCount() == 1) {
    if (shapes.GetCount() > 1) {
      if (!(hole ? HoleSelectedShapes(shapes) : CutSelectedShapes(shapes)))
        FreeFormShowMessage(kMessageModifyAllFailed);
      // True even after a failure, as the message has been shown and the run must stop here.
      return true;
    }
    modify = true;
    return false;
  }
  if (ofType.GetCount() == 0 && shapes.GetCount() == 1) {
    if (!(hole ? EditShapeHoles(shapes[0]) : EditShapeCutPlanes(shapes[0])))
      FreeFormShowMessage(kMessageModifyFailed);
    return true;
  }
  modify = ofType.GetCount() > 0;
  return false;
}

void ModifySelection(int16_t tool, const ZR_List<API_Elem_Head>& ofType) {
  // The snapshot must precede the dialog, because the change flags are worked out after it.
  // Confirming without a change leaves the objects alone.
  SnapshotWorkingSettings();
  SettingsDialogData data{0, 0};
  const bool ok = tool == kShapePolyline3D
                      ? ZR_ModalDialog(kPolylineSettingsDialog, PolylineSettingsCallback, reinterpret_cast<DGUserData>(&data), nullptr)
                      : ZR_ModalDialog(kToolSettingsDialog, ToolSettingsCallback, reinterpret_cast<DGUserData>(&data), nullptr);
  if (ok) {
    ComputeChangeFlags();
    if (AnySettingChanged())
      ModifySelectedShapes(ofType);
  }
  ResetEdgeMasks();
}

void CreateByClicking(int16_t tool) {
  if (!RunToolSettingsDialog(TakesClickInput(tool)))
    return;
  CopyToolSettings(true);
  switch (tool) {
    // For these tools the dialog just commits the settings: without selected sources there is
    // nothing to take input for.
    case kShapeRuled:
    case kShapeRevolve:
    case kShapeTube:
    case kShapeRuledSurface:
    case kShapeTranslationalSurface:
    case kShapeCoonsSurface: break;
    default: RunToolInteractively(); break;
  }
  ResetEdgeMasks();
}

// The settings dialog, commit and creation that follow the start-point inputs and the surfaces.
void ConfirmAndCreate(bool ruled) {
  if (!RunToolSettingsDialog(false))
    return;
  CopyToolSettings(true);
  // Must follow the commit, as it reads the committed height. Only the first vertex of the second
  // outline receives it.
  if (ruled)
    ShapePolylines[1].vertices[0].z = CurrentShapeSettings.types[kShapeRuled].height;
  if (!CreateShapeObject(false))
    FreeFormShowMessage(kMessageCreateFailed);
}

}  // namespace

bool RunToolSettingsDialog(bool clickInput) {
  // A local is enough here, since the modal dialog returns before it goes out of scope. The first
  // field tells the dialog whether clicking follows.
  SettingsDialogData data{static_cast<uint8_t>(clickInput ? 1 : 0), 0};
  if (CurrentTool == kShapePolyline3D)
    return ZR_ModalDialog(kPolylineSettingsDialog, PolylineSettingsCallback, reinterpret_cast<DGUserData>(&data),
                          nullptr);
  return ZR_ModalDialog(kToolSettingsDialog, ToolSettingsCallback, reinterpret_cast<DGUserData>(&data), nullptr);
}

// The order is fixed: the part is loaded first because its index selects the objects to collect,
// and settings and records are refreshed before anything is read into them. The returns above the
// Frame object leave the palette as it was.
void RunTool() {
  const int16_t tool = CurrentTool;
  if (tool < 1 || tool > kShapeTypeCount)
    return;
  ZR_List<API_Elem_Head> ofType, fillsAndPolylines, polylines3D, shapes;
  if (tool != kShapePolyline3D && IsSectionOrElevationFront()) {
    FreeFormShowMessage(kMessagePlanOr3DOnly);
    return;
  }
  int32_t partIndex = -1;
  if (!LoadShapePart(partIndex, tool))
    return;
  const SelectionKinds kinds = KindsOf(tool);
  CopyToolSettings(false);
  ClearWorkingPolylines();
  if (!CollectSelectedShapesOfPart(partIndex, ofType, tool, true))
    return;
  // Fills and 2D polylines share one list, so the creators treat both as a profile or path source.
  if (kinds.fills && !CollectSelectedOfType(fillsAndPolylines, APIElem::Fill))
    return;
  if (kinds.polylines && !CollectSelectedOfType(fillsAndPolylines, APIElem::PolyLine))
    return;
  if (kinds.polylines3D) {
    int32_t polylinePart = GetShapePartIndex(kShapePolyline3D);
    if (!CollectSelectedShapesOfPart(polylinePart, polylines3D, kShapePolyline3D, false))
      return;
  }
  if (kinds.shapes)
    CollectSelectedShapes(shapes);

  SelectedShapeCount = ofType.GetCount();
  RegularPyramidCount = tool == kShapePyramid ? CountRegularPyramids(ofType) : 0;
  // Its destructor clears the working records and enables the palette again on each return from
  // here on. It is declared before the palette is disabled, so no path can leave it disabled.
  struct Frame {
    ~Frame() {
      ClearWorkingPolylines();
      FreeFormPalette.EnableItems(true);
    }
  } frame;
  FreeFormPalette.EnableItems(false);

  bool modify = ofType.GetCount() > 0;
  if (tool == kShapeCutHole || tool == kShapeCutPlane) {
    if (RunHoleOrCutPlane(tool, ofType, shapes, modify))
      return;
  }
  if (modify) {
    ModifySelection(tool, ofType);
    return;
  }
  if (!kinds.fills && !kinds.polylines && !kinds.polylines3D) {
    // These tools build from clicks alone, so a selection is dropped first; a negative count ends
    // the run.
    if (SelectedElementCount > 0) {
      HostSelectionSet(nullptr, 0, false);
      SelectedElementCount = 0;
    } else if (SelectedElementCount < 0) {
      return;
    }
  } else {
    FreeFormShowMessage(CreateShapeFromSelection(polylines3D, fillsAndPolylines));
    // The count is 0 here if nothing was selected or if the creator route dropped an unusable
    // selection; both continue with clicking. After a message such as kMessageSelectTwoFills it is
    // still above 0 and the run ends.
    if (SelectedElementCount != 0)
      return;
  }
  CreateByClicking(tool);
}

// Simple shapes go to InputShape. Ruled, tube and ruled surface take their points first and open
// the dialog only if that succeeds; the other two surfaces need no points. Extrusion, twister,
// bend and sweep fall to default and do nothing, since their creators use the dialog and create
// directly.
void RunToolInteractively() {
  switch (CurrentTool) {
    case kShapePrism:
    case kShapeCylinder:
    case kShapePyramid:
    case kShapeCone:
    case kShapeSphere:
    case kShapeText3D:
    case kShapeRevolve:
    case kShapeSpiral:
    case kShapeCutHole:
    case kShapeCutPlane: InputShape(); break;
    case kShapeRuled:
      if (InputRuledStarts() == NoError)
        ConfirmAndCreate(true);
      break;
    case kShapeTube:
      if (InputTubeOrigin() == NoError)
        ConfirmAndCreate(false);
      break;
    case kShapeRuledSurface:
      if (InputRuledSurfaceStarts() == NoError)
        ConfirmAndCreate(false);
      break;
    case kShapeTranslationalSurface:
    case kShapeCoonsSurface: ConfirmAndCreate(false); break;
    case kShapePolyline3D:
      OpenInputPalette();
      // The palette is closed here only when the input fails.
      if (!InputPolyline3D())
        CloseInputPalette(InputPaletteId);
      break;
    default: break;
  }
}

void ReportInputError(const GSErrCode* err) {
  // A cancel is the user's choice and shows nothing, just like a missing error.
  if (err == nullptr || *err == APIERR_CANCEL)
    return;
  FreeFormShowMessage(*err == APIERR_BADPOINT ? kMessageBadPointOfView : kMessageInputFailed);
}

namespace {

// Walks every object of the floor plan (the 3D window's database switched away meanwhile) and keeps those
// whose part index the predicate accepts.
template <typename Keep>
GSErrCode WalkObjects(ZR_List<API_Elem_Head>& heads, Keep keep) {
  // The switch is made only from the 3D window, and the way back runs even if the count failed, so
  // the caller keeps its database.
  const bool switched = ZR_Is3DWindowFront();
  GSErrCode err = NoError;
  if (switched)
    err = ZR_SetCurrentDatabaseKind(APIWind::FloorPlan);
  int32_t count = 0;
  if (err == NoError)
    err = HostElementGetCount(APIElem::Object, &count);
  // Element indices start at 1, so the last one equals count.
  for (int32_t index = 1; err == NoError && index <= count; ++index) {
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.index = index;
    const GSErrCode read = HostElementGet(&element);
    if (read != NoError) {
      err = NoError;  // a deleted slot
      continue;
    }
    // Inserting at the current count appends, which keeps the objects in index order after
    // whatever the list already held.
    if (keep(element.object.libInd))
      heads.Insert(element.header, heads.GetCount());
  }
  if (switched)
    ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
  return err;
}

}  // namespace

GSErrCode CollectShapeObjects(ZR_List<API_Elem_Head>& heads) {
  // The parts' indices once per walk, not once per object.
  const ShapePartIndices parts = LookUpShapeParts();
  // The test on libInd comes first, so objects without a valid part index are never compared.
  return WalkObjects(heads, [&parts](int32_t libInd) { return libInd > 0 && IsShapePart(libInd, parts); });
}

void CollectShapeObjectsOfType(ZR_List<API_Elem_Head>& heads, int16_t type) {
  const int32_t part = GetShapePartIndex(type);
  // Without a valid part index the list stays as it was.
  if (part <= 0)
    return;
  // The result can be ignored: an error arises only before the loop, so in that case nothing has
  // been added.
  WalkObjects(heads, [part](int32_t libInd) { return libInd == part; });
}
