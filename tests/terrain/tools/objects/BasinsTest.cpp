// Basins: the outline worked out from the builder's polygons (as tables of given polygons), and basins
// made, moved, updated and edited through the Basin command against the host in this process, where the
// builder's symbol is the terrain's contour at the clicked level.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/dg/DGHost.h"
#include "host/api/APIPrimitives.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/script/Refusals.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/tools/objects/Basins.h"
#include "terrain/ui/commands/ObjectCommands.h"
#include "tests/terrain/tools/ObjectParams.h"
#include "tests/terrain/tools/objects/ObjectToolSession.h"

namespace {

using Ring = std::vector<API_Coord>;

// The polygons handed to the collector as the host hands a builder's symbol: one polygon record per
// entry, each of its rings closed by its first point again.
void AddPolygon(const std::vector<Ring>& rings) {
  // The host's arrays count from 1, so slot 0 of both is a filler. One square gives six entries
  // here: the filler, four corners and the closing point.
  std::vector<API_Coord> coords{{0, 0}};
  std::vector<int32_t> ends{0};
  for (const Ring& ring : rings) {
    coords.insert(coords.end(), ring.begin(), ring.end());
    coords.push_back(ring.front());
    // An end is the index of the ring's closing point. Two squares as rings of one polygon give
    // ends of 0, 5 and 10.
    ends.push_back(static_cast<int32_t>(coords.size()) - 1);
  }
  API_PrimPoly prim{};
  // The filler in slot 0 is not counted: 5 for a single square.
  prim.nCoords = static_cast<int32_t>(coords.size()) - 1;
  prim.nSubPolys = static_cast<int32_t>(rings.size());
  API_PrimFillAttr attr{};
  // The fill markers around the polygon are what KeepBuilderPolygons goes by; a polygon sent
  // without them is dropped there. The callback is handed no collector, so the tests create their
  // ZR_Explode before calling this function.
  ZR_Explode::Callback(APIPrim::FillAttrBegin, &attr, nullptr, nullptr, nullptr);
  ZR_Explode::Callback(APIPrim::Polygon, &prim, coords.data(), ends.data(), nullptr);
  ZR_Explode::Callback(APIPrim::FillAttrEnd, &attr, nullptr, nullptr, nullptr);
}

// The ring is left open, since AddPolygon adds the closing point itself.
Ring Square(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The outline's contours (split at status -1) and the area each encloses.
std::vector<double> ContourAreas(const ZR_List<ZR_CoordLong>& outline) {
  std::vector<double> areas;
  std::vector<API_Coord> ring;
  for (int32_t i = 0; i < outline.GetCount(); ++i) {
    ring.push_back({outline[i].x, outline[i].y});
    // A status of -1 marks the last point of a contour; until then the points are only gathered.
    if (outline[i].code != -1)
      continue;
    // Shoelace sum, with the index wrapping round to the first point. A contour that already
    // repeats its first point gives the same result, because a point paired with itself adds 0.
    double twice = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const API_Coord& a = ring[k];
      const API_Coord& b = ring[(k + 1) % ring.size()];
      twice += a.x * b.y - b.x * a.y;
    }
    // The sign depends on the direction in which the contour runs. Holes are therefore listed with
    // a positive area of their own and not subtracted.
    areas.push_back(std::fabs(twice) / 2.0);
    ring.clear();
  }
  return areas;
}

// Each entry of polygons is one polygon given as its rings, the outer one first and then any hole.
// found is the answer expected from ComputeOutline.
struct OutlineCase {
  const char* name;
  std::vector<std::vector<Ring>> polygons;
  API_Coord click;
  bool found;
  std::vector<double> areas;  // of the outline's contours, in order
};

}  // namespace

TEST(BasinOutline, NearestPolygonGroupedWithWhatTouchesItTransitively) {
  // In the merging case the click picks the first square, the second overlaps it by 1 and the
  // third overlaps only the second by 0.25, so the area is 4 + 4 - 1 + 4 - 0.25 = 10.75; the
  // square at 20 stays out. In "only feet on an edge count" the click projects onto the tall
  // square's right edge at a distance of 5.5, while both directions miss the edges of the small
  // square. A lone polygon needs no foot at all, but among several a click without one finds
  // nothing.
  const std::vector<OutlineCase> cases = {
      {"a single polygon is taken however far away", {{Square(0, 0, 1, 1)}}, {500, -300}, true, {1.0}},
      {"the nearest by the perpendicular foot on an edge",
       {{Square(0, 0, 2, 2)}, {Square(10, 0, 13, 3)}}, {9, 1}, true, {9.0}},
      // (5, 1) is 3 from the first square's right edge and 3 from the second's left edge.
      {"equal distances take the first", {{Square(0, 0, 2, 2)}, {Square(8, 0, 11, 3)}}, {5, 1}, true, {4.0}},
      // A corner is no foot: the far square's corner is nearer than the near square's edge line.
      {"only feet on an edge count",
       {{Square(0, 0, 1, 10)}, {Square(5, 5, 6, 6)}}, {6.5, 6.5}, true, {10.0}},
      {"overlapping through a third are merged",
       {{Square(0, 0, 2, 2)}, {Square(1, 1, 3, 3)}, {Square(2.5, 2.5, 4.5, 4.5)}, {Square(20, 20, 21, 21)}},
       {-1, 1},
       true,
       {4.0 + 4.0 - 1.0 + 4.0 - 0.25}},
      {"touching along an edge is merged", {{Square(0, 0, 2, 2)}, {Square(2, 0, 4, 2)}}, {-1, 1}, true, {8.0}},
      {"a nested polygon that does not touch stays out",
       {{Square(0, 0, 10, 10), Square(2, 2, 8, 8)}, {Square(4, 4, 6, 6)}}, {-1, 5}, true, {100.0, 36.0}},
      {"no foot on any edge of several polygons", {{Square(0, 0, 1, 1)}, {Square(3, 0, 4, 1)}}, {-5, -5}, false, {}},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    CommandSettings manager;
    BasinCls tool(manager, nullptr);
    // Must exist before the polygons are sent, as they are collected into it.
    ZR_Explode explode;
    for (const auto& polygon : c.polygons)
      AddPolygon(polygon);
    tool.point = c.click;
    ZR_List<ZR_CoordLong> outline;
    // ComputeOutline starts from the click, so the point has to be set on the tool first.
    ASSERT_EQ(tool.ComputeOutline(explode, outline), c.found);
    const std::vector<double> areas = ContourAreas(outline);
    ASSERT_EQ(areas.size(), c.areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i)
      EXPECT_NEAR(areas[i], c.areas[i], 1e-6) << i;
  }
}

TEST(BasinOutline, OnlyTheBuildersOwnPolygonsAreKept) {
  ZR_Explode explode;
  AddPolygon({Square(0, 0, 1, 1)});
  // A triangle in the same layout: a filler, three corners and the closing point, whose index 4 is
  // the ring's end.
  const std::vector<API_Coord> coords{{0, 0}, {5, 5}, {6, 5}, {6, 6}, {5, 5}};
  const int32_t ends[] = {0, 4};
  API_PrimPoly prim{};
  prim.nCoords = 4;
  prim.nSubPolys = 1;
  ZR_Explode::Callback(APIPrim::Polygon, &prim, coords.data(), ends, nullptr);  // outside the fill markers
  // Both polygons are collected at first; the choice is made only by the call that follows.
  ASSERT_EQ(explode.polygons.GetCount(), 2);
  BasinCls::KeepBuilderPolygons(explode);
  ASSERT_EQ(explode.polygons.GetCount(), 1);
  // All corners of the triangle have x of 5 or more, so a 0 here shows that the square is the one
  // kept.
  EXPECT_EQ(explode.polyVertices[explode.polygons[0].firstVertex + 1].x, 0.0);
}

namespace {

using Params = ObjectParams;

class Basins : public ObjectToolSession {
protected:
  void SetUp() override {
    ObjectToolSession::SetUp();
    // Commands take their starting values from these settings, so each test begins from the
    // defaults and not from what an earlier dialog entered.
    manager.basinSettings.SetDefaults();
  }

  // A terrain shaped as a pyramid: the square 0..10 at level 0, its top (5, 5) at 10.
  static API_Element Pyramid() {
    // The faces rise by 2 for each 1 inwards, so the contour at level L is the square from L / 2
    // to 10 - L / 2. Level 5 gives 2.5 to 7.5, and above 10 there is none. The levels and extents
    // expected in the tests below follow from this.
    return TerrainOf({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, {{5, 5, 10}}, 1.0);
  }

  // The steps answer the command's dialogs and point inputs in order; the result is the command's
  // own status, 0 when it ends normally, a cancelled dialog included.
  int32_t Command(std::initializer_list<API_Element> selected, const std::string& steps) {
    return Run(&CommandManager::Basin, selected, steps);
  }
  // The outline in plan coordinates.
  static std::vector<API_Coord> Outline(const API_Element& basin) {
    // The outline is stored relative to the object's position, with x in column 0 and y in column
    // 1, so the position is added to each row.
    Params p(basin);
    int32_t rows = 0, cols = 0;
    p.p.GetDimensions("perimetro_base", &rows, &cols);
    std::vector<API_Coord> out;
    for (int32_t r = 0; r < rows; ++r)
      out.push_back({basin.object.pos.x + p.p.GetArrayDouble("perimetro_base", r, 0),
                     basin.object.pos.y + p.p.GetArrayDouble("perimetro_base", r, 1)});
    return out;
  }
};

}  // namespace

TEST_F(Basins, AClickInsideAPyramidGivesItsSquareContourAtThatLevel) {
  const API_Element terrain = Pyramid();
  // A click outside the terrain is answered with 47 and asked again.
  ASSERT_EQ(Command({terrain}, "dialog 32516 click 1\nclick 20 20\nclick 5 2.5\n"), 0);
  // Exactly one alert: the click at (20, 20) is refused, and the next one at (5, 2.5) is taken
  // without a new dialog.
  EXPECT_EQ(Alerts("Click on a point inside the terrain selected."), 1u);

  // The builder serves only to work out the outline and must be gone when the command ends.
  EXPECT_TRUE(Objects("GD3_BasinBuilder").empty());
  const std::vector<API_Element> basins = Objects("GD3_BASIN");
  ASSERT_EQ(basins.size(), 1u);
  const API_Element& basin = basins[0];
  Params p(basin);
  // The level comes from the clicked point: (5, 2.5) lies 2.5 inside the lower side, where the
  // face has risen to 5.
  EXPECT_NEAR(p["ZZYZX"], 5.0, 1e-9);
  EXPECT_EQ(p["negative_level"], 0.0);
  EXPECT_EQ(p["IDterrain"], 0.0);
  EXPECT_STREQ(basin.object.idText, "BASIN");
  const std::vector<API_Coord> outline = Outline(basin);
  // The number of points is left open, as a contour may carry extra points along its sides. Its
  // extent is compared instead.
  ASSERT_GE(outline.size(), 4u);
  double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
  for (const API_Coord& c : outline) {
    xMin = std::min(xMin, c.x), xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y), yMax = std::max(yMax, c.y);
  }
  EXPECT_NEAR(xMin, 2.5, 1e-6);
  EXPECT_NEAR(xMax, 7.5, 1e-6);
  EXPECT_NEAR(yMin, 2.5, 1e-6);
  EXPECT_NEAR(yMax, 7.5, 1e-6);
  // Tagged with its terrain and cutting it.
  ElementTag tag;
  ASSERT_TRUE(tag.ReadFromHead(BasinCls::Kind, basin.header));
  // The terrain is recorded twice, as the text of its GUID in the basin's tag and as an operator
  // on the basin; both are checked.
  EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(terrain.header.guid).GetText());
  const std::vector<API_Guid> operators = Operators(basin);
  EXPECT_NE(std::find(operators.begin(), operators.end(), terrain.header.guid), operators.end());
  const std::string svg = HostCore::DrawPlanSvg();
  EXPECT_NE(svg.find("class=\"basin\""), std::string::npos);
  EXPECT_NE(svg.find("BASIN 5.000"), std::string::npos);
}

TEST_F(Basins, TheCommandRunsTheFirstRuleThatHolds) {
  const API_Element terrain = Pyramid();
  ASSERT_EQ(Command({terrain}, "dialog 32516 click 1\nclick 5 2.5\n"), 0);
  const API_Element basin = Objects("GD3_BASIN").at(0);
  // A linked basin with a terrain: moving it is refused, nothing changes.
  EXPECT_EQ(Command({terrain, basin}, ""), 50);
  // The refusal has to come before anything is made or removed, so neither a second basin nor a
  // builder may be left behind.
  EXPECT_EQ(Objects("GD3_BASIN").size(), 1u);
  EXPECT_EQ(Now(basin).header.headerValue, basin.header.headerValue);
  EXPECT_TRUE(Objects("GD3_BasinBuilder").empty());
  // One terrain, cancelled dialog: nothing made.
  EXPECT_EQ(Command({terrain}, "dialog 32516 click 2\n"), 0);
  EXPECT_EQ(Objects("GD3_BASIN").size(), 1u);
  // Cancelled point input: nothing made.
  EXPECT_EQ(Command({terrain}, "dialog 32516 click 1\ncancel\n"), 0);
  EXPECT_EQ(Objects("GD3_BASIN").size(), 1u);
  // Two terrains: no rule.
  EXPECT_EQ(Command({terrain, Pyramid()}, ""), 52);
}

TEST_F(Basins, EditingSeveralBasinsWritesOnlyTheChangedItems) {
  const API_Element terrain = Pyramid();
  ASSERT_EQ(Command({terrain}, "dialog 32516 click 1\nclick 5 2.5\n"), 0);
  // The second basin differs from the first in its 3D pen, 9 against the default 4, and in its
  // level, 2 against 5. Without these differences an edit that wrote every item to both could not
  // be told apart.
  ASSERT_EQ(Command({terrain}, "dialog 32516 set 8 9 click 1\nclick 5 1\n"), 0);
  std::vector<API_Element> basins = Objects("GD3_BASIN");
  ASSERT_EQ(basins.size(), 2u);
  EXPECT_EQ(Params(basins[1])["penna3D"], 9.0);
  // The dialog opens with the first basin's values; only the 2D pen is changed.
  ASSERT_EQ(Command({basins[0], basins[1]}, "dialog 32516 set 14 21 click 1\n"), 0);
  // The elements are fetched again, because the copies in the list still hold the state before the
  // command.
  basins = Objects("GD3_BASIN");
  ASSERT_EQ(basins.size(), 2u);
  EXPECT_EQ(Params(basins[0])["penna_2D"], 21.0);
  EXPECT_EQ(Params(basins[1])["penna_2D"], 21.0);
  // Had the dialog's values all been written, the second basin would have taken the first one's
  // pen 4 and level 5.
  EXPECT_EQ(Params(basins[0])["penna3D"], 4.0);
  EXPECT_EQ(Params(basins[1])["penna3D"], 9.0);
  EXPECT_NEAR(Params(basins[0])["ZZYZX"], 5.0, 1e-9);
  EXPECT_NEAR(Params(basins[1])["ZZYZX"], 2.0, 1e-9);
}

// The record fields go to every basin only where the dialog changed them: the line type, then the listing ID.
TEST_F(Basins, EditingTwoBasinsWritesAChangedRecordFieldIntoBoth) {
  const API_Element terrain = Pyramid();
  ASSERT_EQ(Command({terrain}, "dialog 32516 click 1\nclick 5 2.5\n"), 0);
  ASSERT_EQ(Command({terrain}, "dialog 32516 set 17 2 text 29 \"WEST\" click 1\nclick 5 1\n"), 0);
  // A multiset compares the values without relying on the order in which the host lists the
  // basins.
  auto lineTypes = [](const std::vector<API_Element>& list) {
    std::multiset<int16_t> values;
    for (const API_Element& e : list)
      values.insert(e.object.ltypeInd);
    return values;
  };
  auto ids = [](const std::vector<API_Element>& list) {
    std::multiset<std::string> values;
    for (const API_Element& e : list)
      values.insert(e.object.idText);
    return values;
  };

  std::vector<API_Element> before = Objects("GD3_BASIN");
  ASSERT_EQ(before.size(), 2u);
  // Line type 3 must be new to both basins, or the edit below could leave one untouched unnoticed.
  ASSERT_EQ(lineTypes(before).count(3), 0u);
  ASSERT_EQ(Command({before[0], before[1]}, "dialog 32516 set 17 3 click 1\n"), 0);
  std::vector<API_Element> after = Objects("GD3_BASIN");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(lineTypes(after), (std::multiset<int16_t>{3, 3}));
  // The IDs still differ between the two basins, so the unchanged field was not copied from the
  // first to the second.
  EXPECT_EQ(ids(after), ids(before));

  before = after;
  ASSERT_EQ(Command({before[0], before[1]}, "dialog 32516 text 29 \"POND\" click 1\n"), 0);
  after = Objects("GD3_BASIN");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(ids(after), (std::multiset<std::string>{"POND", "POND"}));
  EXPECT_EQ(lineTypes(after), lineTypes(before));
}

TEST_F(Basins, ALevelJustBelowZeroGoesToTheNegativeLevel) {
  // A level is kept in one of two parameters, with 0 in the other. The border is at -1e-7: that
  // value itself goes to the negative one, while -0.99e-7 still counts as an ordinary level.
  struct Case {
    double level;
    double top;
    double below;
  } cases[] = {{-1e-7, 0.0, -1e-7}, {-0.99e-7, -0.99e-7, 0.0}, {2.5, 2.5, 0.0}, {-3.0, 0.0, -3.0}};
  for (const Case& c : cases) {
    BasinSettings settings;
    settings.SetDefaults();
    settings.depth = c.level;
    const int32_t libInd = ZR_FindLibPart("GD3_BASIN", ZR_LibPartTypeObject);
    API_ElementMemo memo{};
    ASSERT_EQ(HostLibPartGetParams(libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
    BasinLP lp;
    lp.AttachParams(memo.params, true, true);
    // The last argument gives the direction: 1 writes the settings into the parameters, 0 reads
    // them back.
    ASSERT_TRUE(lp.TransferSettings(settings, 1));
    // Starting from 1.0, which no case expects, a value that was not filled in would show up.
    double top = 1.0, below = 1.0;
    ASSERT_TRUE(lp.TransferDouble(top, 2, 0));
    ASSERT_TRUE(lp.TransferDouble(below, 42, 0));
    EXPECT_EQ(top, c.top) << c.level;
    EXPECT_EQ(below, c.below) << c.level;
    BasinSettings back;
    ASSERT_TRUE(lp.TransferSettings(back, 0));
    // The level must come back exactly, whichever of the two parameters holds it.
    EXPECT_EQ(back.depth, c.level);
    // The accessor lets go of the parameters before the memo that owns them is freed.
    lp.AttachParams(nullptr, true, true);
    HostElementMemoFree(&memo);
  }
}

namespace {

// The basin's level changed in its parameters, as by the user in the object's settings.
void SetLevel(const API_Element& basin, double level) {
  API_ElementMemo memo{};
  ASSERT_EQ(ZR_GetElementMemo(&memo, basin), NoError);
  // The accessor works on the parameters inside the memo; the element itself changes only when the
  // memo is written back. The outline is not touched, so it stays at the old level until the basin
  // is updated.
  ZR_ParamAccessor p(memo.params, true, true);
  p.SetDouble("ZZYZX", level);
  API_Element e = basin;
  // Raised just for this one change and lowered again at once, so that the flag does not carry
  // over into what the test does next.
  SelfEditFlag = true;
  HostUndoOpen("test edit");
  EXPECT_EQ(ZR_ChangeElementMemo(&e, &memo), NoError);
  HostUndoClose();
  SelfEditFlag = false;
  HostElementMemoFree(&memo);
}

}  // namespace

TEST_F(Basins, DataUpdateTakesTheContourAtTheBasinsLevelAgain) {
  const API_Element terrain = Pyramid();
  ASSERT_EQ(Command({terrain}, "dialog 32516 click 1\nclick 5 2.5\n"), 0);
  API_Element basin = Objects("GD3_BASIN").at(0);
  SetLevel(basin, 6.0);
  // The earlier copy still has the old level; the update needs the basin as it now stands.
  basin = Now(basin);
  CommandSettings settings;
  EXPECT_EQ(BasinCls(settings, nullptr).UpdateData(basin), 0);
  basin = Now(basin);
  double xMin = 1e9, xMax = -1e9;
  for (const API_Coord& c : Outline(basin)) {
    xMin = std::min(xMin, c.x);
    xMax = std::max(xMax, c.x);
  }
  // At level 6 the contour runs from 6 / 2 = 3 to 10 - 3 = 7. The old outline would give 2.5 and
  // 7.5.
  EXPECT_NEAR(xMin, 3.0, 1e-6);
  EXPECT_NEAR(xMax, 7.0, 1e-6);
  EXPECT_TRUE(Objects("GD3_BasinBuilder").empty());
  const std::vector<API_Guid> operators = Operators(basin);
  EXPECT_NE(std::find(operators.begin(), operators.end(), terrain.header.guid), operators.end());

  // A level above the top gives no contour: the basin goes.
  SetLevel(basin, 20.0);
  EXPECT_EQ(BasinCls(settings, nullptr).UpdateData(Now(basin)), 0);
  // Losing the contour is not an error: the update still answers 0, having removed the basin
  // together with its builder.
  EXPECT_TRUE(Objects("GD3_BASIN").empty());
  EXPECT_TRUE(Objects("GD3_BasinBuilder").empty());
}

TEST_F(Basins, AnUpdateThatFailsLeavesTheBasinLinkedToItsTerrain) {
  const API_Element terrain = Pyramid();
  ASSERT_EQ(Command({terrain}, "dialog 32516 click 1\nclick 5 2.5\n"), 0);
  const API_Element basin = Objects("GD3_BASIN").at(0);
  // The host is told to refuse the parameter change, so the update fails while it writes the new
  // outline and answers 43.
  HostCore::RefuseOperationAfter("HostElementChangeParams", APIERR_REFUSED, 0);
  CommandSettings settings;
  EXPECT_EQ(BasinCls(settings, nullptr).UpdateData(basin), 43);
  // Read from the host again: the terrain must still be an operator of the basin after the
  // failure.
  const std::vector<API_Guid> operators = Operators(Now(basin));
  EXPECT_NE(std::find(operators.begin(), operators.end(), terrain.header.guid), operators.end());
}

TEST_F(Basins, ACopyLosesItsLinkAndMovedOntoATerrainKeepsItsOwnAttributes) {
  const API_Element terrain = Pyramid();
  ASSERT_EQ(Command({terrain}, "dialog 32516 text 29 \"POND\" set 32 2 set 17 2 click 1\nclick 5 2.5\n"), 0);
  const API_Element basin = Objects("GD3_BASIN").at(0);
  Select({basin});
  // A shift of 30 puts the copy well clear of the terrain, which covers only 0 to 10.
  Play("copy 30 0\n");
  std::vector<API_Element> basins = Objects("GD3_BASIN");
  ASSERT_EQ(basins.size(), 2u);
  const API_Element copy = basins[1];
  ElementTag tag;
  ASSERT_TRUE(tag.ReadFromHead(BasinCls::Kind, copy.header));
  // The copy keeps a tag of its own, but the link in it is the null GUID, and IDterrain is -1
  // where a linked basin has 0.
  EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(API_Guid{}).GetText());
  EXPECT_EQ(Params(copy)["IDterrain"], -1.0);
  EXPECT_STREQ(copy.object.idText, "POND");

  // The copy placed on the terrain: a new basin at the copy's level, with the copy's listing ID.
  ASSERT_EQ(Command({terrain, copy}, ""), 0);
  basins = Objects("GD3_BASIN");
  // Still two: the new basin takes the place of the copy and is not added to it.
  ASSERT_EQ(basins.size(), 2u);
  const API_Element& moved = basins[1];
  EXPECT_STREQ(moved.object.idText, "POND");
  EXPECT_EQ(moved.header.layer, 2);
  EXPECT_EQ(moved.object.ltypeInd, 2);
  // The level comes from the copy, as the empty script offers neither a dialog answer nor a click.
  EXPECT_NEAR(Params(moved)["ZZYZX"], 5.0, 1e-9);
  ASSERT_TRUE(tag.ReadFromHead(BasinCls::Kind, moved.header));
  EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(terrain.header.guid).GetText());
  EXPECT_TRUE(Objects("GD3_BasinBuilder").empty());
}

// Moved onto a terrain at a level where the terrain has no contour, the basin goes, and so does its
// builder; the command answers 0.
TEST_F(Basins, AMoveWhoseLevelGivesNoContourRemovesTheBasin) {
  const API_Element terrain = Pyramid();
  ASSERT_EQ(Command({terrain}, "dialog 32516 click 1\nclick 5 2.5\n"), 0);
  const API_Element basin = Objects("GD3_BASIN").at(0);
  Select({basin});
  Play("copy 30 0\n");
  std::vector<API_Element> basins = Objects("GD3_BASIN");
  ASSERT_EQ(basins.size(), 2u);
  const API_Element copy = basins[1];
  // The pyramid ends at 10, so no contour exists at 20.
  SetLevel(copy, 20.0);
  // Remembers the place in the log, so that only alerts raised by the move itself are counted.
  const std::size_t mark = Mark();
  EXPECT_EQ(Command({terrain, Now(copy)}, ""), 0);
  EXPECT_EQ(LinesSince(mark, "alert"), 0u);
  EXPECT_FALSE(ElementExistsByGuid(copy.header.guid));
  basins = Objects("GD3_BASIN");
  ASSERT_EQ(basins.size(), 1u);
  // The basin that remains is the original, recognised by its GUID; only the moved copy was
  // removed.
  EXPECT_EQ(basins[0].header.guid, basin.header.guid);
  EXPECT_TRUE(Objects("GD3_BasinBuilder").empty());
}
