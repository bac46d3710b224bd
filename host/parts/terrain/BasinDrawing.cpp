/*
 * Turns terrain library parts into plan graphics in two ways. The two draw functions check the
 * element's library part, read its outline rows straight from parameter memory, place them in the
 * plan and write one SVG path plus a level label. The builder's symbol instead takes the embedded
 * terrain surface, cuts it at one level, joins the cuts into rings and wraps them as polygon
 * primitives. A draw function's return value tells whether the element was of its kind, not
 * whether it drew anything.
 */
#include "host/core/plan/DrawingHelpers.h"
#include "host/parts/terrain/BasinDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "host/api/APIParameters.h"
#include "host/parts/terrain/ContourDrawing.h"
#include "host/core/library/Library.h"

namespace HostCore {

namespace {

using namespace Drawing;

// A non-positive index never matches, whatever the lookup gives for a name it does not find.
bool IsPart(const StoredElement& e, const char* name) {
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const int32_t part = e.record.object.libInd;
  return part > 0 && part == FindLibraryPart(name);
}

// Strict order by x, then y, then z, so that an edge's two ends come out in the same sequence
// whichever triangle names them.
bool Before(const API_Coord3D& a, const API_Coord3D& b) {
  if (a.x != b.x)
    return a.x < b.x;
  if (a.y != b.y)
    return a.y < b.y;
  return a.z < b.z;
}

// The rows of an array parameter of `columns` numbers, never more than its handle holds.
std::vector<const double*> Rows(GSConstHandle params, const char* name, int32_t columns) {
  // The pointers lead into the parameter handle's own memory, not a copy, so they hold only while
  // that handle is neither resized nor freed.
  std::vector<const double*> rows;
  const API_AddParType* p = FindParam(params, name);
  if (p == nullptr || !API_AddParIsArray(*p) || p->typeID == API_ParT_CString || p->dim2 != columns ||
      p->value.array == nullptr)
    return rows;
  const std::size_t stored = static_cast<std::size_t>(BMGetHandleSize(p->value.array)) / sizeof(double);
  // The smaller of the rows stored and the rows declared: 10 doubles at 3 columns give 3 rows even
  // if dim1 says 5, and a negative dim1 gives none.
  const std::size_t count = std::min(stored / static_cast<std::size_t>(columns),
                                     static_cast<std::size_t>(std::max(0, p->dim1)));
  const double* cells = reinterpret_cast<const double*>(*p->value.array);
  for (std::size_t i = 0; i < count; ++i)
    rows.push_back(cells + i * static_cast<std::size_t>(columns));
  return rows;
}

// Object-relative x, y into the plan: mirrored, turned and moved like the object.
API_Coord Place(const API_ObjectType& o, double x, double y) {
  const double c = std::cos(o.angle), s = std::sin(o.angle);
  // The mirror must come before the turn: at an angle of 90 degrees, a reflected (1, 0) becomes
  // (-1, 0) and lands one unit below the object's position.
  if (o.reflected)
    x = -x;
  return {o.pos.x + c * x - s * y, o.pos.y + s * x + c * y};
}

// The contours of a point array: a row whose status (column `statusColumn`) is -1 ends a contour.
std::vector<std::vector<API_Coord>> Contours(const StoredElement& e, int32_t columns, int32_t statusColumn,
                                             bool firstOnly) {
  std::vector<std::vector<API_Coord>> contours(1);
  for (const double* row : Rows(e.memo.params.Get(), "perimetro_base", columns)) {
    contours.back().push_back(Place(e.record.object, row[0], row[1]));
    if (row[statusColumn] == -1.0) {
      if (firstOnly)
        break;
      contours.emplace_back();
    }
  }
  // Drops the empty contour opened after a final -1 row, along with outlines too short to enclose
  // an area. A last contour without an end mark stays if it has three points.
  std::erase_if(contours, [](const std::vector<API_Coord>& c) { return c.size() < 3; });
  return contours;
}

void Path(std::ostream& out, const char* cls, const std::vector<std::vector<API_Coord>>& contours, const char* fill,
          const char* stroke, double w) {
  // All rings share one path, so under the even-odd rule a ring inside another shows as a hole.
  out << "    <path class=\"" << cls << "\" d=\"";
  for (const auto& ring : contours) {
    for (std::size_t i = 0; i < ring.size(); ++i)
      out << (i == 0 ? "M" : "L") << Pt(ring[i]);
    out << "Z";
  }
  out << "\" fill=\"" << fill << "\" fill-opacity=\"0.35\" fill-rule=\"evenodd\" stroke=\"" << stroke
      << "\" stroke-width=\"" << Num(1.5 * w) << "\"/>\n";
}

void Label(std::ostream& out, const char* cls, const StoredElement& e, const API_Coord& at, double level,
           const char* colour, double w) {
  char text[64];
  std::snprintf(text, sizeof text, " %.3f", level);
  // SVG's y runs downward, so plan y is negated; taking off another 3 * w puts the text above the
  // point.
  out << "    <text class=\"" << cls << "\" x=\"" << Num(at.x + 3 * w) << "\" y=\"" << Num(-at.y - 3 * w)
      << "\" font-size=\"" << Num(10 * w) << "\" font-family=\"sans-serif\" fill=\"" << colour << "\">"
      << Escape(std::string(e.record.object.idText) + text) << "</text>\n";
}

}  // namespace

std::vector<std::vector<API_Coord>> LevelContours(const std::vector<std::array<API_Coord3D, 3>>& triangles,
                                                  double level) {
  using Key = std::pair<double, double>;
  std::vector<std::pair<API_Coord, API_Coord>> segments;
  for (const auto& t : triangles) {
    API_Coord ends[2];
    int n = 0;
    for (int k = 0; k < 3 && n < 2; ++k) {
      API_Coord3D a = t[static_cast<std::size_t>(k)], b = t[static_cast<std::size_t>((k + 1) % 3)];
      // Past this test the two ends lie on different sides of the level, so b.z - a.z below cannot
      // be zero.
      if ((a.z >= level) == (b.z >= level))
        continue;
      // Both triangles on an edge must interpolate from the same end: rounding could otherwise
      // differ in the last digit, and the exact coordinate lookup below would miss the neighbour.
      if (Before(b, a))
        std::swap(a, b);
      // With level 2 between heights 1 and 5, s is 0.25, so an edge from x = 0 to x = 8 is cut at
      // x = 2.
      const double s = (level - a.z) / (b.z - a.z);
      ends[n++] = {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
    }
    // A triangle that reaches the level with just one vertex can yield the same point twice; such
    // a piece has no length and would lead a chain nowhere.
    if (n == 2 && (ends[0].x != ends[1].x || ends[0].y != ends[1].y))
      segments.push_back({ends[0], ends[1]});
  }
  // Each segment is listed under both its ends, so a chain can enter it from either side.
  std::map<Key, std::vector<std::size_t>> at;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    at[{segments[i].first.x, segments[i].first.y}].push_back(i);
    at[{segments[i].second.x, segments[i].second.y}].push_back(i);
  }
  std::vector<bool> used(segments.size(), false);
  // Takes the first unused segment at p and hands back its far end; marking it used keeps a chain
  // from walking back along it.
  auto next = [&](const API_Coord& p, API_Coord& other) {
    for (std::size_t i : at[{p.x, p.y}]) {
      if (used[i])
        continue;
      used[i] = true;
      const bool forward = segments[i].first.x == p.x && segments[i].first.y == p.y;
      other = forward ? segments[i].second : segments[i].first;
      return true;
    }
    return false;
  };
  std::vector<std::vector<API_Coord>> rings;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    if (used[s])
      continue;
    used[s] = true;
    std::vector<API_Coord> chain{segments[s].first, segments[s].second};
    const API_Coord start = chain.front();
    API_Coord p{};
    bool closed = false;
    // Forward until the chain closes or runs out, then backward from the start for an open one.
    while (!closed && next(chain.back(), p)) {
      // For four segments around a square, the chain starts with two points, gains two more, and
      // the fourth segment leads back to the start, leaving a ring of four.
      closed = p.x == start.x && p.y == start.y;
      if (!closed)
        chain.push_back(p);
    }
    if (!closed)
      while (next(chain.front(), p))
        chain.insert(chain.begin(), p);
    if (chain.size() >= 3)
      rings.push_back(std::move(chain));
  }
  return rings;
}

bool IsBasinBuilderElement(const StoredElement& e) { return IsPart(e, "GD3_BasinBuilder"); }

std::vector<StoredPrimitive> BasinBuilderPrimitives(const StoredElement& e) {
  std::vector<StoredPrimitive> out;
  std::vector<std::array<API_Coord3D, 3>> surface;
  if (!EmbeddedTerrainSurface(e, surface))
    return out;
  // The surface keeps the model's own heights, so "livello" is compared with those and not with
  // the object's level.
  for (const std::vector<API_Coord>& ring : LevelContours(surface, Number(e.memo.params.Get(), "livello"))) {
    StoredPrimitive begin;
    begin.kind = APIPrim::FillAttrBegin;
    begin.contour = true;
    out.push_back(begin);
    StoredPrimitive polygon;
    polygon.kind = APIPrim::Polygon;
    // Coordinates count from 1, with an unused entry at 0, and the first point is repeated at the
    // end: a ring of four fills 1 to 5, and pends becomes {0, 5}.
    polygon.coords.push_back({});
    polygon.coords.insert(polygon.coords.end(), ring.begin(), ring.end());
    polygon.coords.push_back(ring.front());
    polygon.pends = {0, static_cast<int32_t>(ring.size()) + 1};
    out.push_back(std::move(polygon));
    StoredPrimitive end;
    end.kind = APIPrim::FillAttrEnd;
    out.push_back(end);
  }
  return out;
}

bool DrawBasinElement(std::ostream& out, const StoredElement& e, double w) {
  if (!IsPart(e, "GD3_BASIN"))
    return false;
  const auto contours = Contours(e, 3, 2, false);
  // A basin without a readable outline still counts as recognised; it just leaves no output.
  if (contours.empty())
    return true;
  Path(out, "basin", contours, "#4fc3f7", "#0277bd", w);
  GSConstHandle params = e.memo.params.Get();
  Label(out, "basin", e, contours[0][0], Number(params, "ZZYZX") + Number(params, "negative_level"), "#0277bd", w);
  return true;
}

bool DrawBuildingElement(std::ostream& out, const StoredElement& e, double w) {
  if (!IsPart(e, "GD3_BUILDING"))
    return false;
  // A row whose third column is -1 ends the footprint; rings after the first are ignored, and so
  // is the z column.
  const auto contours = Contours(e, 4, 2, true);  // rows of x, y, index, z
  if (contours.empty())
    return true;
  Path(out, "building", contours, "#bdbdbd", "#424242", w);
  GSConstHandle params = e.memo.params.Get();
  Label(out, "building", e, contours[0][0], Number(params, "ZZYZX") + Number(params, "negative_level"), "#424242",
        w);
  return true;
}

}  // namespace HostCore
