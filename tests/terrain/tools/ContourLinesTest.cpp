// The contour-line object of a terrain: created from a dialog, changed item by item, placed again after
// a terrain change with the previous object's parameters, and the user's copies removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <regex>
#include <set>

#include "host/core/plan/PlanDrawing.h"
#include "host/core/script/Refusals.h"
#include "terrain/model/reactions/TerrainReactions.h"
#include "terrain/tools/ContourLines.h"
#include "tests/terrain/tools/TerrainOnSite.h"

namespace {

// The two dialogs as the user fills them in: the record the user leaves and the items marked changed.
class ScriptedContourUi : public ContourLineUi {
public:
  struct Call {
    bool showDepth;
    double lowest, highest;
    bool useTerrainOrRange, defaultsMode, force3D;
    uint16_t show3DIn;
  };
  bool ok = true;
  std::vector<std::pair<int16_t, double>> doubles;  // item, value
  std::vector<std::pair<int16_t, int16_t>> shorts;
  int32_t show3DOut = -1;  // -1: as it came
  std::vector<Call> calls;
  int32_t linkedCount = -1;

  void LinkedObjectsFound(int32_t count) override { linkedCount = count; }
  bool RunContourDialog(ContourLineSettings& s, uint8_t changed[kContourChangeCount], double lowest, double highest,
                        bool useTerrainAltitudes) override {
    calls.push_back({false, lowest, highest, useTerrainAltitudes, false, false, 0});
    return Fill(s, changed);
  }
  bool RunShowDepthDialog(ContourLineSettings& s, uint8_t changed[kContourChangeCount], double lowest, double highest,
                          bool useRange, bool defaultsMode, bool force3D, uint16_t& show3D) override {
    calls.push_back({true, lowest, highest, useRange, defaultsMode, force3D, show3D});
    if (show3DOut >= 0)
      show3D = static_cast<uint16_t>(show3DOut);
    return Fill(s, changed);
  }

  bool RunDrawDialog(ContourDrawSettings& s, uint8_t changed[5]) override {
    std::fill(changed, changed + 5, uint8_t{0});
    if (!ok)
      return false;
    s = drawAnswer;
    std::copy(std::begin(drawChanges), std::end(drawChanges), changed);
    return true;
  }
  ContourDrawSettings drawAnswer;
  uint8_t drawChanges[5] = {};

private:
  bool Fill(ContourLineSettings& s, uint8_t changed[kContourChangeCount]) {
    std::fill(changed, changed + kContourChangeCount, uint8_t{0});
    if (!ok)
      return false;
    for (const auto& [item, value] : doubles) {
      s.SetDouble(item, value);
      changed[item] = 1;
    }
    for (const auto& [item, value] : shorts) {
      s.SetShort(item, value);
      changed[item] = 1;
    }
    return true;
  }
};

class ContourLines : public TerrainOnSite {
protected:
  void SetUp() override {
    TerrainOnSite::SetUp();
    manager.contourLineSettings.SetDefaults();
  }
  int32_t Edit(const API_Element& terrain, bool showDepth) {
    ContourLineCls tool(manager, &ui);
    return tool.EditForTerrain(terrain.header, showDepth);
  }
  // The objects whose contour-line tag names the terrain.
  static std::vector<API_Element> ContourObjects(const API_Element& terrain) {
    std::vector<API_Element> out;
    for (const API_Element& object : Live(APIElem::Object)) {
      ElementTag tag;
      if (tag.ReadFromHead(5, object.header, false) &&
          std::string(tag.terrainLink.GetText()) == ZR_GuidToString(terrain.header.guid).GetText())
        out.push_back(object);
    }
    return out;
  }
  static API_Element OnlyContourObject(const API_Element& terrain) {
    const std::vector<API_Element> objects = ContourObjects(terrain);
    EXPECT_EQ(objects.size(), 1u);
    return objects.empty() ? API_Element{} : objects[0];
  }
  struct Params {
    API_ElementMemo memo{};
    ZR_ParamAccessor accessor;
    explicit Params(const API_Element& e) {
      EXPECT_EQ(ZR_GetElementMemoPart(&memo, Now(e)), NoError);
      accessor = ZR_ParamAccessor(memo.params, true, true);
    }
    ~Params() { HostElementMemoFree(&memo); }
    double Number(const char* name) { return accessor.GetDouble(name); }
    std::string Text(const char* name) { return accessor.GetString(name).GetText(); }
  };
  static bool Exists(const API_Element& e) {
    API_Element now{};
    return ZR_GetElementByGuid(&now, e.header.guid, e.header.typeID) == NoError;
  }
  static void SetParam(const API_Element& e, const char* name, double value) {
    API_Element now = Now(e);
    API_ElementMemo memo{};
    ASSERT_EQ(ZR_GetElementMemoPart(&memo, now), NoError);
    ZR_ParamAccessor(memo.params, true, true).SetDouble(name, value);
    ASSERT_EQ(ZR_ChangeElementMemo(&now, &memo), NoError);
    HostElementMemoFree(&memo);
  }

  ScriptedContourUi ui;
};

// A new object sits at the terrain box's minimum with A and B its size, tagged with the terrain's
// identity and GUID; the dialog decides the mode written.
TEST_F(ContourLines, ANewObjectCoversTheTerrainAndCarriesItsMode) {
  struct Case {
    bool showDepth;
    const char* modeParam;  // the one the mode writes, as 1
  };
  for (const Case c : {Case{false, "contour_line"}, Case{true, "gradiente"}}) {
    SCOPED_TRACE(c.showDepth ? "show depth" : "contour lines");
    const API_Element terrain = Terrain(c.showDepth ? 40.0 : 0.0);
    ui.calls.clear();
    ui.shorts = {{5, 7}};
    EXPECT_EQ(Edit(terrain, c.showDepth), 0);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.linkedCount, 0);
    EXPECT_DOUBLE_EQ(ui.calls[0].lowest, 98.0);
    EXPECT_DOUBLE_EQ(ui.calls[0].highest, 103.0);
    EXPECT_TRUE(ui.calls[0].useTerrainOrRange);
    if (c.showDepth) {
      EXPECT_TRUE(ui.calls[0].force3D);  // a terrain without object always shows its depth in 3D
    }

    const API_Element object = OnlyContourObject(terrain);
    EXPECT_DOUBLE_EQ(object.object.pos.x, c.showDepth ? 40.0 : 0.0);
    EXPECT_DOUBLE_EQ(object.object.pos.y, 0.0);
    EXPECT_DOUBLE_EQ(object.object.xRatio, 10.0);
    EXPECT_DOUBLE_EQ(object.object.yRatio, 10.0);
    EXPECT_STREQ(object.object.idText, "Glendomar 3.0");
    Params p(object);
    EXPECT_DOUBLE_EQ(p.Number("A"), 10.0);
    EXPECT_DOUBLE_EQ(p.Number("B"), 10.0);
    EXPECT_DOUBLE_EQ(p.Number(c.modeParam), 1.0);
    EXPECT_DOUBLE_EQ(p.Number("penna_2"), 7.0);
    EXPECT_DOUBLE_EQ(p.Number("IDterrain"), 0.0);
    EXPECT_EQ(p.Text("macro_name").substr(0, 2), "CL");
    EXPECT_EQ(p.Text("macro_name").size(), 45u);

    ElementTag terrainTag, objectTag;
    ASSERT_TRUE(terrainTag.ReadFromHead(4, terrain.header));
    ASSERT_TRUE(objectTag.ReadFromHead(5, object.header));
    EXPECT_STREQ(objectTag.terrainIdRef.GetText(), terrainTag.terrainId.GetText());
    EXPECT_TRUE(TerrainHasContourObject(terrain.header));
    EXPECT_EQ(manager.contourLineSettings.pen, 7);  // the dialog's record became the defaults
  }
}

// On an object made by Show depth, Contour lines writes only what the user changed, and sets
// "contour_line"; Show depth with nothing changed writes nothing at all.
TEST_F(ContourLines, AnExistingObjectTakesOnlyTheChangedItems) {
  const API_Element terrain = Terrain();
  ui.doubles = {{17, 95.0}};  // a depth setting of its own
  ASSERT_EQ(Edit(terrain, true), 0);
  const API_Element made = OnlyContourObject(terrain);

  ui.doubles = {{2, 0.5}};
  ui.shorts = {};
  manager.contourLineSettings.depthMax = 31.0;  // the defaults differ: they must not reach the object
  ASSERT_EQ(Edit(terrain, false), 0);
  EXPECT_EQ(ui.linkedCount, 1);
  EXPECT_FALSE(ui.calls.back().useTerrainOrRange);  // the object's own altitudes
  const API_Element object = OnlyContourObject(terrain);
  EXPECT_TRUE(ZR_GuidsEqual(object.header.guid, made.header.guid));
  {
    Params p(object);
    EXPECT_DOUBLE_EQ(p.Number("passo"), 0.5);
    EXPECT_DOUBLE_EQ(p.Number("quota_max_depth"), 95.0);
    EXPECT_DOUBLE_EQ(p.Number("contour_line"), 1.0);
    EXPECT_DOUBLE_EQ(p.Number("gradiente"), 1.0);
  }

  const int64_t stamp = Now(object).header.headerValue;
  ui.doubles = {};
  const std::size_t mark = Mark();
  ASSERT_EQ(Edit(terrain, true), 0);
  EXPECT_EQ(Now(object).header.headerValue, stamp);
  EXPECT_EQ(LinesSince(mark, "rebuild"), 0u);

  // Only the 3D check box changed: "gradiente" follows it.
  ui.show3DOut = 0;
  ASSERT_EQ(Edit(terrain, true), 0);
  EXPECT_EQ(ui.calls.back().show3DIn, 1);
  Params p(object);
  EXPECT_DOUBLE_EQ(p.Number("gradiente"), 0.0);
  EXPECT_DOUBLE_EQ(p.Number("passo"), 0.5);
}

TEST_F(ContourLines, CancelAndFailuresCloseTheStep) {
  const API_Element terrain = Terrain();
  ui.ok = false;
  std::size_t mark = Mark();
  EXPECT_EQ(Edit(terrain, false), 0);
  EXPECT_TRUE(ContourObjects(terrain).empty());
  EXPECT_EQ(LinesSince(mark, "undo close"), 1u);

  // A plain mesh is no terrain: 43.
  ui.ok = true;
  const API_Element plain = PlainMesh(40.0);
  mark = Mark();
  EXPECT_EQ(Edit(plain, false), 43);
  EXPECT_EQ(LinesSince(mark, "undo close"), 1u);

  // The object cannot be created: 43, nothing left behind.
  HostCore::RefuseOperation("HostElementCreate", APIERR_GENERAL);
  mark = Mark();
  EXPECT_EQ(Edit(terrain, false), 43);
  EXPECT_TRUE(ContourObjects(terrain).empty());
  EXPECT_FALSE(SelfEditFlag);
  EXPECT_EQ(LinesSince(mark, "undo close"), 1u);
}

// Placed again after a terrain change: the previous object's settings, element record and other
// parameters pass to the new one, which stands on the terrain's present box; the previous goes.
TEST_F(ContourLines, ARebuildTakesOverThePreviousObject) {
  const API_Element terrain = Terrain();
  ui.doubles = {{2, 0.25}};
  ui.shorts = {{3, 1}};
  ASSERT_EQ(Edit(terrain, false), 0);
  const API_Element previous = OnlyContourObject(terrain);
  SetParam(previous, "penna3D", 9);
  ZR_List<CalculationVolume> volumes;
  CalculationVolume v{};
  v.first = 40.0;
  v.second = 2.5;
  std::snprintf(v.identifier1, sizeof v.identifier1, "PLATEAU");
  volumes.Insert(v, -1);
  {
    API_Element now = Now(previous);
    API_ElementMemo memo{};
    ASSERT_EQ(ZR_GetElementMemoPart(&memo, now), NoError);
    ContourLineLP lp(5);
    lp.AttachMemoParams(memo, true, true);
    ASSERT_TRUE(lp.TransferVolumes(volumes, 1));
    ASSERT_EQ(ZR_ChangeElementMemo(&now, &memo), NoError);
    HostElementMemoFree(&memo);
  }

  struct Case {
    const char* name;
    bool newVolumes;
    double cut;
  };
  for (const Case c : {Case{"previous volumes", false, 40.0}, Case{"new volumes", true, 12.0}}) {
    SCOPED_TRACE(c.name);
    const API_Element before = OnlyContourObject(terrain);
    ZR_List<CalculationVolume> given;
    CalculationVolume g{};
    g.first = 12.0;
    std::snprintf(g.identifier1, sizeof g.identifier1, "NEW");
    given.Insert(g, -1);
    ASSERT_TRUE(ContourLinesRebuildForTerrain(terrain.header, c.newVolumes ? &given : nullptr));
    EXPECT_FALSE(Exists(before));
    const API_Element object = OnlyContourObject(terrain);
    EXPECT_EQ(object.header.layer, 1);
    Params p(object);
    EXPECT_DOUBLE_EQ(p.Number("passo"), 0.25);
    EXPECT_DOUBLE_EQ(p.Number("penna3D"), 9.0);
    EXPECT_DOUBLE_EQ(p.Number("contour_line"), 1.0);
    EXPECT_DOUBLE_EQ(p.Number("A"), 10.0);
    ZR_List<CalculationVolume> read;
    ContourLineLP lp(5);
    lp.AttachMemoParams(p.memo, true, true);
    ASSERT_TRUE(lp.TransferVolumes(read, 0));
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_DOUBLE_EQ(read[0].first, c.cut);
  }

  // A terrain without object gets one from the defaults.
  const API_Element bare = Terrain(40.0);
  ASSERT_TRUE(ContourLinesRebuildForTerrain(bare.header));
  Params p(OnlyContourObject(bare));
  EXPECT_DOUBLE_EQ(p.Number("scarpate"), 1.0);
  EXPECT_DOUBLE_EQ(p.Number("passo"), manager.contourLineSettings.step);
}

// When the previous object's parameters cannot be read, the previous object stays (with what the user
// set on it) and the new one goes; the caller hears of it.
TEST_F(ContourLines, AnUnreadablePreviousObjectIsKeptAndTheNewOneRemoved) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Edit(terrain, false), 0);
  const API_Element previous = OnlyContourObject(terrain);
  const std::size_t objects = Live(APIElem::Object).size();
  // The settings read passes, the take-over's read of the previous object fails.
  HostCore::RefuseOperationAfter("HostElementMemoGet", APIERR_GENERAL, 1);
  EXPECT_FALSE(ContourLinesRebuildForTerrain(terrain.header));
  EXPECT_TRUE(Exists(previous));
  EXPECT_TRUE(ZR_GuidsEqual(OnlyContourObject(terrain).header.guid, previous.header.guid));
  EXPECT_EQ(Live(APIElem::Object).size(), objects);
}

// A copy the user makes of a contour-line object is removed at once, its embedded part's name emptied
// before; other copied objects stay.
TEST_F(ContourLines, AUsersCopyIsDeleted) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Edit(terrain, false), 0);
  const API_Element object = OnlyContourObject(terrain);
  const API_Element plainObject = Made([] {
    return PlaceTerrainObject("GD3_BUILDING", [](ZR_ParamAccessor&) {});
  });
  const std::size_t before = Live(APIElem::Object).size();
  Select({object, plainObject});
  const std::size_t mark = Mark();
  Play("copy 30 0\n");
  EXPECT_EQ(Live(APIElem::Object).size(), before + 1);  // the building's copy only
  EXPECT_TRUE(Exists(object));
  EXPECT_EQ(ContourObjects(terrain).size(), 1u);
  // The copy's memo was emptied before it was deleted.
  const std::vector<std::string>& journal = HostCore::JournalLines();
  std::size_t change = 0, removal = 0;
  for (std::size_t i = mark; i < journal.size(); ++i) {
    if (change == 0 && journal[i].find("change") != std::string::npos && journal[i].find("Object") != std::string::npos)
      change = i;
    if (journal[i].find("delete") != std::string::npos)
      removal = i;
  }
  EXPECT_NE(removal, 0u);
  EXPECT_LT(change, removal);

  ZR_List<API_Elem_Head> none;
  EXPECT_TRUE(DetachContourLines(none));
}

// The plan shows the contour lines cut from the terrain's own model, and the volumes the object carries.
TEST_F(ContourLines, ThePlanDrawsTheTerrainsContoursAndItsVolumeTable) {
  // The plane z = 100 + 0.1 x over 100 x 100.
  const API_Element terrain = Made([] {
    ZR_List<API_Coord3D> corners;
    for (API_Coord3D c : {API_Coord3D{0, 0, 100}, API_Coord3D{0, 100, 100}, API_Coord3D{100, 100, 110},
                          API_Coord3D{100, 0, 110}, API_Coord3D{0, 0, 100}})
      corners.Insert(c, -1);
    ZR_List<TerrainLevelLine> none;
    API_Element mesh{};
    mesh.header.typeID = APIElem::Mesh;
    EXPECT_EQ(HostElementGetDefaults(&mesh, nullptr), NoError);
    API_ElementMemo memo{};
    EXPECT_TRUE(BuildTerrainMemo(corners, none, mesh, memo));
    mesh.mesh.skirtLevel = -99.0;
    mesh.header.layer = 1;
    EXPECT_EQ(HostElementCreate(&mesh, &memo), NoError);
    HostElementMemoFree(&memo);
    EXPECT_TRUE(WriteTerrainTag(mesh.header));
    return mesh;
  });
  ui.doubles = {{0, 100.0}, {1, 110.0}, {2, 1.0}};
  ASSERT_EQ(Edit(terrain, false), 0);
  ZR_List<CalculationVolume> volumes;
  CalculationVolume v{};
  v.first = 40.0;
  v.second = 2.5;
  std::snprintf(v.identifier1, sizeof v.identifier1, "PLATEAU <1>");
  volumes.Insert(v, -1);
  ASSERT_TRUE(ContourLinesRebuildForTerrain(terrain.header, &volumes));

  const std::string svg = HostCore::DrawPlanSvg();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("class=\"contour\" data-level=\"105\" d=\"([^\"]*)\"")));
  const std::string path = m[1];
  const std::regex point("[ML](-?[0-9.e+-]+),(-?[0-9.e+-]+)");
  double yMin = 1e9, yMax = -1e9;
  std::size_t points = 0;
  for (auto it = std::sregex_iterator(path.begin(), path.end(), point); it != std::sregex_iterator(); ++it, ++points) {
    EXPECT_NEAR(std::stod((*it)[1]), 50.0, 1e-9);
    const double y = -std::stod((*it)[2]);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
  }
  EXPECT_GE(points, 2u);
  EXPECT_NEAR(yMin, 0.0, 1e-9);
  EXPECT_NEAR(yMax, 100.0, 1e-9);
  // Every level of the range, 100 to 110, has its line (100 and 110 are the surface's edges).
  for (int level = 101; level <= 110; ++level)
    EXPECT_NE(svg.find("data-level=\"" + std::to_string(level) + "\""), std::string::npos) << level;
  EXPECT_NE(svg.find("data-cut=\"40\" data-fill=\"2.5\""), std::string::npos);
  EXPECT_NE(svg.find("PLATEAU &lt;1&gt;"), std::string::npos);
}

// The palette commands through their dialogs, and the selections no rule takes.
TEST_F(ContourLines, TheCommandsChooseByTheSelection) {
  const API_Element terrain = Terrain();
  const API_Element point = SurveyPoint(2, 2, "P", 1, 100.0);

  // Contour lines on the terrain alone: dialog 32506, an object with its equidistance.
  Select({terrain});
  Script("dialog 32506 set 12 0.5 click 1\n");
  manager.ContourLines();
  EXPECT_EQ(TerrainLastStatus, 0);
  {
    Params p(OnlyContourObject(terrain));
    EXPECT_DOUBLE_EQ(p.Number("passo"), 0.5);
  }
  // Show depth on it: dialog 32519 with the object's 3D state.
  Select({terrain});
  Script("dialog 32519 click 1\n");
  manager.ShowDepth();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_EQ(manager.linkedObjectCount, 1);

  struct Case {
    const char* name;
    std::vector<API_Element> selection;
    bool showDepth;
    int32_t status;
  };
  const std::vector<Case> cases = {
      {"contour lines: a terrain and a survey point", {terrain, point}, false, 52},
      {"contour lines: a survey point alone", {point}, false, 52},
      {"show depth: a terrain and a survey point", {terrain, point}, true, 52},
      {"show depth: no terrain", {point}, true, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(HostSelectionSet(nullptr, 0, false), NoError);
    for (const API_Element& e : c.selection)
      ASSERT_TRUE(ZR_SelectElement(Now(e), true));
    const std::size_t mark = Mark();
    c.showDepth ? manager.ShowDepth() : manager.ContourLines();
    EXPECT_EQ(TerrainLastStatus, c.status);
    EXPECT_EQ(LinesSince(mark, "undo open"), 0u);
  }

  // Group suspension that cannot be read ends Contour lines before any list is read.
  Select({terrain});
  HostCore::RefuseOperation("ISSG", APIERR_GENERAL);
  const std::size_t mark = Mark();
  manager.ContourLines();
  EXPECT_EQ(TerrainLastStatus, 27);
  EXPECT_EQ(LinesSince(mark, "selection cleared"), 0u);
  EXPECT_EQ(LinesSince(mark, "undo open"), 0u);

  // Nothing selected: the default settings, no message.
  ASSERT_EQ(HostSelectionSet(nullptr, 0, false), NoError);
  Script("dialog 32506 set 12 2 click 1\n");
  manager.ContourLines();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_DOUBLE_EQ(manager.contourLineSettings.step, 2.0);
}

// --- Contour lines from 2D drawing ------------------------------------------------------------------

class DrawnContours : public ContourLines {
protected:
  struct Result {
    int32_t status;
    std::size_t points, lines, groups;
  };
  Result Convert(std::vector<ZR_Segment2D> segments) {
    const std::size_t points = Live(APIElem::Hotspot).size(), lines = Live(APIElem::Line).size();
    ContourLineCls tool(manager, &ui);
    tool.drawSettings.value = 250.0;
    tool.drawSettings.hotspotPen = 4;
    tool.drawSettings.linePen = 5;
    tool.drawSettings.layer = 1;
    ZR_List<ZR_Segment2D> list;
    for (const ZR_Segment2D& seg : segments)
      list.Insert(seg, -1);
    OrderSegmentChains(list);
    HostUndoOpen("test conversion");
    const int32_t status = tool.ConvertSegments(list);
    HostUndoClose();
    SelfEditFlag = false;
    std::set<std::string> groups;
    for (const API_Element& e : Live(APIElem::Hotspot))
      groups.insert(ZR_GuidToString(e.header.groupGuid).GetText());
    groups.erase(ZR_GuidToString(API_Guid{}).GetText());
    return {status, Live(APIElem::Hotspot).size() - points, Live(APIElem::Line).size() - lines, groups.size()};
  }
  static std::vector<API_Coord> PointPositions() {
    std::vector<API_Coord> out;
    for (const API_Element& e : Live(APIElem::Hotspot))
      out.push_back(e.hotspot.pos);
    return out;
  }
};

// Chaining as it was first written: for each chain, the earliest unused segment that meets its end is
// searched over all segments, again and again, then the same at its start. Kept as the reference for the
// order and turning of the segments.
std::vector<ZR_Segment2D> ChainsByFullSearch(const std::vector<ZR_Segment2D>& all) {
  auto near = [](const API_Coord& a, const API_Coord& b) {
    return std::fabs(a.x - b.x) < 5e-5 && std::fabs(a.y - b.y) < 5e-5;
  };
  std::vector<bool> used(all.size(), false);
  std::vector<ZR_Segment2D> ordered;
  for (std::size_t start = 0; start < all.size(); ++start) {
    if (used[start])
      continue;
    used[start] = true;
    std::vector<ZR_Segment2D> chain{all[start]};
    for (bool grown = true; grown;) {
      grown = false;
      for (std::size_t k = 0; k < all.size() && !grown; ++k)
        if (!used[k] && (near(all[k].begin, chain.back().end) || near(all[k].end, chain.back().end))) {
          const bool along = near(all[k].begin, chain.back().end);
          chain.push_back(along ? all[k] : ZR_Segment2D(all[k].end, all[k].begin));
          used[k] = grown = true;
        }
    }
    for (bool grown = true; grown;) {
      grown = false;
      for (std::size_t k = 0; k < all.size() && !grown; ++k)
        if (!used[k] && (near(all[k].end, chain.front().begin) || near(all[k].begin, chain.front().begin))) {
          const bool along = near(all[k].end, chain.front().begin);
          chain.insert(chain.begin(), along ? all[k] : ZR_Segment2D(all[k].end, all[k].begin));
          used[k] = grown = true;
        }
    }
    ordered.insert(ordered.end(), chain.begin(), chain.end());
  }
  return ordered;
}

TEST(SegmentChains, SameChainsAsAFullSearch) {
  std::mt19937 random(5);
  // Random segments whose ends lie on a coarse grid, jittered within or just beyond the tolerance, so
  // that ends meet in twos, in branches of many, and sometimes barely miss.
  auto scattered = [&](int count, double jitter) {
    std::uniform_int_distribution<int> grid(0, 12);
    std::uniform_real_distribution<double> shake(-jitter, jitter);
    std::vector<ZR_Segment2D> out;
    for (int i = 0; i < count; ++i)
      out.push_back({{grid(random) + shake(random), grid(random) + shake(random)},
                     {grid(random) + shake(random), grid(random) + shake(random)}});
    return out;
  };
  // A ring of n segments, shuffled, every third turned.
  auto ring = [&](int n, double cx) {
    std::vector<ZR_Segment2D> out;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 1) / n;
      ZR_Segment2D s({cx + std::cos(a), std::sin(a)}, {cx + std::cos(b), std::sin(b)});
      out.push_back(i % 3 == 0 ? ZR_Segment2D(s.end, s.begin) : s);
    }
    std::shuffle(out.begin(), out.end(), random);
    return out;
  };
  auto joined = [](std::vector<ZR_Segment2D> a, const std::vector<ZR_Segment2D>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::vector<ZR_Segment2D> segments;
  };
  const std::vector<Case> cases{
      {"nothing", {}},
      {"one segment", {{{0, 0}, {1, 0}}}},
      {"a closed ring, shuffled and partly turned", ring(40, 0)},
      {"two rings side by side", joined(ring(17, 0), ring(23, 5))},
      {"a branch of four at one point",
       {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{1, 0}, {1, 1}}, {{1, -1}, {1, 0}}, {{2, 0}, {3, 0}}}},
      {"a line drawn backwards", {{{3, 0}, {4, 0}}, {{2, 0}, {3, 0}}, {{1, 0}, {2, 0}}, {{0, 0}, {1, 0}}}},
      {"ends both turned", {{{1, 0}, {0, 0}}, {{2, 0}, {1, 0}}, {{2, 0}, {3, 0}}}},
      {"ends just within and just beyond the tolerance",
       {{{0, 0}, {1, 0}}, {{1 + 4.9e-5, 0}, {2, 0}}, {{2 + 5.1e-5, 0}, {3, 0}}, {{3, 4.9e-5}, {3, 1}}}},
      {"a segment with both ends at one point", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 0}}, {{1, 0}, {2, 0}}}},
      {"a point not a number", {{{0, 0}, {1, 0}}, {{NAN, 0}, {1, 0}}, {{1, 0}, {2, NAN}}, {{2, 0}, {1, 0}}}},
      {"far-off ends", {{{1e300, 0}, {1e300, 0}}, {{-1e300, 0}, {1e300, 0}}, {{1e12, 1}, {1e12 + 1e-5, 1}}}},
      {"many branches", scattered(400, 1e-6)},
      {"ends around the tolerance", scattered(400, 6e-5)},
      {"sparse", scattered(60, 2e-5)},
  };
  for (const Case& c : cases) {
    ZR_List<ZR_Segment2D> list;
    for (const ZR_Segment2D& s : c.segments)
      list.Insert(s, -1);
    OrderSegmentChains(list);
    const std::vector<ZR_Segment2D> expected = ChainsByFullSearch(c.segments);
    ASSERT_EQ(list.GetCount(), static_cast<int32_t>(expected.size())) << c.name;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const ZR_Segment2D& got = list[i];
      const ZR_Segment2D& want = expected[static_cast<std::size_t>(i)];
      const bool same = std::memcmp(&got.begin, &want.begin, sizeof(API_Coord)) == 0 &&
                        std::memcmp(&got.end, &want.end, sizeof(API_Coord)) == 0;
      ASSERT_TRUE(same) << c.name << ": segment " << i << " is (" << got.begin.x << " " << got.begin.y << ")-("
                        << got.end.x << " " << got.end.y << "), expected (" << want.begin.x << " " << want.begin.y
                        << ")-(" << want.end.x << " " << want.end.y << ")";
    }
  }
}

TEST_F(DrawnContours, ChainsBecomeGroupsOfPointsAndLines) {
  struct Case {
    const char* name;
    std::vector<ZR_Segment2D> segments;
    std::size_t points, lines, groups;
  };
  const std::vector<Case> cases = {
      {"two segments meeting within 1e-7", {{{0, 0}, {1, 0}}, {{1 + 5e-8, 0}, {2, 1}}}, 3, 2, 1},
      {"a closed chain", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}}, 3, 3, 1},
      {"an isolated segment", {{{5, 5}, {6, 5}}}, 2, 1, 1},
      // A polyline's segments selected in any order, some turned: still one chain.
      {"any order", {{{2, 0}, {3, 0}}, {{1, 0}, {0, 0}}, {{3, 0}, {4, 1}}, {{2, 0}, {1, 0}}}, 5, 4, 1},
      {"two chains", {{{0, 0}, {1, 0}}, {{10, 0}, {11, 0}}}, 4, 2, 2},
      {"nothing", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t type : {APIElem::Hotspot, APIElem::Line})
      for (const API_Element& e : Live(type))
        ASSERT_EQ(ZR_DeleteElement(e.header), NoError);
    ASSERT_TRUE(Live(APIElem::Hotspot).empty());
    const Result r = Convert(c.segments);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.points, c.points);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(r.groups, c.groups);
    // No two points at one place.
    const std::vector<API_Coord> at = PointPositions();
    for (std::size_t i = 0; i < at.size(); ++i)
      for (std::size_t j = i + 1; j < at.size(); ++j)
        EXPECT_FALSE(std::abs(at[i].x - at[j].x) < 1e-6 && std::abs(at[i].y - at[j].y) < 1e-6) << i << " " << j;
  }
}

TEST_F(DrawnContours, PointsAreNumberedOnFromThePointSettingsAndWrap) {
  manager.pointSettings.code = "CL";
  manager.pointSettings.nextNumber = 99999;
  ASSERT_EQ(Convert({{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}}).status, 0);
  std::vector<std::pair<int32_t, double>> tags;
  for (const API_Element& e : Live(APIElem::Hotspot)) {
    ElementTag tag;
    ASSERT_TRUE(ReadSurveyPointTag(e.header, tag));
    tags.emplace_back(tag.number, tag.level);
    EXPECT_EQ(e.hotspot.pen, 4);
  }
  EXPECT_EQ(tags, (std::vector<std::pair<int32_t, double>>{{99999, 250.0}, {0, 250.0}, {1, 250.0}}));
  EXPECT_EQ(manager.pointSettings.nextNumber, 2);
}

// Through the command and dialog 32507: the drawing becomes survey data and goes; then the survey
// points and lines selected together are edited.
TEST_F(DrawnContours, TheCommandConvertsDrawingAndEditsWhatItMade) {
  std::vector<API_Element> drawn;
  for (const auto& ends : {std::pair<API_Coord, API_Coord>{{0, 0}, {3, 0}}, {{3, 0}, {3, 4}}}) {
    drawn.push_back(Made([&] {
      API_Element line{};
      line.header.typeID = APIElem::Line;
      EXPECT_EQ(HostElementGetDefaults(&line, nullptr), NoError);
      line.line.begC = ends.first;
      line.line.endC = ends.second;
      line.header.layer = 1;
      EXPECT_EQ(HostElementCreate(&line, nullptr), NoError);
      return line;
    }));
  }
  ASSERT_EQ(HostSelectionSet(nullptr, 0, false), NoError);
  for (const API_Element& e : drawn)
    ASSERT_TRUE(ZR_SelectElement(Now(e), true));
  Script("dialog 32507 set 8 120.5 set 11 9 set 15 8 click 1\n");
  manager.ContourLines();
  ASSERT_EQ(TerrainLastStatus, 0);
  for (const API_Element& e : drawn)
    EXPECT_FALSE(Exists(e));
  std::vector<API_Element> points = Live(APIElem::Hotspot), lines = Live(APIElem::Line);
  ASSERT_EQ(points.size(), 3u);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(manager.contourDrawSettings.value, 120.5);
  EXPECT_EQ(manager.pointSettings.pen2D, 9);  // the choices reach the other tools
  EXPECT_EQ(manager.GetShortSetting(2, 0), 8);

  // Only the altitude: the tags change, no element record does.
  const auto select = [&] {
    ASSERT_EQ(HostSelectionSet(nullptr, 0, false), NoError);
    for (const API_Element& e : Live(APIElem::Hotspot))
      ASSERT_TRUE(ZR_SelectElement(e, true));
    for (const API_Element& e : Live(APIElem::Line))
      ASSERT_TRUE(ZR_SelectElement(e, true));
  };
  select();
  std::size_t mark = Mark();
  Script("dialog 32507 set 8 99 click 1\n");
  manager.ContourLines();
  ASSERT_EQ(TerrainLastStatus, 0);
  EXPECT_EQ(LinesSince(mark, "changed"), 0u);
  for (const API_Element& e : Live(APIElem::Hotspot)) {
    ElementTag tag;
    ASSERT_TRUE(ReadSurveyPointTag(e.header, tag));
    EXPECT_DOUBLE_EQ(tag.level, 99.0);
    EXPECT_EQ(e.hotspot.pen, 9);
  }

  // Only the hotspot pen: the lines take the line pen shown (the first line's) as well.
  API_Element second = Live(APIElem::Line)[1];
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, line, pen);
  second.line.pen = 12;
  ASSERT_EQ(ZR_ChangeElement(&second, nullptr, &mask), NoError);
  select();
  Script("dialog 32507 set 11 21 click 1\n");
  manager.ContourLines();
  ASSERT_EQ(TerrainLastStatus, 0);
  for (const API_Element& e : Live(APIElem::Hotspot))
    EXPECT_EQ(e.hotspot.pen, 21);
  for (const API_Element& e : Live(APIElem::Line))
    EXPECT_EQ(e.line.pen, 8);
}

TEST_F(ContourLines, TheDefaultsChangeOnlyOnOk) {
  ContourLineCls tool(manager, &ui);
  ui.doubles = {{2, 2.0}};
  ui.ok = false;
  tool.EditDefaultSettings(false);
  EXPECT_DOUBLE_EQ(manager.contourLineSettings.step, 1.0);
  ui.ok = true;
  tool.EditDefaultSettings(false);
  EXPECT_DOUBLE_EQ(manager.contourLineSettings.step, 2.0);
  ui.doubles = {{17, 50.0}};
  tool.EditDefaultSettings(true);
  EXPECT_DOUBLE_EQ(manager.contourLineSettings.depthMax, 50.0);
  ASSERT_EQ(ui.calls.size(), 3u);
  EXPECT_TRUE(ui.calls[2].defaultsMode);
  EXPECT_FALSE(ui.calls[2].useTerrainOrRange);
  EXPECT_FALSE(ui.calls[2].force3D);
}

}  // namespace
