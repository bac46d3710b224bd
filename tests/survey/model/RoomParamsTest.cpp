// The room record through the room part's parameters: a whole record round trip, the lengths the writer
// recomputes, counts and texts as stored, the parts that lack a parameter, the display defaults, and the
// language update of every room on the plan and in the archive window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "common/libparts/ZR_ParamAccessor.h"
#include "common/services/SurveyServices.h"
#include "host/core/library/Library.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "tests/survey/RoomParamList.h"
#include "tests/survey/SurveySession.h"

namespace {

using room_test::BuildRoomParams;
using room_test::FullRoom;

// Compared with journal lines, so it has to match the reported text, quotes and ending included.
constexpr const char* kMessage101 = "report \"Error determining object parameters. Reinstall LIBORVEN.Lib\" with alert";

// Fixture for tests that write a record into a parameter list and read it back. The display
// settings travel through the global RoomDisplay and not through the record, so they are zeroed
// before each test.
class RoomParams : public SurveySession {
protected:
  void SetUp() override {
    SurveySession::SetUp();
    RoomDisplay = RoomDisplaySettings{};
  }
  // Counts over the whole journal of the test. A test that goes through several cases compares
  // with the count taken before each one.
  static int32_t Messages101() { return CountWith(HostCore::JournalLines(), kMessage101); }
  // Arrays are addressed by one flat cell number, row times columns plus column. With the six
  // columns of "lati", cell 3 * 6 + 2 is the third value of row 3.
  static double Cell(GSHandle params, const char* name, int32_t cell) {
    ZR_ParamAccessor accessor(params, true, true);
    return accessor.GetArrayDouble(name, cell, -1);
  }
  static void SetCell(GSHandle params, const char* name, int32_t cell, double value) {
    ZR_ParamAccessor accessor(params, true, true);
    // A failed ASSERT here leaves SetCell but not the calling test, which goes on with the old
    // value and has the failure recorded.
    ASSERT_GE(accessor.SetArrayDouble(name, cell, -1, value), 0) << name;
  }
};

// Every byte of two records but the side directions, which go through degrees.
void ExpectSameRoom(const RoomRecord& a, const RoomRecord& b) {
  // The comparison is by bytes, so it also covers rows beyond the counts and the characters after
  // a text's end.
  EXPECT_EQ(std::memcmp(a.counts, b.counts, sizeof a.counts), 0);
  EXPECT_EQ(std::memcmp(a.nodes, b.nodes, sizeof a.nodes), 0);
  EXPECT_EQ(std::memcmp(a.sides, b.sides, sizeof a.sides), 0);
  // Angles are stored in degrees and turned back into radians, which may change the last bits.
  // Byte equality would be too strict, so a small tolerance is used instead.
  for (int i = 0; i < RoomMaxNodes; ++i)
    EXPECT_NEAR(a.sideAngles[i], b.sideAngles[i], 1e-14) << "side " << i;
  EXPECT_EQ(std::memcmp(a.diagonals, b.diagonals, sizeof a.diagonals), 0);
  EXPECT_EQ(std::memcmp(a.hotspots, b.hotspots, sizeof a.hotspots), 0);
  EXPECT_EQ(std::memcmp(a.openings, b.openings, sizeof a.openings), 0);
  EXPECT_EQ(std::memcmp(a.misc, b.misc, sizeof a.misc), 0);
  EXPECT_EQ(std::memcmp(a.names, b.names, sizeof a.names), 0);
  EXPECT_EQ(std::memcmp(a.notes, b.notes, sizeof a.notes), 0);
}

TEST_F(RoomParams, AWholeRecordComesBackWithTheDisplaySettings) {
  param_list::Params params;
  BuildRoomParams(params);
  RoomRecord room = FullRoom();
  // The seven pens and line types all differ, so two settings swapped between writer and reader
  // would show up. The flags 1, 0, 1 do the same for the middle one.
  RoomDisplay = RoomDisplaySettings{1, 2, 3, 4, 5, 6, 7, 1, 0, 1};
  ASSERT_EQ(WriteRoomParams(room, params.Handle()), NoError);
  EXPECT_EQ(Messages101(), 0);

  // The writer recomputed the sides, the primary diagonal and the right angle's hypotenuse.
  EXPECT_DOUBLE_EQ(room.sides[1].length, 3.0);
  // Side 2 runs from (4, 3) back to (0, 3), straight to the left, so its direction is pi.
  EXPECT_DOUBLE_EQ(room.sideAngles[2], 3.141592653589793);
  EXPECT_DOUBLE_EQ(room.diagonals[0].length, 5.0);
  EXPECT_DOUBLE_EQ(room.diagonals[1].length, 7.5) << "a secondary diagonal keeps its length";
  EXPECT_DOUBLE_EQ(room.diagonals[2].length, 5.0) << "-3: the hypotenuse of sides 0 and 1";
  // The list holds degrees while the record holds radians: side 1 goes straight up, which is 90.
  EXPECT_DOUBLE_EQ(Cell(params.Handle(), "angoli_lati", 1), 90.0);
  EXPECT_DOUBLE_EQ(Cell(params.Handle(), "enne", 2), 3.0);

  ZR_ParamAccessor stored(params.Handle(), true, true);
  // The stored language counts from 1 while the offset counts from 0.
  EXPECT_EQ(stored.GetDouble("language"), ZR_LanguageOffset + 1);
  EXPECT_EQ(stored.GetDouble("flag_dimension"), 1.0);
  EXPECT_EQ(stored.GetDouble("flag_diagonali"), 1.0) << "the older name is written too";

  // Cleared so that the values compared below can only have come from the parameter list.
  RoomDisplay = RoomDisplaySettings{};
  RoomRecord back{};
  ASSERT_EQ(ReadRoomParams(back, params.Handle()), NoError);
  // Compared with the record after writing, since the writer changes the lengths and angles in the
  // record it is given.
  ExpectSameRoom(back, room);
  const RoomDisplaySettings expected{1, 2, 3, 4, 5, 6, 7, 1, 0, 1};
  EXPECT_EQ(std::memcmp(&RoomDisplay, &expected, sizeof expected), 0);
  EXPECT_EQ(Messages101(), 0);
}

TEST_F(RoomParams, TheWriterTakesSidesFromConsecutiveNodesAndKeepsWhatItMustKeep) {
  param_list::Params params;
  BuildRoomParams(params);
  RoomRecord room = FullRoom();
  // Side node fields out of order: the sides still run from node i to node i + 1.
  room.sides[0].firstNode = 3;
  room.sides[0].secondNode = 1;
  ASSERT_EQ(WriteRoomParams(room, params.Handle()), NoError);
  EXPECT_DOUBLE_EQ(Cell(params.Handle(), "lati", 0 * 6 + 2), 4.0);
  EXPECT_DOUBLE_EQ(Cell(params.Handle(), "lati", 3 * 6 + 2), 3.0) << "the last side back to node 0";

  // The nodes move: the secondary diagonal keeps its length, the -3 entry follows its sides.
  for (RoomNode& node : room.nodes)
    node.x *= 2.0;
  // With x doubled the room is 8 by 3, so the primary diagonal and the hypotenuse of sides 0 and 1
  // are both sqrt(64 + 9), about 8.544. The secondary diagonal stays at 7.5, although the nodes
  // under it have moved.
  ASSERT_EQ(WriteRoomParams(room, params.Handle()), NoError);
  EXPECT_DOUBLE_EQ(Cell(params.Handle(), "diagonali", 1 * 6 + 2), 7.5);
  EXPECT_DOUBLE_EQ(Cell(params.Handle(), "diagonali", 2 * 6 + 2), std::sqrt(64.0 + 9.0));
  EXPECT_DOUBLE_EQ(Cell(params.Handle(), "diagonali", 0 * 6 + 2), std::sqrt(64.0 + 9.0));
}

TEST_F(RoomParams, StoredCountsAreTruncatedOrRefused) {
  struct Case {
    const char* what;
    // Cell of "enne" and index into the record's counts alike: 0 nodes, 1 sides, 2 diagonals, 3
    // hotspots, 4 openings, 5 misc entries.
    int32_t cell;
    double stored;
    bool accepted;
    int32_t count;
  } cases[] = {
      {"4.9 nodes", 0, 4.9, true, 4},
      {"100 nodes", 0, 100.0, true, 100},
      {"50 openings", 4, 50.0, true, 50},
      {"101 nodes", 0, 101.0, false, 0},
      {"51 hotspots", 3, 51.0, false, 0},
      {"51 misc entries", 5, 51.0, false, 0},
      {"-1 sides", 1, -1.0, false, 0},
      {"NaN diagonals", 2, std::numeric_limits<double>::quiet_NaN(), false, 0},
      {"infinite nodes", 0, std::numeric_limits<double>::infinity(), false, 0},
      {"1e300 openings", 4, 1e300, false, 0},
  };
  for (const Case& c : cases) {
    param_list::Params params;
    BuildRoomParams(params);
    SetCell(params.Handle(), "enne", c.cell, c.stored);
    // A mark in the first node coordinate. If it reaches the record after a refused count, the
    // reader went on too far.
    SetCell(params.Handle(), "nodi", 0, 8.5);
    RoomRecord room{};
    // A value none of the cases stores, so a refused count that was written anyway is noticed.
    room.counts[c.cell] = 7;
    const int32_t before = Messages101();
    const GSErrCode answer = ReadRoomParams(room, params.Handle());
    if (c.accepted) {
      EXPECT_EQ(answer, NoError) << c.what;
      EXPECT_EQ(room.counts[c.cell], c.count) << c.what;
      EXPECT_EQ(Messages101(), before) << c.what;
    } else {
      EXPECT_EQ(answer, SurveyReadFailed) << c.what;
      EXPECT_EQ(room.counts[c.cell], 7) << c.what << ": counts taken on trust";
      EXPECT_EQ(room.nodes[0].x, 0.0) << c.what << ": the read stops at the counts";
      EXPECT_EQ(Messages101(), before + 1) << c.what;
    }
  }
}

TEST_F(RoomParams, APartWithoutALineTypeReadsUpToItAndKeepsTheOldTexts) {
  param_list::Params params;
  // The second argument names the one parameter left out of the list.
  BuildRoomParams(params, "tlinea_no_misura");
  RoomRecord written = FullRoom();
  // All three flags are 1, so zeros found after the read mean that the reader never got to them.
  RoomDisplay = RoomDisplaySettings{11, 12, 13, 14, 15, 16, 17, 1, 1, 1};
  ASSERT_EQ(WriteRoomParams(written, params.Handle()), NoError) << "a setting the part lacks is skipped";
  EXPECT_EQ(Messages101(), 0);

  RoomDisplay = RoomDisplaySettings{};
  RoomRecord room{};
  std::strcpy(room.names[0][0], "old name");
  std::strcpy(room.notes[0], "old note");
  // The same list that was written without complaint is refused on reading. The reader stops at
  // the missing line type, and whatever comes before it in reading order stays in the record.
  EXPECT_EQ(ReadRoomParams(room, params.Handle()), SurveyReadFailed);
  EXPECT_EQ(Messages101(), 1);
  EXPECT_EQ(room.counts[CountNodes], 4);
  EXPECT_EQ(room.diagonals[1].length, 7.5);
  // The last row of the last numeric array, so the arrays before it were gone through as well.
  EXPECT_EQ(room.misc[49].values[1], 5.0) << "every number before the missing setting is read";
  EXPECT_EQ(RoomDisplay.openingPen, 16) << "the settings before it are read";
  EXPECT_EQ(RoomDisplay.showDiagonals, 0) << "those after it are not";
  EXPECT_STREQ(room.names[0][0], "old name");
  EXPECT_STREQ(room.notes[0], "old note");
}

TEST_F(RoomParams, WritingToAPartWithoutNodesWritesTheCountsOnly) {
  param_list::Params params;
  BuildRoomParams(params, "nodi");
  RoomRecord room = FullRoom();
  // The writer starts with the counts and stops at the first array it cannot find. Sides and
  // language, which come later, therefore keep their 0, as checked below.
  EXPECT_EQ(WriteRoomParams(room, params.Handle()), SurveyReadFailed);
  EXPECT_EQ(Messages101(), 1);
  EXPECT_EQ(Cell(params.Handle(), "enne", 0), 4.0);
  EXPECT_EQ(Cell(params.Handle(), "lati", 2), 0.0);
  ZR_ParamAccessor stored(params.Handle(), true, true);
  EXPECT_EQ(stored.GetDouble("language"), 0.0);
}

TEST_F(RoomParams, MissingLanguageOrTextsOnWriting) {
  {
    param_list::Params params;
    BuildRoomParams(params, "language");
    RoomRecord room = FullRoom();
    EXPECT_EQ(WriteRoomParams(room, params.Handle()), NoError);
    EXPECT_EQ(Messages101(), 0) << "a part without \"language\" is no error";
  }
  // Unlike the language, both texts are required: leaving out either one fails the write with one
  // message.
  for (const char* missing : {"name", "note"}) {
    param_list::Params params;
    BuildRoomParams(params, missing);
    RoomRecord room = FullRoom();
    const int32_t before = Messages101();
    EXPECT_EQ(WriteRoomParams(room, params.Handle()), SurveyReadFailed) << missing;
    EXPECT_EQ(Messages101(), before + 1) << missing;
  }
}

TEST_F(RoomParams, LongTextsAreCutTo255Bytes) {
  param_list::Params params;
  // With all counts 0 the read is accepted, and the arrays are still gone through beyond the
  // counts, as the checks on node 5 and note 10 show.
  params.Numbers("enne", 6, 1, std::vector<double>(6, 0.0));
  for (const char* name : {"nodi", "lati", "angoli_lati", "diagonali", "hotspots", "fori", "varie"})
    params.Numbers(name, 1, 1, {0.0});  // short arrays: the rest reads as 0
  for (const char* pen : {"pen_lati_mis", "pen_lati_no_mis", "pen_dia_pri", "pen_dia_sec", "pen_dia_lim", "pen_aper",
                          "tlinea_no_misura", "flag_dimension", "flag_marker", "flag_perimetro"})
    params.Number(pen, 1e12);  // beyond the integers: the nearest end, not an undefined conversion
  // 51 rows of two texts each, with only the first one filled.
  std::vector<std::u16string> names(102);
  names[0] = std::u16string(300, u'n');
  params.Texts("name", 51, 2, names);
  params.Texts("note", 3, 1, {u"", std::u16string(400, u'x'), u"ok"});  // 51 asked, 3 held

  RoomRecord room{};
  // Leftovers in cells that the short arrays do not have. The reader must overwrite them,
  // otherwise data from the room read before would stay in the record.
  room.nodes[5].x = 9.0;
  std::strcpy(room.notes[10], "stale");
  ASSERT_EQ(ReadRoomParams(room, params.Handle()), NoError);
  EXPECT_EQ(std::string(room.names[0][0]), std::string(255, 'n'));
  EXPECT_EQ(std::string(room.notes[1]), std::string(255, 'x'));
  EXPECT_STREQ(room.notes[2], "ok");
  EXPECT_STREQ(room.notes[10], "") << "a cell the part lacks reads as the empty text";
  EXPECT_EQ(room.nodes[5].x, 0.0) << "a cell the part lacks reads as 0";
  // 1e12 is cut to the largest value of the field it goes to: 2147483647 for a 32-bit pen, 32767
  // for a 16-bit flag.
  EXPECT_EQ(RoomDisplay.measuredSidePen, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoomDisplay.showMarkers, std::numeric_limits<int16_t>::max());
}

TEST_F(RoomParams, DisplayDefaultsComeFromTheRoomPart) {
  AddSurveyLibrary();
  // 9 is not among the values expected below, so a field the call left alone would be noticed.
  RoomDisplay = RoomDisplaySettings{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  ReadRoomDisplayDefaults();
  EXPECT_EQ(Survey.lastStatus, NoError);
  EXPECT_EQ(RoomDisplay.showDiagonals, 1) << "diagonals show";
  EXPECT_EQ(RoomDisplay.showMarkers, 1) << "hotspots show";
  EXPECT_EQ(RoomDisplay.showPerimeter, 0);
  EXPECT_GT(RoomDisplay.measuredSidePen, 0);

  // Filled again, so that the zeros at the end prove the settings are cleared when the part's
  // parameters cannot be had. Keeping the old ones would leave the display with settings of
  // unknown origin.
  RoomDisplay = RoomDisplaySettings{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  HostCore::RefuseOperation("HostLibPartGetParams", APIERR_MEMFULL);
  ReadRoomDisplayDefaults();
  EXPECT_EQ(Survey.lastStatus, SurveyReadFailed);
  const RoomDisplaySettings zero{};
  EXPECT_EQ(std::memcmp(&RoomDisplay, &zero, sizeof zero), 0);
}

TEST_F(RoomParams, TheRoomPartCarriesEveryParameterAtItsCells) {
  AddSurveyLibrary();
  GSHandle defaults = nullptr;
  // The handle belongs to the caller and is released at the end of the test. The list is that of
  // the real room part, so names and array sizes are checked against the library and not against a
  // list built for the test.
  ASSERT_TRUE(ZR_GetLibPartParams(Survey.roomPartIndex, &defaults, nullptr, nullptr, nullptr));
  RoomRecord room = FullRoom();
  RoomDisplay = RoomDisplaySettings{1, 2, 3, 4, 5, 6, 7, 1, 1, 0};
  EXPECT_EQ(WriteRoomParams(room, defaults), NoError);
  RoomRecord back{};
  EXPECT_EQ(ReadRoomParams(back, defaults), NoError);
  ExpectSameRoom(back, room);
  EXPECT_EQ(Messages101(), 0);
  HostLibPartParamsFree(&defaults);
}

// --- Rooms placed in the project --------------------------------------------------------------------------

class PlacedRooms : public RoomParams {
protected:
  void SetUp() override {
    RoomParams::SetUp();
    AddSurveyLibrary();
  }
  // An object of the part with its default parameters, "language" 0.
  static API_Element Place(int32_t part, double x) {
    GSHandle defaults = nullptr;
    EXPECT_TRUE(ZR_GetLibPartParams(part, &defaults, nullptr, nullptr, nullptr));
    // Set to 0, which no update writes here since the stored value is the offset plus 1. A room
    // that was passed over is then recognised.
    ZR_ParamAccessor(defaults, true, true).SetDouble("language", 0.0);
    API_Element object{};
    object.header.typeID = APIElem::Object;
    object.object.libInd = part;
    object.object.pos = API_Coord{x, 0.0};
    API_ElementMemo memo{};
    // The memo only lends the handle to the creation. It is released here once the element exists.
    memo.params = defaults;
    EXPECT_EQ(HostElementCreate(&object, &memo), NoError);
    HostLibPartParamsFree(&defaults);
    return object;
  }
  // A changed object is placed anew at another index: it is found by its GUID.
  static double Language(const API_Element& object) {
    API_ElementMemo memo{};
    EXPECT_EQ(HostElementMemoGet(&object.header.guid, &memo, APIMemoMask_All), NoError);
    const double value = ZR_ParamAccessor(memo.params, true, true).GetDouble("language");
    // Releases the parameters that the memo call allocated, after the value has been copied out.
    HostElementMemoFree(&memo);
    return value;
  }
  // The room archive window: a section marker whose window holds rooms.
  static API_DatabaseInfo MakeArchive() {
    API_Element marker{};
    marker.header.typeID = APIElem::SectionMarker;
    marker.marker.databaseId[0] = 0x00070001;
    marker.marker.databaseId[1] = 3;
    EXPECT_EQ(HostElementCreate(&marker, nullptr), NoError);
    // The marker, the survey state and the returned description must carry the same pair of
    // numbers, since that pair is what links the archive to its window.
    Survey.archiveDatabaseId[0] = 0x00070001;
    Survey.archiveDatabaseId[1] = 3;
    API_DatabaseInfo archive{};
    archive.typeID = APIWind::Section;
    archive.databaseId[0] = 0x00070001;
    archive.databaseId[1] = 3;
    return archive;
  }
  static API_DatabaseInfo Current() {
    API_DatabaseInfo info{};
    EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &info, nullptr), NoError);
    return info;
  }
};

TEST_F(PlacedRooms, RoomsAreReadByIndexAndByElement) {
  const int32_t index = Place(Survey.roomPartIndex, 0.0).header.index;
  RoomRecord room{};
  EXPECT_EQ(ReadRoomRecordByIndex(index, room), NoError);
  API_Element element{};
  ASSERT_EQ(ZR_GetElementByIndex(&element, APIElem::Object, index), NoError);
  GSHandle handle = NewRoomHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(ReadRoomHandleFromElement(element, handle), NoError);

  // A mark that the failed read below must leave in place.
  RoomInHandle(handle).counts[CountNodes] = 3;
  // No object has this index, so the read fails before anything is written to the record.
  EXPECT_EQ(ReadRoomHandleByIndex(index + 7, handle), SurveyReadFailed);
  EXPECT_EQ(RoomInHandle(handle).counts[CountNodes], 3) << "the record is untouched";
  // The index is still valid, but the read from an element goes by its GUID, so a zero GUID fails.
  element.header.guid = API_Guid{};
  EXPECT_EQ(ReadRoomRecordFromElement(element, room), SurveyReadFailed);
  BMKillHandle(&handle);
}

TEST_F(PlacedRooms, TheLanguageReachesEveryRoomOnThePlanAndInTheArchive) {
  // The chair has a "language" parameter too, so the update has to choose objects by their part
  // and not by the parameter they carry.
  AddParts({{"Chair.gsm", R"({"name": "Chair", "type": "object", "parameters": [
      {"name": "language", "type": "integer", "value": 0}]})"}});
  const int32_t chair = ZR_FindLibPart("Chair", ZR_LibPartTypeObject);
  ASSERT_GT(chair, 0);
  const API_Element planRoom = Place(Survey.roomPartIndex, 0.0);
  const API_Element planChair = Place(chair, 5.0);
  const API_DatabaseInfo archive = MakeArchive();
  // Makes the archive window current, so that the next room is placed there and not on the plan.
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), const_cast<API_DatabaseInfo*>(&archive), nullptr), NoError);
  const API_Element archiveRoom = Place(Survey.roomPartIndex, 1.0);
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);

  ZR_LanguageOffset = 3;
  const std::size_t start = JournalSize();
  EXPECT_EQ(UpdateRoomLanguage(), NoError);
  const std::vector<std::string> lines = JournalFrom(start);
  // The plan and the archive are changed within a single undo step.
  EXPECT_EQ(CountWith(lines, "undo open"), 1);
  EXPECT_EQ(CountWith(lines, "undo close"), 1);
  EXPECT_EQ(Current().typeID, APIWind::FloorPlan) << "the database current before";

  // Offset 3 is stored as 4.
  EXPECT_EQ(Language(planRoom), 4.0);
  EXPECT_EQ(Language(planChair), 0.0) << "other objects keep theirs";
  // The archive has to be current again before its room can be looked up.
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), const_cast<API_DatabaseInfo*>(&archive), nullptr), NoError);
  EXPECT_EQ(Language(archiveRoom), 4.0);
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);

  // Started in the archive window, it ends there.
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), const_cast<API_DatabaseInfo*>(&archive), nullptr), NoError);
  ZR_LanguageOffset = 2;
  EXPECT_EQ(UpdateRoomLanguage(), NoError);
  EXPECT_EQ(Current().typeID, APIWind::Section);
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);
  // Offset 2 is stored as 3: the plan is reached even when the command starts in the archive.
  EXPECT_EQ(Language(planRoom), 3.0);
}

}  // namespace
