// Parameter generation: stair types written into the stair object's arrays, flights merged and split,
// and the failures with their messages.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/gsroot/MemoryManager.h"
#include "stairs/engine/StairEngine.h"
#include "stairs/shell/StairShell.h"
#include "tests/stairs/StairSession.h"

namespace {

// Drives StairGenerateParams over stairs from two sources and reads the result back from the
// parameter arrays. A test either fills StairTypeSettings with a type number, so that a generator
// builds StairElementList, or calls Fills, which puts rectangles into that list and sets type 0.
// It then takes an accessor from Params, runs the generation and compares counts, rises, nodes and
// masks. The settings, the element list, merge_flights and snap_to_corners are globals shared with
// the engine, so SetUp and TearDown put the two switches back. Fills has to run before the
// generation, and merge_flights has to be set before it too.
class StairParams : public StairSession {
protected:
  void SetUp() override {
    StairSession::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be asked
    // for here before the library is added.
    if (HasFatalFailure())
      return;
    part = AddStairLibrary();
    ASSERT_GT(part, 0);
    // The tests start with merging off, so a true value after a run can only come from the engine.
    merge_flights = false;
    snap_to_corners = true;
    default_arc_segments = 6;
  }
  void TearDown() override {
    merge_flights = false;
    snap_to_corners = true;
    StairSession::TearDown();
  }
  // The stair part's defaults as the commands attach them: exact names, errors kept.
  ZR_ParamAccessor Params() {
    ZR_ParamAccessor accessor = Defaults(part);
    accessor.Attach(accessor.params, true, false);
    return accessor;
  }
  // Reads the first cells of a one-dimensional array; the second index is -1 for these, while
  // nodes, centri and node_mask take a row and a column.
  static std::vector<double> Flat(ZR_ParamAccessor& p, const char* name, int32_t cells) {
    std::vector<double> values;
    for (int32_t i = 0; i < cells; ++i)
      values.push_back(p.GetArrayDouble(name, i, -1));
    return values;
  }
  // The flights of a stair from fills: rectangles of width 1 stacked along +y, each with its kind,
  // treads (0.3 each) and rise.
  static void Fills(const std::vector<std::pair<int32_t, int32_t>>& pieces) {
    // Sized rather than appended to: a list whose storage an earlier failure took takes no insertions.
    StairElementList.Clear();
    // A fatal failure here leaves only Fills; the calling test goes on.
    ASSERT_TRUE(StairElementList.SetSize(static_cast<int32_t>(pieces.size())));
    double y = 0.0;
    int32_t index = 0;
    for (const auto& [kind, treads] : pieces) {
      // Only flights get their depth from the treads: 9 treads give 2.7, while a landing is 1.0
      // deep whatever count is passed.
      const double depth = kind == Flight ? 0.3 * treads : 1.0;
      StairElement e;
      // Five nodes describe four edges, because the last node repeats the first.
      e.InitOutline(5, 0);
      const API_Coord corners[5] = {{0, y}, {1, y}, {1, y + depth}, {0, y + depth}, {0, y}};
      for (int32_t i = 0; i < 5; ++i)
        e.nodes[i] = corners[i];
      for (int32_t k = 0; k < 4; ++k)
        e.arcIndex[k] = -1;
      // Edges count from 1, edge i running from node i-1 to node i. Edge 1 is therefore the bottom
      // of the rectangle and edge 3 its top, which leaves edge 2 as the right side and edge 4 as
      // the left.
      e.startEdge = 1;
      e.endEdge = 3;
      e.kind = kind;
      // A landing counts as one tread, so the level difference below gives it one riser of 0.17.
      e.treadCount = kind == Flight ? treads : 1;
      e.regularSteps = true;
      e.levelDifference = 0.17 * e.treadCount;
      StairElementList[index++] = e;
      y += depth;
    }
    // The sides are built on the elements stored in the list, once their outlines and start and
    // end edges are known. With type 0 the generation takes these sides as they stand.
    for (int32_t i = 0; i < StairElementList.GetCount(); ++i)
      StairBuildSides(StairElementList[i]);
    // Type 0 makes the generation use the elements already in the list instead of building them
    // from the settings.
    StairTypeSettings.stair_type = 0;
  }

  int32_t part = -1;
};

TEST_F(StairParams, OneStraightFlight) {
  StairTypeSettings.stair_type = 1;
  StairTypeSettings.lunghezze[3] = 1.2;
  StairTypeSettings.lunghezze[4] = 5.4;
  StairTypeSettings.interi[3] = 18;
  StairTypeSettings.stair_height = 3.0;
  ZR_ParamAccessor p = Params();
  // All ten cells get a value that is no result of this stair, so the zeros expected below show
  // that the unused columns are written as well.
  for (int32_t cell = 0; cell < 10; ++cell)
    p.SetArrayDouble("tipo_scala", cell, -1, 5.0);
  ASSERT_EQ(StairGenerateParams(p), NoError);
  EXPECT_EQ(p.GetDouble("flight_number"), 1.0);
  // Rows count tread lines, not treads: 18 treads have 19 lines including both ends.
  EXPECT_EQ(p.GetArrayDouble("enne", 0, -1), 19.0);
  EXPECT_EQ(p.GetArrayDouble("enne2", 0, -1), 19.0);
  EXPECT_EQ(Flat(p, "tipo_scala", 10), std::vector<double>(10, 0.0));
  EXPECT_EQ(p.GetArrayDouble("dislivello", 0, -1), 3.0);
  EXPECT_EQ(p.GetDouble("ZZYZX"), 3.0);
  EXPECT_EQ(p.GetDouble("language"), ZR_LanguageOffset + 1.0);
  EXPECT_EQ(p.GetArrayDouble("interi", 0, -1), 1.0) << "the type settings follow";
  for (int32_t r = 0; r < 19; ++r) {
    SCOPED_TRACE(r);
    // A flight takes four columns of nodes: left x, left y, right x, right y. The step in y is 5.4
    // / 18 = 0.3.
    EXPECT_NEAR(p.GetArrayDouble("nodes", r, 0), 0.0, 1e-12);
    EXPECT_NEAR(p.GetArrayDouble("nodes", r, 1), 0.3 * r, 1e-12);
    EXPECT_NEAR(p.GetArrayDouble("nodes", r, 2), 1.2, 1e-12);
    EXPECT_NEAR(p.GetArrayDouble("nodes", r, 3), 0.3 * r, 1e-12);
    // Only the first and last rows lie on corners of the rectangle; the 17 rows between them
    // divide straight edges and get 0.
    const double mask = r == 0 || r == 18 ? 1.0 : 0.0;
    EXPECT_EQ(p.GetArrayDouble("node_mask", r, 0), mask);
    EXPECT_EQ(p.GetArrayDouble("node_mask", r, 1), mask);
  }
  EXPECT_EQ(StairElementList.GetCount(), 1) << "kept for the caller";
}

TEST_F(StairParams, AFlightALandingAndAFlight) {
  // The treads 8 + 1 + 8 take 17 of these 18 risers, so the three rises checked below add up to
  // one riser less than the stair height.
  const double riser = 3.0 / 18;
  StairTypeSettings.stair_type = 2;
  StairTypeSettings.riser_height = riser;
  StairTypeSettings.stair_height = 3.0;
  StairTypeSettings.lunghezze[3] = 1.2;
  StairTypeSettings.lunghezze[5] = 2.4;
  StairTypeSettings.lunghezze[6] = 1.2;
  StairTypeSettings.lunghezze[7] = 2.4;
  StairTypeSettings.interi[4] = 8;
  StairTypeSettings.interi[6] = 8;
  ZR_ParamAccessor p = Params();
  ASSERT_EQ(StairGenerateParams(p), NoError);
  EXPECT_EQ(p.GetDouble("flight_number"), 3.0);
  // Each flight of 8 treads has 9 rows and the landing has 2, its start and its end. The fourth
  // cell is 0 because no column follows.
  EXPECT_EQ(Flat(p, "enne", 4), (std::vector<double>{9, 2, 9, 0}));
  EXPECT_EQ(Flat(p, "enne2", 3), (std::vector<double>{9, 2, 9}));
  EXPECT_EQ(Flat(p, "tipo_scala", 4), (std::vector<double>{0, 1, 0, 0}));
  const std::vector<double> rises = Flat(p, "dislivello", 3);
  EXPECT_NEAR(rises[0], 8 * riser, 1e-12);
  EXPECT_NEAR(rises[1], riser, 1e-12);
  EXPECT_NEAR(rises[2], 8 * riser, 1e-12);
  // The landing's column: its corners on both sides.
  EXPECT_NEAR(p.GetArrayDouble("nodes", 1, 4 * 1 + 1), 3.6, 1e-12);
  // Column f starts at cell 4 * f, so 4 * 1 + 2 is the right x of the landing. The left y before
  // it is 2.4 + 1.2 = 3.6, the landing's far edge.
  EXPECT_NEAR(p.GetArrayDouble("nodes", 1, 4 * 1 + 2), 1.2, 1e-12);
  // SetUp left the switch false, so the generator has turned it on. The stair still has three
  // columns, since the landing separates the flights.
  EXPECT_TRUE(merge_flights) << "a type generator merges flights";
}

TEST_F(StairParams, AnLWithWindersIsOneColumn) {
  // Flights of 8 treads, a turn of two winders on a walking line of radius 0.65.
  const double riser = 3.0 / 19;
  // Both modes have to give the same nodes. The walking line's centre is (0.6 + 0.65, 3.65 - 0.6 -
  // 0.65) = (1.25, 2.4), and its middle line at 45 degrees passes through (1.2, 2.45) and (0,
  // 3.65), which is also the diagonal between the inner and outer corners.
  for (int32_t mode : {1, 0}) {
    SCOPED_TRACE(mode);
    // A fresh settings object keeps values of the previous round out of this one.
    StairTypeSettings = StairTypeSettingsData{};
    StairTypeSettings.stair_type = 4;
    StairTypeSettings.riser_height = riser;
    StairTypeSettings.stair_height = 3.0;
    StairTypeSettings.lunghezze[1] = 0.65;
    StairTypeSettings.lunghezze[3] = 1.2;
    StairTypeSettings.lunghezze[5] = 2.4;
    StairTypeSettings.lunghezze[6] = 1.25;
    StairTypeSettings.lunghezze[9] = 1.25;
    StairTypeSettings.lunghezze[10] = 2.4;
    StairTypeSettings.lunghezze[12] = 1.2;
    StairTypeSettings.interi[1] = mode;
    StairTypeSettings.interi[4] = 8;
    StairTypeSettings.interi[5] = 1;
    StairTypeSettings.interi[7] = 1;
    StairTypeSettings.interi[8] = 8;
    ZR_ParamAccessor p = Params();
    ASSERT_EQ(StairGenerateParams(p), NoError);
    // One flight, two winders and one flight; the list keeps them apart although the parameters
    // join them into one column.
    ASSERT_EQ(StairElementList.GetCount(), 4);
    EXPECT_EQ(StairElementList[1].kind, Flight);
    EXPECT_EQ(StairElementList[2].kind, Flight);
    EXPECT_EQ(p.GetDouble("flight_number"), 1.0);
    // The treads 8 + 1 + 1 + 8 make 18, and neighbouring elements share their common line, which
    // leaves 19 rows.
    EXPECT_EQ(p.GetArrayDouble("enne", 0, -1), 19.0);
    EXPECT_EQ(p.GetArrayDouble("enne2", 0, -1), 19.0);
    EXPECT_NEAR(p.GetArrayDouble("dislivello", 0, -1), 18 * riser, 1e-12);
    // Rows 8 to 10 are the start, the middle line and the end of the turn. The outer corner is at
    // y = 2.4 + 1.25 = 3.65 and the inner one at 3.65 - 1.2 = 2.45.
    const API_Coord left[3] = {{0, 2.4}, {0, 3.65}, {1.25, 3.65}};
    const API_Coord right[3] = {{1.2, 2.4}, {1.2, 2.45}, {1.25, 2.45}};
    for (int32_t r = 8; r <= 10; ++r) {
      SCOPED_TRACE(r);
      EXPECT_NEAR(p.GetArrayDouble("nodes", r, 0), left[r - 8].x, 1e-9);
      EXPECT_NEAR(p.GetArrayDouble("nodes", r, 1), left[r - 8].y, 1e-9);
      EXPECT_NEAR(p.GetArrayDouble("nodes", r, 2), right[r - 8].x, 1e-9);
      EXPECT_NEAR(p.GetArrayDouble("nodes", r, 3), right[r - 8].y, 1e-9);
    }
    for (int32_t r = 0; r < 19; ++r) {
      // Besides the two ends, the three rows of the turn sit on outline corners on both sides, so
      // they are marked too.
      const double mask = r == 0 || r == 8 || r == 9 || r == 10 || r == 18 ? 1.0 : 0.0;
      EXPECT_EQ(p.GetArrayDouble("node_mask", r, 0), mask) << r;
      EXPECT_EQ(p.GetArrayDouble("node_mask", r, 1), mask) << r;
    }
  }
}

TEST_F(StairParams, AnLWithAQuarterLanding) {
  StairTypeSettings.stair_type = 5;
  StairTypeSettings.riser_height = 0.15;
  StairTypeSettings.stair_height = 2.85;
  StairTypeSettings.lunghezze[3] = 1.2;
  StairTypeSettings.lunghezze[5] = 2.7;
  StairTypeSettings.lunghezze[6] = 1.5;
  StairTypeSettings.lunghezze[9] = 1.5;
  StairTypeSettings.lunghezze[10] = 2.7;
  StairTypeSettings.lunghezze[12] = 1.2;
  StairTypeSettings.interi[4] = 9;
  StairTypeSettings.interi[8] = 9;
  ZR_ParamAccessor p = Params();
  ASSERT_EQ(StairGenerateParams(p), NoError);
  // The landing has three rows though it is one tread, because each of its sides bends once and
  // the bend needs a row of its own.
  EXPECT_EQ(Flat(p, "enne", 3), (std::vector<double>{10, 3, 10}));
  EXPECT_EQ(Flat(p, "tipo_scala", 3), (std::vector<double>{0, 1, 0}));
  const std::vector<double> rises = Flat(p, "dislivello", 3);
  EXPECT_NEAR(rises[0], 1.35, 1e-12);
  EXPECT_NEAR(rises[1], 0.15, 1e-12);
  EXPECT_NEAR(rises[2], 1.35, 1e-12);
  // The landing is the second column, cells 4 to 7. Its outer corner is at y = 2.7 + 1.5 = 4.2,
  // and the inner one at 4.2 - 1.2 = 3.0.
  const API_Coord right[3] = {{1.2, 2.7}, {1.2, 3.0}, {1.5, 3.0}};
  const API_Coord left[3] = {{0, 2.7}, {0, 4.2}, {1.5, 4.2}};
  for (int32_t r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_NEAR(p.GetArrayDouble("nodes", r, 4), left[r].x, 1e-12);
    EXPECT_NEAR(p.GetArrayDouble("nodes", r, 5), left[r].y, 1e-12);
    EXPECT_NEAR(p.GetArrayDouble("nodes", r, 6), right[r].x, 1e-12);
    EXPECT_NEAR(p.GetArrayDouble("nodes", r, 7), right[r].y, 1e-12);
  }
}

TEST_F(StairParams, CircularFlightsWriteTheirArcCentres) {
  StairTypeSettings.stair_type = 12;
  StairTypeSettings.lunghezze[3] = 1.0;
  StairTypeSettings.lunghezze[4] = 0.5;
  StairTypeSettings.angoli[0] = 90.0;
  StairTypeSettings.interi[3] = 6;
  StairTypeSettings.stair_height = 1.0;
  ZR_ParamAccessor p = Params();
  ASSERT_EQ(StairGenerateParams(p), NoError);
  EXPECT_EQ(p.GetArrayDouble("enne", 0, -1), 7.0);
  for (int32_t r = 0; r < 7; ++r) {
    SCOPED_TRACE(r);
    // Left is the outer side (radius 1.5), right the inner one (0.5), both about (1.5, 0).
    const double lx = p.GetArrayDouble("nodes", r, 0) - 1.5, ly = p.GetArrayDouble("nodes", r, 1);
    // The centre's y is 0, so only x has to be shifted before the distance is taken.
    const double rx = p.GetArrayDouble("nodes", r, 2) - 1.5, ry = p.GetArrayDouble("nodes", r, 3);
    EXPECT_NEAR(std::hypot(lx, ly), 1.5, 1e-9);
    EXPECT_NEAR(std::hypot(rx, ry), 0.5, 1e-9);
    // A centre belongs to the arc that leaves a row towards the next one: 7 rows have 6 such arcs
    // on each side.
    const double centre = r < 6 ? 1.5 : 0.0;  // the last row of a side has none
    EXPECT_EQ(p.GetArrayDouble("centri", r, 0), centre);
    EXPECT_EQ(p.GetArrayDouble("centri", r, 2), centre);
  }
  EXPECT_EQ(p.GetArrayDouble("node_mask", 0, 0), -1.0) << "a corner on an arc";
}

TEST_F(StairParams, FlightsMergeIntoColumns) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> pieces;  // kind, treads
    bool merge;
    std::vector<double> enne;
    std::vector<double> kinds;
  };
  const Case cases[] = {
      // 10 and 12 left nodes share one: 21.
      {"two flights merged", {{Flight, 9}, {Flight, 11}}, true, {21, 0}, {0, 0}},
      {"two flights kept apart", {{Flight, 9}, {Flight, 11}}, false, {10, 12, 0}, {0, 0, 0}},
      {"a landing between", {{Flight, 5}, {Landing, 1}, {Flight, 5}}, true, {6, 2, 6, 0}, {0, 1, 0, 0}},
      // 31 + 26 - 1 rows would pass 50: the second flight opens a column.
      {"a merge past fifty rows", {{Flight, 30}, {Flight, 25}}, true, {31, 26, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fills(c.pieces);
    // For a stair from fills the caller's switch decides, which is what keeps the same two flights
    // in one column or in two.
    merge_flights = c.merge;
    ZR_ParamAccessor p = Params();
    ASSERT_EQ(StairGenerateParams(p), NoError);
    // The expected lists end with the 0 of the first unused column, so the number of flights is
    // one less than their length.
    const int32_t columns = static_cast<int32_t>(c.enne.size());
    EXPECT_EQ(Flat(p, "enne", columns), c.enne);
    EXPECT_EQ(Flat(p, "tipo_scala", columns), c.kinds);
    EXPECT_EQ(p.GetDouble("flight_number"), columns - 1.0);
  }
  // Merged, the column rises by both flights.
  Fills({{Flight, 9}, {Flight, 11}});
  merge_flights = true;
  ZR_ParamAccessor p = Params();
  ASSERT_EQ(StairGenerateParams(p), NoError);
  EXPECT_NEAR(p.GetArrayDouble("dislivello", 0, -1), 0.17 * 20, 1e-12);
  // Row 20 is the last of the 21 merged rows. It lies at 2.7 + 3.3 = 6.0, so the second flight's
  // nodes carry on from the first.
  EXPECT_NEAR(p.GetArrayDouble("nodes", 20, 1), 0.3 * 20, 1e-12);
}

TEST_F(StairParams, AStairFromFillsDoesNotDependOnTheStairBefore) {
  // A side of three edges with three treads: with snapping each edge is one tread.
  const auto fills = [] {
    StairElementList.Clear();
    StairElement e;
    e.InitOutline(7, 0);
    // The right side consists of edges 2, 3 and 4 with lengths 1, 3 and 0.5. Equal treads would
    // put the first line at 4.5 / 3 = 1.5, while snapping puts it on the corner at 1.0, so the two
    // divisions can be told apart.
    const API_Coord corners[7] = {{0, 0}, {1, 0}, {1, 1}, {1, 4}, {1, 4.5}, {0, 4.5}, {0, 0}};
    for (int32_t i = 0; i < 7; ++i)
      e.nodes[i] = corners[i];
    for (int32_t k = 0; k < 6; ++k)
      e.arcIndex[k] = -1;
    e.startEdge = 1;
    e.endEdge = 5;
    e.treadCount = 3;
    StairBuildSides(e);
    StairElementList.Insert(e, -1);
    StairTypeSettings.stair_type = 0;
  };
  fills();
  ZR_ParamAccessor first = Params();
  ASSERT_EQ(StairGenerateParams(first), NoError);
  EXPECT_NEAR(first.GetArrayDouble("nodes", 1, 3), 1.0, 1e-12);

  // An elliptical stair in between leaves the division without snapping.
  StairTypeSettings = StairTypeSettingsData{};
  StairTypeSettings.stair_type = 14;
  StairTypeSettings.lunghezze[3] = 1.0;
  StairTypeSettings.lunghezze[5] = 2.0;
  StairTypeSettings.lunghezze[6] = 1.0;
  StairTypeSettings.angoli[0] = 90.0;
  StairTypeSettings.interi[3] = 10;
  ZR_ParamAccessor elliptical = Params();
  ASSERT_EQ(StairGenerateParams(elliptical), NoError);
  EXPECT_FALSE(snap_to_corners);

  // Only the elements and the type number are set again; the other settings and the switches stay
  // as the elliptical stair left them.
  fills();
  ZR_ParamAccessor again = Params();
  ASSERT_EQ(StairGenerateParams(again), NoError);
  // Three treads have four rows. They are compared exactly, since the same input has to take the
  // same path through the division.
  for (int32_t r = 0; r < 4; ++r)
    EXPECT_EQ(again.GetArrayDouble("nodes", r, 3), first.GetArrayDouble("nodes", r, 3)) << r;
}

TEST_F(StairParams, FailuresAreShownAndAnswerTheirCode) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> pieces;
    const char* missing;  // a parameter renamed away, or null
    const char* message;
  };
  std::vector<std::pair<int32_t, int32_t>> eleven;
  // Flights and landings alternate, so merging cannot join any two of them and eleven columns
  // would be needed.
  for (int i = 0; i < 11; ++i)
    eleven.push_back({i % 2 == 0 ? Flight : Landing, 4});
  const Case cases[] = {
      {"six flights and five landings", eleven, nullptr, "The stair has more than ten flights!"},
      {"no node masks", {{Flight, 4}}, "node_mask", "Unexpected error updating the Tremalto object."},
      {"no arc centres", {{Flight, 4}}, "centri", "Unexpected error updating the Tremalto object."},
      {"no flight count", {{Flight, 4}}, "flight_number", "Unexpected error updating the Tremalto object."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fills(c.pieces);
    merge_flights = true;
    // Each case takes its own accessor, so a parameter renamed for one case is there again for the
    // next.
    ZR_ParamAccessor p = Params();
    if (c.missing != nullptr)
      std::strcpy(p.RecordAt(p.Find(c.missing))->name, "gone");
    // The journal runs on across cases; the count taken here limits the alerts to those of this
    // call.
    const std::size_t journalled = HostCore::JournalLines().size();
    EXPECT_EQ(StairGenerateParams(p), -7003);
    const std::vector<std::string> alerts = AlertsSince(journalled);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(c.message), std::string::npos) << alerts[0];
    EXPECT_EQ(StairElementList.GetCount(), static_cast<int32_t>(c.pieces.size())) << "the elements are kept";
  }
  // Ten columns are written and nothing past them.
  Fills(eleven);
  merge_flights = true;
  ZR_ParamAccessor p = Params();
  EXPECT_EQ(StairGenerateParams(p), -7003);
  // Cell 9 belongs to the tenth element, a landing with two rows: the columns that fit are filled
  // before the failure is reported.
  EXPECT_EQ(p.GetArrayDouble("enne", 9, -1), 2.0);
  // The accessor keeps its first error, so a single access outside the arrays would still show
  // here.
  EXPECT_EQ(p.error, ZR_ParamAccessor::NoError) << "no cell outside the arrays was asked for";

}

TEST_F(StairParams, FailuresOfTheGenerationClearTheElementsAndGiveEveryBlockBack) {
  struct Case {
    const char* name;
    int32_t failAfter;  // allocations that succeed before one fails; -1 for none
    bool badSide;       // an element whose side names an edge it does not have
    int32_t answer;
    const char* message;
  };
  const Case cases[] = {
      {"the type generator runs out of memory", 0, false, -7003, "Memory allocation error"},
      {"the node computation fails", -1, true, static_cast<int32_t>(APIERR_BADPARS), "Memory allocation error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The accessor is made before the blocks are counted, so what it holds belongs to the
    // baseline.
    ZR_ParamAccessor p = Params();
    StairTypeSettings = StairTypeSettingsData{};
    if (c.badSide) {
      Fills({{Flight, 4}});
      // The rectangle has edges 1 to 4 only. The entry is changed after Fills, because building
      // the sides is what writes this list.
      StairElementList[0].side1Edges[0] = 9;
    } else {
      StairTypeSettings.stair_type = 2;
      StairTypeSettings.lunghezze[3] = 1.2;
      StairTypeSettings.lunghezze[5] = StairTypeSettings.lunghezze[6] = StairTypeSettings.lunghezze[7] = 1.2;
      StairTypeSettings.interi[4] = StairTypeSettings.interi[6] = 4;
    }
    const int64_t blocks = GSRootTesting::LiveBlockCount();
    const std::size_t journalled = HostCore::JournalLines().size();
    int32_t answer = 0;
    if (c.failAfter >= 0) {
      // The failure object lives only for this call, so reading the journal and the checks
      // allocate normally. With 0 the very first allocation fails.
      GSRootTesting::AllocationFailure failure(c.failAfter, 1);
      answer = StairGenerateParams(p);
    } else {
      answer = StairGenerateParams(p);
    }
    EXPECT_EQ(answer, c.answer);
    const std::vector<std::string> alerts = AlertsSince(journalled);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(c.message), std::string::npos) << alerts[0];
    // These failures happen before any parameter is written and empty the list, unlike those of
    // the previous test, which keep it.
    EXPECT_EQ(StairElementList.GetCount(), 0);
    // The count may fall below the baseline: elements placed by Fills are part of it and are given
    // back when the list is cleared.
    EXPECT_LE(GSRootTesting::LiveBlockCount(), blocks) << "no block kept";
  }
}

}  // namespace
