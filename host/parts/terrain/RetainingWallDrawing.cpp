/*
 * Draws the base lines of retaining walls, measures their plan box, and finds which obstacle
 * hotspot of a plateau or road lies at a given point. All three read array parameters through
 * Cells, which copies them out of their handles, and place the points with ToPlan, so drawing, box
 * and hit test agree on position, rotation and mirroring. Drawing accepts a wall with just one
 * usable line, while the box needs both.
 */
#include "host/parts/terrain/RetainingWallDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/api/APIParameters.h"
#include "host/core/plan/DrawingHelpers.h"
#include "host/core/library/Library.h"

namespace HostCore {

namespace {

using namespace Drawing;

// The cells of a real array parameter with the given width; empty when it has another form.
std::vector<double> Cells(const StoredElement& e, const char* name, int32_t width, int32_t& rows) {
  // Set before any early return, so that a caller looping up to rows does nothing when the array
  // is refused.
  rows = 0;
  const API_AddParType* p = FindParam(e.memo.params.Get(), name);
  if (p == nullptr || !API_AddParIsArray(*p) || p->dim2 != width || p->value.array == nullptr || p->dim1 < 0)
    return {};
  const std::size_t stored = BMGetHandleSize(p->value.array) / sizeof(double);
  // Whole rows only, and no more than the handle holds: 14 stored doubles at width 4 give 3 rows,
  // even if dim1 says 5. The copy below relies on this bound.
  rows = static_cast<int32_t>(std::min(stored / static_cast<std::size_t>(width), static_cast<std::size_t>(p->dim1)));
  const double* cells = reinterpret_cast<const double*>(*p->value.array);
  return std::vector<double>(cells, cells + static_cast<std::size_t>(rows) * static_cast<std::size_t>(width));
}

// Takes a point from the object's own axes to the plan: mirror x, rotate by the angle, then add
// the position. The mirroring must stay first, because after the rotation it would flip about the
// plan's axis instead of the object's.
API_Coord ToPlan(const StoredElement& e, double x, double y) {
  const API_ObjectType& o = e.record.object;
  const double c = std::cos(o.angle), s = std::sin(o.angle);
  if (o.reflected)
    x = -x;
  return {o.pos.x + c * x - s * y, o.pos.y + s * x + c * y};
}

// Uses the first two of the four columns; an unreadable array gives an empty line, which callers
// catch by its size.
std::vector<API_Coord> BaseLine(const StoredElement& e, const char* name) {
  int32_t rows = 0;
  const std::vector<double> cells = Cells(e, name, 4, rows);
  std::vector<API_Coord> line;
  for (int32_t i = 0; i < rows; ++i)
    line.push_back(ToPlan(e, cells[4 * static_cast<std::size_t>(i)], cells[4 * static_cast<std::size_t>(i) + 1]));
  return line;
}

// Library indices are compared, not names, and an index of 0 or below is refused first, so it
// cannot match whatever the lookup returns for a name.
bool IsPart(const StoredElement& e, std::initializer_list<const char*> names) {
  if (e.record.header.typeID != APIElem::Object || e.record.object.libInd <= 0)
    return false;
  return std::any_of(names.begin(), names.end(),
                     [&](const char* name) { return e.record.object.libInd == FindLibraryPart(name); });
}

}  // namespace

bool IsRetainingWallElement(const StoredElement& e) { return IsPart(e, {"GD3_RETAINING_WALL"}); }

bool DrawRetainingWallElement(std::ostream& out, const StoredElement& e, double w) {
  if (!IsRetainingWallElement(e))
    return false;
  for (const char* name : {"perimetro_base_SX", "perimetro_base_DX"}) {
    const std::vector<API_Coord> line = BaseLine(e, name);
    // Each line stands alone: a missing or one-point line is skipped and the other is still drawn.
    if (line.size() < 2)
      continue;
    out << "    <path class=\"retaining-wall\" d=\"";
    for (std::size_t i = 0; i < line.size(); ++i)
      out << (i == 0 ? "M" : "L") << Pt(line[i]);
    out << "\" fill=\"none\" stroke=\"#5d4037\" stroke-width=\"" << Num(1.5 * w) << "\"/>\n";
  }
  return true;
}

bool RetainingWallBox(const StoredElement& e, API_Box3D& box) {
  if (!IsRetainingWallElement(e))
    return false;
  std::vector<API_Coord> points = BaseLine(e, "perimetro_base_SX");
  const std::vector<API_Coord> right = BaseLine(e, "perimetro_base_DX");
  if (points.size() < 2 || right.size() < 2)
    return false;
  points.insert(points.end(), right.begin(), right.end());
  // Seeded from a real point, which the size test above guarantees; zeros would stretch the box to
  // the plan's origin.
  box = API_Box3D{points[0].x, points[0].y, 0.0, points[0].x, points[0].y, 0.0};
  for (const API_Coord& p : points) {
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
  }
  return true;
}

// Our rule for the parts' hotspots: while "cancella_obs" is 1 the obstacle nodes are hotspots numbered
// from 1 over all obstacles in storage order ("ostacolo" holds node k of every obstacle in row k), and
// the object's own placement hotspot follows them.
bool ObstacleNodeAt(const StoredElement& e, const API_Coord& point, double tolerance, int32_t& number) {
  if (!IsPart(e, {"GD3_PLATEAU", "GD3_SLOPED_PLATEAU", "GD3_ROAD"}) ||
      Number(e.memo.params.Get(), "cancella_obs") != 1.0)
    return false;
  // The tolerance spans a square around the point, not a circle. The first hit in numbering order
  // is returned, even if a later node lies closer.
  auto near = [&](const API_Coord& c) {
    return std::abs(c.x - point.x) <= tolerance && std::abs(c.y - point.y) <= tolerance;
  };
  int32_t obstacles = 0, rows = 0;
  const std::vector<double> counts = Cells(e, "nodi_ostacoli", 1, obstacles);
  const API_AddParType* p = FindParam(e.memo.params.Get(), "ostacolo");
  std::vector<double> nodes;
  // Each obstacle takes three columns, so the width must match the number of counts. Otherwise
  // nodes stays empty, the loop is skipped and the object's origin becomes hotspot 1.
  if (p != nullptr && obstacles > 0 && p->dim2 == 3 * obstacles)
    nodes = Cells(e, "ostacolo", 3 * obstacles, rows);
  int32_t before = 0;
  for (int32_t o = 0; o < obstacles && !nodes.empty(); ++o) {
    const double stored = counts[static_cast<std::size_t>(o)];
    // A count that is not finite, not positive or larger than the rows is taken as 0, so that
    // obstacle has no hotspots and takes up no numbers.
    const int32_t count = std::isfinite(stored) && stored > 0.0 && stored <= rows ? static_cast<int32_t>(stored) : 0;
    for (int32_t k = 0; k < count && k < rows; ++k) {
      // With 2 obstacles a row has 6 cells, so node k = 1 of obstacle o = 1 starts at 1 * 6 + 3 =
      // 9.
      const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(3 * obstacles) +
                             static_cast<std::size_t>(3 * o);
      if (near(ToPlan(e, nodes[at], nodes[at + 1]))) {
        number = before + k + 1;
        return true;
      }
    }
    // Shifts the numbers of the next obstacle. With counts 4 and 3, the second obstacle's node k =
    // 1 is 4 + 1 + 1 = 6, and the origin, tested after the loop, is 8.
    before += count;
  }
  if (near(e.record.object.pos)) {
    number = before + 1;
    return true;
  }
  return false;
}

}  // namespace HostCore
