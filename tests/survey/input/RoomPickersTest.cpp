// The survey's clicks: the pick tolerance that follows the zoom, the feedback lines, the fixed-distance
// point, and the pickers that turn a click into a node, side, diagonal or hotspot of a room object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "host/api/APIElements.h"
#include "host/core/script/Script.h"
#include "survey/input/RoomPickers.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomParams.h"
#include "tests/survey/SurveySession.h"

namespace {

// Plays scripted cursor moves and clicks to a host, calls the survey's input functions and
// pickers, and checks both their answers and the lines the host wrote to its journal. A test sets
// the zoom first, because picking depends on a tolerance derived from it, then places rooms,
// queues a click and calls the picker. The tolerance and last status live in Survey, the anchors
// and the fixed length in SurveyInput. Both are shared by the functions under test, so earlier
// input can affect later calls. Journal checks begin at a position noted before the call, which
// keeps older lines out.
constexpr int16_t kPrompts = 32601;  // English

class RoomPickers : public SurveySession {
protected:
  void SetUp() override {
    SurveySession::SetUp();
    // A fatal failure in the base class returns only from its own SetUp, so it has to be asked for
    // here before the library is added.
    if (HasFatalFailure())
      return;
    AddSurveyLibrary();
    // SurveyInput outlives a single test, so anchors and lengths left by an earlier one are
    // cleared.
    SurveyInput = SurveyInputState{};
  }
  // Plays top-level lines (the zoom) at once; the answers stay for the next input.
  static void Play(const std::string& text) {
    Script(text);
    HostCore::PlayScript();
  }
  // A room of those nodes (its own system) placed at pos, with hotspots at those points of its system.
  static API_Element PlaceRoom(const std::vector<API_Coord>& nodes, API_Coord pos,
                               const std::vector<API_Coord>& hotspots = {}) {
    RoomRecord room{};
    const int32_t n = static_cast<int32_t>(nodes.size());
    room.counts[CountNodes] = n;
    room.counts[CountSides] = n;
    for (int32_t i = 0; i < n; ++i) {
      room.nodes[i].x = nodes[i].x;
      room.nodes[i].y = nodes[i].y;
      // Sides store node numbers counted from 1, and the last side closes the outline. With four
      // nodes the sides are 1-2, 2-3, 3-4 and 4-1.
      room.sides[i].firstNode = i + 1;
      room.sides[i].secondNode = i + 1 < n ? i + 2 : 1;
    }
    for (const API_Coord& h : hotspots) {
      // The count is both the next free slot and, once raised, the number of hotspots, so it needs
      // no separate update.
      RoomHotspot& spot = room.hotspots[room.counts[CountHotspots]++];
      spot.x = h.x;
      spot.y = h.y;
    }
    // The part's default parameters are fetched, overwritten with the room and lent to the memo.
    // The handle is freed only after the element has been created from it.
    GSHandle params = nullptr;
    EXPECT_TRUE(ZR_GetLibPartParams(Survey.roomPartIndex, &params, nullptr, nullptr, nullptr));
    EXPECT_EQ(WriteRoomParams(room, params), NoError);
    API_Element object{};
    object.header.typeID = APIElem::Object;
    object.object.libInd = Survey.roomPartIndex;
    object.object.pos = pos;
    API_ElementMemo memo{};
    memo.params = params;
    EXPECT_EQ(HostElementCreate(&object, &memo), NoError);
    HostLibPartParamsFree(&params);
    // The creation call has filled in the header, whose index and guid the tests compare with the
    // pickers' answers.
    return object;
  }
  // Keeps only journal lines that begin with the word report; rfind from position 0 works as a
  // test of the prefix.
  static std::vector<std::string> Reports(std::size_t from) {
    std::vector<std::string> out;
    for (const std::string& line : JournalFrom(from))
      if (line.rfind("report ", 0) == 0)
        out.push_back(line);
    return out;
  }
  static std::string Report(const std::string& text) { return "report \"" + text + "\" with alert"; }
  static int32_t FeedbackLines(std::size_t from) {
    return CountWith(JournalFrom(from), "feedback line");
  }
};

const std::vector<API_Coord> kRectangle = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};

TEST_F(RoomPickers, ThePickToleranceFollowsTheZoomAtTheNextCursorMove) {
  Play("zoom 0 0 40 30\n");
  API_Coord point{};
  Script("cursor 5 5\nclick 6 5\n");
  ASSERT_EQ(InputPointWithMarker(point, kPrompts, 1, 6), NoError);
  // A view 40 wide gives 0.5 and one 80 wide gives 1.0, an eightieth of the width in both. The
  // same value is the marker's radius: its first chord ends at 5 + 0.5 * cos 30 = 5.43301 and 5 +
  // 0.5 * sin 30 = 5.25.
  EXPECT_DOUBLE_EQ(Survey.pickTolerance, 0.5);
  EXPECT_EQ(point.x, 6.0);
  // Twelve chords of the marker's circle round the cursor, the first from 0 to 30 degrees.
  EXPECT_TRUE(HostCore::JournalContains("feedback line 5.5 5 0 to 5.43301 5.25 0"));
  Play("zoom 0 0 80 60\n");
  const std::size_t from = JournalSize();
  Script("cursor 1 1\nclick 1 1\n");
  ASSERT_EQ(InputPointWithMarker(point, kPrompts, 1, 6), NoError);
  EXPECT_DOUBLE_EQ(Survey.pickTolerance, 1.0);
  // How often the marker is redrawn is left open, but each drawing adds twelve lines, so the total
  // must be a multiple of twelve and not zero.
  EXPECT_EQ(FeedbackLines(from) % 12, 0);
  EXPECT_GE(FeedbackLines(from), 12);

  // A cancel leaves the answer as it was and shows nothing.
  point = API_Coord{7, 7};
  Script("cancel\n");
  EXPECT_EQ(InputPointWithMarker(point, kPrompts, 1, 6), static_cast<GSErrCode>(0x81060003));
  EXPECT_EQ(point.x, 7.0);
  EXPECT_EQ(Survey.lastStatus, static_cast<GSErrCode>(0x81060003));
}

TEST_F(RoomPickers, TheFeedbackDrawsWhatTheCursorShapes) {
  SurveyInput.firstAnchor = API_Coord{0, 0};
  SurveyInput.secondAnchor = API_Coord{4, 3};
  struct Case {
    const char* what;
    int32_t (*draw)(const API_Coord3D*);
    API_Coord3D cursor;
    std::vector<std::string> lines;
  };
  // The anchors span a box from {0, 0} to {4, 3}. With the cursor at {3, 2} the corner {4, 3} is
  // cut away and six edges remain; with x = 5 the cursor is outside and the four plain edges are
  // drawn. The order of the lines is part of the expectation.
  const std::vector<Case> cases = {
      {"the inset rectangle cut back to the cursor", DrawInsetRectangle, {3, 2, 0},
       {"0 0 0 to 4 0 0", "0 0 0 to 0 3 0", "4 0 0 to 4 2 0", "0 3 0 to 3 3 0", "4 2 0 to 3 2 0", "3 3 0 to 3 2 0"}},
      {"outside the box the plain rectangle", DrawInsetRectangle, {5, 2, 0},
       {"0 0 0 to 4 0 0", "0 0 0 to 0 3 0", "4 0 0 to 4 3 0", "0 3 0 to 4 3 0"}},
      {"the rubber rectangle", DrawRubberRectangle, {2, 1, 0},
       {"0 0 0 to 2 0 0", "0 0 0 to 0 1 0", "2 0 0 to 2 1 0", "0 1 0 to 2 1 0"}},
      {"two lines to the anchors", DrawLinesToAnchors, {1, 1, 0}, {"0 0 0 to 1 1 0", "4 3 0 to 1 1 0"}},
  };
  for (const Case& c : cases) {
    const std::size_t from = JournalSize();
    c.draw(&c.cursor);
    std::vector<std::string> drawn;
    for (const std::string& line : JournalFrom(from))
      if (line.rfind("feedback line ", 0) == 0)
        drawn.push_back(line.substr(14, line.find(" code") - 14));
    EXPECT_EQ(drawn, c.lines) << c.what;
  }
}

TEST_F(RoomPickers, TheFixedDistancePointLiesAtTheLengthWhateverTheClick) {
  SurveyInput.firstAnchor = API_Coord{1, 1};
  SurveyInput.secondAnchor = API_Coord{0, 0};
  SurveyInput.fixedLength = 2.0;
  // Both clicks lie in the same direction from the anchor {1, 1}: {3, 4} over 5 and {0.3, 0.4}
  // over 0.5 each give {0.6, 0.8}. Twice that leads to {2.2, 2.6}, whether the click is beyond the
  // length or short of it.
  for (const char* click : {"click 4 5\n", "click 1.3 1.4\n"}) {
    Script(click);
    API_Coord point{};
    ASSERT_EQ(InputPointAtFixedDistance(point, kPrompts, 1, 6), NoError) << click;
    EXPECT_NEAR(point.x, 1 + 2 * 0.6, 1e-12) << click;
    EXPECT_NEAR(point.y, 1 + 2 * 0.8, 1e-12) << click;
  }
}

TEST_F(RoomPickers, AClickBecomesTheEntityOfTheOneRoomUnderIt) {
  Play("zoom 0 0 40 30\n");  // pick tolerance 0.5
  const API_Element room = PlaceRoom(kRectangle, API_Coord{10, 10});
  struct Case {
    const char* what;
    const char* click;
    // Asks for 1 a node, 2 a side, 3 a diagonal, 4 a side or diagonal, 5 a side or node. On a hit
    // the variable comes back with the kind found, so 4 turns into 2; on a miss it keeps what was
    // asked and the index becomes -2. A node within the tolerance hides the sides beside it, which
    // is why {10.1, 10.1} fails for a side.
    int32_t asked;
    int32_t answer;  // 1: the room
    int32_t kind, index;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a node", "click 10.1 10.1", 1, 1, 1, 0, nullptr},
      {"near a node and a side, a side asked", "click 10.1 10.1", 2, 0, 2, -2, "You did not click a side. Try again."},
      {"a side", "click 12 10.2", 2, 1, 2, 0, nullptr},
      {"a side for side or diagonal", "click 14.2 11.5", 4, 1, 2, 1, nullptr},
      {"a side for side or node", "click 12 13.1", 5, 1, 2, 2, nullptr},
      {"a node for side or node", "click 14 13", 5, 1, 1, 2, nullptr},
      {"a side for a diagonal", "click 12 10.2", 3, 0, 3, -2, "You did not click a diagonal. Try again."},
      {"nothing for a node", "click 12 11.5", 1, 0, 1, -2, "You did not click a node. Try again."},
      {"nothing for side or node", "click 12 11.5", 5, 0, 5, -2, "You did not click a side or a node. Try again."},
  };
  for (const Case& c : cases) {
    Script(std::string(c.click) + "\n");
    int32_t kind = c.asked, index = 99;
    const std::size_t from = JournalSize();
    EXPECT_EQ(PickRoomEntity(kind, index, kPrompts, 1, 6), c.answer == 1 ? room.header.index : 0) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
    EXPECT_EQ(Reports(from), c.message ? std::vector<std::string>{Report(c.message)} : std::vector<std::string>{})
        << c.what;
    // Dropping the six characters of the command leaves the two numbers, and stod stops after the
    // first. The click is kept as the first anchor even when nothing was picked.
    EXPECT_DOUBLE_EQ(SurveyInput.firstAnchor.x, std::stod(std::string(c.click).substr(6))) << c.what;
  }

  // A cancel answers -1 silently.
  Script("cancel\n");
  int32_t kind = 1, index = 0;
  const std::size_t from = JournalSize();
  EXPECT_EQ(PickRoomEntity(kind, index, kPrompts, 1, 6), -1);
  EXPECT_TRUE(Reports(from).empty());
}

TEST_F(RoomPickers, RoomsAreCountedNotEntities) {
  Play("zoom 0 0 40 30\n");
  int32_t kind = 1, index = 0;
  std::size_t from = JournalSize();
  EXPECT_EQ(PickRoomEntity(kind, index, kPrompts, 1, 6), -1);  // no room: nothing is asked
  EXPECT_EQ(Reports(from), std::vector<std::string>{Report("No rooms are on the Floor Plan")});

  // Two rooms overlap at a node, each holding one node under the click.
  PlaceRoom(kRectangle, API_Coord{10, 10});
  // The triangle's first node lands on {14, 13}, exactly where the rectangle's node {4, 3} lies
  // after its move by {10, 10}.
  PlaceRoom({{0, 0}, {2, 0}, {2, 2}}, API_Coord{14, 13});
  Script("click 14 13\n");
  from = JournalSize();
  EXPECT_EQ(PickRoomEntity(kind, index, kPrompts, 1, 6), 0);
  EXPECT_EQ(index, -2);
  EXPECT_EQ(Reports(from), std::vector<std::string>{Report("You clicked close to too many nodes. Try again.")});
}

TEST_F(RoomPickers, InAGivenRoomOnlyThatRoomAndTheExactKindCount) {
  Play("zoom 0 0 40 30\n");
  const API_Element first = PlaceRoom(kRectangle, API_Coord{10, 10});
  const API_Element second = PlaceRoom(kRectangle, API_Coord{20, 10});
  struct Case {
    const char* what;
    const char* click;
    int32_t kind;
    // Here 0 means accepted, 1 refused with a message and -1 cancelled, unlike the picker above,
    // which answers with the room's index. A side of the other room is refused but still reports
    // its index 2; a click of the wrong kind gives -1.
    int32_t answer, index;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a side of the room", "click 12 10.2", 2, 0, 0, nullptr},
      {"a side of the other room", "click 22 13.2", 2, 1, 2, "Clicked entity is in another room. Try again."},
      {"side or diagonal is no exact kind", "click 12 10.2", 4, 1, -1,
       "You did not click a side or a diagonal. Try again."},
      {"a node where a side is asked", "click 10 10", 2, 1, -1, "You did not click a side. Try again."},
  };
  for (const Case& c : cases) {
    Script(std::string(c.click) + "\n");
    int32_t index = 99;
    const std::size_t from = JournalSize();
    EXPECT_EQ(PickEntityInRoom(first.header.index, c.kind, index, kPrompts, 1, false), c.answer) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
    EXPECT_EQ(Reports(from), c.message ? std::vector<std::string>{Report(c.message)} : std::vector<std::string>{})
        << c.what;
  }
  (void)second;
  Script("cancel\n");
  int32_t index = 0;
  EXPECT_EQ(PickEntityInRoom(first.header.index, 2, index, kPrompts, 1, true), -1);
}

TEST_F(RoomPickers, TheNearestHotspotOfAllRoomsIsTakenHoweverFar) {
  PlaceRoom(kRectangle, API_Coord{10, 10});
  API_Coord point{};
  int32_t room = 0;
  Script("click 0 0\n");
  std::size_t from = JournalSize();
  EXPECT_EQ(PickNearestHotspot(point, kPrompts, 1, 2, false, room), -7003);
  EXPECT_EQ(Reports(from), std::vector<std::string>{Report("There are no hotspots on the Floor Plan")});

  PlaceRoom(kRectangle, API_Coord{20, 10}, {{1, 1}, {3, 2}});
  const API_Element near = PlaceRoom(kRectangle, API_Coord{100, 100}, {{2, 2}});
  // No tolerance applies. The hotspot at {102, 102} is about 563 away and the one at {23, 12}
  // about 682, so the second room wins.
  Script("click 500 500\n");
  from = JournalSize();
  EXPECT_EQ(PickNearestHotspot(point, kPrompts, 1, 2, false, room), NoError);
  EXPECT_EQ(room, near.header.index);
  EXPECT_EQ(point.x, 2.0);  // the stored position, in the room's own system
  EXPECT_EQ(point.y, 2.0);
  EXPECT_EQ(SurveyInput.firstAnchor.x, 500.0);
  EXPECT_TRUE(Reports(from).empty());

  Script("cancel\n");
  EXPECT_EQ(PickNearestHotspot(point, kPrompts, 1, 2, true, room), static_cast<GSErrCode>(0x81060003));
}

}  // namespace
