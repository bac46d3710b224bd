// A surveyed room in the stand-in's plan drawing: sides solid when measured and dashed otherwise, with
// their lengths; an opening's gap and name; diagonals and hotspots only while their flags are on; the
// room's name at the middle of its box; and a click on a drawn side naming the room.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/libparts/ZR_LibPart.h"
#include "host/api/APIElements.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/script/Script.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomParams.h"
#include "tests/survey/SurveySession.h"

namespace {

class RoomDrawing : public SurveySession {
protected:
  void SetUp() override {
    SurveySession::SetUp();
    if (HasFatalFailure())
      return;
    AddSurveyLibrary();
  }
  static API_Element Place(bool flags) {
    RoomRecord room{};
    const double xs[4] = {0, 4, 4, 0}, ys[4] = {0, 0, 3, 3};
    room.counts[CountNodes] = room.counts[CountSides] = 4;
    for (int32_t i = 0; i < 4; ++i) {
      room.nodes[i].x = xs[i];
      room.nodes[i].y = ys[i];
      room.sides[i].firstNode = i + 1;
      room.sides[i].secondNode = i < 3 ? i + 2 : 1;
    }
    room.sides[0].measured = 1.0;
    room.diagonals[0] = RoomDiagonal{1, 3, 5, 1, 0, 0};
    room.counts[CountDiagonals] = 1;
    room.hotspots[0] = RoomHotspot{1, 1, 0, 1, 2, 1, 1, 1, 1};
    room.counts[CountHotspots] = 1;
    room.openings[0] = RoomOpening{1, 2, 0.5, 1.0, 2.1, 0, 0.1, 2, 10};
    room.counts[CountOpenings] = 1;
    std::strcpy(room.names[0][0], "Kitchen");
    std::strcpy(room.names[1][0], "D1");
    RoomDisplay.showDiagonals = flags;
    RoomDisplay.showMarkers = flags;
    GSHandle params = nullptr;
    EXPECT_TRUE(ZR_GetLibPartParams(Survey.roomPartIndex, &params, nullptr, nullptr, nullptr));
    EXPECT_EQ(WriteRoomParams(room, params), NoError);
    API_Element object{};
    object.header.typeID = APIElem::Object;
    object.object.libInd = Survey.roomPartIndex;
    object.object.pos = API_Coord{10, 20};
    API_ElementMemo memo{};
    memo.params = params;
    EXPECT_EQ(HostElementCreate(&object, &memo), NoError);
    HostLibPartParamsFree(&params);
    return object;
  }
};

TEST_F(RoomDrawing, TheRoomIsDrawnByWhatItsParametersMean) {
  Place(true);
  const std::string plan = HostCore::DrawPlanSvg();
  // Side 0 measured and solid, cut by the door from 2.5 to 3.5 (its reference node is node 2 at x = 14).
  EXPECT_NE(plan.find("class=\"room-side\" d=\"M10,-20L12.5,-20M13.5,-20L14,-20\" stroke=\"#263238\" stroke-width="),
            std::string::npos) << plan;
  EXPECT_NE(plan.find(">4.00</text>"), std::string::npos);
  EXPECT_NE(plan.find(">D1</text>"), std::string::npos);
  EXPECT_NE(plan.find("stroke-dasharray"), std::string::npos);  // the unmeasured sides
  EXPECT_NE(plan.find("class=\"room-diagonal\" d=\"M10,-20L14,-23\""), std::string::npos);
  EXPECT_NE(plan.find(">5.00</text>"), std::string::npos);
  EXPECT_NE(plan.find(">1 ?</text>"), std::string::npos);  // the provisional hotspot
  EXPECT_NE(plan.find("x=\"12\" y=\"-21.5\""), std::string::npos);  // the name at the box's middle
  EXPECT_NE(plan.find(">Kitchen</text>"), std::string::npos);
}

TEST_F(RoomDrawing, DiagonalsAndHotspotsFollowTheirFlags) {
  Place(false);
  const std::string plan = HostCore::DrawPlanSvg();
  EXPECT_EQ(plan.find("room-diagonal"), std::string::npos);
  EXPECT_EQ(plan.find("room-hotspot"), std::string::npos);
  EXPECT_NE(plan.find(">Kitchen</text>"), std::string::npos);
}

TEST_F(RoomDrawing, AClickOnADrawnSideNamesTheRoom) {
  const API_Element room = Place(true);
  for (const char* click : {"click 14 21.5\n", "click 12 21.5\n"}) {
    Script(click);
    API_GetPointType record{};
    ASSERT_EQ(InputPointRecord(record, 32601, 1, 6), NoError);
    const bool onSide = std::string(click) == "click 14 21.5\n";
    EXPECT_EQ(record.neig.guid == room.header.guid, onSide) << click;
    if (onSide)
      EXPECT_EQ(record.neig.inIndex, 2);
  }
}

}  // namespace
