// Turning stairs: flights around the turns, corner landings, winders split by the diagonal or radiating
// from the walking line, and the generators of the stair types.
#include <cmath>
#include <string>
#include <vector>

#include "stairs/engine/StairEngine.h"
#include "stairs/engine/StairTurns.h"
#include "stairs/geometry/StairGeometry.h"
#include "tests/stairs/StairSession.h"

namespace {

// Checks the outlines of turning stairs at two levels. The lower tests size StairElementList, call
// a builder for winders, landings or flights with chosen indices, and compare the corners it wrote
// with coordinates worked out by hand. The upper ones fill StairTypeSettings and run a type's
// generator or the whole StairGenerateParams. Both levels share the global settings and list, so
// the list has to be sized before a builder is called, and a test that loops over cases resets the
// settings in each round.
constexpr double kPi = 3.141592653589793;

// Leaves out the last node, which repeats the first in a closed outline; an empty outline gives no
// corners.
std::vector<API_Coord> Corners(const StairElement& e) {
  std::vector<API_Coord> corners;
  for (int32_t i = 0; i + 1 < e.nodes.GetCount(); ++i)
    corners.push_back(e.nodes[i]);
  return corners;
}

// Compares the corners in order from node 0, so a rotated or reversed outline fails even if its
// shape is right. Edge numbers depend on that order.
void ExpectCorners(const StairElement& e, const std::vector<API_Coord>& expected) {
  const std::vector<API_Coord> corners = Corners(e);
  ASSERT_EQ(corners.size(), expected.size());
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-9) << "node " << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-9) << "node " << i;
  }
  // The closing node has to equal the first exactly, without the tolerance used for the computed
  // corners.
  EXPECT_EQ(e.nodes[0].x, e.nodes[e.nodes.GetCount() - 1].x) << "closed";
  EXPECT_EQ(e.nodes[0].y, e.nodes[e.nodes.GetCount() - 1].y) << "closed";
}

class StairTurns : public StairSession {
protected:
  void SetUp() override {
    StairSession::SetUp();
    // An elliptical stair leaves this switch false, so it is set before and after each test.
    snap_to_corners = true;
    // Builders called directly take the riser from the settings; three treads then rise by 0.51.
    StairTypeSettings.riser_height = 0.17;
  }
  void TearDown() override {
    snap_to_corners = true;
    StairSession::TearDown();
  }
  // The builders write to elements by index and do not append, so the list needs its final length
  // first. Clearing it drops outlines of an earlier call.
  static void Size(int32_t n) {
    StairElementList.Clear();
    StairElementList.SetSize(n);
  }
};

TEST_F(StairTurns, WindersOfASquareTurn) {
  // A = D = B2 = C1 = 1, a walking line of radius 0.5 through the turn: its centre is the inner corner.
  StairTurnDims d;
  d.A = d.D = d.B2 = d.C1 = 1;
  d.B1 = 1;
  // The turn's far edge is B1 + B2 = 2, so the turn is the square from (0, 1) to (1, 2).
  const double y = 2;
  // Three winders share 90 degrees, 30 each. The line at 30 degrees meets the left edge at y = 1 +
  // 0.577, and the one at 60 degrees meets the far edge at x = 1 - 0.577 = 0.423.
  const double t6 = std::tan(kPi / 6), t3 = std::tan(kPi / 3);
  EXPECT_EQ(StairWinderElementCount(0, 0, 0.5, 3), 3);
  Size(3);
  ASSERT_EQ(StairBuildWinders(0, -1, d, 1, 2, 0, 0, 1, 0.5, -1, 0, false), NoError);
  // Every right end is the inner corner: each winder is a triangle, the middle one wrapping the outer corner.
  ExpectCorners(StairElementList[0], {{0, 1}, {1, 1}, {0, y - 1 + t6}});
  ExpectCorners(StairElementList[1], {{0, y - 1 + t6}, {1, 1}, {1 - 1 / t3, y}, {0, y}});
  ExpectCorners(StairElementList[2], {{1 - 1 / t3, y}, {1, 1}, {1, y}});
  // The middle winder has the outer corner inside its outer side and is therefore Special; the two
  // triangles are ordinary flights.
  const int32_t kinds[3] = {Flight, Special, Flight};
  for (int32_t i = 0; i < 3; ++i) {
    // Edge 2 starts at the inner corner in all three outlines and is the tread line towards the
    // next winder or the turn's end.
    EXPECT_EQ(StairElementList[i].endEdge, 2) << i;
    EXPECT_EQ(StairElementList[i].kind, kinds[i]) << i;
    EXPECT_EQ(StairElementList[i].treadCount, 1);
  }
  // With 2 + 2 treads the middle line passes through the outer corner: four plain triangles.
  Size(4);
  ASSERT_EQ(StairBuildWinders(0, -1, d, 2, 2, 0, 0, 1, 0.5, -1, 0, false), NoError);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(StairElementList[i].kind, Flight) << i;
    // Three corners and the closing node.
    EXPECT_EQ(StairElementList[i].nodes.GetCount(), 4) << i;
  }
  // Four winders take 22.5 degrees each. The third starts on the outer corner at 45 degrees and
  // ends at 67.5, where the far edge is met at x = 1 - 0.414 = 0.586.
  ExpectCorners(StairElementList[2], {{0, y}, {1, 1}, {1 - 1 / std::tan(3 * kPi / 8), y}});
}

TEST_F(StairTurns, ADeepTurnStartsWithAStraightPiece) {
  StairTurnDims d;
  d.A = d.D = d.C1 = 1;
  d.B1 = 1;
  d.B2 = 2;
  // a = 1, b = 0, t = (1 + pi/4) / 6: three treads fit before the arc.
  EXPECT_EQ(StairWinderElementCount(1, 0, 0.5, 6), 4);
  Size(4);
  ASSERT_EQ(StairBuildWinders(0, -1, d, 3, 3, 0, 0, 1, 0.5, -1, 0, false), NoError);
  // The straight part of length 1 and the quarter arc of 0.5 * pi / 2 are divided by six treads,
  // about 0.298 each. Three of them reach 0.893, and a fourth would pass the arc's start at 1.
  const double t = (1 + kPi / 4) / 6;
  ExpectCorners(StairElementList[0], {{0, 1}, {1, 1}, {1, 1 + 3 * t}, {0, 1 + 3 * t}});
  EXPECT_EQ(StairElementList[0].treadCount, 3);
  EXPECT_NEAR(StairElementList[0].levelDifference, 3 * 0.17, 1e-12);
  for (int32_t i = 1; i < 4; ++i)
    EXPECT_GE(StairElementList[i].nodes.GetCount(), 4) << "winder " << i << " written";
}

TEST_F(StairTurns, TheDiagonalSplitsATurnInTwo) {
  StairTurnDims d;
  d.A = 1.2;
  d.D = 1.0;
  d.B1 = 2;
  d.B2 = 1.5;
  d.C1 = 1.4;
  Size(2);
  // A walking line radius of 0 selects the split by the diagonal. It runs from the outer corner
  // (0, B1 + B2) = (0, 3.5) to the inner corner (A, 3.5 - D) = (1.2, 2.5).
  ASSERT_EQ(StairBuildWinders(0, -1, d, 3, 4, 0, 0, 0, 0, -1, 0, false), NoError);
  ExpectCorners(StairElementList[0], {{0, 2}, {1.2, 2}, {1.2, 2.5}, {0, 3.5}});
  EXPECT_EQ(StairElementList[0].endEdge, 3);
  // The second part starts with the same diagonal, so both share the two corners exactly, and it
  // reaches to x = C1 = 1.4.
  ExpectCorners(StairElementList[1], {{0, 3.5}, {1.2, 2.5}, {1.4, 2.5}, {1.4, 3.5}});
  EXPECT_EQ(StairElementList[1].endEdge, 3);
  EXPECT_EQ(StairElementList[1].treadCount, 4);
}

TEST_F(StairTurns, CornerLandingsAndFlights) {
  StairTurnDims d;
  d.A = d.D = d.B2 = d.C1 = 1;
  d.B1 = 2;
  d.C2 = 3;
  d.C3 = 1.5;
  d.E1 = 2;
  d.E2 = 2.5;
  d.F = 1.2;
  Size(5);
  // A turn as deep and wide as the flights is a square: entered at its bottom, left at its right edge.
  ASSERT_EQ(StairBuildCornerLandings(1, 3, d), NoError);
  ExpectCorners(StairElementList[1], {{0, 2}, {1, 2}, {1, 3}, {0, 3}});
  EXPECT_EQ(StairElementList[1].endEdge, 2);
  EXPECT_EQ(StairElementList[1].kind, Landing);
  // The U's second turn, wider and deeper than the flights around it.
  ExpectCorners(StairElementList[3], {{4, 3}, {4, 2}, {4.3, 2}, {4.3, 1}, {5.5, 1}, {5.5, 3}});
  // Edge 4 is the bottom at y = 1, so the stair turns downwards here. The step at x = 4.3 comes
  // from 5.5 - F, as the third flight is narrower than the turn.
  EXPECT_EQ(StairElementList[3].endEdge, 4);

  // Index -1 for the third flight means that none is built; element 4 has to stay empty.
  ASSERT_EQ(StairBuildTurnFlights(0, 2, -1, d, 10, 8, 0, false), NoError);
  ExpectCorners(StairElementList[2], {{1, 2}, {4, 2}, {4, 3}, {1, 3}});
  // This flight runs along +x, so it is entered at its left edge and left at its right one,
  // although its outline still begins at the lower left corner.
  EXPECT_EQ(StairElementList[2].startEdge, 4);
  EXPECT_EQ(StairElementList[2].endEdge, 2);
  EXPECT_EQ(StairElementList[4].nodes.GetCount(), 0) << "no third flight";
  // The third flight runs down for U, up from Y - D + E1 for Z.
  ASSERT_EQ(StairBuildTurnFlights(0, 2, 4, d, 10, 8, 6, false), NoError);
  ExpectCorners(StairElementList[4], {{4.3, -1.5}, {5.5, -1.5}, {5.5, 1}, {4.3, 1}});
  // The outline keeps its order for a flight running down, and only the edge numbers swap: entry
  // at the top, exit at the bottom.
  EXPECT_EQ(StairElementList[4].startEdge, 3);
  EXPECT_EQ(StairElementList[4].endEdge, 1);
  // The same element is written again for Z. The flight now begins at 3 - 1 + 2 = 4 and ends at 4
  // + 2.5 = 6.5.
  ASSERT_EQ(StairBuildTurnFlights(0, 2, 4, d, 10, 8, 6, true), NoError);
  ExpectCorners(StairElementList[4], {{4.3, 4}, {5.5, 4}, {5.5, 6.5}, {4.3, 6.5}});
  EXPECT_EQ(StairElementList[4].startEdge, 1);
}

TEST_F(StairTurns, ATurnKeepsOnlyTheWindersItWrote) {
  // The walking line after the arc (b) falls 1e-5 short of a whole tread: the last tread line lies within
  // 1e-5 before the arc's end and is not drawn, so the turn writes one winder fewer than it counts.
  StairTypeSettingsData& s = StairTypeSettings;
  s.stair_type = 4;
  s.stair_height = 3.0;
  // The quarter arc has length q, and the walking line is q + (q - 1e-5) long. Two treads are then
  // q - 5e-6 each, so the only inner tread line falls 5e-6 before the arc's end, within the
  // tolerance.
  const double r = 0.6, q = r * kPi / 2;
  s.lunghezze[1] = r;
  s.lunghezze[3] = 1.0;
  s.lunghezze[5] = 1.2;
  s.lunghezze[6] = 1.1;                  // a = 0
  s.lunghezze[9] = 0.5 + r + q - 1e-5;   // b = q - 1e-5
  s.lunghezze[10] = 1.2;
  s.lunghezze[12] = 1.0;
  s.interi[1] = 1;
  s.interi[4] = 4;
  s.interi[5] = 1;
  s.interi[7] = 1;
  s.interi[8] = 4;
  ASSERT_EQ(StairGenerateType4(), NoError);
  ASSERT_EQ(StairElementList.GetCount(), 3) << "flight, the one winder written, flight";
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_GE(StairElementList[i].nodes.GetCount(), 4) << i;
  // With the inner line gone, one winder covers the whole turn and wraps its outer corner.
  EXPECT_EQ(StairElementList[1].kind, Special);

  ZR_ParamAccessor p = Defaults(AddStairLibrary());
  p.Attach(p.params, true, false);
  // The generation runs type 4 again and has to accept the shorter list; an element left without
  // an outline would have no sides to divide.
  EXPECT_EQ(StairGenerateParams(p), NoError);
}

TEST_F(StairTurns, StraightTypes) {
  struct Case {
    const char* name;
    int32_t type;
    std::vector<std::pair<int, double>> lengths;
    std::vector<std::vector<API_Coord>> outlines;
    std::vector<int32_t> endEdges;
  };
  const Case cases[] = {
      {"one flight", 1, {{3, 1.2}, {4, 3.0}}, {{{0, 0}, {1.2, 0}, {1.2, 3}, {0, 3}}}, {3}},
      {"type 3 without slanted parts", 3, {{3, 1.2}, {6, 3.0}}, {{{0, 0}, {1.2, 0}, {1.2, 3}, {0, 3}}}, {3}},
      {"type 3 starting with a triangle on the left",
       3,
       {{3, 1.2}, {5, 0.5}, {6, 2.0}},
       {{{0, 0}, {1.2, 0.5}, {0, 0.5}}, {{0, 0.5}, {1.2, 0.5}, {1.2, 2.5}, {0, 2.5}}},
       {2, 3}},
      {"type 3 starting with a triangle on the right",
       3,
       {{3, 1.2}, {9, 0.4}, {6, 2.0}},
       {{{0, 0}, {1.2, -0.4}, {1.2, 0}}, {{0, 0}, {1.2, 0}, {1.2, 2}, {0, 2}}},
       {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lengths a case does not name are zero, and for type 3 a zero slanted part produces no
    // element.
    StairTypeSettings = StairTypeSettingsData{};
    StairTypeSettings.stair_height = 2.5;
    for (const auto& [index, value] : c.lengths)
      StairTypeSettings.lunghezze[index] = value;
    ASSERT_EQ(c.type == 1 ? StairGenerateType1() : StairGenerateType3(), NoError);
    // The number of elements has to match before the loop, which uses it to index the expected
    // outlines.
    ASSERT_EQ(StairElementList.GetCount(), static_cast<int32_t>(c.outlines.size()));
    for (int32_t i = 0; i < StairElementList.GetCount(); ++i) {
      ExpectCorners(StairElementList[i], c.outlines[static_cast<std::size_t>(i)]);
      // The left triangle ends on edge 2 and the right one on edge 3: each outline starts at (0,
      // 0), but the edge shared with the flight comes at a different place in it.
      EXPECT_EQ(StairElementList[i].endEdge, c.endEdges[static_cast<std::size_t>(i)]);
    }
  }
  EXPECT_EQ(StairElementList[0].kind, Flight);
}

TEST_F(StairTurns, RampsRiseByTheirRun) {
  StairTypeSettingsData& s = StairTypeSettings;
  s.level_by_length = 1;
  s.stair_height = 3.0;
  // The run is that of the two ramps, 4.0 + 2.0, without the landing's 1.2. The ramps rise by 3.0
  // * 4 / 6 = 2.0 and 3.0 * 2 / 6 = 1.0, while the landing takes one riser.
  s.total_run_length = 6.0;
  s.riser_height = 0.2;
  s.lunghezze[3] = 1.2;
  s.lunghezze[5] = 4.0;
  s.lunghezze[6] = 1.2;
  s.lunghezze[7] = 2.0;
  ASSERT_EQ(StairGenerateType2(), NoError);
  EXPECT_EQ(StairElementList[0].kind, Ramp);
  EXPECT_NEAR(StairElementList[0].levelDifference, 2.0, 1e-12);
  EXPECT_EQ(StairElementList[1].kind, Landing);
  EXPECT_NEAR(StairElementList[1].levelDifference, 0.2, 1e-12);
  EXPECT_EQ(StairElementList[2].kind, Ramp);
  EXPECT_NEAR(StairElementList[2].levelDifference, 1.0, 1e-12);
}

TEST_F(StairTurns, CircularAndEllipticalFlights) {
  StairTypeSettingsData& s = StairTypeSettings;
  s.lunghezze[3] = 1.0;
  s.lunghezze[4] = 0.5;
  s.angoli[0] = 0.0;
  // No sweep: both arcs are all zero.
  ASSERT_EQ(StairGenerateType12(), NoError);
  ASSERT_EQ(StairElementList[0].arcs.GetCount(), 2);
  EXPECT_TRUE(StairElementList[0].arcs[0].IsEmpty());
  EXPECT_TRUE(StairElementList[0].arcs[1].IsEmpty());

  s.angoli[0] = 90.0;
  ASSERT_EQ(StairGenerateType12(), NoError);
  // The centre is (1.5, 0). The outer arc of radius 1.5 leads from (0, 0) to (1.5, 1.5), and the
  // inner one of radius 0.5 from (1, 0) to (1.5, 0.5).
  ExpectCorners(StairElementList[0], {{0, 0}, {1, 0}, {1.5, 0.5}, {1.5, 1.5}});

  // The elliptical flight leaves the tread division without snapping until a type 1 to 13 runs again.
  s.lunghezze[5] = 2.0;
  s.lunghezze[6] = 1.0;
  s.interi[3] = 12;
  s.stair_type = 14;
  ZR_ParamAccessor p = Defaults(AddStairLibrary());
  p.Attach(p.params, true, false);
  ASSERT_EQ(StairGenerateParams(p), NoError);
  EXPECT_FALSE(snap_to_corners);
  const StairElement& e = StairElementList[0];
  // Two straight edges, at the start and the end, join the arcs, and the closing node adds one
  // more: edges = arcs + 2, nodes = edges + 1.
  EXPECT_EQ(e.nodes.GetCount(), e.arcs.GetCount() + 3);
  // Edge 1 is the start and edges 2 to 5 are the inner arcs, which makes the end edge 6.
  EXPECT_EQ(e.endEdge, 4 + 2) << "after the inner side's four arcs";
  EXPECT_EQ(p.GetArrayDouble("enne", 0, -1), 13.0);
  s.stair_type = 1;
  s.lunghezze[4] = 3.0;
  ASSERT_EQ(StairGenerateParams(p), NoError);
  EXPECT_TRUE(snap_to_corners);
}

TEST_F(StairTurns, EveryTurningTypeGivesClosedCounterClockwiseOutlines) {
  StairTypeSettingsData& s = StairTypeSettings;
  // One set of lengths serves all the turning types from 4 to 11.
  const std::pair<int, double> lengths[] = {{1, 0.65}, {2, 0.65}, {3, 1.2}, {5, 2.4}, {6, 1.25}, {8, 3.8},
                                            {9, 1.25}, {10, 1.2}, {11, 1.4}, {12, 1.2}, {14, 1.3}, {15, 2.4},
                                            {16, 1.2}};
  for (int32_t type = 4; type <= 11; ++type)
    for (int32_t mode : {0, 1}) {
      SCOPED_TRACE("type " + std::to_string(type) + " mode " + std::to_string(mode));
      // The name s refers to the global settings, so this assignment resets what the engine reads.
      s = StairTypeSettingsData{};
      s.stair_type = type;
      s.riser_height = 0.17;
      s.stair_height = 3.0;
      for (const auto& [index, value] : lengths)
        s.lunghezze[index] = value;
      s.interi[1] = s.interi[2] = mode;
      s.interi[4] = s.interi[8] = s.interi[11] = 8;
      s.interi[5] = s.interi[7] = s.interi[9] = s.interi[10] = 2;
      ZR_ParamAccessor p = Defaults(AddStairLibrary());
      p.Attach(p.params, true, false);
      ASSERT_EQ(StairGenerateParams(p), NoError);
      for (int32_t i = 0; i < StairElementList.GetCount(); ++i) {
        const StairElement& e = StairElementList[i];
        // The sum of cross products is twice the signed area; it is positive only if the outline
        // runs counterclockwise overall.
        double area = 0;
        for (int32_t k = 0; k + 1 < e.nodes.GetCount(); ++k)
          area += e.nodes[k].x * e.nodes[k + 1].y - e.nodes[k + 1].x * e.nodes[k].y;
        EXPECT_GT(area, 0) << "element " << i;
        // Even a single tread needs a start and an end node on each side.
        EXPECT_GE(e.leftNodes.GetCount(), 2) << "element " << i;
        EXPECT_GE(e.rightNodes.GetCount(), 2) << "element " << i;
      }
      EXPECT_GE(p.GetDouble("flight_number"), 1.0);
    }
}

}  // namespace
