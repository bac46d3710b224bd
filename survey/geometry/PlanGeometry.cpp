/*
 * Computes plane geometry on plain coordinates without shared state, so the functions can be
 * called in any order. Distances, segment angles and projections form the base on which the corner
 * angles, projected lengths and the triangle solution are built. Two families of segment tests
 * exist: IntersectSegments works out its own parameters, while SegmentsMeet and
 * SegmentsCrossInside start from CompareLines and then apply different limits to the result. They
 * differ in how they treat touching ends, so one cannot replace another without changing answers.
 */
#include "survey/geometry/PlanGeometry.h"

#include <algorithm>
#include <cmath>

using namespace PlanTolerance;

double CalcDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double CalcSegmentAngle(double x1, double y1, double x2, double y2) {
  double theta = std::atan2(y2 - y1, x2 - x1);
  // Comes before the wrap below, so that a direction of -0.000001 becomes 0 and not almost a full
  // turn. Two equal points also give 0.
  if (std::fabs(theta) < NearZero)
    return 0.0;
  return theta < 0.0 ? theta + SurveyTwoPi : theta;
}

double CalcCornerAngle(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Adding pi turns the direction 1->2 into 2->1. For (0,0), (1,0), (1,1) this is 0 + pi - pi/2 =
  // pi/2. Both directions lie in [0, 2pi), so the result lies between -pi and 3pi and a single
  // correction by a full turn is enough.
  double h = (CalcSegmentAngle(x1, y1, x2, y2) + SurveyPi) - CalcSegmentAngle(x2, y2, x3, y3);
  if (h > SurveyTwoPi)
    h -= SurveyTwoPi;
  else if (h < 0.0)
    h += SurveyTwoPi;
  return h;
}

double CalcCornerAnglePts(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3) {
  return CalcCornerAngle(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

double CalcPointLineDistance(double px, double py, double x1, double y1, double x2, double y2) {
  const double length = CalcDistance(x1, y1, x2, y2);
  // A line of two equal points has no direction: the distance is the one to the point.
  if (length == 0.0)
    return CalcDistance(px, py, x1, y1);
  // The cross product is the area of the parallelogram over the segment; divided by the base it
  // leaves the height.
  return std::fabs((x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)) / length;
}

void ProjectPointOnLine(double x1, double y1, double x2, double y2, double px, double py, API_Coord& out) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double square = dx * dx + dy * dy;
  if (square == 0.0) {
    out = API_Coord{x1, y1};
    return;
  }
  // The parameter is 0 at point 1 and 1 at point 2 and is not clamped, so the foot may lie outside
  // the segment: for (0,0)-(4,0) and the point (6,3), t is 24/16 = 1.5 and the foot is (6,0).
  const double t = ((px - x1) * dx + (py - y1) * dy) / square;
  out = API_Coord{x1 + t * dx, y1 + t * dy};
}

double CalcMeanDistanceFromLine(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  API_Coord foot3{}, foot4{};
  ProjectPointOnLine(x1, y1, x2, y2, x3, y3, foot3);
  ProjectPointOnLine(x1, y1, x2, y2, x4, y4, foot4);
  return (CalcDistance(x3, y3, foot3.x, foot3.y) + CalcDistance(x4, y4, foot4.x, foot4.y)) / 2.0;
}

double CalcProjectedLength(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, const API_Coord& p4) {
  const double difference = CalcSegmentAngle(p1.x, p1.y, p2.x, p2.y) - CalcSegmentAngle(p3.x, p3.y, p4.x, p4.y);
  // The absolute cosine makes the order of the ends irrelevant: segments running in opposite
  // directions still give the full length.
  return CalcDistance(p3.x, p3.y, p4.x, p4.y) * std::fabs(std::cos(difference));
}

double CalcSignedDistanceAlong(const API_Coord& a, const API_Coord& b, const API_Coord& p) {
  // The parameter supplies only the sign. The size is the straight distance to P, not its
  // projection: with A (0,0), B (10,0) and P (-3,4), t is -0.3 and the answer is -5.
  const double t = std::fabs(b.x - a.x) <= NearZero ? (p.y - a.y) / (b.y - a.y) : (p.x - a.x) / (b.x - a.x);
  const double distance = CalcDistance(a.x, a.y, p.x, p.y);
  return t < 0.0 ? -distance : distance;
}

// The first argument is the one tested; b and c may come in either order, and equality with one of
// them fails.
bool IsStrictlyBetween(double a, double b, double c) { return (b < a && a < c) || (c < a && a < b); }

bool IsPointWithinSegment(double px, double py, double x1, double y1, double x2, double y2) {
  const double t = std::fabs(x1 - x2) <= NearZero ? (py - y1) / (y2 - y1) : (px - x1) / (x2 - x1);
  return ParamLow < t && t < ParamHigh;
}

namespace {

// The parameter of the point's projection on the segment; NaN for a segment without length.
double ProjectionParameter(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
}

bool ProjectsInside(double px, double py, double x1, double y1, double x2, double y2) {
  const double t = ProjectionParameter(px, py, x1, y1, x2, y2);
  // A segment without length yields NaN, and both comparisons are then false, so nothing projects
  // inside it.
  return ParamLow < t && t < ParamHigh;
}

// A point's parameter along P1P2, by x, or by y when the segment is vertical.
double ParameterAlong(const API_Coord& p1, const API_Coord& p2, const API_Coord& p) {
  if (std::fabs(p2.x - p1.x) <= NearZero)
    return (p.y - p1.y) / (p2.y - p1.y);
  return (p.x - p1.x) / (p2.x - p1.x);
}

bool InClosedUnit(double v) { return 0.0 <= v && v <= 1.0; }
bool InOpenUnit(double v) { return 0.0 < v && v < 1.0; }

// The line a x + b y + c = 0 through two points.
struct LineCoefficients {
  double a, b, c;
};
LineCoefficients LineThrough(const API_Coord& p1, const API_Coord& p2) {
  return LineCoefficients{p2.y - p1.y, p1.x - p2.x, p2.x * p1.y - p2.y * p1.x};
}

// What SegmentsMeet and SegmentsCrossInside share: the determinant of the two lines, the crossing and
// both parameters when they are not parallel, and whether parallel lines are one line.
struct LinePair {
  bool parallel = false;
  bool collinear = false;
  double t = 0.0, u = 0.0;
  API_Coord crossing{0.0, 0.0};
};
LinePair CompareLines(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, const API_Coord& p4) {
  LinePair pair;
  const LineCoefficients l1 = LineThrough(p1, p2);
  const LineCoefficients l2 = LineThrough(p3, p4);
  // The determinant grows with both lengths and the sine of the angle between them, so the
  // parallel test is not a pure angle limit: short segments count as parallel sooner than long
  // ones.
  const double det = l2.b * l1.a - l2.a * l1.b;
  if (std::fabs(det) > NearZero) {
    pair.crossing = API_Coord{(l1.b * l2.c - l2.b * l1.c) / det, (l2.a * l1.c - l1.a * l2.c) / det};
    pair.t = ParameterAlong(p1, p2, pair.crossing);
    pair.u = ParameterAlong(p3, p4, pair.crossing);
    return pair;
  }
  pair.parallel = true;
  const bool vertical = std::fabs(l1.b) <= NearZero;
  // Parallel lines are compared by where they cut an axis: the x axis when vertical, since b is
  // then about 0 and cannot divide, otherwise the y axis.
  const double intercept1 = vertical ? -l1.c / l1.a : -l1.c / l1.b;
  const double intercept2 = vertical ? -l2.c / l2.a : -l2.c / l2.b;
  pair.collinear = !(std::fabs(intercept1 - intercept2) > NearZero);
  return pair;
}

}  // namespace

int32_t SegmentEndsOverlap(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  // All four ends are needed: when 3-4 covers 2..4 of a segment 0..10, only points 3 and 4 project
  // inside. The gap between the segments plays no part, so parallel segments far apart also give
  // 1.
  if (ProjectsInside(x1, y1, x3, y3, x4, y4) || ProjectsInside(x2, y2, x3, y3, x4, y4) ||
      ProjectsInside(x3, y3, x1, y1, x2, y2) || ProjectsInside(x4, y4, x1, y1, x2, y2))
    return 1;
  return 0;
}

int32_t GetPointSide(double x1, double y1, double x2, double y2, double px, double py) {
  const double cross = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
  if (std::fabs(cross) < Side)
    return 0;
  return cross > 0.0 ? 1 : -1;
}

int32_t CalcLineIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             API_Coord& out) {
  const double a1 = y2 - y1, b1 = x1 - x2;
  const double a2 = y4 - y3, b2 = x3 - x4;
  const double det = a1 * b2 - b1 * a2;
  // The output point is left untouched here, so callers must check the answer before using it. A
  // line given by two equal points also ends here.
  if (std::fabs(det) < NearZero)
    return 1;
  const double c1 = a1 * x1 + b1 * y1;
  const double c2 = a2 * x3 + b2 * y3;
  out = API_Coord{(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
  return 0;
}

int32_t IntersectSegments(const double a[4], const double b[4], API_Coord& out) {
  const double ax1 = a[0], ay1 = a[1], ax2 = a[2], ay2 = a[3];
  const double bx1 = b[0], by1 = b[1], bx2 = b[2], by2 = b[3];
  const double dax = ax2 - ax1, day = ay2 - ay1, dbx = bx2 - bx1, dby = by2 - by1;
  const double den = day * dbx - dax * dby;
  if (std::fabs(den) >= NearZero) {
    const double t = ((by1 - ay1) * dbx + (ax1 - bx1) * dby) / den;
    // Once t is known, u follows from one coordinate equation; y is used when b is vertical,
    // because dbx could not divide.
    const double u = std::fabs(dbx) < NearZero ? (t * day + ay1 - by1) / dby : (t * dax + ax1 - bx1) / dbx;
    out = API_Coord{bx1 + u * dbx, by1 + u * dby};
    // A start counts as outside. For a = (0,0)-(10,0) and b = (5,0)-(5,5), t is 0.5 but u is 0, so
    // the answer is SegmentsApart although out holds (5,0).
    return (0.0 < u && u < ParamInside && 0.0 < t && t < ParamInside) ? SegmentsCross : SegmentsApart;
  }
  // Parallel: the same line when the intercepts agree (with the x axis for vertical lines).
  double interceptA = 0.0, interceptB = 0.0;
  if (std::fabs(bx1 - bx2) <= NearZero) {
    interceptA = (ax1 * ay2 - ax2 * ay1) / (ay2 - ay1);
    interceptB = (bx1 * by2 - bx2 * by1) / (by2 - by1);
  } else {
    interceptA = (ax1 * ay2 - ax2 * ay1) / (ax1 - ax2);
    interceptB = (bx1 * by2 - bx2 * by1) / (bx1 - bx2);
  }
  if (std::fabs(interceptA - interceptB) >= NearZero)
    return SegmentsParallel;
  const bool byY = std::fabs(ax1 - ax2) <= NearZero;
  const double a1 = byY ? ay1 : ax1, a2 = byY ? ay2 : ax2;
  const double b1 = byY ? by1 : bx1, b2 = byY ? by2 : bx2;
  // The comparison is strict, so ranges 0..4 and 4..8 are only collinear, while 0..4 and 3..8
  // overlap.
  if (IsStrictlyBetween(b1, a1, a2) || IsStrictlyBetween(b2, a1, a2) || IsStrictlyBetween(a1, b1, b2) ||
      IsStrictlyBetween(a2, b1, b2))
    return SegmentsOverlap;
  return SegmentsCollinear;
}

int32_t SegmentsMeet(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, const API_Coord& p4, API_Coord& out) {
  out = API_Coord{0.0, 0.0};
  const LinePair pair = CompareLines(p1, p2, p3, p4);
  if (!pair.parallel) {
    // The crossing of the infinite lines is handed out even when the answer is 0, so out alone
    // does not prove a meeting.
    out = pair.crossing;
    return InClosedUnit(pair.t) && InClosedUnit(pair.u) ? 1 : 0;
  }
  if (!pair.collinear)
    return 0;
  // Collinear segments can share a point only if an end of one lies on the other; four misses
  // therefore mean a gap.
  if (!InClosedUnit(ParameterAlong(p3, p4, p1)) && !InClosedUnit(ParameterAlong(p3, p4, p2)) &&
      !InClosedUnit(ParameterAlong(p1, p2, p3)) && !InClosedUnit(ParameterAlong(p1, p2, p4)))
    return 0;
  const bool vertical = std::fabs(p2.x - p1.x) <= NearZero;
  const double direction = vertical ? (p2.y - p1.y) * (p4.y - p3.y) : (p2.x - p1.x) * (p4.x - p3.x);
  if (direction < 0.0) {
    if (InClosedUnit(ParameterAlong(p1, p2, p4))) {
      out = p4;
      return 1;
    }
  } else if (InClosedUnit(ParameterAlong(p1, p2, p3))) {
    out = p3;
    return 1;
  }
  return 0;
}

int32_t SegmentsCrossInside(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, const API_Coord& p4,
                            API_Coord& out) {
  out = API_Coord{0.0, 0.0};
  const LinePair pair = CompareLines(p1, p2, p3, p4);
  if (!pair.parallel) {
    out = pair.crossing;
    // Both limits keep away from the ends, so a segment that merely touches the other with its end
    // gives 0.
    const bool insideT = NearZero < pair.t && pair.t < ParamInside;
    const bool insideU = NearZero < pair.u && pair.u < ParamInside;
    return insideT && insideU ? -1 : 0;
  }
  if (!pair.collinear)
    return 0;
  // On one line, P1P2 = 0..4 and P3P4 = 2..6 give 2 for P2 and 4 for P3, together 6. Identical
  // segments give 0, since no end is strictly inside. Out stays (0, 0) in this branch.
  int32_t bits = 0;
  if (InOpenUnit(ParameterAlong(p3, p4, p1)))
    bits += 1;
  if (InOpenUnit(ParameterAlong(p3, p4, p2)))
    bits += 2;
  if (InOpenUnit(ParameterAlong(p1, p2, p3)))
    bits += 4;
  if (InOpenUnit(ParameterAlong(p1, p2, p4)))
    bits += 8;
  return bits;
}

int32_t PolygonsMeet(const API_Coord* a, int32_t countA, const API_Coord* b, int32_t countB) {
  if (a == nullptr || b == nullptr)
    return 0;
  API_Coord meeting{};
  for (int32_t i = 0; i < countA; ++i) {
    const API_Coord& a1 = a[i];
    // The modulo joins the last point to the first, so the lists need not repeat it. Only edges
    // are compared: a polygon lying wholly inside the other gives 0.
    const API_Coord& a2 = a[(i + 1) % countA];
    for (int32_t j = 0; j < countB; ++j)
      if (SegmentsMeet(a1, a2, b[j], b[(j + 1) % countB], meeting) == 1)
        return 1;
  }
  return 0;
}

int32_t SolveTriangleVertex(const API_Coord& pa, const API_Coord& pb, double a, double b, API_Coord& c) {
  const double d = CalcDistance(pa.x, pa.y, pb.x, pb.y);
  const double theta = CalcSegmentAngle(pa.x, pa.y, pb.x, pb.y);
  // Both refusals leave c as the caller's hint.
  if (d > a + b)
    return TriangleTooFar;
  if (d < std::fabs(a - b))
    return TriangleTooClose;
  // The flat cases are settled before the half-angle formula, which divides by a * d; with lengths
  // that are not negative, a = 0 or d = 0 ends in one of them.
  if (std::fabs(d - a - b) < NearZero) {
    c = API_Coord{pa.x + a * std::cos(theta), pa.y + a * std::sin(theta)};
    return TriangleSolved;
  }
  if (std::fabs(d - std::fabs(a - b)) < NearZero) {
    // The longer side decides where C lies: beyond B when a > b, behind A otherwise. For A (0,0),
    // B (4,0), a = 1 and b = 5, C is (-1,0).
    const double direction = a > b ? theta : theta + SurveyPi;
    c = API_Coord{pa.x + a * std::cos(direction), pa.y + a * std::sin(direction)};
    return TriangleSolved;
  }
  const double s = (a + b + d) / 2.0;
  // Rounding may carry the sine a hair past 1 for a nearly flat triangle.
  const double sine = std::clamp(std::sqrt(std::max(0.0, (s - d) * (s - a) / (a * d))), 0.0, 1.0);
  // This is half the angle at A. With A (0,0), B (4,0), a = 3 and b = 5, s is 6, the sine is the
  // root of 2 * 3 / 12, and twice phi is a right angle: the candidates are (0,3) and (0,-3).
  const double phi = std::asin(sine);
  const API_Coord c1{pa.x + a * std::cos(theta + 2.0 * phi), pa.y + a * std::sin(theta + 2.0 * phi)};
  const API_Coord c2{pa.x + a * std::cos(theta - 2.0 * phi), pa.y + a * std::sin(theta - 2.0 * phi)};
  const double to1 = CalcDistance(c.x, c.y, c1.x, c1.y);
  const double to2 = CalcDistance(c.x, c.y, c2.x, c2.y);
  c = to2 < to1 ? c2 : c1;
  return TriangleSolved;
}
