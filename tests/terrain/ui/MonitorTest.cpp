// The terrain monitor: the user's edits with the host's own tools reach it as series of notifications;
// its reactions run in their fixed order (seen through a recording double), and in the host a plateau
// group follows the deletion of its result, undone by one step.
#include <map>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "tests/terrain/model/TerrainProject.h"
#include "terrain/tools/TerrainMonitor.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/ui/TerrainStartup.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainPalette.h"

namespace {

// Records every reaction with the code and the heads it got; answers false at the reaction named in
// `failAt`, and can set the skirt flag from the terrain's reaction.
class RecordingReactions : public EditReactions {
public:
  // One reaction as it was called. The heads are reduced to their GUIDs, copied out of the list,
  // so a test can compare them after the series is over and the list is gone.
  struct Call {
    std::string name;
    int32_t code;
    std::vector<API_Guid> heads;
  };
  std::vector<Call> calls;
  // Compared as text with the reaction's name. Left empty it matches none, so the whole chain
  // runs.
  std::string failAt;
  bool correctSkirt = false;
  // For each head the terrain's reaction got: the parent found for it (null GUID when none).
  std::vector<API_Guid> parentsFound;
  // Index for index with parentsFound: the parent's mesh level cut to an integer, or -1 when no
  // parent was found. A level of -1 would look the same as a missing parent, so tests should use
  // other levels.
  std::vector<int32_t> parentLevels;

  // Shared by the overrides below: it logs the call first and only then answers, so the reaction
  // that fails is itself in the list. Only the name in failAt gives false.
  bool Note(const char* name, int32_t code, ZR_List<API_Elem_Head>& heads) {
    Call call{name, code, {}};
    for (int32_t i = 0; i < heads.GetCount(); ++i)
      call.heads.push_back(heads[i].guid);
    calls.push_back(call);
    return failAt != name;
  }
  bool Roads(int32_t c, ZR_List<API_Elem_Head>& h) override { return Note("roads", c, h); }
  bool RoadSections(int32_t c, ZR_List<API_Elem_Head>& h) override { return Note("sections", c, h); }
  bool Plateaus(int32_t c, ZR_List<API_Elem_Head>& h) override { return Note("plateaus", c, h); }
  bool Sidewalks(int32_t c, ZR_List<API_Elem_Head>& h) override { return Note("sidewalks", c, h); }
  bool ContourLines(int32_t c, ZR_List<API_Elem_Head>& h) override { return Note("contours", c, h); }
  bool Buildings(int32_t c, ZR_List<API_Elem_Head>& h) override { return Note("buildings", c, h); }
  bool Basins(int32_t c, ZR_List<API_Elem_Head>& h) override { return Note("basins", c, h); }
  bool Walls(int32_t c, ZR_List<API_Elem_Head>& h) override { return Note("walls", c, h); }
  bool RetainingWalls(int32_t c, ZR_List<API_Elem_Head>& h) override { return Note("retaining", c, h); }
  // The parents are looked up here, while the lookup handed in is at hand, and kept in the order
  // of the heads. This happens before Note answers, so they are recorded even when failAt is
  // "terrain".
  bool Terrain(int32_t c, ZR_List<API_Elem_Head>& h, const ParentLookup& parents, TerrainEditState& state) override {
    for (int32_t i = 0; i < h.GetCount(); ++i) {
      const API_Element* parent = parents.Find(h[i].guid);
      parentsFound.push_back(parent != nullptr ? parent->header.guid : API_Guid{});
      parentLevels.push_back(parent != nullptr ? static_cast<int32_t>(parent->mesh.level) : -1);
    }
    if (correctSkirt)
      state.skirtCorrected = true;
    return Note("terrain", c, h);
  }
  // Returns nothing, so Note's answer is dropped: naming "points" in failAt makes no reaction
  // report a failure.
  void SurveyPoints(int32_t c, ZR_List<API_Elem_Head>& h, const ParentLookup&) override { Note("points", c, h); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& call : calls)
      names.push_back(call.name);
    return names;
  }
};

// The full order expected of the monitor. Tests compare with it whole or with its beginning up to
// a failing name, so a reaction added to the chain needs its name here at the right place, and the
// same name in its override.
const std::vector<std::string> kChain = {"roads",     "sections", "plateaus",  "sidewalks", "contours", "buildings",
                                         "basins",    "walls",    "retaining", "terrain",   "points"};

class TerrainMonitorTest : public TerrainProject {
protected:
  // The monitor, the palette and the command manager are globals that outlive a test, so each is
  // put back to its start before the handlers are installed. The default reactions are set here; a
  // test that wants the recorder switches to it later, usually after its own elements are made.
  void SetUp() override {
    TerrainProject::SetUp();
    TerrainPalette.Reset();
    SetCommandManager(nullptr);
    TheTerrainMonitor.reactions = &DefaultEditReactions();
    TheTerrainMonitor.Reset();
    ASSERT_EQ(TerrainInstallHandlers(), NoError);
  }
  // The recorder is a member of the fixture and dies with it, while the monitor is global: without
  // this line its pointer would outlast the object it points to. It is reset before the base class
  // cleans up, so anything that cleanup notifies does not reach the recorder.
  void TearDown() override {
    TheTerrainMonitor.reactions = &DefaultEditReactions();
    TerrainProject::TearDown();
  }

  static void Observe(const API_Element& element) { EXPECT_EQ(HostElementObserve(&element.header, 0), NoError); }
  // Replaces the selection: the old one is cleared in the database first, then the items are
  // passed through the API call. The handle belongs to this helper and is released after the call.
  static void Select(std::initializer_list<const API_Element*> elements) {
    std::vector<API_Neig> items;
    for (const API_Element* e : elements) {
      API_Neig n{};
      n.neigID = APINeig::FromElemType(e->header.typeID);
      n.guid = e->header.guid;
      items.push_back(n);
    }
    HostCore::ElementDatabase::Instance().Selection().clear();
    GSHandle h = reinterpret_cast<GSHandle>(HandleOf(items));
    EXPECT_EQ(HostSelectionSet(h, static_cast<int32_t>(items.size()), true), NoError);
    BMKillHandle(&h);
  }
  // Runs the script to its last line before returning, so a test can look at the recorder, the
  // alerts and the journal right after it.
  static void Play(const std::string& text) {
    HostCore::SetScript(HostCore::ParseScript(text));
    HostCore::ScriptLine line;
    while (HostCore::NextScriptLine(line))
      HostCore::PlayScriptLine(line);
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& alert : DGHost::Alerts())
      texts.push_back(alert.largeText);
    return texts;
  }
  // The add-on's own creations, as a tool makes them: the reactions leave them alone.
  static Group OwnGroup(int32_t kind, const API_Element& terrain, double level) {
    // Marks the creation as the add-on's own. The flag is not lowered here; the plateau test
    // checks that it is down again once the group has been made.
    SelfEditFlag = true;
    return MakeGroup(kind, &terrain, level);
  }
  // A wall object tied to its terrain by a kind 15 tag alone. The step is closed at the end so
  // that the wall's creation is not part of the series that the test's first edit starts.
  static API_Element RetainingWall(const API_Element& terrain) {
    SelfEditFlag = true;
    API_Element wall = Object("GD3_RETAINING_WALL", [](ZR_ParamAccessor&) {});
    ElementTag tag;
    tag.terrainLink = ZR_GuidToString(terrain.header.guid);
    EXPECT_TRUE(tag.Write(15, wall.header));
    HostCore::ElementDatabase::Instance().CloseAnyStep();
    return wall;
  }

  RecordingReactions recorder;
};

// Elevating one observed terrain must pass through the whole chain with code 4 and a single head.
// The same edit is then repeated with a failure at the first reaction, in the middle and at the
// terrain.
TEST_F(TerrainMonitorTest, ReactionsRunInOrderAndStopAtTheFirstFailureWithTheStepClosed) {
  const API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0});
  Observe(terrain);
  TheTerrainMonitor.reactions = &recorder;
  Select({&terrain});
  Play("edit elevate 1\n");
  EXPECT_EQ(recorder.Names(), kChain);
  for (const auto& call : recorder.calls) {
    EXPECT_EQ(call.code, 4) << call.name;
    ASSERT_EQ(call.heads.size(), 1u) << call.name;
  }

  for (const std::string& failAt : {std::string("roads"), std::string("basins"), std::string("terrain")}) {
    recorder.calls.clear();
    recorder.failAt = failAt;
    // The journal's length before the edit: only lines written after it count, or the close of an
    // earlier step would satisfy the check.
    const std::size_t closes = HostCore::JournalLines().size();
    Play("edit elevate 1\n");
    // The + 1 keeps the failing reaction itself. For "basins", at index 6, seven names are
    // expected, "roads" to "basins".
    std::vector<std::string> expected(kChain.begin(), std::find(kChain.begin(), kChain.end(), failAt) + 1);
    EXPECT_EQ(recorder.Names(), expected) << failAt;  // the survey points only after a terrain that answered true
    bool closed = false;
    for (std::size_t i = closes; i < HostCore::JournalLines().size(); ++i)
      closed = closed || HostCore::JournalLines()[i].rfind("undo close", 0) == 0;
    EXPECT_TRUE(closed) << failAt;
  }
}

TEST_F(TerrainMonitorTest, DeletionsGoUnfilteredForeignElementsAreFilteredOutAndDuplicatesStay) {
  const API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0});
  // The same kind of element as the terrain, but made with a last argument of 0: the monitor
  // leaves it out of a change and keeps it in a deletion.
  const API_Element foreign = Mesh(20, 0, 10, {0, 0, 0, 0}, 0);
  Observe(terrain);
  Observe(foreign);
  TheTerrainMonitor.reactions = &recorder;

  // Changed: only the terrain stays, its head read afresh.
  Select({&terrain, &foreign});
  Play("edit set level 2\n");
  ASSERT_EQ(recorder.calls.size(), kChain.size());
  EXPECT_EQ(recorder.calls[0].code, 3);
  ASSERT_EQ(recorder.calls[0].heads.size(), 1u);
  EXPECT_EQ(recorder.calls[0].heads[0], terrain.header.guid);
  // The edit set level 2, yet the parent still has 0: the lookup gives the element as it was
  // before the series.
  EXPECT_EQ(recorder.parentLevels, std::vector<int32_t>{0});  // the terrain before the change

  // Foreign only: every reaction gets an empty list.
  recorder.calls.clear();
  Select({&foreign});
  Play("edit set level 3\n");
  ASSERT_EQ(recorder.calls.size(), kChain.size());
  for (const auto& call : recorder.calls)
    EXPECT_TRUE(call.heads.empty()) << call.name;

  // An element notified twice in one series is listed twice.
  recorder.calls.clear();
  // Calls the handler directly, since the point is two notifications of one element in one series:
  // -1 opens the series, -2 ends it, and the reactions run at that end.
  TerrainHandleElementEvent(-1, nullptr);
  TerrainHandleElementEvent(1, &terrain.header);
  TerrainHandleElementEvent(1, &terrain.header);
  TerrainHandleElementEvent(-2, nullptr);
  ASSERT_FALSE(recorder.calls.empty());
  EXPECT_EQ(recorder.calls[0].heads.size(), 2u);

  // Deleted: nothing is read, every reaction gets the heads as notified, with code 5.
  recorder.calls.clear();
  Select({&terrain, &foreign});
  Play("edit delete\n");
  ASSERT_EQ(recorder.calls.size(), kChain.size());
  for (const auto& call : recorder.calls) {
    EXPECT_EQ(call.code, 5);
    EXPECT_EQ(call.heads.size(), 2u) << call.name;
  }
}

// Deletions a command of the add-on made itself (and noted as its own) call for no reaction and no step
// of the monitor's; a series that deletes anything else besides goes through the whole chain.
TEST_F(TerrainMonitorTest, TheAddOnsOwnDeletionsAloneCallForNoReaction) {
  // Neither mesh is really deleted; the handler is only told so with code 5. That is why the same
  // slab can serve for both cases and again after them.
  const API_Element slab = Mesh(0, 0, 10, {0, 0, 0, 0});
  const API_Element other = Mesh(20, 0, 10, {0, 0, 0, 0});
  TheTerrainMonitor.reactions = &recorder;
  struct Case {
    const char* name;
    std::vector<const API_Element*> deleted;
    bool reacted;
  } cases[] = {{"own alone", {&slab}, false}, {"own and another", {&slab, &other}, true}};
  for (const Case& c : cases) {
    recorder.calls.clear();
    // Needed anew for each case, because the note lasts for one series only. The last part of the
    // test leaves it out on purpose and expects the full chain.
    NoteOwnDeletion(slab.header.guid);
    const std::size_t mark = HostCore::JournalLines().size();
    TerrainHandleElementEvent(-1, nullptr);
    for (const API_Element* e : c.deleted)
      TerrainHandleElementEvent(5, &e->header);
    TerrainHandleElementEvent(-2, nullptr);
    EXPECT_EQ(recorder.Names(), c.reacted ? kChain : std::vector<std::string>{}) << c.name;
    bool opened = false;
    // Looks only at journal lines from the mark on, since making the meshes may have left steps of
    // its own.
    for (std::size_t i = mark; i < HostCore::JournalLines().size(); ++i)
      opened = opened || HostCore::JournalLines()[i].rfind("undo open", 0) == 0;
    EXPECT_EQ(opened, c.reacted) << c.name;
  }
  // Forgotten at the end of the series: the same element deleted again later is the user's.
  recorder.calls.clear();
  TerrainHandleElementEvent(-1, nullptr);
  TerrainHandleElementEvent(5, &slab.header);
  TerrainHandleElementEvent(-2, nullptr);
  EXPECT_EQ(recorder.Names(), kChain);
}

// Parents must be matched by GUID, not by position: the new terrain has none, so with two heads in
// the series a lookup by index could give one element the other's parent.
TEST_F(TerrainMonitorTest, ParentsAreFoundByGuidInASeriesMixingNewAndChangedElements) {
  const API_Element changed = Mesh(0, 0, 10, {0, 0, 0, 0});
  Observe(changed);
  TheTerrainMonitor.reactions = &recorder;
  // One step of an add-on: a new terrain, then a change of the observed one.
  ASSERT_EQ(HostUndoOpen("Mixed"), NoError);
  API_Element fresh{};
  fresh.header.typeID = APIElem::Mesh;
  fresh.mesh.poly = {5, 1, 0};
  API_ElementMemo memo{};
  // Polygon coordinates count from 1, so entry 0 is a filler and the fifth point repeats the first
  // to close the outline. That gives the 5 coordinates and 1 contour set in poly, and the 5 that
  // ends the contour in pends; the levels have the same six entries.
  memo.coords = HandleOf(std::vector<API_Coord>{{}, {30, 0}, {30, 5}, {35, 5}, {35, 0}, {30, 0}});
  memo.pends = HandleOf(std::vector<int32_t>{0, 5});
  memo.meshPolyZ = HandleOf(std::vector<double>{0, 0, 0, 0, 0, 0});
  ASSERT_EQ(HostElementCreate(&fresh, &memo), NoError);
  HostElementMemoFree(&memo);
  ElementTag freshTag;
  ASSERT_TRUE(freshTag.Write(4, fresh.header));
  API_Element lifted = changed;
  lifted.mesh.level = 7;
  // With the mask only the level is changed, from 0 to 7; the 0 is what the parent must show
  // below.
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, mesh, level);
  ASSERT_EQ(HostElementChange(&lifted, &mask, nullptr, 0, false), NoError);
  ASSERT_EQ(HostUndoClose(), NoError);
  ASSERT_FALSE(recorder.calls.empty());
  std::map<std::string, int32_t> levelOf;
  // The last call is the survey points', while the parents were recorded in the terrain's. The
  // indices below only hold if both got the same heads in the same order; the size check guards
  // the first half of that.
  const auto& heads = recorder.calls.back().heads;
  ASSERT_EQ(heads.size(), recorder.parentLevels.size());
  for (std::size_t i = 0; i < heads.size(); ++i) {
    if (heads[i] == fresh.header.guid) {
      EXPECT_EQ(recorder.parentsFound[i], (API_Guid{})) << "a new element has no parent";
    }
    if (heads[i] == changed.header.guid) {
      EXPECT_EQ(recorder.parentsFound[i], changed.header.guid);
      EXPECT_EQ(recorder.parentLevels[i], 0);
    }
  }
}

TEST_F(TerrainMonitorTest, ARetainingWallMovedAloneGivesMessage53UnlessStretchedAndASkirtCorrectionGives30) {
  const API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0});
  const API_Element wall = RetainingWall(terrain);
  Observe(terrain);
  Observe(wall);
  const std::string m53 = "Editing of the retaining walls does not give the required result!";
  const std::string m30 =
      "To correctly manage the skirt of the terrain it must be visible. The setting has therefore been modified.";

  // Alerts are counted from here, and each step below states the total it expects, so a message
  // too many is noticed at the step that caused it.
  const std::size_t before = Messages().size();
  Select({&wall});
  Play("edit move 1 0\n");
  ASSERT_EQ(Messages().size(), before + 1);
  EXPECT_EQ(Messages().back(), m53);

  // No new selection: the stretch acts on the wall selected above. The total stays at before + 1,
  // so a stretch brings no message.
  Play("edit stretch 0 0 1 0\n");
  EXPECT_EQ(Messages().size(), before + 1);

  Select({&wall, &terrain});  // moved together with its terrain
  Play("edit move 1 0\n");
  EXPECT_EQ(Messages().size(), before + 1);

  // The double reports a skirt correction and gives no message itself, so what appears comes from
  // the monitor. The wall is moved alone again, which gave 53 above; now 30 takes its place.
  TheTerrainMonitor.reactions = &recorder;
  recorder.correctSkirt = true;
  Select({&wall});
  Play("edit move 1 0\n");
  EXPECT_EQ(Messages().back(), m30);
  EXPECT_EQ(Messages().size(), before + 2);  // and no 53 in the same series
}

// Converts one set of transformation values under each code, without the host. MIRR runs from the
// origin (10, 20) along the axis (0, 1) to (10, 21). ROTZ turns (11, 20) about the origin by
// cosine 0 and sine 1, a quarter turn, to (10, 21). RSIZ keeps a unit length, 10 to 11, beside its
// 2.5-fold, 10 to 12.5. STRE adds the displacement (2, 3) and leaves out the height 4. An unknown
// code is recorded as GENE with no points.
TEST_F(TerrainMonitorTest, TheEditRecordFollowsEachEditCode) {
  using HostOps::FourCC;
  API_ActTranPars t{};
  t.theDisp = {2, 3};
  t.theAxeVect = {0, 1};
  t.theOrigo = {10, 20};
  t.theCosSin = {0, 1};
  t.theDispZ = 4;
  t.theRatio = 2.5;
  struct Case {
    const char* code;
    const char* recorded;
    API_Coord3D origin, begin, end, end2;
  };
  const Case cases[] = {
      {"DRAG", "DRAG", {}, {}, {2, 3, 4}, {}},
      {"ELEV", "ELEV", {}, {}, {0, 0, 4}, {}},
      {"VSTR", "VSTR", {}, {}, {0, 0, 4}, {}},
      {"MIRR", "MIRR", {}, {10, 20, 0}, {10, 21, 0}, {}},
      {"ROTZ", "ROTZ", {10, 20, 0}, {11, 20, 0}, {10, 21, 0}, {}},
      {"RSIZ", "RSIZ", {}, {10, 20, 0}, {11, 20, 0}, {12.5, 20, 0}},
      {"STRE", "STRE", {}, {10, 20, 0}, {12, 23, 0}, {}},
      {"WHAT", "GENE", {}, {}, {}, {}},
  };
  auto same = [](const API_Coord3D& a, const API_Coord3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  for (const Case& c : cases) {
    // FourCC takes an array of five characters, but the table holds pointers, hence the cast. It
    // relies on each code being a literal of exactly four letters and its terminator; a shorter
    // one would be read past its end.
    t.typeID = FourCC(reinterpret_cast<const char(&)[5]>(*c.code));
    const API_EditPars e = TerrainMonitor::EditRecordOf(t);
    EXPECT_EQ(e.typeID, FourCC(reinterpret_cast<const char(&)[5]>(*c.recorded))) << c.code;
    EXPECT_EQ(e.withDelete, 1) << c.code;
    EXPECT_TRUE(same(e.origC, c.origin)) << c.code;
    EXPECT_TRUE(same(e.begC, c.begin)) << c.code;
    EXPECT_TRUE(same(e.endC, c.end)) << c.code;
    EXPECT_TRUE(same(e.endC2, c.end2)) << c.code;
    // DRAG and VSTR carry the height 4 in their end point only; ELEV alone also has it as its
    // elevation.
    EXPECT_EQ(e.elevation, std::string(c.code) == "ELEV" ? 4.0 : 0.0) << c.code;
  }
}

TEST_F(TerrainMonitorTest, TheEndOfASeriesEnablesThePaletteAndClearsTheSelfEditFlag) {
  TerrainPaletteOpen(7);
  ASSERT_NE(TerrainPalette.dialogId, 0);
  // Sets up the state a running command leaves, items disabled and the flag raised, so that the
  // empty series has something to restore.
  TerrainPalette.EnableItems(false);
  SelfEditFlag = true;
  TerrainHandleElementEvent(-1, nullptr);
  TerrainHandleElementEvent(-2, nullptr);  // nothing was recorded
  EXPECT_TRUE(DGIsItemEnabled(TerrainPalette.dialogId, 7));
  EXPECT_FALSE(SelfEditFlag);
  TerrainPaletteClose();
}

TEST_F(TerrainMonitorTest, DeletingAPlateausResultTakesItsCutAndFillAndOneUndoBringsAllBack) {
  const API_Element terrain = Mesh(0, 0, 20, {0, 0, 0, 0});
  const Group plateau = OwnGroup(7, terrain, -1.0);
  EXPECT_FALSE(SelfEditFlag);
  // Has the manager observe the elements made above, so that the user's deletion of the result is
  // notified to the monitor. The default reactions from SetUp do the work here, not the recorder.
  TheCommandManager().ObserveOwnElements();
  Select({&plateau.result});
  Play("edit delete\n");
  EXPECT_FALSE(Exists(plateau.result));
  EXPECT_FALSE(Exists(plateau.cut));
  EXPECT_FALSE(Exists(plateau.fill));
  // The monitor's own step joins the user's delete instead of standing alone. Otherwise the single
  // undo below would not bring back the result together with its cut and fill.
  EXPECT_TRUE(HostCore::JournalContains("joins \"User delete\""));
  Play("undo\n");
  EXPECT_TRUE(Exists(plateau.result));
  EXPECT_TRUE(Exists(plateau.cut));
  EXPECT_TRUE(Exists(plateau.fill));
}

}  // namespace
