// Element node generation: sides, tread division of flights and ramps, landings with arcs, pivots, and
// the limits that stop a generation.
#include <cmath>
#include <string>
#include <vector>

#include "stairs/engine/StairEngine.h"
#include "stairs/shell/StairShell.h"
#include "tests/stairs/StairSession.h"

namespace {

constexpr double kPi = 3.141592653589793;

// An element of the corners (closed here) with the given arcs on the given edges (1-based).
StairElement Element(const std::vector<API_Coord>& corners, int32_t startEdge, int32_t endEdge, int32_t kind,
                     int32_t treads, const std::vector<std::pair<int32_t, double>>& arcEdges = {}) {
  StairElement e;
  const int32_t n = static_cast<int32_t>(corners.size()) + 1;
  e.InitOutline(n, static_cast<int32_t>(arcEdges.size()));
  for (int32_t i = 0; i < n; ++i)
    e.nodes[i] = corners[static_cast<std::size_t>(i) % corners.size()];
  for (int32_t k = 0; k < n - 1; ++k)
    e.arcIndex[k] = -1;
  for (int32_t a = 0; a < static_cast<int32_t>(arcEdges.size()); ++a) {
    const auto [edge, sweep] = arcEdges[static_cast<std::size_t>(a)];
    e.arcs[a].SetFromChord(e.nodes[edge - 1], e.nodes[edge], sweep);
    e.arcIndex[edge - 1] = a;
  }
  e.startEdge = startEdge;
  e.endEdge = endEdge;
  e.kind = kind;
  e.treadCount = treads;
  e.regularSteps = true;
  return e;
}

std::vector<int32_t> Items(const ZR_List<int32_t>& list) {
  std::vector<int32_t> items;
  for (int32_t i = 0; i < list.GetCount(); ++i)
    items.push_back(list[i]);
  return items;
}

class StairNodes : public StairSession {
protected:
  void SetUp() override {
    StairSession::SetUp();
    snap_to_corners = true;
    default_arc_segments = 6;
  }
  void TearDown() override {
    snap_to_corners = true;
    default_arc_segments = 6;
    StairSession::TearDown();
  }
  // The whole list's nodes: sides, then the nodes of every element.
  GSErrCode Generate(const std::vector<StairElement>& elements) {
    StairElementList.Clear();
    for (const StairElement& e : elements)
      StairElementList.Insert(e, -1);
    for (int32_t i = 0; i < StairElementList.GetCount(); ++i)
      EXPECT_EQ(StairBuildSides(StairElementList[i]), NoError);
    return StairGenerateNodes();
  }
  static void ExpectSide(const ZR_List<NodePosition>& side, const std::vector<API_Coord>& points,
                         const std::vector<int16_t>& masks) {
    ASSERT_EQ(side.GetCount(), static_cast<int32_t>(points.size()));
    for (int32_t j = 0; j < side.GetCount(); ++j) {
      EXPECT_NEAR(side[j].position.x, points[static_cast<std::size_t>(j)].x, 1e-12) << "node " << j;
      EXPECT_NEAR(side[j].position.y, points[static_cast<std::size_t>(j)].y, 1e-12) << "node " << j;
      if (!masks.empty())
        EXPECT_EQ(side[j].mask, masks[static_cast<std::size_t>(j)]) << "node " << j;
    }
  }
};

TEST_F(StairNodes, ARectangularFlightHasItsTreadsEvenlyOnBothSides) {
  StairElement flight = Element({{0, 0}, {1.2, 0}, {1.2, 3.0}, {0, 3.0}}, 1, 3, Flight, 10);
  ASSERT_EQ(StairBuildSides(flight), NoError);
  EXPECT_EQ(Items(flight.side1Edges), std::vector<int32_t>{2});
  EXPECT_EQ(Items(flight.side2Edges), std::vector<int32_t>{4});
  EXPECT_DOUBLE_EQ(flight.side1Length, 3.0);
  ASSERT_EQ(StairBuildFlightNodes(flight), NoError);
  std::vector<API_Coord> right, left;
  std::vector<int16_t> masks;
  for (int j = 0; j <= 10; ++j) {
    right.push_back({1.2, 0.3 * j});
    left.push_back({0.0, 0.3 * j});
    masks.push_back(j == 0 || j == 10 ? 1 : 0);
  }
  // The outline runs counter-clockwise, so side 1 (forward from the start edge) is the right side.
  ExpectSide(flight.rightNodes, right, masks);
  ExpectSide(flight.leftNodes, left, masks);
  EXPECT_EQ(flight.rightNodes[3].edge, 2);
  EXPECT_EQ(flight.leftNodes[3].edge, 4);
  EXPECT_EQ(flight.side1Edges.GetCount(), 0) << "the working lists are emptied";
}

TEST_F(StairNodes, TreadsOnASideOfThreeEdges) {
  // The right side has three edges of lengths 1, 3 and 0.5; the left side is one edge of 4.5.
  const std::vector<API_Coord> corners = {{0, 0}, {1, 0}, {1, 1}, {1, 4}, {1, 4.5}, {0, 4.5}};
  struct Case {
    const char* name;
    bool snap;
    std::vector<API_Coord> right;
    std::vector<int16_t> masks;
  };
  const Case cases[] = {
      // As many treads as edges: one tread on each edge, whatever their lengths.
      {"snapping to corners", true, {{1, 0}, {1, 1}, {1, 4}, {1, 4.5}}, {1, 1, 1, 1}},
      // Without snapping the points are equally spaced along the side; only its ends are corners.
      {"without snapping", false, {{1, 0}, {1, 1.5}, {1, 3}, {1, 4.5}}, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    snap_to_corners = c.snap;
    StairElement flight = Element(corners, 1, 5, Flight, 3);
    ASSERT_EQ(StairBuildSides(flight), NoError);
    ASSERT_EQ(StairBuildFlightNodes(flight), NoError);
    ExpectSide(flight.rightNodes, c.right, c.masks);
    ExpectSide(flight.leftNodes, {{0, 0}, {0, 1.5}, {0, 3}, {0, 4.5}}, {1, 0, 0, 1});
  }
}

TEST_F(StairNodes, ASquareLandingsPivotIsCutAndTheNextFlightMeetsTheCut) {
  // A landing entered at its bottom edge and left at its right edge; the flight goes on to the right.
  const StairElement landing = Element({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 2, Landing, 1);
  const StairElement flight = Element({{1, 1}, {1, 0}, {3, 0}, {3, 1}}, 1, 3, Flight, 4);
  StairElementList.Clear();
  StairElementList.Insert(landing, -1);
  StairElementList.Insert(flight, -1);
  ASSERT_EQ(StairPreparePivots(), NoError);
  const StairElement& cut = StairElementList[0];
  ASSERT_EQ(cut.nodes.GetCount(), 6);
  EXPECT_EQ(cut.endEdge, 3);
  EXPECT_EQ(cut.startEdge, 1);
  EXPECT_NEAR(cut.nodes[1].x, 0.999, 1e-12);
  EXPECT_NEAR(cut.nodes[2].y, 0.001, 1e-12);
  EXPECT_TRUE(StairElementList[1].hasStartPivot);
  EXPECT_EQ(StairElementList[1].startPivot.x, 1.0);
  EXPECT_EQ(StairElementList[1].startPivot.y, 0.0);

  for (int32_t i = 0; i < 2; ++i)
    ASSERT_EQ(StairBuildSides(StairElementList[i]), NoError);
  EXPECT_EQ(Items(StairElementList[0].side1Edges), std::vector<int32_t>{2}) << "the 1 mm edge is the right side";
  ASSERT_EQ(StairGenerateNodes(), NoError);
  ExpectSide(StairElementList[0].rightNodes, {{0.999, 0}, {1, 0.001}}, {1, 1});
  // The flight's first right node stood on the pivot: it moves 1 mm along the flight's start edge.
  EXPECT_NEAR(StairElementList[1].rightNodes[0].position.x, 1.0, 1e-12);
  EXPECT_NEAR(StairElementList[1].rightNodes[0].position.y, 0.001, 1e-12);
  EXPECT_NEAR(StairElementList[1].leftNodes[0].position.y, 1.0, 1e-12);
}

TEST_F(StairNodes, LandingArcsAreDividedWithinFiftyNodesASide) {
  // The right side: straight, arc, straight, arc, straight (edges 2..6); the left side one edge.
  const std::vector<API_Coord> corners = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {0, 5}};
  struct Case {
    int32_t hostSegments;
    int32_t rightNodes;
  };
  const Case cases[] = {
      {30, 1 + 3 + 2 * 23},  // lowered to (50 - 4) / 2 = 23
      {6, 1 + 3 + 2 * 6},
      {0, 1 + 3 + 2 * 1},    // no segments becomes one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostSegments);
    default_arc_segments = c.hostSegments;
    ASSERT_EQ(Generate({Element(corners, 1, 7, Landing, 1, {{3, 0.5}, {5, -0.5}})}), NoError);
    const StairElement& landing = StairElementList[0];
    EXPECT_EQ(landing.rightNodes.GetCount(), c.rightNodes);
    EXPECT_EQ(landing.leftNodes.GetCount(), 2);
    // The division points lie on the arc, the corners keep the arc's mask.
    const ZR_Arc& arc = landing.arcs[0];
    for (int32_t j = 0; j < landing.rightNodes.GetCount(); ++j)
      if (landing.rightNodes[j].edge == 3) {
        const API_Coord p = landing.rightNodes[j].position;
        EXPECT_NEAR(std::hypot(p.x - arc.centreX, p.y - arc.centreY), arc.radius, 1e-9);
      }
    EXPECT_EQ(landing.rightNodes[1].mask, -1) << "the corner where the arc begins";
  }
  // Thirty arcs on one side do not fit 50 nodes even with one segment each.
  std::vector<API_Coord> many = {{0, 0}, {1, 0}};
  std::vector<std::pair<int32_t, double>> arcs;
  for (int i = 1; i <= 50; ++i) {
    many.push_back({1, 0.1 * i});
    if (i % 5 != 0)
      arcs.push_back({static_cast<int32_t>(many.size()) - 1, 0.3});
  }
  many.push_back({0, 5});
  const std::size_t journalled = HostCore::JournalLines().size();
  EXPECT_EQ(Generate({Element(many, 1, static_cast<int32_t>(many.size()) - 1, Special, 1, arcs)}), -7003);
  EXPECT_EQ(StairElementList.GetCount(), 0);
  ASSERT_EQ(AlertsSince(journalled).size(), 1u);
  EXPECT_NE(AlertsSince(journalled)[0].find("maximum number of supported nodes"), std::string::npos);
}

TEST_F(StairNodes, ArcSegmentsOfALandingSide) {
  struct Case {
    int32_t straight;
    int32_t curved;
    int32_t hostSegments;
    int32_t nodes;  // on that side
  };
  const Case cases[] = {
      {4, 3, 6, 1 + 4 + 3 * 6},   // (50 - 5) / 3 = 15: the host's 6 stay
      {10, 20, 6, 1 + 10 + 20},   // (50 - 11) / 20 = 1
      {3, 2, 30, 1 + 3 + 2 * 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.straight) + " straight, " + std::to_string(c.curved) + " curved");
    default_arc_segments = c.hostSegments;
    std::vector<API_Coord> corners = {{0, 0}, {1, 0}};
    std::vector<std::pair<int32_t, double>> arcs;
    for (int32_t i = 0; i < c.straight + c.curved; ++i) {
      corners.push_back({1, 0.1 * (i + 1)});
      if (i >= c.straight)
        arcs.push_back({static_cast<int32_t>(corners.size()) - 1, 0.3});
    }
    corners.push_back({0, 0.1 * (c.straight + c.curved)});
    const int32_t endEdge = static_cast<int32_t>(corners.size()) - 1;
    ASSERT_EQ(Generate({Element(corners, 1, endEdge, Landing, 1, arcs)}), NoError);
    EXPECT_EQ(StairElementList[0].rightNodes.GetCount(), c.nodes);
  }
}

TEST_F(StairNodes, TreadLimitsOfFlightsAndRamps) {
  const std::vector<API_Coord> rectangle = {{0, 0}, {1, 0}, {1, 10}, {0, 10}};
  // A ramp of four straight edges is one tread; with an arc it is divided as finely as a flight may be.
  ASSERT_EQ(Generate({Element(rectangle, 1, 3, Ramp, 7)}), NoError);
  EXPECT_EQ(StairElementList[0].treadCount, 1);
  EXPECT_EQ(StairElementList[0].leftNodes.GetCount(), 2);
  ASSERT_EQ(Generate({Element(rectangle, 1, 3, Ramp, 7, {{2, 0.2}})}), NoError);
  EXPECT_EQ(StairElementList[0].treadCount, 49);
  EXPECT_EQ(StairElementList[0].rightNodes.GetCount(), 50);

  ASSERT_EQ(Generate({Element(rectangle, 1, 3, Flight, 49)}), NoError);
  EXPECT_EQ(StairElementList[0].leftNodes.GetCount(), 50);
  const std::size_t journalled = HostCore::JournalLines().size();
  EXPECT_EQ(Generate({Element(rectangle, 1, 3, Flight, 50)}), -7003);
  EXPECT_EQ(StairElementList.GetCount(), 0);
  ASSERT_EQ(AlertsSince(journalled).size(), 1u);
  EXPECT_NE(AlertsSince(journalled)[0].find("maximum number of supported nodes"), std::string::npos);
}

TEST_F(StairNodes, EdgesPointsAndOrientation) {
  const StairElement e = Element({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, 3, Flight, 1, {{2, kPi}});
  struct Case {
    int32_t edge;
    bool reverse;
    double d;
    API_Coord point;
  };
  const Case cases[] = {
      {1, false, 0.5, {0.5, 0}},     {1, true, 0.5, {1.5, 0}},   {1, false, 2.0, {2, 0}},
      {1, false, 0.0, {0, 0}},       {2, false, kPi / 2, {3, 1}}, // a quarter of the half circle out to x = 3
      {2, true, kPi / 2, {3, 1}},    {2, false, kPi, {2, 2}},     {5, false, 1.0, {0, 0}},
  };
  for (const Case& c : cases) {
    const API_Coord p = StairPointOnEdge(e, c.edge, c.reverse, c.d);
    EXPECT_NEAR(p.x, c.point.x, 1e-12) << c.edge << " " << c.reverse << " " << c.d;
    EXPECT_NEAR(p.y, c.point.y, 1e-12) << c.edge << " " << c.reverse << " " << c.d;
  }
  EXPECT_NEAR(StairEdgeLength(e, 2), kPi, 1e-12);
  EXPECT_DOUBLE_EQ(StairEdgeLength(e, 3), 2.0);
  EXPECT_EQ(StairEdgeLength(e, 0), 0.0);
  EXPECT_FALSE(StairIsClockwise(e));
  EXPECT_TRUE(StairIsClockwise(Element({{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 1, 3, Flight, 1)));
  // Edges meeting at a node, either way round and across the outline's end; -1 when apart.
  EXPECT_EQ(StairCommonNode(2, 4, 1), 1);
  EXPECT_EQ(StairCommonNode(1, 4, 2), 1);
  EXPECT_EQ(StairCommonNode(1, 4, 4), 0);
  EXPECT_EQ(StairCommonNode(4, 4, 1), 0);
  EXPECT_EQ(StairCommonNode(1, 4, 3), -1);
}

}  // namespace
