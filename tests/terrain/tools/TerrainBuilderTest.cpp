// The terrain builder driven through the Terrain command (palette item 8) with the user answering the
// terrain settings dialog: the mesh, its memo, tag and slab, the undo step, and every status.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/core/plan/Views.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/TerrainBuilder.h"
#include "terrain/tools/TerrainMesh.h"
#include "tests/terrain/tools/ToolsSession.h"

namespace {

struct Memo {
  std::vector<API_Coord> coords;
  std::vector<double> z;
  std::vector<uint32_t> ids;
  std::vector<API_MeshLevelCoord> level;
  std::vector<int32_t> ends;
};

class TerrainBuilderInHost : public ToolsSession {
protected:
  void SetUp() override {
    ToolsSession::SetUp();
    manager.terrainSettings.SetDefaults();
    manager.terrainSettings.layer = 1;
  }
  // An outline fill (tag kind 3) along the closed contour.
  static API_Element OutlineFill(const std::vector<API_Coord>& closed) {
    ZR_List<API_Coord> contour;
    for (const API_Coord& c : closed)
      contour.Insert(c, -1);
    FillAttributes attributes;
    attributes.values[1] = 1;
    attributes.text = "OUTLINE";
    API_Element fill{};
    EXPECT_TRUE(CreateFillFromPoly(contour, attributes, fill));
    ElementTag tag;
    EXPECT_TRUE(tag.Write(3, fill.header));
    return fill;
  }
  // Four survey points on the corners of the square of side 10 at 100, 101, 102, 103, and its fill.
  API_Element Square() {
    SurveyPoint(0, 0, "C", 1, 100.0);
    SurveyPoint(0, 10, "C", 2, 101.0);
    SurveyPoint(10, 10, "C", 3, 102.0);
    SurveyPoint(10, 0, "C", 4, 103.0);
    return OutlineFill({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  }
  // Runs the Terrain command on the selected fill with the dialog answered by the steps.
  int32_t Run(const API_Element& fill, const char* dialogSteps = "click 1") {
    Select({fill});
    Script(std::string("dialog 32503 ") + dialogSteps + "\n");
    manager.Terrain();
    return TerrainLastStatus;
  }
  // The builder's outline points on the square's corners, without altitudes.
  static void SquareCorners(TerrainBuilder& builder) {
    ZR_List<API_Coord> corners;
    for (API_Coord c : {API_Coord{0, 0}, API_Coord{0, 10}, API_Coord{10, 10}, API_Coord{10, 0}, API_Coord{0, 0}})
      corners.Insert(c, -1);
    MakeCoord3DList(corners, builder.outlinePoints, kNoAltitude);
  }
  static Memo MemoOf(const API_Element& mesh) {
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemo(&memo, mesh), NoError);
    Memo out;
    const int32_t n = mesh.mesh.poly.nCoords;
    for (int32_t i = 0; i <= n; ++i) {
      out.coords.push_back((*memo.coords)[i]);
      out.z.push_back((*memo.meshPolyZ)[i]);
      out.ids.push_back((*memo.vertexIDs)[i]);
    }
    const int32_t lines = mesh.mesh.nLevelLines;
    for (int32_t l = 1; l <= lines; ++l)
      out.ends.push_back((*memo.meshLevelEnds)[l]);
    const int32_t points = lines > 0 ? out.ends.back() : 0;
    for (int32_t p = 1; p <= points; ++p)
      out.level.push_back((*memo.meshLevelCoords)[p]);
    HostElementMemoFree(&memo);
    return out;
  }
  static std::vector<std::vector<API_Coord3D>> LevelLines(const Memo& m) {
    std::vector<std::vector<API_Coord3D>> out;
    int32_t from = 0;
    for (int32_t end : m.ends) {
      std::vector<API_Coord3D> line;
      for (int32_t p = from; p < end; ++p)
        line.push_back(m.level[p].c);
      out.push_back(line);
      from = end;
    }
    return out;
  }
  static void ExpectLine(const std::vector<API_Coord3D>& line, const std::vector<API_Coord3D>& expected) {
    ASSERT_EQ(line.size(), expected.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
      EXPECT_DOUBLE_EQ(line[i].x, expected[i].x) << i;
      EXPECT_DOUBLE_EQ(line[i].y, expected[i].y) << i;
      EXPECT_DOUBLE_EQ(line[i].z, expected[i].z) << i;
    }
  }
};

TEST_F(TerrainBuilderInHost, CornersInnerPointsAndJoinedLinesMakeOneTaggedMeshWithItsSlabInOneStep) {
  const API_Element fill = Square();
  SurveyPoint(3, 3, "A", 5, 98.0);
  SurveyPoint(6, 4, "B", 6, 97.0);
  SurveyPoint(7, 7, "D", 7, 104.0);
  SurveyPoint(20, 20, "X", 8, 50.0);  // outside: ignored entirely
  ConstraintLine({0, 0}, {3, 3});      // corner C1 -> A
  ConstraintLine({3, 3}, {6, 4});      // A -> B, joined end to start
  ConstraintLine({0, 5}, {10, 5});     // edge to edge: ignored
  ConstraintLine({5, 0}, {5, 5});      // ends at no survey point: dropped
  ASSERT_EQ(Run(fill), 0);

  const std::vector<API_Element> meshes = Live(APIElem::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  const API_Element& mesh = meshes[0];
  const Memo m = MemoOf(mesh);
  ASSERT_EQ(m.ids.size(), 6u);
  EXPECT_EQ(m.ids, (std::vector<uint32_t>{4, 1, 2, 3, 4, 1}));
  EXPECT_DOUBLE_EQ(m.coords[0].x, 0.0);
  EXPECT_DOUBLE_EQ(m.coords[0].y, 0.0);
  EXPECT_EQ(m.z, (std::vector<double>{0.0, 100.0, 101.0, 102.0, 103.0, 100.0}));
  EXPECT_EQ(m.ends, (std::vector<int32_t>{3, 4}));
  const auto lines = LevelLines(m);
  ExpectLine(lines[0], {{0, 0, 100}, {3, 3, 98}, {6, 4, 97}});
  ExpectLine(lines[1], {{7, 7, 104}});
  for (int32_t p = 0; p < 4; ++p)
    EXPECT_EQ(m.level[p].vertexID, p);
  EXPECT_TRUE(mesh.mesh.skirtShown);
  EXPECT_DOUBLE_EQ(mesh.mesh.skirtLevel, 1.0 - 97.0);
  EXPECT_DOUBLE_EQ(mesh.mesh.level, 0.0);

  ElementTag tag;
  ASSERT_TRUE(tag.ReadFromHead(4, mesh.header, false));
  EXPECT_EQ(std::string(tag.terrainId.GetText()).substr(0, 36), std::string(ZR_GuidToString(mesh.header.guid).GetText()));
  bool found = false;
  API_Element slab{};
  ASSERT_TRUE(FindTerrainSlab(mesh.header, slab, found));
  EXPECT_TRUE(found);
  const std::vector<API_Neig> selection = HostCore::ElementDatabase::Instance().Selection();
  ASSERT_EQ(selection.size(), 1u);
  EXPECT_TRUE(ZR_GuidsEqual(selection[0].guid, mesh.header.guid));

  Play("undo\n");  // mesh, tag and slab in one step
  EXPECT_TRUE(Live(APIElem::Mesh).empty());
  EXPECT_TRUE(Live(APIElem::Slab).empty());
  EXPECT_EQ(Live(APIElem::Fill).size(), 1u);
}

TEST_F(TerrainBuilderInHost, LinesMeetingStartToStartMakeTwoLevelLinesAndASharedCornerPointStaysALoneLine) {
  const API_Element fill = Square();
  // A second point on corner C1, numbered later (the point tool refuses one there, a file import does not).
  API_Element twin{};
  twin.header.typeID = APIElem::Hotspot;
  ASSERT_EQ(HostElementGetDefaults(&twin, nullptr), NoError);
  twin.hotspot.pos = {0, 0};
  ASSERT_EQ(HostElementCreate(&twin, nullptr), NoError);
  ElementTag twinTag;
  twinTag.Clear();
  twinTag.code = "C";
  twinTag.number = 9;
  twinTag.level = 90.0;
  ASSERT_TRUE(twinTag.Write(1, twin.header));
  SurveyPoint(3, 3, "A", 5, 98.0);
  SurveyPoint(6, 4, "B", 6, 97.0);
  SurveyPoint(2, 7, "E", 7, 99.0);
  ConstraintLine({3, 3}, {6, 4});
  ConstraintLine({3, 3}, {2, 7});
  ASSERT_EQ(Run(fill), 0);
  const std::vector<API_Element> meshes = Live(APIElem::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  const Memo m = MemoOf(meshes[0]);
  EXPECT_DOUBLE_EQ(m.z[1], 100.0);  // the corner keeps the altitude of the point numbered first
  const auto lines = LevelLines(m);
  ASSERT_EQ(lines.size(), 3u);
  ExpectLine(lines[0], {{3, 3, 98}, {6, 4, 97}});
  ExpectLine(lines[1], {{3, 3, 98}, {2, 7, 99}});
  ExpectLine(lines[2], {{0, 0, 90}});
  EXPECT_DOUBLE_EQ(meshes[0].mesh.skirtLevel, 1.0 - 90.0);
}

TEST_F(TerrainBuilderInHost, AnUncoveredCornerIsDroppedAndTheFillReplacedAlongTheRest) {
  SurveyPoint(0, 0, "C", 1, 100.0);
  SurveyPoint(0, 10, "C", 2, 101.0);
  SurveyPoint(10, 10, "C", 3, 102.0);
  const API_Element fill = OutlineFill({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  ASSERT_EQ(Run(fill), 0);
  const std::vector<API_Element> fills = Live(APIElem::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].hatch.poly.nCoords, 4);
  EXPECT_STREQ(fills[0].hatch.idText, "OUTLINE");
  ElementTag tag;
  EXPECT_TRUE(tag.ReadFromHead(3, fills[0].header, false));
  const std::vector<API_Element> meshes = Live(APIElem::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(MemoOf(meshes[0]).ids, (std::vector<uint32_t>{3, 1, 2, 3, 1}));
}

TEST_F(TerrainBuilderInHost, AStoryAtThreeGivesMeshLevelMinusThreeWithTheAltitudesUnchanged) {
  HostCore::Views::SetStories({{0, 3.0, "ground"}});
  const API_Element fill = Square();
  ASSERT_EQ(Run(fill), 0);
  const std::vector<API_Element> meshes = Live(APIElem::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_DOUBLE_EQ(meshes[0].mesh.level, -3.0);
  EXPECT_EQ(MemoOf(meshes[0]).z, (std::vector<double>{0.0, 100.0, 101.0, 102.0, 103.0, 100.0}));
}

TEST_F(TerrainBuilderInHost, RefusalsAndCancelLeaveTheProjectAsItWas) {
  SurveyPoint(0, 0, "C", 1, 100.0);
  SurveyPoint(0, 10, "C", 2, 101.0);
  // No outline tag: 18, before the dialog.
  ZR_List<API_Coord> contour;
  for (API_Coord c : {API_Coord{0, 0}, API_Coord{0, 10}, API_Coord{10, 10}, API_Coord{0, 0}})
    contour.Insert(c, -1);
  API_Element plain{};
  ASSERT_TRUE(CreateFillFromPoly(contour, FillAttributes{}, plain));
  EXPECT_EQ(Run(plain, ""), 18);
  // Two survey corners only: 16.
  const API_Element two = OutlineFill({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  EXPECT_EQ(Run(two, ""), 16);
  // Cancel: nothing changes, not even the defaults.
  SurveyPoint(10, 10, "C", 3, 102.0);
  SurveyPoint(10, 0, "C", 4, 103.0);
  const int16_t pen = manager.terrainSettings.GetShort(1);
  EXPECT_EQ(Run(two, "click 2"), 0);
  EXPECT_EQ(manager.terrainSettings.GetShort(1), pen);
  EXPECT_TRUE(Live(APIElem::Mesh).empty());
  EXPECT_EQ(Live(APIElem::Fill).size(), 2u);
  // Two fills selected: 17.
  Select({plain, two});
  manager.Terrain();
  EXPECT_EQ(TerrainLastStatus, 17);
}

TEST_F(TerrainBuilderInHost, ACornerWithoutAPointAfterTheFillWasCutGives19) {
  // The corner list is cut to the survey corners first, so a missing corner can only show through the
  // builder's own step: run it on an outline point list that has a corner no survey point covers.
  SurveyPoint(0, 0, "C", 1, 100.0);
  SurveyPoint(0, 10, "C", 2, 101.0);
  SurveyPoint(10, 10, "C", 3, 102.0);
  TerrainBuilder builder(manager, nullptr);
  SquareCorners(builder);
  bool missing = false;
  EXPECT_FALSE(builder.AssignCornerLevels(missing));
  EXPECT_TRUE(missing);
  EXPECT_DOUBLE_EQ(builder.outlinePoints[4].z, 100.0);  // the closing point follows the first
  EXPECT_EQ(builder.outlinePoints[3].z, kNoAltitude);
}

}  // namespace

namespace {

// The dialog confirmed unchanged; then the host starts refusing the operation.
class RefusingAfterDialog : public TerrainSettingsUi {
public:
  RefusingAfterDialog(const char* operation, int32_t times) : operation_(operation), times_(times) {}
  bool RunTerrainDialog(TerrainSettings&, uint8_t*) override {
    HostCore::RefuseOperation(operation_, APIERR_GENERAL, times_);
    return true;
  }

private:
  const char* operation_;
  int32_t times_;
};

TEST_F(TerrainBuilderInHost, NoCurrentStoryAfterTheDialogRefusesWith43BeforeAnythingIsMade) {
  // The story query's error answer must not be written into the mesh as a real story and level.
  const API_Element fill = Square();
  RefusingAfterDialog ui("GSTO", 1);
  TerrainBuilder builder(manager, &ui);
  EXPECT_EQ(builder.BuildFromOutline(fill), 43);
  EXPECT_TRUE(Live(APIElem::Mesh).empty());
  EXPECT_TRUE(Live(APIElem::Slab).empty());
  EXPECT_EQ(Live(APIElem::Fill).size(), 1u);
}

TEST_F(TerrainBuilderInHost, LinesTheHostCannotCountAreReportedNotPassedOverAsSuccess) {
  Square();
  ConstraintLine({0, 0}, {3, 3});
  TerrainBuilder builder(manager, nullptr);
  SquareCorners(builder);
  bool missing = true;
  ASSERT_TRUE(builder.AssignCornerLevels(missing));
  EXPECT_FALSE(missing);
  HostCore::RefuseOperation("HostElementGetCount", APIERR_GENERAL, 1);
  EXPECT_FALSE(builder.CollectConstraintLines());
  EXPECT_EQ(builder.constraints.GetCount(), 0);
}

}  // namespace

namespace {

ZR_List<API_Coord3D> ClosedOutline(const std::vector<API_Coord>& corners) {
  ZR_List<API_Coord3D> out;
  for (const API_Coord& c : corners)
    out.Insert(API_Coord3D{c.x, c.y, 0.0}, -1);
  out.Insert(API_Coord3D{corners[0].x, corners[0].y, 0.0}, -1);
  return out;
}

TEST(OutlinePlacementTest, CornersEdgesInsideAndTheConcaveNotchOfAnLShape) {
  // An L: the notch (6..10, 6..10) lies inside the box but outside the outline.
  const OutlinePlacement placement(ClosedOutline({{0, 0}, {0, 10}, {6, 10}, {6, 6}, {10, 6}, {10, 0}}));
  const uint8_t none[7] = {};
  const uint8_t firstTaken[7] = {1, 0, 0, 0, 0, 0, 1};
  struct Case {
    API_Coord p;
    const uint8_t* taken;
    int32_t expected;
  };
  const Case cases[] = {
      {{0, 0}, none, 0},
      {{0, 0}, firstTaken, OutlinePlacement::Inner},  // a second point on a corner lies on its edges
      {{6, 6}, none, 3},                              // the reflex corner
      {{6 + 5e-8, 6 - 5e-8}, none, 3},
      {{0, 5}, none, OutlinePlacement::Inner},        // on an edge
      {{8, 6}, none, OutlinePlacement::Inner},
      {{3, 3}, none, OutlinePlacement::Inner},
      {{8, 8}, none, OutlinePlacement::Outside},      // in the notch
      {{6 + 1e-6, 8}, none, OutlinePlacement::Outside},
      {{-1, 5}, none, OutlinePlacement::Outside},
      {{50, 50}, none, OutlinePlacement::Outside},
  };
  for (const Case& c : cases)
    EXPECT_EQ(placement.Place(c.p, c.taken), c.expected) << c.p.x << " " << c.p.y;
}

TEST(OutlinePlacementTest, RandomPointsAgainstAStarAgreeWithBoostGeometry) {
  namespace bg = boost::geometry;
  using Point = bg::model::d2::point_xy<double>;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> radius(40.0, 100.0), coordinate(-110.0, 110.0);
  std::vector<API_Coord> corners;
  bg::model::polygon<Point, false> star;  // counter-clockwise
  for (int i = 0; i < 100; ++i) {
    const double angle = 2.0 * 3.14159265358979 * i / 100.0, r = radius(random);
    corners.push_back({r * std::cos(angle), r * std::sin(angle)});
    bg::append(star.outer(), Point(corners.back().x, corners.back().y));
  }
  bg::append(star.outer(), Point(corners[0].x, corners[0].y));
  const OutlinePlacement placement(ClosedOutline(corners));
  const std::vector<uint8_t> taken(corners.size() + 1, 1);
  int32_t inner = 0;
  for (int k = 0; k < 5000; ++k) {
    const API_Coord p{coordinate(random), coordinate(random)};
    const bool expected = bg::covered_by(Point(p.x, p.y), star);
    const int32_t place = placement.Place(p, taken.data());
    inner += place == OutlinePlacement::Inner ? 1 : 0;
    EXPECT_EQ(place == OutlinePlacement::Inner, expected) << p.x << " " << p.y;
  }
  EXPECT_GT(inner, 500);
}

}  // namespace
