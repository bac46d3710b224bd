// Rooms drawn from clicks and renamed, and the sketch changed at one node, through the scripted user.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/api/APIElements.h"
#include "survey/shell/SurveyOperations.h"
#include "tests/survey/commands/RoomCommandSession.h"

namespace {

using Strings = std::vector<std::string>;
const char* kOverlaps = "Point inserted overlaps an existing point. Try again.";
// The apostrophe is not an ASCII character. Reports are compared byte for byte, so a plain one
// here would not match.
const char* kCrossing = "Cannot modify the selected element due to geometry’s intersection";

class RoomSketch : public RoomCommandSession {};

TEST_F(RoomSketch, ARectangleIsStoredCounterclockwiseAroundTheObjectsCentre) {
  // The same rectangle both ways, each counterclockwise from the first corner.
  struct Case {
    std::string corners;
    double xs[4], ys[4];
  };
  // The corners span (0, 0) to (4, 3), so the centre is (2, 1.5) and the corner (4, 3) is stored
  // as (2, 1.5). Node 0 is the first corner clicked; counterclockwise from (2, 1.5) the next is
  // (-2, 1.5).
  for (const Case& c : {Case{"click 0 0\nclick 4 3\n", {-2, 2, 2, -2}, {-1.5, -1.5, 1.5, 1.5}},
                        Case{"click 4 3\nclick 0 0\n", {2, -2, -2, 2}, {1.5, 1.5, -1.5, -1.5}}}) {
    const std::string& corners = c.corners;
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    // Item 3 of the dialog takes the name and button 1 accepts it; button 2, in the tests below,
    // cancels.
    EXPECT_EQ(Run(corners + "dialog 32501 text 3 \"Hall\" click 1\n", CreateRectangleRoom), Strings{});
    API_Element element{};
    const RoomRecord room = OnlyRoom(&element);
    EXPECT_EQ(element.object.pos.x, 2.0);
    EXPECT_EQ(element.object.pos.y, 1.5);
    ASSERT_EQ(room.counts[CountNodes], 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(room.nodes[i].x, c.xs[i]) << corners << i;
      EXPECT_EQ(room.nodes[i].y, c.ys[i]) << corners << i;
    }
    EXPECT_STREQ(room.names[0][0], "Hall");
  }
}

TEST_F(RoomSketch, RefusedPointsAndCancelledInputs) {
  struct Case {
    const char* name;
    std::string script;
    void (*command)();
    Strings reports;
    int32_t rooms;
  };
  // An overlapping point is reported and asked for again, so the run can still give a room, while
  // an inset point on the border ends the command.
  const std::vector<Case> cases = {
      {"second corner on the first", "click 1 1\nclick 1 1\nclick 5 4\ndialog 32501 click 1\n", CreateRectangleRoom,
       {kOverlaps}, 1},
      {"cancelled second corner", "click 1 1\ncancel\n", CreateRectangleRoom, {}, 0},
      {"cancelled name", "click 1 1\nclick 5 4\ndialog 32501 click 2\n", CreateRectangleRoom, {}, 0},
      {"inset on the border", "click 0 0\nclick 4 3\nclick 2 3\n", CreateInsetRectangleRoom,
       {"Third point not correct. Command cancelled."}, 0},
      {"inset on a corner, then inside", "click 0 0\nclick 4 3\nclick 4 3\nclick 2 2\ndialog 32501 click 1\n",
       CreateInsetRectangleRoom, {kOverlaps}, 1},
  };
  for (const Case& c : cases) {
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    EXPECT_EQ(Run(c.script, c.command), c.reports) << c.name;
    EXPECT_EQ(static_cast<int32_t>(Rooms().size()), c.rooms) << c.name;
  }
  // This reads the room of the last case, so that case has to stay last. The inset point (2, 2)
  // replaces one of the four corners by three nodes: 4 - 1 + 3 = 6.
  EXPECT_EQ(OnlyRoom().counts[CountNodes], 6);  // the inset rectangle
}

TEST_F(RoomSketch, APolygonClosesNearItsEndsAndItsLinesAlwaysGo) {
  struct Case {
    const char* name;
    std::string clicks;
    Strings reports;
    int32_t nodes;  // 0: no room
  };
  // A click close to the first or last point closes the contour once it has three points; with
  // two, (4.02, 0.02) is refused as an overlap. In the crossing case the side from (4, 3) to (2,
  // -1) would cut the lower side at x = 2.5. Refused points are dropped, so the closing click
  // still gives 3 nodes.
  const std::vector<Case> cases = {
      {"near the first point", "click 0 0\nclick 4 0\nclick 4 3\nclick 0.03 0.02\ndialog 32501 click 1\n", {}, 3},
      {"again near the last point", "click 0 0\nclick 4 0\nclick 4 3\nclick 0 3\nclick 0.02 3.03\ndialog 32501 click 1\n",
       {}, 4},
      {"exactly on the last point", "click 0 0\nclick 4 0\nclick 4 3\nclick 4 3\nclick 0 0\ndialog 32501 click 1\n",
       {"Room cannot close on an intermediate point of the contour"}, 3},
      {"crossing", "click 0 0\nclick 4 0\nclick 4 3\nclick 2 -1\nclick 0 0\ndialog 32501 click 1\n",
       {"The perimeter intersects itself!"}, 3},
      {"closing before a third side", "click 0 0\nclick 4 0\nclick 4.02 0.02\nclick 4 3\nclick 0 0\ndialog 32501 click 1\n",
       {kOverlaps}, 3},
      {"cancelled click", "click 0 0\nclick 4 0\nclick 4 3\ncancel\n", {}, 0},
      {"cancelled name", "click 0 0\nclick 4 0\nclick 4 3\nclick 0 0\ndialog 32501 click 2\n", {}, 0},
  };
  for (const Case& c : cases) {
    // Rooms of earlier cases stay on the plan, so the count is compared with the one before the
    // run and OnlyRoom reads the newest.
    const std::size_t before = Rooms().size();
    EXPECT_EQ(Run(c.clicks, CreatePolygonRoom), c.reports) << c.name;
    // The lines drawn while clicking have to be gone after a cancel as well as after a room is
    // made.
    EXPECT_EQ(LiveElements(APIElem::Line), 0) << c.name;
    ASSERT_EQ(Rooms().size(), before + (c.nodes > 0 ? 1 : 0)) << c.name;
    if (c.nodes > 0)
      EXPECT_EQ(OnlyRoom().counts[CountNodes], c.nodes) << c.name;
  }
}

TEST_F(RoomSketch, APolygonOfAHundredNodesMustCloseWithItsNextClick) {
  // 100 points on a circle, a 101st at its centre, then the click that closes.
  std::string clicks;
  // The step is 2 pi / 100 on a radius of 10, starting at (20, 10). Neighbours lie about 0.63
  // apart, more than the pick tolerance of 0.5, which keeps each point distinct from the one
  // before.
  for (int i = 0; i < 100; ++i)
    clicks += "click " + std::to_string(10 + 10 * std::cos(i * 0.0628318530717958)) + " " +
              std::to_string(10 + 10 * std::sin(i * 0.0628318530717958)) + "\n";
  // The centre is the point too many and is refused; (20.01, 9.99) is close to the first point and
  // closes the contour.
  clicks += "click 10 10\nclick 20.01 9.99\ndialog 32501 click 1\n";
  const Strings reports = Run(clicks, CreatePolygonRoom);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("100 nodes"), std::string::npos);
  EXPECT_EQ(OnlyRoom().counts[CountNodes], 100);
  EXPECT_EQ(LiveElements(APIElem::Line), 0);
}

TEST_F(RoomSketch, RenameShowsTheNoteWithItsLineBreaksAndStoresItEscaped) {
  RoomRecord room = Polygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
  std::strcpy(room.names[0][0], "Old");
  EscapeLineBreaks("one\rtwo", room.notes[0]);
  PlaceRoom(room, 0, 0);
  Run("click 2 0\ndialog 32509 text 6 \"Kitchen\" text 7 \"first\rsecond\" click 1\n", RenameRoom);
  // The dialog block outlives the run and holds the note with a real carriage return, while the
  // stored note below has a backslash and n in its place and a backslash and x at the end.
  EXPECT_STREQ(SurveyDialog.note, "first\rsecond");
  const RoomRecord renamed = OnlyRoom();
  EXPECT_STREQ(renamed.names[0][0], "Kitchen");
  EXPECT_STREQ(renamed.notes[0], "first\\nsecond\\x");
  // An empty name becomes "-"; the old note was shown unescaped.
  Run("click 2 0\ndialog 32509 text 6 \"\" click 1\n", RenameRoom);
  EXPECT_STREQ(OnlyRoom().names[0][0], "-");
}

TEST_F(RoomSketch, NodeEditsUnmeasureWhatTheyChange) {
  // A measured room with a bump at node 2 (5, 1.5); its primary measured diagonal 0-2 and a secondary
  // 1-3 joining node 2's neighbours.
  RoomRecord base = Polygon({{0, 0}, {4, 0}, {5, 1.5}, {4, 3}, {0, 3}}, true);
  AddEntry(base, 0, 2, 1.0);
  AddEntry(base, 1, 3, 2.0);
  struct Case {
    const char* name;
    std::string script;
    void (*command)();
    Strings reports;
    API_Coord node2;
    double measured[5];
    double kinds[2];
  };
  // The room lies unturned at the origin, so clicks and node co-ordinates agree. Mirroring over
  // the chord 1-3 at x = 4 takes (5, 1.5) to (3, 1.5) and keeps both side lengths, so the sides
  // stay measured. Rotating keeps the clicked side: side 2 is sqrt(1 + 2.25) = sqrt(3.25) long,
  // and (7, 3) is level with node 3 at (4, 3), which gives (4 + sqrt(3.25), 3).
  const std::vector<Case> cases = {
      {"mirror", "click 5 1.5\n", MirrorNode, {}, {3, 1.5}, {1, 1, 1, 1, 1}, {-1, 2}},
      {"move", "click 5 1.5\nclick 6 2\n", MoveNode, {}, {6, 2}, {1, 0, 0, 1, 1}, {-1, -3}},
      {"move across", "click 5 1.5\nclick -1 1.5\ncancel\n", MoveNode, {kCrossing}, {5, 1.5}, {1, 1, 1, 1, 1},
       {1, 2}},
      {"rotate about a far side", "click 5 1.5\nclick 2 0\ncancel\n", RotateNodeAboutSide,
       {"You must click a side opposite the selected node!"}, {5, 1.5}, {1, 1, 1, 1, 1}, {1, 2}},
      {"rotate about the side after", "click 5 1.5\nclick 4.5 2.25\nclick 7 3\n", RotateNodeAboutSide, {},
       {4 + std::sqrt(3.25), 3}, {1, 0, 1, 1, 1}, {-1, -3}},
  };
  for (const Case& c : cases) {
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    PlaceRoom(base, 0, 0);
    EXPECT_EQ(Run(c.script, c.command), c.reports) << c.name;
    const RoomRecord room = OnlyRoom();
    EXPECT_NEAR(room.nodes[2].x, c.node2.x, 1e-9) << c.name;
    EXPECT_NEAR(room.nodes[2].y, c.node2.y, 1e-9) << c.name;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(room.sides[i].measured, c.measured[i]) << c.name << " side " << i;
    // The sign carries the measured state: 0-2 turns negative in each accepted edit because node 2
    // is one of its ends.
    EXPECT_EQ(room.diagonals[0].kind, c.kinds[0]) << c.name;
    EXPECT_EQ(room.diagonals[1].kind, c.kinds[1]) << c.name;
  }
}

TEST_F(RoomSketch, AnEntryAtTheMovedNodeThatNowCrossesAChordBecomesSecondary) {
  // Node 2 sits inside at (3, 1.5); its diagonal to node 0 passes clear of the chord 1-3 on x = 4 of the
  // right angle at node 2.
  RoomRecord room = Polygon({{0, 0}, {4, 0}, {3, 1.5}, {4, 3}, {0, 3}}, true);
  // From (0, 0) to (3, 1.5) this diagonal ends short of x = 4. After the move to (5, 1.5) it
  // passes x = 4 at y = 1.2, between nodes 1 and 3, and so crosses their chord.
  AddEntry(room, 0, 2, 1.0);
  AddEntry(room, 1, 3, 3.0, 1, 2);
  PlaceRoom(room, 0, 0);
  EXPECT_EQ(Run("click 3 1.5\nclick 5 1.5\n", MoveNode), Strings{});
  const RoomRecord moved = OnlyRoom();
  EXPECT_EQ(moved.diagonals[0].kind, -2.0);  // 0-2 now crosses 1-3
  EXPECT_EQ(moved.diagonals[1].kind, -3.0);  // 1-3 joins the moved node's neighbours
}

}  // namespace
