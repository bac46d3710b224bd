// Sidewalks made, edited, applied and updated through the Sidewalk and Data update commands, against the
// host in this process: the sides picked on a fill with the messages that ask again, the side of a
// polyline, the three objects with their tags and links, the levels of the far edge, and what the host
// makes of them (Calculate, plan.svg).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/script/Refusals.h"
#include "host/dg/DGHost.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/tools/CutFillCalculation.h"
#include "terrain/tools/objects/Sidewalks.h"
#include "terrain/ui/commands/ObjectCommands.h"
#include "tests/terrain/tools/ObjectParams.h"
#include "tests/terrain/tools/objects/ObjectToolSession.h"

namespace {

using Params = ObjectParams;

class Sidewalks : public ObjectToolSession {
protected:
  void SetUp() override {
    ObjectToolSession::SetUp();
    manager.sideWalkSettings.SetDefaults();
    manager.generalSettings.deleteSources = 0;
    manager.generalSettings.sidewalkWidth = 2.0;
  }

  // The fill over x 1..9, y 2..4, counter-clockwise: sides 1 at y 2, 2 at x 9, 3 at y 4, 4 at x 1.
  static API_Element Strip() {
    return Drawn(APIElem::Fill, {{1, 2}, {9, 2}, {9, 4}, {1, 4}, {1, 2}});
  }

  int32_t Command(std::initializer_list<API_Element> selected, const std::string& steps) {
    return Run(&CommandManager::Sidewalk, selected, steps);
  }
  int32_t DataUpdate(const API_Element& e) {
    Select({Now(e)});
    manager.UpdateData();
    return TerrainLastStatus;
  }

  static std::vector<API_Element> Role(const char* role) { return ObjectToolSession::Role("GD3_SIDEWALK", role); }
  // An edge line in the plan: x, y, z per node (stored as x, y, code, z).
  static std::vector<API_Coord3D> EdgeLine(const API_Element& e, const char* name) {
    Params p(Now(e));
    std::vector<API_Coord3D> line;
    for (int32_t r = 0; r < p.Rows(name); ++r)
      line.push_back({p.Cell(name, r, 0) + e.object.pos.x, p.Cell(name, r, 1) + e.object.pos.y, p.Cell(name, r, 3)});
    return line;
  }
  static std::vector<std::string> AlertsSince(std::size_t from) {
    std::vector<std::string> texts;
    for (std::size_t i = from; i < DGHost::Alerts().size(); ++i)
      texts.push_back(DGHost::Alerts()[i].largeText);
    return texts;
  }
};

const char* const kSameSide = "You must click on a segment different from the previous one.";
const char* const kNeighbour = "You must click on a segment not adjacent to the previous one.";
const char* const kOffFill = "You must click on the selected fill.";
const char* const kHole = "Click on a segment of the outermost polygon of the fill selected.";
const char* const kArc = "You must click on a segment of the fill representing a line, not an arc.";

// On a four-sided fill the two sides picked are the ends: the two others become the edge lines, which
// keep the terrain's own levels until the first Data update gives the far edge those of the other.
TEST_F(Sidewalks, OnAFourSidedFillTheRemainingSidesBecomeTheEdgesAndKeepTheTerrainsLevels) {
  const API_Element terrain = Terrain();
  const API_Element fill = Strip();
  const std::size_t mark = Mark();
  ASSERT_EQ(Command({terrain, fill}, "dialog 32515 click 1\nclick 1 3\nclick 9 3\nclick 5 2\n"), 0);
  EXPECT_EQ(OwnLines(mark, "undo open"), 1u);

  const std::vector<API_Element> results = Role("result"), cuts = Role("cut"), fills = Role("fill");
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(cuts.size(), 1u);
  ASSERT_EQ(fills.size(), 1u);
  const API_Element& result = results[0];
  // The group is tagged with kind 11 and the terrain undergoes the cut first, then the fill.
  for (const API_Element* e : {&result, &cuts[0], &fills[0]}) {
    ElementTag tag;
    ASSERT_TRUE(tag.ReadFromHead(11, e->header));
    EXPECT_STREQ(tag.resultLink.GetText(), ZR_GuidToString(result.header.guid).GetText());
    EXPECT_STREQ(tag.cutLink.GetText(), ZR_GuidToString(cuts[0].header.guid).GetText());
    EXPECT_STREQ(tag.fillLink.GetText(), ZR_GuidToString(fills[0].header.guid).GetText());
    EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(terrain.header.guid).GetText());
    EXPECT_STREQ(e->object.idText, "SIDEWALK");
  }
  EXPECT_EQ(Operators(Now(terrain)), (std::vector<API_Guid>{cuts[0].header.guid, fills[0].header.guid}));
  int32_t operation = 0;
  ASSERT_EQ(HostSolidLinkGetInfoA(&terrain.header.guid, &cuts[0].header.guid, &operation), NoError);
  EXPECT_EQ(operation, HostOps::FourCC("SSUU"));
  ASSERT_EQ(HostSolidLinkGetInfoA(&terrain.header.guid, &fills[0].header.guid, &operation), NoError);
  EXPECT_EQ(operation, HostOps::FourCC("SADD"));
  EXPECT_EQ(Live(APIElem::Fill).size(), 1u) << "the source fill stays: no delete asked";

  // The far edge was picked on the side at y 2: the left edge line. Both lines run from x 1 to x 9.
  const std::vector<API_Coord3D> left = EdgeLine(result, "perimetro_base_SX"),
                                 right = EdgeLine(result, "perimetro_base_DX");
  ASSERT_EQ(left.size(), 2u);
  ASSERT_EQ(right.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(left[i].y, 2.0, 1e-9);
    EXPECT_NEAR(right[i].y, 4.0, 1e-9);
    EXPECT_NEAR(left[i].x, i == 0 ? 1.0 : 9.0, 1e-9);
    EXPECT_NEAR(right[i].x, i == 0 ? 1.0 : 9.0, 1e-9);
  }
  EXPECT_EQ(Params(result)["latosinistro"], 1.0);
  auto levelAt = [&](const API_Coord3D& p) {
    SideWalkCls probe(manager, nullptr);
    double z = 0.0;
    EXPECT_TRUE(probe.LoadTerrain(Now(terrain), false));
    EXPECT_TRUE(probe.GetTerrainLevelAt({p.x, p.y}, z));
    return z;
  };
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(left[i].z, levelAt(left[i]), 1e-6) << i;
    EXPECT_NEAR(right[i].z, levelAt(right[i]), 1e-6) << i;
  }
  ASSERT_GT(std::fabs(left[0].z - right[0].z), 0.01) << "the ground slopes across the strip";

  // Data update: the far (left) edge repeats the levels of the near one, node by node.
  ASSERT_EQ(DataUpdate(result), 0);
  const std::vector<API_Coord3D> after = EdgeLine(result, "perimetro_base_SX"),
                                 near = EdgeLine(result, "perimetro_base_DX");
  ASSERT_EQ(after.size(), near.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_NEAR(after[i].z, near[i].z, 1e-12) << i;
  Params cut(Role("cut")[0]);
  EXPECT_EQ(cut.Cell("perimetro_base_SX", 1, 3), Params(Now(result)).Cell("perimetro_base_SX", 1, 3))
      << "the group follows its result";
}

// Each wrong pick shows its message and asks the same question again; the far edge then picked on the
// right edge line gives side 0.
TEST_F(Sidewalks, WrongPicksShowTheirMessageAndAskAgain) {
  const API_Element terrain = Terrain();
  const API_Element fill = Strip();
  const std::size_t alerts = DGHost::Alerts().size();
  ASSERT_EQ(Command({terrain, fill}, "dialog 32515 click 1\n"
                                     "click 1 3\n"       // first side: 4
                                     "click 1 2.5\n"     // the same side again
                                     "click 5 2\n"       // side 1, next to side 4
                                     "click 20 20\n"     // off the fill
                                     "click 9 3\n"       // side 2: opposite
                                     "click 5 3\n"       // inside the fill, on no edge
                                     "click 5 4\n"),     // the right edge line
            0);
  EXPECT_EQ(AlertsSince(alerts), (std::vector<std::string>{kSameSide, kNeighbour, kOffFill, kOffFill}));
  ASSERT_EQ(Role("result").size(), 1u);
  EXPECT_EQ(Params(Role("result")[0])["latosinistro"], 0.0);
}

// A click on a hole's contour or on an arc of the outline is refused with its message; a cancel then
// ends the command without a step or an object.
TEST_F(Sidewalks, AHolesContourAndAnArcAreNoSides) {
  const API_Element terrain = Terrain();
  // The outline 1..9 x 1..6 whose top side bulges up as a quarter turn about (5, 2); a hole 4..6 x 3..4.
  const API_Element fill =
      Drawn(APIElem::Fill,
            {{1, 1}, {9, 1}, {9, 6}, {1, 6}, {1, 1}, {4, 3}, {6, 3}, {6, 4}, {4, 4}, {4, 3}}, {0, 5, 10},
            {{3, 4, M_PI / 2}});
  const std::size_t alerts = DGHost::Alerts().size();
  const std::size_t mark = Mark();
  const std::string top = "click 5 " + std::to_string(2 + 4 * std::sqrt(2.0)) + "\n";
  ASSERT_EQ(Command({terrain, fill}, "dialog 32515 click 1\nclick 5 3\n" + top + "cancel\n"), 0);
  EXPECT_EQ(AlertsSince(alerts), (std::vector<std::string>{kHole, kArc}));
  EXPECT_EQ(OwnLines(mark, "undo open"), 0u);
  EXPECT_TRUE(Role("result").empty());
}

// From a polyline: a click left of its first segment lays the sidewalk on the left, a click on the
// segment's line on the right; the far edge repeats the polyline edge's levels at once.
TEST_F(Sidewalks, APolylinesSideFollowsTheClickAndTheFarEdgeRepeatsTheNearLevels) {
  struct Case {
    const char* click;
    double farY;
    double latosinistro;
    const char* farLine;
    const char* nearLine;
  } cases[] = {
      {"click 5 6\n", 7.0, 1.0, "perimetro_base_SX", "perimetro_base_DX"},
      {"click 3 5\n", 3.0, 0.0, "perimetro_base_DX", "perimetro_base_SX"},
  };
  const API_Element terrain = Terrain();
  for (const Case& c : cases) {
    const API_Element line = Drawn(APIElem::PolyLine, {{1, 5}, {9, 5}});
    const std::size_t fills = Live(APIElem::Fill).size();
    const std::size_t mark = Mark();
    ASSERT_EQ(Command({Now(terrain), line}, std::string("dialog 32515 set 9 2 click 1\n") + c.click), 0) << c.click;
    EXPECT_EQ(LinesSince(mark, "feedback line"), 4u) << "the direction arrow: " << c.click;
    EXPECT_EQ(manager.generalSettings.sidewalkWidth, 2.0);
    std::vector<API_Element> results = Role("result");
    ASSERT_FALSE(results.empty());
    const API_Element result = results.back();
    EXPECT_EQ(Params(result)["latosinistro"], c.latosinistro) << c.click;
    const std::vector<API_Coord3D> far = EdgeLine(result, c.farLine), near = EdgeLine(result, c.nearLine);
    ASSERT_EQ(far.size(), near.size());
    for (std::size_t i = 0; i < far.size(); ++i) {
      EXPECT_NEAR(far[i].y, c.farY, 1e-9) << c.click;
      EXPECT_NEAR(near[i].y, 5.0, 1e-9) << c.click;
      EXPECT_NEAR(far[i].z, near[i].z, 1e-12) << "a level cross section: " << c.click;
    }
    EXPECT_EQ(Live(APIElem::Fill).size(), fills + 1) << "the outline fill stays";
  }
}

TEST_F(Sidewalks, AClosedPolylineGives45BeforeAnyDialog) {
  const API_Element terrain = Terrain();
  const API_Element ring = Drawn(APIElem::PolyLine, {{1, 1}, {9, 1}, {9, 9}, {1, 1}});
  const std::size_t mark = Mark();
  EXPECT_EQ(Command({terrain, ring}, ""), 45);
  EXPECT_EQ(LinesSince(mark, "dialog 32515"), 0u);
  EXPECT_TRUE(Role("result").empty());
}

// Applying is for a sidewalk without its terrain only: a linked one gives 50 and changes nothing; one
// released from its terrain is placed on it again as a new group with its own side.
TEST_F(Sidewalks, ApplyingALinkedSidewalkGives50AndAReleasedOneIsPlacedAgain) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Strip()}, "dialog 32515 click 1\nclick 1 3\nclick 9 3\nclick 5 2\n"), 0);
  API_Element result = Role("result")[0];
  const std::size_t objects = Live(APIElem::Object).size();
  EXPECT_EQ(Command({Now(terrain), result}, ""), 50);
  EXPECT_EQ(Live(APIElem::Object).size(), objects);

  ZR_List<API_Element> group;
  group.Insert(result, -1);
  ZR_List<API_Element> touched;
  ASSERT_TRUE(Made([&] { return AddResultObjects(group, 11) && UnlinkObjectsFromTerrain(group, 11, touched); }));
  ASSERT_TRUE(Role("cut").empty());
  result = Role("result")[0];
  ASSERT_EQ(Command({Now(terrain), result}, ""), 0);
  ASSERT_EQ(Role("result").size(), 1u);
  const API_Element again = Role("result")[0];
  EXPECT_FALSE(ElementExistsByGuid(result.header.guid));
  EXPECT_EQ(Operators(Now(terrain)).size(), 2u);
  EXPECT_EQ(Params(again)["latosinistro"], 1.0);
  const std::vector<API_Coord3D> left = EdgeLine(again, "perimetro_base_SX"),
                                 right = EdgeLine(again, "perimetro_base_DX");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_NEAR(left[0].y, 2.0, 1e-9);
  EXPECT_NEAR(left[0].z, right[0].z, 1e-12) << "placed again, the far edge takes the near one's levels";
}

// Editing writes only what the user changed into every selected sidewalk and its group; each keeps its
// own side.
TEST_F(Sidewalks, EditingWritesOnlyWhatChangedAndEachKeepsItsSide) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Strip()}, "dialog 32515 click 1\nclick 1 3\nclick 9 3\nclick 5 2\n"), 0);
  ASSERT_EQ(Command({Now(terrain), Drawn(APIElem::PolyLine, {{1, 7}, {9, 7}})},
                    "dialog 32515 set 27 9 click 1\nclick 3 7\n"),
            0);
  std::vector<API_Element> results = Role("result");
  ASSERT_EQ(results.size(), 2u);
  const std::vector<API_Element> before = results;
  ASSERT_EQ(Command({results[0], results[1]}, "dialog 32515 set 11 0.3 click 1\n"), 0);
  for (const API_Element& e : before) {
    const API_Element now = Now(e);
    Params p(now);
    EXPECT_EQ(p["thck"], 0.3);
    EXPECT_EQ(now.object.pen, e.object.pen);
    EXPECT_EQ(p["latosinistro"], Params(e)["latosinistro"]);
  }
  EXPECT_NE(Params(before[0])["latosinistro"], Params(before[1])["latosinistro"]);
  for (const API_Element& cut : Role("cut"))
    EXPECT_EQ(Params(cut)["thck"], 0.3);
}

TEST_F(Sidewalks, TheCommandRunsTheFirstRuleThatHolds) {
  const API_Element terrain = Terrain();
  const API_Element fill = Strip();
  const API_Element line = Drawn(APIElem::PolyLine, {{1, 7}, {9, 7}});
  struct Case {
    const char* name;
    std::vector<API_Element> selected;
    const char* steps;
    int32_t status;
  } cases[] = {
      {"nothing: the defaults", {}, "dialog 32515 set 11 0.2 click 1\n", 0},
      {"a terrain alone", {terrain}, "", 52},
      {"a terrain, a fill and a polyline", {terrain, fill, line}, "", 52},
      {"a terrain and a fill", {terrain, fill}, "dialog 32515 click 2\n", 0},
      {"a terrain and a polyline", {terrain, line}, "dialog 32515 click 2\n", 0},
  };
  for (const Case& c : cases) {
    ZR_DeselectAll();
    for (const API_Element& e : c.selected)
      ZR_SelectElement(Now(e), true);
    Script(c.steps);
    manager.Sidewalk();
    EXPECT_EQ(TerrainLastStatus, c.status) << c.name;
  }
  EXPECT_EQ(manager.sideWalkSettings.thickness, 0.2) << "the defaults were stored on OK";
  EXPECT_TRUE(Role("result").empty());
  EXPECT_STREQ(ObjectCommand::Sidewalk.rules[0].name, "only sidewalks");
}

// The host measures the sidewalk's strip: Calculate gives the terrain a row for it, and plan.svg draws
// its band and edges.
TEST_F(Sidewalks, CalculateMeasuresTheStripAndThePlanDrawsIt) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Drawn(APIElem::PolyLine, {{1, 5}, {9, 5}})}, "dialog 32515 set 9 2 click 1\nclick 5 6\n"),
            0);
  CalculationCls calculation;
  ASSERT_EQ(calculation.Calculate(Now(terrain)), 0);
  ASSERT_EQ(calculation.volumes.GetCount(), 1);
  const CalculationVolume& v = calculation.volumes[0];
  EXPECT_STREQ(v.identifier1, "SIDEWALK");
  EXPECT_GT(v.first + v.second, 0.1) << "a level strip on sloping ground cuts or fills";

  const std::string svg = HostCore::DrawPlanSvg();
  EXPECT_NE(svg.find("<path class=\"sidewalk\" d=\"M1,-7L9,-7L9,-5L1,-5Z\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path class=\"sidewalk-edge\""), std::string::npos);
}


// Data update runs the sidewalk's update for one member of one sidewalk alone; any other selection with a
// sidewalk matches no row. A failing update's status comes through and leaves the levels as they were.
TEST_F(Sidewalks, DataUpdateRunsForOneSidewalkAlone) {
  const API_Element terrain = Terrain();
  ASSERT_EQ(Command({terrain, Strip()}, "dialog 32515 click 1\nclick 1 3\nclick 9 3\nclick 5 2\n"), 0);
  ASSERT_EQ(Command({Now(terrain), Drawn(APIElem::Fill, {{1, 6}, {9, 6}, {9, 8}, {1, 8}, {1, 6}})},
                    "dialog 32515 click 1\nclick 1 7\nclick 9 7\nclick 5 6\n"),
            0);
  const std::vector<API_Element> results = Role("result");
  ASSERT_EQ(results.size(), 2u);
  const API_Element first = results[0], cut = Role("cut")[0], fill = Role("fill")[0];
  auto levelled = [&](const API_Element& e) {
    const std::vector<API_Coord3D> left = EdgeLine(e, "perimetro_base_SX"), right = EdgeLine(e, "perimetro_base_DX");
    return std::fabs(left[1].z - right[1].z) < 1e-12;
  };
  ASSERT_FALSE(levelled(first));
  auto dataUpdate = [&](std::vector<API_Element> selected) {
    ZR_DeselectAll();
    for (const API_Element& e : selected)
      ZR_SelectElement(Now(e), true);
    manager.UpdateData();
    return TerrainLastStatus;
  };
  struct Case {
    const char* what;
    std::vector<API_Element> selected;
  } others[] = {
      {"a sidewalk and its terrain", {terrain, first}},
      {"two sidewalks", {results[0], results[1]}},
  };
  for (const Case& c : others) {
    EXPECT_EQ(dataUpdate(c.selected), 52) << c.what;
    EXPECT_FALSE(levelled(first)) << "nothing updated: " << c.what;
  }
  HostCore::RefuseOperationAfter("HostElementMemoGet", APIERR_REFUSED, 0);
  EXPECT_EQ(dataUpdate({first}), 43) << "the update's status";
  EXPECT_FALSE(levelled(first));
  // The cut object alone stands for its sidewalk: the whole group is updated.
  EXPECT_EQ(dataUpdate({cut}), 0);
  EXPECT_TRUE(levelled(first));
  EXPECT_TRUE(levelled(fill));
  EXPECT_FALSE(levelled(results[1])) << "the other sidewalk is left alone";
}


// The dialog's "delete primitives" goes to general item 0 and, set, takes the source away once the
// sidewalk stands.
TEST_F(Sidewalks, DeletePrimitivesTakesTheSourceAwayAndIsRemembered) {
  const API_Element terrain = Terrain();
  const API_Element fill = Strip();
  ASSERT_EQ(Command({terrain, fill}, "dialog 32515 click 36 click 1\nclick 1 3\nclick 9 3\nclick 5 2\n"), 0);
  EXPECT_FALSE(ElementExistsByGuid(fill.header.guid));
  EXPECT_EQ(manager.GetShortSetting(0, 0), 1);
  const API_Element line = Drawn(APIElem::PolyLine, {{1, 7}, {9, 7}});
  ASSERT_EQ(Command({Now(terrain), line}, "dialog 32515 click 36 click 1\nclick 3 8\n"), 0);
  EXPECT_TRUE(ElementExistsByGuid(line.header.guid));
  EXPECT_EQ(manager.GetShortSetting(0, 0), 0);
  EXPECT_EQ(Role("result").size(), 2u);
}

}  // namespace
