// Sizing rooms by measured lengths through the scripted user: the first length scales the sketch, a
// side of a right angle carries its entry along, command 31 stops once the room is solved, 32 and 33 ask
// side after side under a red band, and a contradicting length leaves the room as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/api/APIElements.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/commands/Sizing.h"
#include "survey/model/RoomObjects.h"
#include "survey/shell/SurveyOperations.h"
#include "tests/survey/commands/RoomCommandSession.h"

namespace {

using Strings = std::vector<std::string>;

class Sizing : public RoomCommandSession {
protected:
  void Reset(const RoomRecord& room, bool grouped = false) {
    for (const API_Element& e : Rooms()) {
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementDelete(heads, 1);
      BMKillHandle(&heads);
    }
    PlaceRoom(room, 0, 0);
    if (grouped) {
      API_Element e = Rooms().back();
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      HostElementTool(heads, 1, HostOps::FourCC("GRUP"));
      BMKillHandle(&heads);
    }
  }
  static double Dist(const RoomRecord& room, int32_t i, int32_t j) {
    return CalcDistance(room.nodes[i].x, room.nodes[i].y, room.nodes[j].x, room.nodes[j].y);
  }
  static std::vector<std::string> DialogTitles(std::size_t from) {
    std::vector<std::string> titles;
    for (const std::string& line : JournalFrom(from))
      if (line == "dialog 32514 shows \"Side length\"" || line == "dialog 32514 shows \"Diagonal length\"")
        titles.push_back(line.find("Side length") != std::string::npos ? "side" : "diagonal");
    return titles;
  }
};

const std::vector<API_Coord> kRect = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};

TEST_F(Sizing, TheFirstLengthScalesTheSketchAgainAndAgain) {
  Reset(Polygon(kRect));
  EXPECT_EQ(Run("click 2 0\ndialog 32514 set 4 8 click 1\ncancel\n", ModifyMeasuredLength), Strings{});
  RoomRecord room = OnlyRoom();
  EXPECT_NEAR(Dist(room, 0, 1), 8.0, 1e-9);
  EXPECT_NEAR(Dist(room, 1, 2), 6.0, 1e-9);
  EXPECT_EQ(room.sides[0].measured, 1.0);
  // The only measured side entered again: scaled again.
  API_Element element{};
  OnlyRoom(&element);
  API_Coord mid{(room.nodes[0].x + room.nodes[1].x) / 2, room.nodes[0].y};
  ObjectPointToPlanByElement(mid, element);
  Run("click " + std::to_string(mid.x) + " " + std::to_string(mid.y) + "\ndialog 32514 set 4 2 click 1\ncancel\n",
      ModifyMeasuredLength);
  room = OnlyRoom(&element);
  EXPECT_NEAR(Dist(room, 0, 1), 2.0, 1e-9);
  EXPECT_NEAR(Dist(room, 1, 2), 1.5, 1e-9);
  API_Coord p0{room.nodes[0].x, room.nodes[0].y}, p1{room.nodes[1].x, room.nodes[1].y};
  ObjectPointToPlanByElement(p0, element);
  ObjectPointToPlanByElement(p1, element);
  EXPECT_NEAR(std::sin(CalcSegmentAngle(p0.x, p0.y, p1.x, p1.y)), 0.0, 1e-9);
}

TEST_F(Sizing, CommandThirtyOneStopsWhenTheRoomIsSolvedAndRefusesGroups) {
  // Three sides and the diagonal measured: the fourth side blocks the room and ends the command.
  RoomRecord room = Polygon(kRect, true);
  room.sides[3].measured = 0.0;
  AddEntry(room, 0, 2, 1.0);
  Reset(room);
  EXPECT_EQ(Run("click 0 1.5\ndialog 32514 set 4 3 click 1\n", ModifyMeasuredLength), Strings{});
  const RoomRecord solved = OnlyRoom();
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(solved.nodes[i].status, 1.0) << i;
  EXPECT_EQ(solved.diagonals[0].kind, 1.0);

  Reset(Polygon(kRect), true);
  EXPECT_EQ(Run("click 2 0\n", ModifyMeasuredLength),
            Strings{"Clicked room belongs to a group: dimensions cannot be modified"});
  // 33 sizes a grouped room.
  EXPECT_EQ(Run("click 2 0\ndialog 32514 set 4 5 click 1\ndialog 32514 click 2\n", [] { MeasureRoom(0); }), Strings{});
  EXPECT_NEAR(Dist(OnlyRoom(), 0, 1), 5.0, 1e-9);
}

TEST_F(Sizing, ASideOfARightAngleCarriesItsEntry) {
  RoomRecord room = Polygon(kRect, true);
  AddEntry(room, 0, 2, 3.0, 0, 1);
  Reset(room);
  Run("click 2 0\ndialog 32514 set 4 5 click 1\n", ModifyMeasuredLength);
  const RoomRecord solved = OnlyRoom();
  EXPECT_NEAR(Dist(solved, 0, 1), 5.0, 1e-9);
  EXPECT_NEAR(Dist(solved, 0, 2), std::sqrt(25.0 + 9.0), 1e-9);
}

TEST_F(Sizing, AContradictingLengthLeavesTheRoomAsItWas) {
  // Blocked by its four sides and a right angle: a side of the right angle far too long cannot close.
  RoomRecord room = Polygon(kRect, true);
  AddEntry(room, 0, 2, 3.0, 0, 1);
  Reset(room);
  const RoomRecord before = OnlyRoom();
  Run("click 2 0\ndialog 32514 set 4 100 click 1\ncancel\n", ModifyMeasuredLength);
  const RoomRecord after = OnlyRoom();
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(after.nodes[i].x, before.nodes[i].x) << i;
    EXPECT_EQ(after.nodes[i].y, before.nodes[i].y) << i;
  }
}

TEST_F(Sizing, MeasuringARoomAsksSidesThenDiagonalsUnderABand) {
  // A pentagon with a diagonal and a right angle.
  RoomRecord room = Polygon({{0, 0}, {4, 0}, {5, 2}, {4, 4}, {0, 4}});
  AddEntry(room, 0, 2, -1.0);
  AddEntry(room, 2, 4, -3.0, 2, 3);
  Reset(room);
  std::size_t from = JournalSize();
  std::string all = "click 2 0\n";
  for (int i = 0; i < 6; ++i)
    all += "dialog 32514 click 1\n";
  EXPECT_EQ(Run(all, [] { MeasureRoom(1); }), Strings{});
  EXPECT_EQ(DialogTitles(from), (Strings{"side", "side", "side", "side", "side", "diagonal"}));
  EXPECT_EQ(LiveElements(APIElem::Fill), 0);
  // Everything measured now: 33 asks nothing.
  from = JournalSize();
  EXPECT_EQ(Run("click 2 0\n", [] { MeasureRoom(0); }), Strings{});
  EXPECT_TRUE(DialogTitles(from).empty());
  // A cancelled dialog removes its band too.
  Run("click 2 0\ndialog 32514 click 2\n", [] { MeasureRoom(1); });
  EXPECT_EQ(LiveElements(APIElem::Fill), 0);
}

TEST_F(Sizing, TheBandIsAnEightiethOfTheVisibleWidth) {
  Reset(Polygon(kRect));
  API_Element band{};
  // The band of side 0 from (0, 0) to (4, 0) with the zoom 40 wide: 0.5 across.
  ASSERT_TRUE(CreateHighlightFill({0, 0.25}, {4, 0.25}, {4, -0.25}, {0, -0.25}, band));
  EXPECT_EQ(band.hatch.fillInd, 64);
  EXPECT_EQ(band.hatch.flags[3], 0);
  EXPECT_EQ(band.hatch.contPen, FindRedPen());
}

}  // namespace
