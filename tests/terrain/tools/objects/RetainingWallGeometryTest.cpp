// The plan geometry of retaining walls: the side arrow, the pieces of a drawn line, arcs split into
// straight pieces, and terrain points put into a base line with their levels.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "terrain/tools/objects/RetainingWalls.h"

namespace {

// Compares x and y one by one to 1e-12. The text names the case, because the callers run their
// cases through shared lines in a loop and the line number alone would not tell which one failed.
void ExpectAt(const API_Coord& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-12) << what;
  EXPECT_NEAR(p.y, y, 1e-12) << what;
}

// Inserting at -1 appends, so the list keeps the order of the braces. That order is the direction
// in which the line is drawn.
ZR_List<ZR_Coord3DLong> Nodes(std::initializer_list<ZR_Coord3DLong> nodes) {
  ZR_List<ZR_Coord3DLong> list;
  for (const ZR_Coord3DLong& n : nodes)
    list.Insert(n, -1);
  return list;
}

TEST(RetainingWallGeometry, TheSideArrowPointsToTheCursorsSide) {
  struct Case {
    const char* name;
    double zoomWidth;
    API_Coord cursor;
    double sign;  // +1 above the line, -1 below, 0 collapsed
  };
  const Case cases[] = {
      {"cursor above", 40.0, {5, 3}, 1.0},
      {"cursor below", 40.0, {5, -3}, -1.0},
      {"cursor on the line counts as right", 40.0, {5, 0}, -1.0},
      {"no zoom box", 0.0, {5, 3}, 0.0},
  };
  for (const Case& c : cases) {
    // The segment runs along +x from the origin, so its left side is +y and the expected points
    // are the sign times fixed lengths. A box 40 wide gives scale 1: the shaft ends at 1.1, the
    // tip is at 1.5 and the head's base reaches 0.2 to either side.
    const SideArrow a = RetainingWallSideArrow(c.zoomWidth, {0, 0}, {10, 0}, c.cursor);
    ExpectAt(a.shaftBegin, 0, 0, c.name);
    ExpectAt(a.shaftEnd, 0, 1.1 * c.sign, c.name);
    ExpectAt(a.tip, 0, 1.5 * c.sign, c.name);
    // The half width does not change its sign with the side: baseLeft has x -0.2 both above and
    // below. It is 0 only when the arrow collapses, as then all five points fall on the first
    // node.
    ExpectAt(a.baseLeft, c.sign == 0 ? 0 : -0.2, 1.1 * c.sign, c.name);
    ExpectAt(a.baseRight, c.sign == 0 ? 0 : 0.2, 1.1 * c.sign, c.name);
  }
  // The arrow turns with the first segment: a line drawn upward, cursor to its left (negative x).
  const SideArrow up = RetainingWallSideArrow(40.0, {0, 0}, {0, 10}, {-4, 5});
  ExpectAt(up.tip, -1.5, 0, "upward line");
}

TEST(RetainingWallGeometry, PiecesOfADrawnLineAndItsArcsSplit) {
  // A straight piece, then a half circle of radius 5 from (10, 0) through its middle node (15, 5) to (20, 0).
  const ZR_List<ZR_Coord3DLong> nodes = Nodes({{0, 0, 0, 0}, {10, 0, 0, 0}, {15, 5, 0, 2}, {20, 0, 0, 0}});
  ZR_List<PrimPoly> pieces;
  PrimPolysFromPolyline(nodes, pieces);
  // Four nodes give only two pieces, because the node with code 2 is a point the arc passes
  // through and not the end of a piece.
  ASSERT_EQ(pieces.GetCount(), 2);
  EXPECT_TRUE(pieces[0].straight);
  EXPECT_FALSE(pieces[1].straight);
  ExpectAt(pieces[1].centre, 15, 0, "centre");
  EXPECT_NEAR(pieces[1].radius, 5.0, 1e-12);

  struct Case {
    const char* name;
    API_Coord middle;
    int32_t n;
  };
  // Both middle points lie on the same circle between the same ends, so the middle point alone
  // decides which half is split.
  const Case cases[] = {{"over the top, resolution 6", {15, 5}, 6}, {"under, resolution 3", {15, -5}, 3}};
  for (const Case& c : cases) {
    ZR_List<PrimPoly> arc;
    PrimPolysFromPolyline(Nodes({{10, 0, 0, 0}, {c.middle.x, c.middle.y, 0, 2}, {20, 0, 0, 0}}), arc);
    // The list is changed in place: the single arc is replaced by n straight pieces that run from
    // its begin to its end.
    SegmentArcPieces(arc, c.n);
    ASSERT_EQ(arc.GetCount(), c.n) << c.name;
    ExpectAt(arc[0].begin, 10, 0, c.name);
    ExpectAt(arc[c.n - 1].end, 20, 0, c.name);
    for (int32_t k = 0; k < c.n; ++k) {
      EXPECT_TRUE(arc[k].straight) << c.name;
      // Every piece ends on the circle, on the side of the middle point.
      EXPECT_NEAR(std::hypot(arc[k].end.x - 15, arc[k].end.y), 5.0, 1e-9) << c.name;
      // The last piece ends at (20, 0), where y is 0 and the product would be 0, so it is left
      // out. For the others the product is positive only if the end has the same sign of y as the
      // middle point.
      if (k + 1 < c.n) {
        EXPECT_GT(arc[k].end.y * c.middle.y, 0.0) << c.name << " piece " << k;
      }
      if (k > 0) {
        ExpectAt(arc[k].begin, arc[k - 1].end.x, arc[k - 1].end.y, c.name);
      }
    }
  }
}

TEST(RetainingWallGeometry, TerrainPointsGoIntoTheBaseLineWithTheirLevels) {
  // The levels 1, 2 and 3 differ from those of the points. At x 15 the line itself would have 2.5
  // by interpolation, so finding 4 there shows that the point's own level was taken.
  ZR_List<ZR_Coord3DLong> nodes = Nodes({{0, 0, 1, 0}, {10, 0, 2, 0}, {20, 0, 3, 0}});
  ZR_List<PrimPoly> pieces;
  PrimPolysFromPolyline(nodes, pieces);
  ZR_List<API_Coord3D> points;
  // The points are not in the order of the line: 5 comes before 2 on the first piece, so the
  // insertion has to sort them along it. The last point lies 3 off the line.
  for (const API_Coord3D& p : {API_Coord3D{15, 0, 4}, API_Coord3D{5, 0, 7}, API_Coord3D{2, 0, 9}, API_Coord3D{7, 3, 5}})
    points.Insert(p, -1);
  ZR_List<int32_t> pieceOf;
  // The answer has one entry for each point, in the order of the points: the index of the piece it
  // lies on, or -1 if it lies on none.
  ASSERT_TRUE(FindPrimPolysOfPoints(points, pieces, pieceOf));
  ASSERT_EQ(pieceOf.GetCount(), 4);
  EXPECT_EQ(std::vector<int32_t>({pieceOf[0], pieceOf[1], pieceOf[2], pieceOf[3]}), (std::vector<int32_t>{1, 0, 0, -1}));
  // Nodes and pieces are updated together. Three of the four points are on the line, so 3 nodes
  // become 6 and 2 pieces become 5; the point marked -1 is passed over.
  ASSERT_TRUE(InsertPointsIntoPolyline(points, nodes, pieces, pieceOf));
  const double expected[][3] = {{0, 0, 1}, {2, 0, 9}, {5, 0, 7}, {10, 0, 2}, {15, 0, 4}, {20, 0, 3}};
  ASSERT_EQ(nodes.GetCount(), 6);
  ASSERT_EQ(pieces.GetCount(), 5);
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_TRUE(pieces[k].straight) << k;
    // Compared exactly, since inserting must take the coordinates over and not compute them again.
    EXPECT_EQ(pieces[k].begin.x, expected[k][0]) << k;
    EXPECT_EQ(pieces[k].end.x, expected[k + 1][0]) << k;
  }
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(nodes[i].x, expected[i][0]) << i;
    EXPECT_EQ(nodes[i].y, expected[i][1]) << i;
    EXPECT_EQ(nodes[i].z, expected[i][2]) << i;
    EXPECT_EQ(nodes[i].code, 0) << i;
  }

  // A point on an arc piece leaves the arc whole, levels and middle node kept.
  ZR_List<ZR_Coord3DLong> arcNodes = Nodes({{0, 0, 1, 0}, {10, 0, 2, 0}, {15, 5, 6, 2}, {20, 0, 3, 0}});
  ZR_List<PrimPoly> arcPieces;
  PrimPolysFromPolyline(arcNodes, arcPieces);
  ZR_List<API_Coord3D> onArc;
  // An angle of 1 radian around the centre (15, 0) lies on the upper half, which the middle node
  // (15, 5) selects.
  onArc.Insert(API_Coord3D{15 + 5 * std::cos(1.0), 5 * std::sin(1.0), 8}, -1);
  onArc.Insert(API_Coord3D{15 + 5 * std::cos(1.0), -5 * std::sin(1.0), 8}, -1);  // on the circle, not the arc
  ASSERT_TRUE(FindPrimPolysOfPoints(onArc, arcPieces, pieceOf));
  EXPECT_EQ(pieceOf[0], 1);
  EXPECT_EQ(pieceOf[1], -1);
  // The call still succeeds though nothing is inserted, and the point's level 8 must not reach the
  // nodes.
  ASSERT_TRUE(InsertPointsIntoPolyline(onArc, arcNodes, arcPieces, pieceOf));
  ASSERT_EQ(arcPieces.GetCount(), 2);
  ASSERT_EQ(arcNodes.GetCount(), 4);
  EXPECT_EQ(arcNodes[2].code, 2);
  EXPECT_EQ(arcNodes[2].z, 6);
  EXPECT_EQ(arcNodes[3].z, 3);
}

TEST(RetainingWallGeometry, NearPointsMergeIntoTheEarlierWithTheHigherLevel) {
  struct Case {
    const char* name;
    std::vector<API_Coord3D> in;
    std::vector<API_Coord3D> out;
  };
  // The limit 0.01 holds for x and y separately, not for the distance: (0.005, 0.009) is about
  // 0.0103 away and still merges. In the chain, 0.016 is only 0.008 from the removed point but
  // 0.016 from the one that stays, so it is kept.
  const Case cases[] = {
      {"apart", {{0, 0, 1}, {0.02, 0, 2}}, {{0, 0, 1}, {0.02, 0, 2}}},
      {"close: the earlier stays with the higher level", {{0, 0, 1}, {0.005, 0.009, 2}}, {{0, 0, 2}}},
      {"close in x only", {{0, 0, 1}, {0.005, 0.5, 2}}, {{0, 0, 1}, {0.005, 0.5, 2}}},
      {"exactly 0.01 apart is not close", {{0, 0, 1}, {0.01, 0, 2}}, {{0, 0, 1}, {0.01, 0, 2}}},
      {"a chain: a removed point removes nothing", {{0, 0, 1}, {0.008, 0, 5}, {0.016, 0, 3}},
       {{0, 0, 5}, {0.016, 0, 3}}},
      {"three at one place", {{1, 1, 3}, {1, 1, 1}, {1, 1, 4}}, {{1, 1, 4}}},
  };
  for (const Case& c : cases) {
    ZR_List<API_Coord3D> points;
    for (const API_Coord3D& p : c.in)
      points.Insert(p, -1);
    MergeNearPoints(points);
    ASSERT_EQ(points.GetCount(), static_cast<int32_t>(c.out.size())) << c.name;
    for (int32_t i = 0; i < points.GetCount(); ++i) {
      // The survivor's position must be exactly its own, not a mean of the merged points; only the
      // level may change.
      EXPECT_EQ(points[i].x, c.out[static_cast<std::size_t>(i)].x) << c.name;
      EXPECT_EQ(points[i].y, c.out[static_cast<std::size_t>(i)].y) << c.name;
      EXPECT_EQ(points[i].z, c.out[static_cast<std::size_t>(i)].z) << c.name;
    }
  }
}

// Many points over a long line (pieces found through a grid) give the pieces one point at a time gives
// (every piece tested): points on straight pieces, on arcs, on shared ends, near and off the line.
TEST(RetainingWallGeometry, ManyPointsFindTheSamePiecesAsOneAtATime) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> y(0.0, 40.0), t(0.0, 1.0), off(-2e-7, 2e-7);
  ZR_List<ZR_Coord3DLong> nodes;
  for (int i = 0; i < 300; ++i) {
    // A node with code 2 needs a plain node after it to end the arc. The last i is 299, which gets
    // no middle node, so the line ends properly.
    nodes.Insert({i * 1.0, y(random), 0.0, 0}, -1);
    if (i % 10 == 5)
      nodes.Insert({i + 0.5, y(random), 0.0, 2}, -1);  // an arc's middle node
  }
  ZR_List<PrimPoly> pieces;
  PrimPolysFromPolyline(nodes, pieces);
  ZR_List<API_Coord3D> points;
  for (int k = 0; k < 3000; ++k) {
    const PrimPoly& piece = pieces[k % pieces.GetCount()];
    // Every seventh point sits exactly on the begin of its piece, which is also the end of the
    // piece before. Both ways of searching must choose the same one of the two.
    const double s = k % 7 == 0 ? 0.0 : t(random);
    // For an arc piece this is a point on the chord. With an odd k it stays there, which gives
    // points beside the line.
    API_Coord3D q{piece.begin.x + s * (piece.end.x - piece.begin.x), piece.begin.y + s * (piece.end.y - piece.begin.y), 1};
    if (!piece.straight && k % 2 == 0) {
      // Turns by at most 0.1 radian to either side of the arc's middle point, so the point is on
      // the circle near the part that is drawn.
      const double a = std::atan2(piece.arcPoint.y - piece.centre.y, piece.arcPoint.x - piece.centre.x) + (s - 0.5) * 0.2;
      q = {piece.centre.x + piece.radius * std::cos(a), piece.centre.y + piece.radius * std::sin(a), 1};
    }
    if (k % 3 == 0) {
      q.x += off(random);
      q.y += off(random);
    }
    points.Insert(q, -1);
  }
  ZR_List<int32_t> all;
  FindPrimPolysOfPoints(points, pieces, all);
  ASSERT_EQ(all.GetCount(), points.GetCount());
  int found = 0;
  for (int32_t k = 0; k < points.GetCount(); ++k) {
    ZR_List<API_Coord3D> one;
    one.Insert(points[k], -1);
    ZR_List<int32_t> alone;
    FindPrimPolysOfPoints(one, pieces, alone);
    ASSERT_EQ(all[k], alone[0]) << k;
    found += all[k] >= 0 ? 1 : 0;
  }
  // If both ways answered -1 throughout they would agree as well, so at least half of the points
  // must be found.
  EXPECT_GT(found, 1500);
}

// Against the plain rule written out pairwise, on dense random points (many merges and chains) and on
// points far from the origin.
TEST(RetainingWallGeometry, NearPointsMergeAsThePlainPairwiseRule) {
  std::mt19937 random(7);
  // At 3.5 million neighbouring doubles are about 5e-10 apart, so differences near the limit 0.01
  // are rounded more coarsely than at the origin.
  for (const double offset : {0.0, -3.5e6}) {
    std::uniform_real_distribution<double> coordinate(offset, offset + 0.6);
    std::uniform_real_distribution<double> level(-5.0, 5.0);
    std::vector<API_Coord3D> plain;
    ZR_List<API_Coord3D> points;
    for (int i = 0; i < 3000; ++i) {
      const API_Coord3D p{coordinate(random), coordinate(random), level(random)};
      plain.push_back(p);
      points.Insert(p, -1);
    }
    // The earlier point absorbs the later ones and keeps its place in the order. After an erase j
    // stays, because the next point has moved into that position.
    for (std::size_t i = 0; i < plain.size(); ++i)
      for (std::size_t j = i + 1; j < plain.size();)
        if (std::fabs(plain[i].x - plain[j].x) < 0.01 && std::fabs(plain[i].y - plain[j].y) < 0.01) {
          // The raised level has no effect on later merges, as the test for closeness looks at x
          // and y only.
          plain[i].z = std::max(plain[i].z, plain[j].z);
          plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
          ++j;
        }
    MergeNearPoints(points);
    ASSERT_EQ(points.GetCount(), static_cast<int32_t>(plain.size())) << offset;
    // Makes sure that the random points did merge; without a single merge the comparison would
    // prove little.
    ASSERT_LT(plain.size(), 3000u);
    for (int32_t i = 0; i < points.GetCount(); ++i) {
      const API_Coord3D& q = plain[static_cast<std::size_t>(i)];
      ASSERT_TRUE(points[i].x == q.x && points[i].y == q.y && points[i].z == q.z) << offset << " " << i;
    }
  }
}

}  // namespace
