#include "host/geometry/ArcChords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/gsroot/MemoryManager.h"

namespace Geometry::ArcChords {

namespace {
constexpr double kOnCircle = 1e-6;
}  // namespace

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

namespace {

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

}  // namespace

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
  GSErrCode err = GetPolygon2DDataBoundBox(&out);
  if (err == NoError)
    err = OrientPolygon2DData(&out);
  // A record that failed half-way is nobody's: it goes with its handles.
  if (err != NoError)
    FreePolygon2DData(&out);
  return err;
}

GSErrCode PolygonsToRecords(const std::vector<std::vector<std::vector<API_Coord>>>& polygons,
                            const std::vector<Circle>& circles, std::vector<Polygon2DData>& out) {
  const std::size_t before = out.size();
  GSErrCode answer = NoError;
  for (std::size_t p = 0; p < polygons.size() && answer == NoError; ++p) {
    std::vector<Contour> contours;
    for (const std::vector<API_Coord>& ring : polygons[p])
      contours.push_back({ring});
    Polygon2DData record{};
    answer = ToRecord({contours}, circles, record);
    if (answer == NoError)
      out.push_back(record);
  }
  if (answer != NoError) {
    for (std::size_t i = before; i < out.size(); ++i)
      FreePolygon2DData(&out[i]);
    out.resize(before);
  }
  return answer;
}

void AppendChords(std::vector<API_Coord>& points, const API_Coord& centre, double radius, double from, double sweep) {
  const int32_t steps = std::max(8, static_cast<int32_t>(std::ceil(std::fabs(sweep) / (kTwoPi / 64))));
  for (int32_t k = 1; k < steps; ++k) {
    const double angle = from + sweep * k / steps;
    points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
}

}  // namespace Geometry::ArcChords
