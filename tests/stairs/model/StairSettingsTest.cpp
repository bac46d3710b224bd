// The stair settings services against the host: the type settings in the object's arrays, the selected
// stair, the prompted point input, the zoom to a stair, the saved-settings section, and the two host
// defaults.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/api/APIErrors.h"
#include "host/core/plan/Views.h"
#include "host/core/script/Script.h"
#include "host/gsroot/MemoryManager.h"
#include "stairs/shell/StairShell.h"
#include "stairs/model/StairSettings.h"
#include "tests/stairs/StairSession.h"

namespace {

using GSRootTesting::LiveBlockCount;

// Fixture for the tests below. The base session is set up first, then the stair part is added;
// part stays -1 until AddStairLibrary has answered, and an index of 0 or less is a fatal failure,
// so no test body runs without a usable part.
class StairSettings : public StairSession {
protected:
  void SetUp() override {
    StairSession::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be asked
    // for here before the library is added to a session that did not start.
    if (HasFatalFailure())
      return;
    part = AddStairLibrary();
    ASSERT_GT(part, 0);
  }

  // The stair part's defaults through an accessor as the commands attach it: exact names, errors kept.
  ZR_ParamAccessor CommandAccessor() {
    // The same list is attached a second time, so only the accessor's flags change. Because errors
    // are kept from call to call, one look at params.error after a run of reads and writes tells
    // whether one of them failed.
    ZR_ParamAccessor accessor = Defaults(part);
    accessor.Attach(accessor.params, true, false);
    return accessor;
  }

  int32_t part = -1;
};

// --- State at load and unload -------------------------------------------------------------------------

TEST_F(StairSettings, TheStateAtLoadAndWhatUnloadFrees) {
  // As the static initialisers leave it.
  EXPECT_FALSE(merge_flights);
  // Six is also what StairDefaultArcSegments answers when the host refuses the request, as the
  // last test here checks.
  EXPECT_EQ(default_arc_segments, 6);
  EXPECT_EQ(StairDialogState.selected_segments.GetCount(), 20);
  EXPECT_EQ(StairDialogState.multi_selection, nullptr);
  const ZR_ParamAccessor& accessor = StairDialogState.StairSettingsAccessor;
  EXPECT_EQ(accessor.current, -1);
  EXPECT_FALSE(accessor.caseSensitiveNames);
  EXPECT_TRUE(accessor.resetErrorEachCall);

  // A cached list, a multiple selection and an import text are all given back at unload.
  const int64_t blocks = LiveBlockCount();
  // From here the global and, after Attach, the dialog's accessor both refer to one list. Unload
  // has to give it back once and leave both pointers null, since a pointer left behind would refer
  // to freed memory.
  ASSERT_TRUE(ZR_GetLibPartParams(part, &StairSettingsParams, nullptr, nullptr, nullptr));
  StairDialogState.StairSettingsAccessor.Attach(StairSettingsParams, true, false);
  StairDialogState.multi_selection = new ZR_List<API_ElementMemo>;
  API_ElementMemo memo{};
  ASSERT_EQ(HostLibPartGetParams(part, nullptr, nullptr, nullptr, &memo.params), NoError);
  // The test never frees memo itself. Once inserted, its parameter list is reached through the
  // multiple selection, and the block count at the end shows that unload gives back the arrays
  // inside the entries as well as the list.
  StairDialogState.multi_selection->Insert(memo, -1);
  StairDialogState.import_name = "imported";
  EXPECT_EQ(StairReleaseOnUnload(), NoError);
  EXPECT_EQ(StairSettingsParams, nullptr);
  EXPECT_EQ(StairDialogState.multi_selection, nullptr);
  EXPECT_EQ(StairDialogState.StairSettingsAccessor.params, nullptr);
  EXPECT_EQ(LiveBlockCount(), blocks) << "the list, the memo and its arrays given back";
  // The next test finds the record as at load.
  StairDialogState.selected_segments.SetSize(20);
}

// --- Type settings -------------------------------------------------------------------------------------

TEST_F(StairSettings, TypeSettingsGoIntoTheirCellsAndComeBack) {
  // 99.0 serves as a marker: it goes into cells beyond the 17 lengths, 13 integers and 3 angles in
  // use, and is looked for again after the write, so a loop running one cell too far would show.
  ZR_ParamAccessor params = CommandAccessor();
  // Cells past the ones in use keep what they hold.
  for (int32_t cell : {17, 18, 19})
    params.SetArrayDouble("lunghezze", cell, -1, 99.0);
  for (int32_t cell : {13, 19})
    params.SetArrayDouble("interi", cell, -1, 99.0);
  for (int32_t cell : {3, 4})
    params.SetArrayDouble("angoli", cell, -1, 99.0);
  // stair_height is not set in this test, so the 3.15 read back at the end can only come from
  // ZZYZX. It also shows that writing the type settings leaves this parameter alone.
  params.SetDouble("ZZYZX", 3.15);

  StairTypeSettingsData& s = StairTypeSettings;
  s.stair_type = 7;
  s.level_by_length = 1;
  // Every cell gets a value of its own, 0.05 in cell 0 up to 1.65 in cell 16, so two cells swapped
  // or shifted on the way would not compare equal.
  for (int32_t i = 0; i < kStairLengthCells; ++i)
    s.lunghezze[i] = 0.05 + 0.1 * i;
  // The loop leaves out the first and the last cell because two named fields travel there:
  // stair_type in cell 0 and level_by_length in cell 12, which must read 7 and 1 below.
  for (int32_t i = 1; i < kStairIntegerCells - 1; ++i)
    s.interi[i] = 10 * i;
  // Angles are degrees in the settings and radians in the object's array: 90 is stored as 1.5708
  // and -45 as -0.7854, the sign kept.
  s.angoli[0] = 90.0;
  s.angoli[1] = -45.0;
  s.angoli[2] = 30.0;
  StairWriteTypeSettings(params);
  EXPECT_EQ(params.error, ZR_ParamAccessor::NoError);

  EXPECT_EQ(params.GetArrayDouble("interi", 0, -1), 7.0);
  EXPECT_EQ(params.GetArrayDouble("interi", 5, -1), 50.0);
  EXPECT_EQ(params.GetArrayDouble("interi", 12, -1), 1.0);
  EXPECT_NEAR(params.GetArrayDouble("angoli", 0, -1), 1.5707963267948966, 1e-15);
  EXPECT_NEAR(params.GetArrayDouble("angoli", 1, -1), -0.7853981633974483, 1e-15);
  for (int32_t cell : {17, 18, 19})
    EXPECT_EQ(params.GetArrayDouble("lunghezze", cell, -1), 99.0) << cell;
  for (int32_t cell : {13, 19})
    EXPECT_EQ(params.GetArrayDouble("interi", cell, -1), 99.0) << cell;
  for (int32_t cell : {3, 4})
    EXPECT_EQ(params.GetArrayDouble("angoli", cell, -1), 99.0) << cell;

  // Cleared so that values left from the write cannot pass for values read. The reference s names
  // this same global, so the checks below see what the read puts there.
  StairTypeSettings = StairTypeSettingsData{};
  StairReadTypeSettings(params);
  EXPECT_EQ(s.stair_type, 7);
  EXPECT_EQ(s.level_by_length, 1);
  // Lengths are compared exactly because they travel unconverted; the angles below need a
  // tolerance, having gone from degrees to radians and back.
  for (int32_t i = 0; i < kStairLengthCells; ++i)
    EXPECT_EQ(s.lunghezze[i], 0.05 + 0.1 * i) << i;
  for (int32_t i = 1; i < kStairIntegerCells - 1; ++i)
    EXPECT_EQ(s.interi[i], 10 * i) << i;
  EXPECT_NEAR(s.angoli[0], 90.0, 1e-9);
  EXPECT_NEAR(s.angoli[1], -45.0, 1e-9);
  EXPECT_NEAR(s.angoli[2], 30.0, 1e-9);
  EXPECT_EQ(s.stair_height, 3.15);
}

// The arrays hold doubles even for integers, so reading has to convert. The fraction is dropped,
// neither rounded nor floored: 2.9 reads as 2, and -2.9 as -2 where floor would give -3.
TEST_F(StairSettings, StoredIntegersAreTruncatedTowardZero) {
  struct Case {
    double stored;
    int32_t read;
  };
  const Case cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {0.99, 0},
      {7.0, 7},
      // A damaged cell stops at the limits instead of making the conversion undefined.
      {1e12, std::numeric_limits<int32_t>::max()},
      {-1e12, std::numeric_limits<int32_t>::min()},
      {std::nan(""), 0},
  };
  ZR_ParamAccessor params = CommandAccessor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Three cells for three targets: stair_type, an entry of interi and level_by_length must all
    // convert by the same rule. The last one is not reduced to 0 or 1; a stored 7.0 reads as 7.
    params.SetArrayDouble("interi", 0, -1, c.stored);
    params.SetArrayDouble("interi", 3, -1, c.stored);
    params.SetArrayDouble("interi", 12, -1, c.stored);
    StairReadTypeSettings(params);
    EXPECT_EQ(StairTypeSettings.stair_type, c.read);
    EXPECT_EQ(StairTypeSettings.interi[3], c.read);
    EXPECT_EQ(StairTypeSettings.level_by_length, c.read);
  }
}

TEST_F(StairSettings, AMissingArrayLeavesItsErrorAndTheOthersAreWritten) {
  ZR_ParamAccessor params = CommandAccessor();
  // The new name is as long as the old one, nine characters, so strcpy stays inside the field.
  // With exact names the lookup of lunghezze now fails, while the record itself remains for the
  // last check.
  std::strcpy(params.RecordAt(params.Find("lunghezze"))->name, "lunghezzz");
  StairTypeSettings.lunghezze[0] = 4.0;
  StairTypeSettings.interi[1] = 3;
  StairTypeSettings.angoli[2] = 90.0;
  StairWriteTypeSettings(params);
  // The failed lookup still shows here because this accessor keeps its errors, yet it does not
  // stop the work: interi and angoli have received their values.
  EXPECT_EQ(params.error, ZR_ParamAccessor::NotFound);
  EXPECT_EQ(params.GetArrayDouble("interi", 1, -1), 3.0);
  EXPECT_NEAR(params.GetArrayDouble("angoli", 2, -1), 1.5707963267948966, 1e-15);
  // The renamed array still holds 0.0, so the 4.0 meant for lunghezze was not written to it under
  // its new name.
  EXPECT_EQ(params.GetArrayDouble("lunghezzz", 0, -1), 0.0);
}

// --- The selected stair --------------------------------------------------------------------------------

TEST_F(StairSettings, ReadingTheSelectedStair) {
  struct Case {
    const char* name;
    int stairs;           // stairs placed and selected
    bool refuseSelection;
    bool refuseMemo;
    bool onlyOne;
    bool showMessages;
    GSErrCode answer;
    const char* message;  // "" when none is shown
  };
  const GSErrCode noMemory = -7003;
  // An empty selection, too many stairs and an unreadable selection share one answer, while a
  // refused memo passes on the host's own code. showMessages changes only whether an alert
  // appears, never the answer.
  const Case cases[] = {
      {"none selected", 0, false, false, true, true, noMemory, "No Tremalto object selected"},
      {"none selected, silent", 0, false, false, true, false, noMemory, ""},
      {"two, only one allowed", 2, false, false, true, true, noMemory, "Please select only one Tremalto object!"},
      {"two, only one allowed, silent", 2, false, false, true, false, noMemory, ""},
      {"two allowed", 2, false, false, false, true, NoError, ""},
      {"a selection that cannot be read", 1, true, false, true, true, noMemory, "Unable to get selection information"},
      {"a selection that cannot be read, silent", 1, true, false, true, false, noMemory, ""},
      {"an object that cannot be read", 1, false, true, true, true, APIERR_BADID,
       "Unable to get selection information"},
      {"one stair", 1, false, false, true, true, NoError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<API_Elem_Head> heads;
    // Each stair gets its own height, 2.0 for the first and 3.0 for the second, so the ZZYZX of
    // 2.0 checked below tells which of two selected stairs was read: the first.
    for (int i = 0; i < c.stairs; ++i)
      heads.push_back(PlaceStair(part, [i](ZR_ParamAccessor& p) { p.SetDouble("ZZYZX", 2.0 + i); }).header);
    // Something else selected too: only objects of the stair part count.
    API_Element other{};
    other.header.typeID = APIElem::Line;
    other.header.layer = 1;
    other.line.endC = {1, 1};
    ASSERT_EQ(HostElementCreate(&other, nullptr), NoError);
    heads.push_back(other.header);
    Select(heads);
    // Refusals are set only now, after the elements are placed and selected, so that they meet the
    // call under test and not the preparation.
    if (c.refuseSelection)
      HostCore::RefuseOperation("HostSelectionGet", APIERR_REFUSED);
    if (c.refuseMemo)
      HostCore::RefuseOperation("HostElementMemoGet", APIERR_BADID);

    // Taken after the preparation, so the count covers only what StairReadSelected allocates and
    // what this test frees.
    const int64_t blocks = LiveBlockCount();
    const std::size_t journalled = HostCore::JournalLines().size();
    API_Element element{};
    API_ElementMemo memo{};
    EXPECT_EQ(StairReadSelected(element, memo, part, c.showMessages, c.onlyOne), c.answer);
    const std::vector<std::string> alerts = AlertsSince(journalled);
    if (c.message[0] == '\0') {
      // alerts.front() is harmless on an empty vector here: the streamed text is evaluated only
      // when the expectation fails, and then there is at least one alert.
      EXPECT_TRUE(alerts.empty()) << alerts.front();
    } else {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_NE(alerts[0].find(c.message), std::string::npos) << alerts[0];
    }
    // On success the memo belongs to the caller, who has to free it. On failure its params must be
    // null, so a caller has nothing to free on that path.
    if (c.answer == NoError) {
      EXPECT_EQ(element.header.guid, heads[0].guid);
      ZR_ParamAccessor params(memo.params, true, true);
      EXPECT_EQ(params.count, 201);
      EXPECT_EQ(params.GetDouble("ZZYZX"), 2.0);
      HostElementMemoFree(&memo);
    } else {
      EXPECT_EQ(memo.params, nullptr);
    }
    EXPECT_EQ(LiveBlockCount(), blocks) << "blocks leaked";
    // A refusal that this case did not use up must not reach the next one.
    HostCore::ClearRefusals();
    // The list holds the line too, so it is deleted with the stairs and the next case starts
    // without leftovers from this one.
    for (const API_Elem_Head& head : heads)
      ZR_DeleteElement(head);
  }
}

// --- Point input ---------------------------------------------------------------------------------------

TEST_F(StairSettings, PointInputClearsTheRecordAndPromptsWithTheEntry) {
  API_GetPointType record;
  // Filled with nonzero bytes, so a field that StairInputPoint does not clear would show:
  // changeFilter and changeRefPoints must be false afterwards although nothing here sets them.
  std::memset(&record, 0x5A, sizeof(record));
  Script("click 1.5 -2\n");
  // The offset of the current language is added to the base id to reach that language's message
  // list; 18 is then the entry within it.
  const int16_t list = static_cast<int16_t>(kStairMessageList + ZR_LanguageOffset);
  ASSERT_EQ(StairInputPoint(nullptr, &record, list, 18), NoError);
  EXPECT_STREQ(record.prompt, "Please click on a node of the selected stair!");
  EXPECT_EQ(record.pos.x, 1.5);
  EXPECT_EQ(record.pos.y, -2.0);
  EXPECT_FALSE(record.changeFilter);
  EXPECT_FALSE(record.changeRefPoints);

  // A null record is answered with APIERR_MEMFULL instead of being written through.
  EXPECT_EQ(StairInputPoint(nullptr, nullptr, list, 18), APIERR_MEMFULL);

  const std::size_t journalled = HostCore::JournalLines().size();
  // A cancelled input passes on the host's code and shows no alert, as the user chose to stop and
  // nothing failed.
  Script("cancel\n");
  EXPECT_EQ(StairInputPoint(nullptr, &record, list, 11), APIERR_CANCEL);
  EXPECT_TRUE(AlertsSince(journalled).empty());
}

// --- Zoom ----------------------------------------------------------------------------------------------

// The last zoom box the host journalled; false when none since `from`.
bool ZoomedTo(std::size_t from, API_Box& box) {
  const std::vector<std::string>& lines = HostCore::JournalLines();
  // Searches from the newest line back, so the last zoom wins. The index is compared before it is
  // lowered, so the body sees size - 1 down to from and an unsigned index never wraps inside it.
  // Only a line that yields all four numbers counts.
  for (std::size_t i = lines.size(); i-- > from;)
    if (std::sscanf(lines[i].c_str(), "plan zoomed to %lf %lf %lf %lf", &box.xMin, &box.yMin, &box.xMax,
                    &box.yMax) == 4)
      return true;
  return false;
}

bool RedrawnSince(std::size_t from) {
  const std::vector<std::string>& lines = HostCore::JournalLines();
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i] == "plan redrawn")
      return true;
  return false;
}

// A stair of the given flights: left and right nodes of each, in the object's own frame.
struct Flight {
  std::vector<API_Coord> left;
  std::vector<API_Coord> right;
};

// Lays the flights out as the object stores them: nodes has a row per node and four columns per
// flight, left x, left y, right x, right y. The right y of the third flight (f = 2) thus goes into
// column 11. The sides have separate counts, enne for the left and enne2 for the right.
void WriteFlights(ZR_ParamAccessor& p, const std::vector<Flight>& flights) {
  p.SetDouble("flight_number", static_cast<double>(flights.size()));
  for (int32_t f = 0; f < static_cast<int32_t>(flights.size()); ++f) {
    p.SetArrayDouble("enne", f, -1, static_cast<double>(flights[f].left.size()));
    p.SetArrayDouble("enne2", f, -1, static_cast<double>(flights[f].right.size()));
    for (int32_t r = 0; r < static_cast<int32_t>(flights[f].left.size()); ++r) {
      p.SetArrayDouble("nodes", r, 4 * f, flights[f].left[r].x);
      p.SetArrayDouble("nodes", r, 4 * f + 1, flights[f].left[r].y);
    }
    for (int32_t r = 0; r < static_cast<int32_t>(flights[f].right.size()); ++r) {
      p.SetArrayDouble("nodes", r, 4 * f + 2, flights[f].right[r].x);
      p.SetArrayDouble("nodes", r, 4 * f + 3, flights[f].right[r].y);
    }
  }
}

TEST_F(StairSettings, ZoomCoversTheNodesThatCountWithItsMargins) {
  struct Case {
    const char* name;
    std::vector<Flight> flights;
    API_Coord pos;
    double angle;
    bool mirrored;
    API_Box nodes;  // the box of the nodes that count, in the plan
  };
  // Traced through the mirrored case, node (1, 3) becomes (-1, 3) when mirrored, (-3, -1) after
  // the quarter turn and (2, 0) once moved by (5, 1), which is the lower left corner of the
  // expected box.
  const double quarter = 1.5707963267948966;
  // In the case of three flights the last one ends in (-1, 3) and (2, 4). Nothing follows it, so
  // these two count and give the box its x from -1 to 2 and its top at 4, while the 40s and 50s of
  // the earlier flights do not.
  const Case cases[] = {
      // Every node of a single flight counts, its last left and right nodes too.
      {"one flight",
       {{{{0, 0}, {0, 1}, {-2, 2}}, {{1, 0}, {1, 1}, {1, 5}}}},
       {0, 0},
       0.0,
       false,
       {-2, 0, 1, 5}},
      // The last node of each earlier flight's sides is the next flight's first: it does not count,
      // so a stray value there leaves the box alone.
      {"three flights",
       {{{{0, 0}, {0, 1}, {50, 50}}, {{1, 0}, {1, 1}, {-50, -50}}},
        {{{0, 1}, {0, 2}, {40, 40}}, {{1, 1}, {1, 2}, {-40, 40}}},
        {{{0, 2}, {-1, 3}}, {{1, 2}, {2, 4}}}},
       {0, 0},
       0.0,
       false,
       {-1, 0, 2, 4}},
      // Mirrored (x negated), turned a quarter counter-clockwise, then moved: (x, y) -> (5 - y, 1 - x).
      {"mirrored and rotated",
       {{{{0, 0}, {0, 3}}, {{1, 0}, {1, 3}}}},
       {5, 1},
       quarter,
       true,
       {2, 0, 5, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Flight>& flights = c.flights;
    const API_Element stair =
        PlaceStair(part, [&flights](ZR_ParamAccessor& p) { WriteFlights(p, flights); }, c.pos, c.angle, c.mirrored);
    API_ElementMemo memo{};
    ASSERT_EQ(HostElementMemoGet(&stair.header.guid, &memo, APIMemoMask_AddPars), NoError);
    ZR_ParamAccessor params(memo.params, true, true);
    const std::size_t journalled = HostCore::JournalLines().size();
    StairZoomToObject(stair, params);
    // Freed only after the zoom, because params reads the list inside this memo, and before the
    // next fatal assertion, which would otherwise leave the test with the memo still held.
    HostElementMemoFree(&memo);

    API_Box box{};
    ASSERT_TRUE(ZoomedTo(journalled, box));
    // Margins are a tenth of the width and a fifth of the height on each side. The single flight's
    // box is 3 wide and 5 high, so the zoom runs from -2.3 to 1.3 in x and from -1 to 6 in y.
    const double w = c.nodes.xMax - c.nodes.xMin, h = c.nodes.yMax - c.nodes.yMin;
    EXPECT_NEAR(box.xMin, c.nodes.xMin - 0.1 * w, 1e-4);
    EXPECT_NEAR(box.xMax, c.nodes.xMax + 0.1 * w, 1e-4);
    EXPECT_NEAR(box.yMin, c.nodes.yMin - 0.2 * h, 1e-4);
    EXPECT_NEAR(box.yMax, c.nodes.yMax + 0.2 * h, 1e-4);
    EXPECT_TRUE(RedrawnSince(journalled));
  }
}

TEST_F(StairSettings, ThePlanIsRedrawnOnlyAfterAZoomTheHostAccepted) {
  const API_Element stair = PlaceStair(part, [](ZR_ParamAccessor&) {});
  ZR_ParamAccessor params = CommandAccessor();
  // The refusal serves for one zoom: the second call below goes through without anything being
  // cleared in between.
  HostCore::RefuseOperation("ZOOM", APIERR_REFUSED);
  std::size_t journalled = HostCore::JournalLines().size();
  StairZoomToObject(stair, params);
  EXPECT_FALSE(RedrawnSince(journalled));

  // Counts beyond the arrays (a damaged object) stop at the arrays' ends.
  params.SetDouble("flight_number", 1e9);
  // Counts of both kinds of damage, one far above the rows of nodes and one below zero, besides a
  // flight number that no array could hold.
  params.SetArrayDouble("enne", 9, -1, 1e9);
  params.SetArrayDouble("enne2", 3, -1, -5);
  journalled = HostCore::JournalLines().size();
  StairZoomToObject(stair, params);
  API_Box box{};
  EXPECT_TRUE(ZoomedTo(journalled, box));
  EXPECT_TRUE(RedrawnSince(journalled));
  // This accessor keeps errors, so NoError at the end covers everything done through it since the
  // start, both zooms included.
  EXPECT_EQ(params.error, ZR_ParamAccessor::NoError);
}

// --- The saved-settings section ------------------------------------------------------------------------

TEST_F(StairSettings, TheSettingsSectionTakesThePartsDescriptionsAndIsMarkedSaved) {
  ZR_ParamAccessor own = Defaults(part);
  // The object's list: descriptions of its own, not yet marked as saved settings.
  const char16_t changed[] = u"changed";
  // The copy takes the whole array with its terminating null, eight char16_t, so the old
  // description cannot show through behind the new one.
  for (const char* name : {"A", "nodes", "hand_h"})
    std::memcpy(own.RecordAt(own.Find(name))->uDescname, changed, sizeof(changed));
  API_ElementMemo memo{};
  // The memo only borrows the list. It is not freed in this test, and own goes on reading the same
  // records after the call.
  memo.params = own.params;

  ZR_List<ZR_LibPartSection> sections;
  ASSERT_TRUE(ZR_GetLibPartSections(part, sections));
  const int32_t before = sections.GetCount();
  ASSERT_TRUE(StairPrepareSettingsSection(memo, part, sections));
  for (const char* name : {"A", "nodes", "hand_h"})
    EXPECT_NE(ZR_String(own.RecordAt(own.Find(name))->uDescname).GetText(), std::string("changed")) << name;
  // An actual text from the part is expected here, so merely blanking the description would not
  // do.
  EXPECT_STREQ(ZR_String(own.RecordAt(own.Find("hand_h"))->uDescname).GetText(), "H");
  EXPECT_EQ(own.GetDouble("nascosto"), 1.0);

  // The parameter section is replaced by a copy of the object's list.
  ASSERT_EQ(sections.GetCount(), before);
  int32_t pard = -1;
  for (int32_t i = 0; i < sections.GetCount(); ++i)
    if (sections[i].IsParamSection())
      pard = pard < 0 ? i : -2;
  ASSERT_GE(pard, 0) << "one parameter section";
  ZR_ParamAccessor stored(sections[pard].data, true, true);
  // The section needs a list of its own; if it shared the object's, freeing one would leave the
  // other with a dangling list.
  EXPECT_NE(stored.params, own.params);
  EXPECT_EQ(stored.count, 201);
  // The copy carries the mark as well, so nascosto has to be set before the list is copied into
  // the section.
  EXPECT_EQ(stored.GetDouble("nascosto"), 1.0);
}

TEST_F(StairSettings, APartWithoutParameterSectionChangesNothing) {
  ZR_ParamAccessor own = Defaults(part);
  API_ElementMemo memo{};
  memo.params = own.params;
  ZR_List<ZR_LibPartSection> sections;
  ASSERT_TRUE(ZR_GetLibPartSections(part, sections));
  const int32_t before = sections.GetCount();
  // The sections passed in are real, but the part index lies far past the one just added. The
  // answer must be false, with nascosto still 0.0: the object is not marked when the section
  // cannot be prepared.
  EXPECT_FALSE(StairPrepareSettingsSection(memo, part + 1000, sections));
  EXPECT_EQ(sections.GetCount(), before);
  EXPECT_EQ(own.GetDouble("nascosto"), 0.0);

  // A "nascosto" that is not a single number is left as it is.
  own.RecordAt(own.Find("nascosto"))->typeID = API_ParT_CString;
  own.RecordAt(own.Find("nascosto"))->value.uStr[0] = u'\0';
  // The answer stays true: a nascosto of another type costs only the mark, not the section.
  EXPECT_TRUE(StairPrepareSettingsSection(memo, part, sections));
  EXPECT_EQ(own.RecordAt(own.Find("nascosto"))->value.uStr[0], u'\0');
}

// --- Host defaults -------------------------------------------------------------------------------------

TEST_F(StairSettings, StoryHeightIsTheStepToTheStoryAbove) {
  struct Case {
    const char* name;
    std::vector<double> levels;  // stories 0, 1, ...
    int16_t current;
    bool refused;
    double height;
  };
  // The height is the next level minus the current one, 6.0 - 3.2 = 2.8 on the middle floor.
  // Without a story above, with a step of 0 or -1, or with the request refused, it is 3.0, so
  // callers always get a positive height from these cases.
  const Case cases[] = {
      {"ground floor", {0.0, 3.2, 6.0}, 0, false, 3.2},
      {"middle floor", {0.0, 3.2, 6.0}, 1, false, 2.8},
      {"top floor", {0.0, 3.2, 6.0}, 2, false, 3.0},
      {"a single story", {0.0}, 0, false, 3.0},
      {"stories at one level", {0.0, 0.0}, 0, false, 3.0},
      {"a story above lying lower", {0.0, -1.0}, 0, false, 3.0},
      {"the request refused", {0.0, 3.2}, 0, true, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<HostCore::Views::Story> stories;
    for (std::size_t i = 0; i < c.levels.size(); ++i)
      stories.push_back({static_cast<int16_t>(i), c.levels[i], "story"});
    HostCore::Views::SetStories(stories);
    ASSERT_TRUE(HostCore::Views::SetCurrentStory(c.current));
    if (c.refused)
      HostCore::RefuseOperation("GSTO", APIERR_REFUSED);
    const int64_t blocks = LiveBlockCount();
    EXPECT_NEAR(StairStoryHeight(), c.height, 1e-12);
    // Whatever the request allocated must be given back on every path, the refused one and the
    // fallback to 3.0 included.
    EXPECT_EQ(LiveBlockCount(), blocks);
  }
}

TEST_F(StairSettings, ArcSegmentsAreTheHostsOrSix) {
  EXPECT_EQ(StairDefaultArcSegments(), 12);  // the stand-in's own count
  // After a refusal the answer falls back to six; the 12 from the call before is not remembered.
  HostCore::RefuseOperation("GMWA", APIERR_REFUSED);
  EXPECT_EQ(StairDefaultArcSegments(), 6);
  EXPECT_FALSE(merge_flights);
}

}  // namespace
