/*
 * Exercises contours and the polygons made of them: building, area and orientation, boxes, point
 * location, relation, arcs, and the round trip through GDL point records. A contour holds nodes,
 * an arcIndex entry for each node and a list of arcs; entry i is -1 when the edge leaving node i
 * is straight, else the place of its arc in the list. Counter-clockwise contours have a negative
 * signed area, and GetSignedArea also sets the clockwise flag. Contour builds a straight contour
 * and BendEdge then puts an arc on one edge. The memory tests repeat the same steps, failing a
 * later allocation each time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include "common/geometry/ZR_HPoly.h"
#include "common/geometry/ZR_PointBox.h"
#include "common/geometry/ZR_Poly.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "tests/support/SplitMix.h"

namespace {

constexpr double kPi = ZR_PI;

ZR_List<API_Coord> Points(std::initializer_list<API_Coord> points) {
  ZR_List<API_Coord> list;
  for (const API_Coord& p : points)
    list.Insert(p, -1);
  return list;
}

ZR_Poly Contour(std::initializer_list<API_Coord> points) {
  ZR_Poly poly;
  // With true the contour closes from the last point back to the first, so callers need not repeat
  // the first point; if they do, the repeat is dropped.
  poly.SetFromCoords(Points(points), true);
  return poly;
}

ZR_Poly UnitSquare() { return Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }

// A contour whose edge i is the arc `arc` (the arc is appended and indexed).
void BendEdge(ZR_Poly& poly, int32_t edge, const ZR_Arc& arc) {
  // The index is taken before the insert, while the count still equals the slot the new arc will
  // get. The area is then measured for its side effect: a bend can change the orientation, and the
  // clockwise flag has to follow.
  poly.arcIndex[edge] = poly.arcs.GetCount();
  poly.arcs.Insert(arc, -1);
  poly.GetSignedArea();
}

// Runs run(k) with the k-th allocation failed, for k = 0, 1, ... until a run meets no failure; answers
// how many runs raised GS::OutOfMemoryException, and expects every run to free all it took.
template <typename Run>
int32_t RunWithEachAllocationFailed(Run run) {
  int32_t raised = 0;
  for (int32_t k = 0;; ++k) {
    // Counted before the run and again once its locals are gone, so a block kept by a raised or a
    // finished run shows as a difference.
    const int64_t blocks = GSRootTesting::LiveBlockCount();
    bool failed = false;
    {
      GSRootTesting::AllocationFailure failure(k, 1);
      try {
        run(k);
      } catch (const GS::OutOfMemoryException&) {
        ++raised;
      }
      // The guard starts with one failure to hand out, so a count of 0 means it was used. It is
      // read while the guard is still in scope. A run that meets the failure without raising is
      // thus not mistaken for the last one; it just does not add to the number raised.
      failed = GSRootDetail::failCount == 0;
    }
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks) << "allocation " << k;
    if (!failed)
      return raised;
  }
}

// A D shape: the edge from (0, -1) to (0, 1) bulges to the right around the origin.
ZR_Poly DShape() {
  ZR_Poly shape = Contour({{0, -1}, {0, 1}, {-2, 1}, {-2, -1}});
  ZR_Arc arc{};
  // Counter-clockwise about the origin from -π/2 to π/2, so the half disc adds π/2 to the 2 by 2
  // square.
  arc.SetFromPoints({0, -1}, {0, 1}, {0, 0}, false);
  BendEdge(shape, 0, arc);
  return shape;
}

TEST(PolyBuild, RepeatedFirstPointClosesOtherwiseCloseDecides) {
  ZR_Poly closed = Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  EXPECT_EQ(closed.GetNodeCount(), 4);
  EXPECT_EQ(closed.GetEdgeCount(), 4);
  EXPECT_TRUE(closed.IsValidClosed());

  ZR_Poly open;
  open.SetFromCoords(Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), false);
  EXPECT_EQ(open.GetNodeCount(), 4);
  // Four nodes left open have three edges, since none leads from the last node back to the first.
  EXPECT_EQ(open.GetEdgeCount(), 3);
  EXPECT_FALSE(open.IsValidClosed());

  ZR_Poly tooFew;
  // SetFromCoords leaves no nodes when asked to close a single point, whereas the constructor from
  // a span, tested below, keeps it as one node with one edge.
  tooFew.SetFromCoords(Points({{0, 0}}), true);
  EXPECT_EQ(tooFew.GetNodeCount(), 0);

  ZR_List<API_Coord3D> points3D;
  for (const API_Coord3D& p : {API_Coord3D{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 0, 2}})
    points3D.Insert(p, -1);
  ZR_Poly from3D;
  from3D.SetFromCoords3D(points3D, false);
  EXPECT_EQ(from3D.GetNodeCount(), 4);  // the last point differs in z: not a repeat
  EXPECT_EQ(from3D.GetEdgeCount(), 3);
}

TEST(PolyBuild, ContourMadeFromPointsIsStraightClosedWithTheFlagGetSignedAreaSets) {
  std::vector<std::vector<API_Coord>> cases = {
      {{0, 0}, {1, 0}, {1, 1}, {0, 1}},                                 // counter-clockwise
      {{0, 0}, {0, 1}, {1, 1}, {1, 0}},                                 // clockwise
      {{6.5e6, 2.1e6}, {6.5e6, 2.1e6 + 3}, {6.5e6 + 2, 2.1e6 + 1}},     // clockwise, far out
      {{0, 0}, {1, 1}, {2, 2}},                                         // no area
      {{3, 4}},                                                         // one point
      {},                                                               // none
  };
  // Slivers far from the origin whose area is within rounding of zero: summing without GetSignedArea's
  // base (heights from the origin) gives the other sign for about a quarter of them.
  SplitMix random(17);
  for (int32_t k = 0; k < 400; ++k) {
    std::vector<API_Coord> sliver;
    const int32_t n = 3 + static_cast<int32_t>(random.Next() % 6);
    for (int32_t i = 0; i < n; ++i) {
      const double t = random.Unit() * 50.0;
      // The points lie along a line of slope 0.7, off it by at most 5e-10. Doubles near 1.7e6 are
      // about 2.3e-10 apart, so the offset is some two steps and the sign of the area hangs on
      // rounding.
      sliver.push_back({4.3e6 + t, 1.7e6 + 0.7 * t + (random.Unit() - 0.5) * 1e-9});
    }
    cases.push_back(sliver);
  }
  int32_t clockwise = 0;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const std::vector<API_Coord>& points = cases[c];
    const ZR_Poly poly{std::span<const API_Coord>(points)};
    const int32_t n = static_cast<int32_t>(points.size());
    ASSERT_EQ(poly.GetNodeCount(), n) << c;
    ASSERT_EQ(poly.GetEdgeCount(), n) << c;
    EXPECT_EQ(poly.arcs.GetCount(), 0) << c;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(poly.nodes[i].x, points[static_cast<std::size_t>(i)].x) << c << " " << i;
      EXPECT_EQ(poly.nodes[i].y, points[static_cast<std::size_t>(i)].y) << c << " " << i;
      EXPECT_EQ(poly.arcIndex[i], -1) << c << " " << i;
    }
    ZR_Poly measured = poly;
    // The flag is first set to the opposite value, so the comparison can succeed only if
    // GetSignedArea really writes it.
    measured.clockwise = !poly.clockwise;
    measured.GetSignedArea();
    EXPECT_EQ(poly.clockwise, measured.clockwise) << c;
    clockwise += poly.clockwise ? 1 : 0;
  }
  // Guards the test data: of the 406 cases between 101 and 305 must be clockwise, so a constructor
  // that gave one fixed flag could not pass.
  EXPECT_GT(clockwise, 100);
  EXPECT_LT(clockwise, static_cast<int32_t>(cases.size()) - 100);
}

TEST(PolyArea, StraightContoursSumAsContoursWithArcsDoBitForBit) {
  // A contour without arcs is summed by a shorter path; an unused arc in the list sends the same edges
  // through the general one. Both must give the same bits: closed and open, odd and even counts, far out.
  SplitMix random(5);
  for (int32_t n = 1; n <= 9; ++n) {
    for (const bool close : {true, false}) {
      for (int32_t round = 0; round < 20; ++round) {
        ZR_List<API_Coord> points;
        for (int32_t i = 0; i < n; ++i)
          points.Insert({3.1e6 + random.Unit() * 40.0, -2.6e6 + random.Unit() * 40.0}, -1);
        ZR_Poly straight;
        straight.SetFromCoords(points, close);
        // A single point that is to be closed gives an empty contour, which has no area to
        // compare.
        if (straight.GetNodeCount() == 0)
          continue;
        ZR_Poly general = straight;
        general.arcs.Insert(ZR_Arc{0, 0, 1, 0, 1}, -1);
        const double expected = general.GetSignedArea();
        const double area = straight.GetSignedArea();
        // Comparing bytes also tells 0.0 from -0.0, which == would take as equal.
        EXPECT_EQ(std::memcmp(&area, &expected, sizeof area), 0) << n << " " << close << " " << round;
        EXPECT_EQ(straight.clockwise, general.clockwise) << n << " " << close << " " << round;
      }
    }
  }
}

TEST(PolyBuild, ContourAndPolygonMadeInPlaceRaiseWhenMemoryFails) {
  const std::vector<API_Coord> points = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  const std::span<const API_Coord> span(points);
  const int32_t raised = RunWithEachAllocationFailed([span](int32_t k) {
    const ZR_HPoly polygon(2, [span](int32_t) { return ZR_Poly(span); });
    EXPECT_EQ(polygon.GetCount(), 2) << k;
    EXPECT_EQ(polygon[1].GetNodeCount(), 4) << k;
    EXPECT_FALSE(polygon[1].clockwise) << k;
  });
  // The polygon's block and the two lists of each contour that hold points; the arc lists take no
  // block until an arc is added, so they have nothing to fail.
  EXPECT_EQ(raised, 5);
}

TEST(PolyBuild, ContourMadeFromPointsTakesItsArcBlockWhenAnArcIsAdded) {
  const std::vector<API_Coord> points = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  const int64_t before = GSRootTesting::LiveBlockCount();
  ZR_Poly made{std::span<const API_Coord>(points)};
  EXPECT_EQ(GSRootTesting::LiveBlockCount() - before, 2);  // nodes and arc indices only
  EXPECT_EQ(made.arcs.GetCount(), 0);
  ZR_Poly copy = made;
  // Starts with content of its own, so that the assignment has to replace existing lists and not
  // merely fill empty ones. Afterwards the three contours hold two blocks each, six in all.
  ZR_Poly assigned = UnitSquare();
  assigned = made;
  EXPECT_EQ(GSRootTesting::LiveBlockCount() - before, 6);
  // Bending the closing edge (node 3 to node 0) outward, counter-clockwise round (0.5, -0.5), widens
  // the box to the right and below.
  ZR_Arc arc{};
  // The arc runs from -3π/4 to π/4 and so passes the lowest and the rightmost point of its circle.
  // With a radius of about 0.707 the box reaches x = 1.207 and y = -1.207.
  arc.SetFromPoints({0, -1}, {1, 0}, {0.5, -0.5}, false);
  for (ZR_Poly* poly : {&made, &copy, &assigned}) {
    BendEdge(*poly, 3, arc);
    ASSERT_EQ(poly->arcs.GetCount(), 1);
    EXPECT_NE(poly->arcs.GetHandle(), nullptr);
    ZR_Box box;
    poly->GetBox(box);
    EXPECT_DOUBLE_EQ(box.xMin, -1.0);
    EXPECT_DOUBLE_EQ(box.yMax, 1.0);
    EXPECT_LT(box.yMin, -1.0);
    EXPECT_DOUBLE_EQ(box.xMax, arc.centreX + arc.radius);
    EXPECT_DOUBLE_EQ(box.yMin, arc.centreY - arc.radius);
  }
  EXPECT_EQ(GSRootTesting::LiveBlockCount() - before, 9);
  // A builder run on a made contour adds its arcs as on any other.
  ZR_Poly rebuilt{std::span<const API_Coord>(points)};
  ZR_List<ZR_CoordLong> gdl;
  made.ToGdlPoints(gdl, 0);
  rebuilt.FromGdlPoints(gdl, 0);
  EXPECT_EQ(rebuilt.arcs.GetCount(), 1);
  // Still four edges: FromGdlPoints replaces the straight edges the contour had and does not
  // append to them.
  EXPECT_EQ(rebuilt.GetEdgeCount(), 4);
}

TEST(PolyArea, SignAndFlagFollowOrientation) {
  ZR_Poly square = UnitSquare();
  EXPECT_DOUBLE_EQ(square.GetSignedArea(), -1.0);
  EXPECT_FALSE(square.clockwise);

  // The square is already counter-clockwise. Orient(0) leaves it so, Orient(1) makes it clockwise,
  // and Orient(2) makes it counter-clockwise again.
  square.Orient(0);
  EXPECT_FALSE(square.clockwise);
  square.Orient(1);
  EXPECT_TRUE(square.clockwise);
  // Reversing keeps node 0 in its place and turns round the order of the others.
  const API_Coord expected[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // nodes 0, 3, 2, 1
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(square.nodes[i].x, expected[i].x);
    EXPECT_EQ(square.nodes[i].y, expected[i].y);
  }
  EXPECT_DOUBLE_EQ(square.GetSignedArea(), 1.0);
  square.Orient(2);
  EXPECT_FALSE(square.clockwise);
  EXPECT_DOUBLE_EQ(square.GetSignedArea(), -1.0);
}

TEST(PolyArea, ArcEdgesAreMeasuredAlongChords) {
  // Half disc of radius 1: the chord from (1, 0) to (-1, 0) bent counter-clockwise over the top.
  ZR_Poly half = Contour({{1, 0}, {-1, 0}});
  ZR_Arc arc{};
  arc.SetFromPoints({1, 0}, {-1, 0}, {0, 0}, false);
  BendEdge(half, 0, arc);
  const double area = half.GetSignedArea();
  EXPECT_LT(area, 0.0);  // counter-clockwise
  EXPECT_NEAR(-area, kPi / 2, 2e-3);
  EXPECT_FALSE(half.clockwise);
}

TEST(PolyBox, ArcsWidenTheBox) {
  ZR_Poly half = Contour({{1, 0}, {-1, 0}});
  ZR_Arc arc{};
  arc.SetFromPoints({1, 0}, {-1, 0}, {0, 0}, false);  // from 0 to π, counter-clockwise
  BendEdge(half, 0, arc);
  ZR_Box box;
  half.GetBox(box);
  EXPECT_DOUBLE_EQ(box.yMax, arc.centreY + arc.radius);
  EXPECT_DOUBLE_EQ(box.yMin, 0.0);
  EXPECT_DOUBLE_EQ(box.xMin, -1.0);
  EXPECT_DOUBLE_EQ(box.xMax, 1.0);

  ZR_Poly empty;
  // The box still holds the bounds of the half disc, so the zeros checked below must have been
  // written by this call.
  empty.GetBox(box);
  EXPECT_EQ(box.xMin, 0.0);
  EXPECT_EQ(box.yMax, 0.0);
}

TEST(PolyBox, PointBoxKeepsTheBoundsOfThePlainMinAndMaxBitForBit) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  const std::vector<std::vector<API_Coord>> runs = {
      {{0.0, -0.0}, {-0.0, 0.0}, {0.0, -0.0}},  // of +0 and -0 a bound keeps the one it had
      {{-0.0, 0.0}, {0.0, -0.0}},
      {{1, 2}, {nan, 3}, {-1, nan}, {4, -5}},  // a NaN never replaces a number
      {{nan, nan}, {1, 2}, {-3, 4}},           // a NaN bound stays NaN
      {{-inf, 1}, {2, inf}, {3, -4}},
      {{5, 5}},
  };
  // Values are compared by their bits because == finds a NaN unequal to itself and cannot tell +0
  // from -0.
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::vector<API_Coord>& run = runs[r];
    for (const bool fromFirst : {true, false}) {
      // The two starts treat a leading NaN differently. A box begun at a NaN point keeps NaN as
      // its bound, while one begun at the infinities passes over it and takes the first real
      // number.
      ZR_Box plain = fromFirst ? ZR_Box{run[0].x, run[0].y, run[0].x, run[0].y} : ZR_Box{inf, inf, -inf, -inf};
      for (std::size_t i = fromFirst ? 1 : 0; i < run.size(); ++i) {
        // The order of the arguments matters: std::min and std::max return the first one on a tie
        // or when a NaN is involved, so the bound so far has to come first.
        plain.xMin = std::min(plain.xMin, run[i].x);
        plain.yMin = std::min(plain.yMin, run[i].y);
        plain.xMax = std::max(plain.xMax, run[i].x);
        plain.yMax = std::max(plain.yMax, run[i].y);
      }
      ZR_PointBox box = fromFirst ? ZR_PointBox(run[0]) : ZR_PointBox(ZR_Box{inf, inf, -inf, -inf});
      // The run of one point passes a count of 0 here, which must leave the box as it was.
      if (fromFirst)
        box.Add(run.data() + 1, run.size() - 1);
      else
        box.Add(run.data(), run.size());
      const ZR_Box got = box.Box();
      EXPECT_EQ(bits(got.xMin), bits(plain.xMin)) << r << fromFirst;
      EXPECT_EQ(bits(got.yMin), bits(plain.yMin)) << r << fromFirst;
      EXPECT_EQ(bits(got.xMax), bits(plain.xMax)) << r << fromFirst;
      EXPECT_EQ(bits(got.yMax), bits(plain.yMax)) << r << fromFirst;
    }
  }
}

TEST(PolyBox, EveryNodeCountsOpenOrClosedAndOnlyArcsOfItsEdgesWiden) {
  struct Case {
    const char* name;
    std::vector<API_Coord> points;
    bool close;
    ZR_Box expected;
  };
  // In the open case of four nodes there are three edges, and the last node, (4, -2), starts none
  // of them. It holds both xMax and yMin, so a box taken from edge starts alone would miss it.
  const Case cases[] = {
      {"closed, extremes at the first and last nodes", {{-3, 5}, {0, 0}, {1, 1}, {4, -2}}, true, {-3, -2, 4, 5}},
      {"open, extremes at the ends", {{-3, 5}, {0, 0}, {1, 1}, {4, -2}}, false, {-3, -2, 4, 5}},
      {"open, two nodes", {{2, 7}, {-1, 3}}, false, {-1, 3, 2, 7}},
  };
  for (const Case& c : cases) {
    ZR_List<API_Coord> list;
    for (const API_Coord& p : c.points)
      list.Insert(p, -1);
    ZR_Poly poly;
    poly.SetFromCoords(list, c.close);
    ZR_Box box;
    poly.GetBox(box);
    EXPECT_EQ(box.xMin, c.expected.xMin) << c.name;
    EXPECT_EQ(box.yMin, c.expected.yMin) << c.name;
    EXPECT_EQ(box.xMax, c.expected.xMax) << c.name;
    EXPECT_EQ(box.yMax, c.expected.yMax) << c.name;
  }
  // Arcs listed but not used by any edge do not widen the box.
  ZR_Poly square = UnitSquare();
  ZR_Arc far{};
  far.SetFromPoints({10, 0}, {-10, 0}, {0, 0}, false);
  square.arcs.Insert(far, -1);
  ZR_Box box;
  square.GetBox(box);
  EXPECT_EQ(box.xMax, 1.0);
  // Had the unused half circle of radius 10 counted, yMax would be 10.
  EXPECT_EQ(box.yMax, 1.0);
}

// Expected answer for one point: where is 1 inside, 0 on the boundary and -1 outside. The edge is
// numbered from 1, with 0 when the point is not on the boundary. At a node the lower-numbered of
// its two edges is expected, so node 0, shared by edges 4 and 1, gives 1.
struct LocateCase {
  const char* name;
  API_Coord p;
  int32_t where;
  int32_t edge;
};

TEST(PolyLocate, SquareTable) {
  const ZR_Poly square = UnitSquare();
  const LocateCase cases[] = {
      {"node 1", {1, 0}, 0, 1},
      {"node 0", {0, 0}, 0, 1},
      {"node 2", {1, 1}, 0, 2},
      {"middle of the top edge", {0.5, 1}, 0, 3},
      {"middle of the left edge", {0, 0.5}, 0, 4},
      {"centre", {0.5, 0.5}, 1, 0},
      {"beside, at the height of a vertex", {2, 1}, -1, 0},
      {"left, at the height of a vertex", {-1, 0}, -1, 0},
      {"far below", {0.5, -3}, -1, 0},
  };
  for (const LocateCase& c : cases) {
    // No case expects -7, so a call that failed to write the edge would be noticed, also where 0
    // is expected.
    int32_t edge = -7;
    EXPECT_EQ(square.LocatePoint(c.p, edge, 1e-7), c.where) << c.name;
    EXPECT_EQ(edge, c.edge) << c.name;
  }
  int32_t edge = 0;
  EXPECT_EQ(ZR_Poly().LocatePoint({0, 0}, edge, 1e-7), -1);
}

TEST(PolyLocate, RayThroughAVertexCountsOnce) {
  // A diamond: the ray from the centre passes through the right vertex.
  const ZR_Poly diamond = Contour({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
  int32_t edge = 0;
  EXPECT_EQ(diamond.LocatePoint({0, 0}, edge, 1e-7), 1);
  // From here the ray meets both the left and the right vertex. Each must count once, making two
  // crossings and so outside.
  EXPECT_EQ(diamond.LocatePoint({-2, 0}, edge, 1e-7), -1);
}

TEST(PolyRelate, NestedSharedAndDisjointSquares) {
  const ZR_Poly big = Contour({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  const ZR_Poly small = Contour({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
  double tol = 1e-7;
  // Begins as true so that the false expected after the first call has to be written by it.
  bool touching = true;
  // The answer is 1 when the argument lies inside this contour, 2 for the reverse and -1 when the
  // two are apart. The pointer for touching may be null, as a later call shows.
  EXPECT_EQ(big.RelateTo(small, tol, &touching), 1);
  EXPECT_FALSE(touching);
  EXPECT_EQ(small.RelateTo(big, tol, &touching), 2);

  // Squares sharing the edge x = 4.
  const ZR_Poly startsOnBig = Contour({{4, 0}, {8, 0}, {8, 4}, {4, 4}});
  // The same square as startsOnBig, listed from another node. The answer depends on where node 0
  // lies: here it is away from big and gives 0, while a node 0 on the shared edge gives 1.
  const ZR_Poly startsAway = Contour({{8, 0}, {8, 4}, {4, 4}, {4, 0}});
  EXPECT_EQ(big.RelateTo(startsAway, tol, &touching), 0);
  EXPECT_TRUE(touching);
  EXPECT_EQ(big.RelateTo(startsAway, tol, nullptr), 0);
  EXPECT_EQ(big.RelateTo(startsOnBig, tol, &touching), 1);  // its node 0 lies on big's boundary

  const ZR_Poly apart = Contour({{10, 10}, {11, 10}, {11, 11}});
  EXPECT_EQ(big.RelateTo(apart, tol, &touching), -1);
  EXPECT_EQ(big.RelateTo(ZR_Poly(), tol, &touching), -1);
}

TEST(PolyEdges, ByOneBasedNumber) {
  ZR_Poly square = UnitSquare();
  ZR_Arc arc{};
  arc.SetFromChord({1, 0}, {1, 1}, kPi / 2);
  // BendEdge counts edges from 0 and the edge getters count from 1, so this bends the edge that
  // they call 2.
  BendEdge(square, 1, arc);
  API_Coord p;
  square.GetEdgeStart(p, 2);
  EXPECT_EQ(p.x, 1.0);
  EXPECT_EQ(p.y, 0.0);
  // Edge 4 is the closing edge, so its end wraps round to node 0.
  square.GetEdgeEnd(p, 4);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 0.0);
  ZR_Arc out{};
  square.GetEdgeArc(out, 2);
  EXPECT_DOUBLE_EQ(out.radius, arc.radius);
  // The variable still holds the arc of edge 2, so a straight edge must actively empty it.
  square.GetEdgeArc(out, 1);
  EXPECT_TRUE(out.IsEmpty());
  square.GetEdgeArc(out, 6);  // wraps to edge 2
  EXPECT_FALSE(out.IsEmpty());
}

TEST(PolyOrient, ArcsChangeDirectionWithTheContour) {
  ZR_Poly square = UnitSquare();
  ZR_Arc arc{};
  arc.SetFromChord({1, 0}, {1, 1}, kPi / 2);
  BendEdge(square, 1, arc);
  const double before = square.GetSignedArea();
  square.Orient(1);
  EXPECT_NEAR(square.GetSignedArea(), -before, 1e-12);
  // The bent edge is now edge 3 (from (1, 1) to (1, 0)) and turns clockwise.
  ZR_Arc reversed{};
  // With n edges counted from 0, edge i becomes n - 1 - i after the reversal: 1 becomes 2, which
  // is number 3 here. The sweep keeps its size and changes its sign.
  square.GetEdgeArc(reversed, 3);
  EXPECT_NEAR(reversed.endAngle - reversed.beginAngle, -kPi / 2, 1e-12);
}

TEST(ArcBuilders, PointsThreePointsAndChord) {
  ZR_Arc arc{};
  // The angles are not reduced to one turn: the end minus the beginning carries both the sweep and
  // its direction. Clockwise from 0 to the point at π/2 therefore ends at π/2 - 2π, or -3π/2.
  arc.SetFromPoints({1, 0}, {0, 1}, {0, 0}, true);
  EXPECT_DOUBLE_EQ(arc.beginAngle, 0.0);
  EXPECT_DOUBLE_EQ(arc.endAngle, kPi / 2 - ZR_TWO_PI);
  arc.SetFromPoints({0, 1}, {1, 0}, {0, 0}, false);
  EXPECT_DOUBLE_EQ(arc.endAngle, ZR_TWO_PI);
  // Ends almost where it begins, which gives an empty arc rather than a tiny one or nearly a full
  // turn.
  arc.SetFromPoints({1, 0}, {1, 1e-7}, {0, 0}, false);
  EXPECT_TRUE(arc.IsEmpty());

  // Through a third point below: counter-clockwise from π to 2π; above: clockwise from π to 0.
  arc.SetFromThreePoints({-1, 0}, {1, 0}, {0, -1}, nullptr);
  EXPECT_DOUBLE_EQ(arc.beginAngle, kPi);
  EXPECT_DOUBLE_EQ(arc.endAngle, ZR_TWO_PI);
  arc.SetFromThreePoints({-1, 0}, {1, 0}, {0, 1}, nullptr);
  EXPECT_DOUBLE_EQ(arc.endAngle, 0.0);
  const bool clockwise = true;
  // A given direction overrides the third point. The point below would ask for counter-clockwise,
  // ending at 2π, but clockwise ends at 0.
  arc.SetFromThreePoints({-1, 0}, {1, 0}, {0, -1}, &clockwise);
  EXPECT_DOUBLE_EQ(arc.endAngle, 0.0);

  // For a half turn the centre is the middle of the chord and the radius is half its length.
  arc.SetFromChord({1, 0}, {-1, 0}, kPi);
  EXPECT_DOUBLE_EQ(arc.centreX, 0.0);
  EXPECT_DOUBLE_EQ(arc.radius, 1.0);
  arc.SetFromChord({1, 0}, {0, 1}, kPi / 2);  // centre left of the chord
  EXPECT_NEAR(arc.centreX, 0.0, 1e-12);
  EXPECT_NEAR(arc.centreY, 0.0, 1e-12);
  API_Coord mid;
  arc.GetMidPoint(mid);
  EXPECT_NEAR(mid.x, std::sqrt(0.5), 1e-12);
  double tol = 1e-7;
  EXPECT_TRUE(arc.ContainsPoint(mid, tol));
  // This point is on the circle, but its angle π lies outside the arc's range from 0 to π/2.
  EXPECT_FALSE(arc.ContainsPoint({-1, 0}, tol));
  arc.SetFromChord({1, 0}, {0, 1}, 1e-6);
  EXPECT_TRUE(arc.IsEmpty());
}

TEST(ArcPoints, StepsOnTheSharedGrid) {
  ZR_Arc arc{};
  arc.centreX = 0;
  arc.centreY = 0;
  arc.radius = 1;
  arc.beginAngle = 0;
  arc.endAngle = kPi / 2;
  ZR_Poly poly;
  // The start of the arc is not appended but its end is, so a quarter circle in steps of π/8 gives
  // four nodes, not five. The caller has to supply the start node if it needs one.
  poly.AppendArcPoints(arc, kPi / 8);
  ASSERT_EQ(poly.GetNodeCount(), 4);
  const double angles[] = {kPi / 8, kPi / 4, 3 * kPi / 8, kPi / 2};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(poly.nodes[i].x, std::cos(angles[i]), 1e-12);
    EXPECT_NEAR(poly.nodes[i].y, std::sin(angles[i]), 1e-12);
    EXPECT_EQ(poly.arcIndex[i], -1);
  }

  // A requested step of 0.3 uses π/16: seven grid points, then the end.
  ZR_Poly finer;
  // A step of π/8, about 0.393, would be longer than asked for, so the finer π/16, about 0.196, is
  // taken.
  finer.AppendArcPoints(arc, 0.3);
  ASSERT_EQ(finer.GetNodeCount(), 8);
  EXPECT_NEAR(std::atan2(finer.nodes[0].y, finer.nodes[0].x), kPi / 16, 1e-12);
  EXPECT_NEAR(std::atan2(finer.nodes[6].y, finer.nodes[6].x), 7 * kPi / 16, 1e-12);

  // Clockwise, from π/2 down to 0, on the same grid.
  std::swap(arc.beginAngle, arc.endAngle);
  ZR_Poly down;
  // The inner points are again 3π/8, π/4 and π/8, as in the upward direction; what differs is
  // their order and the end, which is now the point at angle 0.
  down.AppendArcPoints(arc, kPi / 8);
  ASSERT_EQ(down.GetNodeCount(), 4);
  EXPECT_NEAR(std::atan2(down.nodes[0].y, down.nodes[0].x), 3 * kPi / 8, 1e-12);
  EXPECT_NEAR(down.nodes[3].x, 1.0, 1e-12);
}

TEST(ArcSegmentation, ClosedContourStaysClosed) {
  ZR_Poly half = Contour({{1, 0}, {-1, 0}});
  ZR_Arc arc{};
  arc.SetFromPoints({1, 0}, {-1, 0}, {0, 0}, false);
  BendEdge(half, 0, arc);
  ZR_Poly out;
  half.SegmentArcs(out, 12, 0.0);
  // 12 segments of π/12: π/16 is the grid, so 15 grid points, the end (-1, 0), then (1, 0) dropped.
  EXPECT_TRUE(out.arcs.GetCount() == 0);
  EXPECT_EQ(out.GetEdgeCount(), out.GetNodeCount());
  EXPECT_EQ(out.GetNodeCount(), 1 + 15 + 1);
  // The chords enclose 8 sin(π/16), about 1.561, against 1.571 for the true half disc, so a
  // tolerance of 0.02 leaves room for them.
  EXPECT_NEAR(-out.GetSignedArea(), kPi / 2, 0.02);

  ZR_Poly untouched;
  // With a segment count of -1 nothing is written and the output stays empty.
  half.SegmentArcs(untouched, -1, 0.001);
  EXPECT_EQ(untouched.GetNodeCount(), 0);
}

TEST(GdlPoints, TriangleRoundTripsInEveryMode) {
  const ZR_Poly triangle = Contour({{0, 0}, {4, 0}, {0, 3}});
  // Indexed by mode: the code that a plain node is given in modes 0, 1 and 2.
  const int32_t pointCode[] = {15, 0, 15};
  for (int32_t mode = 0; mode <= 2; ++mode) {
    ZR_List<ZR_CoordLong> points;
    triangle.ToGdlPoints(points, mode);
    ASSERT_EQ(points.GetCount(), 4) << "mode " << mode;
    for (int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(points[i].code, pointCode[mode]) << "mode " << mode;
    // The fourth record closes the run. It repeats the first node under code -1, and reading the
    // records back must not turn it into a fourth node.
    EXPECT_EQ(points[3].code, -1);
    EXPECT_EQ(points[3].x, 0.0);

    ZR_Poly back;
    back.FromGdlPoints(points, mode);
    ASSERT_EQ(back.GetNodeCount(), 3) << "mode " << mode;
    EXPECT_EQ(back.GetEdgeCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(back.nodes[i].x, triangle.nodes[i].x);
      EXPECT_EQ(back.nodes[i].y, triangle.nodes[i].y);
    }
    EXPECT_EQ(back.clockwise, triangle.clockwise);
  }
}

TEST(GdlPoints, ArcsRoundTripInEveryMode) {
  ZR_Poly shape = DShape();
  for (int32_t mode = 0; mode <= 2; ++mode) {
    ZR_List<ZR_CoordLong> points;
    shape.ToGdlPoints(points, mode);
    ZR_Poly back;
    back.FromGdlPoints(points, mode);
    ASSERT_EQ(back.GetNodeCount(), 4) << "mode " << mode;
    ASSERT_EQ(back.arcs.GetCount(), 1) << "mode " << mode;
    EXPECT_EQ(back.arcIndex[0], 0);
    // The sweep is compared and not the two angles, since adding a full turn to both describes the
    // same arc.
    EXPECT_NEAR(back.arcs[0].endAngle - back.arcs[0].beginAngle, kPi, 1e-9) << "mode " << mode;
    EXPECT_NEAR(back.GetSignedArea(), shape.GetSignedArea(), 1e-9) << "mode " << mode;
  }
  ZR_List<ZR_CoordLong> mode0;
  shape.ToGdlPoints(mode0, 0);
  // In mode 0 the arc shows in the first three records: the start node's code has 64 added, and
  // records with codes 900 and 3015 follow.
  EXPECT_EQ(mode0[0].code, 15 + 64);
  EXPECT_EQ(mode0[1].code, 900);
  EXPECT_EQ(mode0[2].code, 3015);
}

TEST(GdlPoints, RunningOutOfMemoryRaisesAndNeverLeavesAContourIndexingPastItsArcs) {
  // Every allocation of the arc round trip failed in turn: each step raises or gives its whole result,
  // and nothing leaks. Before, a failed arc insert left an index one past the arc list.
  ZR_Poly shape = DShape();
  for (int32_t mode = 0; mode <= 2; ++mode) {
    const int32_t raised = RunWithEachAllocationFailed([&shape, mode](int32_t k) {
      // Everything built from here on is local to the run, so an exception thrown at any step
      // destroys it all before the blocks are counted. The source shape is made outside, and its
      // own allocations are not among those failed.
      ZR_List<ZR_CoordLong> points;
      shape.ToGdlPoints(points, mode);
      ASSERT_EQ(points[points.GetCount() - 1].code, -1) << mode << " " << k;
      ZR_Poly back;
      back.FromGdlPoints(points, mode);
      ASSERT_EQ(back.GetNodeCount(), 4) << mode << " " << k;
      ASSERT_EQ(back.arcs.GetCount(), 1) << mode << " " << k;
      EXPECT_EQ(back.arcIndex[0], 0) << mode << " " << k;
      EXPECT_NEAR(back.GetSignedArea(), shape.GetSignedArea(), 1e-9) << mode << " " << k;
      ZR_Poly segmented;
      back.SegmentArcs(segmented, 8, 0.0);
      EXPECT_EQ(segmented.GetNodeCount(), segmented.GetEdgeCount()) << mode << " " << k;
      // More nodes than the original four show that the arc was really cut into points.
      EXPECT_GT(segmented.GetNodeCount(), 4) << mode << " " << k;
      ZR_HPoly polygon;
      polygon.FromGdlPoints(points, mode);
      ASSERT_EQ(polygon.GetCount(), 1) << mode << " " << k;
      EXPECT_EQ(polygon[0].arcs.GetCount(), 1) << mode << " " << k;
    });
    // Makes sure that failures did reach the code; without this a loop that met none would pass
    // unnoticed.
    EXPECT_GT(raised, 0) << mode;
  }
}

TEST(GdlPoints, LastArcEdgeGetsAnEndRecordInMode2) {
  ZR_Poly shape = Contour({{-2, 1}, {-2, -1}, {0, -1}, {0, 1}});
  ZR_Arc arc{};
  arc.SetFromPoints({0, 1}, {-2, 1}, {-1, 1}, false);
  BendEdge(shape, 3, arc);
  ZR_List<ZR_CoordLong> points;
  shape.ToGdlPoints(points, 2);
  const int32_t n = points.GetCount();
  // Four nodes, three records for the arc on the closing edge and the closing record, which
  // repeats node 0 at x = -2.
  ASSERT_EQ(n, 4 + 3 + 1);
  EXPECT_EQ(points[n - 2].code, 3015);
  EXPECT_EQ(points[n - 1].code, -1);
  EXPECT_EQ(points[n - 1].x, -2.0);
}

TEST(HPolyFromGdlPoints, RunsBecomeContours) {
  ZR_List<ZR_CoordLong> points;
  // A record with code -1 ends a contour and repeats its first point, so runs of five and four
  // records give four and three nodes.
  for (const ZR_CoordLong& r : {ZR_CoordLong{0, 0, 15}, {4, 0, 15}, {4, 4, 15}, {0, 4, 15}, {0, 0, -1},
                                ZR_CoordLong{1, 1, 15}, {2, 1, 15}, {2, 2, 15}, {1, 1, -1}})
    points.Insert(r, -1);
  ZR_HPoly polygon;
  polygon.FromGdlPoints(points, 2);
  ASSERT_EQ(polygon.GetCount(), 2);
  EXPECT_EQ(polygon[0].GetNodeCount(), 4);
  EXPECT_EQ(polygon[1].GetNodeCount(), 3);

  ZR_HPoly empty;
  // An empty list still leaves one contour, without nodes, so polygon[0] can be read afterwards.
  empty.FromGdlPoints(ZR_List<ZR_CoordLong>(), 2);
  ASSERT_EQ(empty.GetCount(), 1);
  EXPECT_EQ(empty[0].GetNodeCount(), 0);
}

TEST(HPolyCopies, AreDeep) {
  ZR_HPoly a;
  // A default polygon already has one contour, which is why it can be assigned to without adding
  // one first.
  a[0] = UnitSquare();
  ZR_HPoly b = a;
  b[0].nodes[0].x = 42;
  EXPECT_EQ(a[0].nodes[0].x, 0.0);
  ZR_List<ZR_HPoly> list;
  list.Insert(a, -1);
  // The list holds its own copy, so a change made through it must not reach the polygon that was
  // inserted.
  list[0][0].nodes[1].x = 7;
  EXPECT_EQ(a[0].nodes[1].x, 1.0);
}

}  // namespace
