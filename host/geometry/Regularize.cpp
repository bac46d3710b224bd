// Regularisation of a polygon record that may cross itself, through GEOS: arcs are laid down as fine
// chords, GEOS makes the figure valid, and the chords that stay on one of the input's arcs are gathered
// back into that arc (same centre) in the polygons it gives.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/geometry/Regularize.h"
#include "host/geometry/ArcChords.h"
#include "host/geometry/geos/GeosPolygons.h"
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
  std::vector<Geos::ClosedRing> rings;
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
    rings.push_back(std::move(points));
  }
  std::vector<Geos::RingsOfPolygon> polygons;
  GSErrCode answer = ErrIrregularPolygon;
  if (Geos::MakeValid(rings, polygons))
    answer = PolygonsToRecords(polygons, circles, result);
  if (answer != NoError) {
    for (Polygon2DData& record : result)
      FreePolygon2DData(&record);
    result.clear();
  }
  return answer;
}

}  // namespace Geometry
