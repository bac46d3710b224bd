/*
 * Runs the plan input functions against scripted clicks and checks the points, the elements found
 * under them and the rubber band line. Single points and lines go through ZR_GetPoint and
 * ZR_GetLine, while the record fillers are checked directly or by handing their record to the
 * host. ZR_DrawRubberLine works from the global ZR_TheInputState, which carries the start point
 * and the add-on's callback between calls.
 */
#include <cstring>

#include "common/elements/ZR_Input.h"
#include "tests/common/elements/HostSession.h"

namespace {

using PlanInput = HostSession;

// Shared by the tests in this file, so a test that checks the count sets it to 0 first.
int32_t callbackCalls = 0;
int32_t CountingCallback(const API_Coord3D*) {
  ++callbackCalls;
  // A value other than 0, so a test can tell that ZR_DrawRubberLine passes the callback's answer
  // on.
  return 7;
}

TEST_F(PlanInput, ALineCancelledAtItsSecondClickKeepsTheFirstPoint) {
  Script("click 1 2 3\ncancel\n");
  // Starting at 9 shows what is written on a cancel: the first point takes its click and the
  // second is set to zero.
  API_Coord3D first{9, 9, 9}, second{9, 9, 9};
  API_Neig n1{}, n2{};
  ZR_LineSecondClick click2{"End", nullptr, 1, nullptr, nullptr, -1, &ZR_DrawRubberLine, nullptr};
  GSErrCode err = ZR_GetLine(&first, &second, &n1, &n2, "Start", nullptr, nullptr, nullptr, nullptr, -1, nullptr,
                             nullptr, click2, true);
  // The literal does not fit a signed 32-bit integer, hence the cast.
  EXPECT_EQ(err, static_cast<GSErrCode>(0x81060003u));
  EXPECT_EQ(first.x, 1.0);
  EXPECT_EQ(first.z, 3.0);
  EXPECT_EQ(second.x, 0.0);
  EXPECT_EQ(second.y, 0.0);
  EXPECT_EQ(second.z, 0.0);
}

TEST_F(PlanInput, ALineDrawsItsRubberBandFromTheFirstPoint) {
  API_Element hotspot{};
  hotspot.header.typeID = APIElem::Hotspot;
  // Lies exactly under the second click, so n2 reports it while n1, clicked in empty space, stays
  // at kind 0.
  hotspot.hotspot.pos = {4, 5};
  ASSERT_EQ(HostElementCreate(&hotspot, nullptr), NoError);
  Script("click 1 2\nclick 4 5\n");
  API_Coord3D first{}, second{};
  API_Neig n1{}, n2{};
  callbackCalls = 0;
  ZR_LineSecondClick click2{"End", nullptr, 1, nullptr, nullptr, -1, &ZR_DrawRubberLine, &CountingCallback};
  ASSERT_EQ(ZR_GetLine(&first, &second, &n1, &n2, "Start", nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr,
                       click2, true),
            NoError);
  EXPECT_EQ(second.x, 4.0);
  EXPECT_EQ(n2.neigID, APINeig::Hotspot) << "the hotspot under the click";
  EXPECT_EQ(n2.guid, hotspot.header.guid);
  EXPECT_EQ(n1.neigID, 0);
  EXPECT_EQ(callbackCalls, 1);
  EXPECT_TRUE(HostCore::JournalContains("feedback line 1 2 0 to 4 5 0 code 1"));
}

TEST_F(PlanInput, RecordsTakeThePromptReferencePointsAndFilterAsGiven) {
  std::string prompt(300, 'p');
  API_Coord3D a{1, 1, 0};
  API_GetPointType record;
  ZR_FillPointInput(&record, prompt.c_str(), nullptr, &a, nullptr, nullptr, -1);
  EXPECT_EQ(std::strlen(record.prompt), 255u);
  EXPECT_FALSE(record.changeRefPoints) << "one reference point alone is ignored";
  EXPECT_FALSE(record.changeFilter) << "mode -1 without a list sets no filter";

  ZR_List<int32_t> kinds;
  kinds.Insert(13, -1);
  kinds.Insert(49, -1);
  ZR_FillPointInput(&record, "p", nullptr, &a, &a, &kinds, -1);
  EXPECT_TRUE(record.changeRefPoints);
  ASSERT_TRUE(record.changeFilter);
  EXPECT_EQ(record.filter.bits[0], 1u << 13);
  // The filter is an array of 32-bit words: kind 13 is bit 13 of word 0, and kind 49 is bit 49 -
  // 32 = 17 of word 1.
  EXPECT_EQ(record.filter.bits[1], 1u << (49 - 32));
  // Mode 0 without a list does set a filter, unlike -1, and fills the word checked here with ones.
  ZR_FillPointInput(&record, "p", nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_TRUE(record.changeFilter);
  EXPECT_EQ(record.filter.bits[3], 0xFFFFFFFFu);

  API_GetPolyType poly;
  ZR_FillPolygonInput(&poly, a, 3, "outline", nullptr, 1, nullptr);
  EXPECT_EQ(poly.method, 3);
  EXPECT_TRUE(poly.flag258);
}

TEST_F(PlanInput, WithoutACallbackTheRubberBandAnswersZero) {
  // The state is global and may hold an earlier test's start point and callback; after the reset
  // the line starts at the origin.
  ZR_TheInputState.Reset();
  API_Coord3D cursor{2, 3, 0};
  EXPECT_EQ(ZR_DrawRubberLine(&cursor), 0);
  EXPECT_TRUE(HostCore::JournalContains("feedback line 0 0 0 to 2 3 0 code 1"));
  ZR_TheInputState.feedback = &CountingCallback;
  EXPECT_EQ(ZR_DrawRubberLine(&cursor), 7);
}

TEST_F(PlanInput, AnUnansweredInputStopsTheSession) {
  // A menu step cannot answer a point input, so the session stops with an exception and no error
  // code reaches the caller.
  Script("menu 32500 1\n");
  API_Coord3D p{};
  API_Neig n{};
  EXPECT_THROW(ZR_GetPoint(&p, &n, "Where", nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, true),
               HostCore::ScriptStop);
}

TEST_F(PlanInput, APolygonEndsWhenAClickClosesIt) {
  Script("click 0 0\nclick 4 0\nclick 4 3\nclick 0 0\n");
  API_GetPolyType poly;
  ZR_FillPolygonInput(&poly, API_Coord3D{}, 3, "outline", nullptr, 1, nullptr);
  ASSERT_EQ(HostInterfaceRequest(HostOps::FourCC("IPOL"), &poly, nullptr), NoError);
  // Three corners plus the closing click. Coordinates count from 1, so [2] is the corner at (4, 0)
  // and [4] repeats the start.
  ASSERT_EQ(poly.nCoords, 4);
  EXPECT_EQ((*poly.coords)[2].x, 4.0);
  EXPECT_EQ((*poly.coords)[4].x, 0.0);
  // The caller owns both coordinate handles after the input. BMKillHandle takes the address of a
  // GSHandle, so they are first copied into variables of that type.
  GSHandle c = reinterpret_cast<GSHandle>(poly.coords), z = reinterpret_cast<GSHandle>(poly.zCoords);
  BMKillHandle(&c);
  BMKillHandle(&z);
}

}  // namespace
