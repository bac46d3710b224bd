// The stair's plane geometry: arcs from a centre and rotated, elliptic arcs followed by circular ones,
// the orientation of a contour (against the exact area), outlines made from fills, the edge under a
// point, common edges and the move of the stair into its own frame.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIErrors.h"
#include "host/gsroot/MemoryManager.h"
#include "stairs/geometry/StairGeometry.h"
#include "tests/support/GeosContext.h"

namespace {

constexpr double kPi = 3.141592653589793;

void ExpectArc(const ZR_Arc& arc, const ZR_Arc& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(arc.centreX, expected.centreX, tolerance);
  EXPECT_NEAR(arc.centreY, expected.centreY, tolerance);
  EXPECT_NEAR(arc.beginAngle, expected.beginAngle, tolerance);
  EXPECT_NEAR(arc.endAngle, expected.endAngle, tolerance);
  EXPECT_NEAR(arc.radius, expected.radius, tolerance);
}

API_Coord ArcBegin(const ZR_Arc& arc) { return arc.PointAt(arc.beginAngle); }
API_Coord ArcEnd(const ZR_Arc& arc) { return arc.PointAt(arc.endAngle); }

// --- Arcs ----------------------------------------------------------------------------------------------

TEST(StairArcs, FromCentre) {
  struct Case {
    double begin, end;
    ZR_Arc expected;
  };
  const Case cases[] = {
      {0.5, 2.0, {1, 2, 0.5, 2.0, 3}},
      {2.0, 0.5, {1, 2, 2.0, 0.5, 3}},            // clockwise
      {1.0, 1.0, {0, 0, 0, 0, 0}},                // no sweep: the all-zero arc
      {1.0, 1.0 + 0.9e-5, {0, 0, 0, 0, 0}},
      {1.0, 1.0 + 1e-5, {1, 2, 1.0, 1.0 + 1e-5, 3}},
  };
  for (const Case& c : cases) {
    ZR_Arc arc{9, 9, 9, 9, 9};
    StairArcFromCentre(arc, 1, 2, 3, c.begin, c.end);
    ExpectArc(arc, c.expected);
  }
}

TEST(StairArcs, RotateKeepsTheSweepAndTurnsTheEnds) {
  struct Case {
    ZR_Arc arc;
    API_Coord pivot;
    double angle;
  };
  const Case cases[] = {
      {{1, 0, 0.0, kPi / 2, 1}, {0, 0}, kPi / 2},
      {{1, 0, kPi / 2, 0.0, 1}, {3, -1}, -2.0},     // clockwise
      {{-2, 5, 5.5, 7.0, 0.5}, {1, 1}, 4.0},        // past a whole turn
  };
  for (const Case& c : cases) {
    ZR_Arc arc = c.arc;
    StairArcRotate(arc, c.pivot, c.angle);
    EXPECT_NEAR(arc.endAngle - arc.beginAngle, c.arc.endAngle - c.arc.beginAngle, 1e-12);
    EXPECT_EQ(arc.radius, c.arc.radius);
    for (const auto& [before, after] : {std::pair{ArcBegin(c.arc), ArcBegin(arc)}, std::pair{ArcEnd(c.arc), ArcEnd(arc)}}) {
      API_Coord turned = before;
      ZR_RotatePoint(turned.x, turned.y, c.pivot.x, c.pivot.y, c.angle);
      EXPECT_NEAR(after.x, turned.x, 1e-9);
      EXPECT_NEAR(after.y, turned.y, 1e-9);
    }
    EXPECT_GE(arc.beginAngle, 0.0);
    EXPECT_LT(arc.beginAngle, 2 * kPi);
  }
}

// --- Ellipses ------------------------------------------------------------------------------------------

// The division points of the quarter ellipse, as the curvature steps evenly from (a, 0) to (0, b).
std::vector<API_Coord> DivisionPoints(double a, double b, int n) {
  std::vector<API_Coord> points;
  for (int i = 0; i <= n; ++i) {
    const double u = static_cast<double>(i) / n;
    const double x = a * b / ((1 - u) * a / (b * b) + u * b / (a * a));
    const double v = std::pow(x, 2.0 / 3.0);
    points.push_back({a * std::sqrt(std::fabs((v - a * a) / (b * b - a * a))),
                      b * std::sqrt(std::fabs((v - b * b) / (a * a - b * b)))});
  }
  // At the vertices the formula gives (a, 0) and (0, b) but for rounding.
  points.front() = {a, 0};
  points.back() = {0, b};
  return points;
}

TEST(StairEllipse, ACircleIsOneArc) {
  ZR_List<ZR_Arc> arcs;
  StairEllipseToArcs(1, 2, 1, 1, 4, 0, kPi / 2, false, arcs);
  ASSERT_EQ(arcs.GetCount(), 1);
  ExpectArc(arcs[0], {1, 2, 0, kPi / 2, 1});
  // Mirrored, the angles are reflected across the y axis.
  StairEllipseToArcs(0, 0, 2, 2, 4, 0, kPi / 2, true, arcs);
  ASSERT_EQ(arcs.GetCount(), 2);
  ExpectArc(arcs[1], {0, 0, kPi, kPi / 2, 2});
}

TEST(StairEllipse, AQuarterEndsAtTheDivisionPointsSymmetricAtTheAxes) {
  const std::vector<API_Coord> points = DivisionPoints(2, 1, 4);
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "plain");
    const double sx = mirrored ? -1.0 : 1.0;
    ZR_List<ZR_Arc> arcs;
    StairEllipseToArcs(10, 20, 2, 1, 4, 0, kPi / 2, mirrored, arcs);
    ASSERT_EQ(arcs.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const API_Coord begin = ArcBegin(arcs[i]), end = ArcEnd(arcs[i]);
      EXPECT_NEAR(begin.x, 10 + sx * points[i].x, 1e-9);
      EXPECT_NEAR(begin.y, 20 + points[i].y, 1e-9);
      EXPECT_NEAR(end.x, 10 + sx * points[i + 1].x, 1e-9);
      EXPECT_NEAR(end.y, 20 + points[i + 1].y, 1e-9);
      // Plain arcs turn counter-clockwise, mirrored ones clockwise.
      EXPECT_EQ(arcs[i].endAngle > arcs[i].beginAngle, !mirrored);
    }
    EXPECT_NEAR(arcs[0].centreY, 20, 1e-9) << "the first centre lies on the x axis";
    EXPECT_NEAR(arcs[3].centreX, 10, 1e-9) << "the last centre lies on the y axis";
  }
}

TEST(StairEllipse, CountsAndTurns) {
  struct Case {
    const char* name;
    int n;
    double begin, end;
    int arcs;
    API_Coord first, last;  // where the first arc begins and the last one ends (a = 2, b = 1)
  };
  const double r45 = 2.0 / std::sqrt(5.0);  // the ellipse point at 45 degrees is (r45, r45)
  const Case cases[] = {
      {"more than 49 per quarter", 100, 0, kPi / 2, 49, {2, 0}, {0, 1}},
      {"a whole turn", 3, 0, 2 * kPi, 12, {2, 0}, {2, 0}},
      {"begin = end makes a whole turn", 3, 1.0, 1.0, 13, {}, {}},
      {"more than a turn goes on into the next", 3, 0, 2 * kPi + kPi / 2, 15, {2, 0}, {0, 1}},
      {"a negative begin", 3, -kPi / 2, 0, 3, {0, -1}, {2, 0}},
      {"a cut piece starts on the ellipse", 2, kPi / 4, kPi / 2, 0, {r45, r45}, {0, 1}},
      {"n of 0 gives one piece a quarter", 0, 0, kPi, 2, {2, 0}, {-2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZR_List<ZR_Arc> arcs;
    StairEllipseToArcs(0, 0, 2, 1, c.n, c.begin, c.end, false, arcs);
    ASSERT_GT(arcs.GetCount(), 0);
    if (c.arcs > 0)
      EXPECT_EQ(arcs.GetCount(), c.arcs);
    if (c.first.x != 0 || c.first.y != 0) {
      EXPECT_NEAR(ArcBegin(arcs[0]).x, c.first.x, 1e-9);
      EXPECT_NEAR(ArcBegin(arcs[0]).y, c.first.y, 1e-9);
      EXPECT_NEAR(ArcEnd(arcs[arcs.GetCount() - 1]).x, c.last.x, 1e-9);
      EXPECT_NEAR(ArcEnd(arcs[arcs.GetCount() - 1]).y, c.last.y, 1e-9);
    }
    // The arcs follow on from each other.
    for (int32_t i = 1; i < arcs.GetCount(); ++i) {
      EXPECT_NEAR(ArcEnd(arcs[i - 1]).x, ArcBegin(arcs[i]).x, 1e-9) << i;
      EXPECT_NEAR(ArcEnd(arcs[i - 1]).y, ArcBegin(arcs[i]).y, 1e-9) << i;
    }
  }
  // Angles without end add nothing.
  ZR_List<ZR_Arc> arcs;
  StairEllipseToArcs(0, 0, 2, 1, 3, 0, INFINITY, false, arcs);
  StairEllipseToArcs(0, 0, 2, 1, 3, NAN, 1, false, arcs);
  EXPECT_EQ(arcs.GetCount(), 0);
}

// --- Orientation ---------------------------------------------------------------------------------------

// A contour as the host keeps it: coordinates from 1, the last repeating the first.
struct Contour {
  std::vector<API_Coord> coords{{0, 0}};
  std::vector<API_PolyArc> arcs;
  int32_t last() const { return static_cast<int32_t>(coords.size()) - 1; }
};

Contour MakeContour(const std::vector<API_Coord>& corners, const std::vector<API_PolyArc>& arcs = {}) {
  Contour c;
  c.coords.insert(c.coords.end(), corners.begin(), corners.end());
  c.coords.push_back(corners.front());
  c.arcs = arcs;
  return c;
}

TEST(StairContour, OrientationOfPlainContours) {
  struct Case {
    const char* name;
    std::vector<API_Coord> corners;
    std::vector<API_PolyArc> arcs;
    bool clockwise;
  };
  const Case cases[] = {
      {"counter-clockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}, false},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {}, true},
      // A half disc over its diameter: without its arc the contour has no area at all.
      {"a half disc above its diameter", {{0, 0}, {2, 0}}, {{1, 2, -kPi}}, true},
      {"a half disc below its diameter", {{0, 0}, {2, 0}}, {{1, 2, kPi}}, false},
      {"a square with an arc cut inward", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{3, 4, -kPi / 2}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Contour contour = MakeContour(c.corners, c.arcs);
    EXPECT_EQ(StairContourIsClockwise(contour.last(), 1, contour.coords.data(), contour.arcs.data(),
                                      static_cast<int32_t>(contour.arcs.size())),
              c.clockwise);
  }
  const Contour square = MakeContour({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  EXPECT_FALSE(StairContourIsClockwise(1, 5, square.coords.data(), nullptr, 0)) << "first above last";
  // A tiny arc (radius below half a millimetre) is walked as its chord.
  const Contour tiny = MakeContour({{0, 0}, {0, 0.0002}, {0.0002, 0.0002}, {0.0002, 0}}, {{1, 2, 3.0}});
  EXPECT_TRUE(StairContourIsClockwise(tiny.last(), 1, tiny.coords.data(), tiny.arcs.data(), 1));
}

// The exact signed area of a contour whose arcs are circular segments (positive counter-clockwise).
double ExactArea(const Contour& c) {
  double area = 0.0;
  for (int32_t i = 1; i < c.last(); ++i) {
    const API_Coord& p = c.coords[i];
    const API_Coord& q = c.coords[i + 1];
    area += (p.x * q.y - q.x * p.y) / 2.0;
    for (const API_PolyArc& arc : c.arcs)
      if (arc.begIndex == i) {
        const double chord = std::hypot(q.x - p.x, q.y - p.y);
        const double r = chord / (2.0 * std::sin(std::fabs(arc.arcAngle) / 2.0));
        const double segment = r * r / 2.0 * (std::fabs(arc.arcAngle) - std::sin(std::fabs(arc.arcAngle)));
        area += arc.arcAngle > 0 ? segment : -segment;
      }
  }
  return area;
}

// A ring through the points (closed here): whether GEOS finds it simple, and its orientation.
struct RingCheck {
  bool simple = false;
  bool counterClockwise = false;
};
RingCheck CheckRing(const std::vector<API_Coord>& points) {
  GEOSContextHandle_t context = Geos();
  const unsigned int n = static_cast<unsigned int>(points.size());
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(context, n + 1, 2);
  for (unsigned int i = 0; i <= n; ++i) {
    GEOSCoordSeq_setX_r(context, sequence, i, points[i % n].x);
    GEOSCoordSeq_setY_r(context, sequence, i, points[i % n].y);
  }
  RingCheck check;
  char ccw = 0;
  GEOSCoordSeq_isCCW_r(context, sequence, &ccw);
  check.counterClockwise = ccw != 0;
  GeosGeometry ring(GEOSGeom_createLinearRing_r(context, sequence));
  check.simple = ring != nullptr && GEOSisSimple_r(context, ring.get()) == 1;
  return check;
}

TEST(StairContour, OrientationAgreesWithTheExactArea) {
  // Random simple polygons (star-shaped about the origin) with some edges bent into arcs whose
  // sagittas exceed a millimetre; the outline walked finely along its arcs is checked simple with GEOS.
  std::mt19937 random(77);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int checked = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 3 + static_cast<int>(unit(random) * 8);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i)
      angles.push_back(unit(random) * 2 * kPi);
    std::sort(angles.begin(), angles.end());
    std::vector<API_Coord> corners;
    for (double a : angles) {
      const double r = 1.0 + unit(random) * 4.0;
      corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    if (unit(random) < 0.5)
      std::reverse(corners.begin(), corners.end());
    std::vector<API_PolyArc> arcs;
    for (int i = 1; i <= n; ++i)
      if (unit(random) < 0.4) {
        const double sweep = (unit(random) < 0.5 ? -1 : 1) * (0.05 + unit(random) * 1.2);
        arcs.push_back({i, i + 1, sweep});
      }
    Contour contour = MakeContour(corners, arcs);
    // Every arc bulges more than a millimetre and the arcs keep the outline simple.
    std::vector<API_Coord> walked;
    bool sagittasFit = true;
    for (int32_t i = 1; i < contour.last(); ++i) {
      const API_Coord p = contour.coords[i], q = contour.coords[i + 1];
      walked.push_back(p);
      for (const API_PolyArc& arc : contour.arcs)
        if (arc.begIndex == i) {
          ZR_Arc circle{};
          circle.SetFromChord(p, q, arc.arcAngle);
          sagittasFit = sagittasFit && circle.radius * (1 - std::cos(arc.arcAngle / 2)) > 0.001;
          for (int k = 1; k < 256; ++k)
            walked.push_back(circle.PointAt(circle.beginAngle + arc.arcAngle * k / 256));
        }
    }
    const RingCheck ring = CheckRing(walked);
    if (!sagittasFit || !ring.simple)
      continue;
    ++checked;
    const double area = ExactArea(contour);
    ASSERT_EQ(ring.counterClockwise, area > 0) << "trial " << trial;
    EXPECT_EQ(StairContourIsClockwise(contour.last(), 1, contour.coords.data(), contour.arcs.data(),
                                      static_cast<int32_t>(contour.arcs.size())),
              area < 0)
        << "trial " << trial << " area " << area;
  }
  EXPECT_GT(checked, 100);
}

// --- Outlines from fills -------------------------------------------------------------------------------

// A fill's record and polygon, owned by the fixture.
struct FillPolygon {
  explicit FillPolygon(const Contour& contour) {
    fill.header.typeID = APIElem::Fill;
    fill.hatch.poly = {contour.last(), 1, static_cast<int32_t>(contour.arcs.size())};
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(
        static_cast<GSSize>(contour.coords.size() * sizeof(API_Coord)), ALLCLEAR, 0));
    std::copy(contour.coords.begin(), contour.coords.end(), *memo.coords);
    memo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(2 * sizeof(int32_t), ALLCLEAR, 0));
    (*memo.pends)[1] = contour.last();
    if (!contour.arcs.empty()) {
      memo.parcs = reinterpret_cast<API_PolyArc**>(BMAllocateHandle(
          static_cast<GSSize>(contour.arcs.size() * sizeof(API_PolyArc)), ALLCLEAR, 0));
      std::copy(contour.arcs.begin(), contour.arcs.end(), *memo.parcs);
    }
  }
  ~FillPolygon() {
    for (GSHandle h : {reinterpret_cast<GSHandle>(memo.coords), reinterpret_cast<GSHandle>(memo.pends),
                       reinterpret_cast<GSHandle>(memo.parcs)})
      BMKillHandle(&h);
  }
  API_Element fill{};
  API_ElementMemo memo{};
};

// Twice the signed area of an outline's nodes (arcs left out).
double NodeArea(const StairElement& e) {
  double sum = 0;
  for (int32_t i = 0; i + 1 < e.nodes.GetCount(); ++i)
    sum += e.nodes[i].x * e.nodes[i + 1].y - e.nodes[i + 1].x * e.nodes[i].y;
  return sum;
}

TEST(StairFromFill, ARectangleOfEitherOrientationGivesACounterClockwiseOutline) {
  struct Case {
    const char* name;
    std::vector<API_Coord> corners;
    std::vector<API_Coord> nodes;
  };
  const Case cases[] = {
      {"counter-clockwise", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}},
      {"clockwise, taken in reverse", {{0, 0}, {0, 1}, {2, 1}, {2, 0}}, {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillPolygon fill(MakeContour(c.corners));
    StairElement e;
    ASSERT_EQ(e.FromFill(fill.fill, fill.memo), NoError);
    ASSERT_EQ(e.nodes.GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
      EXPECT_EQ(e.nodes[i].x, c.nodes[i].x) << i;
      EXPECT_EQ(e.nodes[i].y, c.nodes[i].y) << i;
    }
    EXPECT_GT(NodeArea(e), 0);
    EXPECT_EQ(e.arcs.GetCount(), 0);
    ASSERT_EQ(e.arcIndex.GetCount(), 4);
    for (int32_t k = 0; k < 4; ++k)
      EXPECT_EQ(e.arcIndex[k], -1);
  }
}

TEST(StairFromFill, ArcsKeepTheirCentreAndTurnTheOtherWayWhenReversed) {
  // Edges 1 (coordinates 1 to 2) and 3 (3 to 4) are arcs; listed out of order in the fill.
  const std::vector<API_PolyArc> arcs = {{3, 4, 0.5}, {1, 2, -0.4}};
  struct Case {
    const char* name;
    std::vector<API_Coord> corners;
    bool reversed;
  };
  const Case cases[] = {
      {"counter-clockwise", {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, false},
      {"clockwise", {{0, 0}, {0, 2}, {3, 2}, {3, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Contour contour = MakeContour(c.corners, arcs);
    FillPolygon fill(contour);
    StairElement e;
    ASSERT_EQ(e.FromFill(fill.fill, fill.memo), NoError);
    ASSERT_EQ(e.arcs.GetCount(), 2);
    ASSERT_EQ(e.arcIndex.GetCount(), 4);
    // Arcs stay in the order of their begin coordinates in the fill: coordinate 1's first.
    const int32_t firstEdge = c.reversed ? 4 : 1;   // the outline edge of the fill's edge 1..2
    const int32_t secondEdge = c.reversed ? 2 : 3;  // of the fill's edge 3..4
    EXPECT_EQ(e.arcIndex[firstEdge - 1], 0);
    EXPECT_EQ(e.arcIndex[secondEdge - 1], 1);
    for (int32_t k : {1, 2, 3, 4})
      if (k != firstEdge && k != secondEdge)
        EXPECT_EQ(e.arcIndex[k - 1], -1) << k;
    for (int n = 0; n < 2; ++n) {
      const API_PolyArc& record = n == 0 ? arcs[1] : arcs[0];
      ZR_Arc same{};
      same.SetFromChord(contour.coords[record.begIndex], contour.coords[record.begIndex + 1], record.arcAngle);
      EXPECT_NEAR(e.arcs[n].centreX, same.centreX, 1e-12);
      EXPECT_NEAR(e.arcs[n].centreY, same.centreY, 1e-12);
      EXPECT_NEAR(e.arcs[n].endAngle - e.arcs[n].beginAngle, c.reversed ? -record.arcAngle : record.arcAngle, 1e-12);
      // The arc runs from its edge's first node to its last.
      const int32_t edge = n == 0 ? firstEdge : secondEdge;
      EXPECT_NEAR(ArcBegin(e.arcs[n]).x, e.nodes[edge - 1].x, 1e-9);
      EXPECT_NEAR(ArcEnd(e.arcs[n]).y, e.nodes[edge].y, 1e-9);
    }
  }
}

TEST(StairFromFill, APolygonThatDoesNotHoldWhatItNamesIsRefused) {
  const Contour square = MakeContour({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{2, 3, 0.3}});
  struct Case {
    const char* name;
    int32_t end;     // the first contour's end
    int32_t nArcs;   // the record's arc count
  };
  const Case cases[] = {
      {"an end past the coordinates", 9, 1},
      {"an end before its start", 1, 1},
      {"more arcs than the polygon holds", 5, 2},
      {"a negative arc count", 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillPolygon fill(square);
    (*fill.memo.pends)[1] = c.end;
    fill.fill.hatch.poly.nArcs = c.nArcs;
    StairElement e;
    ASSERT_EQ(e.InitOutline(3, 0), NoError);
    EXPECT_EQ(e.FromFill(fill.fill, fill.memo), APIERR_BADPARS);
    EXPECT_EQ(e.nodes.GetCount(), 3) << "nothing changed";
  }
  StairElement e;
  API_ElementMemo none{};
  EXPECT_EQ(e.FromFill(API_Element{}, none), APIERR_BADPARS);
}

// --- Edges under a point -------------------------------------------------------------------------------

StairElement Outline(const std::vector<API_Coord>& corners) {
  StairElement e;
  e.InitOutline(static_cast<int32_t>(corners.size()) + 1, 0);
  for (std::size_t i = 0; i <= corners.size(); ++i)
    e.nodes[static_cast<int32_t>(i)] = corners[i % corners.size()];
  for (int32_t k = 0; k < e.arcIndex.GetCount(); ++k)
    e.arcIndex[k] = -1;
  return e;
}

TEST(StairEdgeAtPoint, StraightAndArcEdges) {
  StairElement e = Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // Edge 3 (from (1, 1) to (0, 1)) bulges out as a half circle.
  e.arcs.SetSize(1);
  e.arcs[0].SetFromChord({1, 1}, {0, 1}, kPi);
  e.arcIndex[2] = 0;
  struct Case {
    API_Coord point;
    int32_t edge;
  };
  const Case cases[] = {
      {{0.5, 0.001}, 1},    // the distances exceed the length by 2e-6
      {{0.5, 0.003}, -1},   // by 1.8e-5
      {{0.5, -0.001}, 1},
      {{1.0, 0.5}, 2},
      {{0.0, 0.0}, 1},      // a corner: the first edge that holds it
      {{0.5, 1.5}, 3},      // the top of the half circle
      {{0.5, 1.0}, -1},     // on the chord, not the arc
      {{0.0, 0.5}, 4},
      {{3.0, 3.0}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(e.EdgeAtPoint(c.point), c.edge) << c.point.x << " " << c.point.y;

  StairElement one;
  one.nodes.Insert({0, 0}, -1);
  EXPECT_EQ(one.EdgeAtPoint({0, 0}), -1);
  EXPECT_EQ(StairElement{}.EdgeAtPoint({0, 0}), -1);
}

// --- Common edges --------------------------------------------------------------------------------------

TEST(StairCommonEdges, SharedSidesOfOutlines) {
  struct Case {
    const char* name;
    std::vector<API_Coord> a, b;
    int32_t count, edgeOfA, edgeOfB;
  };
  const Case cases[] = {
      // B lies right of A: A's edge 2 (from (1, 0) to (1, 1)) is B's edge 4 (from (1, 1) to (1, 0)).
      {"two unit squares", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, 1, 2, 4},
      // B starting at the shared side's far end: its edge from node 0 backwards is its last edge.
      {"the match at B's first node", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {1, -1}, {2, -1}, {2, 1}, {1, 1}},
       1, 2, 5},
      {"the same direction", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{5, 5}, {1, 0}, {1, 1}}, 1, 2, 2},
      {"nothing shared", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 0}, {4, 0}, {4, 1}}, 0, -9, -9},
      // An L around the square's corner shares its edges 2 and 3: only the first counts, its neighbour is
      // not examined.
      {"two consecutive edges", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}, {1, 1}},
       1, 2, 6},
      // The same square the other way round: every edge is common, every other one counts and the
      // outputs name the last one counted.
      {"the square reversed", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t edgeOfA = -9, edgeOfB = -9;
    EXPECT_EQ(StairFindCommonEdges(Outline(c.a), Outline(c.b), edgeOfA, edgeOfB), c.count);
    EXPECT_EQ(edgeOfA, c.edgeOfA);
    EXPECT_EQ(edgeOfB, c.edgeOfB);
  }
}

TEST(StairCommonEdges, ArcsMustMatch) {
  // A's edge 2 and B's edge 4 run between (1, 0) and (1, 1), each possibly bent.
  struct Case {
    const char* name;
    double sweepA;  // 0: straight
    double sweepB;
    int32_t count;
  };
  const Case cases[] = {
      {"both straight", 0, 0, 1},
      {"straight against an arc", 0, -0.5, 0},
      {"the same arc from both sides", 0.5, -0.5, 1},
      {"arcs bent the same way", 0.5, 0.5, 0},
      {"A's arc flatter than B's", 0.3, -0.5, 1},
      {"A's arc rounder than B's", 0.6, -0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StairElement a = Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    StairElement b = Outline({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    if (c.sweepA != 0) {
      a.arcs.SetSize(1);
      a.arcs[0].SetFromChord({1, 0}, {1, 1}, c.sweepA);
      a.arcIndex[1] = 0;
    }
    if (c.sweepB != 0) {
      b.arcs.SetSize(1);
      b.arcs[0].SetFromChord({1, 1}, {1, 0}, c.sweepB);
      b.arcIndex[3] = 0;
    }
    int32_t edgeOfA = 0, edgeOfB = 0;
    EXPECT_EQ(StairFindCommonEdges(a, b, edgeOfA, edgeOfB), c.count);
  }
}

// --- The stair's own frame -----------------------------------------------------------------------------

TEST(StairPlacement, MovesEveryElementIntoTheStairsFrame) {
  const int64_t blocks = GSRootTesting::LiveBlockCount();
  {
    // The first element's start edge runs from its left end (2, 1) to its right end (2, 3): the stair
    // walks towards -x.
    StairElementList.SetSize(2);
    StairElement& first = StairElementList[0];
    first = Outline({{2, 1}, {2, 3}, {0, 3}, {0, 1}});
    first.startEdge = 1;
    first.endEdge = 3;
    first.side1Edges.Insert(2, -1);
    first.side2Edges.Insert(4, -1);
    first.startPivot = {1, 1};
    first.endPivot = {0, 2};
    StairElement& second = StairElementList[1];
    second = Outline({{0, 3}, {-1, 3}, {-1, 1}, {0, 1}});
    second.arcs.SetSize(1);
    second.arcs[0].SetFromChord({-1, 3}, {-1, 1}, 1.0);
    second.arcIndex[1] = 0;
    const StairElement before = second;

    API_Coord origin{};
    double angle = 0;
    StairPlacementFromElements(origin, angle);
    EXPECT_EQ(origin.x, 2);
    EXPECT_EQ(origin.y, 1);
    EXPECT_NEAR(angle, kPi / 2, 1e-15);

    // In the stair's frame (x' = y - 1, y' = 2 - x): the first node at (0, 0), the start edge along +x.
    const auto frame = [](const API_Coord& p) { return API_Coord{p.y - 1, 2 - p.x}; };
    const API_Coord firstNodes[5] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    for (int32_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(first.nodes[i].x, firstNodes[i].x, 1e-12) << i;
      EXPECT_NEAR(first.nodes[i].y, firstNodes[i].y, 1e-12) << i;
    }
    EXPECT_NEAR(first.startPivot.x, 0, 1e-12);
    EXPECT_NEAR(first.startPivot.y, 1, 1e-12);
    EXPECT_NEAR(first.endPivot.x, 1, 1e-12);
    EXPECT_NEAR(first.endPivot.y, 2, 1e-12);
    for (int32_t i = 0; i < 5; ++i) {
      const API_Coord expected = frame(before.nodes[i]);
      EXPECT_NEAR(second.nodes[i].x, expected.x, 1e-12) << i;
      EXPECT_NEAR(second.nodes[i].y, expected.y, 1e-12) << i;
    }
    const API_Coord begin = frame(ArcBegin(before.arcs[0])), end = frame(ArcEnd(before.arcs[0]));
    EXPECT_NEAR(ArcBegin(second.arcs[0]).x, begin.x, 1e-9);
    EXPECT_NEAR(ArcBegin(second.arcs[0]).y, begin.y, 1e-9);
    EXPECT_NEAR(ArcEnd(second.arcs[0]).x, end.x, 1e-9);
    EXPECT_NEAR(ArcEnd(second.arcs[0]).y, end.y, 1e-9);
    EXPECT_NEAR(second.arcs[0].endAngle - second.arcs[0].beginAngle, 1.0, 1e-12);
    StairElementList.Clear();
  }
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks);

  // Without elements nothing moves; a start edge of no length gives angle 0.
  API_Coord origin{5, 5};
  double angle = 5;
  StairPlacementFromElements(origin, angle);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(angle, 0);
  StairElementList.SetSize(1);
  StairElementList[0] = Outline({{3, 4}, {3, 4}, {0, 0}});
  StairElementList[0].startEdge = 1;
  StairPlacementFromElements(origin, angle);
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(origin.y, 4);
  EXPECT_EQ(angle, 0);
  StairElementList.Clear();
}

}  // namespace
