/*
 * Turns the elements selected before a tool was started into the working records of ShapePolylines
 * and carries on from there to the settings dialog, the click input or the finished object.
 * CreateShapeFromSelection checks the selection counts against CurrentTool and picks a creator,
 * which reads its sources, applies the vertex limits and then goes through DialogThen or
 * RunToolInteractively. The records, the two settings tables, ShapeInput and SelectedElementCount
 * are shared with the tool runner, so a value left in them outlives the call. Failures come back
 * as message numbers.
 */
#include "freeform/commands/ShapesFromSelection.h"

#include <cmath>
#include <cstdio>

#include "common/addon/ZR_Language.h"
#include "common/text/ZR_String.h"
#include "common/services/FreeFormServices.h"
#include "freeform/commands/ToolRunner.h"
#include "freeform/commands/ToolSeams.h"
#include "freeform/geometry/FreeFormGeometry.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "freeform/placement/ShapePlacement.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIInput.h"
#include "host/glue/HostCalls.h"

namespace {

// Both limits are inclusive: a profile of 100 vertices and a hole of 49 still pass, 101 and 50 are
// refused.
constexpr int32_t kMaxVertices = 100;
constexpr int32_t kMaxHoleVertices = 49;
// Largest gap at which two curve ends count as the same point; a gap of exactly this size is
// accepted.
constexpr double kEndTolerance = 0.01;
constexpr int16_t kPromptList = 32540;
constexpr int32_t kPromptOrigin = 5;
constexpr const char* kCountName = "enne_base";
constexpr const char* kArrayName = "perimetro_base";

// An alias of the shared records, not a copy: what a creator reads into them is what
// CreateShapeObject and the input routines find later. RunTool clears them before the selection is
// read and again when it returns.
ShapePolyline* Lines = ShapePolylines;
// Both accessors look up CurrentTool at the moment of the call. Values for the dialog go into
// Working beforehand; Current is what the creators read or restore once CopyToolSettings(true) has
// run.
ShapeSettings& Working() { return WorkingShapeSettings.types[CurrentTool]; }
ShapeSettings& Current() { return CurrentShapeSettings.types[CurrentTool]; }

// A fill or 2D polyline read by its header (first contour unless allContours).
bool ReadElement(ShapePolyline& record, const API_Elem_Head& head, bool allContours) {
  API_Element element{};
  element.header = head;
  return ReadShapePolylineFromElement(record, element, CurrentTool, allContours);
}
bool ReadObject(ShapePolyline& record, const API_Elem_Head& head) {
  return ReadShapePolylineFromObject(head, record, kCountName, kArrayName);
}
bool TooMany(const ShapePolyline& record) { return record.count > kMaxVertices; }

double Distance3D(const ShapeVertex& a, const ShapeVertex& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
const ShapeVertex& First(int32_t k) { return Lines[k].vertices[0]; }
// An empty record answers vertex 0 instead of index -1; with 5 vertices the answer is index 4.
const ShapeVertex& Last(int32_t k) { return Lines[k].vertices[Lines[k].count > 0 ? Lines[k].count - 1 : 0]; }

// Confirms the settings, then places the object or hands over to the click input.
enum class After { Create, Input };
// A cancelled dialog and a finished run both answer 0, so a caller that must tell them apart
// passes confirmed. With After::Input the result is 0 whatever happens, because the interactive
// run shows its own messages.
int16_t DialogThen(bool clickInput, After after, bool* confirmed = nullptr) {
  if (confirmed != nullptr)
    *confirmed = false;
  if (!RunToolSettingsDialog(clickInput))
    return 0;
  if (confirmed != nullptr)
    *confirmed = true;
  // The settings have to be committed before either route, since both build from the committed
  // values.
  CopyToolSettings(true);
  if (after == After::Input) {
    RunToolInteractively();
    return 0;
  }
  return CreateShapeObject(false) ? 0 : kMessageCreateFailed;
}

// Reads the four boundary curves into plan co-ordinates; the message of the first failure.
int16_t ReadCurves(const ZR_List<API_Elem_Head>& polylines3D, int32_t count, bool toPlan) {
  // Three separate passes fix which message wins: an unreadable curve anywhere is reported before
  // an oversized one, and that before a closed one. Nothing is converted to plan co-ordinates
  // until all the curves have passed.
  for (int32_t k = 0; k < count; ++k)
    if (!ReadObject(Lines[k], polylines3D[k]))
      return kMessageCreateFailed;
  for (int32_t k = 0; k < count; ++k)
    if (TooMany(Lines[k]))
      return kMessageTooManyVertices;
  for (int32_t k = 0; k < count; ++k)
    if (Lines[k].closed)
      return kMessageOpenPolylinesOnly;
  if (toPlan)
    for (int32_t k = 0; k < count; ++k)
      if (!ShapePolylineToPlan(Lines[k], true))
        return kMessageCreateFailed;
  return 0;
}

// Setting the count to 0 matters as much as emptying the selection: RunTool goes on to creation by
// clicking when it finds SelectedElementCount at 0 after this route.
void ClearSelection() {
  HostSelectionSet(nullptr, 0, false);
  SelectedElementCount = 0;
}

}  // namespace

int16_t CreateShapeFromSelection(const ZR_List<API_Elem_Head>& polylines3D,
                                 const ZR_List<API_Elem_Head>& fillsAndPolylines) {
  // n counts the whole selection, f and p just the elements a tool can use. Comparing n as well
  // refuses a selection with extras: one fill plus one wall gives n = 2, f = 1, and an extrusion
  // answers kMessageSelectFill.
  const int32_t n = SelectedElementCount;
  const int32_t f = fillsAndPolylines.GetCount();
  const int32_t p = polylines3D.GetCount();
  if (n == 0)
    return 0;
  // The tools that can also be placed by clicking: without a usable element the selection goes.
  auto clickOr = [&](int16_t (*creator)(const API_Elem_Head&), int16_t message) -> int16_t {
    if (f == 0) {
      ClearSelection();
      return 0;
    }
    // Reached with at least one usable element, so n = 1 means it is the whole selection; n = 3
    // with f = 1 gets the message instead.
    return n == 1 ? creator(fillsAndPolylines[0]) : message;
  };
  switch (CurrentTool) {
    case kShapePyramid: return clickOr(CreatePyramidFromFill, kMessageSelectFill);
    case kShapeExtrusion:
    case kShapeBend: return n == 1 && f == 1 ? CreateExtrusionFromFill(fillsAndPolylines[0]) : kMessageSelectFill;
    case kShapeTwister: return n == 1 && f == 1 ? CreateTwisterFromFill(fillsAndPolylines[0]) : kMessageSelectFill;
    case kShapeRuled:
      return n == 2 && f == 2 ? CreateRuledFromFills(fillsAndPolylines[0], fillsAndPolylines[1], CurrentTool, true)
                              : kMessageSelectTwoFills;
    case kShapeRevolve:
      return n == 1 && f == 1 ? CreateRevolveFromSelection(fillsAndPolylines[0]) : kMessageSelectFillOrPolyline;
    case kShapeSpiral: return clickOr(CreateSpiralFromSelection, kMessageSelectFillOrPolyline);
    case kShapeTube: {
      // Leaves two 2D elements (f = 2, mode 0) or one 2D element beside something else (f = 1,
      // mode 1). That something else need not be a 3D polyline, which is why the creator counts
      // the list again.
      if (n != 2 || p == 2 || f == 0)
        return kMessageSelectTubeSources;
      const API_Elem_Head none{};
      if (f == 2)
        return CreateTubeFromSelection(fillsAndPolylines[0], 0, polylines3D, fillsAndPolylines[1]);
      return CreateTubeFromSelection(fillsAndPolylines[0], 1, polylines3D, none);
    }
    case kShapeSweep: {
      const API_Elem_Head none{};
      if (n == 1 && p > 0)
        return CreateSweepFromSelection(polylines3D, none, 0);
      // With n = 2 and both lists non-empty there is exactly one path and one fill.
      if (n == 2 && p > 0 && f > 0)
        return CreateSweepFromSelection(polylines3D, fillsAndPolylines[0], 5);
      return kMessageSelectPath;
    }
    case kShapeRuledSurface:
      return n == 2 && p == 2 ? CreateRuledSurfaceFromPolylines(polylines3D, true) : kMessageSelectTwoPolylines3D;
    case kShapeTranslationalSurface:
      return n == 2 && p == 2 ? CreateTransSurfaceFromPolylines(polylines3D, true) : kMessageSelectTwoPolylines3D;
    case kShapeCoonsSurface:
      return n == 4 && p == 4 ? CreateCoonsSurfaceFromPolylines(polylines3D, true) : kMessageSelectFourPolylines3D;
    case kShapePolyline3D: return clickOr(CreatePolyline3DFromSelection, kMessageSelectFillOrPolyline);
    case kShapeCutHole: return clickOr(CreateCutHoleFromFill, kMessageSelectFill);
    default: return 0;
  }
}

// Unlike the other creators, this one asks for the origin before the dialog opens. The profile
// flag is 1 for this run and goes back to 0 in the current settings whether the point was given,
// the dialog cancelled or the input failed.
int16_t CreatePyramidFromFill(const API_Elem_Head& fill) {
  if (!ReadElement(Lines[0], fill, false))
    return kMessageCreateFailed;
  if (TooMany(Lines[0]))
    return kMessageTooManyVertices;
  Working().pyramidProfile = 1;
  // Must come before the request, because the origin is then stored in the cleared input record.
  ResetShapeInput();
  API_GetPointType request{};
  const ZR_String prompt = ZR_GetLangString(static_cast<int16_t>(kPromptList + ZR_LanguageOffset), kPromptOrigin);
  // The bounded copy cuts a long translated prompt to the size of the field and keeps it
  // terminated.
  std::snprintf(request.prompt, sizeof request.prompt, "%s", prompt.GetText());
  const GSErrCode err =
      HostInterfaceRequest(HostOps::FourCC("IPOI"), &request, reinterpret_cast<void*>(&DrawCrossCursor));
  if (err == NoError) {
    ShapeInput.origin = request.pos;
    // The result can be dropped, as the After::Input route answers 0 in all cases.
    DialogThen(true, After::Input);
  } else {
    ReportInputError(&err);
  }
  Current().pyramidProfile = 0;
  return 0;
}

int16_t CreateExtrusionFromFill(const API_Elem_Head& fill) {
  // Here all contours of the fill are read, while the other creators take just the first.
  if (!ReadElement(Lines[0], fill, true))
    return kMessageCreateFailed;
  if (TooMany(Lines[0]))
    return kMessageTooManyVertices;
  bool confirmed = false;
  const int16_t message = DialogThen(false, After::Create, &confirmed);
  // A cancelled dialog leaves the edge masks as they were; a confirmed one resets them even if the
  // creation failed.
  if (confirmed)
    ResetEdgeMasks();
  return message;
}

int16_t CreateTwisterFromFill(const API_Elem_Head& fill) {
  if (!ReadElement(Lines[0], fill, false))
    return kMessageCreateFailed;
  if (TooMany(Lines[0]))
    return kMessageTooManyVertices;
  return DialogThen(false, After::Create);
}

int16_t CreateRevolveFromSelection(const API_Elem_Head& source) {
  if (!ReadElement(Lines[0], source, false))
    return kMessageCreateFailed;
  if (TooMany(Lines[0]))
    return kMessageTooManyVertices;
  return DialogThen(true, After::Input);
}

int16_t CreateSpiralFromSelection(const API_Elem_Head& source) {
  // The closed test comes first, so an open source is refused before record 0 is touched.
  if (!IsClosedSource(source) || !ReadElement(Lines[0], source, false))
    return kMessageCreateFailed;
  if (TooMany(Lines[0]))
    return kMessageTooManyVertices;
  // Section 5 is borrowed for this run. The earlier value returns to the current settings after a
  // cancel too, and it also replaces a section chosen in the dialog.
  const int16_t before = Working().spiralSection;
  Working().spiralSection = 5;
  const int16_t message = DialogThen(true, After::Input);
  Current().spiralSection = before;
  return message;
}

int16_t CreateRuledFromFills(const API_Elem_Head& first, const API_Elem_Head& second, int16_t, bool runInput) {
  if (!IsClosedSource(first) || !IsClosedSource(second))
    return kMessageCreateFailed;
  if (!ReadElement(Lines[0], first, false) || !ReadElement(Lines[1], second, false))
    return kMessageCreateFailed;
  // The outlines must agree in corners: 4 against 4 passes, 4 against 5 answers
  // kMessageCreateFailed.
  if (CountShapePolylineCorners(Lines[0]) != CountShapePolylineCorners(Lines[1]))
    return kMessageCreateFailed;
  if (TooMany(Lines[0]) || TooMany(Lines[1]))
    return kMessageTooManyVertices;
  // With runInput false the call just checks the sources and leaves them in records 0 and 1.
  if (runInput)
    RunToolInteractively();
  return 0;
}

// The first element goes to record 0 and the path to record 1 in both modes; the mode decides
// whether record 1 is read from a 2D element or from a placed object.
int16_t CreateTubeFromSelection(const API_Elem_Head& first, int16_t mode, const ZR_List<API_Elem_Head>& polylines3D,
                                const API_Elem_Head& second) {
  if (mode == 1) {
    if (polylines3D.GetCount() != 1)
      return 0;
    if (!ReadElement(Lines[0], first, false) || !ReadObject(Lines[1], polylines3D[0]))
      return kMessageCreateFailed;
  } else if (!ReadElement(Lines[0], first, false) || !ReadElement(Lines[1], second, false)) {
    return kMessageCreateFailed;
  }
  if (TooMany(Lines[0]) || TooMany(Lines[1]))
    return kMessageTooManyVertices;
  ResetShapeInput();
  // Set after ResetShapeInput so that the reset cannot overwrite it.
  ShapeInput.step = mode == 1 ? 1 : 0;
  RunToolInteractively();
  return 0;
}

int16_t CreateSweepFromSelection(const ZR_List<API_Elem_Head>& polylines3D, const API_Elem_Head& fill, int16_t mode) {
  if (polylines3D.GetCount() != 1)
    return 0;
  // The path belongs in record 1 even when there is no fill; record 0 is kept for the profile.
  if (!ReadObject(Lines[1], polylines3D[0]))
    return kMessageCreateFailed;
  if (TooMany(Lines[1]))
    return kMessageTooManyVertices;
  // The working section changes only after path and fill have passed their checks, so the early
  // returns leave the settings untouched. In mode 0 a section picked in the dialog stays.
  const int16_t before = Working().sweepSection;
  if (mode == 5) {
    if (!ReadElement(Lines[0], fill, false))
      return kMessageCreateFailed;
    if (TooMany(Lines[0]))
      return kMessageTooManyVertices;
    Working().sweepSection = 5;
  }
  const int16_t message = DialogThen(false, After::Create);
  if (mode == 5)
    Current().sweepSection = before;
  return message;
}

int16_t CreateRuledSurfaceFromPolylines(const ZR_List<API_Elem_Head>& polylines3D, bool runInput) {
  if (polylines3D.GetCount() != 2)
    return 0;
  // The curves are not converted to plan co-ordinates here, and their directions stay as read,
  // since no ends are matched.
  if (const int16_t message = ReadCurves(polylines3D, 2, false); message != 0)
    return message;
  if (CountShapePolylineCorners(Lines[0]) != CountShapePolylineCorners(Lines[1]))
    return kMessageCreateFailed;
  if (runInput)
    RunToolInteractively();
  return 0;
}

int16_t CreateTransSurfaceFromPolylines(const ZR_List<API_Elem_Head>& polylines3D, bool runInput) {
  if (polylines3D.GetCount() != 2)
    return 0;
  if (const int16_t message = ReadCurves(polylines3D, 2, true); message != 0)
    return message;
  // The four ways two curves can touch. The reversals below make both start at the common end: for
  // (0,0)-(5,0) and (5,3)-(5,0) the distances are 5, 3, 0 and 5.83, so best = 2, both are reversed
  // and both start at (5,0). Case 3 already starts there and needs no reversal.
  const double d[4] = {Distance3D(First(0), Last(1)), Distance3D(Last(0), First(1)), Distance3D(Last(0), Last(1)),
                       Distance3D(First(0), First(1))};
  int32_t best = 0;
  for (int32_t k = 1; k < 4; ++k)
    if (d[k] < d[best])
      best = k;
  if (d[best] > kEndTolerance)
    return kMessageNoCommonEnd;
  if (best == 0 || best == 2)
    ReverseShapePolyline(Lines[1]);
  if (best == 1 || best == 2)
    ReverseShapePolyline(Lines[0]);
  if (runInput)
    RunToolInteractively();
  return 0;
}

// Sorts four curves picked in any order and direction into a closed loop 0-1-2-3, then rearranges
// it into two pairs of opposite sides. Records are reversed and swapped in place, so a failure
// part way leaves them partly sorted.
int16_t CreateCoonsSurfaceFromPolylines(const ZR_List<API_Elem_Head>& polylines3D, bool runInput) {
  if (polylines3D.GetCount() != 4)
    return 0;
  if (const int16_t message = ReadCurves(polylines3D, 4, true); message != 0)
    return message;
  struct End {
    int32_t record;
    bool last;
  };
  auto point = [](const End& e) -> const ShapeVertex& { return e.last ? Last(e.record) : First(e.record); };
  // The nearest of the ends to a point (a later one only when strictly nearer); false when beyond reach.
  auto nearest = [&point](const ShapeVertex& from, const End* ends, int32_t n, int32_t& chosen) {
    chosen = 0;
    for (int32_t k = 1; k < n; ++k)
      if (Distance3D(from, point(ends[k])) < Distance3D(from, point(ends[chosen])))
        chosen = k;
    return Distance3D(from, point(ends[chosen])) <= kEndTolerance;
  };
  // Step 1: the curve that continues record 0 becomes record 1, starting there.
  const End second[6] = {{1, true}, {2, false}, {2, true}, {3, false}, {3, true}, {1, false}};
  int32_t c = 0;
  if (!nearest(Last(0), second, 6, c))
    return kMessageNoClosedLoop;
  switch (c) {
    case 0: ReverseShapePolyline(Lines[1]); break;
    case 1: SwapShapePolylines(Lines[1], Lines[2]); break;
    // The reversal comes before the swap, while the curve is still in record 2.
    case 2: ReverseShapePolyline(Lines[2]); SwapShapePolylines(Lines[1], Lines[2]); break;
    case 3: SwapShapePolylines(Lines[1], Lines[3]); break;
    case 4: ReverseShapePolyline(Lines[3]); SwapShapePolylines(Lines[1], Lines[3]); break;
    default: break;
  }
  // Step 2: the curve that continues record 1 becomes record 2.
  const End third[4] = {{2, true}, {3, false}, {3, true}, {2, false}};
  if (!nearest(Last(1), third, 4, c))
    return kMessageNoClosedLoop;
  switch (c) {
    case 0: ReverseShapePolyline(Lines[2]); break;
    case 1: SwapShapePolylines(Lines[2], Lines[3]); break;
    case 2: ReverseShapePolyline(Lines[3]); SwapShapePolylines(Lines[2], Lines[3]); break;
    default: break;
  }
  // Step 3: record 3 continues record 2 (its last end on a tie).
  const End fourth[2] = {{3, true}, {3, false}};
  if (!nearest(Last(2), fourth, 2, c))
    return kMessageNoClosedLoop;
  if (c == 0)
    ReverseShapePolyline(Lines[3]);
  // The last joint has no candidates left to choose from: it either closes the loop or the
  // selection is refused.
  if (Distance3D(Last(3), First(0)) > kEndTolerance)
    return kMessageNoClosedLoop;
  // Records 0 and 2 become opposite curves running the same way, and records 1 and 3.
  SwapShapePolylines(Lines[1], Lines[3]);
  ReverseShapePolyline(Lines[1]);
  ReverseShapePolyline(Lines[2]);
  if (CountShapePolylineCorners(Lines[0]) != CountShapePolylineCorners(Lines[2]) ||
      CountShapePolylineCorners(Lines[1]) != CountShapePolylineCorners(Lines[3]))
    return kMessageCreateFailed;
  if (runInput)
    RunToolInteractively();
  return 0;
}

int16_t CreateCutHoleFromFill(const API_Elem_Head& fill) {
  if (!ReadElement(Lines[0], fill, false))
    return kMessageCreateFailed;
  if (Lines[0].count > kMaxHoleVertices)
    return kMessageTooManyVertices;
  // Hole type 2 holds for this run alone; the earlier type is put back after success, failure and
  // cancel alike.
  const int16_t before = Working().holeType;
  Working().holeType = 2;
  const int16_t message = DialogThen(false, After::Create);
  Current().holeType = before;
  return message;
}

int16_t CreatePolyline3DFromSelection(const API_Elem_Head& source) {
  if (!ReadElement(Lines[0], source, false))
    return kMessageCreateFailed;
  if (TooMany(Lines[0]))
    return kMessageTooManyVertices;
  // DialogThen does not fit here, because the vertex heights have to be set between the commit and
  // the creation.
  if (!RunToolSettingsDialog(false))
    return 0;
  CopyToolSettings(true);
  // The section route must branch off before the loop below, since it takes the heights from the
  // drawn y values.
  if (IsSectionOrElevationFront())
    return CreatePolyline3DFromSection() ? 0 : kMessageCreateFailed;
  const double height = Current().height;
  for (int32_t k = 0; k < Lines[0].count; ++k)
    Lines[0].vertices[k].z = height;
  return CreateShapeObject(false) ? 0 : kMessageCreateFailed;
}

bool CreatePolyline3DFromSection() {
  CloseInputPalette(InputPaletteId);
  API_DatabaseInfo window{};
  if (HostDatabaseRequest(HostOps::FourCC("GWIN"), &window, nullptr) != NoError)
    return false;
  API_DatabaseInfo plan{};
  plan.typeID = APIWind::FloorPlan;
  if (HostAutomationRequest(HostOps::FourCC("CHWD"), &plan, nullptr) != NoError)
    return false;
  ShapePolyline& line = Lines[0];
  for (int32_t k = 0; k < line.count; ++k) {
    // z has to take y before y is cleared: a point drawn at (3, 2) becomes (3, 0, 2).
    line.vertices[k].z = line.vertices[k].y;
    line.vertices[k].y = 0.0;
  }
  // Makes the line run towards growing x: one drawn from x = 5 to x = 1 is turned round to start
  // at 1.
  if (line.count > 0 && Last(0).x < First(0).x)
    ReverseShapePolyline(line);
  if (InputCopyPlacement() != NoError)
    return false;
  if (!CreateShapeObject(false))
    return false;
  // Reached on success only; after a failure the selection stays.
  HostSelectionSet(nullptr, 0, false);
  return true;
}
