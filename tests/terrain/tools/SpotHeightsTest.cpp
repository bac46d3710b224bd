// Spot heights through the Spot heights command and directly: the grid's origin and size, the codes of
// survey points, single markers clicked on a terrain, maps of spot heights with their confirmation, the
// survey-point objects of a story, editing and Data update, against the host in this process.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/project/Project.h"
#include "host/core/script/Refusals.h"
#include "host/dg/DGHost.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/tools/SpotHeights.h"
#include "tests/terrain/tools/ObjectParams.h"
#include "tests/terrain/tools/TerrainOnSite.h"

namespace {

using Params = ObjectParams;

// Checks spot heights against terrains whose level follows a simple formula, so expected values
// can be worked out by hand. Some tests drive the whole command: they select elements, queue
// dialog answers and clicks as script text, and let the command consume them as it runs. Others
// load a terrain into a MarkerCls and set its grid fields directly to reach one calculation.
// Results are read from the placed objects' parameters, the saved project, the alerts and the
// journal. An API_Element held in a local variable is a snapshot, so the tests fetch the current
// state again after a change.
const char* const kQuestion20 = "The number of spot heights to be calculated amount to 20. Do you want to continue?";

// Extends the terrain fixture with marker defaults, a sloping terrain, a way to run the command,
// and helpers that read a map's levels or change a marker between runs.
class SpotHeights : public TerrainOnSite {
protected:
  void SetUp() override {
    TerrainOnSite::SetUp();
    manager.markerSettings.SetDefaults("Arial");
    // Written after SetDefaults, so that the defaults cannot overwrite the layer.
    manager.markerSettings.layer = 1;
  }

  // A tagged terrain over the outline (clockwise; by default the rectangle (0, 0)-(30, 20)) lying on the
  // plane z = 100 + 0.1 x.
  static API_Element Plane(std::vector<API_Coord> outline = {{0, 0}, {0, 20}, {30, 20}, {30, 0}}) {
    // Each corner's height comes from the same linear formula, so the surface is one plane however
    // it is split into triangles. The level depends on x alone: 101 at x = 10 and 103 at x = 30.
    std::vector<API_Coord3D> corners;
    for (const API_Coord& c : outline)
      corners.push_back(API_Coord3D{c.x, c.y, 100 + 0.1 * c.x});
    return TerrainOf(corners, {}, -90.0);
  }

  // The selection and the script must be in place before the command starts, because it takes its
  // dialog answers and clicks while running. The returned status is 0 on success, and also when
  // the user cancels or answers No; a refused selection gives a code such as 52.
  int32_t Command(std::initializer_list<API_Element> selected, const std::string& steps) {
    Select(selected);
    Script(steps);
    manager.SpotHeights();
    return TerrainLastStatus;
  }

  // Flattens the level table row by row, so the level at row r and column c is at index r * cols +
  // c. The values are copied out because the memo behind the accessor is freed on return.
  static std::vector<double> Levels(const API_Element& map, int32_t& rows, int32_t& cols) {
    Params p(map);
    p.p.GetDimensions("livello", &rows, &cols);
    std::vector<double> out;
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < cols; ++c)
        out.push_back(p.p.GetArrayDouble("livello", r, c));
    return out;
  }
  // The marker's parameters changed as by the user in the object's settings.
  static void Edit(const API_Element& marker, const std::function<void(ZR_ParamAccessor&)>& change) {
    API_ElementMemo memo{};
    // A failed fetch returns from this helper only; the calling test records the failure and
    // carries on.
    ASSERT_EQ(ZR_GetElementMemo(&memo, marker), NoError);
    ZR_ParamAccessor p(memo.params, true, true);
    // The callback writes through the accessor into the memo's own parameters, which the host call
    // below then stores on the element.
    change(p);
    API_Element e = marker;
    // Raised only around the host call and lowered straight after, so the code under test starts
    // with the flag down.
    SelfEditFlag = true;
    HostUndoOpen("test edit");
    EXPECT_EQ(ZR_ChangeElementMemo(&e, &memo), NoError);
    HostUndoClose();
    SelfEditFlag = false;
    HostElementMemoFree(&memo);
  }
  // A marker moved as by the user.
  static void MoveTo(const API_Element& marker, double x, double y) {
    API_Element e = marker;
    API_Element mask{};
    // The mask limits the change to the position, and no memo is passed. The marker therefore
    // keeps the level of its old place until UpdateData rewrites it.
    API_ELEMENT_MASK_SET(mask, object, pos);
    e.object.pos = {x, y};
    SelfEditFlag = true;
    HostUndoOpen("test move");
    EXPECT_EQ(HostElementChange(&e, &mask, nullptr, 0, true), NoError);
    HostUndoClose();
    SelfEditFlag = false;
  }
};

// Click 35 switches the dialog from single markers to a map, items 37 and 39 take the two steps of
// 10, and click 1 accepts. The closing newline lets a test append its clicks and alert answers.
constexpr const char* kMapDialog = "dialog 32518 click 35 set 37 10 set 39 10 click 1\n";

}  // namespace

// Five digits are a minimum width and not a limit: 7 is padded to 00007, while 123456 keeps all
// six digits.
TEST(SpotHeightCodes, TheTextABlankAndTheNumberPaddedToFiveDigits) {
  struct Case {
    const char* text;
    int32_t number;
    const char* code;
  } cases[] = {{"A", 42, "A 00042"}, {"", 42, "00042"}, {"", 7, "00007"}, {"B", 123456, "B 123456"},
               {"ST", 99999, "ST 99999"}};
  for (const Case& c : cases)
    EXPECT_STREQ(MarkerCls::SurveyPointCode(ZR_String(c.text), c.number).GetText(), c.code) << c.text << c.number;
}

// In each direction the origin is the last grid line strictly below the box, counted in whole
// steps from the reference. With reference 5 and step 10 the columns stand at -5, 5, 15, 25 and
// 35, which makes five, the last one beyond x = 30. With reference 1 and step 7 they run from -6
// to 36, which makes seven. A reference on the box minimum does not start the grid there: 0 gives
// -10.
TEST_F(SpotHeights, TheGridStartsOneStepBelowTheBoxAndEndsBeyondIt) {
  const API_Element terrain = Plane();
  struct Case {
    API_Coord reference;
    double stepX, stepY;
    double originX, originY;
    int32_t columns, rows;
  } cases[] = {
      {{5, 5}, 10, 10, -5, -5, 5, 4},
      // On the box minimum: still one step below.
      {{0, 0}, 10, 10, -10, -10, 6, 5},
      {{30, 20}, 10, 10, -10, -10, 6, 5},
      {{1, 1}, 7, 4, -6, -3, 7, 7},
  };
  for (const Case& c : cases) {
    MarkerCls tool(manager, nullptr);
    ASSERT_TRUE(tool.LoadTerrain(terrain, false));
    tool.settings.stepX = c.stepX;
    tool.settings.stepY = c.stepY;
    tool.point = {c.reference.x, c.reference.y, 0.0};
    // The Yes is queued before the grid calls, so that a confirmation question finds its answer.
    Script("alert \"Yes\"\n");
    ASSERT_TRUE(tool.GridFits());
    ASSERT_TRUE(tool.ComputeGrid());
    SCOPED_TRACE(std::to_string(c.reference.x) + " " + std::to_string(c.reference.y));
    EXPECT_EQ(tool.originX, c.originX);
    EXPECT_EQ(tool.originY, c.originY);
    EXPECT_EQ(tool.columns, c.columns);
    EXPECT_EQ(tool.rows, c.rows);
  }
}

// Answering No is a normal end with status 0, not an error. The question counts all points of the
// grid, outside ones included: 5 columns by 4 rows make 20.
TEST_F(SpotHeights, AMapAsksForConfirmationAndNoLeavesTheProjectAsItWas) {
  const API_Element terrain = Plane();
  // Saved after the terrain is made, so the comparison at the end covers only what the command
  // did.
  const std::string before = HostCore::SaveProject();
  ASSERT_EQ(Command({terrain}, std::string(kMapDialog) + "click 5 5\nalert \"No\"\n"), 0);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  const auto& alert = DGHost::Alerts().back();
  EXPECT_EQ(alert.kind, -2);
  EXPECT_EQ(alert.title, "");
  EXPECT_EQ(alert.largeText, kQuestion20);
  EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_TRUE(Objects("GD3_LEVEL_MARKER").empty());
  EXPECT_EQ(HostCore::SaveProject(), before);
}

// Only 6 of the 20 grid points lie inside, at x = 5, 15, 25 and y = 5, 15, with levels 100.5,
// 101.5 and 102.5. The others must still have an entry, holding kNoSpotLevel, because the table is
// a full rectangle.
TEST_F(SpotHeights, AMapCarriesThePlanesLevelsAndNoLevelOutsideTheTerrain) {
  const API_Element terrain = Plane();
  // A click outside the terrain shows 47 and asks again.
  ASSERT_EQ(Command({terrain}, std::string(kMapDialog) + "click 40 40\nclick 5 5\nalert \"Yes\"\n"), 0);
  EXPECT_EQ(Alerts("Click on a point inside the terrain selected."), 1u);
  const std::vector<API_Element> maps = Objects("GD3_LEVEL_MARKER");
  ASSERT_EQ(maps.size(), 1u);
  const API_Element& map = maps[0];
  EXPECT_EQ(map.object.pos.x, -5.0);
  EXPECT_EQ(map.object.pos.y, -5.0);
  Params p(map);
  EXPECT_EQ(p["matrice"], 1.0);
  EXPECT_EQ(p["passo_X"], 10.0);
  EXPECT_EQ(p["passo_Y"], 10.0);
  EXPECT_EQ(p["show_level"], 1.0);
  EXPECT_EQ(p["show_code"], 0.0);
  EXPECT_EQ(p.p.GetArrayDouble("point_ref", 0, 0), 5.0);
  EXPECT_EQ(p.p.GetArrayDouble("point_ref", 0, 1), 5.0);
  int32_t rows = 0, cols = 0;
  const std::vector<double> levels = Levels(map, rows, cols);
  ASSERT_EQ(rows, 4);
  ASSERT_EQ(cols, 5);
  // Row j at y = -5 + 10 j, column i at x = -5 + 10 i: inside for x in 5..25 and y in 5..15.
  for (int32_t j = 0; j < rows; ++j)
    for (int32_t i = 0; i < cols; ++i) {
      const double x = -5 + 10 * i, y = -5 + 10 * j;
      const double level = levels[static_cast<std::size_t>(j * cols + i)];
      // Strict comparisons are enough here, since no point of this grid falls on the outline; the
      // next two tests cover that case.
      if (x > 0 && x < 30 && y > 0 && y < 20)
        EXPECT_NEAR(level, 100 + 0.1 * x, 1e-9) << x << " " << y;
      else
        EXPECT_EQ(level, kNoSpotLevel) << x << " " << y;
    }
  ElementTag tag;
  EXPECT_TRUE(tag.ReadFromHead(MarkerCls::LevelKind, map.header));
  EXPECT_STREQ(tag.terrainLink.GetText(), "");
  EXPECT_EQ(map.header.story, terrain.header.story);
}

// The grid fields are set by hand and ComputeGrid is left out, because its origin always lies a
// step below the box and could not be placed on an edge.
TEST_F(SpotHeights, AGridPointOnTheOutlineHasALevelAndOneJustOutsideNone) {
  const API_Element terrain = Plane();
  MarkerCls tool(manager, nullptr);
  ASSERT_TRUE(tool.LoadTerrain(terrain, false));
  ZR_Poly outline;
  ASSERT_TRUE(outline.SetFromElement(terrain.header, 1));
  // A 2 x 1 grid: (0, 10) on the left edge, (-1e-6, 10) just outside it.
  tool.settings.stepX = -1e-6;
  // With a negative X step, the second column lands 1e-6 to the left of the edge.
  tool.settings.stepY = 1.0;
  tool.originX = 0.0;
  tool.originY = 10.0;
  tool.columns = 2;
  tool.rows = 1;
  ASSERT_TRUE(tool.ComputeGridLevels(outline));
  ASSERT_EQ(tool.levels.GetCount(), 2);
  EXPECT_NEAR(tool.levels[0], 100.0, 1e-9);
  EXPECT_EQ(tool.levels[1], kNoSpotLevel);
  // The same on the right edge (30, 10) and on the top edge (15, 20), a step of 1 from the next point.
  struct Edge {
    double x, y, stepX, stepY, level;
  } edges[] = {{30.0, 10.0, 1.0, 0.5, 103.0}, {15.0, 20.0, 0.5, 1.0, 101.5}};
  for (const Edge& e : edges) {
    tool.settings.stepX = e.stepX;
    tool.settings.stepY = e.stepY;
    tool.originX = e.x;
    tool.originY = e.y;
    // The larger step picks the direction of the two points. For the right edge they are (30, 10)
    // and (31, 10), in one row; for the top edge (15, 20) and (15, 21), in one column. The second
    // is outside in both cases.
    tool.columns = e.stepX > e.stepY ? 2 : 1;
    tool.rows = e.stepX > e.stepY ? 1 : 2;
    ASSERT_TRUE(tool.ComputeGridLevels(outline));
    ASSERT_EQ(tool.levels.GetCount(), 2);
    EXPECT_NEAR(tool.levels[0], e.level, 1e-9) << e.x << " " << e.y;
    EXPECT_EQ(tool.levels[1], kNoSpotLevel) << e.x << " " << e.y;
  }
}

// A spot height anywhere on the outline, corners included, has the terrain's level there: in a map (a
// grid of one point) and as a single marker clicked there.
TEST_F(SpotHeights, APointOnTheOutlineCornersIncludedHasTheTerrainsLevel) {
  const API_Element terrain = Plane();
  struct Case {
    const char* name;
    double x, y, level;
  } const cases[] = {
      {"inside", 10, 10, 101.0},          {"bottom edge", 15, 0, 101.5},        {"right edge", 30, 10, 103.0},
      {"top edge", 15, 20, 101.5},        {"left edge", 0, 10, 100.0},          {"bottom-left corner", 0, 0, 100.0},
      {"top-left corner", 0, 20, 100.0},  {"top-right corner", 30, 20, 103.0},  {"bottom-right corner", 30, 0, 103.0},
      {"just outside the right edge", 30 + 1e-6, 10, kNoSpotLevel},
      {"just outside the top-right corner", 30 + 1e-6, 20 + 1e-6, kNoSpotLevel},
  };
  {
    MarkerCls tool(manager, nullptr);
    ASSERT_TRUE(tool.LoadTerrain(terrain, false));
    ZR_Poly outline;
    ASSERT_TRUE(outline.SetFromElement(terrain.header, 1));
    tool.settings.stepX = tool.settings.stepY = 1.0;
    // With one row and one column the origin is the only point, so moving the origin tests any
    // place and the steps have no effect on it.
    tool.columns = tool.rows = 1;
    for (const Case& c : cases) {
      tool.originX = c.x;
      tool.originY = c.y;
      ASSERT_TRUE(tool.ComputeGridLevels(outline)) << c.name;
      ASSERT_EQ(tool.levels.GetCount(), 1) << c.name;
      if (c.level == kNoSpotLevel)
        EXPECT_EQ(tool.levels[0], kNoSpotLevel) << c.name;
      else
        EXPECT_NEAR(tool.levels[0], c.level, 1e-9) << c.name;
    }
  }
  // The sharp corners of a diamond, each the only point of its row, and one just outside a corner.
  {
    // At these corners a horizontal line through the point meets the outline at that point alone,
    // unlike at the rectangle's corners, where it runs along an edge.
    const API_Element diamond = Plane({{45, 0}, {30, 10}, {45, 20}, {60, 10}});
    MarkerCls tool(manager, nullptr);
    ASSERT_TRUE(tool.LoadTerrain(diamond, false));
    ZR_Poly outline;
    ASSERT_TRUE(outline.SetFromElement(diamond.header, 1));
    tool.settings.stepX = tool.settings.stepY = 1.0;
    tool.columns = tool.rows = 1;
    const Case corners[] = {{"bottom", 45, 0, 104.5}, {"left", 30, 10, 103.0}, {"top", 45, 20, 104.5},
                            {"right", 60, 10, 106.0}, {"just outside the right", 60 + 1e-6, 10, kNoSpotLevel}};
    for (const Case& c : corners) {
      tool.originX = c.x;
      tool.originY = c.y;
      ASSERT_TRUE(tool.ComputeGridLevels(outline)) << c.name;
      if (c.level == kNoSpotLevel)
        EXPECT_EQ(tool.levels[0], kNoSpotLevel) << c.name;
      else
        EXPECT_NEAR(tool.levels[0], c.level, 1e-9) << c.name;
    }
  }
  // The rectangle's points clicked as single markers: the two outside show 47 and make none.
  std::string steps = "dialog 32518 click 1\n";
  // to_string writes six decimals, so 30 + 1e-6 becomes 30.000001 and the point stays outside. A
  // smaller offset would be rounded onto the edge.
  for (const Case& c : cases)
    steps += "click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
  ASSERT_EQ(Command({terrain}, steps + "cancel\n"), 0);
  EXPECT_EQ(Alerts("Click on a point inside the terrain selected."), 2u);
  const std::vector<API_Element> markers = Objects("GD3_LEVEL_MARKER");
  // The two outside points come last in the table, so marker k still belongs to case k.
  ASSERT_EQ(markers.size(), std::size(cases) - 2);
  for (std::size_t k = 0; k < markers.size(); ++k)
    EXPECT_NEAR(Params(markers[k])["livello_singolo"], cases[k].level, 1e-9) << cases[k].name;
}

// A click outside, here (50, 5), shows the message and the command keeps asking, so four clicks
// leave three markers.
TEST_F(SpotHeights, SingleMarkersGoOnUntilCancelOneUndoStepEach) {
  const API_Element terrain = Plane();
  const std::size_t mark = Mark();
  ASSERT_EQ(Command({terrain}, "dialog 32518 click 1\nclick 10 10\nclick 50 5\nclick 20 5\nclick 30 10\ncancel\n"), 0);
  EXPECT_EQ(Alerts("Click on a point inside the terrain selected."), 1u);
  std::vector<API_Element> markers = Objects("GD3_LEVEL_MARKER");
  ASSERT_EQ(markers.size(), 3u);
  // A marker on the terrain's right edge has the edge's level.
  EXPECT_NEAR(Params(markers[2])["livello_singolo"], 103.0, 1e-9);
  // The edge marker has been checked and is removed here, so the loop over positions and the drawn
  // plan deal with the two inner markers only.
  Made([&] { return ZR_DeleteElement(markers[2].header) == NoError; });
  markers.pop_back();
  // Each marker in a step of its own.
  std::vector<int> markersPerStep;
  const std::vector<std::string>& journal = HostCore::JournalLines();
  // Each opening of a command step starts a new count, and each created object adds to the latest
  // one. Objects created before the first opening are skipped, as there is no count to add to yet.
  for (std::size_t i = mark; i < journal.size(); ++i) {
    if (journal[i] == "undo open \"External command\"")
      markersPerStep.push_back(0);
    else if (journal[i].find("element created: type 6") != std::string::npos && !markersPerStep.empty())
      ++markersPerStep.back();
  }
  // Steps in which no object was created do not matter here, so their zero counts are dropped
  // before the comparison.
  std::erase(markersPerStep, 0);
  EXPECT_EQ(markersPerStep, (std::vector<int>{1, 1, 1}));
  const double xs[] = {10, 20};
  for (std::size_t k = 0; k < 2; ++k) {
    Params p(markers[k]);
    EXPECT_EQ(markers[k].object.pos.x, xs[k]);
    EXPECT_EQ(p["matrice"], 0.0);
    EXPECT_EQ(p["passo_X"], 0.0);
    EXPECT_NEAR(p["livello_singolo"], 100 + 0.1 * xs[k], 1e-9);
    EXPECT_STREQ(p.p.GetString("codice").GetText(), "");
  }
  // The plan shows each marker with its level text.
  const std::string svg = HostCore::DrawPlanSvg();
  EXPECT_NE(svg.find("class=\"spot-height\""), std::string::npos);
  EXPECT_NE(svg.find(">101.00<"), std::string::npos);
  EXPECT_NE(svg.find(">102.00<"), std::string::npos);
}

// With nothing selected, the command gathers the survey points into a single object with one row
// for each point. Running it again after a third point is added leaves one object with three rows,
// not two objects.
TEST_F(SpotHeights, SurveyPointSpotHeightsReplaceTheStorysObject) {
  SurveyPoint(1, 2, "A", 42, 101.5);
  SurveyPoint(3, 4, "", 7, 99.25);
  ASSERT_EQ(Command({}, "dialog 32518 click 1\n"), 0);
  std::vector<API_Element> objects = Objects("GD3_POINT_MARKER");
  ASSERT_EQ(objects.size(), 1u);
  {
    Params p(objects[0]);
    int32_t rows = 0, cols = 0;
    p.p.GetDimensions("coordinates", &rows, &cols);
    ASSERT_EQ(rows, 2);
    EXPECT_EQ(p.p.GetArrayDouble("coordinates", 0, 0), 1.0);
    EXPECT_EQ(p.p.GetArrayDouble("coordinates", 0, 2), 101.5);
    EXPECT_EQ(p.p.GetArrayDouble("coordinates", 1, 2), 99.25);
    ZR_String code;
    p.p.GetArrayString(code, "codice", 0, 0);
    EXPECT_STREQ(code.GetText(), "A 00042");
    p.p.GetArrayString(code, "codice", 1, 0);
    EXPECT_STREQ(code.GetText(), "00007");
  }
  ElementTag tag;
  EXPECT_TRUE(tag.ReadFromHead(MarkerCls::PointKind, objects[0].header));
  // Made again: the old object goes.
  SurveyPoint(5, 6, "B", 8, 100.0);
  ASSERT_EQ(Command({}, "dialog 32518 click 1\n"), 0);
  objects = Objects("GD3_POINT_MARKER");
  ASSERT_EQ(objects.size(), 1u);
  int32_t rows = 0, cols = 0;
  // The temporary reader lives until the end of this statement, so its memo is still valid during
  // the call.
  Params(objects[0]).p.GetDimensions("coordinates", &rows, &cols);
  EXPECT_EQ(rows, 3);
  // A cancelled dialog changes nothing.
  ASSERT_EQ(Command({}, "dialog 32518 click 2\n"), 0);
  EXPECT_EQ(Objects("GD3_POINT_MARKER").size(), 1u);
}

// The two objects start with different marker sizes, 5 and 3, and the dialog opens with 3. If the
// whole dialog were written back, the survey-point object would drop to 3, so its 5 at the end
// shows that only the text size was stored.
TEST_F(SpotHeights, EditingSpotHeightsOfBothKindsWritesOnlyTheChangedItems) {
  const API_Element terrain = Plane();
  SurveyPoint(1, 2, "A", 42, 101.5);
  ASSERT_EQ(Command({}, "dialog 32518 set 15 5 click 1\n"), 0);
  ASSERT_EQ(Command({terrain}, "dialog 32518 set 15 3 click 1\nclick 10 10\ncancel\n"), 0);
  const API_Element marker = Objects("GD3_LEVEL_MARKER").at(0);
  const API_Element points = Objects("GD3_POINT_MARKER").at(0);
  EXPECT_EQ(Params(points)["marker_size"], 5.0);
  EXPECT_EQ(Params(marker)["marker_size"], 3.0);
  // The dialog opens on the level marker's values; only the text size changes.
  ASSERT_EQ(Command({marker, points}, "dialog 32518 set 28 4.5 click 1\n"), 0);
  EXPECT_EQ(Params(Now(marker))["size"], 4.5);
  EXPECT_EQ(Params(Now(points))["size"], 4.5);
  EXPECT_EQ(Params(Now(marker))["marker_size"], 3.0);
  EXPECT_EQ(Params(Now(points))["marker_size"], 5.0);
  // A terrain with a marker: no rule.
  EXPECT_EQ(Command({terrain, Now(marker)}, ""), 52);
}

// UpdateData returns 0 both when it rewrites a marker and when it deletes one, so the outcome has
// to be read from the remaining objects. The single marker moves from x = 10 to x = 15 and goes
// from 101 to 101.5; the one moved to x = 45 is beyond the edge at 30 and disappears.
TEST_F(SpotHeights, DataUpdateRewritesLevelsAndDeletesMarkersThatLeftTheTerrain) {
  const API_Element terrain = Plane();
  ASSERT_EQ(Command({terrain}, "dialog 32518 click 1\nclick 10 10\nclick 20 10\ncancel\n"), 0);
  ASSERT_EQ(Command({terrain}, std::string(kMapDialog) + "click 5 5\nalert \"Yes\"\n"), 0);
  std::vector<API_Element> markers = Objects("GD3_LEVEL_MARKER");
  ASSERT_EQ(markers.size(), 3u);
  const API_Element single = markers[0], gone = markers[1], map = markers[2];
  MoveTo(single, 15, 10);
  MoveTo(gone, 45, 10);
  // The map's reference moves and its steps shrink: a new grid from the new reference.
  Edit(map, [](ZR_ParamAccessor& p) {
    // Only the x of the reference changes, from 5 to 6, and the X step goes from 10 to 15. The new
    // origin is 6 - 15 = -9, while y stays at -5 with four rows.
    p.SetArrayDouble("point_ref", 0, 0, 6.0);
    p.SetDouble("passo_X", 15.0);
  });
  EXPECT_EQ(MarkerCls(manager, nullptr).UpdateData(terrain, Now(single)), 0);
  EXPECT_NEAR(Params(Now(single))["livello_singolo"], 101.5, 1e-9);
  EXPECT_EQ(MarkerCls(manager, nullptr).UpdateData(terrain, Now(gone)), 0);
  Script("alert \"Yes\"\n");
  EXPECT_EQ(MarkerCls(manager, nullptr).UpdateData(terrain, Now(map)), 0);
  markers = Objects("GD3_LEVEL_MARKER");
  ASSERT_EQ(markers.size(), 2u);
  const API_Element updated = Now(map);
  EXPECT_EQ(updated.object.pos.x, -9.0);
  EXPECT_EQ(updated.object.pos.y, -5.0);
  int32_t rows = 0, cols = 0;
  const std::vector<double> levels = Levels(updated, rows, cols);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(cols, 4);  // -9, 6, 21, 36
  // Row 1, column 1 is the new reference point (6, 5), so its level is 100 + 0.6.
  EXPECT_NEAR(levels[static_cast<std::size_t>(1 * cols + 1)], 100.6, 1e-9);

  // A map whose reference has left the terrain goes too.
  Edit(updated, [](ZR_ParamAccessor& p) { p.SetArrayDouble("point_ref", 0, 0, -50.0); });
  // No answer is queued this time: the map is deleted and no new grid is built. The single marker
  // is the one that remains.
  EXPECT_EQ(MarkerCls(manager, nullptr).UpdateData(terrain, Now(updated)), 0);
  EXPECT_EQ(Objects("GD3_LEVEL_MARKER").size(), 1u);
}

// The steps are parameters of the placed object and can be changed outside the command's dialog,
// so UpdateData has to check them itself. It returns 43 before it asks or changes anything.
TEST_F(SpotHeights, AMapWithAStepOfZeroOrLessIsRefusedAndLeftAsItWas) {
  const API_Element terrain = Plane();
  ASSERT_EQ(Command({terrain}, std::string(kMapDialog) + "click 5 5\nalert \"Yes\"\n"), 0);
  const API_Element map = Objects("GD3_LEVEL_MARKER").at(0);
  struct Case {
    const char* step;
    double value;
  } cases[] = {{"passo_Y", 0.0}, {"passo_Y", -10.0}, {"passo_X", 0.0}, {"passo_X", -10.0}};
  for (const Case& c : cases) {
    Edit(Now(map), [&](ZR_ParamAccessor& p) {
      // Both steps are restored first; otherwise the bad value of the previous case would remain
      // and hide which step caused the refusal.
      p.SetDouble("passo_X", 10.0);
      p.SetDouble("passo_Y", 10.0);
      p.SetDouble(c.step, c.value);
    });
    // Taken after the edit, so the bad step is part of the expected state: the update must not
    // correct it either.
    const std::string before = HostCore::SaveProject();
    const std::size_t alerts = DGHost::Alerts().size();
    EXPECT_EQ(MarkerCls(manager, nullptr).UpdateData(terrain, Now(map)), 43) << c.step << " " << c.value;
    EXPECT_EQ(HostCore::SaveProject(), before) << c.step << " " << c.value;
    EXPECT_EQ(DGHost::Alerts().size(), alerts);  // no question asked
  }
}
