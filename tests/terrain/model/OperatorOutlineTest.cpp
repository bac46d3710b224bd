/*
 * Builds host elements and primitive records, has the terrain tools turn them into outlines, and
 * checks what comes back. Polylines and fills are created in the host first, and a tool then reads
 * them through the header in operatorHead, so the tests cover the path from stored element to
 * nodes, primitive polygons and primitives. The road tests skip that reading and fill the left and
 * right sides by hand; there BuildOutline has to run before CreateOutlineFill, and both before
 * BuildEdgeLines. The last test needs no project and checks the crossing test of ZR_Poly alone.
 */
#include <cmath>
#include <vector>

#include "tests/terrain/model/TerrainProject.h"
#include "common/geometry/ZR_Poly.h"
#include "terrain/model/BaseCls.h"

namespace {

class OperatorOutline : public TerrainProject {
protected:
  // A polyline or fill of the contours (each listed without its closing point; a fill's contours and
  // `closedPolyline` repeat their first point at the end) with arcs (begin vertex, end vertex, angle).
  static API_Element Operator(int32_t type, const std::vector<std::vector<API_Coord>>& contours,
                              const std::vector<API_PolyArc>& arcs = {}, bool closedPolyline = false) {
    // Index 0 is a placeholder, because the host counts coordinates from 1. An end index is
    // therefore coords.size() - 1, and the list of ends begins with 0 for the same reason.
    std::vector<API_Coord> coords{{}};
    std::vector<int32_t> ends{0};
    for (const auto& contour : contours) {
      coords.insert(coords.end(), contour.begin(), contour.end());
      if (type == APIElem::Fill || closedPolyline)
        coords.push_back(contour.front());
      ends.push_back(static_cast<int32_t>(coords.size() - 1));
    }
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(ends);
    memo.parcs = HandleOf(arcs);
    API_Element element{};
    element.header.typeID = type;
    // The counts leave the placeholder out but include the repeated closing points. The fill with
    // a hole below has contours of 4 and 3 points, which gives 1 + 5 + 4 = 10 entries, a count of
    // 9, two contours and the ends {0, 5, 9}.
    API_PolyCounts counts{static_cast<int32_t>(coords.size() - 1), static_cast<int32_t>(contours.size()),
                          static_cast<int32_t>(arcs.size())};
    (type == APIElem::Fill ? element.hatch.poly : element.polyLine.poly) = counts;
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    // The element is returned after its creation, so its header is the one the host has worked on.
    // The tests need that header for operatorHead.
    return element;
  }
  static std::vector<int32_t> Codes(const ZR_List<ZR_CoordLong>& nodes) {
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < nodes.GetCount(); ++i)
      codes.push_back(nodes[i].code);
    return codes;
  }
  // The signed area of the node list's polygon, positive counter-clockwise.
  template <typename Node>
  static double Area(const ZR_List<Node>& nodes) {
    // Sums the cross products of neighbouring nodes. The index wraps round, so an open list is
    // closed by itself, and a closing node equal to the first adds zero. An empty list gives 0,
    // since the loop that holds the modulo never runs.
    double area = 0;
    for (int32_t i = 0; i < nodes.GetCount(); ++i) {
      const Node& a = nodes[i];
      const Node& b = nodes[(i + 1) % nodes.GetCount()];
      area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
  }
};

TEST_F(OperatorOutline, PolylinesGiveNodesAndPrimitivePolygons) {
  BaseCls tool;
  // A repeated vertex gives one node and no primitive; a half turn gives its middle point and centre.
  tool.operatorHead = Operator(APIElem::PolyLine, {{{0, 0}, {4, 0}, {4, 0}, {4, 4}}}, {{3, 4, M_PI}}).header;
  ASSERT_TRUE(tool.ReadOperatorPolygon());
  EXPECT_EQ(Codes(tool.nodes2D), (std::vector<int32_t>{0, 0, 2, 0}));
  ASSERT_EQ(tool.primPolys.GetCount(), 2);
  EXPECT_TRUE(tool.primPolys[0].straight);
  const PrimPoly& arc = tool.primPolys[1];
  EXPECT_FALSE(arc.straight);
  // The chord from (4, 0) to (4, 4) is 4 long, and for a half turn it is the diameter: the centre
  // is its middle (4, 2) and the radius is 2.
  EXPECT_NEAR(arc.centre.x, 4, 1e-9);
  EXPECT_NEAR(arc.centre.y, 2, 1e-9);
  EXPECT_NEAR(arc.radius, 2, 1e-9);
  EXPECT_NEAR(arc.arcPoint.x, 6, 1e-9);  // a counter-clockwise half turn from (4, 0) passes (6, 2)
  EXPECT_NEAR(arc.arcPoint.y, 2, 1e-9);
  EXPECT_FALSE(tool.closed);
  EXPECT_EQ(tool.CountArcPolys(), 1);

  tool.operatorHead = Operator(APIElem::PolyLine, {{{0, 0}, {4, 0}, {4, 4}}}, {}, true).header;
  ASSERT_TRUE(tool.ReadOperatorPolygon());
  EXPECT_TRUE(tool.closed);
  // Two sides are listed and the repeated first point adds the third, from (4, 4) back to (0, 0).
  EXPECT_EQ(tool.primPolys.GetCount(), 3);

  API_Elem_Head gone = tool.operatorHead;
  // Changing the index alone is enough to make the read fail, and a failed read must leave no 3D
  // nodes for a caller to mistake for a result.
  gone.index = 999;
  tool.operatorHead = gone;
  EXPECT_FALSE(tool.ReadOperatorPolygon());
  EXPECT_EQ(tool.nodes3D.GetCount(), 0);
}

TEST_F(OperatorOutline, FillsGiveContoursAndCounterClockwisePrimitives) {
  // A fill with a hole, read as a building reads it: both contours closed and marked.
  BaseCls building;
  building.operatorHead =
      Operator(APIElem::Fill, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {2, 4}, {4, 4}}}).header;
  ASSERT_TRUE(building.ReadOperatorPrimitives(false, false, true, true, true));
  // Each contour keeps its closing node, and that node carries -1: four corners and a closing
  // node, then three hole corners and a closing node, nine in all. Node 5 is therefore the first
  // of the hole and node 8 its repetition. The seven segments are the 4 + 3 edges.
  EXPECT_EQ(Codes(building.nodes2D), (std::vector<int32_t>{0, 0, 0, 0, -1, 0, 0, 0, -1}));
  EXPECT_EQ(building.nodes2D[5].x, building.nodes2D[8].x);
  EXPECT_EQ(building.nodes2D[5].y, 2);
  EXPECT_EQ(building.primSegs.GetCount(), 7);
  EXPECT_EQ(building.prims.GetCount(), 0);

  // Either winding gives counter-clockwise primitives; a clockwise fill's come reversed and swapped.
  struct Case {
    const char* name;
    std::vector<API_Coord> contour;
  } cases[] = {{"counter-clockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
               {"clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}}};
  for (const Case& c : cases) {
    BaseCls road;
    road.operatorHead = Operator(APIElem::Fill, {c.contour}).header;
    ASSERT_TRUE(road.ReadOperatorPrimitives(false, true, false, false, false)) << c.name;
    ASSERT_EQ(road.prims.GetCount(), 4) << c.name;
    // Collects the start points only. Together with the check that each end meets the next start,
    // the last one wrapping to the first, a positive area shows that the primitives run
    // counter-clockwise as a ring.
    ZR_List<ZR_CoordLong> ends;
    for (int32_t k = 0; k < 4; ++k) {
      ends.Insert({road.prims[k].p0.x, road.prims[k].p0.y, 0}, -1);
      EXPECT_EQ(road.prims[k].p1.x, road.prims[(k + 1) % 4].p0.x) << c.name;
    }
    EXPECT_GT(Area(ends), 0) << c.name;
  }
  BaseCls clockwise;
  clockwise.operatorHead = Operator(APIElem::Fill, {cases[1].contour}).header;
  ASSERT_TRUE(clockwise.ReadOperatorPrimitives(false, true, false, false, false));
  EXPECT_EQ(clockwise.prims[0].p0.x, 0);  // the last edge, (10, 0) -> (0, 0), swapped
  EXPECT_EQ(clockwise.prims[0].p1.x, 10);
  EXPECT_EQ(clockwise.prims[0].p1.y, 0);

  // reverse3D on a counter-clockwise fill: clockwise nodes, no primitives.
  BaseCls plateau;
  plateau.operatorHead = Operator(APIElem::Fill, {cases[0].contour}).header;
  ASSERT_TRUE(plateau.ReadOperatorPrimitives(true, true, false, true, false));
  EXPECT_EQ(plateau.prims.GetCount(), 0);
  EXPECT_LT(Area(plateau.nodes3D), 0);
}

TEST_F(OperatorOutline, AnOutlineFillGivesPrimitivesAndLeavesNothingBehind) {
  BaseCls tool;
  // The records form a closed ring: a line, a half circle of radius 2 about (4, 2) that passes (6,
  // 2), and a line back to the start. The middle primitive must still be an arc, with p2 as the
  // point on it.
  tool.primPolys.Insert(PrimPoly({0, 0}, {4, 0}), -1);
  tool.primPolys.Insert(PrimPoly({4, 0}, {4, 4}, {6, 2}, {4, 2}, 2), -1);
  tool.primPolys.Insert(PrimPoly({4, 4}, {0, 0}), -1);
  int32_t fills = 0;
  ASSERT_EQ(HostElementGetCount(APIElem::Fill, &fills), NoError);
  ASSERT_TRUE(tool.CreateOutlineFill(0));
  ASSERT_EQ(tool.prims.GetCount(), 3);
  EXPECT_FALSE(tool.prims[1].straight);
  EXPECT_NEAR(tool.prims[1].p2.x, 6, 1e-9);
  EXPECT_NEAR(tool.prims[1].p2.y, 2, 1e-9);
  ZR_List<API_Element> left;
  // The fill is only a means to get primitives, so after the call the project must hold none.
  ASSERT_TRUE(CollectElementsOfType(APIElem::Fill, left));
  EXPECT_EQ(left.GetCount(), 0);
}

TEST_F(OperatorOutline, RoadOutlinesAreRefusedWhenTheirSidesCross) {
  struct Case {
    const char* name;
    std::vector<PrimPoly> left, right;
    bool built;
  } cases[] = {
      {"parallel sides", {{{0, 0}, {10, 0}}}, {{{10, 2}, {0, 2}}}, true},
      {"sides that cross", {{{0, 0}, {10, 4}}}, {{{10, 0}, {0, 4}}}, false},
      {"a left side that turns back over the right", {{{0, 0}, {10, 0}}, {{10, 0}, {5, 5}}}, {{{10, 2}, {0, 2}}}, false},
      {"a right angle: adjacent edges share a vertex only", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}},
       {{{12, 10}, {12, -2}}, {{12, -2}, {0, -2}}}, true},
      {"an empty side", {{{0, 0}, {10, 0}}}, {}, false},
  };
  for (const Case& c : cases) {
    BaseRSWCls road;
    for (const PrimPoly& p : c.left)
      road.leftPolys.Insert(p, -1);
    for (const PrimPoly& p : c.right)
      road.rightPolys.Insert(p, -1);
    EXPECT_EQ(road.BuildOutline(), c.built) << c.name;
    if (!c.right.empty()) {
      // The outline is the left side, the end cap, the right side and the start cap, and cap
      // positions count from 1. With one edge on each side the end cap is 2 and the start cap is
      // 4, the last record. Both are set even where the outline is refused for crossing.
      EXPECT_EQ(road.endCap, static_cast<int32_t>(c.left.size()) + 1) << c.name;
      EXPECT_EQ(road.startCap, road.primPolys.GetCount()) << c.name;
    }
  }
}

TEST_F(OperatorOutline, EdgeLinesSplitTheOutlineAtItsCaps) {
  BaseRSWCls road;
  road.leftPolys.Insert(PrimPoly({0, 0}, {10, 0}), -1);
  // Both bends are quarter turns about (10, 4), with radius 4 here and 2 on the right side, so the
  // road stays 2 wide. The middle point is 10 + 4 * cos 45° = 12.828 and 4 - 2.828 = 1.172.
  road.leftPolys.Insert(PrimPoly({10, 0}, {14, 4}, {12.828, 1.172}, {10, 4}, 4), -1);
  road.leftPolys.Insert(PrimPoly({14, 4}, {14, 10}), -1);
  road.rightPolys.Insert(PrimPoly({12, 10}, {12, 4}), -1);
  road.rightPolys.Insert(PrimPoly({12, 4}, {10, 2}, {11.414, 2.586}, {10, 4}, 2), -1);
  road.rightPolys.Insert(PrimPoly({10, 2}, {0, 2}), -1);
  ASSERT_TRUE(road.BuildOutline());
  ASSERT_TRUE(road.CreateOutlineFill(0));
  // Three left edges, the end cap, three right edges and the start cap.
  ASSERT_EQ(road.prims.GetCount(), 8);
  // The caps count in primPolys; the fill's primitives run from the same first edge (counter-clockwise).
  road.leftEdge.Insert({-1, -1, 0, 0}, -1);  // the lines are appended to, not replaced
  ASSERT_TRUE(road.BuildEdgeLines());
  auto points = [](const ZR_List<ZR_Coord3DLong>& line) {
    std::vector<std::pair<double, double>> out;
    for (int32_t i = 0; i < line.GetCount(); ++i)
      out.push_back({std::round(line[i].x * 1000) / 1000, std::round(line[i].y * 1000) / 1000});
    return out;
  };
  using P = std::vector<std::pair<double, double>>;
  // An arc contributes its middle point as well as its ends, so three edges give five points on
  // each side. The caps give no points of their own.
  EXPECT_EQ(points(road.leftEdge), (P{{-1, -1}, {0, 0}, {10, 0}, {12.828, 1.172}, {14, 4}, {14, 10}}));
  EXPECT_EQ(points(road.rightEdge), (P{{12, 10}, {12, 4}, {11.414, 2.586}, {10, 2}, {0, 2}}));
  // BuildEdgeLines changes the primitives: of the eight, three are left. Code that needs the whole
  // outline has to read prims before this call.
  EXPECT_EQ(road.prims.GetCount(), 3);
}

TEST(SelfCrossing, ChordsOfArcsAndSharedVerticesCount) {
  auto poly = [](std::vector<API_Coord> points) {
    ZR_List<API_Coord> list;
    for (const API_Coord& p : points)
      list.Insert(p, -1);
    return ZR_Poly(list, true);
  };
  EXPECT_FALSE(poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}}).IsSelfCrossing());
  EXPECT_TRUE(poly({{0, 0}, {4, 4}, {4, 0}, {0, 4}}).IsSelfCrossing());  // a bow tie
  // The vertex (2, 2) is used twice, but the two parts of the outline only touch there and do not
  // pass through each other.
  EXPECT_FALSE(poly({{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}).IsSelfCrossing());  // touching at a vertex
  // An arc is tested by its chords: bulging away it crosses nothing, bulging down it crosses the bottom edge.
  ZR_List<ZR_CoordLong> points;
  // Code 2 marks the point that the arc passes on its way from (4, 1) to (0, 1), here (2, 3),
  // which makes a half circle of radius 2 about (2, 1). Code -1 stands on the last point of the
  // contour.
  for (ZR_CoordLong p : {ZR_CoordLong{0, 0, 0}, ZR_CoordLong{4, 0, 0}, ZR_CoordLong{4, 1, 0},
                         ZR_CoordLong{2, 3, 2}, ZR_CoordLong{0, 1, -1}})
    points.Insert(p, -1);
  ZR_Poly bulging;
  bulging.FromGdlPoints(points, 1);
  EXPECT_EQ(bulging.arcs.GetCount(), 1);
  EXPECT_FALSE(bulging.IsSelfCrossing());
  // Turned down, the half circle reaches y = -1 and cuts the bottom edge near x = 0.27 and x =
  // 3.73. Its end points have not moved, so only a test that follows the arc can notice.
  points[3] = {2, -1, 2};  // the same arc turned down through the bottom edge
  bulging.FromGdlPoints(points, 1);
  EXPECT_TRUE(bulging.IsSelfCrossing());
}

}  // namespace
