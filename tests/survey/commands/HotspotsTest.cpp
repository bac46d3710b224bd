// Hotspots through the scripted user: by two distances on the side the user clicked (a mirrored room
// too), along a side from one of its nodes, insertion until cancel, distances that cannot meet, the
// nearest hotspot of all rooms moved or deleted, and a full room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "survey/shell/SurveyOperations.h"
#include "tests/survey/commands/RoomCommandSession.h"

namespace {

using Strings = std::vector<std::string>;
const std::vector<API_Coord> kRect = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};

class Hotspots : public RoomCommandSession {
protected:
  // Takes the record by value and clears the plan first, so that OnlyRoom has one room to read.
  void Reset(RoomRecord room, bool mirrored = false) {
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    PlaceRoom(room, 0, 0, mirrored);
  }
  // Writes a hotspot straight into the record; the tests put it on the bottom side, x away from
  // node 0. Its description goes into notes[k + 1], one place further than the hotspot itself. The
  // count is not checked here, so a caller adds at most RoomMaxEntries.
  static void AddHotspot(RoomRecord& room, double x, double y, const char* note) {
    const int32_t k = room.counts[CountHotspots]++;
    room.hotspots[k] = RoomHotspot{x, y, 1.0, 1.0, 1.0, 0.0, x, 0.0, 0.0};
    std::strcpy(room.notes[k + 1], note);
  }
};

TEST_F(Hotspots, InsertedByDistancesOrAlongASide) {
  struct Case {
    const char* name;
    std::string script;
    Strings reports;
    std::vector<API_Coord> spots;
  };
  // Distances 3 and 3 from nodes 4 apart meet half way, at x = 2, and at a height of the square
  // root of 3 * 3 - 2 * 2 = 5, about 2.236. They meet on both sides of the line, and the third
  // click picks one.
  const double h = std::sqrt(9.0 - 4.0);
  // Distances 1 and 1 add up to less than 4 and never meet. Along a side a single distance counts
  // from the clicked node: 1 from (4, 0) gives x = 3, 1 from (0, 0) gives x = 1.
  const std::vector<Case> cases = {
      {"left of 0-1", "click 0 0\nclick 4 0\nclick 2 1\ndialog 32506 set 5 3 set 6 3 click 1\ncancel\n", {}, {{2, h}}},
      {"right of 0-1", "click 0 0\nclick 4 0\nclick 2 -1\ndialog 32506 set 5 3 set 6 3 click 1\ncancel\n", {},
       {{2, -h}}},
      {"same node twice", "click 0 0\nclick 0 0\nclick 4 0\nclick 2 1\ndialog 32506 set 5 3 set 6 3 click 1\ncancel\n",
       {"You clicked the same node twice"}, {{2, h}}},
      {"too short", "click 0 0\nclick 4 0\nclick 2 1\ndialog 32506 set 5 1 set 6 1 click 1\ncancel\n",
       {"Diagonal lengths too small for positioning a hotspot"}, {}},
      {"along a side", "click 1 0\nclick 4 0\ndialog 32513 set 4 1 click 1\ncancel\n", {}, {{3, 0}}},
      {"a node off the side, then one of its own",
       "click 1 0\nclick 0 3\nclick 0 0\ndialog 32513 set 4 1 click 1\ncancel\n",
       {"The reference node must be one of the two nodes of the clicked side. Try again."}, {{1, 0}}},
      {"a second one cancelled",
       "click 1 0\nclick 4 0\ndialog 32513 set 4 1 click 1\nclick 0 1\nclick 0 0\ndialog 32513 click 2\n", {}, {{3, 0}}},
  };
  for (const Case& c : cases) {
    Reset(Polygon(kRect));
    EXPECT_EQ(Run(c.script, InsertHotspot), c.reports) << c.name;
    const RoomRecord room = OnlyRoom();
    // Stops on a wrong count, since the loop below indexes the record by the expected number.
    ASSERT_EQ(room.counts[CountHotspots], static_cast<int32_t>(c.spots.size())) << c.name;
    for (std::size_t k = 0; k < c.spots.size(); ++k) {
      EXPECT_NEAR(room.hotspots[k].x, c.spots[k].x, 1e-9) << c.name;
      EXPECT_NEAR(room.hotspots[k].y, c.spots[k].y, 1e-9) << c.name;
      EXPECT_EQ(room.hotspots[k].provisional, 0.0) << c.name;
    }
    EXPECT_EQ(room.hotspots[c.spots.size()].x, 0.0) << c.name;  // a dropped one leaves nothing behind
  }
}

TEST_F(Hotspots, TheDescriptionIsStoredEscapedAndTheHotspotIsProvisionalWhileItsDialogIsOpen) {
  Reset(Polygon(kRect));
  const std::size_t from = JournalSize();
  Run("click 0 0\nclick 4 0\nclick 2 1\ndialog 32506 set 5 3 set 6 3 text 7 \"Door\rframe\" click 1\ncancel\n",
      InsertHotspot);
  const RoomRecord room = OnlyRoom();
  // The carriage return from the dialog is stored as a backslash and an n, and the text is closed
  // with a backslash and an x.
  EXPECT_STREQ(room.notes[1], "Door\\nframe\\x");
  EXPECT_EQ(room.hotspots[0].sideSign, -1.0);
  // The room was rewritten with the provisional hotspot before the dialog opened.
  const std::vector<std::string> lines = JournalFrom(from);
  // dialog is both the index of the opening line and the sign that it was found: while it is 0,
  // undo lines count as rewrites made before the dialog. The later check that it is above 0 proves
  // that the dialog did open.
  std::size_t dialog = 0, rewrites = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("dialog 32506 open", 0) == 0 && dialog == 0)
      dialog = i;
    if (lines[i].find("undo open") != std::string::npos && dialog == 0)
      ++rewrites;
  }
  EXPECT_GT(dialog, 0u);
  EXPECT_GE(rewrites, 1u);
}

TEST_F(Hotspots, AMirroredRoomKeepsItsHotspotWhereTheUserPutIt) {
  Reset(Polygon(kRect), true);  // drawn from (0, 0) to (-4, 3) on the plan
  // On the plan the click (-2, 1) is right of the line from (0, 0) to (-4, 0), but in the room's
  // own coordinates, where x runs the other way, it is left of it. The result is therefore checked
  // on the plan, where the user clicked.
  Run("click 0 0\nclick -4 0\nclick -2 1\ndialog 32506 set 5 3 set 6 3 click 1\ncancel\n", InsertHotspot);
  API_Element element{};
  RoomRecord room = OnlyRoom(&element);
  ASSERT_EQ(room.counts[CountHotspots], 1);
  API_Coord plan{room.hotspots[0].x, room.hotspots[0].y};
  ObjectPointToPlanByElement(plan, element);
  EXPECT_NEAR(plan.y, std::sqrt(5.0), 1e-9);
  // A rename rewrites the room with its hotspots placed again: it stays.
  Run("click -2 0\ndialog 32509 click 1\n", RenameRoom);
  room = OnlyRoom(&element);
  plan = API_Coord{room.hotspots[0].x, room.hotspots[0].y};
  ObjectPointToPlanByElement(plan, element);
  EXPECT_NEAR(plan.y, std::sqrt(5.0), 1e-9);
}

TEST_F(Hotspots, MoveAndDeleteTakeTheNearestOfAllRooms) {
  RoomRecord room = Polygon(kRect);
  AddHotspot(room, 1, 0, "a");
  AddHotspot(room, 2, 0, "b");
  AddHotspot(room, 3, 0, "c");
  Reset(room);
  // Far to the right: c is nearest.
  EXPECT_EQ(Run("click 30 0\n", DeleteHotspot), Strings{});
  RoomRecord after = OnlyRoom();
  ASSERT_EQ(after.counts[CountHotspots], 2);
  EXPECT_STREQ(after.notes[2], "b");
  // b deleted: nothing later moves but the count.
  Run("click 2.1 0\n", DeleteHotspot);
  after = OnlyRoom();
  ASSERT_EQ(after.counts[CountHotspots], 1);
  EXPECT_STREQ(after.notes[1], "a");
  // The description goes with its hotspot, so no old text waits in this place for the next one.
  EXPECT_EQ(after.notes[2][0], '\0');
  // Moved along its side to 2.5 from node 0.
  Run("click -20 0\ndialog 32513 set 4 2.5 click 1\n", MoveHotspot);
  after = OnlyRoom();
  EXPECT_NEAR(after.hotspots[0].x, 2.5, 1e-9);
  EXPECT_EQ(after.hotspots[0].provisional, 0.0);
  // Deleting from the middle of three moves the later ones and their descriptions down.
  room = Polygon(kRect);
  AddHotspot(room, 1, 0, "a");
  AddHotspot(room, 2, 0, "b");
  AddHotspot(room, 3, 0, "c");
  Reset(room);
  Run("click 2 0.1\n", DeleteHotspot);
  after = OnlyRoom();
  ASSERT_EQ(after.counts[CountHotspots], 2);
  // c came down from index 2 to 1 and its text from notes[3] to notes[2], so the two still belong
  // together.
  EXPECT_EQ(after.hotspots[1].x, 3.0);
  EXPECT_STREQ(after.notes[2], "c");
}

TEST_F(Hotspots, MovingByDistancesReopensTheDialogWhenTheyCannotMeet) {
  RoomRecord room = Polygon(kRect);
  const int32_t k = room.counts[CountHotspots]++;
  // This hotspot stands 3 from node 0 and 3 from node 1, on the side stored as -1, so moving it
  // opens the dialog for two distances, 32506, and not the one for a side.
  room.hotspots[k] = RoomHotspot{2, std::sqrt(5.0), 0.0, 1.0, 2.0, 0.0, 3.0, 3.0, -1.0};
  Reset(room);
  // 1 and 1 cannot span the 4 between the nodes, so the dialog opens again. 5 and 3 do meet, as 4
  // * 4 + 3 * 3 = 5 * 5.
  EXPECT_EQ(Run("click 2 2\ndialog 32506 set 5 1 set 6 1 click 1\ndialog 32506 set 5 5 set 6 3 click 1\n", MoveHotspot),
            Strings{"Diagonal lengths too small for positioning a hotspot"});
  const RoomRecord after = OnlyRoom();
  EXPECT_NEAR(after.hotspots[0].x, 4.0, 1e-9);  // 5 from node 0 and 3 from node 1: above node 1
  EXPECT_NEAR(after.hotspots[0].y, 3.0, 1e-9);
  EXPECT_EQ(after.hotspots[0].firstDistance, 5.0);
}

TEST_F(Hotspots, WithoutHotspotsMoveAndDeleteEndSilentlyAndAFullRoomIsRefused) {
  Reset(Polygon(kRect));
  // The script is empty: with no hotspot to pick, both commands must end before they ask for a
  // click.
  EXPECT_EQ(Run("", MoveHotspot), Strings{});
  EXPECT_EQ(Run("", DeleteHotspot), Strings{});
  RoomRecord full = Polygon(kRect);
  for (int i = 0; i < RoomMaxEntries; ++i)
    AddHotspot(full, 0.05 * i, 0, "");
  Reset(full);
  // The click on the top side only chooses the room. After the refusal the command asks for
  // another one, so the script has to cancel.
  EXPECT_EQ(Run("click 2 3\ncancel\n", InsertHotspot),
            Strings{"The room already holds 50 hotspots: no more can be inserted. Try another room."});
  EXPECT_EQ(OnlyRoom().counts[CountHotspots], RoomMaxEntries);
}

}  // namespace
