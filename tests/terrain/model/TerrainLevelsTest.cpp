// The terrain's height under plan positions, measured through the host's 3D model.
#include <cmath>

#include "tests/terrain/model/TerrainProject.h"
#include "host/core/HostCore.h"
#include "host/core/plan/Views.h"
#include "terrain/model/geometry/MeshModel.h"

namespace {

double Plane(double x, double y) { return 0.1 * x + 0.2 * y + 3; }

// The height -99 lies far from all the terrains used here, so a node that a measurement failed to
// set stands out.
ZR_List<ZR_Coord3DLong> Nodes(const std::vector<API_Coord>& points) {
  ZR_List<ZR_Coord3DLong> nodes;
  for (const API_Coord& p : points)
    nodes.Insert(ZR_Coord3DLong{p.x, p.y, -99.0, 15}, -1);
  return nodes;
}

// Asks for each index, counted from 1, whether the element exists, and does not rely on the host's
// count alone to tell which slabs are live.
int32_t LiveSlabs() {
  int32_t count = 0, live = 0;
  EXPECT_EQ(HostElementGetCount(APIElem::Slab, &count), NoError);
  for (int32_t i = 1; i <= count; ++i) {
    bool exists = false;
    if (HostElementFilter(APIElem::Slab, i, 0, 0, &exists) == NoError && exists)
      ++live;
  }
  return live;
}

// Builds meshes with chosen heights and checks that measuring leaves the project as it was. A
// measurement works by cutting the terrain with a temporary slab linked to it, so a leftover slab
// or link would alter the user's model.
class TerrainLevels : public TerrainProject {
protected:
  // A mesh whose outline points and level points (one-point level lines or longer lines) carry their
  // own heights, on the story given.
  static API_Element Terrain(const std::vector<API_Coord3D>& outline, const std::vector<std::vector<API_Coord3D>>& levels,
                             int16_t story = 0, double skirt = 2.0) {
    // Coordinates, heights, level points and ends all begin with a placeholder at index 0. The
    // first outline point is repeated at the end together with its height, so that coordinates and
    // heights stay parallel.
    std::vector<API_Coord> coords{{}};
    std::vector<double> z{0};
    for (const API_Coord3D& p : outline) {
      coords.push_back({p.x, p.y});
      z.push_back(p.z);
    }
    coords.push_back(coords[1]);
    z.push_back(z[1]);
    std::vector<API_MeshLevelCoord> levelCoords{{}};
    std::vector<int32_t> ends{0};
    for (const auto& line : levels) {
      for (const API_Coord3D& p : line)
        levelCoords.push_back({p, 0, 0});
      // An end is the index of a line's last point. Three lines of one point each give the ends
      // {0, 1, 2, 3}.
      ends.push_back(static_cast<int32_t>(levelCoords.size()) - 1);
    }
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(std::vector<int32_t>{0, static_cast<int32_t>(coords.size()) - 1});
    memo.meshPolyZ = HandleOf(z);
    memo.meshLevelCoords = HandleOf(levelCoords);
    memo.meshLevelEnds = HandleOf(ends);
    API_Element mesh{};
    mesh.header.typeID = APIElem::Mesh;
    mesh.header.story = story;
    mesh.mesh.skirtLevel = skirt;
    EXPECT_EQ(HostElementCreate(&mesh, &memo), NoError);
    HostElementMemoFree(&memo);
    HostCore::ElementDatabase::Instance().CloseAnyStep();
    return mesh;
  }

  static API_Coord3D P(double x, double y) { return {x, y, Plane(x, y)}; }

  static API_Element PlaneTerrain() {
    return Terrain({P(0, 0), P(30, -2), P(34, 18), P(12, 25), P(-3, 14)}, {{P(10, 8)}, {P(20, 5)}, {P(24, 12)}});
  }

  // Nothing of a measurement stays: no slab, no link on the terrain.
  void ExpectNothingLeft(const API_Element& terrain, int32_t slabsBefore) {
    EXPECT_EQ(LiveSlabs(), slabsBefore);
    EXPECT_TRUE(Links(terrain).empty());
  }
};

TEST_F(TerrainLevels, NodesTakeThePlaneOfTheirPoints) {
  API_Element terrain = PlaneTerrain();
  // Inside points, a level point, an outline vertex, and back to the start.
  ZR_List<ZR_Coord3DLong> nodes = Nodes({{5, 5}, {10, 8}, {13.7, 19.3}, {30, -2}, {21.1, 3.3}, {5, 5}});
  MeshModel model;
  double lowest = 0, highest = 0;
  ASSERT_TRUE(model.MeasureNodeLevels(terrain, nodes, lowest, highest));
  for (int32_t i = 0; i < nodes.GetCount(); ++i)
    EXPECT_NEAR(nodes[i].z, Plane(nodes[i].x, nodes[i].y), 1e-9) << i;
  // Compared exactly, unlike the inner nodes: here the mesh has a vertex of its own, whose height
  // must come through without any rounding from interpolation.
  EXPECT_EQ(nodes[1].z, Plane(10, 8)) << "a node on a level point takes its height exactly";
  EXPECT_EQ(nodes[3].z, Plane(30, -2)) << "a node on an outline vertex takes its height exactly";
  EXPECT_EQ(nodes[5].z, nodes[0].z);
  EXPECT_NEAR(lowest, Plane(5, 5), 1e-9);
  // The highest of the nodes is (13.7, 19.3), with 1.37 + 3.86 + 3 = 8.23; the lowest is the
  // start, with 4.5.
  EXPECT_NEAR(highest, Plane(13.7, 19.3), 1e-9);
  ExpectNothingLeft(terrain, 0);
}

TEST_F(TerrainLevels, ALevelLineHoldsItsHeightAcrossTheTriangles) {
  // A thin diamond crossed lengthwise by a level line at 5: a node on the line gets 5; the same two
  // points as level points alone let the short diagonal through and give the outline's 0 there.
  struct Case {
    const char* name;
    std::vector<std::vector<API_Coord3D>> levels;
    bool onLine;
  } cases[] = {{"level line", {{{1, 0, 5}, {19, 0, 5}}}, true},
               {"two level points", {{{1, 0, 5}}, {{19, 0, 5}}}, false}};
  for (const Case& c : cases) {
    API_Element terrain = Terrain({{0, 0, 0}, {10, -1, 0}, {20, 0, 0}, {10, 1, 0}}, c.levels);
    // The second node, (10, 0), is the one that matters. It lies on the level line and also on the
    // short diagonal between the outline points (10, -1) and (10, 1), so its height tells which of
    // the two became a triangle edge.
    ZR_List<ZR_Coord3DLong> nodes = Nodes({{9.5, -0.2}, {10, 0}, {10.5, -0.2}, {9.5, -0.2}});
    MeshModel model;
    double lowest = 0, highest = 0;
    ASSERT_TRUE(model.MeasureNodeLevels(terrain, nodes, lowest, highest)) << c.name;
    if (c.onLine) {
      EXPECT_NEAR(nodes[1].z, 5.0, 1e-9) << c.name;
    }
    else
      EXPECT_LT(nodes[1].z, 1.0) << c.name;
  }
}

TEST_F(TerrainLevels, NodesOffTheTerrainOrOnAnEmptyCut) {
  API_Element terrain = Terrain({P(0, 0), P(10, 0), P(10, 10), P(0, 10)}, {});
  // Two corners outside: they take the lowest height the cut leaves.
  ZR_List<ZR_Coord3DLong> nodes = Nodes({{2, 2}, {2, 8}, {15, 8}, {15, 2}, {2, 2}});
  double lowest = 0, highest = 0;
  {
    MeshModel model;
    ASSERT_TRUE(model.MeasureNodeLevels(terrain, nodes, lowest, highest));
  }
  EXPECT_NEAR(lowest, Plane(2, 2), 1e-9);
  // The highest point is (10, 8), where the polygon leaves the terrain, and not one of the nodes:
  // 1 + 1.6 + 3 = 5.6. The range describes the cut surface and can go beyond the heights given to
  // the nodes.
  EXPECT_NEAR(highest, Plane(10, 8), 1e-9);
  EXPECT_EQ(nodes[2].z, lowest);
  EXPECT_EQ(nodes[3].z, lowest);
  EXPECT_NEAR(nodes[1].z, Plane(2, 8), 1e-9);

  // Wholly outside: nothing is left above the floor.
  nodes = Nodes({{20, 20}, {20, 25}, {25, 25}, {20, 20}});
  MeshModel model;
  ASSERT_TRUE(model.MeasureNodeLevels(terrain, nodes, lowest, highest));
  EXPECT_EQ(lowest, 0.0);
  EXPECT_EQ(highest, 0.0);
  for (int32_t i = 0; i < nodes.GetCount(); ++i)
    EXPECT_EQ(nodes[i].z, 0.0);
  ExpectNothingLeft(terrain, 0);
}

TEST_F(TerrainLevels, TheCuttingSlab) {
  HostCore::Views::SetStories({{0, 0.0, "Ground"}, {1, 2.5, "First"}});
  API_Element terrain = Terrain({{0, 0, 1}, {10, 0, 4}, {10, 10, 6}, {0, 10, 2}}, {}, 1);
  MeshModel model;
  // Sets the terrain by hand because the test calls CreateCuttingSlab directly, as a single step,
  // so that the slab is still there to be examined.
  model.terrain = terrain;
  ZR_List<ZR_Coord3DLong> nodes = Nodes({{2, 2}, {2, 8}, {7, 5}, {2, 2}});
  bool created = false;
  ASSERT_TRUE(model.CreateCuttingSlab(nodes, created));
  ASSERT_TRUE(created);
  API_Element slab{};
  ASSERT_EQ(ZR_GetElementByGuid(&slab, model.slab.header.guid, APIElem::Slab), NoError);
  EXPECT_EQ(slab.header.story, 1);
  EXPECT_EQ(slab.header.layer, 1);
  EXPECT_EQ(slab.header.flagAfterLayer, 1);
  EXPECT_EQ(slab.slab.attribute108, 1);
  // The terrain's box: z from 2.5 + 1 to 2.5 + 6.
  EXPECT_DOUBLE_EQ(slab.slab.thickness, 5.0 + 2.0);
  // Absolute heights become relative to the slab's story: one above the highest point is 9.5, less
  // the story's 2.5 gives 7.
  EXPECT_DOUBLE_EQ(slab.slab.level, 8.5 + 1.0 - 2.5);
  API_ElementMemo memo{};
  ASSERT_EQ(ZR_GetElementMemo(&memo, slab), NoError);
  const API_Coord* c = *memo.coords;
  const int32_t* ends = *memo.pends;
  EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / static_cast<GSSize>(sizeof(API_Coord)), 10);
  EXPECT_EQ(ends[1], 5);
  EXPECT_EQ(ends[2], 9);
  // The outer contour reaches 200 beyond the terrain's box of 0..10 on each side, and the second
  // contour is the node polygon as a hole. Cutting with this slab leaves only the terrain inside
  // the polygon. One placeholder, five outer points and four hole points make the ten entries.
  const API_Coord expected[] = {{-200, -200}, {-200, 210}, {210, 210}, {210, -200}, {-200, -200},
                                {2, 2},       {2, 8},      {7, 5},     {2, 2}};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(c[i + 1].x, expected[i].x) << i;
    EXPECT_EQ(c[i + 1].y, expected[i].y) << i;
  }
  HostElementMemoFree(&memo);

  // Measured on that story: the terrain's own heights, the story's level added.
  MeshModel measured;
  double lowest = 0, highest = 0;
  nodes = Nodes({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  ASSERT_TRUE(measured.MeasureNodeLevels(terrain, nodes, lowest, highest));
  // The corner heights 1, 4 and 6 are relative to the story, and its level of 2.5 comes on top:
  // measured heights are absolute.
  EXPECT_EQ(nodes[0].z, 3.5);
  EXPECT_EQ(nodes[1].z, 6.5);
  EXPECT_EQ(nodes[2].z, 8.5);
}

// Refuses one host call at a time, from creating the slab through linking it to reading the 3D
// model. Wherever the measurement stops, it must remove what it had already made.
TEST_F(TerrainLevels, ARefusalAnswersFalseAndLeavesNothing) {
  API_Element terrain = PlaneTerrain();
  for (const char* refused : {"HostElementGetDefaults", "HostElementCreate", "HostSolidLinkCreate",
                              "Host3DGetElementInfo", "Host3DGetComponent"}) {
    HostCore::RefuseOperation(refused, APIERR_REFUSED);
    ZR_List<ZR_Coord3DLong> nodes = Nodes({{5, 5}, {5, 9}, {9, 9}, {5, 5}});
    MeshModel model;
    // The value -7 shows that a failed measurement does not write to the range, so a caller keeps
    // what it had.
    double lowest = -7, highest = -7;
    EXPECT_FALSE(model.MeasureNodeLevels(terrain, nodes, lowest, highest)) << refused;
    EXPECT_EQ(lowest, -7) << refused;
    ExpectNothingLeft(terrain, 0);
    HostCore::ClearRefusals();
  }
}

// Hands AssignNodeLevels its vertices directly, without a host model; the second argument, -1, is
// the height for nodes that find no vertex.
TEST_F(TerrainLevels, AssigningHeightsByPosition) {
  struct Case {
    const char* name;
    std::vector<API_Coord3D> vertices;
    std::vector<API_Coord> nodes;
    std::vector<double> expected;
  } cases[] = {
      {"the highest of coincident vertices", {{1, 1, 3}, {1, 1, 7}, {1, 1 + 5e-8, 5}, {2, 2, 4}},
       {{1, 1}, {2, 2}, {1, 1}}, {7, 4, 7}},
      {"a node without a vertex takes the lowest", {{1, 1, 3}}, {{1, 1}, {5, 5}, {1, 1}}, {3, -1, 3}},
      {"just beyond the tolerance is no match", {{1 + 2e-7, 1, 9}}, {{1, 1}, {1, 1}}, {-1, -1}},
      // Vertices are not used up: a second node at the same position finds the same surface.
      {"two nodes at one position", {{4, 4, 6}, {0, 0, 2}}, {{4, 4}, {0, 0}, {4, 4}, {0, 0}}, {6, 2, 6, 6}},
      {"the last node is the first", {{0, 0, 2}, {3, 3, 8}}, {{0, 0}, {3, 3}}, {2, 2}},
      {"far coordinates", {{1e9, -1e9, 5}}, {{1e9, -1e9}, {1e9, -1e9}}, {5, 5}},
  };
  for (const Case& c : cases) {
    MeshModel model;
    for (const API_Coord3D& v : c.vertices)
      model.vertices.Insert(v, -1);
    ZR_List<ZR_Coord3DLong> nodes = Nodes(c.nodes);
    ASSERT_TRUE(model.AssignNodeLevels(nodes, -1)) << c.name;
    for (int32_t i = 0; i < nodes.GetCount(); ++i)
      EXPECT_EQ(nodes[i].z, c.expected[static_cast<std::size_t>(i)]) << c.name << " node " << i;
  }
}

// The lowest height among the vertices is taken to be the floor. LevelRange removes the vertices
// at that height and takes the range from the rest, so it changes the list and must run before the
// nodes are given their heights from it.
TEST_F(TerrainLevels, TheRangeLeavesOutTheFloor) {
  struct Case {
    const char* name;
    std::vector<double> heights;
    double lowest, highest;
    int32_t kept;
  } cases[] = {
      {"floor and surface", {-2, 5, -2 + 5e-8, 3, 9}, 3, 9, 3},
      {"only the floor", {-2, -2, -2}, 0, 0, 0},
      {"nothing", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    MeshModel model;
    for (double z : c.heights)
      model.vertices.Insert(API_Coord3D{1, 1, z}, -1);
    double lowest = 0, highest = 0;
    model.LevelRange(lowest, highest);
    EXPECT_EQ(lowest, c.lowest) << c.name;
    EXPECT_EQ(highest, c.highest) << c.name;
    EXPECT_EQ(model.vertices.GetCount(), c.kept) << c.name;
  }
}

TEST_F(TerrainLevels, ToolObjectsAskForLevels) {
  API_Element terrain = PlaneTerrain();
  BaseCls tool;
  tool.source = terrain;
  double level = -1;
  ASSERT_TRUE(tool.GetTerrainLevelAt({2, 3}, level));
  EXPECT_NEAR(level, Plane(2, 3), 1e-9);
  EXPECT_NEAR(tool.minLevel, Plane(2, 3), 1e-9);
  // A single position is measured through a small polygon beside it, whose highest corner is (3,
  // 4). The tool's range therefore runs from 3.8 at the position itself to 4.1.
  EXPECT_NEAR(tool.maxLevel, Plane(3, 4), 1e-9);

  HostCore::RefuseOperation("HostSolidLinkCreate", APIERR_REFUSED);
  level = -1;
  EXPECT_FALSE(tool.GetTerrainLevelAt({2, 3}, level));
  // Unlike the range of MeasureNodeLevels, the level is written on failure too: it becomes 0, so
  // only the answer tells a failure from a terrain at 0.
  EXPECT_EQ(level, 0.0);
  ExpectNothingLeft(terrain, 0);
}

TEST_F(TerrainLevels, RoadEdgesAreMeasuredAsOnePolygon) {
  API_Element terrain = PlaneTerrain();
  BaseRSWCls road;
  road.source = terrain;
  for (const API_Coord& p : std::vector<API_Coord>{{5, 5}, {10, 7}, {15, 6}})
    road.leftEdge.Insert(ZR_Coord3DLong{p.x, p.y, 0, 0}, -1);
  // Without a right line the left one is closed by its own first node.
  ASSERT_TRUE(road.ApplyTerrainLevels());
  for (int32_t i = 0; i < road.leftEdge.GetCount(); ++i)
    EXPECT_NEAR(road.leftEdge[i].z, Plane(road.leftEdge[i].x, road.leftEdge[i].y), 1e-9) << i;

  // The right line runs back against the left one, so that left followed by right makes one ring.
  // Its code 7 differs from the left line's 0 and shows whether the codes survive the measurement.
  for (const API_Coord& p : std::vector<API_Coord>{{15, 10}, {10, 9}, {5, 8}})
    road.rightEdge.Insert(ZR_Coord3DLong{p.x, p.y, 0, 7}, -1);
  ASSERT_TRUE(road.ApplyTerrainLevels());
  // The two lines are joined only for measuring. Neither may keep a closing node or nodes of the
  // other, and each height must return to the line it came from.
  EXPECT_EQ(road.leftEdge.GetCount(), 3);
  EXPECT_EQ(road.rightEdge.GetCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(road.rightEdge[i].z, Plane(road.rightEdge[i].x, road.rightEdge[i].y), 1e-9) << i;
    EXPECT_EQ(road.rightEdge[i].code, 7);
  }

  // Without a left line nothing is measured and the right line stays.
  road.leftEdge.Clear();
  road.rightEdge[0].z = -5;
  // An unchanged journal length shows that the call stopped before any journalled host operation.
  const std::size_t journal = HostCore::JournalLines().size();
  EXPECT_FALSE(road.ApplyTerrainLevels());
  EXPECT_EQ(road.rightEdge[0].z, -5);
  EXPECT_EQ(HostCore::JournalLines().size(), journal);
  ExpectNothingLeft(terrain, 0);
}

}  // namespace
