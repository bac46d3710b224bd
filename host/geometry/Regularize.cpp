// Regularisation of a polygon record that may cross itself, through GEOS: arcs are laid down as fine
// chords, GEOS makes the figure valid, and the chords that stay on one of the input's arcs are gathered
// back into that arc (same centre) in the polygons it gives.
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/geometry/Regularize.h"
#include "host/geometry/ArcChords.h"
#include "host/gsroot/MemoryManager.h"

namespace Geometry {

using namespace ArcChords;

namespace {
GSErrCode refusal = NoError;
}  // namespace

void RefuseNextRegularization(GSErrCode code) { refusal = code; }

GSErrCode RegularizePolygon2DData(const Polygon2DData& poly, std::vector<Polygon2DData>& result, bool keepArcs,
                                  int32_t fillRule) {
  result.clear();
  if (refusal != NoError) {
    const GSErrCode code = refusal;
    refusal = NoError;
    return code;
  }
  if (CheckPolygon2DDataIntegrity(&poly) != NoError || poly.nContours < 1 || !keepArcs || fillRule != 1)
    return ErrIrregularPolygon;
  const API_Coord* v = VertexArray(poly);
  const int32_t* ends = ContourEndArray(poly);
  const PolyArcRec* arcs = ArcArray(poly);
  std::vector<Circle> circles;
  GEOSContextHandle_t geos = GEOS_init_r();
  std::vector<GEOSGeometry*> rings;
  for (int32_t c = 1; c <= poly.nContours; ++c) {
    std::vector<API_Coord> points;
    const int32_t first = ends[c - 1] + 1, last = ends[c];
    const bool repeats = last > first && v[first].x == v[last].x && v[first].y == v[last].y;
    const int32_t stop = repeats ? last - 1 : last;
    for (int32_t i = first; i <= stop; ++i) {
      const int32_t next = i < stop ? i + 1 : first;
      points.push_back(v[i]);
      const int32_t a = FindArc(arcs, poly.nArcs, i);
      if (a <= 0 || arcs[a].arcAngle == 0.0)
        continue;
      const Circle circle = CircleOf(v[i], v[next], arcs[a].arcAngle);
      circles.push_back(circle);
      AppendChords(points, circle.centre, circle.radius, std::atan2(v[i].y - circle.centre.y, v[i].x - circle.centre.x),
                   circle.sweep);
    }
    if (points.size() < 3)
      continue;
    points.push_back(points.front());
    GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(points.size()), 2);
    for (std::size_t i = 0; i < points.size(); ++i)
      GEOSCoordSeq_setXY_r(geos, sequence, static_cast<unsigned>(i), points[i].x, points[i].y);
    rings.push_back(GEOSGeom_createLinearRing_r(geos, sequence));
  }
  GSErrCode answer = ErrIrregularPolygon;
  if (!rings.empty()) {
    // The even-odd rule: GEOS makes the figure valid from its noded lines, keeping the areas that the
    // contours enclose an odd number of times.
    GEOSGeometry* shell = rings.front();
    GEOSGeometry* figure = GEOSGeom_createPolygon_r(geos, shell, rings.size() > 1 ? rings.data() + 1 : nullptr,
                                                    static_cast<unsigned>(rings.size() - 1));
    GEOSGeometry* valid = figure != nullptr ? GEOSMakeValid_r(geos, figure) : nullptr;
    if (valid != nullptr) {
      answer = PolygonsToRecords(geos, valid, circles, result);
      GEOSGeom_destroy_r(geos, valid);
    }
    if (figure != nullptr)
      GEOSGeom_destroy_r(geos, figure);
  }
  GEOS_finish_r(geos);
  if (answer != NoError) {
    for (Polygon2DData& record : result)
      FreePolygon2DData(&record);
    result.clear();
  }
  return answer;
}

}  // namespace Geometry
