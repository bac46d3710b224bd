// Rooms joined by a shared door and separated again, through the scripted user: where the second room
// lands, which partner is taken, the refusals, and the groups left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/glue/HostCalls.h"
#include "survey/commands/Triangulation.h"
#include "survey/shell/SurveyOperations.h"
#include "tests/survey/commands/RoomCommandSession.h"

namespace {

using Strings = std::vector<std::string>;
// Compared angles are reduced by whole turns of 2 pi, so a room left at 2 pi passes as one left at
// 0.
constexpr double kPi = 3.141592653589793;

class RoomGroups : public RoomCommandSession {
protected:
  // Side and reference are zero-based here and stored one-based, as the record numbers its nodes.
  // The name goes to slot k + 1 because names[0] holds the room's own name: the first opening is
  // openings[0] with its name in names[1][0].
  static void AddOpening(RoomRecord& room, int32_t side, int32_t reference, double distance, double width,
                         double thickness, double kind, const char* name) {
    const int32_t k = room.counts[CountOpenings]++;
    room.openings[k] = RoomOpening{static_cast<double>(side + 1), static_cast<double>(reference + 1), distance, width,
                                   2.1, 0.0, thickness, kind, 0.0};
    std::strcpy(room.names[k + 1][0], name);
  }
  static int32_t Place(const RoomRecord& room, double x, double y, double angle) {
    return PlaceRoom(room, x, y, false, angle);
  }
  // Reads the element afresh by index, so a test sees what the command stored and not a copy taken
  // earlier.
  static API_Element Object(int32_t index) {
    API_Element e{};
    e.header.typeID = APIElem::Object;
    e.header.index = index;
    EXPECT_EQ(HostElementGet(&e), NoError);
    return e;
  }
  static bool Suspended() {
    bool suspended = false;
    HostEnvironmentRequest(HostOps::FourCC("ISSG"), &suspended, nullptr);
    return suspended;
  }
  // Room 1 (4 x 3) at the origin with door "Hall" on its lower side and a window on its right side.
  static RoomRecord Room1(const char* doorName = "Hall") {
    RoomRecord room = Polygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
    // The door spans x = 1.0 to 1.9 on the lower side, so the scripts click its middle at (1.45,
    // 0).
    AddOpening(room, 0, 0, 1.0, 0.9, 0.2, 2.0, doorName);
    // The window spans y = 1.0 to 2.2 on the side x = 4; its middle is the click (4, 1.6) of the
    // refusal test.
    AddOpening(room, 1, 1, 1.0, 1.2, 0.2, 1.0, "W");
    return room;
  }
  // A 3 x 2 room with a door on its upper side measured from node 3.
  static RoomRecord Room2(const char* doorName) {
    RoomRecord room = Polygon({{0, 0}, {3, 0}, {3, 2}, {0, 2}}, true);
    // Side 2 runs from node 3 at (3, 2) to node 4 at (0, 2), so the door covers x = 2.5 down to
    // 1.6. It is as wide as room 1's door, so both pairs of edges can face each other after a
    // join.
    AddOpening(room, 2, 2, 0.5, 0.9, 0.3, -2.0, doorName);
    return room;
  }
};

TEST_F(RoomGroups, AJoinPutsTheSecondRoomOutsideAcrossTheWallDoorFacingDoor) {
  // Room 2 lands turned back to 0 with its upper side 0.3 below room 1's lower side: its door edge
  // near node 4 at (1, -0.3) faces room 1's door edge near node 1 at (1, 0).
  const int32_t room1 = Place(Room1(), 0, 0, 0.0);
  // This name differs in case alone and the next by a trailing space: a partner has to match the
  // door name exactly.
  const int32_t decoy = Place(Room2("hall"), 20, 0, 0.0);
  const int32_t longer = Place(Room2("Hall "), 30, 0, 0.0);
  const int32_t room2 = Place(Room2("Hall"), 10, 10, 0.7);
  // A second exact match. The room placed earlier is expected to be taken and this one to stay
  // where it is.
  const int32_t room3 = Place(Room2("Hall"), -10, 10, 0.2);
  EXPECT_EQ(Run("click 1.45 0\n", JoinRoomsByDoor), Strings{});
  const API_Element one = Object(room1), two = Object(room2);
  EXPECT_EQ(one.object.pos.x, 0.0);
  EXPECT_EQ(one.object.pos.y, 0.0);
  EXPECT_EQ(one.object.angle, 0.0);
  // The door edge near node 4 is (1.6, 2) in room 2's own co-ordinates; with angle 0 it reaches
  // (1, -0.3) when the position is 1 - 1.6 = -0.6 and -0.3 - 2 = -2.3.
  EXPECT_NEAR(two.object.pos.x, -0.6, 1e-9);
  EXPECT_NEAR(two.object.pos.y, -2.3, 1e-9);
  EXPECT_NEAR(std::remainder(two.object.angle, 2 * kPi), 0.0, 1e-9);
  for (int32_t untouched : {decoy, longer, room3})
    EXPECT_TRUE(Object(untouched).header.groupGuid.IsNull()) << untouched;
  EXPECT_EQ(Object(room3).object.pos.x, -10.0);
  // Checked before the comparison, since two null groups would not differ either.
  EXPECT_FALSE(one.header.groupGuid.IsNull());
  EXPECT_FALSE(ZR_GuidsDiffer(one.header.groupGuid, two.header.groupGuid));
}

TEST_F(RoomGroups, AJoinTakesTheSecondRoomsGroupAlong) {
  const int32_t room1 = Place(Room1(), 0, 0, 0.0);
  const int32_t room2 = Place(Room2("Hall"), 10, 10, 0.0);
  const int32_t room3 = Place(Room2("Other"), 14, 10, 0.0);
  // Room 3's door name matches nothing, so it can come into room 1's group through room 2 alone.
  GroupRoomHeads({Object(room2).header, Object(room3).header});
  EXPECT_EQ(Run("click 1.45 0\n", JoinRoomsByDoor), Strings{});
  // Turned by pi about its own position, then moved: room 3 keeps its place relative to room 2.
  const API_Element two = Object(room2), three = Object(room3);
  // Room 2 began at angle 0 with room 3 exactly 4 to its right, so its final angle is also the
  // turn made, and the offset (4, 0) becomes 4 cos and 4 sin of that angle.
  EXPECT_NEAR(three.object.pos.x - two.object.pos.x, std::cos(two.object.angle) * 4.0, 1e-9);
  EXPECT_NEAR(three.object.pos.y - two.object.pos.y, std::sin(two.object.angle) * 4.0, 1e-9);
  for (int32_t index : {room2, room3})
    EXPECT_FALSE(ZR_GuidsDiffer(Object(index).header.groupGuid, Object(room1).header.groupGuid)) << index;
}

TEST_F(RoomGroups, AJoinIsRefusedOrAskedAgain) {
  struct Case {
    const char* name;
    const char* room1Door;
    bool withOpenings;
    // Where the command asks again, the script has to end in cancel; the other two refusals end
    // the command by themselves.
    std::string script;
    Strings reports;
  };
  const std::vector<Case> cases = {
      {"a room without openings", "Hall", false, "click 1.45 0\n", {"Clicked room has no doors"}},
      {"a side without doors", "Hall", true, "click 0 1.5\ncancel\n", {"There are no doors on the clicked side. Try again."}},
      {"a window", "Hall", true, "click 4 1.6\ncancel\n", {"You did not click a door. Try again."}},
      {"no partner", "Lone", true, "click 1.45 0\n", {"Clicked door does not have corresponding doors in other rooms"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without rooms. Rooms() returns copies, so deleting inside the loop does not
    // disturb the iteration.
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    RoomRecord one = c.withOpenings ? Room1(c.room1Door) : Polygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
    Place(one, 0, 0, 0.0);
    const int32_t room2 = Place(Room2("Hall"), 10, 10, 0.7);
    EXPECT_EQ(Run(c.script, JoinRoomsByDoor), c.reports);
    EXPECT_EQ(Object(room2).object.pos.x, 10.0);
    EXPECT_TRUE(Object(room2).header.groupGuid.IsNull());
  }
}

TEST_F(RoomGroups, ASeparatedRoomLeavesAGroupOfTheOthers) {
  struct Case {
    const char* name;
    int32_t rooms;
    std::string script;
    Strings reports;
    bool separated;
  };
  // A square's lower left corner is the object's position. The click (10, 0) hits that corner of
  // the second member, and the anchor click (-5, -5) is where the corner ends up. In the fourth
  // case (5, 50) hits nothing and (0, -10) is the corner of the lone room.
  const std::vector<Case> cases = {
      {"three rooms", 3, "click 10 0\nclick -5 -5\n", {}, true},
      {"two rooms", 2, "click 10 0\nclick -5 -5\n", {}, true},
      {"more than 99 rooms, every other member regrouped", 120, "click 10 0\nclick -5 -5\n", {}, true},
      {"nothing, then a lone room, then cancel", 3, "click 5 50\nclick 0 -10\ncancel\n",
       {"You did not click a room. Try again.", "Clicked room is not joined to other rooms"}, false},
      {"the anchor cancelled", 3, "click 10 0\ncancel\n", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    const RoomRecord square = Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
    std::vector<int32_t> members;
    for (int32_t i = 0; i < c.rooms; ++i)
      members.push_back(PlaceRoom(square, 10.0 * i, 0));
    const int32_t lone = PlaceRoom(square, 0, -10);
    std::vector<API_Elem_Head> heads;
    for (int32_t index : members)
      heads.push_back(Object(index).header);
    GroupRoomHeads(heads);
    const API_Guid before = Object(members[0]).header.groupGuid;
    // Noted so that it can be compared after the command: the setting has to come out unchanged,
    // on success and on cancel alike.
    const bool suspendedBefore = Suspended();
    EXPECT_EQ(Run(c.script, SeparateRoom), c.reports);
    EXPECT_EQ(Suspended(), suspendedBefore);
    EXPECT_TRUE(Object(lone).header.groupGuid.IsNull());
    const API_Element clicked = Object(members[1]);
    if (!c.separated) {
      for (int32_t index : members)
        EXPECT_FALSE(ZR_GuidsDiffer(Object(index).header.groupGuid, before)) << index;
      EXPECT_EQ(clicked.object.pos.x, 10.0);
      continue;
    }
    EXPECT_TRUE(clicked.header.groupGuid.IsNull());
    EXPECT_EQ(clicked.object.pos.x, -5.0);
    EXPECT_EQ(clicked.object.pos.y, -5.0);
    // The others may have been given a new group, so they are compared with the first member's
    // present guid and not with the one noted before.
    const API_Guid rest = Object(members[0]).header.groupGuid;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i == 1)
        continue;
      const API_Element member = Object(members[i]);
      EXPECT_EQ(member.object.pos.x, 10.0 * static_cast<double>(i)) << i;
      EXPECT_FALSE(ZR_GuidsDiffer(member.header.groupGuid, rest)) << i;
    }
    // With one other member that room is grouped alone, as the host's tool does it.
    EXPECT_FALSE(rest.IsNull());
  }
}

TEST_F(RoomGroups, EachCommandIsOneStepThatUndoTakesBackWhole) {
  struct Case {
    const char* name;
    void (*command)();
    std::string script;
  } cases[] = {
      {"join", JoinRoomsByDoor, "click 1.45 0\n"},
      {"separate", SeparateRoom, "click 0 0\nclick -5 -5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    const int32_t room1 = Place(Room1(), 0, 0, 0.0);
    Place(Room2("Hall"), 10, 10, 0.7);
    const int32_t room3 = Place(Room2("Other"), 20, 10, 0.0);
    // Room 1 has to be in a group before it can be separated; for the join, the same grouping
    // means a grouped room meets a lone one.
    GroupRoomHeads({Object(room1).header, Object(room3).header});
    const std::vector<API_Element> before = Rooms();
    EXPECT_EQ(Run(c.script, c.command), Strings{});
    // One check serves both commands: the join moves the second room from x = 10 to about -0.6,
    // the separation moves the first from 0 to -5, and either changes the sum.
    EXPECT_NE(Rooms()[0].object.pos.x + Rooms()[1].object.pos.x, before[0].object.pos.x + before[1].object.pos.x);
    // A single undo has to reverse the move and the change of groups together.
    Script("undo\n");
    HostCore::PlayScript();
    const std::vector<API_Element> after = Rooms();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].object.pos.x, before[i].object.pos.x) << i;
      EXPECT_EQ(after[i].object.pos.y, before[i].object.pos.y) << i;
      EXPECT_EQ(after[i].object.angle, before[i].object.angle) << i;
      EXPECT_FALSE(ZR_GuidsDiffer(after[i].header.groupGuid, before[i].header.groupGuid)) << i;
    }
  }
}

}  // namespace
