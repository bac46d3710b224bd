/*
 * Makes an outline fill whose corners are survey points lying along a drawn rectangle or polygon.
 * The drawn line is checked, offset to both sides into a closed corridor, and the survey points in
 * that corridor are traced edge by edge into result, which becomes a tagged fill. BuildOutline
 * holds this order, and each step reads what the one before left in the tool's lists. While the
 * user draws, the host's callbacks reach nodes and half width through the global TheOutlineInput.
 * The three commands return 0 for success or cancelling and another number for a failure.
 */
#include "terrain/tools/TerrainOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "common/addon/ZR_Language.h"
#include "common/geometry/ZR_Geometry.h"
#include "common/geometry/ZR_Poly.h"
#include "common/geometry/ZR_Segment2D.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/shell/TerrainTexts.h"

// Global because the host calls the feedback functions with a point and nothing else, so they have
// no other way to reach the input.
OutlineInputState TheOutlineInput;

namespace {

constexpr double kSame = 1e-7;           // two plan points are one
// Coarser than kSame: used for line intersections and for edges taken as vertical or boxes taken
// as flat.
constexpr double kLineTolerance = 0.0001;
// One degree in radians; the dialog answers in degrees while the tool's angle is in radians.
constexpr double kDegree = 0.017453292519943295;
constexpr int32_t kSurveyPointKind = 1;
constexpr int32_t kOutlineKind = 3;
constexpr int16_t kPromptList = 32525;
constexpr int32_t kFirstNodePrompt = 1;
constexpr int32_t kNextNodePrompt = 2;
constexpr int32_t kPleaseWait = 4;  // of the dialog titles
constexpr int32_t kRubberLineKind = 2;

bool Same(const API_Coord& a, const API_Coord& b) {
  return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame;
}

// The line a x + b y + c = 0 through p1 and p2.
ZR_Line Through(const API_Coord& p1, const API_Coord& p2) {
  return {p1.y - p2.y, p2.x - p1.x, p1.x * p2.y - p2.x * p1.y};
}

// The line moved by h to the left (side 0) or the right (side 1) of its direction.
ZR_Line Moved(ZR_Line line, double h, int side) {
  const double shift = h * std::sqrt(line.a * line.a + line.b * line.b);
  line.c += side == 1 ? shift : -shift;
  return line;
}

// The point moved by h perpendicular to the line from p1 to p2, to the side: where the
// perpendicular through the point meets the moved line.
API_Coord PerpendicularShift(const API_Coord& point, const API_Coord& p1, const API_Coord& p2, double h, int side) {
  ZR_Line perpendicular;
  ZR_LineFromDirection(API_Coord{p1.y - p2.y, p2.x - p1.x}, perpendicular, point, kLineTolerance);
  API_Coord out{};
  ZR_IntersectLines2D(perpendicular, out, Moved(Through(p1, p2), h, side), kLineTolerance);
  return out;
}

// The corridor vertex of cur between prev and next on the side.
API_Coord CorridorVertex(const API_Coord& prev, const API_Coord& cur, const API_Coord& next, double h, int side) {
  const ZR_Line p = Through(prev, cur);
  const ZR_Line q = Through(cur, next);
  // Edges along one line have no single intersection, so these cases must be caught before the
  // lines are intersected.
  const bool bothVertical = std::fabs(cur.x - prev.x) < kLineTolerance && std::fabs(next.x - cur.x) < kLineTolerance;
  const bool parallel = bothVertical || ZR_LinesParallel(p, q, 1e-12);
  const bool oneHorizontal = std::fabs(prev.y - cur.y) < kSame && std::fabs(next.y - cur.y) < kSame;
  // Where the outline goes straight on or turns back on itself, the outgoing edge gives the side.
  if (oneHorizontal || Same(prev, cur) || parallel)
    return PerpendicularShift(cur, cur, next, h, side);
  if (!Same(next, cur)) {
    API_Coord out{};
    ZR_IntersectLines2D(Moved(p, h, side), out, Moved(q, h, side), kLineTolerance);
    return out;
  }
  // The next node coincides with this one, so the incoming edge is the one that gives a direction.
  return PerpendicularShift(cur, prev, cur, h, side);
}

// An angle counted from 0 up to a full turn. Two points closer than 1e-5 in both x and y have no
// usable direction and give 0.
double Direction(double dx, double dy) {
  if (std::fabs(dx) < 1e-5 && std::fabs(dy) < 1e-5)
    return 0.0;
  double a = std::atan2(dy, dx);
  if (a < 0.0)
    a += 2.0 * std::numbers::pi;
  return a;
}

// The difference of two directions as angles: 359 degrees lies 1 degree from 0.
double AngleBetween(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 2.0 * std::numbers::pi);
  return std::min(d, 2.0 * std::numbers::pi - d);
}

// Closing twice does no harm: a line that already ends on its first point is left alone, and so
// are an empty list and a single point.
void Close(ZR_List<API_Coord>& line) {
  const int32_t n = line.GetCount();
  if (n > 0 && !Same(line[0], line[n - 1]))
    line.Insert(line[0], -1);
}

// Counterpart of Close, for steps that go round the vertices with a modulo and must not meet the
// first one twice. A single point stays.
void DropClosing(ZR_List<API_Coord>& line) {
  const int32_t n = line.GetCount();
  if (n > 1 && Same(line[0], line[n - 1]))
    line.Delete(n - 1);
}

void DrawLine(const API_Coord& a, const API_Coord& b) {
  API_RubberLineInfo line{};
  line.c1 = {a.x, a.y, 0.0};
  line.c2 = {b.x, b.y, 0.0};
  line.drawFlags = kRubberLineKind;
  HostInterfaceRequest(HostOps::FourCC("DRLI"), &line, nullptr);
}

void DrawPolyline(const ZR_List<API_Coord>& points) {
  for (int32_t i = 0; i + 1 < points.GetCount(); ++i)
    DrawLine(points[i], points[i + 1]);
}

// On a failure the answer is 0, so the loops over hotspots simply do not run.
int32_t HotspotCount() {
  int32_t count = 0;
  if (HostElementGetCount(APIElem::Hotspot, &count) != NoError)
    return 0;
  return count;
}

// The survey point with that hotspot index when it lies on the current story (and passes the position
// test, which is cheaper than reading the tag).
template <typename PositionTest>
bool SurveyPointOnStory(int32_t index, int16_t story, API_Coord& position, PositionTest wanted) {
  bool exists = false;
  if (HostElementFilter(APIElem::Hotspot, index, 0, 0, &exists) != NoError || !exists)
    return false;
  API_Element element{};
  if (ZR_GetElementByIndex(&element, APIElem::Hotspot, index) != NoError || element.header.story != story ||
      !wanted(element.hotspot.pos))
    return false;
  ElementTag tag;
  if (!tag.ReadFromHead(kSurveyPointKind, element.header, false))
    return false;
  position = element.hotspot.pos;
  return true;
}

// Ties the end of the undo step to the scope, so that an early return cannot leave it open.
struct UndoStep {
  UndoStep() { ZR_BeginUndoCommand(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2, nullptr, false); }
  ~UndoStep() { ZR_EndUndoCommand(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;
};

void Redraw() { HostAutomationRequest(HostOps::FourCC("RDRW"), nullptr, nullptr); }

}  // namespace

// "Please wait..." over the phases, each of so many steps.
void OpenWaitProgress(ZR_Progress& progress, std::initializer_list<int32_t> sizes) {
  const ZR_String title = TerrainText(TerrainDialogTitles, kPleaseWait);
  progress.title = title;
  ZR_List<ZR_String> names;
  ZR_List<int32_t> steps;
  // One phase for each size, all under the same title; a caller with more than one size moves on
  // with NextPhase.
  for (int32_t size : sizes) {
    names.Insert(title, -1);
    steps.Insert(size, -1);
  }
  progress.AddPhaseNames(names);
  progress.AddPhaseSizes(steps);
  progress.Open(false);
}

// --- Settings and input state -----------------------------------------------------------------------

void SetOutlineStartValues(OutlineSettings& settings) {
  settings.pen2D = 10;
  settings.fillPen = 10;
  settings.fillBkgPen = 0;
  settings.fillType = 65;
  settings.lineType = 1;
  settings.layer = 1;
  settings.name = ZR_String("OUTLINE");
}

void OutlineInputState::Clear() {
  firstPoint = API_Coord{};
  halfWidth = 0.0;
  nodes.Clear();
  previewLeft.Clear();
  previewRight.Clear();
}

// --- Rubber bands -------------------------------------------------------------------------------------

void OutlinePreviewLine(const ZR_List<API_Coord>& nodes, double h, int side, ZR_List<API_Coord>& out) {
  out.Clear();
  const int32_t n = nodes.GetCount();
  if (n < 2)
    return;
  if (!Same(nodes[0], nodes[1]))
    out.Insert(PerpendicularShift(nodes[0], nodes[0], nodes[1], h, side), -1);
  for (int32_t i = 1; i + 1 < n; ++i) {
    const API_Coord& prev = nodes[i - 1];
    const API_Coord& cur = nodes[i];
    const API_Coord& next = nodes[i + 1];
    // Coinciding nodes give no edge direction, and a node whose neighbours coincide gives no
    // corner, so neither adds a point.
    if (Same(prev, cur) || Same(cur, next) || Same(prev, next))
      continue;
    const bool bothVertical = std::fabs(cur.x - prev.x) < kLineTolerance && std::fabs(next.x - cur.x) < kLineTolerance;
    const bool parallel = bothVertical || ZR_LinesParallel(Through(prev, cur), Through(cur, next), 1e-12);
    const bool oneHorizontal = std::fabs(prev.y - cur.y) < kSame && std::fabs(next.y - cur.y) < kSame;
    // The angle between the two edges on the right-hand side of the drawn direction: small for a sharp
    // right turn, above pi for a left turn.
    const double toPrev = Direction(prev.x - cur.x, prev.y - cur.y);
    const double toNext = Direction(next.x - cur.x, next.y - cur.y);
    // Two turns are added before the remainder is taken, since fmod keeps the sign of a negative
    // difference. From (0, 0) over (10, 0) to (10, -10) the directions are 180 and 270 degrees,
    // giving 90; to (10, 10) they are 180 and 90, giving 270.
    double rightAngle = std::fmod(toNext - toPrev + 4.0 * std::numbers::pi, 2.0 * std::numbers::pi);
    // Twice the arcsine of 0.5 is 60 degrees: 30 degrees between the edges is cut, 90 keeps the
    // ordinary corridor vertex.
    const bool sharpRight = !oneHorizontal && !parallel && rightAngle < 2.0 * std::asin(0.5);
    if (!sharpRight) {
      out.Insert(CorridorVertex(prev, cur, next, h, side), -1);
      continue;
    }
    // A sharp corner would throw the miter point far out: the corner is cut square to its bisector, at
    // the half width outside the node.
    const double away = toPrev + rightAngle / 2.0 + std::numbers::pi;
    const API_Coord r{cur.x + h * std::cos(away), cur.y + h * std::sin(away)};
    ZR_Line cut;
    // The cutting line runs through r at right angles to that direction. It meets both offset
    // edges, so the one corner becomes two points.
    ZR_LineFromDirection(API_Coord{-std::sin(away), std::cos(away)}, cut, r, kLineTolerance);
    API_Coord first{}, second{};
    ZR_IntersectLines2D(cut, first, Moved(Through(prev, cur), h, side), kLineTolerance);
    ZR_IntersectLines2D(cut, second, Moved(Through(cur, next), h, side), kLineTolerance);
    out.Insert(first, -1);
    out.Insert(second, -1);
  }
  if (!Same(nodes[n - 2], nodes[n - 1]))
    out.Insert(PerpendicularShift(nodes[n - 1], nodes[n - 2], nodes[n - 1], h, side), -1);
}

bool OutlineRectanglePreview(const API_Coord& first, const API_Coord& cursor, double h, API_Coord outer[4],
                             API_Coord inner[4]) {
  // Sorted, so the second corner may lie in any direction from the first.
  const double x0 = std::min(first.x, cursor.x), x1 = std::max(first.x, cursor.x);
  const double y0 = std::min(first.y, cursor.y), y1 = std::max(first.y, cursor.y);
  // With no width or no height yet, as at the start of the drag, there is nothing to draw.
  if (x1 - x0 < kLineTolerance || y1 - y0 < kLineTolerance)
    return false;
  auto box = [](double a0, double b0, double a1, double b1, API_Coord out[4]) {
    out[0] = {a0, b0};
    out[1] = {a0, b1};
    out[2] = {a1, b1};
    out[3] = {a1, b0};
  };
  // For (0, 0) to (10, 6) and h = 1 the outer box runs from (-1, -1) to (11, 7) and the inner one
  // from (1, 1) to (9, 5).
  box(x0 - h, y0 - h, x1 + h, y1 + h, outer);
  box(x0 + h, y0 + h, x1 - h, y1 - h, inner);
  return true;
}

int32_t OutlineNodeAdded(const API_Coord3D* point) {
  if (point != nullptr)
    TheOutlineInput.nodes.Insert(API_Coord{point->x, point->y}, -1);
  return 0;
}

int32_t OutlinePolygonFeedback(const API_Coord3D* cursor) {
  if (cursor == nullptr)
    return 0;
  OutlineInputState& state = TheOutlineInput;
  // The cursor joins the nodes only for the calculation and must be taken out again below, or each
  // mouse move would leave a node behind.
  state.nodes.Insert(API_Coord{cursor->x, cursor->y}, -1);
  OutlinePreviewLine(state.nodes, state.halfWidth, 1, state.previewRight);
  OutlinePreviewLine(state.nodes, state.halfWidth, 0, state.previewLeft);
  state.nodes.Delete(state.nodes.GetCount() - 1);
  DrawPolyline(state.previewRight);
  DrawPolyline(state.previewLeft);
  return 0;
}

int32_t OutlineRectangleFeedback(const API_Coord3D* cursor) {
  if (cursor == nullptr)
    return 0;
  API_Coord outer[4], inner[4];
  if (!OutlineRectanglePreview(TheOutlineInput.firstPoint, API_Coord{cursor->x, cursor->y}, TheOutlineInput.halfWidth,
                               outer, inner))
    return 0;
  // The modulo leads the fourth corner back to the first and so closes the rectangle.
  for (const API_Coord* rectangle : {outer, inner})
    for (int k = 0; k < 4; ++k)
      DrawLine(rectangle[k], rectangle[(k + 1) % 4]);
  return 0;
}

int32_t OutlineNoFeedback(const API_Coord3D*) { return 0; }

// --- The tool -----------------------------------------------------------------------------------------

OutlineTool::OutlineTool(CommandSettings& manager, OutlineToolUi* ui) : manager_(manager), ui_(ui) {
  SetOutlineStartValues(settings);
}

// Suggests a corridor width for the dialog: the diagonal of the box round all survey points
// divided by 25. Points spread over 60 by 80 have a diagonal of 100 and give 4. Without points it
// is 2.
double OutlineTool::EstimateCorridor() {
  int32_t count = 0;
  if (HostElementGetCount(APIElem::Hotspot, &count) != NoError)
    return 2.0;
  ZR_List<API_Element> points;
  CollectTaggedElements(kSurveyPointKind, APIElem::Hotspot, false, points);
  if (points.GetCount() == 0)
    return 2.0;
  double x0 = points[0].hotspot.pos.x, x1 = x0, y0 = points[0].hotspot.pos.y, y1 = y0;
  for (int32_t i = 1; i < points.GetCount(); ++i) {
    const API_Coord& p = points[i].hotspot.pos;
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return std::hypot(x1 - x0, y1 - y0) / 25.0;
}

// False comes with the status the command is to return: 0 when the user cancelled, otherwise 11,
// 12 or 14 depending on which input failed and how.
bool OutlineTool::InputOutline(int32_t& status) {
  OutlineInputState& state = TheOutlineInput;
  state.nodes.Clear();
  state.previewLeft.Clear();
  state.previewRight.Clear();
  API_Coord3D first{};
  API_Neig neig{};
  GSErrCode err = ZR_GetPoint(&first, &neig, TerrainText(kPromptList, kFirstNodePrompt).GetText(), nullptr, nullptr,
                              nullptr, nullptr, 0, nullptr, nullptr, false);
  if (err != NoError) {
    if (err == APIERR_CANCEL)
      Redraw();
    status = err == APIERR_CANCEL ? 0 : err == APIERR_BADPOINT ? 11 : 12;
    return false;
  }
  state.firstPoint = {first.x, first.y};
  API_GetPolyCallbacks callbacks{};
  int32_t method = 1;
  if (type == 1) {
    // The first point is entered by hand, so together with the cursor there are two nodes, the
    // fewest OutlinePreviewLine can work with.
    state.nodes.Insert(state.firstPoint, -1);
    method = 3;
    callbacks = {OutlinePolygonFeedback, OutlineNodeAdded, OutlineNoFeedback};
  } else {
    callbacks = {OutlineRectangleFeedback, OutlineNoFeedback, OutlineNoFeedback};
  }
  API_GetPolyType poly;
  ZR_FillPolygonInput(&poly, first, method, TerrainText(kPromptList, kNextNodePrompt).GetText(), nullptr, 1, nullptr);
  // The polygon input goes on from the point already picked, so the user does not have to give it
  // twice.
  poly.startFromCoord = true;
  err = HostInterfaceRequest(HostOps::FourCC("IPOL"), &poly, &callbacks);
  if (err != NoError) {
    if (err == APIERR_CANCEL)
      Redraw();
    status = err == APIERR_CANCEL ? 0 : err == APIERR_BADPOINT ? 11 : 14;
    return false;
  }
  // The host's coordinates start at index 1 and nCoords is the last valid index, hence the
  // inclusive end.
  for (int32_t i = 1; i <= poly.nCoords; ++i)
    drawn.Insert((*poly.coords)[i], -1);
  Close(drawn);
  GSHandle coords = reinterpret_cast<GSHandle>(poly.coords);
  GSHandle heights = reinterpret_cast<GSHandle>(poly.zCoords);
  BMKillHandle(&coords);
  BMKillHandle(&heights);
  status = 0;
  return true;
}

// Rejects a polygon with coinciding nodes or crossing edges and turns an accepted one to a fixed
// orientation. A rectangle, type 0, needs neither. On each way out after DropClosing the line is
// closed again.
bool OutlineTool::CheckPolygon() {
  if (type == 0)
    return true;
  DropClosing(drawn);
  const int32_t n = drawn.GetCount();
  // Every pair of nodes and every pair of edges is judged, but only pairs whose boxes meet (within the
  // tolerance) can fail, so the pairs are found by sweeping the boxes along x.
  std::vector<int32_t> order(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    order[static_cast<std::size_t>(i)] = i;
  // Sorted by x, a node needs comparing only with those following within kSame; the inner loop
  // ends at the first one further away.
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return drawn[a].x < drawn[b].x; });
  for (std::size_t k = 0; k < order.size(); ++k)
    for (std::size_t m = k + 1; m < order.size() && drawn[order[m]].x - drawn[order[k]].x < kSame; ++m)
      if (Same(drawn[order[k]], drawn[order[m]])) {
        Close(drawn);
        return false;
      }
  // A box is widened by kSame on all sides, so that edges which merely touch still count as a
  // pair.
  struct EdgeBox {
    int32_t edge;
    double x0, x1, y0, y1;
  };
  std::vector<EdgeBox> boxes;
  for (int32_t i = 0; i < n; ++i) {
    const API_Coord& a = drawn[i];
    const API_Coord& b = drawn[(i + 1) % n];
    boxes.push_back({i, std::min(a.x, b.x) - kSame, std::max(a.x, b.x) + kSame, std::min(a.y, b.y) - kSame,
                     std::max(a.y, b.y) + kSame});
  }
  std::sort(boxes.begin(), boxes.end(), [](const EdgeBox& a, const EdgeBox& b) { return a.x0 < b.x0; });
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    for (std::size_t m = k + 1; m < boxes.size() && boxes[m].x0 <= boxes[k].x1; ++m) {
      if (boxes[m].y0 > boxes[k].y1 || boxes[k].y0 > boxes[m].y1)
        continue;
      // The test below treats its two edges differently, as it looks for the end of a on b.
      // Putting the lower edge number first makes the answer independent of the sorting.
      const int32_t i = std::min(boxes[k].edge, boxes[m].edge), j = std::max(boxes[k].edge, boxes[m].edge);
      const ZR_Segment2D a(drawn[i], drawn[(i + 1) % n]);
      const ZR_Segment2D b(drawn[j], drawn[(j + 1) % n]);
      // Neighbouring edges share a node and would otherwise be reported as crossing.
      if (Same(a.begin, b.begin) || Same(a.begin, b.end) || Same(a.end, b.begin) || Same(a.end, b.end))
        continue;
      API_Coord crossing{};
      if (a.Intersect(b.begin, b.end, crossing) || b.ContainsPoint(a.end, kSame)) {
        Close(drawn);
        return false;
      }
    }
  }
  ZR_Poly poly;
  poly.SetFromCoords(drawn, true);
  // CollectCorridorPoints takes the left line for the outer border, which holds only while the
  // polygon runs in one fixed direction.
  poly.Orient(1);
  drawn = poly.nodes;
  Close(drawn);
  return true;
}

// Shrinks or widens the drawn rectangle to the box of the survey points found in it or on its
// border. False, with fewer than two such points, makes the command end quietly with 0.
bool OutlineTool::RectangleFromPoints() {
  OutlineInputState& state = TheOutlineInput;
  state.nodes.Clear();
  const int32_t count = HotspotCount();
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {count});
  ZR_Poly rectangle;
  rectangle.SetFromCoords(drawn, true);
  const int16_t story = ZR_GetCurrentStory();
  for (int32_t index = 1; index <= count; ++index) {
    progress.Step();
    API_Coord p{};
    if (SurveyPointOnStory(index, story, p, [&](const API_Coord& q) {
          int32_t edge = 0;
          return rectangle.FindEdge(q, kSame) != -1 || rectangle.LocatePoint(q, edge, kSame) != -1;
        }))
      state.nodes.Insert(p, -1);
  }
  progress.Close();
  if (state.nodes.GetCount() < 2)
    return false;
  double x0 = state.nodes[0].x, x1 = x0, y0 = state.nodes[0].y, y1 = y0;
  for (int32_t i = 1; i < state.nodes.GetCount(); ++i) {
    x0 = std::min(x0, state.nodes[i].x);
    x1 = std::max(x1, state.nodes[i].x);
    y0 = std::min(y0, state.nodes[i].y);
    y1 = std::max(y1, state.nodes[i].y);
  }
  // The corners go up the left side first, that is clockwise, so the left of each edge lies
  // outside, as CollectCorridorPoints expects.
  drawn.Clear();
  for (const API_Coord& c : {API_Coord{x0, y0}, API_Coord{x0, y1}, API_Coord{x1, y1}, API_Coord{x1, y0}, API_Coord{x0, y0}})
    drawn.Insert(c, -1);
  return true;
}

// The line gets one vertex for each drawn node, numbered from 1, so TracePoints can pair the
// vertices of both sides by number.
void OutlineTool::OffsetCorridorSide(int side) {
  ZR_List<API_Coord>& line = side == 0 ? leftLine : rightLine;
  ZR_List<int16_t>& numbers = side == 0 ? leftNumbers : rightNumbers;
  line.Clear();
  numbers.Clear();
  DropClosing(drawn);
  const int32_t n = drawn.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    // The neighbours wrap round the ring: of four nodes, node 0 lies between node 3 and node 1.
    line.Insert(CorridorVertex(drawn[(i + n - 1) % n], drawn[i], drawn[(i + 1) % n], halfWidth, side), -1);
    numbers.Insert(static_cast<int16_t>(i + 1), -1);
  }
  if (n > 0)
    line.Insert(line[0], -1);
  Close(drawn);
}

// Removes the loops an offset line makes where the corridor is wider than the outline has room
// for. The number of vertices does not change, so the vertex numbers stay valid.
void OutlineTool::CutLoops(int side) {
  ZR_List<API_Coord>& line = side == 0 ? leftLine : rightLine;
  const int32_t edges = line.GetCount() - 1;
  // Every cut makes edges degenerate, so the search ends; the bound only guards against rounding.
  for (int32_t restarts = 0; restarts <= edges * edges; ++restarts) {
    bool cut = false;
    for (int32_t i = 0; i < edges && !cut; ++i) {
      const ZR_Segment2D a(line[i], line[i + 1]);
      if (Same(a.begin, a.end))
        continue;
      // Edge i + 1 shares a vertex with edge i and cannot form a loop with it, so the search
      // starts one further on.
      for (int32_t j = i + 2; j < edges && !cut; ++j) {
        const ZR_Segment2D b(line[j], line[j + 1]);
        if (Same(b.begin, b.end) || Same(a.begin, b.begin) || Same(a.begin, b.end) || Same(a.end, b.begin) ||
            Same(a.end, b.end))
          continue;
        API_Coord x{};
        if (!a.Intersect(b.begin, b.end, x))
          continue;
        // All vertices inside the loop move to the crossing. For edges 1 and 4 these are vertices
        // 2, 3 and 4: edges 2 and 3 shrink to points and are skipped from then on. The first and
        // the last vertex are not touched, so the ring stays closed.
        for (int32_t k = i + 1; k <= j; ++k)
          line[k] = x;
        cut = true;
      }
    }
    if (!cut)
      return;
  }
}

// Needs both lines offset, cut and still closed, so it has to run before TracePoints, which drops
// the closing points.
void OutlineTool::CollectCorridorPoints(int32_t hotspotCount) {
  corridorPoints.Clear();
  ZR_Poly outer, inner;
  outer.SetFromCoords(leftLine, true);
  inner.SetFromCoords(rightLine, true);
  ZR_Box box{}, innerBox{};
  outer.GetBox(box);
  inner.GetBox(innerBox);
  // Both lines count for the box, since after offsetting and cutting neither is sure to enclose
  // the other.
  const double x0 = std::min(box.xMin, innerBox.xMin) - kSame, x1 = std::max(box.xMax, innerBox.xMax) + kSame;
  const double y0 = std::min(box.yMin, innerBox.yMin) - kSame, y1 = std::max(box.yMax, innerBox.yMax) + kSame;
  auto inCorridor = [&](const API_Coord& p) {
    if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1)
      return false;
    int32_t edge = 0;
    // On either border, or within the outer line without lying inside the inner one.
    return outer.FindEdge(p, kSame) != -1 || inner.FindEdge(p, kSame) != -1 ||
           (outer.LocatePoint(p, edge, kSame) != -1 && inner.LocatePoint(p, edge, kSame) != 1);
  };
  const int16_t story = ZR_GetCurrentStory();
  for (int32_t index = 1; index <= hotspotCount; ++index) {
    if (progress_ != nullptr)
      progress_->Step();
    API_Coord p{};
    if (SurveyPointOnStory(index, story, p, inCorridor))
      corridorPoints.Insert(p, -1);
  }
}

// Takes the corridor one quadrilateral at a time, orders the points found there along the drawn
// edge and keeps those that continue in roughly its direction. It uses up corridorPoints and
// leaves both lines open; BuildOutline closes them again.
void OutlineTool::TracePoints() {
  result.Clear();
  DropClosing(leftLine);
  DropClosing(rightLine);
  const int32_t n = std::min(leftLine.GetCount(), rightLine.GetCount());
  // The lookup goes by vertex number and not by position; an unknown number gives the origin.
  auto vertexOf = [](const ZR_List<API_Coord>& line, const ZR_List<int16_t>& numbers, int32_t number) {
    for (int32_t i = 0; i < numbers.GetCount() && i < line.GetCount(); ++i)
      if (numbers[i] == number)
        return line[i];
    return API_Coord{};
  };
  ZR_List<OutlineSash> sashes;
  for (int32_t k = 1; k <= n; ++k) {
    if (progress_ != nullptr)
      progress_->Step();
    // Drawn vertex k - 1 has number k; the edge ends at vertex k, number k + 1 (the last edge at number 1).
    const int32_t from = k, to = k == n ? 1 : k + 1;
    const API_Coord l0 = vertexOf(leftLine, leftNumbers, from), l1 = vertexOf(leftLine, leftNumbers, to);
    const API_Coord r0 = vertexOf(rightLine, rightNumbers, from), r1 = vertexOf(rightLine, rightNumbers, to);
    ZR_List<API_Coord> corners;
    for (const API_Coord& c : {l0, l1, r1, r0, l0})
      corners.Insert(c, -1);
    ZR_Poly quad;
    quad.SetFromCoords(corners, true);
    // The right side gives the direction unless CutLoops has shrunk it to a point; then the left
    // one does.
    const double a = Same(r0, r1) ? Direction(l1.x - l0.x, l1.y - l0.y) : Direction(r1.x - r0.x, r1.y - r0.y);
    const double cosA = std::cos(a), sinA = std::sin(a);
    const ZR_Segment2D sides[4] = {{l0, l1}, {l1, r1}, {r1, r0}, {r0, l0}};
    // A point outside the quadrilateral's box lies neither in it nor on its edges.
    const double bx0 = std::min({l0.x, l1.x, r0.x, r1.x}) - kSame, bx1 = std::max({l0.x, l1.x, r0.x, r1.x}) + kSame;
    const double by0 = std::min({l0.y, l1.y, r0.y, r1.y}) - kSame, by1 = std::max({l0.y, l1.y, r0.y, r1.y}) + kSame;
    sashes.Clear();
    // A point that is taken leaves the list, so it cannot appear again in the next quadrilateral,
    // which shares an edge with this one. The index therefore moves on only past points that stay.
    for (int32_t i = 0; i < corridorPoints.GetCount();) {
      const API_Coord p = corridorPoints[i];
      if (p.x < bx0 || p.x > bx1 || p.y < by0 || p.y > by1) {
        ++i;
        continue;
      }
      int32_t edge = 0;
      bool in = quad.LocatePoint(p, edge, kSame) == 1;
      for (const ZR_Segment2D& s : sides)
        in = in || s.ContainsPoint(p, kSame);
      if (!in) {
        ++i;
        continue;
      }
      // Turned by -a about r0, so that rotatedX measures the way along the edge. With a = 90
      // degrees and r0 at the origin, the point (1, 5) gets rotatedX 5 and rotatedY -1.
      const double dx = p.x - r0.x, dy = p.y - r0.y;
      sashes.Insert(OutlineSash{p.x, p.y, r0.x + dx * cosA + dy * sinA, r0.y - dx * sinA + dy * cosA}, -1);
      corridorPoints.Delete(i);
    }
    if (sashes.GetCount() == 0)
      continue;
    // Needs at least one entry, which the test above ensures, and a list that keeps its entries
    // contiguous in memory. Points equally far along keep the order in which they were found.
    std::stable_sort(&sashes[0], &sashes[0] + sashes.GetCount(),
                     [](const OutlineSash& s, const OutlineSash& t) { return s.rotatedX < t.rotatedX; });
    API_Coord current{sashes[0].x, sashes[0].y};
    result.Insert(current, -1);
    // The direction is measured from the last point kept, not from the one before in the list, so
    // a rejected point has no influence. An angle of 60 degrees admits 30 to either side of the
    // edge; the first point is kept without a test.
    for (int32_t s = 1; s < sashes.GetCount(); ++s) {
      const API_Coord p{sashes[s].x, sashes[s].y};
      if (AngleBetween(Direction(p.x - current.x, p.y - current.y), a) <= angle / 2.0) {
        result.Insert(p, -1);
        current = p;
      }
    }
  }
}

int32_t OutlineTool::CreateFill() {
  // The values are positional, so their order must match what CreateFillFromPoly reads. The story
  // is the current one, not that of an outline being replaced.
  FillAttributes attributes;
  attributes.values[0] = ZR_GetCurrentStory();
  attributes.values[1] = settings.layer;
  attributes.values[2] = settings.pen2D;
  attributes.values[3] = settings.fillPen;
  attributes.values[4] = settings.fillBkgPen;
  attributes.values[5] = settings.fillType;
  attributes.values[6] = settings.lineType;
  attributes.text = settings.name;
  API_Element fill{};
  if (!CreateFillFromPoly(result, attributes, fill))
    return 43;
  ElementTag tag;
  tag.Clear();
  if (!tag.Write(kOutlineKind, fill.header))
    return 43;
  ZR_SelectElement(fill, true);
  return 0;
}

// Reads back the settings CreateFill writes, so an edited outline starts the dialog with its own
// attributes.
bool OutlineTool::LoadSettingsFromFill() {
  API_Element fill{};
  if (ZR_GetElementByIndex(&fill, fillHead.typeID, fillHead.index) != NoError)
    return false;
  settings.layer = fill.header.layer;
  settings.pen2D = fill.hatch.contPen;
  settings.fillPen = fill.hatch.fillPen;
  settings.fillBkgPen = fill.hatch.fillBkgPen;
  settings.fillType = fill.hatch.fillInd;
  settings.lineType = fill.hatch.ltypeInd;
  settings.name = ZR_String(fill.hatch.idText);
  return true;
}

// Expects drawn, halfWidth and angle to be set, and an open undo step. replace names an outline to
// delete once the new fill exists; null deletes nothing.
int32_t OutlineTool::BuildOutline(const API_Elem_Head* replace) {
  OffsetCorridorSide(1);
  OffsetCorridorSide(0);
  CutLoops(1);
  CutLoops(0);
  const int32_t count = HotspotCount();
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {count, leftLine.GetCount()});
  // Lent to the two steps below and set back to null before this function's progress object goes
  // away, or a later call would use a dead one.
  progress_ = &progress;
  CollectCorridorPoints(count);
  // Fewer than three points cannot enclose an area, so the tracing is spared.
  if (corridorPoints.GetCount() < 3) {
    progress_ = nullptr;
    progress.Close();
    return 16;
  }
  progress.NextPhase();
  TracePoints();
  progress_ = nullptr;
  progress.Close();
  Close(leftLine);
  Close(rightLine);
  // A trace of one or two points is no outline either.
  if (result.GetCount() < 3)
    return 16;
  Close(result);
  if (int32_t status = CreateFill(); status != 0)
    return status;
  if (replace != nullptr && ZR_DeleteElement(*replace) != NoError)
    return 43;
  return 0;
}

// The dialog comes first, since its type decides how the input runs and its distance gives the
// width of the preview.
int32_t OutlineTool::CreateByInput() {
  const double width = EstimateCorridor();
  settings = manager_.outlineSettings;
  OutlineDialogResult answer;
  if (!ui_->RunOutlineDialog(true, false, settings, width, angle, answer))
    return 0;
  // Stored only after the dialog was confirmed, so cancelling leaves the remembered settings as
  // they were.
  manager_.outlineSettings = settings;
  type = answer.type;
  // The dialog gives the full width, while the offsets work from the middle line: a distance of 4
  // moves each side by 2.
  halfWidth = answer.distance / 2.0;
  angle = answer.angleDegrees * kDegree;
  TheOutlineInput.halfWidth = halfWidth;
  int32_t status = 0;
  if (!InputOutline(status))
    return status;
  if (!CheckPolygon())
    return 15;
  if (type == 0) {
    if (!RectangleFromPoints())
      return 0;
    // Points all on one horizontal or vertical line give a box without width or height: no corridor can
    // be laid along its coinciding corners.
    if (Same(drawn[0], drawn[1]) || Same(drawn[1], drawn[2]))
      return 16;
  }
  // Opened only after input and checks, so cancelling them leaves no empty entry in the user's
  // undo list.
  UndoStep step;
  return BuildOutline(nullptr);
}

// Keeps the course of the outline: the corners are read from the fill, and those no longer on
// survey points are dropped. No corridor is built, so width and angle are passed as 0.
int32_t OutlineTool::EditOutline(const API_Elem_Head& fill) {
  fillHead = fill;
  if (!LoadSettingsFromFill())
    return 43;
  OutlineDialogResult answer;
  if (!ui_->RunOutlineDialog(false, true, settings, 0.0, 0.0, answer))
    return 0;
  if (!ReadElementContour(fillHead, result))
    return 43;
  KeepSurveyPointNodes(result);
  int32_t status = 0;
  {
    UndoStep step;
    // The contour repeats its first corner at the end, so a triangle counts 4.
    if (result.GetCount() < 4) {
      // Fewer than three corners left on survey points: the outline goes.
      ZR_DeleteElement(fillHead);
      return 16;
    }
    // The new fill is made before the old one goes, so that a failure keeps the user's outline.
    status = CreateFill();
    if (status == 0 && ZR_DeleteElement(fillHead) != NoError)
      status = 43;
  }
  if (status == 0)
    ZR_Rebuild(1);
  return status;
}

int32_t OutlineTool::CreateFromFill(const API_Elem_Head& fill) {
  fillHead = fill;
  // With type 0 CheckPolygon would accept the contour untested and would not give it the
  // orientation the corridor needs.
  type = 1;
  if (!ReadElementContour(fillHead, drawn))
    return 43;
  if (!CheckPolygon())
    return 15;
  const double width = EstimateCorridor();
  if (!LoadSettingsFromFill())
    return 43;
  OutlineDialogResult answer;
  if (!ui_->RunOutlineDialog(false, false, settings, width, angle, answer))
    return 0;
  manager_.outlineSettings = settings;
  halfWidth = answer.distance / 2.0;
  angle = answer.angleDegrees * kDegree;
  TheOutlineInput.halfWidth = halfWidth;
  // CreateFill selects the new outline, so clearing the selection first leaves that one alone
  // selected.
  ZR_DeselectAll();
  int32_t status;
  {
    // The block ends the undo step before the rebuild that follows.
    UndoStep step;
    status = BuildOutline(&fillHead);
  }
  ZR_Rebuild(0);
  return status;
}
