/*
 * Asks the user for the clicks that fix where a ruled solid, a tube or a ruled surface starts, and
 * arranges the two polylines in ShapePolylines to match. Where a click must hit a vertex, an end
 * or an element, the request repeats after a message until it does; a failed request ends the
 * input with its error. For profile vertices and polyline ends the host's pick is tried first,
 * then a search at the clicked point. ShapeInput carries the requests and the first point, which
 * the rubber bands read during the second click.
 */
#include "freeform/input/StartPointInputs.h"

#include <cmath>
#include <cstdio>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"
#include "freeform/commands/ToolRunner.h"
#include "freeform/commands/ToolSeams.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/feedback/RubberDrawing.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "host/api/APIErrors.h"
#include "host/api/APIInput.h"
#include "host/glue/HostCalls.h"

namespace {

constexpr int16_t kPromptList = 32540;
constexpr int32_t kPromptOrigin = 5, kPromptLowerStart = 15, kPromptUpperStart = 16, kPromptPathEnd = 19;
constexpr int16_t kMessageUnfitPoint = 7;
constexpr GSErrCode kPolylinesNotInPlan = -7003;
// The pick kinds of a vertex of a fill or 2D polyline, and of a placed 3D polyline object.
constexpr int32_t kFillEdge = 37, kFillVertex = 38, kPolylineEdge = 41, kPolylineVertex = 42, kShapeObject = 13;

int32_t ArrowDown(const API_Coord3D* cursor) {
  if (cursor != nullptr)
    DrawArrowDownGlyph(*cursor);
  return 0;
}
int32_t LowerPoint(const API_Coord3D* cursor) {
  if (cursor != nullptr)
    DrawLowerPointGlyph(*cursor);
  return 0;
}
int32_t Origin(const API_Coord3D* cursor) {
  if (cursor != nullptr)
    DrawOriginGlyph(*cursor);
  return 0;
}
int32_t PathEnd(const API_Coord3D* cursor) {
  if (cursor != nullptr)
    DrawPathGlyph(*cursor);
  return 0;
}

template <typename Request>
void LoadPrompt(Request& request, int32_t entry) {
  ZR_LoadLangString(request.prompt, static_cast<int16_t>(kPromptList + ZR_LanguageOffset), entry);
}

GSErrCode AskPoint(API_GetPointType& request, int32_t prompt, API_FeedbackProc feedback) {
  request = API_GetPointType{};
  LoadPrompt(request, prompt);
  GSErrCode err = HostInterfaceRequest(HostOps::FourCC("IPOI"), &request, reinterpret_cast<void*>(feedback));
  if (err != NoError)
    ReportInputError(&err);
  return err;
}

GSErrCode AskLine(API_GetLineType& request, const API_Coord3D& from, int32_t prompt, API_FeedbackProc feedback) {
  request = API_GetLineType{};
  LoadPrompt(request, prompt);
  request.drawFlag = true;
  request.startCoord = from;
  GSErrCode err = HostInterfaceRequest(HostOps::FourCC("ILIN"), &request, reinterpret_cast<void*>(feedback));
  if (err != NoError)
    ReportInputError(&err);
  return err;
}

// The k-th vertex that is not an arc point (from 1) of the slot.
int32_t VertexNumber(const ShapePolyline& record, int32_t slot) {
  // With slots corner, arc point, corner, slot 2 has number 2. HitProfile uses a pick's inIndex as
  // the same kind of number.
  int32_t k = 0;
  for (int32_t i = 0; i <= slot && i < record.count; ++i)
    if (record.vertices[i].marker != kMarkerArcPoint)
      ++k;
  return k;
}

bool NamesElement(const API_Neig& neig, const ShapePolyline& record) {
  // A neigID of 0 is taken as no pick, and its guid is then not compared.
  return neig.neigID != 0 && !ZR_GuidsDiffer(neig.guid, record.head.guid);
}

// The profile a click hits: by its picked vertex, else by a vertex found at the point; -1 for none.
// `vertex` is the hit vertex's number from 1 without arc points.
int HitProfile(const API_Neig& neig, const API_Coord3D& point, const int records[], int candidates, int32_t& vertex) {
  // Picks are tried on the candidates before the search by position, so a picked vertex wins even
  // when another profile has a vertex at the same point. The result is an index into
  // ShapePolylines, not a place in the candidate list.
  for (int c = 0; c < candidates; ++c) {
    const ShapePolyline& record = ShapePolylines[records[c]];
    if ((neig.neigID == kFillVertex || neig.neigID == kPolylineVertex) && neig.inIndex >= 1 &&
        NamesElement(neig, record)) {
      vertex = neig.inIndex;
      return records[c];
    }
  }
  for (int c = 0; c < candidates; ++c) {
    int16_t slot = 0;
    if (FindShapePolylineVertex(ShapePolylines[records[c]], API_Coord{point.x, point.y}, slot, false)) {
      vertex = VertexNumber(ShapePolylines[records[c]], slot);
      return records[c];
    }
  }
  return -1;
}

// The end of a 3D polyline a click hits: 1 its first vertex, 2 its last, 0 neither.
int HitEnd(const API_Neig& neig, const API_Coord3D& point, const ShapePolyline& record) {
  int32_t slot = -1;
  // A pick naming this polyline settles the matter: inIndex 5 means slot 4, and an inner vertex
  // gives 0 without a search at the point.
  if (neig.neigID == kShapeObject && neig.inIndex >= 1 && NamesElement(neig, record)) {
    slot = neig.inIndex - 1;
  } else {
    int16_t found = 0;
    if (FindShapePolylineVertex(record, API_Coord{point.x, point.y}, found, true))
      slot = found;
  }
  if (slot == 0)
    return 1;
  if (slot >= 0 && slot == record.count - 1)
    return 2;
  return 0;
}

}  // namespace

int16_t ProfileOrientation(const ShapePolyline& record) {
  if (record.count < 3)
    return 0;
  // The search rotates the start, so it works on a copy and the record keeps its own.
  ShapePolyline copy = record;
  for (int32_t tries = 0; tries < record.count - 1; ++tries) {
    const ShapeVertex& p0 = copy.vertices[0];
    const ShapeVertex& p1 = copy.vertices[1];
    const ShapeVertex& p2 = copy.vertices[2];
    const double ax = p0.x - p1.x, ay = p0.y - p1.y, bx = p2.x - p1.x, by = p2.y - p1.y;
    // The cross product of the two edges leaving p1 gives the sense. For (0, 0), (1, 0), (1, 1),
    // left is −1 and right is 0, so the answer is 2.
    const double left = ax * by, right = ay * bx;
    const bool qualifies = (std::fabs(bx) > 1e-7 || std::fabs(by) > 1e-7) &&
                           (std::fabs(ax) > 1e-7 || std::fabs(ay) > 1e-7) && std::fabs(left - right) >= 1e-7 &&
                           !(std::fabs(left) <= 1e-7 && std::fabs(right) <= 1e-7);
    if (qualifies)
      return left > right ? 1 : 2;
    RotateShapePolylineStart(copy, 1, true);
  }
  return 0;
}

int32_t FeedbackRuledStart(const API_Coord3D* cursor) {
  if (cursor == nullptr)
    return 0;
  // ShapeInput.first must be set before the line request starts, since the band is drawn from it.
  const API_Coord3D& first = ShapeInput.first;
  DrawRubberLine(first.x, first.y, first.z, cursor->x, cursor->y, cursor->z);
  DrawArrowUpGlyph(*cursor);
  return 0;
}

int32_t FeedbackRuledSurfaceStart(const API_Coord3D* cursor) {
  if (cursor == nullptr)
    return 0;
  const API_Coord3D& first = ShapeInput.first;
  DrawRubberLine(first.x, first.y, first.z, cursor->x, cursor->y, cursor->z);
  if (!ZR_Is3DWindowFront())
    DrawUpperPointGlyph(*cursor);
  return 0;
}

GSErrCode InputRuledStarts() {
  ResetShapeInput();
  const int both[] = {0, 1};
  int lower = -1;
  int32_t vertex = 0;
  for (;;) {
    if (GSErrCode err = AskPoint(ShapeInput.pointRequest, kPromptLowerStart, ArrowDown); err != NoError)
      return err;
    lower = HitProfile(ShapeInput.pointRequest.neig, ShapeInput.pointRequest.pos, both, 2, vertex);
    if (lower >= 0)
      break;
    FreeFormShowMessage(kMessageUnfitPoint);
  }
  ShapeInput.first = ShapeInput.pointRequest.pos;
  if (vertex > 1)
    RotateShapePolylineStart(ShapePolylines[lower], vertex, false);
  // The one candidate left is the other profile, so both clicks cannot settle on the same record.
  const int upper[] = {1 - lower};
  for (;;) {
    if (GSErrCode err = AskLine(ShapeInput.lineRequest, ShapeInput.first, kPromptUpperStart, FeedbackRuledStart);
        err != NoError)
      return err;
    if (HitProfile(ShapeInput.lineRequest.neig, ShapeInput.lineRequest.pos, upper, 1, vertex) >= 0)
      break;
    FreeFormShowMessage(kMessageUnfitPoint);
  }
  if (vertex > 1)
    RotateShapePolylineStart(ShapePolylines[upper[0]], vertex, false);
  // The swap waits until both starts are rotated, because lower and upper are places in
  // ShapePolylines. Afterwards the lower profile is record 0.
  if (lower == 1)
    SwapShapePolylines(ShapePolylines[0], ShapePolylines[1]);
  const int16_t a = ProfileOrientation(ShapePolylines[0]), b = ProfileOrientation(ShapePolylines[1]);
  // Clearly opposite senses are needed for a reversal; a 0 from either profile leaves both as they
  // are.
  if ((a == 1 && b == 2) || (a == 2 && b == 1)) {
    ShapePolyline& second = ShapePolylines[1];
    ReverseShapePolyline(second);
    // Reversing carries the first vertex to the last slot, so the start is rotated to slot count −
    // 1, which is 3 for four vertices, to keep the picked one in front.
    RotateShapePolylineStart(second, second.count - 1, true);
  }
  return NoError;
}

GSErrCode InputTubeOrigin() {
  if (GSErrCode err = AskPoint(ShapeInput.pointRequest, kPromptOrigin, Origin); err != NoError)
    return err;
  ShapeInput.origin = ShapeInput.pointRequest.pos;
  // Outside step 0 the origin is all that is asked, and the order of the two polylines stays.
  if (ShapeInput.step != 0)
    return NoError;
  for (;;) {
    if (GSErrCode err = AskPoint(ShapeInput.pointRequest, kPromptPathEnd, PathEnd); err != NoError)
      return err;
    const API_Neig& neig = ShapeInput.pointRequest.neig;
    // An edge serves as well as a vertex here, because the click just tells which of the two
    // polylines is meant.
    const bool kind = neig.neigID == kFillEdge || neig.neigID == kFillVertex || neig.neigID == kPolylineEdge ||
                      neig.neigID == kPolylineVertex;
    if (kind && (NamesElement(neig, ShapePolylines[0]) || NamesElement(neig, ShapePolylines[1]))) {
      // The pick names one of the two records, so if it is not record 1 it is record 0, and the
      // swap makes the picked polyline record 1.
      if (ZR_GuidsDiffer(neig.guid, ShapePolylines[1].head.guid))
        SwapShapePolylines(ShapePolylines[0], ShapePolylines[1]);
      return NoError;
    }
    FreeFormShowMessage(kMessageUnfitPoint);
  }
}

GSErrCode InputRuledSurfaceStarts() {
  ResetShapeInput();
  // Both polylines must go to plan before a click is asked for; if the first fails, the second is
  // not tried.
  if (!ShapePolylineToPlan(ShapePolylines[0], true) || !ShapePolylineToPlan(ShapePolylines[1], true))
    return kPolylinesNotInPlan;
  int lower = -1;
  for (;;) {
    if (GSErrCode err = AskPoint(ShapeInput.pointRequest, kPromptLowerStart, ZR_Is3DWindowFront() ? nullptr : LowerPoint);
        err != NoError)
      return err;
    // Record 0 is tested first and wins when both polylines have an end at the clicked point. A
    // hit on the last vertex reverses the polyline, so that its clicked end comes first.
    for (int r = 0; r < 2 && lower < 0; ++r)
      if (const int end = HitEnd(ShapeInput.pointRequest.neig, ShapeInput.pointRequest.pos, ShapePolylines[r]); end != 0) {
        lower = r;
        if (end == 2)
          ReverseShapePolyline(ShapePolylines[r]);
      }
    if (lower >= 0)
      break;
    FreeFormShowMessage(kMessageUnfitPoint);
  }
  ShapeInput.first = ShapeInput.pointRequest.pos;
  // The records keep their places here, unlike in InputRuledStarts; just their directions may
  // change.
  ShapePolyline& other = ShapePolylines[1 - lower];
  for (;;) {
    if (GSErrCode err = AskLine(ShapeInput.lineRequest, ShapeInput.first, kPromptUpperStart, FeedbackRuledSurfaceStart);
        err != NoError)
      return err;
    if (const int end = HitEnd(ShapeInput.lineRequest.neig, ShapeInput.lineRequest.pos, other); end != 0) {
      if (end == 2)
        ReverseShapePolyline(other);
      return NoError;
    }
    FreeFormShowMessage(kMessageUnfitPoint);
  }
}
