// Boundary segments, their chaining, the polygon with arcs as chords, and the point and segment tests.
#include <gtest/gtest.h>

#include <cmath>

#include "common/geometry/ZR_Geometry.h"
#include "facade/geometry/Boundary.h"
#include "host/core/HostCore.h"
#include "host/dg/DGHost.h"
#include "tests/facade/RasterTestSupport.h"

using namespace FacadeTest;

namespace {

// Builds segment records by hand and passes them through the boundary functions, comparing the
// results with figures small enough to check on paper. Ownership decides the clean-up:
// SegmentsToPolygon consumes its list even when it fails, so there only the polygon is left to
// free, while a list given to ChainSegments is rearranged in place and still needs
// SegmentListFree. The polygon tests use the host fixture, and the chaining and classification
// tests run without it.
SegmentRecord Line(double x1, double y1, double x2, double y2, int32_t contour = 0) {
  SegmentRecord s;
  s.beginX = x1;
  s.beginY = y1;
  s.endX = x2;
  s.endY = y2;
  s.contour = contour;
  return s;
}

// Angles are in radians and the sweep is signed. Both end points are computed from the centre,
// radius and angles so that they agree with them: Arc(0, 0, 1, 0, ZR_HALF_PI) begins at (1, 0) and
// ends at (0, 1).
SegmentRecord Arc(double cx, double cy, double r, double begin, double sweep, int32_t contour = 0) {
  SegmentRecord s;
  s.isArc = 1;
  s.centreX = cx;
  s.centreY = cy;
  s.radius = r;
  s.beginAngle = begin;
  s.sweep = sweep;
  s.beginX = cx + r * std::cos(begin);
  s.beginY = cy + r * std::sin(begin);
  s.endX = cx + r * std::cos(begin + sweep);
  s.endY = cy + r * std::sin(begin + sweep);
  s.contour = contour;
  return s;
}

// The caller takes over the returned records and must free them or hand them to SegmentsToPolygon.
// EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value.
SegmentList ListOf(const std::vector<SegmentRecord>& records) {
  SegmentList list;
  for (const SegmentRecord& r : records)
    EXPECT_TRUE(SegmentListAppend(list, r));
  return list;
}

// The begin points in list order show both how the segments were ordered and which of them were
// turned round.
std::vector<std::pair<double, double>> Begins(const SegmentList& list) {
  std::vector<std::pair<double, double>> out;
  for (int32_t k = 0; k < list.count; ++k)
    out.emplace_back(list[k].beginX, list[k].beginY);
  return out;
}

}  // namespace

class BoundaryPolygons : public HostFixture {};

TEST_F(BoundaryPolygons, ACircleBecomesFortyOneNodes) {
  SegmentList list;
  // Each quarter circle contributes its begin node and nine nodes inside the arc, so node 10 is
  // the begin of the second quarter. Four times 10 plus the closing node makes 41.
  for (int q = 0; q < 4; ++q)
    ASSERT_TRUE(SegmentListAppend(list, Arc(5, 5, 2, q * ZR_HALF_PI, ZR_HALF_PI)));
  BoundaryPolygon polygon;
  ASSERT_EQ(SegmentsToPolygon(list, true, polygon), NoError);
  EXPECT_EQ(list.records, nullptr);  // consumed
  ASSERT_EQ(polygon.nodeCount, 41);
  const int32_t* kinds = polygon.Kinds();
  EXPECT_EQ(kinds[0], kNodeOrdinary);
  EXPECT_EQ(kinds[1], kNodeInArc);
  EXPECT_EQ(kinds[10], kNodeOrdinary);
  EXPECT_EQ(kinds[40], kNodeClosing);
  EXPECT_NEAR(polygon.Nodes()[40].x, polygon.Nodes()[0].x, 1e-12);
  EXPECT_NEAR(polygon.Nodes()[40].y, polygon.Nodes()[0].y, 1e-12);
  // The quarters meet at the circle's extreme points, so the box is exact although the arcs have
  // become chords: 5 - 2 = 3 and 5 + 2 = 7.
  EXPECT_NEAR(polygon.box.minX, 3, 1e-12);
  EXPECT_NEAR(polygon.box.maxY, 7, 1e-12);
  EXPECT_TRUE(PolygonIsClosed(kinds, polygon.kindCount, polygon.Nodes()));
  EXPECT_FALSE(PolygonSelfIntersects(polygon.nodeCount, polygon.Nodes(), kinds));
  BoundaryPolygonFree(polygon);
}

TEST_F(BoundaryPolygons, ContoursEndInClosingNodes) {
  // Two squares, the second a contour of its own; and an open chain, which does not close.
  SegmentList list = ListOf({Line(0, 0, 4, 0), Line(4, 0, 4, 4), Line(4, 4, 0, 4), Line(0, 4, 0, 0),
                             Line(1, 1, 2, 1, 1), Line(2, 1, 2, 2, 1), Line(2, 2, 1, 1, 1)});
  BoundaryPolygon polygon;
  ASSERT_EQ(SegmentsToPolygon(list, true, polygon), NoError);
  // Every segment gives its begin node and each contour adds a closing one: 4 + 1 for the first
  // and 3 + 1 for the second.
  ASSERT_EQ(polygon.nodeCount, 9);
  const std::vector<int32_t> kinds(polygon.Kinds(), polygon.Kinds() + 9);
  EXPECT_EQ(kinds, (std::vector<int32_t>{0, 0, 0, 0, -1, 0, 0, 0, -1}));
  EXPECT_EQ(FirstClosingNode(polygon.Kinds(), 9), 4);
  EXPECT_TRUE(PolygonIsClosed(polygon.Kinds(), 9, polygon.Nodes()));
  BoundaryPolygonFree(polygon);

  // This chain stops at (4, 4) and not at its start (0, 0). The conversion still succeeds, so a
  // caller has to ask PolygonIsClosed to find out.
  SegmentList open = ListOf({Line(0, 0, 4, 0), Line(4, 0, 4, 4)});
  ASSERT_EQ(SegmentsToPolygon(open, true, polygon), NoError);
  EXPECT_FALSE(PolygonIsClosed(polygon.Kinds(), polygon.kindCount, polygon.Nodes()));
  BoundaryPolygonFree(polygon);
}

TEST_F(BoundaryPolygons, AFailedAllocationShowsMessageOneAndFreesEveryList) {
  // Counted before any list exists, so that the comparison at the end covers the lists as well as
  // the polygon's blocks.
  const int64_t live = GSRootTesting::LiveBlockCount();
  SegmentList list = ListOf({Line(0, 0, 1, 0), Line(1, 0, 0, 1), Line(0, 1, 0, 0)});
  BoundaryPolygon polygon;
  for (int skip : {0, 1}) {  // the nodes, then the kinds
    // A fresh list is needed in each round because the conversion consumes it, and it is built
    // before the failure is set up so that its own allocations are not the ones that fail.
    SegmentList copy = ListOf({Line(0, 0, 1, 0), Line(1, 0, 0, 1), Line(0, 1, 0, 0)});
    GSRootTesting::AllocationFailure failure(skip);
    EXPECT_EQ(SegmentsToPolygon(copy, true, polygon), static_cast<GSErrCode>(0x81060002u));
    EXPECT_EQ(copy.records, nullptr);
    EXPECT_EQ(polygon.nodes, nullptr);
    EXPECT_EQ(polygon.kinds, nullptr);
  }
  SegmentListFree(list);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), live);
  // One alert for each of the two failed rounds.
  ASSERT_EQ(DGHost::Alerts().size(), 2u);
  EXPECT_EQ(DGHost::Alerts()[0].largeText, "Error: unable to allocate memory.");
  EXPECT_TRUE(HostCore::JournalContains("report \"Error: unable to allocate memory.\" with alert"));
}

TEST(BoundaryTests, SelfIntersection) {
  struct Case {
    const char* name;
    std::vector<API_Coord> nodes;
    bool crosses;
  };
  // Only a proper crossing or a shared stretch counts. The bow tie's diagonals cross at (2, 2),
  // and in the last case the edge from (3, 0) to (1, 0) lies on the edge from (0, 0) to (4, 0). A
  // node that merely touches an edge or another node does not count.
  const Case cases[] = {
      {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, false},
      {"bow tie", {{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}}, true},
      {"a node on another edge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}, {0, 0}}, false},
      {"two nodes meeting", {{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}, {0, 0}}, false},
      {"collinear overlap", {{0, 0}, {4, 0}, {4, 2}, {3, 0}, {1, 0}, {0, 2}, {0, 0}}, true},
  };
  for (const Case& c : cases) {
    // The nodes form one contour, so all kinds are 0 except the last, which marks the closing
    // node.
    std::vector<int32_t> kinds(c.nodes.size(), 0);
    kinds.back() = -1;
    EXPECT_EQ(PolygonSelfIntersects(static_cast<int32_t>(c.nodes.size()), c.nodes.data(), kinds.data()), c.crosses)
        << c.name;
  }
}

TEST(BoundaryTests, SegmentIntersections) {
  API_Coord p1{}, p2{};
  int32_t count = 0;
  // Collinear overlap: two points, the one nearer the first segment's start first.
  ASSERT_TRUE(IntersectSegments({0, 0}, {4, 0}, {6, 0}, {2, 0}, p1, p2, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(p1.x, 2);
  EXPECT_EQ(p2.x, 4);
  // The first segment runs from 4 down to 0, so the overlap from 1 to 3 is reported starting at 3.
  ASSERT_TRUE(IntersectSegments({4, 0}, {0, 0}, {1, 0}, {3, 0}, p1, p2, count));
  EXPECT_EQ(p1.x, 3);
  EXPECT_EQ(p2.x, 1);
  // End to end on one line, or touching a line with one end: nothing.
  EXPECT_FALSE(IntersectSegments({0, 0}, {1, 0}, {1, 0}, {2, 0}, p1, p2, count));
  EXPECT_FALSE(IntersectSegments({0, 0}, {2, 0}, {1, 0}, {1, 3}, p1, p2, count));
  // A crossing.
  ASSERT_TRUE(IntersectSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}, p1, p2, count));
  EXPECT_EQ(count, 1);
  EXPECT_NEAR(p1.x, 1, 1e-12);
  EXPECT_NEAR(p1.y, 1, 1e-12);
  // Parallel horizontal segments apart.
  EXPECT_FALSE(IntersectSegments({0, 0}, {2, 0}, {0, 1}, {2, 1}, p1, p2, count));
}

TEST(BoundaryTests, PointOnSegmentClasses) {
  struct Case {
    const char* name;
    API_Coord p, a, b;
    int32_t cls;
  };
  // What decides is the distance multiplied by the segment's length. 1e-6 beside length 100 gives
  // 1e-4 and is refused, while 5e-8 beside length 100 and 0.005 beside length 0.001 both give 5e-6
  // and are accepted.
  const Case cases[] = {
      {"at an end", {0, 0}, {0, 0}, {2, 0}, 1},
      {"inside", {1, 0}, {0, 0}, {2, 0}, 2},
      {"on the line beyond an end", {3, 0}, {0, 0}, {2, 0}, 0},
      {"beside a long segment", {50, 1e-6}, {0, 0}, {100, 0}, 0},
      {"within 1e-7 of a long one", {50, 5e-8}, {0, 0}, {100, 0}, 2},
      // The residual is not divided by the length: 0.005 beside a 0.001 segment still counts.
      {"beside a short segment", {0.0005, 0.005}, {0, 0}, {0.001, 0}, 2},
      {"vertical", {0, 1}, {0, 0}, {0, 2}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointOnSegmentClass(c.p, c.a, c.b), c.cls) << c.name;
    // The mode is the class asked for, so exactly one of the three modes is true for a point, mode
    // 0 being true for a point off the segment.
    for (int32_t mode : {0, 1, 2})
      EXPECT_EQ(PointOnSegment(mode, c.p, c.a, c.b), mode == c.cls) << c.name << " mode " << mode;
  }
}

TEST(BoundaryTests, PointInPolygonClasses) {
  // The six nodes of an L, without repeating the first: the range 0 to 5 is closed by the edge
  // from the last node back to the first.
  const std::vector<API_Coord> l = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
  const PolygonBox box{0, 0, 4, 4};
  struct Case {
    const char* name;
    API_Coord p;
    int32_t cls;
  };
  // The two points outside the L but inside its box differ in kind. From (3, 3) all nodes lie
  // between about 153 and 297 degrees, less than a half-turn. From (2, 2) no gap between node
  // directions exceeds a half-turn, so the angles alone cannot tell that it is outside.
  const Case cases[] = {
      {"inside the foot", {2, 0.5}, 4}, {"inside the stem", {0.5, 3}, 4}, {"in the notch", {2, 2}, 0},
      {"on a node", {1, 1}, 1},         {"on an edge", {2, 1}, 2},        {"outside the box", {5, 5}, 0},
      {"every node within a half-turn", {3, 3}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInPolygonClass(c.p, 0, 5, l.data(), box), c.cls) << c.name;
    EXPECT_EQ(PointInPolygon(4, c.p, 0, 5, l.data(), box), c.cls == 4) << c.name;
  }
  EXPECT_EQ(PointDirectionAngle(1, 0), 0);
  // Directions run from 0 up to a full turn, so the lower half-plane gives 1.25 and 1.5 times pi
  // where atan2 would give negative angles.
  EXPECT_NEAR(PointDirectionAngle(-1, -1), 1.25 * ZR_PI, 1e-12);
  EXPECT_EQ(PointDirectionAngle(0, -1), 1.5 * ZR_PI);
}

TEST(BoundaryChaining, TheTwoExamples) {
  // A(0,0) B(1,0) C(1,1) D(2,1)
  SegmentList list = ListOf({Line(1, 0, 1, 1), Line(1, 1, 2, 1), Line(0, 0, 1, 0)});
  // The bounds are inclusive indices. A-B stood last and has to move to the front, ahead of B-C
  // and C-D.
  ChainSegments(0, 2, list);
  EXPECT_EQ(Begins(list), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}}));
  EXPECT_TRUE(SegmentsConnected(0, 2, list));
  SegmentListFree(list);

  list = ListOf({Line(1, 1, 1, 0), Line(1, 1, 2, 1), Line(0, 0, 1, 0)});
  ChainSegments(0, 2, list);
  // The first segment already runs from C to B and keeps that direction, so the chain becomes
  // D-C-B-A and the other two segments are turned round.
  EXPECT_EQ(Begins(list), (std::vector<std::pair<double, double>>{{2, 1}, {1, 1}, {1, 0}}));
  // The last segment now ends at A, which shows that its end points were exchanged and not just
  // its place in the list.
  EXPECT_EQ(list[2].endX, 0);
  SegmentListFree(list);

  // An arc turned round keeps its points: begin angle moved to its end, sweep negated.
  SegmentRecord arc = Arc(0, 0, 1, 0, ZR_HALF_PI);
  TurnSegment(arc);
  EXPECT_NEAR(arc.beginAngle, ZR_HALF_PI, 1e-15);
  EXPECT_NEAR(arc.sweep, -ZR_HALF_PI, 1e-15);
  EXPECT_NEAR(arc.beginX, 0, 1e-15);
  EXPECT_NEAR(arc.endX, 1, 1e-15);
}

TEST(BoundaryChaining, SegmentsWhoseEndsMeetEndTheChaining) {
  // Two zero-length segments at one point made the chaining move them in front of each other for ever;
  // so did a whole-circle arc next to segments through its point.
  struct Case {
    const char* name;
    std::vector<SegmentRecord> segments;
  };
  const Case cases[] = {
      {"two zero-length segments", {Line(1, 1, 1, 1), Line(1, 1, 1, 1), Line(0, 0, 1, 1)}},
      {"a zero-length segment in a chain", {Line(0, 0, 1, 0), Line(1, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0, 0)}},
      {"a closed arc and lines through its point", {Arc(0, 0, 1, 0, ZR_TWO_PI), Line(1, 0, 3, 0), Line(3, 0, 1, 0),
                                                    Arc(0, 0, 1, 0, ZR_TWO_PI)}},
  };
  for (const Case& c : cases) {
    SegmentList list = ListOf(c.segments);
    ChainSegments(0, list.count - 1, list);  // returns
    // The call coming back at all is the main check; beyond that no segment may be lost or added.
    // The resulting order is left open.
    EXPECT_EQ(list.count, static_cast<int32_t>(c.segments.size())) << c.name;
    SegmentListFree(list);
  }
}
