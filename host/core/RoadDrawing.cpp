/*
 * Draws a road object into the plan as SVG and measures the box of its band. Both start from the
 * same test for a road and the same two edge arrays, which are read from the object's parameters
 * and moved into plan co-ordinates. The left edge followed by the right one gives the outline.
 */
#include "host/core/DrawingHelpers.h"
#include "host/core/RoadDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/api/APIParameters.h"
#include "host/core/Library.h"

namespace HostCore {

namespace {

using namespace Drawing;

// An edge in the plan: rows of x, y, z relative to the object, placed by its position, rotation and
// mirroring; nothing when the array cannot be read.
std::vector<API_Coord> Edge(const StoredElement& e, const char* name) {
  std::vector<API_Coord> line;
  const API_AddParType* p = FindParam(e.memo.params.Get(), name);
  if (p == nullptr || !API_AddParIsArray(*p) || p->dim2 != 3 || p->value.array == nullptr)
    return line;
  // The row count is the smaller of what the handle holds and what dim1 claims, so the loop stays
  // inside the array: 72 bytes are 9 doubles, hence 3 rows even when dim1 is 5.
  const std::size_t stored = BMGetHandleSize(p->value.array) / sizeof(double);
  const std::size_t rows = std::min(stored / 3, static_cast<std::size_t>(std::max(0, p->dim1)));
  const double* cells = reinterpret_cast<const double*>(*p->value.array);
  const API_ObjectType& o = e.record.object;
  const double c = std::cos(o.angle), s = std::sin(o.angle);
  for (std::size_t i = 0; i < rows; ++i) {
    double x = cells[3 * i];
    const double y = cells[3 * i + 1];
    // Mirroring must come before rotation, as the other order gives a different point: (2, 1)
    // mirrored and then turned by 90 degrees lands at offset (-1, -2).
    if (o.reflected)
      x = -x;
    line.push_back({o.pos.x + c * x - s * y, o.pos.y + s * x + c * y});
  }
  return line;
}

// SVG's y axis points down, so y is negated. The path is left open; the caller adds Z where it
// needs a closed one.
void Path(std::ostream& out, const std::vector<API_Coord>& points) {
  for (std::size_t i = 0; i < points.size(); ++i)
    out << (i == 0 ? "M" : "L") << Num(points[i].x) << "," << Num(-points[i].y);
}

}  // namespace

bool IsRoadElement(const StoredElement& e) {
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const int32_t part = e.record.object.libInd;
  return part > 0 && part == FindLibraryPart("GD3_ROAD") && Number(e.memo.params.Get(), "sezione") == 0.0;
}

// True means that the element is a road, even when nothing was drawn for it.
bool DrawRoadElement(std::ostream& out, const StoredElement& e, double w) {
  if (!IsRoadElement(e))
    return false;
  if (Text(e.memo.params.Get(), "operatore") != "result")
    return true;
  const std::vector<API_Coord> left = Edge(e, "road_SX"), right = Edge(e, "road_DX");
  if (left.size() < 2 || right.size() < 2)
    return true;
  // The right edge is stored from the road's end back to its start: after the left one it closes the band.
  std::vector<API_Coord> band = left;
  band.insert(band.end(), right.begin(), right.end());
  out << "    <path class=\"road\" d=\"";
  Path(out, band);
  out << "Z\" fill=\"#9e9e9e\" fill-opacity=\"0.35\" stroke=\"none\"/>\n";
  for (const std::vector<API_Coord>* edge : {&left, &right}) {
    out << "    <path class=\"road-edge\" d=\"";
    Path(out, *edge);
    out << "\" fill=\"none\" stroke=\"#424242\" stroke-width=\"" << Num(1.5 * w) << "\"/>\n";
  }
  return true;
}

bool RoadBandBox(const StoredElement& e, API_Box3D& box) {
  if (!IsRoadElement(e))
    return false;
  std::vector<API_Coord> band = Edge(e, "road_SX");
  const std::vector<API_Coord> right = Edge(e, "road_DX");
  if (band.size() < 2 || right.size() < 2)
    return false;
  band.insert(band.end(), right.begin(), right.end());
  // The box starts at the first point because starting at zero would stretch it to the origin.
  // Heights stay 0.
  box = API_Box3D{band[0].x, band[0].y, 0.0, band[0].x, band[0].y, 0.0};
  for (const API_Coord& p : band) {
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
  }
  return true;
}

}  // namespace HostCore
