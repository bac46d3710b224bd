// Triangulation through the scripted user: two rooms with hotspots, the second drawn out of place and
// turned; the picks, the three-row dialog's OK and Apply, the refusals that ask again, lengths that
// cannot close, cancellation, and the group that the command makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "survey/commands/Triangulation.h"
#include "survey/shell/SurveyOperations.h"
#include "tests/survey/commands/RoomCommandSession.h"

namespace {

using Strings = std::vector<std::string>;

struct Pt {
  double x, y;
};

// Room 1 (4 x 3) stays at the origin with hotspots A and B; room 2 (5 x 4) has C and D near its lower
// corners and truly stands at (0.4, 3.6) turned by 0.1, but is drawn at (0.7, 3.9) turned by 0.4.
const Pt kA{0.5, 2.5}, kB{3.5, 2.5}, kA2{2.0, 0.5};
const Pt kC{0.5, 0.5}, kD{4.5, 0.5};
// Clicks are computed from the drawn pose and lengths from the true one, so a correct solution has
// to carry room 2 from the first to the second.
constexpr double kTrueX = 0.4, kTrueY = 3.6, kTrueAngle = 0.1;
constexpr double kDrawnX = 0.7, kDrawnY = 3.9, kDrawnAngle = 0.4;

// Turns the point about the room's origin first and then shifts it, so x and y are the position of
// that origin. C at (0.5, 0.5) comes to about (0.966, 4.555) as drawn and to about (0.848, 4.147)
// in the true pose.
Pt Map(Pt local, double x, double y, double angle) {
  return {x + local.x * std::cos(angle) - local.y * std::sin(angle), y + local.x * std::sin(angle) + local.y * std::cos(angle)};
}
double Dist(Pt p, Pt q) { return std::hypot(p.x - q.x, p.y - q.y); }
std::string Click(Pt p) {
  char line[96];
  std::snprintf(line, sizeof line, "click %.12g %.12g\n", p.x, p.y);
  return line;
}
// Rows 0 to 2 are the dialog items 7 to 9. Button 1 is OK, 2 cancels and 3 is Apply. Fifteen
// digits keep the rounding of a length far below the 1e-9 allowed for the resulting position.
std::string Lengths(int row, double value, int button) {
  char line[96];
  std::snprintf(line, sizeof line, "dialog 32507 set %d %.15g click %d\n", 7 + row, value, button);
  return line;
}

class TriangulateRoomsTest : public RoomCommandSession {
protected:
  // Every object deleted, then the two rooms placed as drawn.
  void Reset() {
    // The host's delete call gets a handle holding one head, which stays the caller's to free.
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    RoomRecord room1 = Polygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
    AddHotspot(room1, kA, "A");
    AddHotspot(room1, kB, "B");
    AddHotspot(room1, kA2, "A2");
    // Room 1 is placed first so that it is the front of Rooms() and room 2 the back, which the
    // checks rely on.
    room1Index = PlaceRoom(room1, 0, 0);
    RoomRecord room2 = Polygon({{0, 0}, {5, 0}, {5, 4}, {0, 4}}, true);
    AddHotspot(room2, kC, "C");
    AddHotspot(room2, kD, "D");
    room2Index = PlaceTurnedRoom(room2, kDrawnX, kDrawnY, kDrawnAngle);
  }
  // The note goes to notes[k + 1], since notes[0] is the room's own: hotspot A is hotspots[0] with
  // its note in notes[1].
  static void AddHotspot(RoomRecord& room, Pt p, const char* note) {
    const int32_t k = room.counts[CountHotspots]++;
    room.hotspots[k] = RoomHotspot{p.x, p.y, 1.0, 1.0, 1.0, 0.0, p.x, 0.0, 0.0};
    std::strcpy(room.notes[k + 1], note);
  }
  static int32_t PlaceTurnedRoom(const RoomRecord& room, double x, double y, double angle) {
    return PlaceRoom(room, x, y, false, angle);
  }
  static API_Element Object(int32_t index) {
    API_Element e{};
    e.header.typeID = APIElem::Object;
    e.header.index = index;
    EXPECT_EQ(HostElementGet(&e), NoError);
    return e;
  }
  // Where the user clicks each hotspot as drawn, and the true lengths across the rooms.
  static Pt PlanA() { return kA; }
  // Room 1 stands unturned at the origin, so its hotspots have the same co-ordinates in the room
  // and on the plan.
  static Pt PlanB() { return kB; }
  static Pt DrawnC() { return Map(kC, kDrawnX, kDrawnY, kDrawnAngle); }
  static Pt DrawnD() { return Map(kD, kDrawnX, kDrawnY, kDrawnAngle); }
  static Pt TrueC() { return Map(kC, kTrueX, kTrueY, kTrueAngle); }
  static Pt TrueD() { return Map(kD, kTrueX, kTrueY, kTrueAngle); }
  // The picks and the first two lengths, up to the third diagonal's dialog.
  static std::string FourHotspots() {
    // The command takes a pick in each room and then the dialog for that length, twice over. Room
    // 2 has three freedoms, x, y and angle, and two lengths leave one of them open, so a third is
    // needed before it can be placed.
    return Click(PlanA()) + Click(DrawnC()) + Lengths(0, Dist(kA, TrueC()), 1) + Click(PlanB()) + Click(DrawnD()) +
           Lengths(1, Dist(kB, TrueD()), 1);
  }
  int32_t room1Index = 0, room2Index = 0;
};

TEST_F(TriangulateRoomsTest, ApplyPlacesTheSecondRoomAndGroupsBoth) {
  // With A-C and B-D given, either cross diagonal can serve as the third length.
  const double bc = Dist(kB, TrueC()), ad = Dist(kA, TrueD());
  struct Case {
    const char* name;
    std::string script;
    Strings reports;
  };
  // A script goes on after a refusal with the pick that is asked for next. When A-C is refused as
  // the third diagonal, A stays chosen and the second end is asked again, which is why D alone
  // then completes A-D. A length of 40 for B-C cannot close: B-D is about 2.44 and C-D is 4, at
  // most 6.44 together.
  const std::vector<Case> cases = {
      {"third diagonal B-C, Apply", FourHotspots() + Click(PlanB()) + Click(DrawnC()) + Lengths(2, bc, 3), {}},
      {"third diagonal A-D, OK redraws, then Apply",
       FourHotspots() + Click(PlanA()) + Click(DrawnD()) + Lengths(2, ad, 1) + "dialog 32507 click 3\n", {}},
      {"lengths that cannot close are asked again",
       FourHotspots() + Click(PlanB()) + Click(DrawnC()) + Lengths(2, 40.0, 3) + Lengths(2, bc, 3),
       {"Error in triangulation hotspots"}},
      {"C in the room of A, then in room 2", Click(PlanA()) + Click(kA2) + Click(DrawnC()) +
       Lengths(0, Dist(kA, TrueC()), 1) + Click(PlanB()) + Click(DrawnD()) + Lengths(1, Dist(kB, TrueD()), 1) +
       Click(PlanB()) + Click(DrawnC()) + Lengths(2, bc, 3),
       {"You did not click a hotspot in the right room. Try again."}},
      {"B on A, B in room 2, then B", Click(PlanA()) + Click(DrawnC()) + Lengths(0, Dist(kA, TrueC()), 1) +
       Click(PlanA()) + Click(DrawnD()) + Click(PlanB()) + Click(DrawnD()) + Lengths(1, Dist(kB, TrueD()), 1) +
       Click(PlanB()) + Click(DrawnC()) + Lengths(2, bc, 3),
       {"The hotspot you clicked has already been used. Try again.",
        "You did not click a hotspot in the right room. Try again."}},
      {"D on C, then D", Click(PlanA()) + Click(DrawnC()) + Lengths(0, Dist(kA, TrueC()), 1) + Click(PlanB()) +
       Click(DrawnC()) + Click(DrawnD()) + Lengths(1, Dist(kB, TrueD()), 1) + Click(PlanB()) + Click(DrawnC()) +
       Lengths(2, bc, 3),
       {"The hotspot you clicked has already been used. Try again."}},
      {"A-C again, a second end in the same room, then B-C",
       FourHotspots() + Click(PlanA()) + Click(DrawnC()) + Click(kA2) + Click(DrawnD()) + Lengths(2, ad, 3),
       {"Diagonal clicked has already been defined. Try again.",
        "You did not click a hotspot in the right room. Try again."}},
      {"a first end that is no chosen hotspot", FourHotspots() + Click(kA2) + Click(PlanB()) + Click(DrawnC()) +
       Lengths(2, bc, 3),
       {"You did not click a hotspot in the right room. Try again."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    EXPECT_EQ(Run(c.script, TriangulateRooms), c.reports);
    EXPECT_EQ(LiveElements(APIElem::Object), 2);  // the Triangulator object is gone
    // Room 1 is the fixed one, so its position and angle are compared exactly.
    const API_Element room1 = Object(room1Index);
    EXPECT_EQ(room1.object.pos.x, 0.0);
    EXPECT_EQ(room1.object.pos.y, 0.0);
    EXPECT_EQ(room1.object.angle, 0.0);
    const std::vector<API_Element> rooms = Rooms();
    ASSERT_EQ(rooms.size(), 2u);
    const API_Element& room2 = rooms.back();
    EXPECT_NEAR(room2.object.pos.x, kTrueX, 1e-9);
    EXPECT_NEAR(room2.object.pos.y, kTrueY, 1e-9);
    EXPECT_NEAR(std::remainder(room2.object.angle - kTrueAngle, 2 * 3.141592653589793), 0.0, 1e-9);
    // This comes before the comparison because two rooms without a group would not differ either.
    EXPECT_FALSE(rooms.front().header.groupGuid.IsNull());
    EXPECT_FALSE(ZR_GuidsDiffer(rooms.front().header.groupGuid, room2.header.groupGuid));
  }
}

TEST_F(TriangulateRoomsTest, ACancelAnywhereDeletesTheTriangulatorAndChangesNothingElse) {
  const double bc = Dist(kB, TrueC());
  // Each script stops the command at another stage. Where it ends before the third length, a value
  // such as 1.0 will do for the earlier ones, because no room is placed from it.
  struct Case {
    const char* name;
    std::string script;
  } cases[] = {
      {"pick of A", "cancel\n"},
      {"pick of C", Click(PlanA()) + "cancel\n"},
      {"length A-C", Click(PlanA()) + Click(DrawnC()) + "dialog 32507 click 2\n"},
      {"pick of D", Click(PlanA()) + Click(DrawnC()) + Lengths(0, 1.0, 1) + Click(PlanB()) + "cancel\n"},
      {"length B-D", Click(PlanA()) + Click(DrawnC()) + Lengths(0, 1.0, 1) + Click(PlanB()) + Click(DrawnD()) +
                         "dialog 32507 click 2\n"},
      {"second end", FourHotspots() + Click(PlanB()) + "cancel\n"},
      {"three lengths after OK", FourHotspots() + Click(PlanB()) + Click(DrawnC()) + Lengths(2, bc, 1) +
                                     "dialog 32507 click 2\n"},
      {"three lengths after a failed Apply", FourHotspots() + Click(PlanB()) + Click(DrawnC()) + Lengths(2, 40, 3) +
                                                 "dialog 32507 click 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // The returned messages are not compared, although the failed Apply reports an error: what
    // counts here is the state left behind.
    Run(c.script, TriangulateRooms);
    EXPECT_EQ(LiveElements(APIElem::Object), 2);
    const std::vector<API_Element> rooms = Rooms();
    ASSERT_EQ(rooms.size(), 2u);
    // Compared exactly: room 2 has to keep its stored position, and a move that was made and taken
    // back could leave rounding errors.
    EXPECT_EQ(rooms.back().object.pos.x, kDrawnX);
    EXPECT_EQ(rooms.back().object.pos.y, kDrawnY);
    EXPECT_EQ(rooms.back().object.angle, kDrawnAngle);
    EXPECT_TRUE(rooms.front().header.groupGuid.IsNull());
    EXPECT_TRUE(rooms.back().header.groupGuid.IsNull());
  }
}

TEST_F(TriangulateRoomsTest, AGroupedSecondRoomTakesItsGroupAlongAndARoomOfTheFirstGroupIsRefused) {
  Reset();
  // Room 3 grouped with room 2 moves with it; room 4 grouped with room 1 cannot be the second room.
  RoomRecord small = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
  // E is the middle of the unit square, so in room 4 at (-5, 0) it lies at (-4.5, 0.5), which the
  // script clicks where C is asked for.
  AddHotspot(small, {0.5, 0.5}, "E");
  const int32_t room3 = PlaceTurnedRoom(small, 9.0, 9.0, 0.0);
  const int32_t room4 = PlaceTurnedRoom(small, -5.0, 0.0, 0.0);
  GroupRoomHeads({Object(room2Index).header, Object(room3).header});
  GroupRoomHeads({Object(room1Index).header, Object(room4).header});
  const Pt drawnOrigin3{9.0, 9.0};
  const double bc = Dist(kB, TrueC());
  EXPECT_EQ(Run(Click(PlanA()) + Click({-4.5, 0.5}) + Click(DrawnC()) + Lengths(0, Dist(kA, TrueC()), 1) +
                    Click(PlanB()) + Click(DrawnD()) + Lengths(1, Dist(kB, TrueD()), 1) + Click(PlanB()) +
                    Click(DrawnC()) + Lengths(2, bc, 3),
                TriangulateRooms),
            Strings{"You did not click a hotspot in the right room. Try again."});
  const API_Element room2 = Object(room2Index);
  EXPECT_NEAR(room2.object.pos.x, kTrueX, 1e-9);
  EXPECT_NEAR(room2.object.pos.y, kTrueY, 1e-9);
  // Room 3 keeps its place relative to room 2: the same rigid motion carried it.
  const double turn = kTrueAngle - kDrawnAngle;
  // The offset from room 2 as drawn is (8.3, 5.1). Turned by 0.1 - 0.4 = -0.3 and added to the
  // true position, it puts room 3 at about (9.836, 6.019).
  const Pt relative{drawnOrigin3.x - kDrawnX, drawnOrigin3.y - kDrawnY};
  const Pt expected{kTrueX + relative.x * std::cos(turn) - relative.y * std::sin(turn),
                    kTrueY + relative.x * std::sin(turn) + relative.y * std::cos(turn)};
  const API_Element moved3 = Object(room3);
  EXPECT_NEAR(moved3.object.pos.x, expected.x, 1e-9);
  EXPECT_NEAR(moved3.object.pos.y, expected.y, 1e-9);
  // Room 3 began at angle 0, so its angle is the turn itself; whole turns are not removed here, so
  // it has to be -0.3 as stored.
  EXPECT_NEAR(moved3.object.angle, turn, 1e-9);
  const API_Guid group = Object(room1Index).header.groupGuid;
  EXPECT_FALSE(group.IsNull());
  // The two earlier groups become one, so room 4 shares it too, though it stays in place with room
  // 1.
  for (int32_t index : {room2Index, room3, room4})
    EXPECT_FALSE(ZR_GuidsDiffer(Object(index).header.groupGuid, group)) << index;
  EXPECT_EQ(Object(room4).object.pos.x, -5.0);
}

TEST_F(TriangulateRoomsTest, NoRoomsIsReported) {
  Reset();
  for (const API_Element& e : Rooms()) {
    GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
    std::memcpy(*heads, &e.header, sizeof e.header);
    HostElementDelete(heads, 1);
    BMKillHandle(&heads);
  }
  // With an empty script the command has to give up before it asks for a pick.
  EXPECT_EQ(Run("", TriangulateRooms), Strings{"No rooms are on the Floor Plan"});
  // The Triangulator object must not be left behind on this early exit either.
  EXPECT_EQ(LiveElements(APIElem::Object), 0);
}

}  // namespace
