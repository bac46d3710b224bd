/*
 * Builds a terrain mesh from a tagged outline fill, the survey points on or inside it and the
 * constraint lines within it. BuildFromOutline runs the steps in a fixed order and they hand over
 * through members: AssignCornerLevels sets the outline heights and gathers innerPoints,
 * CollectConstraintLines gathers segments without heights, ResolveConstraintEnds gives them
 * heights and marks the inner points used, and CreateMesh turns all of it into level lines. The
 * outline stays closed throughout, its last point repeating the first. OutlinePlacement decides
 * for each survey point whether it is a corner, an inner point or outside.
 */
#include "terrain/tools/TerrainBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Progress.h"
#include "common/geometry/ZR_Poly.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/TerrainMesh.h"
#include "terrain/tools/TerrainOutline.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

constexpr double kSame = 1e-7;        // two plan points are one
constexpr double kEndMatch = 5e-5;    // a constraint end on a survey point
constexpr int32_t kOutlineKind = 3;
constexpr int32_t kSurveyKind = 1;
constexpr int32_t kConstraintKind = 2;
// Elements on hidden layers or other stories are passed over, so what is visible when the command
// runs decides what enters the terrain.
constexpr int32_t kFilterFlags = APIFilt_OnVisLayer | APIFilt_OnActStory;

bool Near(const API_Coord3D& a, const API_Coord3D& b, double tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

// The plan polygon of the points, the repeated closing point left out; only used to locate points.
ZR_Poly PlanPolygon(const ZR_List<API_Coord3D>& points) {
  ZR_List<API_Coord> plan;
  int32_t n = points.GetCount();
  // The closing point is dropped only if its height matches as well, which holds because
  // AssignCornerLevels writes the first corner's level to both. A square stored as five points
  // gives four.
  if (n >= 2 && Near(points[0], points[n - 1], kSame) && std::fabs(points[0].z - points[n - 1].z) < kSame)
    --n;
  if (points.GetCount() >= 2)
    for (int32_t i = 0; i < n; ++i)
      plan.Insert(API_Coord{points[i].x, points[i].y}, -1);
  return ZR_Poly(plan, false);
}

double PlanDistance(const API_Coord& a, const API_Coord& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Relies on the repeated closing point, without which the last edge would go untested. The detour
// through p is compared with the edge length, so the sideways play is widest mid-edge: on a 10
// long edge, 0.0005 off the middle adds 5e-8 and passes, while 0.001 adds 2e-7 and fails.
bool OnOutlineEdge(const ZR_List<API_Coord3D>& outline, const API_Coord& p) {
  for (int32_t i = 0; i + 1 < outline.GetCount(); ++i) {
    const API_Coord a{outline[i].x, outline[i].y};
    const API_Coord b{outline[i + 1].x, outline[i + 1].y};
    if (PlanDistance(p, a) + PlanDistance(p, b) - PlanDistance(a, b) < kSame)
      return true;
  }
  return false;
}

bool Inside(const ZR_Poly& poly, const API_Coord& p) {
  int32_t edge = 0;
  // Only the answer 1 counts; callers test for a point on the edge separately with OnOutlineEdge.
  return poly.LocatePoint(p, edge, kSame) == 1;
}

// The element at the index when the host's filter passes it and it carries the tag kind.
bool ReadTagged(int32_t type, int32_t index, int32_t kind, API_Element& element, ElementTag& tag) {
  // A failed host call gives the same false as a filtered or untagged element, so the scanning
  // loops skip it and carry on.
  bool passes = false;
  if (HostElementFilter(type, index, kFilterFlags, 0, &passes) != NoError || !passes)
    return false;
  element = API_Element{};
  if (ZR_GetElementByIndex(&element, type, index) != NoError)
    return false;
  return tag.ReadFromHead(kind, element.header);
}

// A segment ends a level line when it is the last one or the next one does not start at its end.
bool EndsLevelLine(const ZR_List<ZR_Segment3D>& segments, int32_t i) {
  // The test for the last segment comes first, as it keeps i + 1 from reading past the list.
  return i + 1 == segments.GetCount() || !Near(segments[i].end, segments[i + 1].start, kSame);
}

// Closes the step on every way out of BuildFromOutline, including the error returns after the fill
// has been replaced.
struct BuilderUndoStep {
  BuilderUndoStep() {
    ZR_BeginUndoCommand(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2, nullptr, false);
  }
  ~BuilderUndoStep() { ZR_EndUndoCommand(); }
  BuilderUndoStep(const BuilderUndoStep&) = delete;
  BuilderUndoStep& operator=(const BuilderUndoStep&) = delete;
};

}  // namespace

void MakeCoord3DList(const ZR_List<API_Coord>& in, ZR_List<API_Coord3D>& out, double z) {
  out.Clear();
  for (int32_t i = 0; i < in.GetCount(); ++i)
    out.Insert(API_Coord3D{in[i].x, in[i].y, z}, -1);
}

TerrainBuilder::TerrainBuilder(CommandSettings& manager, TerrainSettingsUi* ui) : manager_(manager), ui_(ui) {
  settings.SetDefaults();
}

int32_t TerrainBuilder::BuildFromOutline(const API_Element& fill) {
  ElementTag tag;
  if (!tag.ReadFromHead(kOutlineKind, fill.header))
    return 18;
  ZR_List<API_Coord> contour;
  if (!ReadElementContour(fill.header, contour))
    return 43;
  // Taken before KeepSurveyPointNodes edits the contour; a differing count later shows that the
  // fill no longer matches and must be remade.
  const int32_t nodes = contour.GetCount();
  KeepSurveyPointNodes(contour);
  // The closing point is counted, so four entries are a triangle, the smallest outline that
  // encloses an area.
  if (contour.GetCount() < 4)
    return 16;
  settings = manager_.terrainSettings;
  std::fill(std::begin(changed), std::end(changed), uint8_t{0});
  // A missing interface is treated like Cancel: status 0, with the plan and the manager's settings
  // untouched. The settings are stored only after OK.
  if (ui_ == nullptr || !ui_->RunTerrainDialog(settings, changed))
    return 0;
  manager_.terrainSettings = settings;
  // A story the host cannot name, or a level it cannot give, would be written into the mesh as if real.
  const int16_t story = ZR_GetCurrentStory();
  if (story == -32768 || ZR_GetStoryLevel(story) == std::numeric_limits<double>::max())
    return 43;
  ZR_DeselectAll();
  BuilderUndoStep step;
  // If the contour went from 9 nodes to 6, say, the drawn fill is deleted and created again from
  // the 6 so that outline and mesh agree.
  if (contour.GetCount() != nodes) {
    API_Element old{};
    // Read afresh for the current attributes; if that fails, the element passed in serves instead.
    if (ZR_GetElementByGuid(&old, fill.header.guid, APIElem::Fill) != NoError)
      old = fill;
    FillAttributes attributes;
    // The slots go by position, so this order must match what CreateFillFromPoly expects.
    attributes.values[0] = old.header.story;
    attributes.values[1] = old.header.layer;
    attributes.values[2] = old.hatch.contPen;
    attributes.values[3] = old.hatch.fillPen;
    attributes.values[4] = old.hatch.fillBkgPen;
    attributes.values[5] = old.hatch.fillInd;
    attributes.values[6] = old.hatch.ltypeInd;
    attributes.text = old.hatch.idText;
    API_Element replaced{};
    if (ZR_DeleteElement(old.header) != NoError || !CreateFillFromPoly(contour, attributes, replaced))
      return 43;
    // The new fill starts without the outline tag; lacking it, the next run on this fill would end
    // with 18.
    ElementTag fresh;
    fresh.Clear();
    if (!fresh.Write(kOutlineKind, replaced.header))
      return 43;
  }
  // Heights are placeholders until AssignCornerLevels has found a survey point for every corner.
  MakeCoord3DList(contour, outlinePoints, kNoAltitude);
  bool cornerMissing = false;
  if (!AssignCornerLevels(cornerMissing))
    return 19;
  // Lines the host cannot count would leave the user with no terrain and no word why.
  if (!CollectConstraintLines())
    return 10;
  ResolveConstraintEnds();
  return CreateMesh() ? 0 : 43;
}

OutlinePlacement::OutlinePlacement(const ZR_List<API_Coord3D>& closedOutline) {
  for (int32_t i = 0; i < closedOutline.GetCount(); ++i)
    corners_.push_back({closedOutline[i].x, closedOutline[i].y});
  // Returns before corners_[0] is read for the box, which an empty outline does not have.
  if (corners_.empty())
    return;
  xMin_ = xMax_ = corners_[0].x;
  yMin_ = yMax_ = corners_[0].y;
  for (const API_Coord& c : corners_) {
    xMin_ = std::min(xMin_, c.x);
    xMax_ = std::max(xMax_, c.x);
    yMin_ = std::min(yMin_, c.y);
    yMax_ = std::max(yMax_, c.y);
  }
}

// Gives a corner index from 0 up, or Inner or Outside, which the caller tells apart by sign. taken
// needs an entry for each corner, the closing one included.
int32_t OutlinePlacement::Place(const API_Coord& p, const uint8_t* taken) const {
  // Far from the outline's box a point can be neither on it nor inside: most of a survey is decided here.
  if (p.x < xMin_ - kSame || p.x > xMax_ + kSame || p.y < yMin_ - kSame || p.y > yMax_ + kSame)
    return Outside;
  const std::size_t n = corners_.size();
  // Finding an edge does not end the loop, because a free corner further on takes precedence over
  // edge and interior.
  bool onEdge = false;
  bool inside = false;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const API_Coord& a = corners_[i];
    const API_Coord& b = corners_[i + 1];
    // A corner already taken is skipped, so a second survey point exactly on it passes the edge
    // test instead and becomes an inner point.
    if (taken[i] == 0 && std::fabs(a.x - p.x) < kSame && std::fabs(a.y - p.y) < kSame)
      return static_cast<int32_t>(i);
    if (!onEdge && p.x >= std::min(a.x, b.x) - kSame && p.x <= std::max(a.x, b.x) + kSame &&
        p.y >= std::min(a.y, b.y) - kSame && p.y <= std::max(a.y, b.y) + kSame)
      onEdge = PlanDistance(p, a) + PlanDistance(p, b) - PlanDistance(a, b) < kSame;
    // Even-odd count of edges to the right of p. The differing comparisons rule out b.y equal to
    // a.y, so the division is defined. In the square from (0,0) to (4,4), p (1,2) crosses only the
    // edge at x = 4 and ends up inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return onEdge || inside ? Inner : Outside;
}

bool TerrainBuilder::AssignCornerLevels(bool& cornerMissing) {
  innerPoints.Clear();
  cornerMissing = false;
  const int32_t n = outlinePoints.GetCount();
  const OutlinePlacement placement(outlinePoints);
  std::vector<uint8_t> found(static_cast<std::size_t>(n), 0);
  int32_t count = 0;
  if (HostElementGetCount(APIElem::Hotspot, &count) != NoError)
    return false;
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {count});
  // Host element indices start at 1, hence the inclusive upper bound.
  for (int32_t index = 1; index <= count; ++index) {
    progress.Step();
    API_Element hotspot{};
    ElementTag tag;
    if (!ReadTagged(APIElem::Hotspot, index, kSurveyKind, hotspot, tag))
      continue;
    const API_Coord3D p{hotspot.hotspot.pos.x, hotspot.hotspot.pos.y, tag.level};
    const int32_t place = placement.Place({p.x, p.y}, found.data());
    if (place >= 0) {
      outlinePoints[place].z = p.z;
      found[static_cast<std::size_t>(place)] = 1;
      // Place stops one short of the closing point and never returns its index, so corner 0 must
      // pass its level and flag on; otherwise the closing corner would always count as missing.
      if (place == 0) {
        outlinePoints[n - 1].z = p.z;
        found[static_cast<std::size_t>(n - 1)] = 1;
      }
    } else if (place == OutlinePlacement::Inner) {
      innerPoints.Insert(p, -1);
    }
  }
  progress.Close();
  // One corner without a level fails the step. cornerMissing stays false when the hotspot count
  // failed, which separates the two causes.
  for (int32_t i = 0; i < n; ++i)
    if (found[static_cast<std::size_t>(i)] == 0)
      cornerMissing = true;
  return !cornerMissing;
}

bool TerrainBuilder::CollectConstraintLines() {
  const ZR_Poly poly = PlanPolygon(outlinePoints);
  constraints.Clear();
  int32_t count = 0;
  if (HostElementGetCount(APIElem::Line, &count) != NoError)
    return false;
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {count});
  for (int32_t index = 1; index <= count; ++index) {
    progress.Step();
    API_Element line{};
    ElementTag tag;
    if (!ReadTagged(APIElem::Line, index, kConstraintKind, line, tag))
      continue;
    const bool startOnEdge = OnOutlineEdge(outlinePoints, line.line.begC);
    const bool endOnEdge = OnOutlineEdge(outlinePoints, line.line.endC);
    // Both ends must lie on the edge or inside; a line with one end outside is left out as a
    // whole.
    if (!(startOnEdge || Inside(poly, line.line.begC)) || !(endOnEdge || Inside(poly, line.line.endC)))
      continue;
    // Drops lines running along the outline and also those that cross from one edge to another; at
    // least one end has to be inside.
    if (startOnEdge && endOnEdge)
      continue;
    constraints.Insert(ZR_Segment3D({line.line.begC.x, line.line.begC.y, kNoAltitude},
                                    {line.line.endC.x, line.line.endC.y, kNoAltitude}),
                       -1);
  }
  progress.Close();
  return true;
}

void TerrainBuilder::ResolveConstraintEnds() {
  innerPointUsed.Clear();
  // Filled before the early return because CreateMesh looks up a flag for every inner point, even
  // when there are no constraint lines.
  for (int32_t i = 0; i < innerPoints.GetCount(); ++i)
    innerPointUsed.Insert(false, -1);
  if (constraints.GetCount() == 0)
    return;
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {constraints.GetCount()});
  // An end takes the first inner point on it (marking the point as used), else the first outline point.
  auto resolve = [&](API_Coord3D& end) {
    // The end takes over the point's full position, not just its height. Ends drawn at x 2.00003
    // and 2.0 both become the point's 2.0, and so pass the much tighter test in EndsLevelLine that
    // joins segments.
    for (int32_t i = 0; i < innerPoints.GetCount(); ++i)
      if (Near(innerPoints[i], end, kEndMatch)) {
        end = innerPoints[i];
        innerPointUsed[i] = true;
        return true;
      }
    for (int32_t i = 0; i < outlinePoints.GetCount(); ++i)
      if (Near(outlinePoints[i], end, kEndMatch)) {
        end = outlinePoints[i];
        return true;
      }
    return false;
  };
  // Counted apart from s, which stands still on a deletion, so the progress still advances once
  // per original segment.
  int32_t stepNumber = 1;
  for (int32_t s = 0; s < constraints.GetCount(); ++stepNumber) {
    progress.SetValue(stepNumber);
    const bool start = resolve(constraints[s].start);
    const bool end = resolve(constraints[s].end);
    if (start && end)
      ++s;
    else
      constraints.Delete(s);
  }
  progress.Close();
}

bool TerrainBuilder::CreateMesh() {
  mesh = API_Element{};
  mesh.header.typeID = APIElem::Mesh;
  if (HostElementGetDefaults(&mesh, nullptr) != NoError)
    return false;
  const int16_t story = ZR_GetCurrentStory();
  const double storyLevel = ZR_GetStoryLevel(story);
  if (story == -32768 || storyLevel == std::numeric_limits<double>::max())
    return false;
  mesh.header.story = story;
  WriteTerrainSettings(settings, mesh);
  mesh.mesh.skirtShown = true;
  // Cancels the story's height, so survey altitudes can be used as they are: on a story at 3.0 the
  // level is -3.0 and the reference plane lies at 0.
  mesh.mesh.level = -storyLevel;
  // Joined segments in the host's order make one level line; every unused inner point is a line alone.
  ZR_List<TerrainLevelLine> lines;
  TerrainLevelLine current;
  // Only starts are added until a chain ends, so a shared joint appears once: A-B, B-C and D-E
  // become the lines A, B, C and D, E.
  for (int32_t s = 0; s < constraints.GetCount(); ++s) {
    current.Insert(constraints[s].start, -1);
    if (EndsLevelLine(constraints, s)) {
      current.Insert(constraints[s].end, -1);
      lines.Insert(current, -1);
      current.Clear();
    }
  }
  for (int32_t i = 0; i < innerPoints.GetCount(); ++i)
    if (!innerPointUsed[i]) {
      TerrainLevelLine single;
      single.Insert(innerPoints[i], -1);
      lines.Insert(single, -1);
    }
  API_ElementMemo memo{};
  if (!BuildTerrainMemo(outlinePoints, lines, mesh, memo))
    return false;
  double lowest = TerrainLowestZ(memo);
  // A starting value from the lowest point, -11 for a lowest of 12; EnsureSkirtBelowLevel receives
  // the mesh next and may still adjust it.
  mesh.mesh.skirtLevel = 1.0 - lowest;
  bool skirtChanged = false;
  if (!EnsureSkirtBelowLevel(mesh, &lowest, skirtChanged)) {
    // The memo holds host memory once BuildTerrainMemo has succeeded, so this early return has to
    // free it.
    HostElementMemoFree(&memo);
    return false;
  }
  mesh.mesh.modelFlag = 0;
  // Set before creation so that the notification it causes finds the flag; a failed creation takes
  // it back.
  SelfEditFlag = true;
  if (ZR_CreateElement(&mesh, &memo, true) != NoError) {
    SelfEditFlag = false;
    return false;
  }
  // Needs the index the host assigned on creation. The slab and the selection come last, so a mesh
  // that could not be observed or tagged gets neither.
  if (ZR_ObserveElement(APIElem::Mesh, mesh.header.index) != NoError || !WriteTerrainTag(mesh.header))
    return false;
  if (!CreateTerrainSlab(mesh, false, false))
    return false;
  ZR_SelectElement(mesh, true);
  return true;
}
