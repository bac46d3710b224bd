// Buildings: the top level from the height, the building dialog's top level in its two modes, and
// buildings made on polylines and fills, moved, updated and edited through the Building command
// against the host in this process.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/api/HostOperations.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/script/Refusals.h"
#include "host/dg/DGHost.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/tools/objects/Buildings.h"
#include "terrain/ui/dialogs/objects/BuildingDlg.h"
#include "terrain/ui/commands/ObjectCommands.h"
#include "tests/terrain/tools/ObjectParams.h"
#include "tests/terrain/tools/objects/ObjectToolSession.h"

TEST(BuildingLevels, TheTopStandsAtLeastAMillimetreAboveTheHighestTerrainPoint) {
  struct Case {
    double height, lowest, highest, top;
  } cases[] = {{5, 100, 107, 107.001}, {5, 100, 103, 105},         {0, 100, 100, 100.001},
               {-2, -10, -9, -8.999},  {4.001, 100, 104, 104.001}, {5.0005, 100, 105, 105.001}};
  for (const Case& c : cases)
    EXPECT_NEAR(BuildingTopLevel(c.height, c.lowest, c.highest), c.top, 1e-9) << c.height << " " << c.highest;
}

namespace {

// Reads the building's footprint array back as plain rows, so that whole footprints can be
// compared with ==.
struct Params : ObjectParams {
  using ObjectParams::ObjectParams;
  // "perimetro_base" rows: x, y, index, z.
  std::vector<std::array<double, 4>> Footprint() {
    int32_t rows = 0, cols = 0;
    p.GetDimensions("perimetro_base", &rows, &cols);
    std::vector<std::array<double, 4>> out;
    // An array that is not four columns wide gives an empty list instead of reads past its
    // columns, so callers check the row count before they use back().
    for (int32_t r = 0; r < rows && cols == 4; ++r)
      out.push_back({p.GetArrayDouble("perimetro_base", r, 0), p.GetArrayDouble("perimetro_base", r, 1),
                     p.GetArrayDouble("perimetro_base", r, 2), p.GetArrayDouble("perimetro_base", r, 3)});
    return out;
  }
};

// The fixture fixes the command, the part and the dialog once for the tests below. Terrain and
// footprint are chosen together: the footprint spans x = 0..10, where the slope runs from 100.0 to
// 103.5, so the offered top is 103.501 throughout.
class Buildings : public ObjectToolSession {
protected:
  void SetUp() override {
    ObjectToolSession::SetUp();
    manager.buildingSettings.SetDefaults();
    // The dialog's delete option is kept in the manager's settings, so it starts switched off;
    // otherwise a build could remove the footprint the test still needs.
    manager.generalSettings.deleteSources = 0;
  }

  // A terrain rising along x: z = 100 + 0.35 x over -10..20 x 0..10, so 100.0 at x = 0 and 103.5 at 10.
  static API_Element Slope() {
    return TerrainOf({{-10, 0, 96.5}, {-10, 10, 96.5}, {20, 10, 107}, {20, 0, 107}}, {}, -95.0);
  }

  // The repeated first point is what closes the polyline; without it the command refuses the
  // outline with 44.
  static API_Element Footprint() { return Polyline({{0, 2}, {10, 2}, {10, 8}, {0, 8}, {0, 2}}); }

  int32_t Command(std::initializer_list<API_Element> selected, const std::string& steps) {
    return Run(&CommandManager::Building, selected, steps);
  }
  static std::vector<API_Element> Objects() { return ObjectToolSession::Objects("GD3_BUILDING"); }
  // Returns a copy, so the state stays usable after the next dialog. Some dialog must have closed
  // before, as the pointer is dereferenced unchecked.
  static DGHost::DialogState Closed() { return *DGHost::LastClosedDialog(BuildingDlg::ResourceId); }
};

}  // namespace

TEST_F(Buildings, TheDialogOffersTheTopJustAboveTheTerrainInBothModes) {
  // The dialog takes the lowest point and the rise above it, not the highest point: 100.0 + 3.5 +
  // 0.001 gives the 103.501 expected below.
  const double lowest = 100.0, rise = 3.5;
  BuildingSettings building;
  building.SetDefaults();
  BuildingDlg dialog;
  Script("dialog 32513 click 2\n");
  // Button 2 cancels, so Run returns false and the fields are read from the closed dialog's state.
  EXPECT_FALSE(dialog.Run(building, &lowest, &rise, false, false, false, false));
  EXPECT_NEAR(Closed().Item(9).real, 103.501, 1e-9);
  EXPECT_EQ(Closed().Item(10).value, 1);
  EXPECT_EQ(Closed().title, "Building settings");
  EXPECT_EQ(Closed().Item(10).text, "Topographical");
  EXPECT_EQ(Closed().Item(11).text, "Relative");
  // 102 lies below the floor: the floor again.
  Script("dialog 32513 set 9 102 click 2\n");
  EXPECT_FALSE(dialog.Run(building, &lowest, &rise, false, false, false, false));
  EXPECT_NEAR(Closed().Item(9).real, 103.501, 1e-9);
  // Relative: the height above the lowest point; and back.
  Script("dialog 32513 click 11 click 2\n");
  EXPECT_FALSE(dialog.Run(building, &lowest, &rise, false, false, false, false));
  // The same top counted from the lowest point: 103.501 - 100.0 = 3.501.
  EXPECT_NEAR(Closed().Item(9).real, 3.501, 1e-9);
  // A height typed in relative mode: the top is the lowest point plus the height.
  Script("dialog 32513 click 11 set 9 6 click 1\n");
  ASSERT_TRUE(dialog.Run(building, &lowest, &rise, false, false, false, false));
  EXPECT_NEAR(building.height, 106.0, 1e-9);
  // One typed value sets both stored ones, the absolute top (100 + 6 = 106) and the height above
  // the lowest point (6), and both change flags are raised with them.
  EXPECT_NEAR(building.buildingHeight, 6.0, 1e-9);
  EXPECT_EQ(dialog.changed[11], 1);
  EXPECT_EQ(dialog.changed[13], 1);
}

TEST_F(Buildings, TheDialogLeavesWhatItDoesNotShowAlone) {
  const double lowest = 100.0, rise = 3.5;
  // The roof unchecked: its slope and material stay, whatever the fields hold.
  BuildingSettings building;
  building.SetDefaults();
  building.showRoof = 1;
  BuildingDlg dialog;
  // The slope and material are typed while the roof is still on, then click 13 switches it off.
  // Both typed values must be dropped on OK, because their fields are disabled by then.
  Script("dialog 32513 set 15 40 set 21 7 click 13 click 1\n");
  ASSERT_TRUE(dialog.Run(building, &lowest, &rise, false, false, false, false));
  EXPECT_EQ(building.roofAngle, ToolDefaults::Angle25);
  EXPECT_EQ(building.roofMaterial, 50);
  EXPECT_EQ(building.showRoof, 0);
  // Only the roof switch counts as changed. The slope and material flags stay 0, so an edit driven
  // by these flags has no reason to write either to a building.
  EXPECT_EQ(dialog.changed[2], 1);
  EXPECT_EQ(dialog.changed[3], 0);
  EXPECT_EQ(dialog.changed[4], 0);
  EXPECT_FALSE(Closed().Item(15).enabled);

  // The defaults: 0.0, disabled, stored as 0.0; no delete option.
  building.SetDefaults();
  Script("dialog 32513 click 1\n");
  // Editing the defaults involves no terrain, so both level pointers are null and the dialog has
  // to cope without them.
  ASSERT_TRUE(dialog.Run(building, nullptr, nullptr, true, false, false, false));
  EXPECT_EQ(Closed().Item(9).real, 0.0);
  EXPECT_FALSE(Closed().Item(9).enabled);
  EXPECT_FALSE(Closed().Item(44).visible);
  EXPECT_EQ(building.height, 0.0);
  EXPECT_EQ(building.buildingHeight, 0.0);

  // Several buildings, or one without terrain: the field is empty and disabled, and no top level is
  // written.
  struct Case {
    const char* name;
    bool several, noTerrain;
  } editing[] = {{"several buildings", true, false}, {"one building without terrain", false, true}};
  for (const Case& c : editing) {
    // The run on the defaults stored 0.0 as the height; without this reset the check for an
    // untouched 9.0 below would fail.
    building.SetDefaults();
    // Another field is changed on purpose: flag 12 then shows that OK did take over edits, while
    // the two level flags stay 0.
    Script("dialog 32513 set 17 12 click 1\n");
    ASSERT_TRUE(dialog.Run(building, &lowest, &rise, false, true, c.several, c.noTerrain)) << c.name;
    EXPECT_EQ(Closed().Item(9).text, "") << c.name;
    EXPECT_FALSE(Closed().Item(9).enabled) << c.name;
    EXPECT_FALSE(Closed().Item(10).enabled) << c.name;
    EXPECT_EQ(building.height, 9.0) << c.name;
    EXPECT_EQ(dialog.changed[11], 0) << c.name;
    EXPECT_EQ(dialog.changed[13], 0) << c.name;
    EXPECT_EQ(dialog.changed[12], 1) << c.name;
  }
}

TEST_F(Buildings, ABuildingOnAPolylineStandsOnItsTerrainAndAnUpdateMeasuresItsFootprint) {
  const API_Element terrain = Slope();
  // The slab has to stand before the command runs, so that the new building is linked to it as
  // well as to the terrain.
  ASSERT_TRUE(Made([&] { return CreateTerrainSlab(terrain, false, false); }));
  const API_Element footprint = Footprint();
  ASSERT_EQ(Command({terrain, footprint}, "dialog 32513 click 1\n"), 0);
  std::vector<API_Element> buildings = Objects();
  ASSERT_EQ(buildings.size(), 1u);
  API_Element building = buildings[0];
  {
    Params p(building);
    EXPECT_NEAR(p["ZZYZX"], 103.501, 1e-6);
    EXPECT_NEAR(p["acca_palazzo"], 3.501, 1e-6);
    const auto rows = p.Footprint();
    ASSERT_EQ(rows.size(), 5u);
    // A new building keeps level 0 in each row; the terrain's levels arrive only with the first
    // data update further down.
    for (const auto& row : rows)
      EXPECT_EQ(row[3], 0.0);
    // Index -1 marks the last node of a contour.
    EXPECT_EQ(rows.back()[2], -1.0);
  }
  // The object stands at the footprint's first point, and the rows are relative to it. That is why
  // the level check after the update adds pos.x to row[0].
  EXPECT_EQ(building.object.pos.x, 0.0);
  EXPECT_EQ(building.object.pos.y, 2.0);
  // The target of the terrain's slab (subtracted downward), then of the terrain (subtracted).
  API_Element slab{};
  bool found = false;
  // The call's success and the finding of a slab are reported separately, so both are needed
  // before slab may be used.
  ASSERT_TRUE(FindTerrainSlab(terrain.header, slab, found) && found);
  EXPECT_EQ(Operators(building), (std::vector<API_Guid>{slab.header.guid, terrain.header.guid}));
  int32_t operation = 0;
  ASSERT_EQ(HostSolidLinkGetInfoA(&building.header.guid, &slab.header.guid, &operation), NoError);
  EXPECT_EQ(operation, HostOps::FourCC("SSUD"));
  ASSERT_EQ(HostSolidLinkGetInfoA(&building.header.guid, &terrain.header.guid, &operation), NoError);
  EXPECT_EQ(operation, HostOps::FourCC("SSUB"));
  const std::string svg = HostCore::DrawPlanSvg();
  EXPECT_NE(svg.find("class=\"building\""), std::string::npos);

  CommandSettings settings;
  settings.buildingSettings.SetDefaults();
  EXPECT_EQ(BuildingCls(settings, nullptr).UpdateData(building), 0);
  // The update changes the element in the host, so the copy held here is stale until it is read
  // again.
  building = Now(building);
  Params p(building);
  const auto rows = p.Footprint();
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows)
    EXPECT_NEAR(row[3], 100.0 + 0.35 * (building.object.pos.x + row[0]), 1e-6);
  // The height was 3.501 before the update, and 100 + 3.501 equals the floor 103.5 + 0.001, so
  // both sides of the rule meet here.
  EXPECT_NEAR(p["ZZYZX"], BuildingTopLevel(p["acca_palazzo"], 100.0, 103.5), 1e-6);
  // The update takes the terrain link off while it works, so the links must be back afterwards, in
  // the same order.
  EXPECT_EQ(Operators(building), (std::vector<API_Guid>{slab.header.guid, terrain.header.guid}));
}

// Data update on a terrain that did not change leaves the building as it stands: its top neither rises
// at the first update nor at the next, whether it is the offered top just above the terrain or one the
// user typed.
TEST_F(Buildings, UpdatesOnAnUnchangedTerrainLeaveTheBuildingAsItStands) {
  const API_Element terrain = Slope();
  struct Case {
    const char* name;
    const char* answer;
    double top;
  } cases[] = {{"offered top", "dialog 32513 click 1\n", 103.501}, {"typed top", "dialog 32513 set 9 106 click 1\n", 106}};
  for (const Case& c : cases) {
    ASSERT_EQ(Command({terrain, Footprint()}, c.answer), 0) << c.name;
    // The first case's building is still standing in the second case; the newest one is last in
    // the list.
    API_Element building = Objects().back();
    EXPECT_NEAR(Params(building)["ZZYZX"], c.top, 1e-9) << c.name;
    std::vector<std::array<double, 4>> rows;
    double height = 0.0;
    for (int update = 0; update < 3; ++update) {
      CommandSettings settings;
      settings.buildingSettings.SetDefaults();
      ASSERT_EQ(BuildingCls(settings, nullptr).UpdateData(building), 0) << c.name;
      building = Now(building);
      Params p(building);
      EXPECT_NEAR(p["ZZYZX"], c.top, 1e-9) << c.name << ", update " << update + 1;
      // The first update legitimately changes the rows, from 0 to measured levels, so the
      // reference is taken after it. Later updates must match it exactly, which would expose even
      // a small drift that builds up from one update to the next.
      if (update == 0) {
        rows = p.Footprint();
        height = p["acca_palazzo"];
      } else {
        EXPECT_EQ(p.Footprint(), rows) << c.name << ", update " << update + 1;
        EXPECT_EQ(p["acca_palazzo"], height) << c.name << ", update " << update + 1;
      }
    }
  }
}

TEST_F(Buildings, AnUpdateThatFailsLeavesTheBuildingLinkedToItsTerrain) {
  const API_Element terrain = Slope();
  ASSERT_EQ(Command({terrain, Footprint()}, "dialog 32513 click 1\n"), 0);
  const API_Element building = Objects().at(0);
  const double top = Params(building)["ZZYZX"];
  // The memo change is refused, after the building's link to the terrain was taken off for the update.
  HostCore::RefuseOperationAfter("HostElementChangeParams", APIERR_REFUSED, 0);
  CommandSettings settings;
  settings.buildingSettings.SetDefaults();
  // 43 is the status of a build or update that the host refused part way.
  EXPECT_EQ(BuildingCls(settings, nullptr).UpdateData(building), 43);
  const std::vector<API_Guid> operators = Operators(Now(building));
  EXPECT_NE(std::find(operators.begin(), operators.end(), terrain.header.guid), operators.end());
  EXPECT_EQ(Params(Now(building))["ZZYZX"], top);
}

TEST_F(Buildings, TheCommandsRulesAndItsRefusals) {
  const API_Element terrain = Slope();
  // One terrain alone: no rule.
  EXPECT_EQ(Command({terrain}, ""), 52);
  // An open polyline: 44 before any undo step.
  const API_Element open = Polyline({{0, 2}, {10, 2}, {10, 8}, {0, 8}});
  // Taken just before the command, so that only the journal lines it writes itself are counted.
  const std::size_t mark = Mark();
  EXPECT_EQ(Command({terrain, open}, "dialog 32513 click 1\n"), 44);
  EXPECT_EQ(LinesSince(mark, "undo open"), 0u);
  EXPECT_TRUE(Objects().empty());
  // A cancelled dialog: nothing.
  EXPECT_EQ(Command({terrain, Footprint()}, "dialog 32513 click 2\n"), 0);
  EXPECT_TRUE(Objects().empty());
  // Made, and the footprint deleted when asked.
  const API_Element footprint = Footprint();
  EXPECT_EQ(Command({terrain, footprint}, "dialog 32513 click 44 click 1\n"), 0);
  EXPECT_EQ(Objects().size(), 1u);
  EXPECT_FALSE(ElementExistsByGuid(footprint.header.guid));
  // The ticked delete option outlives the command as a stored setting.
  EXPECT_EQ(manager.GetShortSetting(0, 0), 1);
  // Moving a linked building: 50, nothing changes.
  const API_Element building = Objects()[0];
  // The empty script shows that the refusal comes before any dialog is opened.
  EXPECT_EQ(Command({terrain, building}, ""), 50);
  EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(Buildings, OnAFillOnlyTheOuterContourTakesTheTerrainsLevels) {
  const API_Element terrain = Slope();
  ZR_List<API_Coord> outer;
  for (API_Coord c : {API_Coord{0, 2}, API_Coord{10, 2}, API_Coord{10, 8}, API_Coord{0, 8}, API_Coord{0, 2}})
    outer.Insert(c, -1);
  const API_Element fill = Made([&] {
    FillAttributes attributes;
    attributes.values[1] = 1;
    API_Element e{};
    // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot stand in a
    // lambda that returns an element.
    EXPECT_TRUE(CreateFillFromPoly(outer, attributes, e));
    return e;
  });
  // The tool's steps are run by hand in the order they depend on: the outline's head, the terrain,
  // the outline's nodes, their levels, then the range. This leaves room to add a hole between
  // reading the nodes and levelling them.
  BuildingCls tool(manager, nullptr);
  tool.operatorHead = fill.header;
  ASSERT_TRUE(tool.LoadTerrain(terrain, false));
  ASSERT_TRUE(tool.ReadOperatorPrimitives(false, false, true, true, true));
  // A hole after the outer contour: its nodes keep their levels.
  for (API_Coord c : {API_Coord{4, 4}, API_Coord{6, 4}, API_Coord{6, 6}, API_Coord{4, 4}})
    tool.nodes3D.Insert(ZR_Coord3DLong{c.x, c.y, 0.0, 0}, -1);
  tool.nodes3D[tool.nodes3D.GetCount() - 1].code = -1;
  ASSERT_TRUE(tool.ApplyTerrainLevels(true));
  tool.ComputeLevelRange();
  // The hole's nodes lie at 0.0, so a lowest level of 100 also proves that the range is taken from
  // the outer contour alone.
  EXPECT_NEAR(tool.lowest, 100.0, 1e-6);
  EXPECT_NEAR(tool.highest, 103.5, 1e-6);
  for (int32_t i = 0; i < tool.nodes3D.GetCount(); ++i) {
    const ZR_Coord3DLong& n = tool.nodes3D[i];
    // The last four nodes are the hole's and stay at 0; those before them follow the slope, for
    // example 103.5 at x = 10.
    EXPECT_NEAR(n.z, i < tool.nodes3D.GetCount() - 4 ? 100.0 + 0.35 * n.x : 0.0, 1e-6) << i;
  }
  // Through the command: a building on the fill.
  EXPECT_EQ(Command({terrain, fill}, "dialog 32513 click 1\n"), 0);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_NEAR(Params(Objects()[0])["ZZYZX"], 103.501, 1e-6);
}

TEST_F(Buildings, ChangingOnlyTheHeightRewritesItAlone) {
  const API_Element terrain = Slope();
  ASSERT_EQ(Command({terrain, Footprint()}, "dialog 32513 click 1\n"), 0);
  // The second building differs in both values checked later: over x = 12..15 the terrain reaches
  // 105.25, so its top is not the first one's, and its resolution is 9 instead of 6.
  ASSERT_EQ(Command({terrain, Polyline({{12, 2}, {15, 2}, {15, 5}, {12, 2}})}, "dialog 32513 set 17 9 click 1\n"), 0);
  ZR_List<API_Element> buildings;
  for (const API_Element& e : Objects())
    buildings.Insert(e, -1);
  ASSERT_EQ(buildings.GetCount(), 2);
  const double top0 = Params(buildings[0])["ZZYZX"], top1 = Params(buildings[1])["ZZYZX"];
  BuildingCls tool(manager, nullptr);
  tool.settings.SetDefaults();
  tool.settings.buildingHeight = 12.5;
  // Set without raising its flag, changed[12], so it must not reach either building.
  tool.settings.resolution = 30;
  tool.changed[13] = 1;
  ASSERT_TRUE(tool.ApplyChangedSettings(buildings));
  const std::vector<API_Element> now = Objects();
  EXPECT_EQ(Params(now[0])["acca_palazzo"], 12.5);
  EXPECT_EQ(Params(now[1])["acca_palazzo"], 12.5);
  // The top is left alone although the height is now 12.5: the flag rewrites one parameter and
  // does not recompute the other.
  EXPECT_EQ(Params(now[0])["ZZYZX"], top0);
  EXPECT_EQ(Params(now[1])["ZZYZX"], top1);
  EXPECT_EQ(Params(now[0])["resol_arco"], 6.0);
  EXPECT_EQ(Params(now[1])["resol_arco"], 9.0);
}

TEST_F(Buildings, ACopiedBuildingLosesItsTerrainAndCanBePlacedOnOne) {
  const API_Element terrain = Slope();
  ASSERT_EQ(Command({terrain, Footprint()}, "dialog 32513 text 39 \"HOUSE\" click 1\n"), 0);
  Select({Objects()[0]});
  Play("copy 0 0\n");
  std::vector<API_Element> buildings = Objects();
  ASSERT_EQ(buildings.size(), 2u);
  const API_Element copy = buildings[1];
  ElementTag tag;
  ASSERT_TRUE(tag.ReadFromHead(BuildingCls::Kind, copy.header));
  // The link of a copy is the text of the null GUID, not an empty string.
  EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(API_Guid{}).GetText());
  EXPECT_EQ(Params(copy)["IDterrain"], -1.0);
  EXPECT_TRUE(Operators(copy).empty());
  // The original keeps its link; the copy goes onto the terrain as a new building with its ID.
  ASSERT_TRUE(tag.ReadFromHead(BuildingCls::Kind, buildings[0].header));
  EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(terrain.header.guid).GetText());
  // No dialog is scripted, since the copy brings its own settings. A building still linked to a
  // terrain would be refused here with 50.
  ASSERT_EQ(Command({terrain, copy}, ""), 0);
  buildings = Objects();
  // Still two: the new building replaces the copy instead of joining it.
  ASSERT_EQ(buildings.size(), 2u);
  EXPECT_STREQ(buildings[1].object.idText, "HOUSE");
  EXPECT_NEAR(Params(buildings[1])["ZZYZX"], BuildingTopLevel(Params(buildings[1])["acca_palazzo"], 100.0, 103.5),
              1e-6);
  const std::vector<API_Guid> operators = Operators(buildings[1]);
  EXPECT_NE(std::find(operators.begin(), operators.end(), terrain.header.guid), operators.end());
}
