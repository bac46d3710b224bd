// Walls through the Wall command, the Data update command's rules, Edit X-Y / Edit Z and Unlink from
// terrain on the objects standing on a terrain, against the host in this process.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/plan/Views.h"
#include "host/core/script/Refusals.h"
#include "host/dg/DGHost.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/tools/objects/Basins.h"
#include "terrain/tools/SpotHeights.h"
#include "terrain/tools/objects/Walls.h"
#include "tests/terrain/tools/ObjectParams.h"
#include "tests/terrain/tools/objects/ObjectToolSession.h"

namespace {

using Params = ObjectParams;

class Walls : public ObjectToolSession {
protected:
  void SetUp() override {
    ObjectToolSession::SetUp();
    manager.wallSettings.SetDefaults();
    manager.generalSettings.deleteSources = 0;
  }

  int32_t Command(std::initializer_list<API_Element> selected, const std::string& steps) {
    return Run(&CommandManager::Wall, selected, steps);
  }
  int32_t Update(std::initializer_list<API_Element> selected, const std::string& steps = "") {
    return Run(&CommandManager::UpdateData, selected, steps);
  }
  // A wall from (1, 5) to (9, 5) on the terrain.
  API_Element NewWall(const API_Element& terrain, double y = 5.0) {
    EXPECT_EQ(Command({terrain, Polyline({{1, y}, {9, y}})}, "dialog 32512 click 1\n"), 0);
    return Objects("GD3_WALL").back();
  }
  static bool CutsInto(const API_Element& wall, const API_Element& terrain) {
    const std::vector<API_Guid> operators = Operators(wall);
    return std::find(operators.begin(), operators.end(), terrain.header.guid) != operators.end();
  }
};

}  // namespace

TEST_F(Walls, AStraightLineGivesTwoNodesAndAnArcAddsItsMiddleNode) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Polyline({{1, 5}, {9, 5}})}, "dialog 32512 click 1\n"), 0);
  const API_Element wall = Objects("GD3_WALL").at(0);
  {
    Params p(wall);
    ASSERT_EQ(p.Rows("perimetro_base"), 2);
    EXPECT_EQ(p.p.GetArrayDouble("perimetro_base", 1, 0), 8.0);
    // Rows of x, y, code, level.
    EXPECT_EQ(p.p.GetArrayDouble("perimetro_base", 1, 2), 0.0);
    EXPECT_GT(p.p.GetArrayDouble("perimetro_base", 0, 3), 97.0);
    EXPECT_EQ(p["IDterrain"], 0.0);
    EXPECT_EQ(p["original_mesh_level"], terrain.mesh.level + ZR_GetStoryLevel(terrain.header.story));
    EXPECT_EQ(p["ZZYZX"], 3.0);
  }
  EXPECT_EQ(wall.object.pos.x, 1.0);
  EXPECT_EQ(wall.object.pos.y, 5.0);
  EXPECT_EQ(wall.object.level, terrain.mesh.level);
  EXPECT_STREQ(wall.object.idText, "WALL");
  ElementTag tag;
  ASSERT_TRUE(tag.ReadFromHead(WallCls::Kind, wall.header));
  EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(terrain.header.guid).GetText());
  EXPECT_TRUE(CutsInto(wall, terrain));
  // The plan draws the base line from (1, 5) to (9, 5) with the listing ID.
  const std::string svg = HostCore::DrawPlanSvg();
  EXPECT_NE(svg.find("<polyline class=\"wall\" points=\"1,-5 9,-5\""), std::string::npos);
  EXPECT_NE(svg.find(">WALL</text>"), std::string::npos);

  // An arc between the second and third node: its middle node with code 2.
  ASSERT_EQ(Command({terrain, Polyline({{1, 2}, {4, 2}, {6, 4}}, {{2, 1.0}})}, "dialog 32512 click 1\n"), 0);
  Params arc(Objects("GD3_WALL").back());
  ASSERT_EQ(arc.Rows("perimetro_base"), 4);
  EXPECT_EQ(arc.p.GetArrayDouble("perimetro_base", 1, 2), 0.0);
  EXPECT_EQ(arc.p.GetArrayDouble("perimetro_base", 2, 2), 2.0);
  EXPECT_EQ(arc.p.GetArrayDouble("perimetro_base", 3, 2), 0.0);

  // On a story above zero the object keeps the mesh's level and "original_mesh_level" adds the story's.
  struct StoriesBack {
    ~StoriesBack() { HostCore::Views::SetStories({}); }
  } storiesBack;
  HostCore::Views::SetStories({{0, 2.5, "Ground Floor"}});
  ASSERT_EQ(Command({Now(terrain), Polyline({{1, 8}, {9, 8}})}, "dialog 32512 click 1\n"), 0);
  const API_Element raised = Objects("GD3_WALL").back();
  EXPECT_EQ(raised.object.level, terrain.mesh.level);
  EXPECT_EQ(Params(raised)["original_mesh_level"], terrain.mesh.level + 2.5);
}

TEST_F(Walls, AClosedPolylineGives45BeforeTheDialogAndTheRulesChooseTheOperation) {
  const API_Element terrain = Terrain();
  const std::size_t mark = Mark();
  EXPECT_EQ(Command({terrain, Polyline({{1, 1}, {5, 1}, {5, 5}, {1, 1}})}, ""), 45);
  EXPECT_EQ(LinesSince(mark, "dialog 32512"), 0u);
  EXPECT_TRUE(Objects("GD3_WALL").empty());
  // Cancel: nothing made.
  EXPECT_EQ(Command({terrain, Polyline({{1, 5}, {9, 5}})}, "dialog 32512 click 2\n"), 0);
  EXPECT_TRUE(Objects("GD3_WALL").empty());
  // A terrain alone: no rule.
  EXPECT_EQ(Command({terrain}, ""), 52);
}

TEST_F(Walls, APastedCopyIsUnlinkedAndApplyingItLinksItAgain) {
  const API_Element terrain = Terrain();
  const API_Element wall = NewWall(terrain);
  // A linked wall with a terrain: 50, nothing changes.
  EXPECT_EQ(Command({terrain, wall}, ""), 50);
  ASSERT_EQ(Objects("GD3_WALL").size(), 1u);

  // The user copies the wall: the copy is cut loose.
  Select({wall});
  Play("copy 0 3\n");
  std::vector<API_Element> walls = Objects("GD3_WALL");
  ASSERT_EQ(walls.size(), 2u);
  const API_Element copy = walls[1];
  EXPECT_EQ(Params(copy)["IDterrain"], -1.0);
  EXPECT_TRUE(Operators(copy).empty());
  EXPECT_TRUE(CutsInto(Now(wall), terrain));

  ASSERT_EQ(Command({terrain, copy}, ""), 0);
  walls = Objects("GD3_WALL");
  ASSERT_EQ(walls.size(), 2u);
  const API_Element applied = walls[1];
  EXPECT_FALSE(ElementExistsByGuid(copy.header.guid));
  EXPECT_EQ(Params(applied)["IDterrain"], 0.0);
  EXPECT_TRUE(CutsInto(applied, terrain));
  EXPECT_EQ(applied.object.pos.y, 8.0);
}

TEST_F(Walls, EditingWithOnlyTheHeightChangedRewritesTheHeightAlone) {
  const API_Element terrain = Terrain();
  const API_Element first = NewWall(terrain, 5.0);
  ASSERT_EQ(Command({terrain, Polyline({{1, 8}, {9, 8}})}, "dialog 32512 set 11 0.3 click 1\n"), 0);
  const API_Element second = Objects("GD3_WALL").back();
  EXPECT_EQ(Params(second)["spessore"], 0.3);
  ASSERT_EQ(Command({first, second}, "dialog 32512 set 9 2.5 click 1\n"), 0);
  Params a(Now(first)), b(Now(second));
  EXPECT_EQ(a["ZZYZX"], 2.5);
  EXPECT_EQ(b["ZZYZX"], 2.5);
  EXPECT_EQ(a["spessore"], 0.45);
  EXPECT_EQ(b["spessore"], 0.3);
}

namespace {

// The wall's base-line levels set to 0, as an edit outside the add-on would leave them.
void FlattenBaseLine(const API_Element& wall) {
  API_ElementMemo memo{};
  ASSERT_EQ(ZR_GetElementMemo(&memo, wall), NoError);
  ZR_ParamAccessor p(memo.params, true, true);
  int32_t rows = 0, cols = 0;
  p.GetDimensions("perimetro_base", &rows, &cols);
  for (int32_t r = 0; r < rows; ++r)
    p.SetArrayDouble("perimetro_base", r, 3, 0.0);
  API_Element e = wall;
  SelfEditFlag = true;
  HostUndoOpen("test edit");
  EXPECT_EQ(ZR_ChangeElementMemo(&e, &memo), NoError);
  HostUndoClose();
  SelfEditFlag = false;
  HostElementMemoFree(&memo);
}

double FirstLevel(const API_Element& wall) { return Params(wall).p.GetArrayDouble("perimetro_base", 0, 3); }

}  // namespace

TEST_F(Walls, DataUpdateRunsTheFirstRuleThatHolds) {
  const API_Element terrain = Terrain();
  const API_Element wall = NewWall(terrain);
  const double level = FirstLevel(wall);
  // Nothing selected, or a terrain with a wall: no rule.
  EXPECT_EQ(Update({}), 52);
  EXPECT_EQ(Update({terrain, wall}), 52);
  // Only walls: their base lines take the terrain's levels again.
  FlattenBaseLine(wall);
  ASSERT_EQ(FirstLevel(Now(wall)), 0.0);
  EXPECT_EQ(Update({Now(wall)}), 0);
  EXPECT_NEAR(FirstLevel(Now(wall)), level, 1e-9);
  EXPECT_TRUE(CutsInto(Now(wall), terrain));
  // Only terrains: the terrains' update (skirt, slab, contour lines).
  EXPECT_EQ(Update({terrain}), 0);
  // One basin alone: the basin's update (its terrain keeps a contour at the basin's level).
  manager.basinSettings.SetDefaults();
  Select({terrain});
  Script("dialog 32516 click 1\nclick 5 5\n");
  manager.Basin();
  ASSERT_EQ(TerrainLastStatus, 0);
  const API_Element basin = Objects("GD3_BASIN").at(0);
  EXPECT_EQ(Update({basin}), 0);
  EXPECT_EQ(Objects("GD3_BASIN").size(), 1u);
  // A basin and a wall: no rule.
  EXPECT_EQ(Update({Objects("GD3_BASIN").at(0), Now(wall)}), 52);
}

TEST_F(Walls, DataUpdateTriesEveryWallAndGives51WhenOneFailedLeavingItLinked) {
  const API_Element terrain = Terrain();
  std::vector<API_Element> walls{NewWall(terrain, 2.0), NewWall(terrain, 5.0), NewWall(terrain, 8.0)};
  std::vector<double> levels;
  for (API_Element& wall : walls) {
    levels.push_back(FirstLevel(wall));
    FlattenBaseLine(wall);
    wall = Now(wall);
  }
  // The second wall's memo cannot be stored: its update fails after its terrain link was taken off.
  HostCore::RefuseOperationAfter("HostElementChangeParams", APIERR_REFUSED, 1);
  EXPECT_EQ(Update({walls[0], walls[1], walls[2]}), 51);
  EXPECT_NEAR(FirstLevel(Now(walls[0])), levels[0], 1e-9);
  EXPECT_EQ(FirstLevel(Now(walls[1])), 0.0);
  EXPECT_NEAR(FirstLevel(Now(walls[2])), levels[2], 1e-9);
  for (const API_Element& wall : walls)
    EXPECT_TRUE(CutsInto(Now(wall), terrain));
}

TEST_F(Walls, DataUpdateOfASpotHeightNeedsItsTerrainBeside) {
  const API_Element terrain = Terrain();
  manager.markerSettings.SetDefaults("Arial");
  manager.markerSettings.layer = 1;
  Select({terrain});
  Script("dialog 32518 click 1\nclick 5 5\ncancel\n");
  manager.SpotHeights();
  ASSERT_EQ(TerrainLastStatus, 0);
  const API_Element marker = Objects("GD3_LEVEL_MARKER").at(0);
  const double level = Params(marker)["livello_singolo"];
  EXPECT_EQ(Update({marker}), 52);
  EXPECT_EQ(Update({terrain, marker}), 0);
  EXPECT_NEAR(Params(Now(marker))["livello_singolo"], level, 1e-9);
}

TEST_F(Walls, EditCoordinatesFlipsChangeLevelAndTwiceRestoresIt) {
  const API_Element terrain = Terrain();
  const API_Element first = NewWall(terrain, 2.0);
  const API_Element building = LinkedObject(terrain);
  struct Case {
    double start;
    double once;
  } cases[] = {{0.0, 1.0}, {1.0, 0.0}};
  for (const Case& c : cases) {
    Made([&] {
      API_ElementMemo memo{};
      EXPECT_EQ(ZR_GetElementMemo(&memo, Now(building)), NoError);
      ZR_ParamAccessor(memo.params, true, true).SetDouble("change_level", c.start);
      API_Element e = Now(building);
      EXPECT_EQ(ZR_ChangeElementMemo(&e, &memo), NoError);
      HostElementMemoFree(&memo);
      return true;
    });
    Select({Now(building)});
    manager.EditCoordinates();
    EXPECT_EQ(TerrainLastStatus, 0);
    EXPECT_EQ(Params(Now(building))["change_level"], c.once) << c.start;
    Select({Now(building)});
    manager.EditCoordinates();
    EXPECT_EQ(Params(Now(building))["change_level"], c.start) << c.start;
  }
  // Walls are not among its kinds: no rule.
  Select({Now(first)});
  manager.EditCoordinates();
  EXPECT_EQ(TerrainLastStatus, 52);
}
