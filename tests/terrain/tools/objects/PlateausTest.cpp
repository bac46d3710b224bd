// Plateaus made, edited and placed again through the Plateau command, against the host in this
// process: the three objects and their parameters, tags and links, the operators layer, sloped
// plateaus and their slope input, and the command's rules.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "host/api/APIAttributes.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/script/Refusals.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/tools/CutFillCalculation.h"
#include "terrain/tools/objects/Plateaus.h"
#include "terrain/tools/TerrainOutline.h"
#include "terrain/ui/commands/ObjectCommands.h"
#include "tests/terrain/tools/ObjectParams.h"
#include "tests/terrain/tools/objects/ObjectToolSession.h"

namespace {

using Params = ObjectParams;

class Plateaus : public ObjectToolSession {
protected:
  void SetUp() override {
    ObjectToolSession::SetUp();
    manager.diggingSettings.SetDefaults();
    manager.generalSettings.deleteSources = 0;
  }

  static API_Element Pad() { return Polygon({{2, 2}, {6, 2}, {6, 7}, {2, 7}, {2, 2}}); }

  int32_t Command(std::initializer_list<API_Element> selected, const std::string& steps) {
    return Run(&CommandManager::Plateau, selected, steps);
  }

  // The plateau objects of the role ("result", "cut", "fill"), flat and sloped in index order.
  static std::vector<API_Element> Role(const char* role) {
    std::vector<API_Element> out;
    for (const API_Element& e : Live(APIElem::Object)) {
      Params params(e);
      if (params.Text("operatore") == role)
        out.push_back(e);
    }
    return out;
  }
  // The plateau objects of every role; the terrain's contour-line object, which the tools place again
  // after every change, is not one of them.
  static std::vector<API_Element> PlateauObjects() {
    std::vector<API_Element> out;
    for (const API_Element& e : Live(APIElem::Object))
      if (!PartOf(e).empty())
        out.push_back(e);
    return out;
  }
  static std::string PartOf(const API_Element& e) {
    for (const char* part : {"GD3_PLATEAU", "GD3_SLOPED_PLATEAU"})
      if (HostCore::FindLibraryPart(part) == e.object.libInd)
        return part;
    return "";
  }
  static ElementTag TagOf(const API_Element& e) {
    ElementTag tag;
    EXPECT_TRUE(tag.ReadFromHead(7, e.header));
    return tag;
  }
};

TEST_F(Plateaus, ANewPlateauIsThreeObjectsWithTheDefaultsLinkedCutThenFill) {
  const API_Element terrain = Terrain();
  const API_Element pad = Pad();
  const std::size_t mark = Mark();
  ASSERT_EQ(Command({terrain, pad}, "dialog 32505 click 1\n"), 0);

  const std::vector<API_Element> results = Role("result"), cuts = Role("cut"), fills = Role("fill");
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(cuts.size(), 1u);
  ASSERT_EQ(fills.size(), 1u);
  const API_Element &result = results[0], &cut = cuts[0], &fill = fills[0];
  for (const API_Element* e : {&result, &cut, &fill}) {
    Params p(*e);
    EXPECT_EQ(PartOf(*e), "GD3_PLATEAU");
    EXPECT_EQ(p["livello"], 10.0);
    EXPECT_EQ(p["slope_angle_cut"], 1.0471975511965976);
    EXPECT_EQ(p["slope_angle_fill"], 1.0471975511965976);
    EXPECT_EQ(p["slope_inc_cut"], 2.0);
    EXPECT_EQ(p["slope_inc_fill"], 2.0);
    for (const char* material : {"level_material", "cut_material", "fill_material"})
      EXPECT_EQ(p[material], 30.0) << material;
    EXPECT_EQ(p["IDterrain"], 0.0);
    EXPECT_EQ(p["IDresult"], 0.0);
    EXPECT_FALSE(p.Has("X_origo"));
    EXPECT_STREQ(e->object.idText, "PLATEAU");
    // At the outline's first node, with the outline relative to it: four corners, the first at 0, 0.
    EXPECT_EQ(e->object.pos.x, 2.0);
    EXPECT_EQ(e->object.pos.y, 2.0);
    int32_t rows = 0, cols = 0;
    p.p.GetDimensions("perimetro_base", &rows, &cols);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(p.p.GetArrayDouble("perimetro_base", 0, 0), 0.0);
    EXPECT_EQ(p.p.GetArrayDouble("perimetro_base", 0, 1), 0.0);
    // The tags name the three objects and the terrain.
    const ElementTag tag = TagOf(*e);
    EXPECT_STREQ(tag.resultLink.GetText(), ZR_GuidToString(result.header.guid).GetText());
    EXPECT_STREQ(tag.cutLink.GetText(), ZR_GuidToString(cut.header.guid).GetText());
    EXPECT_STREQ(tag.fillLink.GetText(), ZR_GuidToString(fill.header.guid).GetText());
    EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(terrain.header.guid).GetText());
  }
  EXPECT_EQ(cut.header.layer, OperatorsLayer());
  EXPECT_EQ(fill.header.layer, OperatorsLayer());
  EXPECT_EQ(result.header.layer, manager.diggingSettings.layer);
  // The terrain undergoes the cut first, then the fill.
  EXPECT_EQ(Operators(Now(terrain)), (std::vector<API_Guid>{cut.header.guid, fill.header.guid}));
  const std::vector<std::string> links = JournalWith("solid link S");
  ASSERT_GE(links.size(), 2u);
  EXPECT_NE(links[links.size() - 2].find("SSUU"), std::string::npos);
  EXPECT_NE(links.back().find("SADD"), std::string::npos);
  EXPECT_EQ(OwnLines(mark, "undo open"), 1u);
  // Not asked to: the polygon stays.
  EXPECT_TRUE(ElementExistsByGuid(pad.header.guid));
}

TEST_F(Plateaus, TheOperatorsLayerIsOpenedForTheBuildAndClosedAgain) {
  const API_Element terrain = Terrain();
  const API_Element pad = Pad();
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  layer.header.index = OperatorsLayer();
  ASSERT_EQ(HostAttributeGet(&layer), NoError);
  layer.layer.head.flags = APILay_Hidden | APILay_Locked;
  ASSERT_EQ(HostAttributeChange(&layer), NoError);
  ASSERT_EQ(Command({terrain, pad}, "dialog 32505 click 1\n"), 0);
  EXPECT_EQ(Role("cut").size(), 1u);
  ASSERT_EQ(HostAttributeGet(&layer), NoError);
  EXPECT_EQ(layer.layer.head.flags & (APILay_Hidden | APILay_Locked), APILay_Hidden | APILay_Locked);
}

TEST_F(Plateaus, ASlopedPlateauAsksTwoPointsAndKeepsItsOriginRelativeToTheObject) {
  const API_Element terrain = Terrain();
  const API_Element pad = Pad();
  // Cancelling the points ends the command without a message and without objects.
  ASSERT_EQ(Command({terrain, pad}, "dialog 32505 click 10 set 12 10 click 1\ncancel\n"), 0);
  EXPECT_TRUE(Role("result").empty());
  EXPECT_TRUE(JournalWith("alert").empty());

  // The dialog's choice of a sloping plateau stays the default.
  ASSERT_EQ(Command({terrain, pad}, "dialog 32505 click 1\nclick 3 4\nclick 3 9\n"), 0);
  const std::vector<API_Element> all = PlateauObjects();
  ASSERT_EQ(all.size(), 3u);
  for (const API_Element& e : all) {
    Params p(e);
    EXPECT_EQ(PartOf(e), "GD3_SLOPED_PLATEAU");
    EXPECT_NEAR(p["slope"], 10 * 0.017453292519943295, 1e-15);
    // Clicked at (3, 4); the object stands at (2, 2).
    EXPECT_DOUBLE_EQ(p["X_origo"], 1.0);
    EXPECT_DOUBLE_EQ(p["Y_origo"], 2.0);
    EXPECT_DOUBLE_EQ(p["slope_direction"], 1.5707963267948966);
  }
  EXPECT_TRUE(manager.diggingSettings.sloped == 1);
}

// A plateau below the terrain's bottom (here 5 m below its lowest point, the terrain lying well above
// level 0) deepens the terrain's skirt first, so that its cut reaches down to its level. Both pads lie
// wholly under the terrain with vertical slopes, so their cuts differ by exactly the area times the
// difference of their levels.
TEST_F(Plateaus, APlateauBelowTheTerrainsBottomDeepensTheSkirtAndCutsExactly) {
  const API_Element deep = Terrain();
  const API_Element shallow = Terrain(20.0);
  ASSERT_LT(-Now(deep).mesh.skirtLevel, 98.0);  // the bottom lies below the lowest point, 98
  ASSERT_GT(-Now(deep).mesh.skirtLevel, 93.0);  // but above the deep plateau
  ASSERT_EQ(Command({deep, Pad()}, "dialog 32505 set 9 93 set 17 90 set 19 90 click 1\n"), 0);
  ASSERT_EQ(Command({shallow, Polygon({{22, 2}, {26, 2}, {26, 7}, {22, 7}, {22, 2}})},
                    "dialog 32505 set 9 97.5 set 17 90 set 19 90 click 1\n"),
            0);
  EXPECT_LE(-Now(deep).mesh.skirtLevel, 93.0 - 1.0 + 1e-9);
  auto cut = [&](const API_Element& terrain) {
    CalculationCls calculation;
    EXPECT_EQ(calculation.Calculate(Now(terrain)), 0);
    EXPECT_EQ(calculation.volumes.GetCount(), 1);
    return calculation.volumes.GetCount() == 1 ? calculation.volumes[0].first : 0.0;
  };
  EXPECT_NEAR(cut(deep) - cut(shallow), 20.0 * (97.5 - 93.0), 1e-9);
}

TEST_F(Plateaus, EditingSeveralPlateausWritesOnlyWhatChanged) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Pad()}, "dialog 32505 click 1\n"), 0);
  ASSERT_EQ(Command({terrain, Polygon({{7, 1}, {9, 1}, {9, 3}, {7, 3}, {7, 1}})}, "dialog 32505 set 9 12 click 1\n"),
            0);
  std::vector<API_Element> results = Role("result");
  ASSERT_EQ(results.size(), 2u);

  // Nothing changed: no element is touched.
  std::vector<API_Element> before = Live(APIElem::Object);
  ASSERT_EQ(Command({results[0], results[1]}, "dialog 32505 click 1\n"), 0);
  for (const API_Element& e : before)
    EXPECT_EQ(Now(e).header.headerValue, e.header.headerValue);

  // The cut angle and the identifier changed: each keeps its own level; the groups follow.
  ASSERT_EQ(Command({results[0], results[1]}, "dialog 32505 set 17 45 text 51 \"PAD\" click 1\n"), 0);
  std::vector<double> levels;
  for (const char* role : {"result", "cut", "fill"})
    for (const API_Element& e : Role(role)) {
      Params p(e);
      EXPECT_EQ(p["slope_angle_cut"], 0.7853981633974483) << role;
      EXPECT_EQ(p["slope_angle_fill"], 1.0471975511965976) << role;
      if (std::string(role) == "result") {
        levels.push_back(p["livello"]);
        EXPECT_STREQ(e.object.idText, "PAD");
      }
    }
  std::sort(levels.begin(), levels.end());
  EXPECT_EQ(levels, (std::vector<double>{10.0, 12.0}));
}

TEST_F(Plateaus, ReapplyingIsForPlateausWithoutTerrainOnly) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Pad()}, "dialog 32505 click 10 click 1\nclick 3 4\nclick 8 4\n"), 0);
  API_Element result = Role("result")[0];
  EXPECT_EQ(Command({terrain, result}, ""), 50);

  // Detached from the terrain: cut and fill go, the result stays; moved, then placed on the terrain again.
  ZR_List<API_Element> group;
  group.Insert(result, -1);
  ZR_List<API_Element> touched;
  ASSERT_TRUE(Made([&] { return AddResultObjects(group, 7) && UnlinkObjectsFromTerrain(group, 7, touched); }));
  ASSERT_EQ(Role("cut").size(), 0u);
  result = Role("result")[0];
  ASSERT_EQ(Command({terrain, result}, ""), 0);
  const std::vector<API_Element> results = Role("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0].header.guid, result.header.guid);
  EXPECT_FALSE(ElementExistsByGuid(result.header.guid));
  EXPECT_EQ(Role("cut").size(), 1u);
  EXPECT_EQ(Operators(Now(terrain)).size(), 2u);
  for (const API_Element& e : PlateauObjects()) {
    Params p(e);
    EXPECT_EQ(e.object.pos.x, 2.0);
    EXPECT_EQ(e.object.pos.y, 2.0);
    // Still the clicked point, relative to the object.
    EXPECT_DOUBLE_EQ(p["X_origo"], 1.0);
    EXPECT_DOUBLE_EQ(p["Y_origo"], 2.0);
    EXPECT_DOUBLE_EQ(p["slope_direction"], 0.0);
  }
}

TEST_F(Plateaus, DeletePrimitivesRemovesThePolygonOnlyAfterASuccessfulBuild) {
  const API_Element terrain = Terrain();
  const API_Element failing = Pad();
  // The result object cannot be made: what was made goes again, the polygon stays.
  HostCore::RefuseOperationAfter("HostElementCreate", APIERR_REFUSED, 2);
  EXPECT_EQ(Command({terrain, failing}, "dialog 32505 click 56 click 1\n"), 43);
  EXPECT_TRUE(Live(APIElem::Object).empty());
  EXPECT_TRUE(ElementExistsByGuid(failing.header.guid));
  EXPECT_TRUE(Operators(Now(terrain)).empty());

  // The terrain takes the cut but not the fill: the plateau goes again whole.
  HostCore::RefuseOperationAfter("HostSolidLinkCreate", APIERR_REFUSED, 2);
  EXPECT_EQ(Command({terrain, failing}, "dialog 32505 click 56 click 1\n"), 43);
  EXPECT_TRUE(Live(APIElem::Object).empty());
  EXPECT_TRUE(ElementExistsByGuid(failing.header.guid));
  EXPECT_TRUE(Operators(Now(terrain)).empty());

  ASSERT_EQ(Command({terrain, failing}, "dialog 32505 click 56 click 1\n"), 0);
  EXPECT_FALSE(ElementExistsByGuid(failing.header.guid));
  EXPECT_EQ(manager.generalSettings.deleteSources, 1);
}

TEST_F(Plateaus, TheCommandRunsTheFirstRuleThatHolds) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Pad()}, "dialog 32505 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  const API_Element cut = Role("cut")[0];
  const API_Element polygon = Pad();
  const API_Element other = Polygon({{7, 1}, {9, 1}, {9, 3}, {7, 3}, {7, 1}});
  struct Case {
    const char* name;
    std::vector<API_Element> selected;
    const char* steps;
    int32_t status;
    std::size_t results;  // result objects afterwards
  };
  const Case cases[] = {
      {"nothing: the defaults", {}, "dialog 32505 click 2\n", 0, 1},
      {"a terrain alone", {terrain}, "", 52, 1},
      {"a polygon alone", {polygon}, "", 52, 1},
      {"a cut object: its group's result is edited", {cut}, "dialog 32505 click 2\n", 0, 1},
      {"a terrain and a linked plateau", {terrain, result}, "", 50, 1},
      {"a terrain and two polygons", {terrain, polygon, other}, "", 52, 1},
      {"a terrain and a polygon", {terrain, polygon}, "dialog 32505 click 1\n", 0, 2},
  };
  for (const Case& c : cases) {
    ZR_DeselectAll();
    for (const API_Element& e : c.selected)
      ZR_SelectElement(Now(e), true);
    Script(c.steps);
    manager.Plateau();
    EXPECT_EQ(TerrainLastStatus, c.status) << c.name;
    EXPECT_EQ(Role("result").size(), c.results) << c.name;
  }
  // Only plateaus, whose groups cannot be read: no rule could run, which is not a selection failure.
  ZR_DeselectAll();
  ZR_SelectElement(Now(result), true);
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_REFUSED);
  manager.Plateau();
  EXPECT_EQ(TerrainLastStatus, 52);
  EXPECT_STREQ(ObjectCommand::Plateau.rules[0].name, "only plateaus");
}

TEST_F(Plateaus, DefaultSettingsAreStoredOnOkAndShareTheObstacleDisplay) {
  manager.roadSettings.obstaclePen = 3;
  ASSERT_EQ(Command({}, "dialog 32505 set 9 4.5 set 46 17 click 1\n"), 0);
  EXPECT_EQ(manager.diggingSettings.level, 4.5);
  EXPECT_EQ(manager.diggingSettings.obstaclePen, 17);
  EXPECT_EQ(manager.roadSettings.obstaclePen, 17);
  EXPECT_EQ(manager.generalSettings.obstaclePen, 17);
  EXPECT_FALSE(DGHost::LastClosedDialog(32505)->Item(56).visible);
  ASSERT_EQ(Command({}, "dialog 32505 set 9 7 click 2\n"), 0);
  EXPECT_EQ(manager.diggingSettings.level, 4.5);
}

}  // namespace

namespace {

TEST_F(Plateaus, ThePlanShowsTheResultsOutlineAndLevelAndNothingOfItsOperators) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Pad()}, "dialog 32505 set 9 99.5 click 1\n"), 0);
  const std::string svg = HostCore::DrawPlanSvg();
  std::vector<std::string> outlines;
  for (std::size_t at = svg.find("<path class=\"plateau\""); at != std::string::npos;
       at = svg.find("<path class=\"plateau\"", at + 1))
    outlines.push_back(svg.substr(at, svg.find("/>", at) - at));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_NE(outlines[0].find("d=\"M2,-2L2,-7L6,-7L6,-2Z\""), std::string::npos) << outlines[0];
  EXPECT_NE(svg.find(">PLATEAU 99.50</text>"), std::string::npos);
  // The operators are drawn by no cross and no part name either.
  EXPECT_EQ(svg.find(">GD3_PLATEAU<"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(Plateaus, DataUpdateHandsTheTerrainsSkirtAndLevelToTheWholeGroup) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Pad()}, "dialog 32505 click 1\n"), 0);
  // The terrain's skirt reaches deeper now (the skirt is a depth below level 0), changed as a tool
  // changes it.
  API_Elem_Head head = Now(terrain).header;
  const double deeper = 50.0;
  ASSERT_TRUE(Made([&] { return SetMeshSkirtLevel(head, &deeper); }));
  {
    DiggingCls tool(manager, nullptr);
    EXPECT_EQ(tool.DataUpdate(Role("result")[0]), 0);
  }
  // The group takes the skirt the update found, and the terrain keeps it: the update replaces the
  // terrain's contour-line object, and that deletion is no plateau's.
  for (const char* role : {"result", "cut", "fill"}) {
    Params p(Role(role)[0]);
    EXPECT_EQ(p["mesh_skirt"], deeper) << role;
    EXPECT_EQ(p["original_mesh_level"], Now(terrain).mesh.level) << role;
  }
  EXPECT_EQ(Now(terrain).mesh.skirtLevel, deeper);
  // A plateau whose terrain is gone cannot be updated.
  ASSERT_TRUE(Made([&] { return ZR_DeleteElement(Now(terrain).header) == NoError; }));
  const std::vector<API_Element> left = Role("result");
  ASSERT_FALSE(left.empty());
  DiggingCls tool(manager, nullptr);
  EXPECT_EQ(tool.DataUpdate(left[0]), 43);
}

}  // namespace
