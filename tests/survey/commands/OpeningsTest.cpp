// Doors and windows through the scripted user: the dialogs' first values, window names, door names that
// stand in one other room, in two rooms or in this room, openings too wide for their side, modifying and
// deleting, the other face of a door following, swing codes, and the marker circle removed on every path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "common/elements/ZR_Elements.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIElements.h"
#include "host/core/script/Script.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/commands/OpeningCatalogue.h"
#include "survey/commands/Openings.h"
#include "survey/dialogs/SurveyDialogs.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/shell/SurveyOperations.h"
#include "tests/survey/SurveySession.h"

namespace {

// side counts from 0 and PlaceRoom adds the 1 that the record expects. distance runs from the
// side's first node to the near end of the opening. name is only a pointer, so its text must live
// until PlaceRoom has copied it.
struct Opening {
  const char* name;
  int32_t kind;  // 1 window, 2 door, negative with the box ticked
  int32_t side;  // 0-based
  double distance, width;
  int32_t swing;
};

class Openings : public SurveySession {
protected:
  void SetUp() override {
    SurveySession::SetUp();
    // An ASSERT that fails in the base SetUp only leaves that function, so the failure has to be
    // looked up here before going on.
    if (HasFatalFailure())
      return;
    AddSurveyLibrary();
    // These blocks are global and would carry input and dialog values over from the test before.
    SurveyInput = SurveyInputState{};
    SurveyDialog = SurveyDialogBlock{};
    SetOpeningDialogDefaults();
    ASSERT_EQ(SwitchPlanArchive(SwitchToPlan, SwitchWindow), NoError);
    Script("zoom 0 0 40 30\n");  // pick tolerance 0.5
    HostCore::PlayScript();
  }
  // A 4 x 3 room with its corner (0, 0) at pos and those openings.
  static int32_t PlaceRoom(double x, double y, const std::vector<Opening>& openings = {}) {
    RoomRecord room{};
    const double xs[4] = {0, 4, 4, 0}, ys[4] = {0, 0, 3, 3};
    room.counts[CountNodes] = room.counts[CountSides] = 4;
    for (int32_t i = 0; i < 4; ++i) {
      room.nodes[i].x = xs[i];
      room.nodes[i].y = ys[i];
      room.sides[i].firstNode = i + 1;
      room.sides[i].secondNode = i < 3 ? i + 2 : 1;
    }
    for (const Opening& o : openings) {
      const int32_t k = room.counts[CountOpenings]++;
      // The first two fields, side and reference node, can share a value because side n starts at
      // node n. The name goes one place further than the opening, into names[k + 1].
      room.openings[k] = RoomOpening{static_cast<double>(o.side + 1), static_cast<double>(o.side + 1), o.distance, o.width,
                                     2.1, 0.0, 0.1, static_cast<double>(o.kind), static_cast<double>(o.swing)};
      std::strcpy(room.names[k + 1][0], o.name);
    }
    GSHandle params = nullptr;
    EXPECT_TRUE(ZR_GetLibPartParams(Survey.roomPartIndex, &params, nullptr, nullptr, nullptr));
    EXPECT_EQ(WriteRoomParams(room, params), NoError);
    API_Element object{};
    object.header.typeID = APIElem::Object;
    object.object.libInd = Survey.roomPartIndex;
    object.object.pos = API_Coord{x, y};
    API_ElementMemo memo{};
    memo.params = params;
    // The memo only borrows params: the handle is still ours after the creation and is freed
    // below.
    EXPECT_EQ(HostElementCreate(&object, &memo), NoError);
    HostLibPartParamsFree(&params);
    return object.header.index;
  }
  // The room now at that place (a rewritten object gets a new index).
  static RoomRecord RoomAt(double x, double y) {
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    // Numbers start at 1, and the filter passes over those that no longer hold a live element. The
    // position is then compared exactly, so a test has to give the same coordinates as to
    // PlaceRoom.
    for (int32_t i = count; i >= 1; --i) {
      bool passes = false;
      if (HostElementFilter(APIElem::Object, i, 0, 0, &passes) != NoError || !passes)
        continue;
      API_Element e{};
      e.header.typeID = APIElem::Object;
      e.header.index = i;
      if (HostElementGet(&e) == NoError && e.object.pos.x == x && e.object.pos.y == y) {
        RoomRecord room{};
        EXPECT_EQ(ReadRoomRecordFromElement(e, room), NoError);
        return room;
      }
    }
    // Records the failure but still returns a record, with all counts 0, so that the caller can
    // run to its end.
    ADD_FAILURE() << "no room at " << x << " " << y;
    return RoomRecord{};
  }
  static std::vector<std::string> Names(const RoomRecord& room) {
    std::vector<std::string> names;
    for (int32_t k = 0; k < room.counts[CountOpenings]; ++k)
      names.emplace_back(room.names[k + 1][0]);
    return names;
  }
  // The text of a report stands between 8 leading and 12 trailing characters of its journal line,
  // and both are cut off. If the form of these lines changes, the two numbers must follow.
  static std::vector<std::string> Reports(std::size_t from) {
    std::vector<std::string> out;
    for (const std::string& line : JournalFrom(from))
      if (line.rfind("report ", 0) == 0)
        out.push_back(line.substr(8, line.size() - 8 - 12));
    return out;
  }
  static int32_t Circles() {
    int32_t count = 0, live = 0;
    HostElementGetCount(APIElem::Circle, &count);
    for (int32_t i = 1; i <= count; ++i) {
      bool passes = false;
      live += HostElementFilter(APIElem::Circle, i, 0, 0, &passes) == NoError && passes ? 1 : 0;
    }
    return live;
  }
  static void DeleteRooms() {
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    // The count is taken once and the loop runs upwards while deleting, so it relies on a deletion
    // not renumbering the elements after it.
    for (int32_t i = 1; i <= count; ++i) {
      bool passes = false;
      if (HostElementFilter(APIElem::Object, i, 0, 0, &passes) != NoError || !passes)
        continue;
      API_Element e{};
      e.header.typeID = APIElem::Object;
      e.header.index = i;
      ASSERT_EQ(HostElementGet(&e), NoError);
      GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
      std::memcpy(*heads, &e.header, sizeof e.header);
      EXPECT_EQ(HostElementDelete(heads, 1), NoError);
      BMKillHandle(&heads);
    }
  }
  // The script is only queued here, and the command takes its clicks and dialog answers from it.
  // Reports are fetched separately, from a JournalSize taken before the call.
  static void Play(const std::string& script, void (*command)()) {
    Script(script);
    command();
  }
};

TEST_F(Openings, TheFirstDialogsOpenOnTheDefaultsThenOnTheLastValuesAccepted) {
  PlaceRoom(0, 0);
  Play("click 2 0\ndialog 32504 click 2\n", InsertWindows);
  // A dialog left by button 2 keeps its fields in SurveyDialog, where the defaults can be read.
  // The fifth value is the fourth plus the sixth and is written as that sum, because the
  // comparison is exact.
  const double window[6] = {0.3, 1.0, 1.52, 1.52, 1.52 + 0.9, 0.9};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(SurveyDialog.values[i], window[i]) << i;
  Play("click 2 0\ndialog 32505 click 2\n", InsertDoors);
  const double door[6] = {0.1, 0.15, 0.9, 2.1, 2.1, 0.0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(SurveyDialog.values[i], door[i]) << i;
  EXPECT_EQ(SurveyDialog.slotA, 1);
  EXPECT_EQ(SurveyDialog.slotB, 0);

  // Item 6 of the dialog fills values[2], so the accepted 1.1 must show there when the next dialog
  // opens.
  Play("click 2 0\ndialog 32504 set 6 1.1 text 11 \"Big\" click 1\ncancel\n", InsertWindows);
  Play("click 2 3\ndialog 32504 click 2\n", InsertWindows);
  EXPECT_EQ(SurveyDialog.values[2], 1.1);  // the width accepted last
  EXPECT_STREQ(SurveyDialog.name, "");     // the name is not remembered
}

TEST_F(Openings, AnUnnamedWindowTakesTheNextFreeNumber) {
  struct Case {
    std::vector<Opening> existing;
    const char* expected;
  };
  const std::vector<Case> cases = {{{{"W1", 1, 1, 0.5, 1, 0}, {"W2", 1, 2, 0.5, 1, 0}, {"Hall", 1, 3, 0.5, 1, 0}}, "W3"},
                                   {{{"W1", 1, 1, 0.5, 1, 0}, {"W3", 1, 2, 0.5, 1, 0}}, "W3"}};
  for (const Case& c : cases) {
    DeleteRooms();
    PlaceRoom(0, 0, c.existing);
    // The dialog is accepted with its name left empty, which makes the command choose one.
    Play("click 2 0\ndialog 32504 click 1\ncancel\n", InsertWindows);
    const RoomRecord room = RoomAt(0, 0);
    ASSERT_EQ(room.counts[CountOpenings], static_cast<int32_t>(c.existing.size()) + 1);
    EXPECT_STREQ(room.names[room.counts[CountOpenings]][0], c.expected);
    // The new opening is the last: index count - 1 among the openings, but count among the names.
    // Side 0 is stored as 1.
    EXPECT_EQ(room.openings[room.counts[CountOpenings] - 1].kind, 1.0);
    EXPECT_EQ(room.openings[room.counts[CountOpenings] - 1].side, 1.0);
  }
}

TEST_F(Openings, ADoorsNameDecidesWhetherItIsTheOtherFaceOfOne) {
  // The door goes into the room at (20, 0). Seen from there, D1 stands in one other room, Twice in
  // two, and Mine in the room itself.
  PlaceRoom(0, 0, {{"D1", 2, 1, 0.5, 0.8, 10}, {"Twice", 2, 2, 0.5, 0.8, 20}, {"Mine", 2, 3, 0.5, 0.8, 20}});
  PlaceRoom(10, 0, {{"Twice", 2, 3, 0.5, 0.8, 20}});
  PlaceRoom(20, 0, {{"Mine", 2, 3, 0.5, 0.8, 10}});
  struct Case {
    const char* name;
    std::vector<std::string> reports;
  };
  for (const Case& c : {Case{"", {"You must name the door before inserting it. Try again."}},
                        Case{"Mine", {"Two doors with the same name cannot be inserted in a room. Try again."}},
                        Case{"Twice", {"Name chosen for door has already been used. Try again."}}}) {
    const std::size_t from = JournalSize();
    // A refused name opens the dialog again, so a second answer is needed, and button 2 leaves
    // without inserting.
    Play("click 22 0\ndialog 32505 text 11 \"" + std::string(c.name) + "\" click 1\ndialog 32505 click 2\n", InsertDoors);
    EXPECT_EQ(Reports(from), c.reports) << c.name;
  }
  // D1 stands in one other room: taken with its sizes, its swing mirrored, no swing asked.
  Play("click 22 0\ndialog 32505 select 12 2 click 1\ncancel\n", InsertDoors);
  const RoomRecord room = RoomAt(20, 0);
  // Mine and the new D1: the three refused tries left nothing behind.
  ASSERT_EQ(room.counts[CountOpenings], 2);
  EXPECT_STREQ(room.names[2][0], "D1");
  EXPECT_EQ(room.openings[1].width, 0.8);
  EXPECT_EQ(room.openings[1].swing, 30.0);
  EXPECT_EQ(room.openings[1].kind, 2.0);
}

TEST_F(Openings, AnOpeningLongerThanItsSideIsNotInserted) {
  PlaceRoom(0, 0);
  // Side 1 (x = 4) is 3 long: 1.0 at 2.15 overruns it.
  const std::size_t from = JournalSize();
  Play("click 4 1.5\ndialog 32505 text 11 \"Wide\" set 5 2.15 set 6 1 click 1\n", InsertDoors);
  EXPECT_EQ(Reports(from), std::vector<std::string>{"The opening’s parameters are incompatible with the length of the side"});
  EXPECT_EQ(RoomAt(0, 0).counts[CountOpenings], 0);
  EXPECT_EQ(Circles(), 0);
}

TEST_F(Openings, ANewDoorSwingsWhereTheUserClickedAndTheMarkerGoes) {
  PlaceRoom(0, 0);
  // Side 0 from (0, 0) to (4, 0); the door from 1.0 to 1.9, its centre (1.45, 0).
  Play("click 1.5 0\ndialog 32505 text 11 \"In\" set 5 1 click 1\nclick 1 1\ncancel\n", InsertDoors);
  RoomRecord room = RoomAt(0, 0);
  ASSERT_EQ(room.counts[CountOpenings], 1);
  EXPECT_EQ(room.openings[0].swing, 30.0);  // behind the side, towards its start
  EXPECT_EQ(room.openings[0].referenceNode, 1.0);
  EXPECT_EQ(Circles(), 0);
  // A cancelled swing removes the marker and inserts nothing.
  Play("click 1.5 3\ndialog 32505 text 11 \"Out\" set 5 1 click 1\ncancel\n", InsertDoors);
  EXPECT_EQ(RoomAt(0, 0).counts[CountOpenings], 1);
  // The marker is a real circle on the plan, so the cancelled path has to delete it too.
  EXPECT_EQ(Circles(), 0);
}

TEST_F(Openings, SwingCodesByQuadrantAndTheirMirror) {
  RoomRecord room{};
  // The record is cut down to one side, from (0, 0) to (4, 0), with the first node left at its
  // zeros. The placed room only supplies an element index.
  room.counts[CountNodes] = room.counts[CountSides] = 2;
  room.nodes[1].x = 4;
  room.sides[0].firstNode = 1;
  room.sides[0].secondNode = 2;
  const int32_t index = PlaceRoom(0, 0);
  SurveyInput.firstAnchor = API_Coord{2, 0};
  struct Case {
    API_Coord swing;
    int32_t first, second;
  };
  // Clicks below the side give 10 or 20, above it 30 or 40, the lower code of each pair towards
  // the side's start: (1, -1) is before the anchor's x = 2 and below, hence 10. The second swing
  // choice adds 40, so 10 becomes 50. A click level with the anchor, at x = 2, gives 0, and 40 for
  // the second choice.
  for (const Case& c : {Case{{1, -1}, 10, 50}, Case{{3, -1}, 20, 60}, Case{{1, 1}, 30, 70}, Case{{3, 1}, 40, 80},
                        Case{{2, 1}, 0, 40}}) {
    SurveyInput.secondAnchor = c.swing;
    EXPECT_EQ(CalcSwingCode(index, 0, room, 0, 0), c.first) << c.swing.x << " " << c.swing.y;
    EXPECT_EQ(CalcSwingCode(index, 0, room, 1, 0), c.second) << c.swing.x << " " << c.swing.y;
  }
  // The mirror changes the face of the side and keeps the rest: 10 swaps with 30, 20 with 40, and
  // likewise with 40 added. 0 and -1 come back unchanged.
  const std::pair<int32_t, int32_t> mirrors[] = {{10, 30}, {20, 40}, {30, 10}, {40, 20}, {50, 70},
                                                 {60, 80}, {70, 50}, {80, 60}, {0, 0},   {-1, 0}};
  for (const auto& [code, mirrored] : mirrors)
    EXPECT_EQ(MirrorSwingCode(code), mirrored) << code;
}

TEST_F(Openings, ModifyingOrDeletingNeedsAnOpeningOnTheClickedSide) {
  PlaceRoom(0, 0, {{"A", 1, 0, 0.2, 0.6, 0}, {"B", 1, 0, 1.5, 0.6, 0}, {"C", 1, 0, 3.0, 0.6, 0}, {"D", 2, 2, 1, 0.8, 10}});
  std::size_t from = JournalSize();
  // Side 1, clicked at (4, 1.5), has no opening. ModifyOpening says so and asks again, so the
  // second click goes to (0.5, 0), inside window A, which runs from 0.2 to 0.8.
  Play("click 4 1.5\nclick 0.5 0\ndialog 32504 click 2\n", [] { ModifyOpening(1); });
  EXPECT_EQ(Reports(from), std::vector<std::string>{"Opening could not be identified. Try again."});
  from = JournalSize();
  // On the same empty side DeleteOpening ends without a report and without a second question.
  Play("click 4 1.5\n", [] { DeleteOpening(1); });
  EXPECT_TRUE(Reports(from).empty());
  EXPECT_EQ(RoomAt(0, 0).counts[CountOpenings], 4);
  // A door clicked for a window: asked again.
  from = JournalSize();
  Play("click 1.4 3\nclick 0.5 0\n", [] { DeleteOpening(1); });
  EXPECT_EQ(Reports(from), std::vector<std::string>{"You did not click a window. Try again."});
  const RoomRecord room = RoomAt(0, 0);
  // A was the first entry, so the three behind it move down together with their names, and name
  // place 4 must be empty afterwards.
  EXPECT_EQ(Names(room), (std::vector<std::string>{"B", "C", "D"}));
  EXPECT_EQ(room.openings[0].distance, 1.5);
  EXPECT_STREQ(room.names[4][0], "");
}

TEST_F(Openings, AModifiedDoorsOtherFaceFollows) {
  PlaceRoom(0, 0, {{"Link", 2, 1, 1, 0.8, 10}});
  // Link is the same door seen from the other room, with swing 30 as the mirror of 10. Other
  // stands before it to show that the face is found by name and that its neighbour is left alone.
  PlaceRoom(10, 0, {{"Other", 2, 1, 1, 0.8, 10}, {"Link", 2, 3, 1, 0.8, 30}});
  // Side 1 of the first room runs up x = 4; the door from 1 to 1.8.
  Play("click 4 1.4\ndialog 32505 set 6 0.9 click 22 click 1\n", [] { ModifyOpening(2); });
  const RoomRecord first = RoomAt(0, 0);
  EXPECT_EQ(first.openings[0].width, 0.9);
  EXPECT_EQ(first.openings[0].swing, 50.0);  // the second swing choice
  const RoomRecord second = RoomAt(10, 0);
  EXPECT_EQ(second.openings[1].width, 0.9);
  EXPECT_EQ(second.openings[1].swing, 70.0);
  EXPECT_EQ(second.openings[1].distance, 1.0);  // its own place stays
  EXPECT_EQ(second.openings[0].width, 0.8);
}

// The other face stands in a room kept in the archive's section window too: it follows there as well.
TEST_F(Openings, AModifiedDoorsFaceInTheArchiveFollows) {
  // The marker, Survey.archiveDatabaseId and the database record below must carry the same two
  // numbers, since all three name one section window.
  API_Element marker{};
  marker.header.typeID = APIElem::SectionMarker;
  marker.marker.databaseId[0] = 0x00050001;
  marker.marker.databaseId[1] = 9;
  ASSERT_EQ(HostElementCreate(&marker, nullptr), NoError);
  Survey.archiveDatabaseId[0] = 0x00050001;
  Survey.archiveDatabaseId[1] = 9;
  API_DatabaseInfo archive{};
  archive.typeID = APIWind::Section;
  archive.databaseId[0] = 0x00050001;
  archive.databaseId[1] = 9;
  ASSERT_EQ(ZR_SetCurrentDatabase(archive), NoError);
  // Elements are created in the current database, so the switch comes first, and the plan is made
  // current again before its own room is placed and the command runs.
  PlaceRoom(50, 50, {{"Link", 2, 2, 1, 0.8, 20}});
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);
  PlaceRoom(0, 0, {{"Link", 2, 1, 1, 0.8, 40}});
  Play("click 4 1.4\ndialog 32505 set 7 2.2 click 1\n", [] { ModifyOpening(2); });
  // RoomAt also reads the current database: here the plan, and the archive after the next switch.
  // The height of 2.2, entered through item 7, must be found in both.
  EXPECT_EQ(RoomAt(0, 0).openings[0].height, 2.2);
  ASSERT_EQ(ZR_SetCurrentDatabase(archive), NoError);
  const RoomRecord archived = RoomAt(50, 50);
  EXPECT_EQ(archived.openings[0].height, 2.2);
  EXPECT_EQ(archived.openings[0].swing, 20.0);  // the mirror of the door's 40
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);
}

// Names hold 255 bytes, the dialogs' field 64: what reaches the dialog is cut, never written past it.
TEST_F(Openings, ALongNameReachesTheDialogCut) {
  const std::string longName(255, 'n');
  PlaceRoom(0, 0, {{longName.c_str(), 1, 0, 1, 1, 0}});
  Play("click 1.5 0\ndialog 32504 click 2\n", [] { ModifyOpening(1); });
  // The field of 64 bytes holds 63 characters and the closing zero.
  EXPECT_EQ(std::string(SurveyDialog.name), std::string(63, 'n'));
  EXPECT_STREQ(RoomAt(0, 0).names[1][0], longName.c_str());  // cancelled: the room keeps its name
}

TEST_F(Openings, ARoomFullOfOpeningsRefusesAnother) {
  std::vector<Opening> full;
  // Opening holds only pointers, so the texts need storage that stays in place. The longest, X49,
  // fits easily into 8 bytes.
  static char names[RoomMaxEntries][8];
  for (int32_t k = 0; k < RoomMaxEntries; ++k) {
    std::snprintf(names[k], sizeof names[k], "X%d", k);
    full.push_back({names[k], 1, 0, 0.01 * k, 0.01, 0});
  }
  PlaceRoom(0, 0, full);
  const std::size_t from = JournalSize();
  // The clicked side is free, yet the room is refused: the limit counts the whole room. It is met
  // before a dialog opens, as the script has no answer for one.
  Play("click 2 3\n", InsertWindows);
  EXPECT_EQ(Reports(from), std::vector<std::string>{"The room already holds 50 windows and doors: no more can be inserted."});
  EXPECT_EQ(RoomAt(0, 0).counts[CountOpenings], RoomMaxEntries);
}

TEST_F(Openings, TheCatalogueStopsCollectingWhenFull) {
  static char names[600][8];
  // 12 rooms of 50 windows give 600 names, more than the catalogue holds.
  for (int32_t r = 0; r < 12; ++r) {
    std::vector<Opening> openings;
    for (int32_t k = 0; k < RoomMaxEntries; ++k) {
      const int32_t n = r * RoomMaxEntries + k;
      std::snprintf(names[n], sizeof names[n], "N%d", n);
      openings.push_back({names[n], 1, 0, 0.01 * k, 0.01, 0});
    }
    PlaceRoom(10.0 * r, 20, openings);
  }
  // The catalogue must be allocated before names are collected, and released only after the checks
  // that read it.
  ASSERT_TRUE(AllocateOpeningCatalogue());
  CollectOpeningNames(1);
  EXPECT_EQ(SurveyCatalogue.count, OpeningCatalogueMax);
  // Names are kept in the order the rooms were placed until the catalogue is full: N499 is the
  // last window of the tenth room, 9 * 50 + 49.
  EXPECT_STREQ(SurveyCatalogue.entries[OpeningCatalogueMax - 1].name, "N499");
  ReleaseOpeningCatalogue();
}

}  // namespace
