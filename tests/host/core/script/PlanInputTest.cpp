// The scripted user's cursor moves during plan input, the front window's zoom box ("GZOM") and the
// feedback lines ("DRLI").
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/host/core/ElementFixture.h"
#include "host/api/APIInput.h"
#include "host/core/HostCore.h"
#include "host/core/script/Script.h"

namespace {

using HostOps::FourCC;

class PlanInput : public ElementTest {
protected:
  // Replaces the script without playing it; its lines are used up by later input requests or by
  // PlayScript.
  static void Script(const char* text) { HostCore::SetScript(HostCore::ParseScript(text)); }
};

// Shared by the tests of this file, so a test that counts entries clears it before each input.
std::vector<API_Coord3D> seen;
int32_t Remember(const API_Coord3D* cursor) {
  // Stores a copy, so the positions can be checked after the input has ended.
  seen.push_back(*cursor);
  return 0;
}

// Draws the cursor's line from the origin, as an add-on's rubber band does.
int32_t DrawFromOrigin(const API_Coord3D* cursor) {
  // Zero initialisation leaves the line's start at the origin; only the end follows the cursor.
  API_RubberLineInfo line{};
  line.c2 = *cursor;
  line.drawFlags = 2;
  return HostInterfaceRequest(FourCC("DRLI"), &line, nullptr);
}

TEST_F(PlanInput, CursorMovesReachThePointInputsRubberBandBeforeTheClick) {
  Script("cursor 1 2\ncursor 3 4 5\nclick 6 7\n");
  seen.clear();
  API_GetPointType point{};
  std::strcpy(point.prompt, "Side");
  ASSERT_EQ(HostInterfaceRequest(FourCC("IPOI"), &point, reinterpret_cast<void*>(&Remember)), NoError);
  // The click calls the callback too, with its own position, so the last entry is the clicked
  // point.
  ASSERT_EQ(seen.size(), 3u) << "two moves, then the click";
  EXPECT_EQ(seen[0].x, 1.0);
  EXPECT_EQ(seen[0].y, 2.0);
  EXPECT_EQ(seen[1].z, 5.0);
  EXPECT_EQ(seen[2].x, 6.0);
  EXPECT_EQ(point.pos.y, 7.0);
  EXPECT_TRUE(HostCore::JournalContains("point input \"Side\" cursor 3 4 5"));
}

TEST_F(PlanInput, CursorMovesReachLineAndPolygonInputsAndACancelAfterThem) {
  // One script feeds three inputs in turn, each taking up where the previous one stopped: a line,
  // a polygon and a cancelled point.
  Script("cursor 1 1\nclick 2 2\n"
         "click 0 0\ncursor 5 5\nclick 4 0\nclick 4 3\nclick 0 0\n"
         "cursor 9 9\ncancel\n");
  seen.clear();
  API_GetLineType line{};
  ASSERT_EQ(HostInterfaceRequest(FourCC("ILIN"), &line, reinterpret_cast<void*>(&Remember)), NoError);
  EXPECT_EQ(seen.size(), 2u);

  seen.clear();
  API_GetPolyType poly{};
  poly.method = 3;
  API_GetPolyCallbacks callbacks{&Remember, nullptr, nullptr};
  ASSERT_EQ(HostInterfaceRequest(FourCC("IPOL"), &poly, &callbacks), NoError);
  // The polygon's last click returns to its first point and ends the input, and it is reported
  // like the others.
  ASSERT_EQ(seen.size(), 5u) << "four clicks and one move";
  EXPECT_EQ(seen[1].x, 5.0);
  // The co-ordinate handles come back to the caller, who has to free them.
  GSHandle c = reinterpret_cast<GSHandle>(poly.coords), z = reinterpret_cast<GSHandle>(poly.zCoords);
  BMKillHandle(&c);
  BMKillHandle(&z);

  seen.clear();
  API_GetPointType point{};
  EXPECT_EQ(HostInterfaceRequest(FourCC("IPOI"), &point, reinterpret_cast<void*>(&Remember)), APIERR_CANCEL);
  // The cancel itself does not reach the callback, unlike a click.
  EXPECT_EQ(seen.size(), 1u) << "the move before the cancel";
}

TEST_F(PlanInput, FeedbackLinesAreJournalledWithTheirCoordinates) {
  Script("cursor 2.5 -1\nclick 3 0\n");
  API_GetPointType point{};
  ASSERT_EQ(HostInterfaceRequest(FourCC("IPOI"), &point, reinterpret_cast<void*>(&DrawFromOrigin)), NoError);
  // A cursor line without a third number has height 0, and the code at the end is the line's
  // drawFlags.
  EXPECT_TRUE(HostCore::JournalContains("feedback line 0 0 0 to 2.5 -1 0 code 2"));
  EXPECT_TRUE(HostCore::JournalContains("feedback line 0 0 0 to 3 0 0 code 2"));
}

TEST_F(PlanInput, BadCursorLinesStopTheSession) {
  // In turn: a missing co-ordinate, one that is not a number, and one whose size is out of range.
  for (const char* text : {"cursor 1\nclick 0 0\n", "cursor 1 nan\nclick 0 0\n", "cursor 1 2e16\nclick 0 0\n"}) {
    Script(text);
    API_GetPointType point{};
    EXPECT_THROW(HostInterfaceRequest(FourCC("IPOI"), &point, nullptr), HostCore::ScriptStop) << text;
  }
  // Played outside an input, a cursor line has nobody to receive it and stops the session as well.
  Script("cursor 1 2\n");
  EXPECT_THROW(HostCore::PlayScript(), HostCore::ScriptStop) << "no input waits for the cursor";
}

TEST_F(PlanInput, TheZoomBoxIsTheFrontWindowsAndEmptyWithAnErrorWithoutOne) {
  // The empty box is inverted, its minimum above its maximum, so extending it by a first point
  // gives exactly that point.
  constexpr double big = std::numeric_limits<double>::max();
  API_Box box{};
  EXPECT_EQ(HostDatabaseRequest(FourCC("GZOM"), &box, nullptr), APIERR_GENERAL);
  EXPECT_EQ(box.xMin, big);
  EXPECT_EQ(box.yMin, big);
  EXPECT_EQ(box.xMax, -big);
  EXPECT_EQ(box.yMax, -big);

  Script("zoom -10 -5 30 25\n");
  HostCore::PlayScript();
  ASSERT_EQ(HostDatabaseRequest(FourCC("GZOM"), &box, nullptr), NoError);
  EXPECT_EQ(box.xMin, -10.0);
  EXPECT_EQ(box.yMin, -5.0);
  EXPECT_EQ(box.xMax, 30.0);
  EXPECT_EQ(box.yMax, 25.0);

  Script("zoom none\n");
  HostCore::PlayScript();
  EXPECT_EQ(HostDatabaseRequest(FourCC("GZOM"), &box, nullptr), APIERR_GENERAL);
  // The box still held 30 from the successful request, so this shows that a failing request
  // overwrites it with the empty box.
  EXPECT_EQ(box.xMax, -big);
  EXPECT_EQ(HostDatabaseRequest(FourCC("GZOM"), nullptr, nullptr), APIERR_BADPARS);

  // In turn: too few numbers, a box of no width, a bottom above its top, and a word in place of a
  // number.
  for (const char* text : {"zoom 1 2 3\n", "zoom 5 0 5 10\n", "zoom 0 10 10 0\n", "zoom 0 0 x 1\n"}) {
    Script(text);
    EXPECT_THROW(HostCore::PlayScript(), HostCore::ScriptStop) << text;
  }
}

TEST_F(PlanInput, EachWindowKeepsItsOwnZoomBox) {
  Script("zoom 0 0 40 20\n");
  HostCore::PlayScript();
  // The zoom above went to the floor plan. Bringing the 3D window to the front must neither pass
  // that box on nor lose it.
  API_WindowInfo threeD{};
  threeD.typeID = APIWind::ThreeD;
  ASSERT_EQ(HostAutomationRequest(FourCC("CHWD"), &threeD, nullptr), NoError);
  API_Box box{};
  EXPECT_EQ(HostDatabaseRequest(FourCC("GZOM"), &box, nullptr), APIERR_GENERAL) << "the 3D window was never zoomed";
  API_WindowInfo plan{};
  plan.typeID = APIWind::FloorPlan;
  ASSERT_EQ(HostAutomationRequest(FourCC("CHWD"), &plan, nullptr), NoError);
  ASSERT_EQ(HostDatabaseRequest(FourCC("GZOM"), &box, nullptr), NoError);
  // The width is 40 - 0, the box set before the windows were switched.
  EXPECT_EQ(box.xMax - box.xMin, 40.0);
}

}  // namespace
