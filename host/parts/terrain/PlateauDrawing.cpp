/*
 * Turns a plateau object's stored outline into plan geometry, once as SVG and once as a bounding
 * box. Both public functions first test the part with IsPlateauElement, then take the placed ring
 * from Outline, so the drawn shape and its box rest on the same points. Outline reports unusable
 * data as an empty ring, which drawing answers with true and no output, and the box function with
 * false.
 */
#include "host/core/plan/DrawingHelpers.h"
#include "host/parts/terrain/PlateauDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/api/APIParameters.h"
#include "host/core/library/Library.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

namespace {

using namespace Drawing;

// The outline in the plan: rows of x, y, z, code relative to the object, placed by its position,
// rotation and mirroring.
std::vector<API_Coord> Outline(const StoredElement& e) {
  std::vector<API_Coord> ring;
  const API_AddParType* p = FindParam(e.memo.params.Get(), "perimetro_base");
  if (p == nullptr || !API_AddParIsArray(*p) || p->dim2 != 4 || p->value.array == nullptr)
    return ring;
  const std::size_t stored = BMGetHandleSize(p->value.array) / sizeof(double);
  // The smaller of the stored and the declared row count wins: 80 stored doubles with a dim1 of 25
  // give 20 rows. A negative dim1 becomes 0 before the cast, which would otherwise turn it into a
  // huge unsigned count.
  const std::size_t rows = std::min(stored / 4, static_cast<std::size_t>(std::max(0, p->dim1)));
  const double* cells = reinterpret_cast<const double*>(*p->value.array);
  const API_ObjectType& o = e.record.object;
  const double c = std::cos(o.angle), s = std::sin(o.angle);
  for (std::size_t i = 0; i < rows; ++i) {
    double x = cells[4 * i];
    const double y = cells[4 * i + 1];
    // Mirroring comes before the rotation, in the object's own axes. At 90 degrees a mirrored node
    // (2, 0) becomes (-2, 0) and lands at (0, -2) from the position; the other order would give
    // (0, 2).
    if (o.reflected)
      x = -x;
    ring.push_back({o.pos.x + c * x - s * y, o.pos.y + s * x + c * y});
  }
  // Fewer than three nodes enclose no area; clearing the ring lets callers test only for empty.
  if (ring.size() < 3)
    ring.clear();
  return ring;
}

}  // namespace

bool IsPlateauElement(const StoredElement& e) {
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const int32_t part = e.record.object.libInd;
  return part > 0 && (part == FindLibraryPart("GD3_PLATEAU") || part == FindLibraryPart("GD3_SLOPED_PLATEAU"));
}

bool DrawPlateauElement(std::ostream& out, const StoredElement& e, double w) {
  if (!IsPlateauElement(e))
    return false;
  GSConstHandle params = e.memo.params.Get();
  // Still true, since the element is a plateau even when it draws nothing.
  if (Text(params, "operatore") != "result")
    return true;
  const std::vector<API_Coord> ring = Outline(e);
  if (ring.empty())
    return true;
  out << "    <path class=\"plateau\" d=\"";
  // SVG's y axis points down while the plan's points up, so y is negated in the path and in the
  // label's position.
  for (std::size_t i = 0; i < ring.size(); ++i)
    out << (i == 0 ? "M" : "L") << Num(ring[i].x) << "," << Num(-ring[i].y);
  out << "Z\" fill=\"#ffb74d\" fill-opacity=\"0.35\" stroke=\"#e65100\" stroke-width=\"" << Num(1.5 * w) << "\"/>\n";
  // The level at the outline's first node; a sloped plateau names its slope too.
  const bool sloped = FindParam(params, "X_origo") != nullptr;
  char level[64];
  // The slope is an angle in radians, shown as a percentage through its tangent: 0.1 gives 10.0%.
  if (sloped)
    std::snprintf(level, sizeof level, " %.2f, %.1f%%", Number(params, "livello"), std::tan(Number(params, "slope")) * 100.0);
  else
    std::snprintf(level, sizeof level, " %.2f", Number(params, "livello"));
  const std::string label = std::string(e.record.object.idText) + level;
  const std::string escaped = Escape(label);
  out << "    <text class=\"plateau\" x=\"" << Num(ring[0].x + 3 * w) << "\" y=\"" << Num(-ring[0].y - 3 * w)
      << "\" font-size=\"" << Num(10 * w) << "\" font-family=\"sans-serif\" fill=\"#e65100\">" << escaped
      << "</text>\n";
  return true;
}

bool PlateauOutlineBox(const StoredElement& e, API_Box3D& box) {
  if (!IsPlateauElement(e))
    return false;
  const std::vector<API_Coord> ring = Outline(e);
  if (ring.empty())
    return false;
  // Starting from the first node rather than from zeros keeps the plan's origin out of the box.
  // Unlike the SVG output, the box keeps y unnegated.
  box = API_Box3D{ring[0].x, ring[0].y, 0.0, ring[0].x, ring[0].y, 0.0};
  for (const API_Coord& p : ring) {
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
  }
  return true;
}

}  // namespace HostCore
