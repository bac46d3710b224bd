/*
 * Lays level basins into a terrain and later re-applies, updates or edits them. Each outline comes
 * from a temporary builder object: it is placed over the terrain box, exploded to polygons and
 * deleted, and one polygon or a union of several becomes the basin's perimeter. A new basin picks
 * by distance from the clicked point, while a moved or updated one picks by its stored perimeter.
 * The steps share inherited state: the terrain must be loaded and pointLevel set before the
 * builder is placed, and the builder must be deleted while target still refers to it.
 */
#include "terrain/tools/objects/Basins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/geometry/ZR_HPoly.h"
#include "common/geometry/ZR_ObjectPlacement.h"
#include "common/geometry/ZR_Poly.h"
#include "common/geometry/clipping/ZR_Clip.h"
#include "common/geometry/ZR_Segment2D.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/tools/objects/SettingsEditRows.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

using ToolSteps::UndoStep;
using ToolSteps::ChangeObjectSettings;
using ToolSteps::MemoHolder;
using ToolSteps::PlanFrom3D;
using ToolSteps::CopyIdText;
using ToolSteps::ListingId;
using ToolSteps::LinkRemoved;
using ToolSteps::StartPartObject;
using ToolSteps::CreateTarget;
using ToolSteps::TagAndLinkTarget;

// Results handed back by the commands, with 0 for success or cancel. 47 differs: it is reported
// while the user picks a point, and picking then goes on.
constexpr int32_t kStatusPoint = 12;
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusModify = 43;
constexpr int32_t kStatusOutside = 47;

constexpr int16_t kPromptList = 32525;
constexpr int32_t kPointPrompt = 5;

constexpr const char* kBuilderPart = "GD3_BasinBuilder";
constexpr const char* kBasinPart = "GD3_BASIN";
constexpr const char* kBuilderIdText = "Glendomar 3.0";

// Parameter positions in the two library parts, which must agree with the parts themselves.
// Positions 2, 38 and 42 are used on the basin, 10 on both parts, and the rest on the builder.
constexpr int32_t kParamA = 0;
constexpr int32_t kParamB = 1;
constexpr int32_t kParamLevel = 2;  // "ZZYZX"
constexpr int32_t kParamSkirt = 10;
constexpr int32_t kParamLowest = 28;
constexpr int32_t kParamHighest = 29;
constexpr int32_t kParamMacro = 30;
constexpr int32_t kParamOriginalMeshLevel = 38;
constexpr int32_t kParamBuilderLevel = 39;  // "livello"
constexpr int32_t kParamMeshLevel = 40;
constexpr int32_t kParamNegativeLevel = 42;

// Start value for the minimum searches. A polygon whose distance still equals it has no measured
// distance and cannot be chosen as nearest.
constexpr double kFarAway = 1.79769313486231e308;

// A solid link removed now, or one the host did not hold.
double RoundUp(double v) { return std::ceil(v * 1e9) * 1e-9; }

}  // namespace

// These starting values hold until a command replaces settings, either with the manager's defaults
// or with what it reads from an existing basin.
BasinCls::BasinCls(CommandSettings& manager, BasinToolUi* ui) : manager_(manager), ui_(ui) {
  settings.pen3D = 4;
  settings.material = 0;
  settings.pen2D = 4;
  settings.lineType = 1;
  settings.fillType = 65;
  settings.fillPen = 6;
  settings.fillBkgPen = 6;
  settings.showFill = 1;
  settings.layer = 1;
  settings.name = "BASIN";
  settings.depth = 1.0;
}

void BasinCls::EditDefaultSettings() {
  settings = manager_.basinSettings;
  // The dialog needs a flag array, but the flags are not read here: OK stores the settings as a
  // whole.
  uint8_t flags[kBasinChangeCount] = {};
  if (ui_ != nullptr && ui_->RunBasinDialog(settings, flags))
    manager_.basinSettings = settings;
}

// Runs the dialog first, then asks for the point, then builds. Nothing is placed until a point
// inside the terrain outline has been accepted, so a cancel before that returns 0 with no element
// made.
int32_t BasinCls::CreateOnTerrain(const API_Element& terrain) {
  ZR_DeselectAll();
  if (!ActivatePlanWindow(false) || !ZR_ChangeStory(terrain.header.story))
    return kStatusDatabase;
  ZR_Poly outline;
  if (!LoadTerrain(terrain, true) || !outline.SetFromElement(terrain.header, 0))
    return kStatusModify;
  settings = manager_.basinSettings;
  std::fill(std::begin(changed), std::end(changed), 0);
  if (ui_ == nullptr || !ui_->RunBasinDialog(settings, changed))
    return 0;
  // Stored before the point is asked for, so the dialog's values stay as the new defaults even
  // when the user cancels the picking.
  manager_.basinSettings = settings;

  const ZR_String prompt = TerrainText(kPromptList, kPointPrompt);
  // Repeats until the click lies inside the outline. A click outside is reported and asked for
  // again, a cancel ends the command with 0, and another input error ends it with 12.
  for (;;) {
    API_Coord3D clicked{};
    API_Neig neig{};
    const GSErrCode err = ZR_GetPoint(&clicked, &neig, prompt.GetText(), nullptr, nullptr, nullptr, nullptr, 0,
                                      nullptr, nullptr, true);
    if (err == APIERR_CANCEL)
      return 0;
    if (err != NoError)
      return kStatusPoint;
    point = {clicked.x, clicked.y};
    if (IsPointInPoly(outline, point))
      break;
    ReportCommandError(kStatusOutside, -1);
  }

  UndoStep step;
  if (!GetTerrainLevelAt(point, pointLevel))
    return kStatusModify;
  // The terrain's level at the point replaces the depth from the dialog. The manager's copy was
  // taken earlier and keeps the dialog's value.
  settings.depth = pointLevel;
  ZR_Explode explode;
  if (!PlaceBuilder(nullptr, explode))
    return kStatusModify;
  ZR_List<ZR_CoordLong> basinOutline;
  const bool computed = ComputeOutline(explode, basinOutline);
  // Deleted before the result is tested, so the builder also goes when no outline was found. It
  // must also come before CreateBasinObject, which makes the basin the new target.
  DeleteBuilder();
  if (!computed || !CreateBasinObject(basinOutline))
    return kStatusModify;
  return 0;
}

// True means that the builder was placed, not that it gave polygons; callers look at the polygon
// count. After true the builder is still in the plan, and the caller has to delete it.
bool BasinCls::PlaceBuilder(const API_Element* basin, ZR_Explode& explode) {
  // CreateObject reads the template through this member because the placement hook has no argument
  // for it. It is cleared straight after, so a later placement does not start from an old basin.
  template_ = basin;
  const bool placed = PlaceObject(0, -1, 0, 0, 0);
  template_ = nullptr;
  if (!placed)
    return false;
  ExplodeBuilder(explode);
  KeepBuilderPolygons(explode);
  return true;
}

// Sizes the builder to the terrain's box and writes the level to cut at, together with the
// terrain's heights, into its parameters. The box corners may come in either order, hence the
// absolute differences and the min and max.
bool BasinCls::CreateObject(ZR_String& partName, int32_t, int32_t, int32_t, int32_t) {
  const double width = std::fabs(box[3] - box[0]);
  const double depth = std::fabs(box[4] - box[1]);
  const double lowest = std::min(box[2], box[5]);
  const double highest = std::max(box[2], box[5]);
  API_Element object{};
  MemoHolder memo;
  const int32_t libInd = StartPartObject(kBuilderPart, template_, object, memo, [&](API_Element& fresh, int32_t) {
    fresh.header.layer = settings.layer;
    fresh.object.angle = 0.0;
    fresh.object.reflected = false;
    std::snprintf(fresh.object.idText, sizeof fresh.object.idText, "%s", kBuilderIdText);
  });
  if (libInd <= 0)
    return false;
  // A builder made from a basin keeps the basin's attributes but must be the builder, whose symbol the
  // explode reads.
  object.object.libInd = libInd;
  object.object.pos = {box[0], box[1]};
  object.header.story = source.header.story;
  object.object.xRatio = width;
  object.object.yRatio = depth;
  // Cancels the height of the story, so the builder stands at level zero: on a story at 3.0 its
  // level is -3.0. The mesh level passed below is absolute for the same reason, for example 3.0 +
  // 1.5 = 4.5.
  object.object.level = -ZR_GetStoryLevel(source.header.story);

  BasinBuilderLP lp;
  lp.AttachParams(memo.memo.params, true, true);
  API_Guid terrainId = source.header.guid;
  ZR_String macro = partName;
  // The transfer calls read or write through the same argument, depending on the last one (1
  // writes, 0 reads), so they are given local variables rather than the constants above.
  double a = width, b = depth, low = lowest, high = highest, level = pointLevel;
  double meshLevel = ZR_GetStoryLevel(object.header.story) + source.mesh.level;
  double skirt = source.mesh.skirtLevel;
  const bool written = lp.TransferTerrainFlag(terrainId, 1) && lp.TransferString(macro, kParamMacro, 1) &&
                       lp.TransferDouble(a, kParamA, 1) && lp.TransferDouble(b, kParamB, 1) &&
                       lp.TransferDouble(low, kParamLowest, 1) && lp.TransferDouble(high, kParamHighest, 1) &&
                       lp.TransferDouble(level, kParamBuilderLevel, 1) &&
                       lp.TransferDouble(meshLevel, kParamMeshLevel, 1) &&
                       lp.TransferDouble(skirt, kParamSkirt, 1) && WriteTerrainParams(lp, Kind);
  // Detached whether or not the writing succeeded, before the memo goes on to CreateTarget.
  lp.AttachParams(nullptr, true, true);
  return written && CreateTarget(*this, object, memo.memo, false);
}

GSErrCode BasinCls::ExplodeBuilder(ZR_Explode& explode) {
  explode.Clear();
  return explode.Run(target.header);
}

void BasinCls::KeepBuilderPolygons(ZR_Explode& explode) {
  // Runs backwards because deleting an entry moves the later ones down; a forward loop would skip
  // the entry after each deleted one.
  for (int32_t i = explode.polygons.GetCount() - 1; i >= 0; --i)
    if (explode.polygons[i].head.mode != 1)
      explode.polygons.Delete(i);
}

GSErrCode BasinCls::DeleteBuilder() { return ZR_DeleteElement(target.header); }

// Finds the polygon nearest to the point, gathers the polygons connected to it and unites them.
// Returns false with an empty outline when there are no polygons, or when there are several and no
// edge has a perpendicular foot from the point.
bool BasinCls::ComputeOutline(const ZR_Explode& explode, ZR_List<ZR_CoordLong>& outline) const {
  outline.Clear();
  const int32_t n = explode.polygons.GetCount();
  // A single polygon needs no choice: it is taken with all its contours, however far from the
  // point it lies.
  if (n == 1) {
    explode.GetPolygonPoints(0, outline);
    return true;
  }
  const std::size_t count = static_cast<std::size_t>(std::max(0, n));
  // The first contour of each polygon: with one contour all its nodes but the closing one, with
  // several the first contour whole; and the box of its nodes.
  std::vector<std::vector<API_Coord>> rings(count);
  std::vector<ZR_Box> boxes(count);
  for (int32_t i = 0; i < n; ++i) {
    const ZR_Explode_Poly& record = explode.polygons[i];
    const int32_t firstEnd = record.prim.nSubPolys > 1
                                 ? std::min(explode.polyContourEnds[record.firstContourEnd + 1], record.prim.nCoords)
                                 : record.prim.nCoords;
    // Vertices count from 1 after firstVertex. A rectangle stored as 5 coordinates with one
    // contour gives 4 nodes, the repeated first one being left out; with several contours the
    // closing node stays in the ring.
    const int32_t nodes = record.prim.nSubPolys <= 1 ? firstEnd - 1 : firstEnd;
    std::vector<API_Coord>& ring = rings[static_cast<std::size_t>(i)];
    for (int32_t k = 1; k <= nodes; ++k)
      ring.push_back(explode.polyVertices[record.firstVertex + k]);
    ZR_Box& box = boxes[static_cast<std::size_t>(i)];
    // An inverted box, so that the first node sets all four sides.
    box = ZR_Box{kFarAway, kFarAway, -kFarAway, -kFarAway};
    for (const API_Coord& c : ring) {
      box.xMin = std::min(box.xMin, c.x);
      box.yMin = std::min(box.yMin, c.y);
      box.xMax = std::max(box.xMax, c.x);
      box.yMax = std::max(box.yMax, c.y);
    }
  }

  // The distance of each polygon: the shortest perpendicular from the point whose foot lies on an
  // edge. Every foot lies in the polygon's box, so a polygon whose box is no nearer than the best so
  // far cannot come first and is passed over.
  std::vector<double> distance(count, kFarAway);
  double best = kFarAway;
  for (std::size_t i = 0; i < count; ++i) {
    // A copy, because the closing node may be added below; the stored ring is used again when the
    // polygons are compared.
    std::vector<API_Coord> ring = rings[i];
    if (ring.empty())
      continue;
    const ZR_Box& box = boxes[i];
    // The gap between point and box along each axis, 0 when the point is within the box's range.
    // With a box from x = 10 to 20 and the point at x = 4 it is max(6, 0, -16) = 6.
    const double dx = std::max({box.xMin - point.x, 0.0, point.x - box.xMax});
    const double dy = std::max({box.yMin - point.y, 0.0, point.y - box.yMax});
    if (!(std::hypot(dx, dy) < best))
      continue;
    const API_Coord first = ring.front(), last = ring.back();
    // The edge loop takes neighbouring nodes, so an open ring needs its first node again at the
    // end or its last edge would be missed. A ring that is already closed within 1e-7 gets no
    // extra edge.
    if (std::fabs(first.x - last.x) >= 1e-7 || std::fabs(first.y - last.y) >= 1e-7)
      ring.push_back(first);
    double& d = distance[i];
    for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
      const API_Coord p1 = ring[k], p2 = ring[k + 1];
      // The edge as a line ax + by + c = 0. The pair (a, b) is perpendicular to the edge and so
      // serves as the direction of the normal through the point.
      const ZR_Line edge{p1.y - p2.y, p2.x - p1.x, p1.x * p2.y - p1.y * p2.x};
      ZR_Line normal{};
      ZR_LineFromDirection({edge.a, edge.b}, normal, point, 0.0001);
      API_Coord foot{};
      ZR_IntersectLines2D(edge, foot, normal, 0.0001);
      if (!std::isfinite(foot.x) || !std::isfinite(foot.y))
        continue;
      // A foot beyond the ends of the edge does not count. For the edge (0,0)-(4,0), the point
      // (2,3) has its foot at (2,0) and distance 3, while (6,3) has its foot at (6,0) and adds
      // nothing. Corners are not measured by themselves.
      if (ZR_Segment2D{p1, p2}.ContainsPoint(foot, 1e-7))
        d = std::min(d, std::hypot(foot.x - point.x, foot.y - point.y));
    }
    best = std::min(best, d);
  }
  int32_t nearest = -1;
  // The strict comparison keeps the lower index when two polygons are equally near, as does the
  // box test above, which passes over equal distances.
  for (int32_t i = 0; i < n; ++i)
    if (distance[static_cast<std::size_t>(i)] < kFarAway &&
        (nearest < 0 || distance[static_cast<std::size_t>(i)] < distance[static_cast<std::size_t>(nearest)]))
      nearest = i;
  if (nearest < 0)
    return false;

  // Everything that crosses or touches the group, transitively. Outlines whose boxes (widened by the
  // tolerance) do not meet can neither cross nor touch: only the others are compared edge by edge.
  std::vector<ZR_Poly> polys(count);
  std::vector<bool> built(count, false);
  // Builds a comparison polygon on first use and keeps it, so polygons ruled out by their boxes
  // cost nothing and the others are built once.
  auto poly = [&](int32_t i) -> const ZR_Poly& {
    const std::size_t k = static_cast<std::size_t>(i);
    if (!built[k]) {
      ZR_List<API_Coord> nodes;
      for (const API_Coord& c : rings[k])
        nodes.Insert(c, -1);
      polys[k].SetFromCoords(nodes, true);
      built[k] = true;
    }
    return polys[k];
  };
  auto boxesMeet = [&](int32_t a, int32_t b) {
    const ZR_Box& p = boxes[static_cast<std::size_t>(a)];
    const ZR_Box& q = boxes[static_cast<std::size_t>(b)];
    return p.xMin <= q.xMax + 1e-7 && q.xMin <= p.xMax + 1e-7 && p.yMin <= q.yMax + 1e-7 && q.yMin <= p.yMax + 1e-7;
  };
  std::vector<bool> marked(polys.size(), false);
  // Breadth-first search from the nearest polygon. If A touches B and B touches C, C joins through
  // B even when it does not meet A. Marking on entry keeps a polygon from being queued twice.
  std::deque<int32_t> queue{nearest};
  marked[static_cast<std::size_t>(nearest)] = true;
  while (!queue.empty()) {
    const int32_t h = queue.front();
    for (int32_t j = 0; j < n; ++j) {
      if (marked[static_cast<std::size_t>(j)] || rings[static_cast<std::size_t>(j)].empty() || !boxesMeet(j, h))
        continue;
      double tolerance = 1e-7;
      if (poly(j).RelateTo(poly(h), tolerance, nullptr) == 0) {
        marked[static_cast<std::size_t>(j)] = true;
        queue.push_back(j);
      }
    }
    queue.pop_front();
  }

  // The union of the group. United pairwise, round by round, so that each outline takes part in few
  // unions whatever the group's size; an entry is a set of disjoint polygons with holes, read by the
  // even-odd rule over all its contours.
  std::vector<ZR_HPoly> entries;
  for (int32_t j = 0; j < n; ++j) {
    if (!marked[static_cast<std::size_t>(j)])
      continue;
    ZR_List<ZR_CoordLong> points;
    // The whole polygon with its holes goes into the union, although the distance and the grouping
    // used its first contour alone.
    explode.GetPolygonPoints(j, points);
    for (int32_t k = 0; k < points.GetCount(); ++k) {
      // Puts coordinates on a 1e-9 grid, rounding up, before the union: 1.2345678901 becomes
      // 1.234567891.
      points[k].x = RoundUp(points[k].x);
      points[k].y = RoundUp(points[k].y);
    }
    ZR_HPoly h;
    h.FromGdlPoints(points, 1);
    entries.push_back(h);
  }
  ZR_List<ZR_HPoly> united;
  // With one polygon the loop below does not run, so the result is filled here.
  if (entries.size() == 1)
    united.Insert(entries[0], -1);
  // Each round halves the list, rounding up: 5 entries become 3, then 2, then 1. The last round
  // has exactly one pair, so united then holds the complete result.
  while (entries.size() > 1) {
    std::vector<ZR_HPoly> next;
    for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
      // Cleared for each pair; otherwise polygons of an earlier pair would be carried into this
      // one.
      united.Clear();
      ZR_Clip::Union(entries[i], entries[i + 1], united);
      ZR_HPoly joined;
      joined.Clear();
      for (int32_t u = 0; u < united.GetCount(); ++u)
        for (int32_t c = 0; c < united[u].GetCount(); ++c)
          joined.Insert(united[u][c], -1);
      next.push_back(joined);
    }
    if (entries.size() % 2 == 1)
      next.push_back(entries.back());
    entries.swap(next);
    // The last round's polygons are the outline; an odd one left over is united in the next round.
  }
  outline.Clear();
  for (int32_t u = 0; u < united.GetCount(); ++u)
    for (int32_t c = 0; c < united[u].GetCount(); ++c)
      united[u][c].ToGdlPoints(outline, 1);
  return true;
}

// Needs the terrain loaded, since position, story and levels come from box and source. The
// caller's outline is changed in place from plan coordinates to coordinates relative to the box
// corner.
bool BasinCls::CreateBasinObject(ZR_List<ZR_CoordLong>& outline) {
  API_Element object{};
  MemoHolder memo;
  const int32_t libInd = StartPartObject(kBasinPart, nullptr, object, memo, [](API_Element&, int32_t) {});
  if (libInd <= 0)
    return false;
  for (int32_t i = 0; i < outline.GetCount(); ++i) {
    // The object stands at the box corner, unrotated and at scale 1, so a subtraction is enough:
    // with the corner at (100, 50), the plan point (112, 57) becomes (12, 7).
    outline[i].x -= box[0];
    outline[i].y -= box[1];
  }
  object.header.story = source.header.story;
  object.header.layer = settings.layer;
  object.object.ltypeInd = settings.lineType;
  object.object.xRatio = object.object.yRatio = 1.0;
  object.object.angle = 0.0;
  object.object.reflected = false;
  object.object.pos = {box[0], box[1]};
  object.object.level = source.mesh.level;
  CopyIdText(object, ListingId(settings.name));
  object.object.libInd = libInd;

  BasinLP lp;
  lp.AttachParams(memo.memo.params, true, true);
  API_Guid terrainId = source.header.guid;
  double original = ZR_GetStoryLevel(object.header.story) + source.mesh.level;
  double skirt = source.mesh.skirtLevel;
  BasinSettings written = settings;
  const bool ok = lp.TransferBasePerimeter(outline, 1) && lp.TransferTerrainFlag(terrainId, 1) &&
                  lp.TransferDouble(original, kParamOriginalMeshLevel, 1) && lp.TransferDouble(skirt, kParamSkirt, 1) &&
                  lp.TransferSettings(written, 1);
  lp.AttachParams(nullptr, true, true);
  return ok && CreateTarget(*this, object, memo.memo) && TagAndLinkTarget(*this, Kind);
}

// Expects pointLevel to be set and stored to be in plan coordinates already, as the builder's
// polygons are compared with it there.
bool BasinCls::OutlineAgain(const API_Element& basin, ZR_List<ZR_CoordLong>& stored, ZR_List<ZR_CoordLong>& outline,
                            bool& found) {
  ZR_Explode explode;
  return PlaceBuilder(&basin, explode) && ChooseOutline(explode, stored, outline, found);
}

// With no polygons it returns true and sets found to false, leaving outline as it was, so callers
// must test found before using the outline.
bool BasinCls::ChooseOutline(ZR_Explode& explode, ZR_List<ZR_CoordLong>& stored, ZR_List<ZR_CoordLong>& outline,
                             bool& found) {
  found = explode.polygons.GetCount() > 0;
  bool chosen = true;
  if (explode.polygons.GetCount() == 1) {
    explode.GetPolygonPoints(0, outline);
  } else if (found) {
    // PickPolygonPoints takes the old perimeter and gives the chosen polygon back in the same
    // list, so it works on a copy and stored stays unchanged.
    outline = stored;
    chosen = explode.PickPolygonPoints(outline);
  }
  DeleteBuilder();
  return chosen;
}

int32_t BasinCls::ApplyToTerrain(const API_Element& basin, const API_Element& terrain) {
  // The basin's own layer, line type and listing ID go with it onto the new terrain (the row's items).
  ZR_List<ZR_CoordLong> stored;
  // The first callback reads the old basin's settings and perimeter, and the second builds from
  // them. When the terrain has no contour at that level, the second returns 0 without creating a
  // basin.
  return ToolSteps::ReapplyLinkedObject(
      *this, ToolSteps::kBasinReapply, BasinLP(), basin, terrain, settings,
      [&](BasinLP& lp) { return lp.TransferSettings(settings, 0) && lp.TransferBasePerimeter(stored, 0); },
      [&] {
        pointLevel = settings.depth;
        ZR_ObjectPointsToPlan(basin, stored);
        ZR_List<ZR_CoordLong> outline;
        bool found = false;
        if (!OutlineAgain(basin, stored, outline, found) || (found && !CreateBasinObject(outline)))
          return kStatusModify;
        return 0;
      });
}

// Changes the existing basin instead of making a new one: it works out the outline at the stored
// level, takes the solid link off, writes the new perimeter and links again. A basin with no
// terrain to be found gives 43 and is left as it is.
int32_t BasinCls::UpdateData(const API_Element& basin) {
  if (!ActivatePlanWindow(false))
    return kStatusDatabase;
  UndoStep step;
  BasinLP lp;
  API_Guid terrainGuid{};
  API_Element terrain{};
  if (!lp.LoadLinkedTerrain(Kind, basin, &terrainGuid, false) || terrainGuid.IsNull() ||
      ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) != NoError)
    return kStatusModify;
  if (!ZR_ChangeStory(terrain.header.story))
    return kStatusDatabase;
  if (!LoadTerrain(terrain, false))
    return kStatusModify;
  ZR_List<ZR_CoordLong> stored;
  {
    MemoHolder memo;
    if (ZR_GetElementMemo(&memo.memo, basin) != NoError)
      return kStatusModify;
    lp.AttachMemoParams(memo.memo, true, true);
    double top = 0.0, below = 0.0;
    const bool read = lp.TransferDouble(top, kParamLevel, 0) && lp.TransferDouble(below, kParamNegativeLevel, 0) &&
                      lp.TransferBasePerimeter(stored, 0);
    lp.AttachParams(nullptr, true, true);
    if (!read)
      return kStatusModify;
    // The level is stored as two parameters whose sum counts: 3.0 and 0.0 give 3.0, while 0.0 and
    // -2.5 give -2.5.
    pointLevel = top + below;
    settings.depth = pointLevel;
  }
  // The perimeter is stored in the object's own coordinates and has to be in plan coordinates
  // before it can pick among the builder's polygons.
  ZR_ObjectPointsToPlan(basin, stored);

  ZR_List<ZR_CoordLong> outline;
  bool found = false;
  if (!OutlineAgain(basin, stored, outline, found))
    return kStatusModify;
  // No contour at this level leaves nothing to outline, so the basin itself is deleted, and this
  // counts as success.
  if (!found) {
    ZR_DeleteElement(basin.header);
    return 0;
  }
  API_Guid op = terrain.header.guid;
  // Comes after the outline is known, so a failure up to here leaves the basin and its link
  // untouched.
  if (!LinkRemoved(HostSolidLinkRemove(&basin.header.guid, &op)))
    return kStatusModify;
  API_Element object = basin;
  bool done = false;
  {
    MemoHolder memo;
    if (ZR_GetElementMemo(&memo.memo, object) == NoError) {
      // Back to the coordinates of the basin's own placement, which is kept. The skirt level is
      // written along with it, since the terrain's may have changed.
      ZR_PlanPointsToObject(object, outline);
      lp.AttachMemoParams(memo.memo, true, true);
      double skirt = terrain.mesh.skirtLevel;
      done = lp.TransferBasePerimeter(outline, 1) && lp.TransferDouble(skirt, kParamSkirt, 1);
      lp.AttachParams(nullptr, true, true);
      done = done && ZR_ChangeElementMemo(&object, &memo.memo) == NoError;
    }
  }
  // Linked again on every path: a basin left unlinked would no longer cut its terrain.
  const bool relinked = LinkToTerrain(terrain.header, object);
  return done && relinked ? 0 : kStatusModify;
}

bool BasinCls::LoadSettings(const ZR_List<API_Element>& basins) {
  return ToolSteps::ReadFirstSettings(ToolSteps::kBasinItems.items, basins, BasinLP(), settings);
}

// The first callback loads the settings shown, the second runs the dialog and the third writes the
// result to the selected basins.
int32_t BasinCls::EditSelected(ZR_List<API_Element>& basins) {
  return ToolSteps::EditSettingsInPlan(
      ToolSteps::kLinkedEdit, [&] { return LoadSettings(basins); },
      [&] {
        // Flags from an earlier dialog would otherwise make unchanged items overwrite those of the
        // selected basins.
        std::fill(std::begin(changed), std::end(changed), 0);
        return ui_ != nullptr && ui_->RunBasinDialog(settings, changed);
      },
      [&] { return ApplyChangedSettings(basins); });
}

// Each basin's own settings are the base and take over just the flagged items, so basins that
// differ elsewhere keep their differences.
bool BasinCls::ApplyChangedSettings(ZR_List<API_Element>& basins) {
  return ToolSteps::WriteChangedItems<BasinSettings>(
      ToolSteps::kBasinItems, changed, {settings.layer, 0, settings.lineType, ListingId(settings.name)}, basins,
      [] { return BasinLP(); }, [&](BasinSettings& own) { CopyChangedBasinSettings(changed, own, settings); });
}

// With flags 4 and 10 set, item 4 and the depth are copied and the rest of the target stays. Flags
// 3, 8 and 9 copy nothing here.
void CopyChangedBasinSettings(const uint8_t flags[kBasinChangeCount], BasinSettings& to, const BasinSettings& from) {
  for (int16_t item : {0, 1, 2, 4, 5, 6, 7})
    if (flags[item] != 0)
      to.SetShort(item, from.GetShort(item));
  if (flags[10] != 0)
    to.depth = from.depth;
}
