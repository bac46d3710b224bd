// Roads made, edited and placed again through the Road command, against the host in this process: the
// densified edges, the three objects with their parameters, tags and links, the outline fill, the
// operators layer, and the command's rules.
#include <algorithm>

#include <nlohmann/json.hpp>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/dialogs/ZR_Fonts.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/api/APIAttributes.h"
#include "host/api/APIDatabase.h"
#include "host/api/HostOperations.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/library/Library.h"
#include "host/core/script/Refusals.h"
#include "host/core/addons/Toolbox.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/tools/objects/RoadSections.h"
#include "terrain/tools/objects/Roads.h"
#include "terrain/ui/commands/ObjectCommands.h"
#include "tests/terrain/tools/ObjectParams.h"
#include "tests/terrain/tools/objects/ObjectToolSession.h"
#include "host/core/project/LibraryJson.h"

namespace {

using Params = ObjectParams;

ZR_List<ZR_Coord3DLong> Line(std::initializer_list<ZR_Coord3DLong> nodes) {
  ZR_List<ZR_Coord3DLong> line;
  for (const ZR_Coord3DLong& n : nodes)
    line.Insert(n, -1);
  return line;
}

TEST(RoadEdges, EachSegmentGivesEightPointsAndAnArcIsFollowedAlongItsCurve) {
  ZR_List<API_Coord3D> out;
  DensifyEdgeLine(Line({{0, 0, 1, 0}, {8, 0, 2, 0}}), out);
  ASSERT_EQ(out.GetCount(), 9);
  for (int32_t k = 0; k < 9; ++k)
    EXPECT_NEAR(out[k].x, k, 1e-12) << k;
  EXPECT_EQ(out[0].z, 1.0);
  EXPECT_EQ(out[4].z, 0.0) << "points between carry no level until the terrain gives one";
  EXPECT_EQ(out[8].z, 2.0);

  // A straight segment, a half circle (begin, middle of code 2, end) and one more straight segment.
  DensifyEdgeLine(Line({{-4, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 2}, {4, 0, 0, 0}, {4, -3, 0, 0}}), out);
  ASSERT_EQ(out.GetCount(), 8 * 3 + 1);
  for (int32_t k = 8; k <= 16; ++k)
    EXPECT_NEAR(std::hypot(out[k].x - 2, out[k].y), 2.0, 1e-9) << "on the arc, not its chord: " << k;
  EXPECT_NEAR(out[12].x, 2.0, 1e-9);
  EXPECT_NEAR(out[12].y, 2.0, 1e-9);
  EXPECT_NEAR(out[24].y, -3.0, 1e-12);

  DensifyEdgeLine(Line({}), out);
  EXPECT_EQ(out.GetCount(), 0);
}

TEST(RoadEdges, PointsAlongASegmentKeepTheAxisBothEndsShare) {
  struct Case {
    API_Coord a, b;
    double distance;
    API_Coord expected;
  } cases[] = {
      {{0, 0}, {10, 0}, 2.5, {2.5, 0}},   {{0, 0}, {-10, 0}, 2.5, {-2.5, 0}}, {{3, 1}, {3, -9}, 4, {3, -3}},
      {{0, 0}, {3, 4}, 5, {3, 4}},        {{0, 0}, {-3, -4}, 2.5, {-1.5, -2}},
  };
  for (const Case& c : cases) {
    API_Coord p{};
    PointAlongSegment(c.a, c.b, p, c.distance);
    EXPECT_NEAR(p.x, c.expected.x, 1e-12);
    EXPECT_NEAR(p.y, c.expected.y, 1e-12);
  }
  API_Coord q{};
  OffsetPointPolar(q, {1, 1}, M_PI / 2, 2, true);
  EXPECT_NEAR(q.x, 1, 1e-12);
  EXPECT_NEAR(q.y, -1, 1e-12);
}

class Roads : public ObjectToolSession {
protected:
  void SetUp() override {
    ObjectToolSession::SetUp();
    manager.roadSettings.SetDefaults();
    manager.diggingSettings.SetDefaults();
    manager.generalSettings.deleteSources = 0;
    manager.generalSettings.roadWidth = 2.0;
  }

  static API_Element Axis() { return Polyline({{1, 5}, {9, 5}}); }

  int32_t Command(std::initializer_list<API_Element> selected, const std::string& steps) {
    return Run(&CommandManager::Road, selected, steps);
  }
  static std::vector<API_Element> Role(const char* role) { return ObjectToolSession::Role("GD3_ROAD", role); }
};

TEST_F(Roads, ANewRoadIsAnOutlineFillAndThreeObjectsLinkedCutThenFill) {
  const API_Element terrain = Terrain();
  const API_Element axis = Axis();
  const std::size_t fillsBefore = Live(APIElem::Fill).size();
  const std::size_t mark = Mark();
  ASSERT_EQ(Command({terrain, axis}, "dialog 32504 set 9 10 click 1\n"), 0);
  EXPECT_EQ(manager.generalSettings.roadWidth, 10.0);

  const std::vector<API_Element> results = Role("result"), cuts = Role("cut"), fills = Role("fill");
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(cuts.size(), 1u);
  ASSERT_EQ(fills.size(), 1u);
  const API_Element &result = results[0], &cut = cuts[0], &fill = fills[0];
  for (const API_Element* e : {&result, &cut, &fill}) {
    Params p(*e);
    EXPECT_EQ(p["slope_SX_cut"], 1.0471975511965976);
    EXPECT_EQ(p["IDterrain"], 0.0);
    EXPECT_EQ(p["IDoriginal"], -1.0);
    EXPECT_STREQ(e->object.idText, "ROAD");
    // One straight segment: 9 points on each edge; the edge lines 5 either side of the axis.
    ASSERT_EQ(p.Rows("road_SX"), 9);
    ASSERT_EQ(p.Rows("road_DX"), 9);
    ASSERT_EQ(p.Rows("perimetro_base_SX"), 2);
    ASSERT_EQ(p.Rows("perimetro_base_DX"), 2);
    const double ys[2] = {p.Cell("perimetro_base_SX", 0, 1) + e->object.pos.y,
                          p.Cell("perimetro_base_DX", 0, 1) + e->object.pos.y};
    EXPECT_NEAR(std::max(ys[0], ys[1]), 10.0, 1e-9);
    EXPECT_NEAR(std::min(ys[0], ys[1]), 0.0, 1e-9);
    // The object stands on the left edge line's first node, left of the axis's start (the outline runs
    // clockwise: its edge lines are the sides, not the end caps); the edges are relative to it.
    EXPECT_NEAR(e->object.pos.x, 1.0, 1e-9);
    EXPECT_NEAR(e->object.pos.y, 10.0, 1e-9);
    EXPECT_NEAR(p.Cell("perimetro_base_SX", 1, 0), 8.0, 1e-9);
    EXPECT_EQ(p.Cell("perimetro_base_SX", 0, 0), 0.0);
    EXPECT_EQ(p.Cell("perimetro_base_SX", 0, 1), 0.0);
    // The levels are the terrain's (between its lowest and highest points).
    for (int32_t r = 0; r < 9; ++r) {
      EXPECT_GE(p.Cell("road_SX", r, 2), 98.0 - 1e-9) << r;
      EXPECT_LE(p.Cell("road_SX", r, 2), 103.0 + 1e-9) << r;
    }
    ElementTag tag;
    ASSERT_TRUE(tag.ReadFromHead(6, e->header));
    EXPECT_STREQ(tag.resultLink.GetText(), ZR_GuidToString(result.header.guid).GetText());
    EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(terrain.header.guid).GetText());
  }
  EXPECT_EQ(cut.header.layer, OperatorsLayer());
  EXPECT_EQ(fill.header.layer, OperatorsLayer());
  EXPECT_EQ(result.header.layer, manager.roadSettings.layer);
  EXPECT_EQ(Operators(Now(terrain)), (std::vector<API_Guid>{cut.header.guid, fill.header.guid}));
  int32_t operation = 0;
  ASSERT_EQ(HostSolidLinkGetInfoA(&terrain.header.guid, &cut.header.guid, &operation), NoError);
  EXPECT_EQ(operation, HostOps::FourCC("SSUU"));
  ASSERT_EQ(HostSolidLinkGetInfoA(&terrain.header.guid, &fill.header.guid, &operation), NoError);
  EXPECT_EQ(operation, HostOps::FourCC("SADD"));
  EXPECT_EQ(OwnLines(mark, "undo open"), 1u);
  // The road's outline stays as a fill on the terrain's story; the axis stays too (not asked to go).
  const std::vector<API_Element> fillsAfter = Live(APIElem::Fill);
  ASSERT_EQ(fillsAfter.size(), fillsBefore + 1);
  EXPECT_EQ(fillsAfter.back().header.story, terrain.header.story);
  EXPECT_TRUE(ElementExistsByGuid(axis.header.guid));
}

TEST_F(Roads, TheOperatorsLayerComesBackHiddenAndLocked) {
  const API_Element terrain = Terrain();
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  layer.header.index = OperatorsLayer();
  ASSERT_EQ(HostAttributeGet(&layer), NoError);
  layer.layer.head.flags = APILay_Hidden | APILay_Locked;
  ASSERT_EQ(HostAttributeChange(&layer), NoError);
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  EXPECT_EQ(Role("cut").size(), 1u);
  ASSERT_EQ(HostAttributeGet(&layer), NoError);
  EXPECT_EQ(layer.layer.head.flags & (APILay_Hidden | APILay_Locked), APILay_Hidden | APILay_Locked);
}

TEST_F(Roads, CancelOpensNoStepAndChangesNoSetting) {
  const API_Element terrain = Terrain();
  const API_Element axis = Axis();
  const RoadSettings before = manager.roadSettings;
  const std::size_t mark = Mark();
  ASSERT_EQ(Command({terrain, axis}, "dialog 32504 set 9 7 set 13 30 click 2\n"), 0);
  EXPECT_EQ(OwnLines(mark, "undo open"), 0u);
  EXPECT_EQ(manager.generalSettings.roadWidth, 2.0);
  EXPECT_EQ(manager.roadSettings.leftCutAngle, before.leftCutAngle);
  EXPECT_TRUE(Role("result").empty());
  EXPECT_TRUE(JournalWith("alert").empty());
}

TEST_F(Roads, EditingTwoRoadsWritesOnlyWhatChangedAndKeepsEachOnesOwnFields) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  ASSERT_EQ(Command({terrain, Polyline({{2, 8}, {8, 8}})}, "dialog 32504 set 41 7 text 52 \"LANE\" click 1\n"), 0);
  std::vector<API_Element> results = Role("result");
  ASSERT_EQ(results.size(), 2u);
  auto sorted = [](std::vector<API_Element> list) {
    std::sort(list.begin(), list.end(), [](const API_Element& a, const API_Element& b) {
      return std::string(a.object.idText) < std::string(b.object.idText);
    });
    return list;
  };
  results = sorted(results);
  const std::vector<API_Element> before = results;
  // Every setting the road stores in its parameters but the left cut slope.
  auto others = [](const API_Element& e) {
    Params p(e);
    std::vector<double> values;
    for (const char* name : {"slope_DX_cut", "slope_SX_fill", "slope_DX_fill", "level_material", "fill_material",
                             "cut_material", "resol_arco", "show_2d", "penna_2D", "show_2D_obs", "penna_obs",
                             "tlinea_obs", "slope_inc_cut", "slope_inc_fill"})
      values.push_back(p[name]);
    return values;
  };
  std::vector<std::vector<double>> othersBefore;
  for (const API_Element& e : results)
    othersBefore.push_back(others(e));

  // Nothing changed: nothing is touched.
  ASSERT_EQ(Command({results[0], results[1]}, "dialog 32504 click 1\n"), 0);
  for (const API_Element& e : before)
    EXPECT_EQ(Now(e).header.headerValue, e.header.headerValue);

  ASSERT_EQ(Command({results[0], results[1]}, "dialog 32504 set 13 45 click 1\n"), 0);
  const std::vector<API_Element> after = sorted(Role("result"));
  ASSERT_EQ(after.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    Params p(after[i]);
    EXPECT_EQ(p["slope_SX_cut"], 0.7853981633974483);
    EXPECT_EQ(p["slope_DX_cut"], 1.0471975511965976);
    EXPECT_EQ(others(after[i]), othersBefore[i]) << i;
    EXPECT_EQ(after[i].header.layer, before[i].header.layer);
    EXPECT_EQ(after[i].object.pen, before[i].object.pen);
    EXPECT_STREQ(after[i].object.idText, before[i].object.idText);
  }
  EXPECT_EQ(after[0].object.pen, 7) << "the road made with pen 7";
  // The groups follow their result.
  for (const API_Element& e : Role("cut")) {
    Params p(e);
    EXPECT_EQ(p["slope_SX_cut"], 0.7853981633974483);
  }
}

// A record field the dialog changes reaches every selected road; the fields left alone stay each road's own.
TEST_F(Roads, EditingTwoRoadsWritesAChangedRecordFieldIntoBoth) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  ASSERT_EQ(Command({terrain, Polyline({{2, 8}, {8, 8}})}, "dialog 32504 set 41 7 text 52 \"LANE\" click 1\n"), 0);
  auto pens = [](const std::vector<API_Element>& list) {
    std::multiset<int16_t> values;
    for (const API_Element& e : list)
      values.insert(e.object.pen);
    return values;
  };
  auto ids = [](const std::vector<API_Element>& list) {
    std::multiset<std::string> values;
    for (const API_Element& e : list)
      values.insert(e.object.idText);
    return values;
  };
  auto layers = [](const std::vector<API_Element>& list) {
    std::multiset<int16_t> values;
    for (const API_Element& e : list)
      values.insert(e.header.layer);
    return values;
  };

  std::vector<API_Element> before = Role("result");
  ASSERT_EQ(before.size(), 2u);
  ASSERT_NE(pens(before), (std::multiset<int16_t>{9, 9}));
  ASSERT_EQ(Command({before[0], before[1]}, "dialog 32504 set 41 9 click 1\n"), 0);
  std::vector<API_Element> after = Role("result");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(pens(after), (std::multiset<int16_t>{9, 9}));
  EXPECT_EQ(ids(after), ids(before));
  EXPECT_EQ(layers(after), layers(before));

  before = after;
  ASSERT_EQ(Command({before[0], before[1]}, "dialog 32504 text 52 \"MAIN\" click 1\n"), 0);
  after = Role("result");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(ids(after), (std::multiset<std::string>{"MAIN", "MAIN"}));
  EXPECT_EQ(pens(after), pens(before));
  EXPECT_EQ(layers(after), layers(before));
}

TEST_F(Roads, ApplyingIsForRoadsWithoutTerrainOnly) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  API_Element result = Role("result")[0];
  const std::vector<API_Element> objects = Live(APIElem::Object);
  EXPECT_EQ(Command({terrain, result}, ""), 50);
  EXPECT_EQ(Live(APIElem::Object).size(), objects.size());
  for (const API_Element& e : objects)
    EXPECT_EQ(Now(e).header.headerValue, e.header.headerValue) << "nothing changed";

  ZR_List<API_Element> group;
  group.Insert(result, -1);
  ZR_List<API_Element> touched;
  ASSERT_TRUE(Made([&] { return AddResultObjects(group, 6) && UnlinkObjectsFromTerrain(group, 6, touched); }));
  ASSERT_EQ(Role("cut").size(), 0u);
  result = Role("result")[0];
  Params old(result);
  const double firstLevel = old.Cell("road_SX", 0, 2);
  ASSERT_EQ(Command({terrain, result}, ""), 0);
  const std::vector<API_Element> results = Role("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0].header.guid, result.header.guid);
  EXPECT_FALSE(ElementExistsByGuid(result.header.guid));
  EXPECT_EQ(Operators(Now(terrain)).size(), 2u);
  Params p(results[0]);
  EXPECT_EQ(results[0].object.pos.x, result.object.pos.x);
  EXPECT_EQ(results[0].object.pos.y, result.object.pos.y);
  EXPECT_EQ(p.Rows("road_SX"), 9);
  EXPECT_NEAR(p.Cell("road_SX", 0, 2), firstLevel, 1e-9);
}

TEST_F(Roads, ARoadAcrossAnEarlierPlateauTakesThePlateausLevelThere) {
  const API_Element terrain = Terrain();
  // A plateau at 99 (the ground lies between 98 and 103) over the middle of the terrain, then a road
  // across it.
  const API_Element pad = Polygon({{3, 2}, {7, 2}, {7, 8}, {3, 8}, {3, 2}});
  Select({terrain, pad});
  Script("dialog 32505 set 9 99 click 1\n");
  manager.Plateau();
  ASSERT_EQ(TerrainLastStatus, 0);
  ASSERT_EQ(Command({Now(terrain), Axis()}, "dialog 32504 click 1\n"), 0);
  Params p(Role("result")[0]);
  // The left edge runs along the axis's left at x 1..9; its points at x 4, 5 and 6 lie on the plateau.
  const API_Element result = Role("result")[0];
  int32_t onPlateau = 0;
  for (int32_t r = 0; r < p.Rows("road_SX"); ++r) {
    const double x = p.Cell("road_SX", r, 0) + result.object.pos.x;
    if (x > 3.01 && x < 6.99) {
      EXPECT_NEAR(p.Cell("road_SX", r, 2), 99.0, 1e-6) << x;
      ++onPlateau;
    }
  }
  EXPECT_GT(onPlateau, 0);
}

// --- Road update -------------------------------------------------------------------------------------

class RoadUpdate : public Roads {
protected:
  // The plateau at 99 over x 3..7, y 2..8 (the ground lies between 98 and 103).
  API_Element Plateau(const API_Element& terrain) {
    const API_Element pad = Polygon({{3, 2}, {7, 2}, {7, 8}, {3, 8}, {3, 2}});
    Select({Now(terrain), pad});
    Script("dialog 32505 set 9 99 click 1\n");
    manager.Plateau();
    EXPECT_EQ(TerrainLastStatus, 0);
    return pad;
  }
  // The levels of the result's left road edge at its points over the plateau (x 3..7).
  static std::vector<double> LevelsOverThePlateau(const API_Element& result) {
    Params p(Now(result));
    std::vector<double> levels;
    for (int32_t r = 0; r < p.Rows("road_SX"); ++r) {
      const double x = p.Cell("road_SX", r, 0) + result.object.pos.x;
      if (x > 3.01 && x < 6.99)
        levels.push_back(p.Cell("road_SX", r, 2));
    }
    return levels;
  }
  int32_t Update(const API_Element& result, bool ownStep = true) {
    RoadCls tool(manager, nullptr);
    return tool.Update(Now(result), ownStep);
  }
  // The terrain's links to the road's cut and fill, and to the plateau's (every other one).
  static std::vector<API_Guid> OthersThan(const API_Element& terrain, const std::vector<API_Element>& own) {
    std::vector<API_Guid> out;
    for (const API_Guid& op : Operators(Now(terrain)))
      if (std::none_of(own.begin(), own.end(), [&](const API_Element& e) { return e.header.guid == op; }))
        out.push_back(op);
    return out;
  }
};

// The copy of the terrain carries only the operations stamped before the road's own, whatever order the
// host lists the links in: the first stamp compared signed, the second unsigned.
TEST_F(RoadUpdate, TheCopyCarriesOnlyTheOperationsStampedBeforeTheRoadsOwn) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  const std::vector<API_Element> own = {Role("cut")[0], Role("fill")[0]};
  const std::vector<double> ground = LevelsOverThePlateau(result);
  ASSERT_EQ(ground.size(), 3u);
  ASSERT_TRUE(std::any_of(ground.begin(), ground.end(), [](double z) { return std::fabs(z - 99.0) > 0.1; }));
  Plateau(terrain);
  const std::vector<API_Guid> plateau = OthersThan(terrain, own);
  ASSERT_EQ(plateau.size(), 2u);
  int32_t roadStamp1 = 0;
  uint32_t roadStamp2 = 0;
  ASSERT_EQ(HostSolidLinkGetStamps(&terrain.header.guid, &own[0].header.guid, &roadStamp1, &roadStamp2), NoError);

  struct Case {
    const char* what;
    int32_t stamp1;
    uint32_t stamp2;
    bool seesThePlateau;
  } cases[] = {
      {"made after the road", 0, 0, false},
      {"a negative first stamp comes first", -1, 5, true},
      {"a higher first stamp comes after", roadStamp1 + 1, 0, false},
      {"equal first stamps, a lower second", roadStamp1, 0, true},
      {"equal first stamps, a second above 2^31 comes after", roadStamp1, 0xFFFFFFF0u, false},
  };
  const std::size_t meshes = Live(APIElem::Mesh).size();
  for (const Case& c : cases) {
    if (c.stamp1 != 0 || c.stamp2 != 0) {
      for (const API_Guid& op : plateau)
        ASSERT_TRUE(HostCore::SetSolidLinkStamps(terrain.header.guid, op, c.stamp1, c.stamp2));
    }
    ASSERT_EQ(Update(result), 0) << c.what;
    const std::vector<double> levels = LevelsOverThePlateau(result);
    ASSERT_EQ(levels.size(), ground.size()) << c.what;
    for (std::size_t k = 0; k < levels.size(); ++k)
      EXPECT_NEAR(levels[k], c.seesThePlateau ? 99.0 : ground[k], 1e-6) << c.what << " " << k;
    EXPECT_EQ(Live(APIElem::Mesh).size(), meshes) << "the copy is gone: " << c.what;
  }
  // The host still lists the road's links first, the plateau's after.
  const std::vector<API_Guid> listed = Operators(Now(terrain));
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0], own[0].header.guid);
  EXPECT_EQ(listed[2], plateau[0]);
}

// A road made after the plateau sees the plateau's level on its update; the edge lines keep their
// stored values while the road edges take the new levels, and the group follows the result.
TEST_F(RoadUpdate, ARoadMadeAfterAPlateauSeesItAndKeepsItsStoredEdgeLines) {
  const API_Element terrain = Terrain();
  Plateau(terrain);
  ASSERT_EQ(Command({Now(terrain), Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  // Stored values the update must leave alone, and road levels it must replace.
  {
    API_Element road = Now(result);
    API_ElementMemo memo{};
    ASSERT_EQ(ZR_GetElementMemo(&memo, road), NoError);
    ZR_ParamAccessor p(memo.params, true, true);
    p.SetArrayDouble("perimetro_base_SX", 0, 2, 555.0);
    for (int32_t r = 0; r < 9; ++r)
      p.SetArrayDouble("road_SX", r, 2, 0.0);
    ASSERT_EQ(ZR_ChangeElementMemo(&road, &memo), NoError);
    HostElementMemoFree(&memo);
  }
  ASSERT_EQ(Update(result), 0);
  for (double z : LevelsOverThePlateau(result))
    EXPECT_NEAR(z, 99.0, 1e-6);
  Params p(Now(result));
  EXPECT_EQ(p.Cell("perimetro_base_SX", 0, 2), 555.0);
  EXPECT_GT(p.Cell("road_SX", 0, 2), 97.0) << "the road edges took the terrain's levels again";
  EXPECT_EQ(p["mesh_skirt"], Now(terrain).mesh.skirtLevel);
  for (const char* role : {"cut", "fill"}) {
    Params member(Role(role)[0]);
    EXPECT_EQ(member.Cell("road_SX", 4, 2), p.Cell("road_SX", 4, 2)) << role;
  }
}

// Without any earlier operation the road takes the terrain's own levels; a link to an operator that no
// longer exists is taken off the terrain first. A terrain without any link at all (the host then answers
// its "no list" error) is copied plain.
TEST_F(RoadUpdate, WithoutEarlierOperationsTheRoadTakesTheTerrainsLevelsAndStaleLinksGo) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  const std::vector<double> ground = LevelsOverThePlateau(result);
  const API_Guid missing{{0xDEADBEEFu, 1u, 2u, 3u}};
  ASSERT_TRUE(HostCore::AddDanglingSolidLink(terrain.header.guid, missing, HostOps::FourCC("SSUU")));
  ASSERT_EQ(Operators(Now(terrain)).size(), 3u);
  ASSERT_EQ(Update(result), 0);
  const std::vector<API_Guid> left = Operators(Now(terrain));
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(std::count(left.begin(), left.end(), missing), 0);
  const std::vector<double> levels = LevelsOverThePlateau(result);
  ASSERT_EQ(levels.size(), ground.size());
  for (std::size_t k = 0; k < levels.size(); ++k)
    EXPECT_NEAR(levels[k], ground[k], 1e-9);

  ASSERT_TRUE(Made([&] {
    bool removed = true;
    for (const API_Guid& op : left)
      removed = removed && HostSolidLinkRemove(&terrain.header.guid, &op) == NoError;
    return removed;
  }));
  ASSERT_TRUE(Operators(Now(terrain)).empty());
  const std::size_t meshes = Live(APIElem::Mesh).size();
  ASSERT_EQ(Update(result), 0);
  EXPECT_EQ(Live(APIElem::Mesh).size(), meshes) << "the copy is gone";
  EXPECT_EQ(LevelsOverThePlateau(result), levels);
}

// A failure after the copy was made (here the levels cannot be measured) still deletes the copy, and the
// road answers 43 with its objects as they were.
TEST_F(RoadUpdate, TheCopyIsDeletedAlsoWhenTheLevelsFail) {
  const API_Element terrain = Terrain();
  Plateau(terrain);
  ASSERT_EQ(Command({Now(terrain), Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  const std::size_t meshes = Live(APIElem::Mesh).size();
  const std::vector<double> before = LevelsOverThePlateau(result);
  // The copy is created; the measurement's cutting slab is refused.
  HostCore::RefuseOperationAfter("HostElementCreate", APIERR_REFUSED, 1);
  EXPECT_EQ(Update(result), 43);
  EXPECT_EQ(Live(APIElem::Mesh).size(), meshes);
  EXPECT_EQ(LevelsOverThePlateau(result), before);
  // Refused at once: no copy was made, nothing to delete.
  HostCore::RefuseOperationAfter("HostElementCreate", APIERR_REFUSED, 0);
  EXPECT_EQ(Update(result), 43);
  EXPECT_EQ(Live(APIElem::Mesh).size(), meshes);
}

// Data update on one road runs the road's update (its own undo step); the road with anything else
// selected matches no row, and a failing update's status comes through.
TEST_F(RoadUpdate, DataUpdateOnOneRoadRunsTheRoadUpdate) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0], cut = Role("cut")[0];
  const std::vector<double> ground = LevelsOverThePlateau(result);
  Plateau(terrain);
  // The plateau counts for the road only when stamped before it.
  for (const API_Guid& op : OthersThan(terrain, {cut, Role("fill")[0]}))
    ASSERT_TRUE(HostCore::SetSolidLinkStamps(terrain.header.guid, op, -5, 0));
  auto dataUpdate = [&](std::initializer_list<API_Element> selected) {
    Select(selected);
    manager.UpdateData();
    return TerrainLastStatus;
  };

  struct Case {
    const char* what;
    std::vector<API_Element> selected;
  } others[] = {
      {"road and its terrain", {Now(terrain), Now(result)}},
      {"two members of the road's group", {Now(result), Now(cut)}},
  };
  for (const Case& c : others) {
    EXPECT_EQ(dataUpdate({c.selected[0], c.selected[1]}), 52) << c.what;
    EXPECT_EQ(LevelsOverThePlateau(result), ground) << "nothing updated: " << c.what;
  }

  HostCore::RefuseOperationAfter("HostElementCreate", APIERR_REFUSED, 0);
  EXPECT_EQ(dataUpdate({Now(result)}), 43) << "the road update's status";
  EXPECT_EQ(LevelsOverThePlateau(result), ground);

  EXPECT_EQ(dataUpdate({Now(result)}), 0);
  for (double z : LevelsOverThePlateau(result))
    EXPECT_NEAR(z, 99.0, 1e-6);
}

// Every section of the road, in the plan, receives the road's new geometry and is marked unmodified; a
// section of another road is left alone.
TEST_F(RoadUpdate, TheRoadsSectionsReceiveItsGeometry) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  auto section = [&](const API_Guid& road) {
    return Made([&] {
      const API_Element e = PlaceTerrainObject("GD3_ROAD", [&](ZR_ParamAccessor& p) {
        p.SetDouble("sezione", 1);
        p.SetDouble("flag_modificato", 1);
      });
      ElementTag tag;
      tag.roadLink = ZR_GuidToString(road);
      EXPECT_TRUE(tag.Write(17, e.header));
      return e;
    });
  };
  const API_Element first = section(result.header.guid), second = section(result.header.guid);
  const API_Element other = section(API_Guid{{1u, 2u, 3u, 4u}});
  Plateau(terrain);
  // The plateau counts for the road only when stamped before it.
  for (const API_Guid& op : OthersThan(terrain, {Role("cut")[0], Role("fill")[0]}))
    ASSERT_TRUE(HostCore::SetSolidLinkStamps(terrain.header.guid, op, -5, 0));
  ASSERT_EQ(Update(result), 0);
  Params road(Now(result));
  for (const API_Element* s : {&first, &second}) {
    Params p(Now(*s));
    EXPECT_EQ(p["flag_modificato"], 0.0);
    ASSERT_EQ(p.Rows("road_SX"), road.Rows("road_SX"));
    for (int32_t r = 0; r < road.Rows("road_SX"); ++r)
      for (int32_t c = 0; c < 3; ++c)
        EXPECT_EQ(p.Cell("road_SX", r, c), road.Cell("road_SX", r, c));
    // The edge lines go over in plan coordinates.
    EXPECT_NEAR(p.Cell("perimetro_base_SX", 0, 0), road.Cell("perimetro_base_SX", 0, 0) + result.object.pos.x, 1e-9);
  }
  Params untouched(Now(other));
  EXPECT_EQ(untouched["flag_modificato"], 1.0);
}

// A section placed in a section window's database receives the geometry there too, and the floor plan's
// database is current again afterwards.
TEST_F(RoadUpdate, ASectionInASectionWindowReceivesTheGeometryThere) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  API_DatabaseInfo window{};
  window.typeID = APIWind::Section;
  window.databaseId[0] = 0x00010001;
  window.databaseId[1] = 7;
  const API_Element section = Made([&] {
    API_Element marker{};
    marker.header.typeID = APIElem::SectionMarker;
    marker.marker.databaseId[0] = window.databaseId[0];
    marker.marker.databaseId[1] = window.databaseId[1];
    EXPECT_EQ(HostElementCreate(&marker, nullptr), NoError);
    EXPECT_EQ(ZR_SetCurrentDatabase(window), NoError);
    const API_Element e = PlaceTerrainObject("GD3_ROAD", [&](ZR_ParamAccessor& p) {
      p.SetDouble("sezione", 1);
      p.SetDouble("flag_modificato", 1);
    });
    ElementTag tag;
    tag.roadLink = ZR_GuidToString(result.header.guid);
    EXPECT_TRUE(tag.Write(17, e.header));
    EXPECT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);
    return e;
  });
  ASSERT_EQ(Update(result), 0);
  API_DatabaseInfo current{};
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr), NoError);
  EXPECT_EQ(current.typeID, APIWind::FloorPlan);
  const int32_t roadRows = Params(Now(result)).Rows("road_SX");
  ASSERT_EQ(ZR_SetCurrentDatabase(window), NoError);
  {
    Params p(Now(section));
    EXPECT_EQ(p["flag_modificato"], 0.0);
    EXPECT_EQ(p.Rows("road_SX"), roadRows);
  }
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);
}

TEST_F(Roads, TheCommandRunsTheFirstRuleThatHolds) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  const API_Element cut = Role("cut")[0];
  const API_Element axis = Axis();
  const API_Element other = Polyline({{2, 8}, {8, 8}});
  struct Case {
    const char* name;
    std::vector<API_Element> selected;
    const char* steps;
    int32_t status;
    std::size_t results;
  };
  const Case cases[] = {
      {"nothing: the defaults", {}, "dialog 32504 click 2\n", 0, 1},
      {"a terrain alone", {terrain}, "", 52, 1},
      {"a polyline alone", {axis}, "", 52, 1},
      {"a cut object: its group's result is edited", {cut}, "dialog 32504 click 2\n", 0, 1},
      {"a terrain and a linked road", {terrain, result}, "", 50, 1},
      {"a terrain and two polylines", {terrain, axis, other}, "", 52, 1},
      {"a polyline, a terrain and a road", {terrain, axis, result}, "", 52, 1},
      {"a terrain and a polyline", {terrain, axis}, "dialog 32504 click 1\n", 0, 2},
  };
  for (const Case& c : cases) {
    ZR_DeselectAll();
    for (const API_Element& e : c.selected)
      ZR_SelectElement(Now(e), true);
    Script(c.steps);
    manager.Road();
    EXPECT_EQ(TerrainLastStatus, c.status) << c.name;
    EXPECT_EQ(Role("result").size(), c.results) << c.name;
  }
  ZR_DeselectAll();
  ZR_SelectElement(Now(result), true);
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_REFUSED);
  manager.Road();
  EXPECT_EQ(TerrainLastStatus, 52);
  EXPECT_STREQ(ObjectCommand::Road.rules[0].name, "only roads");
}

TEST_F(Roads, DefaultSettingsAreStoredOnOkAndShareTheObstacleDisplay) {
  ASSERT_EQ(Command({}, "dialog 32504 set 13 30 set 47 17 click 1\n"), 0);
  EXPECT_NEAR(manager.roadSettings.leftCutAngle, M_PI / 6, 1e-12);
  EXPECT_EQ(manager.roadSettings.obstaclePen, 17);
  EXPECT_EQ(manager.diggingSettings.obstaclePen, 17);
  EXPECT_FALSE(DGHost::LastClosedDialog(32504)->Item(56).visible);
  ASSERT_EQ(Command({}, "dialog 32504 set 13 50 click 2\n"), 0);
  EXPECT_NEAR(manager.roadSettings.leftCutAngle, M_PI / 6, 1e-12);
}

}  // namespace

namespace {

TEST_F(Roads, ThePlanShowsTheResultsBandAndEdgesAndNothingOfItsOperators) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const std::string svg = HostCore::DrawPlanSvg();
  auto all = [&](const std::string& what) {
    std::vector<std::string> found;
    for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1))
      found.push_back(svg.substr(at, svg.find("/>", at) - at));
    return found;
  };
  const std::vector<std::string> bands = all("<path class=\"road\""), edges = all("<path class=\"road-edge\"");
  ASSERT_EQ(bands.size(), 1u);
  ASSERT_EQ(edges.size(), 2u);
  // Width 2 about the axis (1, 5)-(9, 5): the left edge at y 6 from x 1 to 9, the right one back at y 4;
  // the sheet's y runs downward.
  EXPECT_NE(bands[0].find("d=\"M1,-6L2,-6"), std::string::npos) << bands[0];
  EXPECT_NE(bands[0].find("L1,-4Z\""), std::string::npos) << bands[0];
  EXPECT_NE(edges[0].find("d=\"M1,-6L2,-6"), std::string::npos) << edges[0];
  EXPECT_NE(edges[1].find("d=\"M9,-4"), std::string::npos) << edges[1];
  EXPECT_EQ(svg.find(">GD3_ROAD<"), std::string::npos);
}

}  // namespace

TEST_F(Roads, EditCoordinatesFlipsTheRoadAndItsGroupMembers) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  std::vector<double> before;
  for (const char* role : {"result", "cut", "fill"})
    before.push_back(Params(Role(role)[0])["change_level"]);
  Select({result});
  manager.EditCoordinates();
  EXPECT_EQ(TerrainLastStatus, 0);
  int k = 0;
  for (const char* role : {"result", "cut", "fill"})
    EXPECT_EQ(Params(Role(role)[0])["change_level"], before[static_cast<std::size_t>(k++)] == 1.0 ? 0.0 : 1.0) << role;
  Select({Role("result")[0]});
  manager.EditCoordinates();
  k = 0;
  for (const char* role : {"result", "cut", "fill"})
    EXPECT_EQ(Params(Role(role)[0])["change_level"], before[static_cast<std::size_t>(k++)]) << role;
  EXPECT_EQ(TheAddonLayers.GetLayerIndex(3), OperatorsLayer());
}

TEST_F(Roads, UnlinkingARoadReleasesItsGroupAndRebuildsThatTerrainsContourLines) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  Select({result});
  const std::size_t mark = Mark();
  manager.UnlinkFromTerrain();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_TRUE(Role("cut").empty());
  EXPECT_TRUE(Role("fill").empty());
  ASSERT_EQ(Role("result").size(), 1u);
  EXPECT_EQ(Params(Role("result")[0])["IDterrain"], -1.0);
  EXPECT_TRUE(TerrainHasContourObject(Now(terrain).header));
  EXPECT_GE(LinesSince(mark, "rebuild 1"), 1u);
  EXPECT_EQ(LastWith("rebuild "), "rebuild 1");  // the command's own, after the step
}

TEST_F(Roads, UnlinkReports10WhenTheGroupCannotBeFound) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0];
  // The group's links are read with the road's parameters; the host refuses that read.
  Select({result});
  HostCore::RefuseOperationAfter("HostElementMemoGet", APIERR_GENERAL, 0);
  manager.UnlinkFromTerrain();
  EXPECT_EQ(TerrainLastStatus, 10);
  EXPECT_EQ(Role("cut").size(), 1u);
  EXPECT_EQ(Params(Role("result")[0])["IDterrain"], 0.0);
  ASSERT_FALSE(DGHost::Alerts().empty());
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Error while finding data.");
}

// --- Road longitudinal sections ----------------------------------------------------------------------

namespace {

class RoadSections : public RoadUpdate {
protected:
  static constexpr int32_t kZ = 3;  // an edge line's node: x, y, code, z
  void SetUp() override {
    RoadUpdate::SetUp();
    PendingSectionLink = API_Guid{};
    manager.sectionSettings.SetDefaults(ZR_GetDefaultFontName().GetText());
  }
  // A road on a fresh terrain; its result object.
  API_Element MakeRoad(const API_Element& terrain) {
    EXPECT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
    return Results().back();
  }
  // Road objects and sections share the part and "operatore"; "sezione" tells them apart.
  static std::vector<API_Element> Results() {
    std::vector<API_Element> out;
    for (const API_Element& e : Role("result"))
      if (Params(e)["sezione"] == 0.0)
        out.push_back(e);
    return out;
  }
  static std::vector<API_Element> Sections() {
    std::vector<API_Element> out;
    for (const API_Element& e : Live(APIElem::Object))
      if (e.object.libInd == HostCore::FindLibraryPart("GD3_ROAD") && Params(e)["sezione"] == 1.0)
        out.push_back(e);
    return out;
  }
  // The section command on the selection, with the user's dialog steps.
  int32_t SectionCommand(std::initializer_list<API_Element> selected, const std::string& steps) {
    Select(selected);
    Script(steps);
    manager.RoadSection();
    return TerrainLastStatus;
  }
  // The section command on the road, then the user's click with the object tool; the new section.
  API_Element PlaceSection(const API_Element& road, double x, double y) {
    EXPECT_EQ(SectionCommand({Now(road)}, "dialog 32520 click 1\n"), 0);
    const std::size_t before = Sections().size();
    Play("place " + std::to_string(x) + " " + std::to_string(y) + "\n");
    const std::vector<API_Element> sections = Sections();
    EXPECT_EQ(sections.size(), before + 1);
    return sections.back();
  }
  // The road the section's tag names; the null GUID for an untagged one.
  static API_Guid TiedTo(const API_Element& section) {
    ElementTag tag;
    API_Guid road{};
    if (!tag.ReadLinkGuid(SectionCls::Kind, section.header, &road, false))
      return API_Guid{};
    return road;
  }
  static bool Tagged(const API_Element& section) {
    ElementTag tag;
    return tag.ReadFromHead(SectionCls::Kind, section.header, false);
  }
  // The user pastes the object from elsewhere: a new object of the same part and parameters, without
  // the add-on's data.
  static void Paste(const API_Element& object, double dx) {
    HostCore::ElementDatabase& db = HostCore::ElementDatabase::Instance();
    HostCore::StoredElement copy = *db.Find(*db.FindGuid(object.header.guid));
    copy.userData.reset();
    copy.record.header.guid = APINULLGuid;
    copy.record.header.elementNumber = 0;
    copy.record.header.headerValue = 0;
    copy.record.object.pos.x += dx;
    db.CloseAnyStep();
    db.OpenStep("User paste");
    db.Add(db.Current(), std::move(copy));
    db.CloseUserEdit();
  }
  // The object's parameters as the project file writes them.
  static nlohmann::json ParamsJson(const API_Element& e) {
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemo(&memo, Now(e)), NoError);
    nlohmann::json out = HostCore::ParametersToJson(memo.params);
    HostElementMemoFree(&memo);
    return out;
  }
  // Sets the z of the section's edge-line nodes (left, then right), keeping only as many nodes as given.
  static void SetSectionLevels(const API_Element& section, const std::vector<double>& left,
                               const std::vector<double>& right) {
    API_Element e = Now(section);
    API_ElementMemo memo{};
    ASSERT_EQ(ZR_GetElementMemo(&memo, e), NoError);
    RoadLP lp;
    lp.AttachMemoParams(memo, true, true);
    ZR_List<ZR_Coord3DLong> l, r;
    ASSERT_TRUE(lp.TransferLeftBasePerimeter(l, 0) && lp.TransferRightBasePerimeter(r, 0));
    auto fit = [](ZR_List<ZR_Coord3DLong>& line, const std::vector<double>& z) {
      line.SetSize(static_cast<int32_t>(z.size()));
      for (std::size_t k = 0; k < z.size(); ++k)
        line[static_cast<int32_t>(k)].z = z[k];
    };
    fit(l, left);
    fit(r, right);
    int16_t modified = 1;
    ASSERT_TRUE(lp.TransferLeftBasePerimeter(l, 1) && lp.TransferRightBasePerimeter(r, 1) &&
                lp.TransferShort(modified, 63, 1));
    lp.AttachParams(nullptr, true, true);
    ASSERT_EQ(ZR_ChangeElementMemo(&e, &memo), NoError);
    HostElementMemoFree(&memo);
  }
  int32_t DataUpdate(std::initializer_list<API_Element> selected) {
    Select(selected);
    manager.UpdateData();
    return TerrainLastStatus;
  }
};

// The section command on one road leaves the object tool current with a section of that road as its
// default object; the user's placement is tied to the road once. A second placement prepared by the
// command is tied too; a section pasted afterwards is not tied to the road of the last placement.
TEST_F(RoadSections, APlacedSectionIsTiedToItsRoadAndAPastedOneIsNot) {
  const API_Element terrain = Terrain();
  const API_Element road = MakeRoad(terrain);
  ASSERT_EQ(SectionCommand({road}, "dialog 32520 set 29 4 click 1\n"), 0);
  EXPECT_EQ(HostCore::CurrentToolboxItem().typeID, APIElem::Object);
  API_Element defaults{};
  defaults.header.typeID = APIElem::Object;
  API_ElementMemo memo{};
  ASSERT_EQ(HostElementGetDefaults(&defaults, &memo), NoError);
  {
    ZR_ParamAccessor p(memo.params, true, true);
    EXPECT_EQ(defaults.object.libInd, HostCore::FindLibraryPart("GD3_ROAD"));
    EXPECT_EQ(p.GetDouble("sezione"), 1.0);
    EXPECT_EQ(p.GetDouble("flag_modificato"), 0.0);
    EXPECT_EQ(p.GetDouble("IDoriginal"), 0.0) << "derived from a road";
    EXPECT_EQ(p.GetDouble("size"), 4.0);
    EXPECT_EQ(manager.sectionSettings.textSize, 4.0);
  }
  HostElementMemoFree(&memo);
  EXPECT_TRUE(Sections().empty()) << "nothing is placed before the user clicks";

  Play("place 20 20\n");
  ASSERT_EQ(Sections().size(), 1u);
  const API_Element first = Sections()[0];
  EXPECT_EQ(TiedTo(first), road.header.guid);
  EXPECT_NEAR(first.object.pos.x, 20.0, 1e-12);
  EXPECT_EQ(Params(first)["size"], 4.0);

  const API_Element second = PlaceSection(road, 30, 20);
  EXPECT_EQ(TiedTo(second), road.header.guid);

  Paste(first, 40);
  ASSERT_EQ(Sections().size(), 3u);
  EXPECT_FALSE(Tagged(Sections()[2])) << "a later section keeps no pending link";
  EXPECT_TRUE(Tagged(Now(first)));
  EXPECT_TRUE(PendingSectionLink.IsNull());

  // In the plan a section is a placed object of its own, not a second band of its road.
  const std::string svg = HostCore::DrawPlanSvg();
  std::size_t bands = 0;
  for (std::size_t at = svg.find("<path class=\"road\""); at != std::string::npos; at = svg.find("<path class=\"road\"", at + 1))
    ++bands;
  EXPECT_EQ(bands, 1u);
  const std::size_t group = svg.find(APIGuidToGSGuid(first.header.guid).ToString());
  ASSERT_NE(group, std::string::npos);
  EXPECT_NE(svg.substr(group, svg.find("</g>", group) - group).find("#c62828"), std::string::npos)
      << "drawn as a placed object: a cross with its part's name";

  // One undo takes the user's placement back.
  Play("place 50 20\n");
  ASSERT_EQ(Sections().size(), 4u);
  Play("undo\n");
  EXPECT_EQ(Sections().size(), 3u);
}

// Both tied sections receive the road's geometry on its next update, in the plan and in a section
// window where the user placed one.
TEST_F(RoadSections, TiedSectionsFollowTheRoadInThePlanAndInASectionWindow) {
  const API_Element terrain = Terrain();
  const API_Element road = MakeRoad(terrain);
  const API_Element inPlan = PlaceSection(road, 20, 20);
  API_DatabaseInfo window{};
  window.typeID = APIWind::Section;
  window.databaseId[0] = 0x00010001;
  window.databaseId[1] = 9;
  Made([&] {
    API_Element marker{};
    marker.header.typeID = APIElem::SectionMarker;
    marker.marker.databaseId[0] = window.databaseId[0];
    marker.marker.databaseId[1] = window.databaseId[1];
    EXPECT_EQ(HostElementCreate(&marker, nullptr), NoError);
    return marker;
  });
  ASSERT_EQ(SectionCommand({Now(road)}, "dialog 32520 click 1\n"), 0);
  Play("window section 1\nplace 3 4\nwindow plan\n");
  ASSERT_EQ(ZR_SetCurrentDatabase(window), NoError);
  std::vector<API_Element> inWindow = Sections();
  ASSERT_EQ(inWindow.size(), 1u);
  EXPECT_EQ(TiedTo(inWindow[0]), road.header.guid);
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);

  Plateau(terrain);
  for (const API_Guid& op : OthersThan(terrain, {Role("cut")[0], Role("fill")[0]}))
    ASSERT_TRUE(HostCore::SetSolidLinkStamps(terrain.header.guid, op, -5, 0));
  SetSectionLevels(inPlan, {1, 1}, {1, 1});  // marked modified by the user
  ASSERT_EQ(Update(road), 0);
  const std::vector<double> levels = LevelsOverThePlateau(road);
  for (double z : levels)
    EXPECT_NEAR(z, 99.0, 1e-6);
  const nlohmann::json roadEdge = ParamsJson(road);
  auto roadSX = [](const nlohmann::json& params) {
    for (const nlohmann::json& p : params)
      if (p.value("name", "") == "road_SX")
        return p;
    return nlohmann::json();
  };
  {
    Params p(Now(inPlan));
    EXPECT_EQ(p["flag_modificato"], 0.0);
    EXPECT_EQ(roadSX(ParamsJson(inPlan)), roadSX(roadEdge));
  }
  ASSERT_EQ(ZR_SetCurrentDatabase(window), NoError);
  {
    Params p(Now(inWindow[0]));
    EXPECT_EQ(p["flag_modificato"], 0.0);
    EXPECT_EQ(roadSX(ParamsJson(inWindow[0])), roadSX(roadEdge));
  }

  // Data update on the section in its window: its levels reach the road, and the window is in front again.
  Play("window section 1\n");
  SetSectionLevels(inWindow[0], {111.0}, {112.0});
  Select({Now(inWindow[0])});
  manager.UpdateData();
  EXPECT_EQ(TerrainLastStatus, 0);
  API_WindowInfo front{};
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GWIN"), &front, nullptr), NoError);
  EXPECT_EQ(front.typeID, APIWind::Section);
  EXPECT_EQ(Params(Now(inWindow[0]))["flag_modificato"], 0.0);
  Play("window plan\n");
  Params p(Now(road));
  EXPECT_EQ(p.Cell("perimetro_base_SX", 0, kZ), 111.0);
  EXPECT_EQ(p.Cell("perimetro_base_DX", 0, kZ), 112.0);
}

// Data update on a section: its edge-line levels go into the road (only the nodes both lines have, left
// with left and right with right) and the road is updated; a section of a deleted road gives 43, one tied
// to no road is deleted, and a road update that fails is reported, not passed over.
TEST_F(RoadSections, DataUpdateOnASectionPushesItsLevelsIntoTheRoad) {
  const API_Element terrain = Terrain();
  const API_Element road = MakeRoad(terrain);
  const API_Element section = PlaceSection(road, 20, 20);
  const double roadLeftEnd = Params(Now(road)).Cell("perimetro_base_SX", 1, kZ);
  SetSectionLevels(section, {120.0}, {121.0, 122.0});
  EXPECT_EQ(DataUpdate({Now(section), Now(road)}), 52) << "a section with its road matches no row";

  HostCore::RefuseOperationAfter("HostElementCreate", APIERR_REFUSED, 0);
  EXPECT_EQ(DataUpdate({Now(section)}), 43) << "the road update it starts fails";

  SetSectionLevels(section, {120.0}, {121.0, 122.0});
  ASSERT_EQ(DataUpdate({Now(section)}), 0);
  {
    Params p(Now(road));
    EXPECT_EQ(p.Cell("perimetro_base_SX", 0, kZ), 120.0);
    EXPECT_EQ(p.Cell("perimetro_base_SX", 1, kZ), roadLeftEnd) << "a node the section does not have";
    EXPECT_EQ(p.Cell("perimetro_base_DX", 0, kZ), 121.0);
    EXPECT_EQ(p.Cell("perimetro_base_DX", 1, kZ), 122.0);
    EXPECT_EQ(p["flag_modificato"], 0.0);
  }
  {
    Params p(Now(section));
    EXPECT_EQ(p["flag_modificato"], 0.0);
    EXPECT_EQ(p.Rows("perimetro_base_SX"), 2) << "the road's whole edge line came back with its update";
    EXPECT_EQ(p.Cell("perimetro_base_SX", 0, kZ), 120.0);
  }

  // Started from the 3D window, the update works in the floor plan and the 3D window is in front again.
  SetSectionLevels(section, {119.0}, {121.0, 122.0});
  ASSERT_EQ(ZR_Show3DWindow(), NoError);
  ASSERT_EQ(DataUpdate({Now(section)}), 0);
  EXPECT_TRUE(ZR_Is3DWindowFront());
  EXPECT_EQ(Params(Now(road)).Cell("perimetro_base_SX", 0, kZ), 119.0);
  ASSERT_EQ(ZR_ShowFloorPlanWindow(), NoError);

  // A section whose tag names no road goes; one whose road was deleted stays, tied, and gives 43.
  const API_Element untied = PlaceSection(road, 30, 20);
  {
    ElementTag tag;
    ASSERT_TRUE(tag.Write(SectionCls::Kind, Now(untied).header));
  }
  ASSERT_EQ(DataUpdate({Now(untied)}), 0);
  EXPECT_FALSE(ElementExistsByGuid(untied.header.guid));

  Select({Now(road)});
  Play("delete\n");
  ASSERT_FALSE(ElementExistsByGuid(road.header.guid));
  EXPECT_EQ(DataUpdate({Now(section)}), 43);
  EXPECT_TRUE(ElementExistsByGuid(section.header.guid));
  EXPECT_EQ(TiedTo(Now(section)), road.header.guid);
}

// Editing sections with only the text size changed rewrites "size" in each and nothing else; with no
// item changed nothing is rewritten.
TEST_F(RoadSections, EditingSectionsWritesOnlyWhatChanged) {
  const API_Element terrain = Terrain();
  const API_Element road = MakeRoad(terrain);
  const API_Element first = PlaceSection(road, 20, 20);
  ASSERT_EQ(SectionCommand({Now(road)}, "dialog 32520 set 9 5 click 42 click 1\n"), 0);
  Play("place 30 20\n");
  const API_Element second = Sections().back();
  ASSERT_EQ(Params(second)["penna_rette"], 5.0);
  const nlohmann::json before[2] = {ParamsJson(first), ParamsJson(second)};

  ASSERT_EQ(SectionCommand({Now(first), Now(second)}, "dialog 32520 click 1\n"), 0);
  EXPECT_EQ(ParamsJson(first), before[0]);
  EXPECT_EQ(ParamsJson(second), before[1]);

  ASSERT_EQ(SectionCommand({Now(first), Now(second)}, "dialog 32520 set 29 3.5 click 1\n"), 0);
  const API_Element* sections[2] = {&first, &second};
  for (int k = 0; k < 2; ++k) {
    nlohmann::json after = ParamsJson(*sections[k]);
    nlohmann::json expected = before[k];
    for (nlohmann::json& p : expected)
      if (p.value("name", "") == "size")
        p["value"] = 3.5;
    EXPECT_EQ(after, expected) << k;
    EXPECT_EQ(Now(*sections[k]).header.layer, sections[k]->header.layer);
  }
  EXPECT_EQ(Params(Now(second))["penna_rette"], 5.0) << "each keeps its own pens";
}

// The command's rows: nothing selected edits the defaults, one road places a section, only sections
// edit them; anything else gives 52, and a selection that cannot be sorted gives 10.
TEST_F(RoadSections, TheCommandRunsTheFirstRuleThatHolds) {
  const API_Element terrain = Terrain();
  const API_Element road = MakeRoad(terrain);
  const API_Element section = PlaceSection(road, 20, 20);
  struct Case {
    const char* name;
    std::vector<API_Element> selected;
    const char* steps;
    int32_t status;
    double textSize;  // the defaults afterwards
    std::size_t sections;
  };
  const Case cases[] = {
      {"nothing: the defaults, cancelled", {}, "dialog 32520 set 29 6 click 2\n", 0, 2.0, 1},
      {"nothing: the defaults stored", {}, "dialog 32520 set 29 6 click 1\n", 0, 6.0, 1},
      {"one road, cancelled", {road}, "dialog 32520 click 2\n", 0, 6.0, 1},
      {"a road and its terrain", {terrain, road}, "", 52, 6.0, 1},
      {"a section and a terrain", {section, terrain}, "", 52, 6.0, 1},
      {"one section: edited", {section}, "dialog 32520 set 29 7 click 1\n", 0, 6.0, 1},
  };
  for (const Case& c : cases) {
    std::vector<API_Element> now;
    for (const API_Element& e : c.selected)
      now.push_back(Now(e));
    ZR_DeselectAll();
    for (const API_Element& e : now)
      ZR_SelectElement(e, true);
    Script(c.steps);
    manager.RoadSection();
    EXPECT_EQ(TerrainLastStatus, c.status) << c.name;
    EXPECT_EQ(manager.sectionSettings.textSize, c.textSize) << c.name;
    EXPECT_EQ(Sections().size(), c.sections) << c.name;
  }
  EXPECT_EQ(Params(Now(section))["size"], 7.0);
  Select({Now(section)});
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_REFUSED);
  manager.RoadSection();
  EXPECT_EQ(TerrainLastStatus, 10);
  EXPECT_STREQ(ObjectCommand::RoadSection.rules[0].name, "one road");
}

}  // namespace

namespace {

// The road update gives its cut and fill the new edges too: the terrain undergoes them, so a road whose
// result alone took the new levels would leave the ground at the old ones.
TEST_F(RoadUpdate, TheCutAndFillTakeTheUpdatedEdges) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32504 click 1\n"), 0);
  const API_Element result = Role("result")[0], cut = Role("cut")[0], fill = Role("fill")[0];
  const std::vector<double> ground = LevelsOverThePlateau(result);
  Plateau(terrain);
  for (const API_Guid& op : OthersThan(terrain, {cut, fill}))
    ASSERT_TRUE(HostCore::SetSolidLinkStamps(terrain.header.guid, op, -5, 0));
  ASSERT_EQ(Update(result), 0);
  ASSERT_NE(LevelsOverThePlateau(result), ground);
  Params road(Now(result));
  for (const API_Element* member : {&cut, &fill}) {
    Params p(Now(*member));
    ASSERT_EQ(p.Rows("road_SX"), road.Rows("road_SX"));
    for (int32_t r = 0; r < road.Rows("road_SX"); ++r)
      EXPECT_EQ(p.Cell("road_SX", r, 2), road.Cell("road_SX", r, 2)) << r;
  }
}

}  // namespace
