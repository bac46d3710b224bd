/*
 * Draws roads and sidewalks as a filled band with two edge lines, and measures the band's box. The
 * public functions only choose the part, its edge parameter names and the direction of its right
 * edge; DrawStrip and StripBox do the work for both parts. Both get their points from Edge, which
 * places them in the plan, so picture and box share the same geometry.
 */
#include "host/core/plan/DrawingHelpers.h"
#include "host/parts/terrain/RoadDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/api/APIParameters.h"
#include "host/core/library/Library.h"

namespace HostCore {

namespace {

using namespace Drawing;

// An edge in the plan: rows of x, y, z (and more columns) relative to the object, placed by its position, rotation and
// mirroring; nothing when the array cannot be read.
std::vector<API_Coord> Edge(const StoredElement& e, const char* name) {
  std::vector<API_Coord> line;
  const API_AddParType* p = FindParam(e.memo.params.Get(), name);
  // Three columns are the least accepted and wider rows are allowed, so the declared width, not a
  // fixed one, must be the stride below.
  if (p == nullptr || !API_AddParIsArray(*p) || p->dim2 < 3 || p->value.array == nullptr)
    return line;
  const auto columns = static_cast<std::size_t>(p->dim2);
  const std::size_t stored = BMGetHandleSize(p->value.array) / sizeof(double);
  // Bounded by the handle as well as by dim1: 50 stored doubles in 5 columns give 10 rows, even
  // when dim1 is 12. A negative dim1 counts as 0.
  const std::size_t rows = std::min(stored / columns, static_cast<std::size_t>(std::max(0, p->dim1)));
  const double* cells = reinterpret_cast<const double*>(*p->value.array);
  const API_ObjectType& o = e.record.object;
  const double c = std::cos(o.angle), s = std::sin(o.angle);
  for (std::size_t i = 0; i < rows; ++i) {
    double x = cells[columns * i];
    const double y = cells[columns * i + 1];
    // Must precede the rotation, as the mirroring is about the object's own axis.
    if (o.reflected)
      x = -x;
    line.push_back({o.pos.x + c * x - s * y, o.pos.y + s * x + c * y});
  }
  return line;
}

// Writes only the path's commands; the caller closes the attribute and adds Z when it wants a
// closed shape. The sign of y changes because SVG's y axis points down.
void Path(std::ostream& out, const std::vector<API_Coord>& points) {
  for (std::size_t i = 0; i < points.size(); ++i)
    out << (i == 0 ? "M" : "L") << Num(points[i].x) << "," << Num(-points[i].y);
}

bool IsPartElement(const StoredElement& e, const char* part) {
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const int32_t index = e.record.object.libInd;
  return index > 0 && index == FindLibraryPart(part);
}

// The result's band between its edges, the right one stored backwards (a road's densified edges) or
// running as the left one (a sidewalk's edge lines), and the two edges as lines.
bool DrawStrip(std::ostream& out, const StoredElement& e, double w, const char* className, const char* leftName,
               const char* rightName, bool rightBackwards) {
  // Cut and fill objects stop here with true: the element is recognised, there is just nothing to
  // draw.
  if (Text(e.memo.params.Get(), "operatore") != "result")
    return true;
  const std::vector<API_Coord> left = Edge(e, leftName);
  std::vector<API_Coord> right = Edge(e, rightName);
  if (left.size() < 2 || right.size() < 2)
    return true;
  // The band goes out along the left edge and back along the right one, so the right must run
  // backwards. With left A, B and right C, D side by side, the ring is A, B, D, C; joined as A, B,
  // C, D it would cross itself.
  if (!rightBackwards)
    std::reverse(right.begin(), right.end());
  std::vector<API_Coord> band = left;
  band.insert(band.end(), right.begin(), right.end());
  out << "    <path class=\"" << className << "\" d=\"";
  Path(out, band);
  out << "Z\" fill=\"#9e9e9e\" fill-opacity=\"0.35\" stroke=\"none\"/>\n";
  const std::vector<API_Coord>* edges[] = {&left, &right};
  // The band has no stroke, so the edges are drawn as open lines; this leaves the strip's two ends
  // without an outline. The reversal above does not change how the right edge looks.
  for (const std::vector<API_Coord>* edge : edges) {
    out << "    <path class=\"" << className << "-edge\" d=\"";
    Path(out, *edge);
    out << "\" fill=\"none\" stroke=\"#424242\" stroke-width=\"" << Num(1.5 * w) << "\"/>\n";
  }
  return true;
}

// The direction of the right edge does not matter here, since the extremes are the same in either
// order.
bool StripBox(const StoredElement& e, const char* leftName, const char* rightName, API_Box3D& box) {
  std::vector<API_Coord> band = Edge(e, leftName);
  const std::vector<API_Coord> right = Edge(e, rightName);
  if (band.size() < 2 || right.size() < 2)
    return false;
  band.insert(band.end(), right.begin(), right.end());
  // The size test above guarantees a first point to start from; z stays 0, as this is a plan box.
  box = API_Box3D{band[0].x, band[0].y, 0.0, band[0].x, band[0].y, 0.0};
  for (const API_Coord& p : band) {
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
  }
  return true;
}

}  // namespace

bool IsRoadElement(const StoredElement& e) {
  // A section fails this test and is no sidewalk either, so DrawRoadElement and RoadBandBox both
  // return false for it.
  return IsPartElement(e, "GD3_ROAD") && Number(e.memo.params.Get(), "sezione") == 0.0;
}

bool DrawRoadElement(std::ostream& out, const StoredElement& e, double w) {
  if (IsRoadElement(e))
    return DrawStrip(out, e, w, "road", "road_SX", "road_DX", true);
  // The last argument tells DrawStrip how the right edge is stored: true for a road, which needs
  // no reversal, and false for a sidewalk, whose right edge is turned round first.
  if (IsPartElement(e, "GD3_SIDEWALK"))
    return DrawStrip(out, e, w, "sidewalk", "perimetro_base_SX", "perimetro_base_DX", false);
  return false;
}

bool RoadBandBox(const StoredElement& e, API_Box3D& box) {
  if (IsRoadElement(e))
    return StripBox(e, "road_SX", "road_DX", box);
  if (IsPartElement(e, "GD3_SIDEWALK"))
    return StripBox(e, "perimetro_base_SX", "perimetro_base_DX", box);
  return false;
}

}  // namespace HostCore
