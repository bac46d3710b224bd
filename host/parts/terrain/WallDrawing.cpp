/*
 * Draws a wall object as one thick open polyline along its base line, labelled with the object's
 * ID text. The part is checked first, then the array's form, then the points are placed in the
 * plan and written out. False means only that the element is not such a wall; a wall with unusable
 * data returns true and leaves the stream untouched.
 */
#include "host/parts/terrain/WallDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/core/plan/DrawingHelpers.h"
#include "host/core/library/Library.h"

namespace HostCore {

using namespace Drawing;

bool DrawWallElement(std::ostream& out, const StoredElement& e, double w) {
  if (e.record.header.typeID != APIElem::Object || e.record.object.libInd <= 0 ||
      e.record.object.libInd != FindLibraryPart("GD3_WALL"))
    return false;
  const API_AddParType* p = FindParam(e.memo.params.Get(), "perimetro_base");
  if (p == nullptr || !API_AddParIsArray(*p) || p->typeID == API_ParT_CString || p->dim2 != 4 ||
      p->value.array == nullptr || p->dim1 < 2)
    return true;
  const std::size_t stored = static_cast<std::size_t>(BMGetHandleSize(p->value.array)) / sizeof(double);
  // The handle may hold fewer rows than declared, hence the second size test after the loop: 7
  // stored doubles give one row, too few for a line.
  const std::size_t rows = std::min(stored / 4, static_cast<std::size_t>(p->dim1));
  const double* cells = reinterpret_cast<const double*>(*p->value.array);
  const API_ObjectType& o = e.record.object;
  const double c = std::cos(o.angle), s = std::sin(o.angle);
  std::vector<API_Coord> points;
  for (std::size_t i = 0; i < rows; ++i) {
    // Negating x before the rotation mirrors the wall about its own axis.
    const double x = o.reflected ? -cells[i * 4] : cells[i * 4], y = cells[i * 4 + 1];
    points.push_back({o.pos.x + c * x - s * y, o.pos.y + s * x + c * y});
  }
  if (points.size() < 2)
    return true;
  out << "    <polyline class=\"wall\" points=\"";
  for (std::size_t i = 0; i < points.size(); ++i)
    out << (i == 0 ? "" : " ") << Pt(points[i]);
  out << "\" fill=\"none\" stroke=\"#5d4037\" stroke-width=\"" << Num(4 * w) << "\"/>\n";
  out << "    <text class=\"wall\" x=\"" << Num(points[0].x + 3 * w) << "\" y=\"" << Num(-points[0].y - 3 * w)
      << "\" font-size=\"" << Num(9 * w) << "\" font-family=\"sans-serif\" fill=\"#5d4037\">" << Escape(o.idText)
      << "</text>\n";
  return true;
}

}  // namespace HostCore
