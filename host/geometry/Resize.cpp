// The contour resize: the moved edges joined at their crossings (mitres) into one raw closed curve,
// arcs laid down as fine chords; GEOS nodes that curve and cuts it into faces, and the faces the curve
// winds around positively make the result (the loops that moved edges form where they overtake one
// another wind the other way or not at all). The chords that stay on a moved arc become that arc again.
#include "host/geometry/Resize.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "host/geometry/ArcChords.h"
#include "host/geometry/geos/GeosPolygons.h"

namespace Geometry {

using namespace ArcChords;

namespace {

// One edge of the contour after the move: a segment, or an arc around `centre` of (signed) radius.
struct MovedEdge {
  API_Coord start;
  API_Coord end;
  bool arc = false;
  API_Coord centre{};
  double radius = 0.0;  // below zero when the move turned the arc inside out
  double sweep = 0.0;
};

double Cross(const API_Coord& a, const API_Coord& b) { return a.x * b.y - a.y * b.x; }
API_Coord Minus(const API_Coord& a, const API_Coord& b) { return {a.x - b.x, a.y - b.y}; }
double Distance(const API_Coord& a, const API_Coord& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Where the carrier line or circle of edge `a` meets that of edge `b`, nearest to `near`; false when
// they do not meet (parallel lines, circles apart) or an arc was turned inside out.
bool Meet(const MovedEdge& a, const MovedEdge& b, const API_Coord& near, API_Coord& out) {
  if ((a.arc && a.radius <= 0.0) || (b.arc && b.radius <= 0.0))
    return false;
  std::vector<API_Coord> found;
  auto lineCircle = [&found](const MovedEdge& line, const MovedEdge& circle) {
    const API_Coord d = Minus(line.end, line.start);
    const double len = std::hypot(d.x, d.y);
    if (len == 0.0)
      return;
    const API_Coord u{d.x / len, d.y / len};
    const API_Coord f = Minus(line.start, circle.centre);
    const double bq = f.x * u.x + f.y * u.y;
    const double c = f.x * f.x + f.y * f.y - circle.radius * circle.radius;
    const double disc = bq * bq - c;
    if (disc < 0.0)
      return;
    const double root = std::sqrt(disc);
    for (double t : {-bq - root, -bq + root})
      found.push_back({line.start.x + t * u.x, line.start.y + t * u.y});
  };
  if (!a.arc && !b.arc) {
    const API_Coord da = Minus(a.end, a.start), db = Minus(b.end, b.start);
    const double den = Cross(da, db);
    if (std::fabs(den) <= 1e-12 * std::hypot(da.x, da.y) * std::hypot(db.x, db.y))
      return false;
    const double t = Cross(Minus(b.start, a.start), db) / den;
    found.push_back({a.start.x + t * da.x, a.start.y + t * da.y});
  } else if (!a.arc) {
    lineCircle(a, b);
  } else if (!b.arc) {
    lineCircle(b, a);
  } else {
    const API_Coord d = Minus(b.centre, a.centre);
    const double dist = std::hypot(d.x, d.y);
    if (dist == 0.0 || dist > a.radius + b.radius || dist < std::fabs(a.radius - b.radius))
      return false;
    const double along = (a.radius * a.radius - b.radius * b.radius + dist * dist) / (2.0 * dist);
    const double h = std::sqrt(std::max(a.radius * a.radius - along * along, 0.0));
    const API_Coord m{a.centre.x + along * d.x / dist, a.centre.y + along * d.y / dist};
    found.push_back({m.x - h * d.y / dist, m.y + h * d.x / dist});
    found.push_back({m.x + h * d.y / dist, m.y - h * d.x / dist});
  }
  if (found.empty())
    return false;
  out = *std::min_element(found.begin(), found.end(), [&near](const API_Coord& p, const API_Coord& q) {
    return Distance(p, near) < Distance(q, near);
  });
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// The signed turn from direction `from` to direction `to`, in (-pi, pi].
double Turn(double from, double to) {
  double t = std::remainder(to - from, kTwoPi);
  return t <= -kTwoPi / 2.0 ? t + kTwoPi : t;
}

// An arc's end moved to p (on its circle): the sweep follows by the angle the end moved.
void MoveArcEnd(MovedEdge& e, const API_Coord& p, bool atStart) {
  const API_Coord& old = atStart ? e.start : e.end;
  const double delta = Turn(std::atan2(old.y - e.centre.y, old.x - e.centre.x), std::atan2(p.y - e.centre.y, p.x - e.centre.x));
  e.sweep += atStart ? -delta : delta;
  (atStart ? e.start : e.end) = p;
}

// The contour's vertices (its repeated closing vertex left out, repeated vertices merged) and the turn of
// the arc that starts at each (0 for a straight edge).
void ReadContour(const Polygon2DData& poly, int32_t contour, std::vector<API_Coord>& vertices, std::vector<double>& turns) {
  const API_Coord* v = VertexArray(poly);
  const int32_t* ends = ContourEndArray(poly);
  const PolyArcRec* arcs = ArcArray(poly);
  const int32_t first = ends[contour - 1] + 1, last = ends[contour];
  const bool repeats = last > first && v[first].x == v[last].x && v[first].y == v[last].y;
  const int32_t stop = repeats ? last - 1 : last;
  for (int32_t i = first; i <= stop; ++i) {
    const int32_t a = FindArc(arcs, poly.nArcs, i);
    const double turn = a > 0 ? arcs[a].arcAngle : 0.0;
    const API_Coord& next = v[i < stop ? i + 1 : first];
    if (v[i].x == next.x && v[i].y == next.y)
      continue;  // an edge of no length moves nowhere
    vertices.push_back(v[i]);
    turns.push_back(turn);
  }
}

// Twice the enclosed area, counter-clockwise positive, arcs through their chords and their segments.
double TwiceArea(const std::vector<API_Coord>& v, const std::vector<double>& turns) {
  double twice = 0.0;
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    const API_Coord& a = v[i];
    const API_Coord& b = v[(i + 1) % n];
    twice += Cross(a, b);
    if (turns[i] != 0.0) {
      const double r = CircleOf(a, b, turns[i]).radius;
      twice += r * r * (turns[i] - std::sin(turns[i]));
    }
  }
  return twice;
}

// Winding number of the closed chain of points around p.
int32_t Winding(const std::vector<API_Coord>& ring, double x, double y) {
  int32_t winding = 0;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const API_Coord& a = ring[i];
    const API_Coord& b = ring[(i + 1) % n];
    const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
    if (a.y <= y && b.y > y && side > 0.0)
      ++winding;
    else if (a.y > y && b.y <= y && side < 0.0)
      --winding;
  }
  return winding;
}

// The distance from p to the contour (vertices v, edge i an arc of turn turns[i] when not 0).
double DistanceToContour(const std::vector<API_Coord>& v, const std::vector<double>& turns, const API_Coord& p) {
  double best = DBL_MAX;
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    const API_Coord& a = v[i];
    const API_Coord& b = v[(i + 1) % n];
    double d = std::min(Distance(p, a), Distance(p, b));
    if (turns[i] == 0.0) {
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      if (len2 > 0.0) {
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
        d = Distance(p, {a.x + t * dx, a.y + t * dy});
      }
    } else {
      const Circle c = CircleOf(a, b, turns[i]);
      const double from = std::atan2(a.y - c.centre.y, a.x - c.centre.x);
      double along = std::atan2(p.y - c.centre.y, p.x - c.centre.x) - from;
      const double full = 2.0 * M_PI;
      along = std::fmod(std::fmod(along, full) + full, full);  // 0 .. 2 pi counter-clockwise from a
      if (turns[i] < 0.0)
        along = along == 0.0 ? 0.0 : full - along;
      if (along <= std::fabs(turns[i]))
        d = std::fabs(Distance(p, c.centre) - c.radius);
    }
    best = std::min(best, d);
  }
  return best;
}

}  // namespace

GSErrCode ResizePolygon2DDataContour(const Polygon2DData* poly, int32_t contour, double distance,
                                     GS::VAArray<Polygon2DData>* results, int32_t maxResults) {
  if (poly == nullptr || results == nullptr || CheckPolygon2DDataIntegrity(poly) != NoError || contour < 1 ||
      contour > poly->nContours || !std::isfinite(distance))
    return ErrIrregularPolygon;
  std::vector<API_Coord> v;
  std::vector<double> turns;
  ReadContour(*poly, contour, v, turns);
  if (v.size() < 2 || (v.size() == 2 && turns[0] == 0.0 && turns[1] == 0.0))
    return ErrIrregularPolygon;
  // Counter-clockwise from here on: the outside lies to the right of every edge.
  if (TwiceArea(v, turns) < 0.0) {
    std::reverse(v.begin(), v.end());
    std::reverse(turns.begin(), turns.end());
    std::rotate(turns.begin(), turns.begin() + 1, turns.end());
    for (double& t : turns)
      t = -t;
  }

  const std::size_t n = v.size();
  std::vector<MovedEdge> edges(n);
  std::vector<Circle> circles;
  for (std::size_t i = 0; i < n; ++i) {
    const API_Coord& a = v[i];
    const API_Coord& b = v[(i + 1) % n];
    MovedEdge& e = edges[i];
    if (turns[i] == 0.0) {
      const double len = Distance(a, b);
      const API_Coord shift{distance * (b.y - a.y) / len, -distance * (b.x - a.x) / len};
      e.start = {a.x + shift.x, a.y + shift.y};
      e.end = {b.x + shift.x, b.y + shift.y};
    } else {
      const Circle c = CircleOf(a, b, turns[i]);
      e.arc = true;
      e.centre = c.centre;
      e.sweep = turns[i];
      // An arc turning left bulges outwards: growing moves it away from its centre.
      e.radius = c.radius + (turns[i] > 0.0 ? distance : -distance);
      const double k = e.radius / c.radius;
      e.start = {c.centre.x + k * (a.x - c.centre.x), c.centre.y + k * (a.y - c.centre.y)};
      e.end = {c.centre.x + k * (b.x - c.centre.x), c.centre.y + k * (b.y - c.centre.y)};
    }
  }
  // Mitres: each pair of neighbours meets where their carriers cross; where they cannot, a straight
  // piece joins their ends.
  const double scale = std::max(1.0, std::fabs(distance));
  for (std::size_t i = 0; i < n; ++i) {
    MovedEdge& a = edges[i];
    MovedEdge& b = edges[(i + 1) % n];
    if (Distance(a.end, b.start) <= 1e-12 * scale) {
      b.start = a.end;
      continue;
    }
    API_Coord meet{};
    const API_Coord near{(a.end.x + b.start.x) / 2.0, (a.end.y + b.start.y) / 2.0};
    if (!Meet(a, b, near, meet))
      continue;
    if (a.arc)
      MoveArcEnd(a, meet, false);
    else
      a.end = meet;
    if (b.arc)
      MoveArcEnd(b, meet, true);
    else
      b.start = meet;
  }
  std::vector<API_Coord> ring;
  for (std::size_t i = 0; i < n; ++i) {
    const MovedEdge& e = edges[i];
    ring.push_back(e.start);
    if (e.arc && e.radius > 0.0) {
      AppendChords(ring, e.centre, e.radius, std::atan2(e.start.y - e.centre.y, e.start.x - e.centre.x), e.sweep);
      circles.push_back({e.centre, e.radius, e.sweep});
    } else if (e.arc) {
      // Turned inside out: through its centre's side, a loop that winds the wrong way.
      AppendChords(ring, e.centre, -e.radius, std::atan2(e.start.y - e.centre.y, e.start.x - e.centre.x), e.sweep);
    }
    const MovedEdge& next = edges[(i + 1) % n];
    if (e.end.x != next.start.x || e.end.y != next.start.y)
      ring.push_back(e.end);
  }

  auto keep = [&](double x, double y) {
    if (Winding(ring, x, y) <= 0)
      return false;
    // Moved in further than half its width, a contour's edges cross over and enclose a face the right
    // way round again (a square shrunk past its middle turns into a smaller square); such a face lies
    // nearer the contour than the distance moved and is not part of the result.
    return !(distance < 0.0 && DistanceToContour(v, turns, {x, y}) < -distance - 1e-9 * scale);
  };
  std::vector<Geos::RingsOfPolygon> polygons;
  if (!Geos::KeptFaces(ring, keep, polygons))
    return ErrIrregularPolygon;

  std::vector<Polygon2DData> made;
  GSErrCode answer = PolygonsToRecords(polygons, circles, made);
  if (answer == NoError && static_cast<int32_t>(made.size()) > std::min(maxResults, results->GetRoom() - results->GetSize()))
    answer = ErrTooManyResults;
  if (answer != NoError) {
    for (Polygon2DData& record : made)
      FreePolygon2DData(&record);
    return answer;
  }
  for (const Polygon2DData& record : made)
    results->Push(record);
  return NoError;
}

}  // namespace Geometry
