// The operations the room tools share: the foot-on-segment test, the orientation of a new room, the
// layer of a name, the clicked polygon's edge, the checks on an outline being drawn, the zoom to all
// rooms, and the element a click in a section window names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "host/api/APIAttributes.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIElements.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/input/RoomPickers.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomObjects.h"
#include "survey/model/SharedOperations.h"
#include "tests/survey/SurveySession.h"

namespace {

// Each test sets up its own input, either as plain structures or as elements created in the host,
// then calls one operation and compares its results with worked values. Where an operation shows
// itself through the host, the test saves JournalSize() first and afterwards reads the journal
// from that position, so lines left by setup or earlier rows do not count. Outline and section
// tests share Line to place elements, whose GUIDs then stand for what the user drew or clicked.
class SharedOperations : public SurveySession {
protected:
  // Pass the JournalSize() taken before the call under test. rfind with position 0 can match only
  // at the start of a line, so "report " further along is ignored.
  static std::vector<std::string> Reports(std::size_t from) {
    std::vector<std::string> out;
    for (const std::string& line : JournalFrom(from))
      if (line.rfind("report ", 0) == 0)
        out.push_back(line);
    return out;
  }
  // The returned element carries the header as the host left it, and callers use its GUID and
  // index. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  static API_Element Line(double x1, double y1, double x2, double y2) {
    API_Element line{};
    line.header.typeID = APIElem::Line;
    line.line.begC = API_Coord{x1, y1};
    line.line.endC = API_Coord{x2, y2};
    EXPECT_EQ(HostElementCreate(&line, nullptr), NoError);
    return line;
  }
};

TEST_F(SharedOperations, TheFootOfAPointLiesInsideASegmentOrNot) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, px, py;
    bool strict, tolerant;
  };
  // The two flags differ only when the foot falls on an end: (3,4) projects to (0,4), which
  // tolerant mode accepts and strict mode does not. Distance from the line is irrelevant: (10,-6)
  // projects on (0,0)-(4,4) at (40-24)/32 = 0.5, the middle, while (-1,-0.5) gives -6/32, before
  // the start.
  const std::vector<Case> cases = {
      {"vertical, beside its middle", 0, 0, 0, 4, 3, 2, true, true},
      {"vertical, beyond its end: decided by y", 0, 0, 0, 4, 0.5, 5, false, false},
      {"vertical, level with an end", 0, 0, 0, 4, 3, 4, false, true},
      {"horizontal, level with its start", 0, 0, 4, 0, 0, 7, false, true},
      {"slanted, far from the line", 0, 0, 4, 4, 10, -6, true, true},
      {"slanted, beyond its start", 0, 0, 4, 4, -1, -0.5, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFootInsideSegment(c.x1, c.y1, c.x2, c.y2, c.px, c.py, false), c.strict) << c.what;
    EXPECT_EQ(IsFootInsideSegment(c.x1, c.y1, c.x2, c.y2, c.px, c.py, true), c.tolerant) << c.what;
  }
}

TEST_F(SharedOperations, ANewRoomIsStoredCounterclockwise) {
  struct Case {
    const char* what;
    std::vector<API_Coord> nodes, expected;
  };
  // The clockwise square has a signed area of -1 and the three collinear points have 0. Both are
  // reversed, so only a positive area keeps the given order.
  const std::vector<Case> cases = {
      {"counterclockwise: kept", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"clockwise: reversed", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
      {"degenerate: reversed", {{0, 0}, {1, 0}, {2, 0}}, {{2, 0}, {1, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    RoomRecord room{};
    room.counts[CountNodes] = static_cast<int32_t>(c.nodes.size());
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
      room.nodes[i].x = c.nodes[i].x;
      room.nodes[i].y = c.nodes[i].y;
      room.nodes[i].status = static_cast<double>(i);  // the other fields stay in place
    }
    OrientRoomCounterclockwise(room);
    // After a reversal node 0 holds the last node's coordinates but still status 0. Exact
    // comparison works because coordinates are moved, not recalculated.
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
      EXPECT_EQ(room.nodes[i].x, c.expected[i].x) << c.what << ", node " << i;
      EXPECT_EQ(room.nodes[i].y, c.expected[i].y) << c.what << ", node " << i;
      EXPECT_EQ(room.nodes[i].status, static_cast<double>(i)) << c.what;
    }
  }
}

TEST_F(SharedOperations, ALayerIsCreatedOnce) {
  int32_t before = 0;
  ASSERT_EQ(HostAttributeGetCount(API_LayerID, &before), NoError);
  const int16_t first = GetOrCreateLayer("Orvenna_entities");
  const int16_t second = GetOrCreateLayer("Orvenna_entities");
  // Without this check, two calls failing with the same zero or negative value would pass the
  // equality below.
  EXPECT_GT(first, 0);
  EXPECT_EQ(first, second);
  int32_t after = 0;
  ASSERT_EQ(HostAttributeGetCount(API_LayerID, &after), NoError);
  EXPECT_EQ(after, before + 1);
}

TEST_F(SharedOperations, TheClickedPolygonsNearestEdgeWithItsFootInside) {
  API_Element fill{};
  fill.header.typeID = APIElem::Fill;
  API_ElementMemo memo{};
  // Slot 0 is a filler: the polygon's points are numbered from 1, and point 5 repeats point 1 to
  // close the ring.
  const API_Coord points[] = {{0, 0}, {0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
  memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(sizeof points, 0, 0));
  std::memcpy(*memo.coords, points, sizeof points);
  // The second entry is the index of the contour's last point, 5, which must agree with nCoords
  // below; neither counts the filler slot.
  memo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(2 * sizeof(int32_t), 0, 0));
  (*memo.pends)[0] = 0;
  (*memo.pends)[1] = 5;
  fill.hatch.poly.nCoords = 5;
  fill.hatch.poly.nSubPolys = 1;
  ASSERT_EQ(HostElementCreate(&fill, &memo), NoError);
  HostElementMemoFree(&memo);
  API_GetPointType click{};
  click.neig.neigID = APINeig::FromElemType(APIElem::Fill);
  click.neig.guid = fill.header.guid;
  struct Case {
    const char* what;
    API_Coord at;
    API_Coord start, end;
  };
  // A value no polygon corner has, so a row can tell that the outputs were not written.
  const API_Coord untouched{-9, -9};
  // Point (1,0.4) is 0.4 from the bottom and 1 from the left edge; (3.8,2) is 0.2 from the right
  // and 1 from the top. For (6,5) the feet lie at x = 6 or y = 5, beyond the 4 by 3 rectangle's
  // edges, so no edge qualifies.
  const std::vector<Case> cases = {
      {"near the bottom", {1, 0.4}, {0, 0}, {4, 0}},
      {"near the right", {3.8, 2}, {4, 0}, {4, 3}},
      {"outside every edge's reach", {6, 5}, untouched, untouched},
  };
  for (const Case& c : cases) {
    click.pos.x = c.at.x;
    click.pos.y = c.at.y;
    API_Coord start = untouched, end = untouched;
    FindClickedPolygonEdge(click, start, end);
    EXPECT_EQ(start.x, c.start.x) << c.what;
    EXPECT_EQ(start.y, c.start.y) << c.what;
    EXPECT_EQ(end.x, c.end.x) << c.what;
    EXPECT_EQ(end.y, c.end.y) << c.what;
  }
}

TEST_F(SharedOperations, AnOutlineMayNotCrossItselfNorMeetAnEarlierEnd) {
  const API_Element first = Line(0, 0, 2, 0);
  const API_Element second = Line(2, 0, 2, 2);
  const API_Guid lines[] = {first.header.guid, second.header.guid};
  const std::string crossing = "report \"The perimeter intersects itself!\" with alert";
  const std::string intermediate = "report \"Room cannot close on an intermediate point of the contour\" with alert";
  struct Case {
    const char* what;
    API_Coord point;
    bool atEnd;
    std::vector<std::string> reports;
  };
  // The outline runs (0,0), (2,0), (2,2). Its starting point must stay free of reports, or the
  // user could not close the room there.
  const std::vector<Case> ends = {
      {"the end of the first line", {2, 0}, true, {intermediate}},
      {"the last point", {2, 2}, true, {intermediate}},
      {"the outline's first point", {0, 0}, false, {}},
  };
  for (const Case& c : ends) {
    const std::size_t from = JournalSize();
    EXPECT_EQ(IsAtDrawnLineEnd(c.point, lines, 2), c.atEnd) << c.what;
    EXPECT_EQ(Reports(from), c.reports) << c.what;
  }
  // The call receives only the new end point, so the start of the new line is set in the shared
  // input state. From (2,2) to (1,-1) the line passes y = 0 at x = 1.33, within the first line.
  SurveyInput.firstAnchor = API_Coord{2, 2};
  std::size_t from = JournalSize();
  EXPECT_TRUE(CrossesDrawnOutline(API_Coord{1, -1}, lines, 2));
  EXPECT_EQ(Reports(from), std::vector<std::string>{crossing});
  from = JournalSize();
  EXPECT_FALSE(CrossesDrawnOutline(API_Coord{0, 0}, lines, 2));  // closing on the first point
  EXPECT_TRUE(Reports(from).empty());
}

TEST_F(SharedOperations, ZoomingToAllRoomsWithoutRoomsLeavesTheView) {
  AddSurveyLibrary();
  std::size_t from = JournalSize();
  ZoomToAllRooms();
  EXPECT_EQ(CountWith(JournalFrom(from), "plan zoomed"), 0);

  for (double x : {0.0, 10.0}) {
    RoomRecord room{};
    room.counts[CountNodes] = room.counts[CountSides] = 4;
    const double xs[4] = {x, x + 4, x + 4, x}, ys[4] = {0, 0, 3, 3};
    for (int32_t i = 0; i < 4; ++i) {
      room.nodes[i].x = xs[i];
      room.nodes[i].y = ys[i];
      // Sides name their nodes from 1 although the array starts at 0: the four sides are 1-2, 2-3,
      // 3-4 and 4-1, the last one closing the ring.
      room.sides[i].firstNode = i + 1;
      room.sides[i].secondNode = i < 3 ? i + 2 : 1;
    }
    GSHandle handle = NewRoomHandle();
    RoomInHandle(handle) = room;
    ASSERT_EQ(CreateRoomObject(handle), NoError);
    BMKillHandle(&handle);
  }
  from = JournalSize();
  ZoomToAllRooms();
  // The rooms together cover x 0 to 14 and y 0 to 3. The view adds a tenth of each extent on both
  // sides: 1.4 in x and 0.3 in y.
  EXPECT_EQ(CountWith(JournalFrom(from), "plan zoomed to -1.4 -0.3 15.4 3.3"), 1);
}

TEST_F(SharedOperations, AClickInASectionWindowNamesThePlanElementBehindIt) {
  const API_Element line = Line(1, 1, 5, 1);
  API_Element marker{};
  marker.header.typeID = APIElem::SectionMarker;
  // The same pair of numbers is given to the section window below; this ties the marker on the
  // plan to that window's database.
  marker.marker.databaseId[0] = 0x00070001;
  marker.marker.databaseId[1] = 4;
  ASSERT_EQ(HostElementCreate(&marker, nullptr), NoError);
  API_WindowInfo section{};
  section.typeID = APIWind::Section;
  section.databaseId[0] = 0x00070001;
  section.databaseId[1] = 4;
  // The order matters: the line and marker are created before this switch, the section element
  // after it, so that it is created with the section window current.
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("CHWD"), &section, nullptr), NoError);
  API_Element drawn{};
  drawn.header.typeID = APIElem::SectionElement;
  drawn.sectElem.parentType = APIElem::Line;
  drawn.sectElem.parentGuid = line.header.guid;
  ASSERT_EQ(HostElementCreate(&drawn, nullptr), NoError);

  API_Neig item{};
  item.neigID = 1;
  item.guid = drawn.header.guid;
  API_Element found{};
  ASSERT_EQ(GetNeigElement(item, found, nullptr), NoError);
  EXPECT_EQ(found.header.typeID, APIElem::Line);
  EXPECT_EQ(found.header.guid, line.header.guid);
  API_DatabaseInfo current{};
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr), NoError);
  EXPECT_EQ(current.typeID, APIWind::Section);  // the section's database is current again

  item.guid = drawn.header.guid;
  EXPECT_EQ(GetNeigElementIndex(item), line.header.index);
  // The line itself clicked in the section window is no section element.
  item.guid = line.header.guid;
  EXPECT_NE(GetNeigElement(item, found, nullptr), NoError);
  // The index form has no error code to return, so -1 stands for a click that leads to no plan
  // element.
  EXPECT_EQ(GetNeigElementIndex(item), -1);
}

}  // namespace
