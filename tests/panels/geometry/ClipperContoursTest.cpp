// Outline point lists, clipper contours and element outlines.
#include "tests/panels/OutlineTestSupport.h"
#include "tests/panels/PanelsSession.h"

#include <cmath>

#include "panels/geometry/ClipperContours.h"
#include "panels/geometry/OutlinePoints.h"

namespace {

using outline_test::Codes;
using outline_test::Contour;
using outline_test::Points;

const double kR = std::sqrt(0.5);

// The codes tell the entries apart: 15 is an ordinary vertex, 900 an arc's centre, 3015 first a
// point on the arc and then its end, and -1 the entry that closes a contour.
TEST(OutlineLists, CopyingContours) {
  const ZR_List<ZR_CoordLong> open = Points({{0, 0, 15}, {1, 0, 15}, {1, 1, 15}});
  ZR_List<ZR_CoordLong> out;
  EXPECT_FALSE(CopyContour(open, out, 1, false));
  EXPECT_EQ(out.GetCount(), 0);
  CopyFirstContour(open, out, true);
  EXPECT_EQ(out.GetCount(), 3);

  // A contour whose last edge is an arc ending on its first vertex, then a square hole.
  const ZR_List<ZR_CoordLong> two = Points({{1, 0, 15}, {0, 0, 900}, {0, 1, 3015}, {1, 0, 3015}, {1, 0, -1},
                                            {5, 5, 15}, {6, 5, 15}, {6, 6, 15}, {5, 5, -1}});
  // Contours are numbered from 1. The first has five entries but copies as four: its arc already
  // ends on (1,0), so the -1 entry repeating that point is dropped. The second ends in a straight
  // edge and needs its -1 entry as the end of that edge.
  ASSERT_TRUE(CopyContour(two, out, 1, true));
  EXPECT_EQ(Codes(out), (std::vector<int32_t>{15, 900, 3015, 3015}));
  ASSERT_TRUE(CopyContour(two, out, 2, true));
  EXPECT_EQ(Codes(out), (std::vector<int32_t>{15, 15, 15, -1}));
  EXPECT_FALSE(CopyContour(two, out, 3, false));
  int32_t first = 0, last = 0;
  // The range is zero-based and includes both ends: contour 1 fills entries 0 to 4, so contour 2
  // runs from 5 to its -1 entry at 8.
  ASSERT_TRUE(ContourRange(two, 2, first, last));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 8);
  EXPECT_FALSE(ContourRange(two, 3, first, last));
}

TEST(ClipperContours, AQuarterCircleInSixtySegments) {
  const ZR_List<ZR_CoordLong> arc = Points({{1, 0, 15}, {0, 0, 900}, {kR, kR, 3015}, {0, 1, 3015}});
  Poly2D poly;
  // The segment count applies to the arc itself, not to a full turn: this quarter circle gets 60
  // chords of 1.5 degrees, which puts vertex 30 at 45 degrees.
  PointsToPoly2D(poly, arc, false, false, 60);
  ASSERT_EQ(poly.count, 61);  // start, 59 between, end
  for (int32_t i = 0; i < poly.count; ++i)
    EXPECT_NEAR(std::hypot(poly.vertices[i].x, poly.vertices[i].y), 1.0, 1e-12) << i;
  EXPECT_NEAR(poly.vertices[30].x, kR, 1e-12);
  EXPECT_FALSE(poly.closed);
  EXPECT_EQ(Poly2DArea(poly), 0.0);
}

TEST(ClipperContours, AnArcClosingPairIsDroppedAndTheArcRunsToTheFirstVertex) {
  // A half disc: the straight edge from (-1,0) to (1,0), then the arc back over the top.
  const ZR_List<ZR_CoordLong> half = Points({{-1, 0, 15}, {1, 0, 15}, {0, 0, 900}, {0, 1, 3015}, {-1, 0, 3015},
                                             {-1, 0, -1}});
  ZR_List<Poly2D> polys;
  PointsToPoly2DList(half, polys, false, 60);
  ASSERT_EQ(polys.GetCount(), 1);
  EXPECT_EQ(polys[0].count, 61);  // (-1,0), (1,0) and 59 points on the arc; the end is the first vertex
  EXPECT_FALSE(polys[0].hole);
  // The contour runs counter-clockwise, so its area is negative and the sign is removed first.
  // Sixty chords of 3 degrees enclose 30 * sin(3 degrees) = 1.57008, about 0.0007 below pi / 2,
  // which the tolerance of 1e-3 has to allow.
  EXPECT_NEAR(std::fabs(Poly2DArea(polys[0])), M_PI / 2, 1e-3);
}

TEST(ClipperContours, AreaSignAndListComparison) {
  EXPECT_EQ(Poly2DArea(Contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}})), 1.0);
  EXPECT_EQ(Poly2DArea(Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}})), -1.0);
  EXPECT_EQ(Poly2DArea(Contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false)), 0.0);

  // The square in b is the one in a started two vertices later, which must not matter. In c one
  // coordinate is off by 0.0001, which must, so any tolerance in the comparison has to stay below
  // that.
  ZR_List<Poly2D> a, b, c;
  a.Insert(Contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), -1);
  b.Insert(Contour({{1, 1}, {1, 0}, {0, 0}, {0, 1}}), -1);
  c.Insert(Contour({{1, 1}, {1, 0}, {0, 0.0001}, {0, 1}}), -1);
  EXPECT_TRUE(Poly2DListsEqual(a, b, true));
  EXPECT_FALSE(Poly2DListsEqual(a, c, true));
  b[0].hole = true;
  EXPECT_FALSE(Poly2DListsEqual(a, b, true));
  EXPECT_TRUE(Poly2DListsEqual(a, b, false));
  EXPECT_TRUE(Poly2DListsEqual(ZR_List<Poly2D>(), ZR_List<Poly2D>(), true));
  EXPECT_FALSE(Poly2DListsEqual(a, ZR_List<Poly2D>(), true));
}

TEST(ClipperContours, SelfCrossing) {
  // Edges (0,0)-(2,2) and (2,0)-(0,2) cross at (1,1). The same corners in convex order must not
  // count as crossing, although neighbouring edges share their end points.
  ZR_List<ZR_CoordLong> eight = Points({{0, 0, 15}, {2, 2, 15}, {2, 0, 15}, {0, 2, 15}, {0, 0, -1}});
  ZR_List<ZR_CoordLong> convex = Points({{0, 0, 15}, {2, 0, 15}, {2, 2, 15}, {0, 2, 15}, {0, 0, -1}});
  EXPECT_TRUE(OutlineSelfIntersects(eight));
  EXPECT_FALSE(OutlineSelfIntersects(convex));
  // An arc that bulges across another edge crosses it; the list comes back as it was.
  ZR_List<ZR_CoordLong> bulge = Points({{0, 0, 15}, {4, 0, 15}, {4, 2, 15}, {2, 2, 900}, {2, 0.5, 3015},
                                        {0, 2, 3015}, {1, 1.2, 15}, {3, 1.2, 15}, {0, 0, -1}});
  const std::vector<int32_t> before = Codes(bulge);
  EXPECT_TRUE(OutlineSelfIntersects(bulge));
  EXPECT_EQ(Codes(bulge), before);
}

TEST(ClipperContours, ReversingTwiceGivesTheContourBack) {
  const ZR_List<ZR_CoordLong> shapes[] = {
      Points({{0, 0, 15}, {0, 2, 15}, {2, 2, 15}, {2, 0, 15}, {0, 0, -1}}),
      Points({{-1, 0, 15}, {1, 0, 15}, {0, 0, 900}, {0, 1, 3015}, {-1, 0, 3015}, {-1, 0, -1}}),
      Points({{0, 0, 15}, {2, 0, 15}, {3, 1, 900}, {3.5, 0.2, 3015}, {4, 1, 3015}, {0, 1, 15}, {0, 0, -1}})};
  for (const ZR_List<ZR_CoordLong>& shape : shapes) {
    ZR_List<ZR_CoordLong> contour(shape);
    ReverseContour(contour);
    ReverseContour(contour);
    ASSERT_EQ(contour.GetCount(), shape.GetCount());
    for (int32_t i = 0; i < shape.GetCount(); ++i) {
      // Exact equality is meant: a reversal has to carry the stored coordinates over, as
      // recomputing one could change its last digit.
      EXPECT_EQ(contour[i].x, shape[i].x) << i;
      EXPECT_EQ(contour[i].y, shape[i].y) << i;
      EXPECT_EQ(contour[i].code, shape[i].code) << i;
    }
  }
  // Once reversed, the arc is walked the other way: its centre follows its new start.
  ZR_List<ZR_CoordLong> half(shapes[1]);
  // Six entries become five. The arc used to close the contour and needed both an end and a -1
  // entry at (-1,0); reversed, the straight edge comes last and the -1 entry is its end. The
  // second reversal in the loop above has to put the sixth entry back.
  ReverseContour(half);
  EXPECT_EQ(Codes(half), (std::vector<int32_t>{15, 900, 3015, 3015, -1}));
  EXPECT_EQ(half[0].x, -1.0);
  EXPECT_EQ(half[3].x, 1.0);  // the arc now ends where the straight edge began
  EXPECT_EQ(half[4].x, -1.0);
}

using ElementOutlines = PanelsSession;

TEST_F(ElementOutlines, TypesThatHaveAnOutlineAreRead) {
  for (int32_t type : {APIElem::Zone, APIElem::Fill, APIElem::Mesh, APIElem::PolyLine}) {
    const API_Elem_Head head = CreateOutline(type, 2.0);
    ZR_List<ZR_CoordLong> points;
    ASSERT_TRUE(ElementPolygonToPoints(points, head, true)) << type;
    EXPECT_EQ(Codes(points), (std::vector<int32_t>{15, 15, 15, 15, -1})) << type;
    EXPECT_EQ(points[0].x, 0.0);
    EXPECT_EQ(points[2].x, 2.0);
  }
  API_Elem_Head wall{};
  wall.typeID = APIElem::Wall;
  ZR_List<ZR_CoordLong> points;
  EXPECT_FALSE(ElementPolygonToPoints(points, wall, true));
}

TEST_F(ElementOutlines, EveryContourComesBackClockwise) {
  // A counter-clockwise outer contour with a counter-clockwise hole.
  std::vector<API_Coord> coords{{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                {3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}};
  // Holds the index of each contour's last coordinate after a leading 0, so contour k covers
  // coords[ends[k-1] + 1] to coords[ends[k]]: 1 to 5 for the outline, 6 to 10 for the hole.
  // coords[0] belongs to neither and is filler.
  std::vector<int32_t> ends{0, 5, 10};
  API_ElementMemo memo{};
  memo.coords = HandleOf(coords);
  memo.pends = HandleOf(ends);
  API_Element fill{};
  fill.header.typeID = APIElem::Fill;
  fill.header.layer = 1;
  ASSERT_EQ(HostElementCreate(&fill, &memo), NoError);
  HostElementMemoFree(&memo);

  ZR_List<bool> clockwise;
  ASSERT_TRUE(ElementContourOrientations(clockwise, fill.header, true));
  ASSERT_EQ(clockwise.GetCount(), 2);
  EXPECT_FALSE(clockwise[0]);

  ZR_List<ZR_CoordLong> points;
  ASSERT_TRUE(ElementOutlinePoints(points, fill.header, true));
  ZR_List<Poly2D> polys;
  PointsToPoly2DList(points, polys, true, 60);
  ASSERT_EQ(polys.GetCount(), 2);
  // Positive areas, 10 by 10 and 3 by 3, mean that both contours now run clockwise. The hole is
  // therefore told by its flag and not by the sign of its area.
  EXPECT_DOUBLE_EQ(Poly2DArea(polys[0]), 100.0);
  EXPECT_DOUBLE_EQ(Poly2DArea(polys[1]), 9.0);
  EXPECT_TRUE(polys[1].hole);
}

}  // namespace

namespace {

TEST(OutlineLists, BoxContourBothWays) {
  const double box[6] = {0, 0, 0, 2, 1, 0};
  ZR_List<ZR_CoordLong> out;
  // Filling the list before the loop makes both passes start with five entries already there, so a
  // count of 5 afterwards proves that a build replaces the content and doesn't append.
  BuildBoxContour(box, true, out);
  const std::vector<std::pair<double, double>> clockwise = {{0, 0}, {0, 1}, {2, 1}, {2, 0}, {0, 0}};
  const std::vector<std::pair<double, double>> other = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
  for (const auto& [flag, expected] : {std::pair{true, clockwise}, std::pair{false, other}}) {
    BuildBoxContour(box, flag, out);
    ASSERT_EQ(out.GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
      EXPECT_EQ(out[i].x, expected[static_cast<std::size_t>(i)].first) << flag << i;
      EXPECT_EQ(out[i].y, expected[static_cast<std::size_t>(i)].second) << flag << i;
    }
    EXPECT_EQ(Codes(out), (std::vector<int32_t>{15, 15, 15, 15, -1}));
  }
}

TEST(OutlineLists, NormalizingMovesACentreBeforeItsPointAndCloses) {
  ZR_List<ZR_CoordLong> points = Points({{0, 0, 0}, {2, 0, 15}, {3, 1, 0}, {2, 1, 900}, {2, 2, 3015}, {0, 2, -1}});
  // Six entries become seven. Code 0 at (0,0) turns into 15; the arc point (3,1), given before its
  // centre (2,1), trades places with it and gets 3015; the -1 on (0,2) becomes an ordinary 15, as
  // that point isn't the first vertex, and a copy of (0,0) is added to close.
  NormalizeOutlinePoints(points);
  EXPECT_EQ(Codes(points), (std::vector<int32_t>{15, 15, 900, 3015, 3015, 15, -1}));
  EXPECT_EQ(points[2].x, 2.0);  // the centre
  EXPECT_EQ(points[3].x, 3.0);  // the point on the arc
  EXPECT_EQ(points[6].x, 0.0);
  EXPECT_EQ(points[6].y, 0.0);
}

TEST(OutlineLists, TheTwoHalvesOfASplitArcMeetAtTheSplitPoint) {
  // A half circle of radius 1 from (1,0) over (0,1) to (-1,0); the split falls on (0,1).
  const ZR_List<ZR_CoordLong> arc = Points({{1, 0, 15}, {0, 0, 900}, {0, 1, 0}, {-1, 0, 3015}});
  ZR_List<ZR_CoordLong> first, second;
  // Each piece has three entries where a whole arc has four. The first starts on the split point
  // (0,1) and stops at its middle, without the end (1,0); the second lacks its start (-1,0) and
  // ends on the split point. Code that joins the pieces into a contour has to supply those two
  // points.
  SplitArcFirstPiece(arc, first, 2);
  SplitArcSecondPiece(arc, second, 2);
  ASSERT_EQ(first.GetCount(), 3);
  ASSERT_EQ(second.GetCount(), 3);
  EXPECT_EQ(Codes(first), (std::vector<int32_t>{15, 900, 3015}));
  EXPECT_EQ(Codes(second), (std::vector<int32_t>{900, 3015, 3015}));
  EXPECT_EQ(first[0].x, 0.0);
  EXPECT_EQ(first[0].y, 1.0);
  EXPECT_EQ(second[2].x, 0.0);
  EXPECT_EQ(second[2].y, 1.0);
  EXPECT_NEAR(first[2].x, kR, 1e-12);   // the quarter points of the half circle
  EXPECT_NEAR(first[2].y, kR, 1e-12);
  EXPECT_NEAR(second[1].x, -kR, 1e-12);
  EXPECT_NEAR(second[1].y, kR, 1e-12);
}

TEST(OutlineLists, LocalPointsGoToThePlanAndBack) {
  API_Element object{};
  object.header.typeID = APIElem::Object;
  object.object.pos = {5.0, 3.0};
  object.object.angle = 0.7;
  object.object.reflected = true;
  ZR_List<ZR_CoordLong> local = Points({{1, 2, 15}, {-3, 0.5, 900}, {4, 4, 7}});
  ZR_List<ZR_CoordLong> plan;
  LocalPointsToPlan(object, 2, local, &plan);
  ASSERT_EQ(plan.GetCount(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    API_Coord back{};
    ZR_PlanToLocal(back, {plan[i].x, plan[i].y}, object.object.pos, object.object.angle, true, 1.0, 1.0);
    EXPECT_NEAR(back.x, local[i].x, 1e-12);
    EXPECT_NEAR(back.y, local[i].y, 1e-12);
    EXPECT_EQ(plan[i].code, local[i].code);
  }
  // With no output list the points are overwritten in place, by the same calculation as before, so
  // the first x matches exactly.
  LocalPointsToPlan(object, 1, local, nullptr);
  EXPECT_EQ(local[0].x, plan[0].x);
  EXPECT_EQ(local[1].x, -3.0);  // beyond the count: untouched
}

using PlacementInput = PanelsSession;

TEST_F(PlacementInput, OriginAngleAndLengthFromTwoClicks) {
  Script("click 1 1\nclick 2 2\n");
  // The first click is the origin and the second gives the direction: from (1,1) to (2,2) is a
  // step of (1,1), hence 45 degrees and a length of sqrt(2).
  ASSERT_EQ(Covering.InputObjectPlacement(), NoError);
  EXPECT_EQ(Covering.originX, 1.0);
  EXPECT_EQ(Covering.originY, 1.0);
  EXPECT_NEAR(Covering.angle, M_PI / 4, 1e-12);
  EXPECT_NEAR(Covering.angleLength, std::sqrt(2.0), 1e-12);
  EXPECT_TRUE(HostCore::JournalContains("Define the position of the object"));
  EXPECT_TRUE(HostCore::JournalContains("Define a rotation angle for the object"));

  Script("cancel\n");
  // Cancelling is passed on without an alert; the host error further down is passed on too, but
  // raises one.
  EXPECT_EQ(Covering.InputObjectPlacement(), APIERR_CANCEL);
  EXPECT_TRUE(DGHost::Alerts().empty());

  HostCore::RefuseOperation("IPOI", APIERR_GENERAL);
  EXPECT_EQ(Covering.InputObjectPlacement(), APIERR_GENERAL);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "An error occurred during insertion of a point");
}

}  // namespace

#include <random>
#include <utility>

#include "common/geometry/ZR_Segment2D.h"

namespace {

// Every pair tested: what the self-crossing test must answer.
bool EveryPairReference(const ZR_List<ZR_CoordLong>& points) {
  // The closing entry ends the last segment, so the edge back to the first vertex is tested too.
  // Codes are ignored, which limits this to straight edges. Neighbouring segments are compared as
  // well and must not count as crossing at their shared end, or no outline would be simple. Fewer
  // than three entries give false.
  for (int32_t j = 0; j + 1 < points.GetCount(); ++j)
    for (int32_t k = j + 1; k + 1 < points.GetCount(); ++k) {
      API_Coord at{};
      if (ZR_Segment2D{{points[j].x, points[j].y}, {points[j + 1].x, points[j + 1].y}}.CrossPoint(
              ZR_Segment2D{{points[k].x, points[k].y}, {points[k + 1].x, points[k + 1].y}}, at))
        return true;
    }
  return false;
}

TEST(ClipperContours, SelfCrossingAgreesWithEveryPairOnSeededOutlines) {
  std::mt19937 random(20261216);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int crossing = 0, simple = 0;
  for (int round = 0; round < 600; ++round) {
    const int n = 4 + static_cast<int>(unit(random) * 200);
    ZR_List<ZR_CoordLong> points;
    const int kind = round % 3;
    for (int i = 0; i < n; ++i) {
      if (kind == 0) {  // anywhere: mostly crossing
        points.Insert({unit(random) * 10, unit(random) * 10, 15}, -1);
      } else {          // a star by increasing angle: simple unless the radius jumps (kind 2 lets it)
        // The random part moves a vertex by less than half a sector, so the angles keep
        // increasing: with n = 4, vertex 1 lies between 90 and 135 degrees.
        const double angle = 6.283185307179586 * (i + 0.5 * unit(random)) / n;
        const double radius = kind == 1 ? 5 + unit(random) : 1 + 9 * unit(random);
        points.Insert({radius * std::cos(angle), radius * std::sin(angle), 15}, -1);
      }
    }
    ZR_CoordLong closing = points[0];
    closing.code = -1;
    points.Insert(closing, -1);
    const bool expected = EveryPairReference(points);
    (expected ? crossing : simple) += 1;
    ASSERT_EQ(OutlineSelfIntersects(points), expected) << "round " << round << " n " << n;
  }
  // Agreement would mean little if one answer hardly came up, so both must be frequent among the
  // 600 rounds, 200 of each kind.
  EXPECT_GT(crossing, 100);
  EXPECT_GT(simple, 100);
}

// Larger outlines, where the segments tried first (those covering the most cells) and the grid that
// takes the rest both have to find the crossing: a star left simple, with two neighbouring vertices
// swapped (a crossing of short segments anywhere along it), or with one vertex pulled across it.
TEST(ClipperContours, SelfCrossingOnLargeOutlinesAgreesWithEveryPair) {
  std::mt19937 random(20261217);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int crossing = 0, simple = 0;
  for (int round = 0; round < 12; ++round) {
    const int n = 1200;
    std::vector<API_Coord> star;
    for (int i = 0; i < n; ++i) {
      const double angle = 6.283185307179586 * (i + 0.5 * unit(random)) / n;
      const double radius = 5 + unit(random);
      star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    // At most n - 3, so at + 1 stays inside the list. A pulled vertex goes through the origin to a
    // distance of 6 to 7.2, beyond the star's outer radius of 6, so its two edges have to cross
    // the far side.
    const std::size_t at = static_cast<std::size_t>(unit(random) * (n - 2));
    if (round % 3 == 1)
      std::swap(star[at], star[at + 1]);
    else if (round % 3 == 2)
      star[at] = {-1.2 * star[at].x, -1.2 * star[at].y};
    ZR_List<ZR_CoordLong> points;
    for (const API_Coord& p : star)
      points.Insert({p.x, p.y, 15}, -1);
    // Built from star[0] after the change, since vertex 0 may be the one that was swapped or
    // pulled.
    points.Insert({star[0].x, star[0].y, -1}, -1);
    const bool expected = EveryPairReference(points);
    (expected ? crossing : simple) += 1;
    ASSERT_EQ(OutlineSelfIntersects(points), expected) << "round " << round;
  }
  EXPECT_GE(crossing, 5);  // every pulled vertex and at least one swap
  EXPECT_GE(simple, 4);
}

}  // namespace
