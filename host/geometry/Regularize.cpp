// Regularisation of a polygon record that may cross itself, through GEOS: arcs are laid down as fine
// chords, GEOS makes the figure valid, and the chords that stay on one of the input's arcs are gathered
// back into that arc (same centre) in the polygons it gives.
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/geometry/Regularize.h"
#include "host/gsroot/MemoryManager.h"

namespace Geometry {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kOnCircle = 1e-6;

struct Circle {
  API_Coord centre;
  double radius;
  double sweep;  // the input arc's turn, for its direction
};

// The circle of the arc from a to b turning by angle (positive counter-clockwise).
Circle CircleOf(const API_Coord& a, const API_Coord& b, double angle) {
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  const double radius = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
  const API_Coord mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  const double h = std::sqrt(std::max(radius * radius - chord * chord / 4, 0.0));
  // The centre lies to the left of a→b for a counter-clockwise turn under a half circle.
  double side = (angle > 0) == (std::fabs(angle) < M_PI) ? 1.0 : -1.0;
  const API_Coord normal{-(b.y - a.y) / chord, (b.x - a.x) / chord};
  return {{mid.x + side * h * normal.x, mid.y + side * h * normal.y}, radius, angle};
}

bool OnCircle(const Circle& c, const API_Coord& p) {
  return std::fabs(std::hypot(p.x - c.centre.x, p.y - c.centre.y) - c.radius) < kOnCircle * std::max(1.0, c.radius);
}

// The signed turn around the centre from a to b, the shorter way.
double Turn(const API_Coord& centre, const API_Coord& a, const API_Coord& b) {
  double t = std::atan2(b.y - centre.y, b.x - centre.x) - std::atan2(a.y - centre.y, a.x - centre.x);
  while (t > M_PI)
    t -= kTwoPi;
  while (t < -M_PI)
    t += kTwoPi;
  return t;
}

// A contour of plan points with the arcs found on it, as a polygon record of one or more contours.
struct Contour {
  std::vector<API_Coord> points;  // closed: the last repeats the first
};

GSErrCode ToRecord(const std::vector<std::vector<Contour>>& polygon, const std::vector<Circle>& circles,
                   Polygon2DData& out) {
  if (GSErrCode err = InitPolygon2DData(&out); err != NoError)
    return err;
  std::vector<API_Coord> vertices{{0, 0}};
  std::vector<int32_t> ends{0};
  std::vector<PolyArcRec> arcs{{0, 0, 0}};
  for (const std::vector<Contour>& rings : polygon)
    for (const Contour& ring : rings) {
      const std::vector<API_Coord>& p = ring.points;
      vertices.push_back(p[0]);
      for (std::size_t i = 0; i + 1 < p.size();) {
        // The longest run of chords from p[i] that all stay on one input circle (two chords at least).
        std::size_t best = i + 1;
        double turn = 0.0;
        for (const Circle& c : circles) {
          if (!OnCircle(c, p[i]))
            continue;
          std::size_t j = i;
          double t = 0.0;
          while (j + 1 < p.size() && OnCircle(c, p[j + 1])) {
            // A run turns one way; the polygon may run the arc either way round.
            double step = Turn(c.centre, p[j], p[j + 1]);
            if (step == 0.0 || (t != 0.0 && (step > 0) != (t > 0)))
              break;
            // A chord of the circle is short against it; a long one is an edge that merely ends on it.
            if (std::hypot(p[j + 1].x - p[j].x, p[j + 1].y - p[j].y) > c.radius * 0.2)
              break;
            t += step;
            ++j;
          }
          if (j >= i + 2 && j > best) {
            best = j;
            turn = t;
          }
        }
        const int32_t begin = static_cast<int32_t>(vertices.size()) - 1;
        vertices.push_back(p[best]);
        if (turn != 0.0)
          arcs.push_back({begin, begin + 1, turn});
        i = best;
      }
      ends.push_back(static_cast<int32_t>(vertices.size()) - 1);
    }
  auto handle = [](const auto& values) {
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(values.size() * sizeof(values[0])), ALLCLEAR, 0);
    if (h != nullptr)
      std::memcpy(*h, values.data(), values.size() * sizeof(values[0]));
    return h;
  };
  out.vertices = handle(vertices);
  out.contourEnds = handle(ends);
  out.arcs = handle(arcs);
  if (out.vertices == nullptr || out.contourEnds == nullptr || out.arcs == nullptr) {
    FreePolygon2DData(&out);
    return ErrIrregularPolygon;
  }
  out.nVertices = static_cast<int32_t>(vertices.size()) - 1;
  out.nContours = static_cast<int32_t>(ends.size()) - 1;
  out.nArcs = static_cast<int32_t>(arcs.size()) - 1;
  if (GSErrCode err = GetPolygon2DDataBoundBox(&out); err != NoError)
    return err;
  return OrientPolygon2DData(&out);
}

std::vector<API_Coord> RingPoints(GEOSContextHandle_t geos, const GEOSGeometry* ring) {
  std::vector<API_Coord> points;
  const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(geos, ring);
  unsigned size = 0;
  GEOSCoordSeq_getSize_r(geos, sequence, &size);
  for (unsigned i = 0; i < size; ++i) {
    double x = 0, y = 0;
    GEOSCoordSeq_getXY_r(geos, sequence, i, &x, &y);
    points.push_back({x, y});
  }
  return points;
}

}  // namespace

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
      // Chords of at most 1/64 of a turn each.
      const int32_t steps = std::max(8, static_cast<int32_t>(std::ceil(std::fabs(circle.sweep) / (kTwoPi / 64))));
      const double from = std::atan2(v[i].y - circle.centre.y, v[i].x - circle.centre.x);
      for (int32_t k = 1; k < steps; ++k) {
        const double angle = from + circle.sweep * k / steps;
        points.push_back({circle.centre.x + circle.radius * std::cos(angle), circle.centre.y + circle.radius * std::sin(angle)});
      }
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
      answer = NoError;
      const int parts = GEOSGetNumGeometries_r(geos, valid);
      for (int p = 0; p < parts && answer == NoError; ++p) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(geos, valid, p);
        if (GEOSGeomTypeId_r(geos, part) != GEOS_POLYGON)
          continue;  // lines and points left by the repair enclose nothing
        std::vector<Contour> contours{{RingPoints(geos, GEOSGetExteriorRing_r(geos, part))}};
        for (int h = 0, holes = GEOSGetNumInteriorRings_r(geos, part); h < holes; ++h)
          contours.push_back({RingPoints(geos, GEOSGetInteriorRingN_r(geos, part, h))});
        Polygon2DData record{};
        answer = ToRecord({contours}, circles, record);
        if (answer == NoError)
          result.push_back(record);
      }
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
