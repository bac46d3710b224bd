// Diagonals and right angles through the scripted user: the table's limits, refused pairs, diagonals
// that can only be secondary, status toggles, deletions, and a right angle that solves a blocked room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "survey/commands/Diagonals.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/shell/SurveyOperations.h"
#include "tests/survey/commands/RoomCommandSession.h"

namespace {

using Strings = std::vector<std::string>;

// Six nodes: (0, 0), (4, 0), (6, 2), (4, 4), (0, 4), (-2, 2).
const std::vector<API_Coord> kHexagon = {{0, 0}, {4, 0}, {6, 2}, {4, 4}, {0, 4}, {-2, 2}};
const std::vector<API_Coord> kQuad = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
const std::vector<API_Coord> kTriangle = {{0, 0}, {4, 0}, {0, 3}};

// Nodes are counted from 0 here but stored from 1, so Entry {0, 2, 1} is read back by Table as {1,
// 3, 1}. Kind 3 marks a right angle: corner is the node held square, previous the node before it,
// and a to b the diagonal across it. Other kinds leave both at 0.
struct Entry {
  int32_t a, b;
  double kind;
  int32_t previous = 0, corner = 0;
};

class Diagonals : public RoomCommandSession {
protected:
  // Clears the plan before each case, because the results are read through OnlyRoom. The handle
  // with the element head belongs to this function and is killed after each deletion. With
  // measured false the sides count as not measured, which a right angle refuses.
  void Reset(const std::vector<API_Coord>& nodes, const std::vector<Entry>& entries, bool measured = true) {
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    RoomRecord room = Polygon(nodes, measured);
    for (const Entry& e : entries)
      AddEntry(room, e.a, e.b, e.kind, e.previous, e.corner);
    PlaceRoom(room, 0, 0);
  }
  // Reads only the entries within the count and keeps their order, so a comparison also shows an
  // entry that landed in the wrong place.
  static std::vector<std::vector<double>> Table(const RoomRecord& room) {
    std::vector<std::vector<double>> rows;
    for (int32_t k = 0; k < room.counts[CountDiagonals]; ++k)
      rows.push_back({room.diagonals[k].firstNode, room.diagonals[k].secondNode, room.diagonals[k].kind});
    return rows;
  }
};

TEST_F(Diagonals, InsertionsAndRefusals) {
  struct Case {
    const char* name;
    std::vector<API_Coord> nodes;
    std::vector<Entry> entries;
    std::string script;
    void (*command)();
    Strings reports;
    // The whole table afterwards: a refused pair is proved by a table equal to the entries put in.
    // An inserted pair is expected as -1, or as -2 when it crosses a primary diagonal and the user
    // chose to continue.
    std::vector<std::vector<double>> table;
  };
  // A triangle has room for 3 - 3 = 0 diagonals and gets this at its first click. A quadrilateral
  // has room for 4 - 3 = 1, so it stores one pair and gets the message after that.
  const char* sufficient = "The number of diagonals is sufficient; diagonals can be cancelled only.";
  // A right angle needs a table entry of its own for the diagonal across the corner, so a
  // quadrilateral that already holds 1-3 cannot take one.
  const char* tooMany = "Too many diagonals; angle cannot be constrained to 90°";
  // Every side is measured, so a pair already in the table is also redundant: both messages show.
  const std::vector<Case> cases = {
      {"quadrilateral, 21", kQuad, {}, "click 0 0\nclick 4 3\nclick 4 0\n", InsertDiagonal, {sufficient}, {{1, 3, -1}}},
      {"quadrilateral, 22", kQuad, {}, "click 4 0\nclick 0 3\n", InsertDiagonalsFromNode, {sufficient}, {{2, 4, -1}}},
      {"quadrilateral full, 23", kQuad, {{0, 2, 1}}, "click 4 0\n", ConstrainRightAngle, {tooMany}, {{1, 3, 1}}},
      {"triangle, 21", kTriangle, {}, "click 0 0\n", InsertDiagonal, {sufficient}, {}},
      {"triangle, 22", kTriangle, {}, "click 0 0\n", InsertDiagonalsFromNode, {sufficient}, {}},
      {"triangle, 23", kTriangle, {}, "click 0 0\n", ConstrainRightAngle, {tooMany}, {}},
      {"first and last node", kHexagon, {}, "click 0 0\nclick -2 2\ncancel\n", InsertDiagonal,
       {"Diagonal inserted overlaps a side"}, {}},
      {"the same node twice", kHexagon, {}, "click 0 0\nclick 0 0\ncancel\n", InsertDiagonal,
       {"You clicked the same node twice"}, {}},
      {"node 4 then node 1", kHexagon, {}, "click 0 4\nclick 4 0\ncancel\n", InsertDiagonal, {}, {{2, 5, -1}}},
      {"already present", kHexagon, {{0, 2, -1}}, "click 6 2\nclick 0 0\ncancel\n", InsertDiagonal,
       {"Diagonal inserted is already present", "Diagonal inserted is redundant"}, {{1, 3, -1}}},
      {"on a right angle", kHexagon, {{0, 2, 3, 0, 1}}, "click 0 0\nclick 6 2\ncancel\n", InsertDiagonal,
       {"You cannot insert this diagonal because it conflict with a right angle", "Diagonal inserted is redundant"},
       {{1, 3, 3}}},
      {"redundant", kHexagon, {{0, 2, 1}, {0, 3, 1}}, "click 4 0\nclick 4 4\ncancel\n", InsertDiagonal,
       {"Diagonal inserted is redundant"}, {{1, 3, 1}, {1, 4, 1}}},
      {"crossing a primary, continued", kHexagon, {{0, 3, 1}}, "click 4 0\nclick 0 4\ndialog 32503 click 1\ncancel\n",
       InsertDiagonal, {}, {{1, 4, 1}, {2, 5, -2}}},
      {"crossing a primary, cancelled", kHexagon, {{0, 3, 1}}, "click 4 0\nclick 0 4\ndialog 32503 click 2\n",
       InsertDiagonal, {}, {{1, 4, 1}}},
      {"right angle, neighbours joined", kHexagon, {{0, 2, 1}}, "click 4 0\n", ConstrainRightAngle,
       {"Clicked node is controlled by other diagonals/right angles"}, {{1, 3, 1}}},
  };
  for (const Case& c : cases) {
    Reset(c.nodes, c.entries);
    EXPECT_EQ(Run(c.script, c.command), c.reports) << c.name;
    EXPECT_EQ(Table(OnlyRoom()), c.table) << c.name;
  }
  // A side of the corner not measured.
  Reset(kHexagon, {}, false);
  EXPECT_EQ(Run("click 4 0\n", ConstrainRightAngle),
            Strings{"Angle cannot be constrained to 90° if opposite sides have not been measured"});
  EXPECT_EQ(OnlyRoom().counts[CountDiagonals], 0);
}

TEST_F(Diagonals, TogglingKeepsPrimaryDiagonalsApart) {
  // Diagonals 0-3 and 1-4 cross at (2, 2), so only one of them can be primary: 0-3 starts as -1
  // and 1-4 as -2.
  Reset(kHexagon, {{0, 3, -1}, {1, 4, -2}});
  Run("click 3 1\ncancel\n", ToggleDiagonalStatus);  // on 1-4, away from 0-3
  // Raising 1-4 to primary lowers 0-3 in the same step. The minus signs and the order of the
  // entries stay.
  EXPECT_EQ(Table(OnlyRoom()), (std::vector<std::vector<double>>{{1, 4, -2}, {2, 5, -1}}));
  Run("click 3 1\ncancel\n", ToggleDiagonalStatus);
  EXPECT_EQ(Table(OnlyRoom()), (std::vector<std::vector<double>>{{1, 4, -1}, {2, 5, -2}}));
}

TEST_F(Diagonals, DeletionsMoveTheLastEntryIntoThePlace) {
  // The click at (2, 2) is the middle of 0-3, the second of three entries. The last one, 0-4,
  // fills the gap.
  Reset(kHexagon, {{0, 2, 1}, {0, 3, 1}, {0, 4, 1}});
  Run("click 2 2\ncancel\n", DeleteDiagonal);
  EXPECT_EQ(Table(OnlyRoom()), (std::vector<std::vector<double>>{{1, 3, 1}, {1, 5, 1}}));

  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::string click;
    Strings reports;
    int32_t left;
  };
  // Where there is a right angle, 1-3 squares node 2 at (6, 2), while 3-5 is an ordinary diagonal
  // across node 4 at (0, 4). Clicking (0, 4) therefore finds a corner with a diagonal but no
  // constraint, and both entries stay.
  const std::vector<Case> cases = {
      {"no right angle", {{0, 2, 1}}, "click 4 0\n", {"Clicked room does not contain right angles"}, 1},
      {"an ordinary diagonal", {{1, 3, 3, 1, 2}, {3, 5, 1}}, "click 0 4\n", {"Clicked angle is not a right angle"}, 2},
      {"the right angle", {{1, 3, 3, 1, 2}, {3, 5, 1}}, "click 6 2\n", {}, 1},
  };
  for (const Case& c : cases) {
    Reset(kHexagon, c.entries);
    EXPECT_EQ(Run(c.click, DeleteRightAngle), c.reports) << c.name;
    EXPECT_EQ(OnlyRoom().counts[CountDiagonals], c.left) << c.name;
  }
}

TEST_F(Diagonals, ARightAngleSolvesABlockedRoomAndKeepsItsFirstSideOnThePlan) {
  // The corner at node 1 starts out of square: the product of (-4, 0) and (0.2, 3) is -0.8, so
  // nodes have to move and not only an entry be added.
  Reset({{0, 0}, {4, 0}, {4.2, 3}, {0, 3}}, {});
  EXPECT_EQ(Run("click 4 0\n", ConstrainRightAngle), Strings{});
  API_Element element{};
  const RoomRecord room = OnlyRoom(&element);
  ASSERT_EQ(room.counts[CountDiagonals], 1);
  EXPECT_EQ(std::fabs(room.diagonals[0].kind), 3.0);
  const double ux = room.nodes[0].x - room.nodes[1].x, uy = room.nodes[0].y - room.nodes[1].y;
  const double vx = room.nodes[2].x - room.nodes[1].x, vy = room.nodes[2].y - room.nodes[1].y;
  EXPECT_NEAR(ux * vx + uy * vy, 0.0, 1e-9);  // the corner at node 1 is square
  // The solve may give the nodes new coordinates within the room, so the first side is compared on
  // the plan, through the element read with the record.
  API_Coord p0{room.nodes[0].x, room.nodes[0].y}, p1{room.nodes[1].x, room.nodes[1].y};
  ObjectPointToPlanByElement(p0, element);
  ObjectPointToPlanByElement(p1, element);
  // The side lay along the x axis before. The sine is 0 at 0 and at pi, so either direction of the
  // line passes.
  EXPECT_NEAR(std::sin(CalcSegmentAngle(p0.x, p0.y, p1.x, p1.y)), 0.0, 1e-9);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(room.nodes[i].status, 1.0) << i;
}

TEST_F(Diagonals, RedundancyFollowsTheFixedChain) {
  RoomRecord room = Polygon(kHexagon, true);
  // Sides 0-1 and 1-2 with diagonal 0-2 fix a triangle, and side 2-3 with diagonal 0-3 then fixes
  // node 3. A pair within nodes 0 to 3 is redundant in either order, while nodes 4 and 5 can still
  // move, so 0-4 and 1-4 add something.
  AddEntry(room, 0, 2, 1.0);
  AddEntry(room, 0, 3, 1.0);
  struct Case {
    int32_t a, b;
    bool redundant;
  };
  for (const Case& c : {Case{1, 3, true}, Case{3, 1, true}, Case{2, 0, true}, Case{0, 4, false}, Case{1, 4, false}})
    EXPECT_EQ(IsDiagonalRedundant(room, c.a, c.b), c.redundant) << c.a << "-" << c.b;
  room.sides[2].measured = 0.0;  // 2-3 no longer measured: node 3 hangs on one edge
  // Node 3 can now turn around node 0 at the length of 0-3, so its distance from node 1 is no
  // longer given.
  EXPECT_FALSE(IsDiagonalRedundant(room, 1, 3));
}

}  // namespace
