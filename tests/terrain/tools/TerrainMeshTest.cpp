// The terrain mesh: the settings on the mesh record, the memo layout, the terrain's own identity, the
// companion slab with the objects it cuts, and the vertical move.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/library/Library.h"
#include "host/core/quantities/Model3D.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/plan/Views.h"
#include "tests/terrain/model/TerrainSession.h"
#include "tests/terrain/tools/ToolsSession.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/geometry/MeshModel.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/TerrainMesh.h"

namespace {

// Writes the settings to a mesh record, reads them into a second TerrainSettings and compares item
// by item. The flag changes form on the way: triangles3D 1 is stored as byte 2 and 0 stays 0,
// while reading turns a nonzero byte back into 1.
TEST(TerrainSettingsOnMesh, EveryItemGoesToItsFieldAndTheModelTriangleByteHoldsTwo) {
  TerrainSettings s;
  s.SetDefaults();
  s.triangles3D = 1;
  s.layer = 7;
  // Longer than the record's text field on purpose: of the 300 characters 255 must arrive, still
  // closed by a terminator.
  std::string longName(300, 'n');
  s.name = longName.c_str();
  API_Element mesh{};
  WriteTerrainSettings(s, mesh);
  EXPECT_EQ(mesh.mesh.modelTriangles, 2);
  EXPECT_EQ(std::strlen(mesh.mesh.idText), 255u);
  EXPECT_EQ(mesh.header.layer, 7);
  TerrainSettings back;
  ReadTerrainSettings(mesh, back);
  for (int16_t item = 0; item <= 13; ++item)
    if (item != 12) {
      EXPECT_EQ(back.GetShort(item), s.GetShort(item)) << "item " << item;
    }
  // A byte the host wrote as 1 also reads as hidden; 0 as shown.
  for (uint8_t byte : {uint8_t{1}, uint8_t{0}}) {
    mesh.mesh.modelTriangles = byte;
    ReadTerrainSettings(mesh, back);
    EXPECT_EQ(back.triangles3D, byte != 0 ? 1 : 0);
  }
  s.triangles3D = 0;
  WriteTerrainSettings(s, mesh);
  EXPECT_EQ(mesh.mesh.modelTriangles, 0);
}

// Makes terrains straight through the host, without the dialog or the builder. Objects belong to a
// terrain only through the guid text in their tag, and the reading helpers ask the host again, so
// the tests judge what is stored and not a local copy.
class TerrainMesh : public ToolsSession {
protected:
  // A terrain of the closed corner list and the level lines (heights absolute, story 0).
  static API_Element TerrainOf(const std::vector<API_Coord3D>& corners, const std::vector<std::vector<API_Coord3D>>& lines) {
    ZR_List<API_Coord3D> c;
    for (const API_Coord3D& p : corners)
      c.Insert(p, -1);
    ZR_List<TerrainLevelLine> l;
    // Each inner list becomes one level line, and a list of a single point makes a lone level
    // point.
    for (const auto& line : lines) {
      TerrainLevelLine one;
      for (const API_Coord3D& p : line)
        one.Insert(p, -1);
      l.Insert(one, -1);
    }
    // The order matters: the type must be set before the defaults are asked for, and the memo must
    // be filled before its lowest height can give the skirt. With a lowest point of 98 the skirt
    // level is 1 - 98 = -97.
    API_Element mesh{};
    mesh.header.typeID = APIElem::Mesh;
    EXPECT_EQ(HostElementGetDefaults(&mesh, nullptr), NoError);
    API_ElementMemo memo{};
    EXPECT_TRUE(BuildTerrainMemo(c, l, mesh, memo));
    mesh.mesh.skirtLevel = 1.0 - TerrainLowestZ(memo);
    EXPECT_EQ(HostElementCreate(&mesh, &memo), NoError);
    // The memo's handles still belong to this function after the element is created, so they are
    // released here.
    HostElementMemoFree(&memo);
    return mesh;
  }
  // A square terrain of side 10 on the current story, corners at 100..103, one level line of three
  // points and a lone point, tagged.
  API_Element Terrain(double dx = 0.0) {
    // The fifth corner repeats the first to close the outline. dx shifts the whole terrain in x;
    // with a side of 10, a shift of 20 or 30 keeps two terrains apart in plan.
    const API_Element mesh =
        TerrainOf({{dx, 0, 100}, {dx, 10, 101}, {dx + 10, 10, 102}, {dx + 10, 0, 103}, {dx, 0, 100}},
                  {{{dx, 0, 100}, {dx + 3, 3, 99}, {dx + 6, 4, 98}}, {{dx + 7, 7, 104}}});
    // Tagged only after creation, because the identity in the tag begins with the guid of the
    // finished element.
    EXPECT_TRUE(WriteTerrainTag(mesh.header));
    return mesh;
  }
  // A building (tag kind 9), or an object of another part and tag kind, linked to the terrain.
  static API_Element Building(const API_Element& terrain, const char* part = "GD3_BUILDING", int32_t kind = 9) {
    const API_Element e = PlaceTerrainObject(part, [](ZR_ParamAccessor&) {});
    ElementTag tag;
    // This text is the whole tie between object and terrain; the place of the object plays no part
    // in it.
    tag.terrainLink = ZR_GuidToString(terrain.header.guid);
    EXPECT_TRUE(tag.Write(kind, e.header));
    return e;
  }
  // Fetches the element by its guid first, so a parameter changed since the object was placed is
  // seen. The value is copied out before the memo that holds the parameters is freed.
  static double Parameter(const API_Element& e, const char* name) {
    API_Element now{};
    EXPECT_EQ(ZR_GetElementByGuid(&now, e.header.guid, APIElem::Object), NoError);
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemoPart(&memo, now), NoError);
    const double value = ZR_ParamAccessor(memo.params, true, true).GetDouble(name);
    HostElementMemoFree(&memo);
    return value;
  }
  // Returns the guids of the elements linked to the target as text. An error from the query gives
  // an empty list, the same as a target without links.
  static std::vector<std::string> SolidLinks(const API_Element& target) {
    GSHandle list = nullptr;
    int32_t count = 0;
    std::vector<std::string> out;
    if (HostSolidLinkGetList(&target.header.guid, &list, &count) != NoError)
      return out;
    // Points into the handle's own memory, so the guids must be turned into text before the handle
    // is killed.
    auto* links = reinterpret_cast<API_Guid*>(*list);
    for (int32_t i = 0; i < count; ++i)
      out.push_back(ZR_GuidToString(links[i]).GetText());
    BMKillHandle(&list);
    return out;
  }
};

// Corners sit in slots 1 to 5, with slot 0 kept apart: in the ids it holds 4, the highest one. The
// closing corner takes id 1 again. Level line ends are running totals, so lines of 3 and 1 points
// end at 3 and 4, and level point ids start at 0 although their slots start at 1.
TEST_F(TerrainMesh, TheMemoHoldsTheCornersTheirIdsAndTheLevelLinesInOrder) {
  const API_Element mesh = Terrain();
  API_ElementMemo memo{};
  ASSERT_EQ(ZR_GetElementMemo(&memo, mesh), NoError);
  const uint32_t ids[] = {4, 1, 2, 3, 4, 1};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ((*memo.vertexIDs)[i], ids[i]) << i;
  EXPECT_EQ((*memo.coords)[0].x, 0.0);
  EXPECT_EQ((*memo.meshPolyZ)[3], 102.0);
  EXPECT_EQ((*memo.pends)[1], 5);
  EXPECT_EQ((*memo.meshLevelEnds)[1], 3);
  EXPECT_EQ((*memo.meshLevelEnds)[2], 4);
  for (int32_t k = 1; k <= 4; ++k)
    EXPECT_EQ((*memo.meshLevelCoords)[k].vertexID, k - 1);
  EXPECT_DOUBLE_EQ(TerrainLowestZ(memo), 98.0);
  HostElementMemoFree(&memo);
}

TEST_F(TerrainMesh, TwoTerrainsTaggedAsTheyAreMadeHaveTheirOwnIdentities) {
  const API_Element a = Terrain(), b = Terrain(20.0);
  ElementTag ta, tb;
  ASSERT_TRUE(ta.ReadFromHead(4, a.header, false));
  ASSERT_TRUE(tb.ReadFromHead(4, b.header, false));
  EXPECT_NE(std::string(ta.terrainId.GetText()), std::string(tb.terrainId.GetText()));
  // A guid written as text has 36 characters, so only that leading part of the identity is
  // compared.
  EXPECT_EQ(std::string(ta.terrainId.GetText()).substr(0, 36), std::string(ZR_GuidToString(a.header.guid).GetText()));
}

TEST_F(TerrainMesh, TheSlabLiesUnderTheBoxOnTheHiddenLayerAndCutsOnlyThisTerrainsObjects) {
  AddTerrainLibrary();
  // A story height other than zero shows whether the slab level is taken relative to the story.
  HostCore::Views::SetStories({{0, 3.0, "ground"}});
  const API_Element terrain = Terrain(), other = Terrain(30.0);
  const API_Element mine = Building(terrain), theirs = Building(other);
  double box[6];
  ASSERT_EQ(ZR_GetElementBox3D(box, terrain), NoError);
  ASSERT_TRUE(CreateTerrainSlab(terrain, true, false));
  API_Element slab{};
  bool found = false;
  ASSERT_TRUE(FindTerrainSlab(terrain.header, slab, found));
  ASSERT_TRUE(found);
  EXPECT_STREQ(slab.slab.idText, "GD30 Slab");
  EXPECT_EQ(slab.header.layer, TheAddonLayers.GetLayerIndex(2));
  EXPECT_EQ(slab.slab.thickness, 1.0);
  // The box gives absolute heights while the slab level counts from the story at 3, hence the
  // subtraction.
  EXPECT_DOUBLE_EQ(slab.slab.level, box[2] - 3.0);
  API_ElementMemo memo{};
  ASSERT_EQ(ZR_GetElementMemo(&memo, slab), NoError);
  // The slab outline is the box widened by 5 on each side: a box from 0 to 10 in x gives a slab
  // from -5 to 15. The last point closes the contour.
  const API_Coord want[5] = {{box[0] - 5, box[1] - 5}, {box[0] - 5, box[4] + 5}, {box[3] + 5, box[4] + 5},
                             {box[3] + 5, box[1] - 5}, {box[0] - 5, box[1] - 5}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ((*memo.coords)[i + 1].x, want[i].x) << i;
    EXPECT_DOUBLE_EQ((*memo.coords)[i + 1].y, want[i].y) << i;
  }
  HostElementMemoFree(&memo);
  // Both buildings were made the same way and differ only in the terrain they name, so the link
  // must have been chosen by the tag. Comparing the whole list also rules out a second link.
  EXPECT_EQ(SolidLinks(mine), std::vector<std::string>{ZR_GuidToString(slab.header.guid).GetText()});
  EXPECT_TRUE(SolidLinks(theirs).empty());
  // A terrain the host gives no box for gets no slab.
  HostCore::RefuseOperation("CABO", APIERR_GENERAL);
  EXPECT_FALSE(CreateTerrainSlab(other, true, false));
  // The search itself succeeds even when there is nothing to find. found is still true from the
  // earlier search, so the call has to set it to false.
  ASSERT_TRUE(FindTerrainSlab(other.header, slab, found));
  EXPECT_FALSE(found);
}

// The near misses differ by one trailing space or by case only, so a trimmed or case-blind
// comparison would collect more than one slab.
TEST_F(TerrainMesh, OnlySlabsNamedExactlyGD30SlabAreTerrainSlabs) {
  for (const char* name : {"GD30 Slab", "GD30 Slab ", "gd30 slab", "Floor"}) {
    API_Element slab{};
    slab.header.typeID = APIElem::Slab;
    ASSERT_EQ(HostElementGetDefaults(&slab, nullptr), NoError);
    std::strcpy(slab.slab.idText, name);
    ZR_List<API_Coord> square;
    for (API_Coord c : {API_Coord{0, 0}, API_Coord{0, 1}, API_Coord{1, 1}, API_Coord{1, 0}, API_Coord{0, 0}})
      square.Insert(c, -1);
    API_ElementMemo memo{};
    // Six places for five points, because contour points are stored from slot 1. The end index in
    // pends and the count in poly must both say 5.
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(6 * sizeof(API_Coord), ALLCLEAR, 0));
    memo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(2 * sizeof(int32_t), ALLCLEAR, 0));
    for (int i = 0; i < 5; ++i)
      (*memo.coords)[i + 1] = square[i];
    (*memo.pends)[1] = 5;
    slab.slab.poly = {5, 1, 0};
    ASSERT_EQ(HostElementCreate(&slab, &memo), NoError);
    HostElementMemoFree(&memo);
  }
  ZR_List<API_Element> slabs;
  ASSERT_TRUE(CollectTerrainSlabs(slabs));
  ASSERT_EQ(slabs.GetCount(), 1);
  EXPECT_STREQ(slabs[0].slab.idText, "GD30 Slab");
}

TEST_F(TerrainMesh, TheSkirtRuleDeepensOnlyAShallowSkirtAndWritesNothingElse) {
  AddTerrainLibrary();
  API_Element mesh = Terrain();  // lowest point 98, skirt 1 - 98
  const API_Element other = Terrain(30.0);
  const API_Element plateau = Building(mesh, "GD3_PLATEAU", 7), elsewhere = Building(other, "GD3_PLATEAU", 7);
  // Read before the rule runs, as the reference for the plateau that stands on the other terrain.
  const double untouched = Parameter(elsewhere, "mesh_skirt");
  // The cases fit a rule that acts when the skirt is less than minus the lowest height and then
  // sets 1 minus that height. Skirt 2 with lowest -8 is less than 8 and becomes 9; skirt 6 with
  // lowest -6 just reaches and stays.
  struct Case {
    double skirt;
    double lowest;
    bool changed;
    double after;
  } cases[] = {{-97.0, 98.0, false, -97.0}, {2.0, -8.0, true, 9.0}, {9.0, -4.0, false, 9.0}, {6.0, -6.0, false, 6.0}};
  for (const Case& c : cases) {
    API_Element record{};
    ASSERT_EQ(ZR_GetElementByGuid(&record, mesh.header.guid, APIElem::Mesh), NoError);
    record.mesh.skirtLevel = c.skirt;
    record.mesh.topMat = 77;  // not written by the rule
    // Stores the starting skirt in the project for each case; otherwise a case would begin with
    // what the one before it left. The 77 stays in the local record only, so finding it in the
    // project later would mean that the rule wrote more than the skirt.
    ASSERT_TRUE(SetMeshSkirtLevel(record.header, &c.skirt));
    bool changed = false;
    ASSERT_TRUE(ApplyTerrainSkirtRule(record, &c.lowest, changed));
    EXPECT_EQ(changed, c.changed) << c.lowest;
    API_Element now{};
    ASSERT_EQ(ZR_GetElementByGuid(&now, mesh.header.guid, APIElem::Mesh), NoError);
    EXPECT_DOUBLE_EQ(now.mesh.skirtLevel, c.after) << c.lowest;
    EXPECT_NE(now.mesh.topMat, 77);
    // The plateau linked to this terrain must take over the new skirt whenever the rule deepens
    // it.
    if (c.changed) {
      EXPECT_DOUBLE_EQ(Parameter(plateau, "mesh_skirt"), c.after);
    }
  }
  EXPECT_DOUBLE_EQ(Parameter(elsewhere, "mesh_skirt"), untouched);
}

TEST_F(TerrainMesh, ThePlanShowsTheTrianglesOnlyWhenTheTerrainShowsThemAndAlwaysItsLevelLines) {
  API_Element mesh = Terrain();
  for (int16_t display : {int16_t{2}, int16_t{1}}) {
    mesh.mesh.planTriangleDisplay = display;
    API_Element mask{};
    // Only fields set in the mask are written. Filling by the size of the field marks it
    // completely whatever its type.
    std::memset(&mask.mesh.planTriangleDisplay, 0xFF, sizeof mask.mesh.planTriangleDisplay);
    ASSERT_EQ(ZR_ChangeElement(&mesh, nullptr, &mask), NoError);
    const std::string svg = HostCore::DrawPlanSvg();
    EXPECT_EQ(svg.find("class=\"triangles\"") != std::string::npos, display == 2) << display;
    // The chain of three level points is a line; the lone point is not.
    std::size_t lines = 0;
    // Each search starts one character after the last hit, so every drawn level line is counted
    // once.
    for (std::size_t at = svg.find("class=\"levelline\""); at != std::string::npos; at = svg.find("class=\"levelline\"", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u);
  }
}

// A flat but tilted surface: however its points are joined into triangles, the height between them
// is given by this formula, so the expected levels do not depend on the triangulation.
double SurveyPlane(double x, double y) { return 100.0 + 0.1 * x + 0.05 * y; }

// The points as nodes of a simple closed path (ordered by their direction from the centre), as the
// measurement takes them.
ZR_List<ZR_Coord3DLong> StarNodes(std::vector<API_Coord> points, API_Coord centre) {
  // Going round the centre by angle gives a path that does not cross itself. The list is taken by
  // value because it is reordered here, and the closing point may be added only after the sorting.
  std::sort(points.begin(), points.end(), [&](const API_Coord& a, const API_Coord& b) {
    return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
  });
  points.push_back(points.front());
  ZR_List<ZR_Coord3DLong> nodes;
  // The starting height of -99 lies far below the terrains measured here, so a node that the
  // measurement leaves out fails the comparison.
  for (const API_Coord& p : points)
    nodes.Insert(ZR_Coord3DLong{p.x, p.y, -99.0, 15}, -1);
  return nodes;
}

TEST_F(TerrainMesh, LevelsReadOnAPlaneTerrainAreThePlane) {
  auto p = [](double x, double y) { return API_Coord3D{x, y, SurveyPlane(x, y)}; };
  const API_Element terrain =
      TerrainOf({p(0, 0), p(0, 40), p(50, 45), p(60, -5), p(0, 0)}, {{p(10, 10), p(30, 20)}, {p(40, 5)}, {p(20, 35)}});
  std::mt19937 random(3);
  // The factors keep the points between 7 and 43 in x and 4.5 and 31.5 in y, well inside the
  // outline.
  std::uniform_real_distribution<double> u(0.05, 0.95);
  std::vector<API_Coord> points;
  for (int i = 0; i < 60; ++i)
    points.push_back({5 + 40 * u(random), 3 + 30 * u(random)});
  ZR_List<ZR_Coord3DLong> nodes = StarNodes(points, {25, 18});
  MeshModel model;
  double lowest = 0, highest = 0;
  ASSERT_TRUE(model.MeasureNodeLevels(terrain, nodes, lowest, highest));
  for (int32_t i = 0; i < nodes.GetCount(); ++i)
    EXPECT_NEAR(nodes[i].z, SurveyPlane(nodes[i].x, nodes[i].y), 1e-9) << i;
}

TEST_F(TerrainMesh, ARandomSurveyKeepsItsConstraintsAsEdgesAndEveryLevelWithinItsTriangle) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> coordinate(1.0, 99.0), height(90.0, 110.0);
  std::vector<std::vector<API_Coord3D>> lines;
  // Eight constraint chains that do not cross, then 200 survey points.
  for (int k = 0; k < 8; ++k) {
    // Chains start 11 apart and rise by at most 2, so they cannot meet: the first stays between 6
    // and 8, the second between 17 and 19.
    const double y = 6.0 + 11.0 * k;
    lines.push_back({{10, y, height(random)}, {50, y + 2, height(random)}, {90, y + 1, height(random)}});
  }
  for (int i = 0; i < 200; ++i)
    lines.push_back({{coordinate(random), coordinate(random), height(random)}});
  const API_Element terrain = TerrainOf({{0, 0, 100}, {0, 100, 100}, {100, 100, 100}, {100, 0, 100}, {0, 0, 100}}, lines);
  HostCore::ElementDatabase& db = HostCore::ElementDatabase::Instance();
  const auto ref = db.FindGuid(terrain.header.guid);
  ASSERT_TRUE(ref.has_value());
  std::vector<std::array<API_Coord3D, 3>> triangles;
  std::string error;
  ASSERT_TRUE(Geometry::MeshSurfaceTriangles(HostCore::MeshSurfaceOf(*db.Find(*ref)), triangles, error)) << error;
  // Compares the plan position only; heights are judged further down.
  auto same = [](const API_Coord3D& a, const API_Coord3D& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
  };
  for (int k = 0; k < 8; ++k)
    for (int s = 0; s < 2; ++s) {
      const API_Coord3D a = lines[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)];
      const API_Coord3D b = lines[static_cast<std::size_t>(k)][static_cast<std::size_t>(s + 1)];
      // A constraint is kept when both its ends are neighbouring corners of one triangle, in
      // either direction, since the winding of the triangles is not assumed.
      bool edge = false;
      for (const auto& t : triangles)
        for (int e = 0; e < 3 && !edge; ++e)
          edge = (same(t[e], a) && same(t[(e + 1) % 3], b)) || (same(t[e], b) && same(t[(e + 1) % 3], a));
      EXPECT_TRUE(edge) << "chain " << k << " segment " << s;
    }
  std::uniform_real_distribution<double> inside(0.5, 99.5);
  std::vector<API_Coord> points;
  for (int i = 0; i < 150; ++i)
    points.push_back({inside(random), inside(random)});
  ZR_List<ZR_Coord3DLong> nodes = StarNodes(points, {50, 50});
  MeshModel model;
  double lowest = 0, highest = 0;
  ASSERT_TRUE(model.MeasureNodeLevels(terrain, nodes, lowest, highest));
  for (int32_t i = 0; i < nodes.GetCount(); ++i) {
    const double x = nodes[i].x, y = nodes[i].y;
    bool found = false;
    for (const auto& t : triangles) {
      // d is twice the signed area, and l1 to l3 are the weights of the corners at the node. For
      // corners (0,0), (10,0), (0,10) and node (2,3), d is 100 and the weights are 0.5, 0.2 and
      // 0.3. Dividing by d cancels the winding.
      const double d = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
      const double l1 = ((t[1].x - x) * (t[2].y - y) - (t[2].x - x) * (t[1].y - y)) / d;
      const double l2 = ((t[2].x - x) * (t[0].y - y) - (t[0].x - x) * (t[2].y - y)) / d;
      const double l3 = 1.0 - l1 - l2;
      // A negative weight means the node lies outside this triangle. The small tolerance keeps a
      // node on a shared edge from being turned away by both neighbours.
      if (l1 < -1e-9 || l2 < -1e-9 || l3 < -1e-9)
        continue;
      found = true;
      const double lo = std::min({t[0].z, t[1].z, t[2].z}), hi = std::max({t[0].z, t[1].z, t[2].z});
      EXPECT_GE(nodes[i].z, lo - 1e-9) << i;
      EXPECT_LE(nodes[i].z, hi + 1e-9) << i;
      EXPECT_NEAR(nodes[i].z, l1 * t[0].z + l2 * t[1].z + l3 * t[2].z, 1e-6) << i;
      break;
    }
    // Without this a node that lies in no triangle would pass with none of its levels checked.
    EXPECT_TRUE(found) << i;
  }
}

TEST_F(TerrainMesh, AVerticalMoveIsOneElevEditOfTheDistance) {
  API_Element mesh = Terrain();
  // Kept before the move, since the record itself is handed to it; the new level is then read from
  // the project.
  const double before = mesh.mesh.level;
  ASSERT_TRUE(MoveElementVertically(mesh, 2.0));
  EXPECT_FALSE(JournalWith("edit ELEV of 1").empty());
  API_Element now{};
  ASSERT_EQ(ZR_GetElementByGuid(&now, mesh.header.guid, APIElem::Mesh), NoError);
  EXPECT_DOUBLE_EQ(now.mesh.level, before + 2.0);
}

}  // namespace
