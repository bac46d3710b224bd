// Room objects in the plan: a new room placed round the centre of its nodes, a room rewritten, hotspots
// placed again from their references, the zoom box, the red pen, and a room duplicated at a clicked
// anchor with its doors renamed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "common/pens/ZR_PenTable.h"
#include "host/api/APIElements.h"
#include "host/core/script/Script.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomObjects.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/shell/SurveyOperations.h"
#include "tests/survey/SurveySession.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Nodes run counter-clockwise from (x0, y0) when x0 < x1 and y0 < y1. Side references count from 1
// and the last side closes on node 1: Rectangle(0, 0, 4, 3) gives nodes (0,0), (4,0), (4,3), (0,3)
// and sides 1-2, 2-3, 3-4, 4-1.
RoomRecord Rectangle(double x0, double y0, double x1, double y1) {
  RoomRecord room{};
  const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  room.counts[CountNodes] = 4;
  room.counts[CountSides] = 4;
  for (int32_t i = 0; i < 4; ++i) {
    room.nodes[i].x = xs[i];
    room.nodes[i].y = ys[i];
    room.sides[i].firstNode = i + 1;
    room.sides[i].secondNode = i < 3 ? i + 2 : 1;
  }
  RecomputeRoomLengths(room);
  return room;
}

// Fixture that starts with the survey library loaded and the input state cleared. Its helpers
// place a record through the production call and read it back from the element, so the tests
// compare what the plan holds and not the record they passed in.
class RoomsInPlan : public SurveySession {
protected:
  void SetUp() override {
    SurveySession::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so it has to be asked for
    // here before the library is added to a session that did not start.
    if (HasFatalFailure())
      return;
    AddSurveyLibrary();
    // SurveyInput is global, so what an earlier test left in it would otherwise be seen by the
    // commands run here.
    SurveyInput = SurveyInputState{};
  }
  // The caller owns the returned handle and releases it with BMKillHandle.
  static GSHandle Handle(const RoomRecord& room) {
    GSHandle handle = NewRoomHandle();
    RoomInHandle(handle) = room;
    return handle;
  }
  // The room objects of the plan, in index order.
  static std::vector<API_Element> Rooms() {
    std::vector<API_Element> out;
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    // Element indices start at 1, so the count itself is a valid index.
    for (int32_t i = 1; i <= count; ++i) {
      bool passes = false;
      if (HostElementFilter(APIElem::Object, i, 0, 0, &passes) != NoError || !passes)
        continue;
      API_Element e{};
      e.header.typeID = APIElem::Object;
      e.header.index = i;
      if (HostElementGet(&e) == NoError)
        out.push_back(e);
    }
    return out;
  }
  // Takes a JournalSize() noted before the step under test and returns the user messages written
  // since. The rfind from position 0 matches the prefix alone, so a line that mentions "report "
  // further on is not taken.
  static std::vector<std::string> Reports(std::size_t from) {
    std::vector<std::string> out;
    for (const std::string& line : JournalFrom(from))
      if (line.rfind("report ", 0) == 0)
        out.push_back(line);
    return out;
  }
  static RoomRecord Read(const API_Element& e) {
    RoomRecord room{};
    EXPECT_EQ(ReadRoomRecordFromElement(e, room), NoError);
    return room;
  }
  // The room placed through CreateRoomObject.
  static API_Element Place(const RoomRecord& record) {
    GSHandle handle = Handle(record);
    EXPECT_EQ(CreateRoomObject(handle), NoError);
    BMKillHandle(&handle);
    // The new object is taken to be the last one in index order, so this holds right after a
    // creation.
    return Rooms().back();
  }
};

TEST_F(RoomsInPlan, ANewRoomIsPlacedRoundTheCentreOfItsNodesInOneStep) {
  const std::size_t from = JournalSize();
  const API_Element object = Place(Rectangle(10, 10, 14, 13));
  // The centre is ((10 + 14) / 2, (10 + 13) / 2) = (12, 11.5). These numbers are exact in binary,
  // hence the plain equality.
  EXPECT_EQ(object.object.pos.x, 12.0);
  EXPECT_EQ(object.object.pos.y, 11.5);
  EXPECT_EQ(object.object.xRatio, 1.0);
  EXPECT_EQ(object.object.yRatio, 1.0);
  EXPECT_EQ(object.object.angle, 0.0);
  EXPECT_TRUE(object.object.switch120);
  EXPECT_TRUE(object.object.switch121);
  EXPECT_FALSE(object.object.reflected);
  EXPECT_EQ(object.object.libInd, Survey.roomPartIndex);
  const RoomRecord room = Read(object);
  // Nodes are stored relative to the placing point: 10 - 12 = -2 and 13 - 11.5 = 1.5.
  const double xs[4] = {-2, 2, 2, -2}, ys[4] = {-1.5, -1.5, 1.5, 1.5};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(room.nodes[i].x, xs[i]) << i;
    EXPECT_EQ(room.nodes[i].y, ys[i]) << i;
  }
  // Placing the room must open one undo step, so that a single undo takes it away.
  EXPECT_EQ(CountWith(JournalFrom(from), "undo open \"External command\""), 1);
}

TEST_F(RoomsInPlan, ARewriteWithoutTurnOrHotspotsOnlyChangesTheParameters) {
  const API_Element placed = Place(Rectangle(0, 0, 4, 3));
  RoomRecord room = Read(placed);
  std::strcpy(room.names[0][0], "Kitchen");
  // The position (9, 9) contradicts the reference, which asks for distance 1 along side 1. Whether
  // it survives the update therefore shows if the hotspot was placed again.
  room.hotspots[0] = RoomHotspot{9, 9, 1, 1, 1, 0, 1, 0, 1};
  room.counts[CountHotspots] = 1;
  int32_t index = placed.header.index;
  ASSERT_EQ(UpdateRoomElementFromRecord(room, index, 0.0, 0), NoError);
  const API_Element changed = Rooms().back();
  EXPECT_EQ(changed.header.index, index);
  EXPECT_EQ(changed.object.pos.x, placed.object.pos.x);
  EXPECT_EQ(changed.object.pos.y, placed.object.pos.y);
  EXPECT_EQ(changed.object.angle, 0.0);
  const RoomRecord read = Read(changed);
  EXPECT_STREQ(read.names[0][0], "Kitchen");
  EXPECT_EQ(read.hotspots[0].x, 9.0);  // not placed again

  // Turned, with the hotspot placed again on side 1, one from its start node.
  ASSERT_EQ(UpdateRoomElementFromRecord(room, index, kPi / 2, 1), NoError);
  const API_Element turned = Rooms().back();
  EXPECT_NEAR(turned.object.angle, kPi / 2, 1e-12);
  // The record's nodes are already centred, so side 1 starts at (-2, -1.5) and one unit along it
  // is (-1, -1.5). The quarter turn does not show here because hotspots are kept in the room's own
  // system.
  EXPECT_NEAR(Read(turned).hotspots[0].x, -1.0, 1e-12);
  EXPECT_NEAR(Read(turned).hotspots[0].y, -1.5, 1e-12);
}

TEST_F(RoomsInPlan, HotspotsFollowTheirReferences) {
  RoomRecord room = Rectangle(0, 0, 4, 3);
  struct Case {
    const char* what;
    RoomHotspot spot;
    double x, y;
    std::vector<std::string> reports;
  };
  const std::string moved =
      "report \"ATTENTION: after modification of the room, a hotspot is no longer in the correct position\" with alert";
  // In each spot the first two values are the old position and the third the kind of reference: 1
  // measures along a side, 0 by distances from two nodes. The old position (7, 7) is off every
  // expected point, so a hotspot left alone is told from one that was placed.
  const std::vector<Case> cases = {
      {"a quarter along side 1 from its start", {7, 7, 1, 1, 1, 0, 1, 0, 1}, 1, 0, {}},
      {"a quarter back from its end", {7, 7, 1, 2, 1, 0, 1, 0, 1}, 3, 0, {}},
      {"by distances 3 and 4 from nodes 1 and 2, left of 1->2", {7, 7, 0, 1, 2, 0, 3, 4, -1}, 1.125, std::sqrt(9 - 1.125 * 1.125), {}},
      {"the same on the right", {7, 7, 0, 1, 2, 0, 3, 4, 1}, 1.125, -std::sqrt(9 - 1.125 * 1.125), {}},
      {"nodes 5 apart, distances 2 and 3", {7, 7, 0, 1, 3, 0, 2, 3, 1}, 7, 7, {moved}},
      {"one distance beyond the other and the base", {7, 7, 0, 1, 2, 0, 10, 2, 1}, 7, 7, {moved}},
      {"another reference", {7, 7, 2, 1, 2, 0, 1, 1, 1}, 7, 7, {}},
  };
  for (const Case& c : cases) {
    room.hotspots[0] = c.spot;
    room.counts[CountHotspots] = 1;
    const std::size_t from = JournalSize();
    RecomputeHotspotPositions(room);
    EXPECT_NEAR(room.hotspots[0].x, c.x, 1e-12) << c.what;
    EXPECT_NEAR(room.hotspots[0].y, c.y, 1e-12) << c.what;
    EXPECT_EQ(Reports(from), c.reports) << c.what;
  }
  API_Coord out{7, 7};
  const std::size_t from = JournalSize();
  // The same flat triangle asked for directly: the answer is 1, the message is about the lengths,
  // and the output point keeps its old value.
  EXPECT_EQ(PlaceHotspotByDistances(2, 3, API_Coord{0, 0}, API_Coord{5, 0}, 1, out, 1), 1);
  EXPECT_EQ(Reports(from),
            std::vector<std::string>{"report \"Diagonal lengths too small for positioning a hotspot\" with alert"});
  EXPECT_EQ(out.x, 7.0);
}

TEST_F(RoomsInPlan, BoxesAndZoomsCoverTheRoomAsThePlanShowsIt) {
  API_Element placed = Place(Rectangle(0, 0, 4, 3));
  const std::size_t from = JournalSize();
  GSHandle handle = Handle(Read(placed));
  ASSERT_EQ(ZoomToRoom(handle, placed.header.index), NoError);
  // A tenth of the size is added on each side: 0.4 of the width 4 and 0.3 of the height 3.
  EXPECT_EQ(JournalFrom(from), std::vector<std::string>{"plan zoomed to -0.4 -0.3 4.4 3.3"});  // 4.8 by 3.6

  // A mirrored, turned room: its box is where ObjectPointToPlan puts its nodes.
  RoomRecord lShape = Rectangle(0, 0, 4, 1);
  // Only the local copy of the element is changed, so the box has to come from the element passed
  // in and not from the one in the plan.
  placed.object.reflected = true;
  placed.object.angle = 0.3;
  API_Box box{};
  GetRoomBoundingBox(lShape, box, placed, 1);
  // Mirroring and turning change which node is outermost, so the expected box is gathered over the
  // four transformed nodes, from limits that any of them replaces.
  double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
  for (int32_t i = 0; i < 4; ++i) {
    API_Coord p{lShape.nodes[i].x, lShape.nodes[i].y};
    ObjectPointToPlanByElement(p, placed);
    xMin = std::fmin(xMin, p.x), xMax = std::fmax(xMax, p.x), yMin = std::fmin(yMin, p.y), yMax = std::fmax(yMax, p.y);
  }
  EXPECT_NEAR(box.xMin, xMin, 1e-12);
  EXPECT_NEAR(box.xMax, xMax, 1e-12);
  EXPECT_NEAR(box.yMin, yMin, 1e-12);
  EXPECT_NEAR(box.yMax, yMax, 1e-12);
  BMKillHandle(&handle);
}

TEST_F(RoomsInPlan, TheRedPenIsFoundOrNinetyOne) {
  ZR_PenTable().Clear();
  EXPECT_EQ(FindRedPen(), 2);  // the stand-in's pen 2
  // Emptied again so that the pen found a moment ago cannot answer for the refused attribute
  // count.
  ZR_PenTable().Clear();
  HostCore::RefuseOperation("HostAttributeGetCount", APIERR_GENERAL);
  EXPECT_EQ(FindRedPen(), 91);
  ZR_PenTable().Clear();
}

TEST_F(RoomsInPlan, CopiedDoorsAreNumberedOnAndAnEmptyNameStopsTheRenaming) {
  struct Case {
    const char* name;
    const char* renamed;
  };
  // A name already ending in the word and a number has the whole number raised, so 9 becomes 10.
  // The word alone has no number yet and gets 1.
  for (const Case& c : {Case{"D1", "D1 copy 1"}, Case{"D1 copy 1", "D1 copy 2"}, Case{"Hall copy 9", "Hall copy 10"},
                        Case{"copy", "copy 1"}}) {
    char out[RoomTextSize];
    NextCopyName(c.name, "copy", out);
    EXPECT_STREQ(out, c.renamed) << c.name;
  }
  // A name at the longest the record holds stays within it.
  const std::string longest(RoomTextSize - 1, 'x');
  char out[RoomTextSize];
  NextCopyName(longest.c_str(), "copy", out);
  EXPECT_EQ(std::strlen(out), static_cast<std::size_t>(RoomTextSize - 1));
}

TEST_F(RoomsInPlan, ADuplicateLandsTheClickedPointOnTheAnchorWhateverTheRoomsTurn) {
  ASSERT_EQ(SwitchPlanArchive(SwitchToPlan, SwitchWindow), NoError);  // the window the command zooms in
  // Played at once, so that the later clicks, up to (30, 35), fall inside the view.
  Script("zoom 0 0 40 40\n");
  HostCore::PlayScript();
  RoomRecord record = Rectangle(0, 0, 4, 3);
  const char* names[3] = {"D1", "D1 copy 1", ""};
  for (int32_t k = 0; k < 3; ++k) {
    record.openings[k].kind = k == 1 ? -2.0 : 2.0;
    // Opening k has its name in row k + 1, since row 0 holds the room's own name. The second
    // opening has a negative kind and must be renamed like the others.
    record.openings[k].side = 1;
    std::strcpy(record.names[k + 1][0], names[k]);
  }
  record.openings[3].kind = 2.0;
  std::strcpy(record.names[4][0], "D9");
  record.counts[CountOpenings] = 4;
  struct Case {
    const char* what;
    double angle;
    bool mirrored;
  };
  double shift = 0;  // each source room and its copy apart from the others
  for (const Case& c : {Case{"unturned", 0.0, false}, Case{"turned", 0.7, false}, Case{"turned and mirrored", 2.1, true}}) {
    SCOPED_TRACE(c.what);
    shift += 10;
    API_Element source = Place(record);
    source.object.pos.x += shift;
    int32_t index = source.header.index;
    source.object.angle = c.angle;
    source.object.reflected = c.mirrored;
    RoomRecord again = Read(source);
    // Writes the shifted position, the angle and the mirroring into the plan. The index is taken
    // from the element again afterwards, because a changed object can come back at another one.
    ASSERT_EQ(UpdateGivenRoomElement(again, source, 0.0, 0), NoError);
    index = source.header.index;
    // The clicked point: node 2 of the room (its corner at (2, 1.5) in its own system).
    API_Coord corner{2, 1.5};
    ASSERT_EQ(ObjectPointToPlan(corner, index), NoError);
    const std::size_t before = Rooms().size();
    // Three clicks are queued for the command: the point on the room, the anchor, and a point 5
    // straight above the anchor, which sets the direction to 90 degrees.
    Script("click " + std::to_string(corner.x) + " " + std::to_string(corner.y) + "\nclick 30 " +
           std::to_string(shift) + "\nclick 30 " + std::to_string(shift + 5) + "\n");
    DuplicateRoom();
    const std::vector<API_Element> rooms = Rooms();
    ASSERT_EQ(rooms.size(), before + 1);
    const API_Element& copy = rooms.back();
    // The clicked direction is added to the source's own angle without wrapping: 2.1 + 1.571 =
    // 3.671, beyond pi.
    EXPECT_NEAR(copy.object.angle, c.angle + kPi / 2, 1e-9);
    EXPECT_EQ(copy.object.reflected, c.mirrored);
    EXPECT_EQ(copy.header.groupGuid, API_Guid{});
    // The same corner taken through the copy's own placement must fall on the anchor (30, shift).
    API_Coord landed{2, 1.5};
    ObjectPointToPlanByElement(landed, copy);
    EXPECT_NEAR(landed.x, 30.0, 1e-4);  // the click's text has six decimals
    EXPECT_NEAR(landed.y, shift, 1e-4);
    const RoomRecord copied = Read(copy);
    EXPECT_STREQ(copied.names[1][0], "D1 copy 1");
    EXPECT_STREQ(copied.names[2][0], "D1 copy 2");
    EXPECT_STREQ(copied.names[3][0], "");
    EXPECT_STREQ(copied.names[4][0], "D9");  // after the empty name nothing is renamed
  }
}

}  // namespace
