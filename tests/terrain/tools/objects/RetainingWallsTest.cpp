// Retaining walls made, attached, updated and edited through the Retaining wall command against the host
// in this process, and the obstacles the same command adds to plateaus and removes from them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/script/Refusals.h"
#include "host/dg/DGHost.h"
#include "host/api/HostOperations.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/tools/TerrainMesh.h"
#include "terrain/tools/objects/RetainingWalls.h"
#include "terrain/ui/commands/ObjectCommands.h"
#include "tests/terrain/tools/ObjectParams.h"
#include "tests/terrain/tools/objects/ObjectToolSession.h"

namespace {

using Params = ObjectParams;

// One row of an array parameter. For the stored lines x and y are relative to the object's
// position, so the tests add it to get plan coordinates, while z is the level itself. A code of 2
// marks the middle node of an arc, 0 a plain node.
struct Node {
  double x, y, z;
  int32_t code;
};

// The tests select elements in the host, play dialog answers and clicks to the command and then
// read the stored parameters, tags and links back. In the played steps "click 1" on a dialog is
// its OK and "click 2" its cancel. Elements held in variables are copies, so a test reads them
// again with Now after a change.
class RetainingWalls : public ObjectToolSession {
protected:
  void SetUp() override {
    ObjectToolSession::SetUp();
    // The tests rely on known starting settings, and several of them change settings through the
    // dialog.
    manager.obstacleSettings.SetDefaults();
    manager.diggingSettings.SetDefaults();
    // With 0 the drawn polyline is kept after the wall is made, which the first test checks.
    manager.generalSettings.deleteSources = 0;
    // This setting holds the wall's thickness. The 0.5 comes back in the tests as the distance
    // between the two base lines.
    manager.SetDoubleSetting(0, 6, 0.5);
  }

  // Runs in +x, so a click with y above 5 is on its left and one below is on its right.
  static API_Element Axis() { return Polyline({{1, 5}, {9, 5}}); }

  // The steps are used up in the order in which the command asks for input. The result is the
  // command's status, 0 on success and also when the user cancels.
  int32_t Command(std::initializer_list<API_Element> selected, const std::string& steps) {
    return Run(&CommandManager::RetainingWall, selected, steps);
  }
  static std::vector<API_Element> Walls() { return Objects("GD3_RETAINING_WALL"); }
  // A wall along the axis; the click above the axis puts it on the left.
  API_Element Wall(const API_Element& terrain, const std::string& click = "click 5 8") {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. On failure
    // the caller gets an empty element. The newest wall is taken as the last one in the list.
    EXPECT_EQ(Command({terrain, Axis()}, "dialog 32517 click 1\n" + click + "\n"), 0);
    const std::vector<API_Element> walls = Walls();
    EXPECT_FALSE(walls.empty());
    return walls.empty() ? API_Element{} : walls.back();
  }
  // Rows of an n x columns array parameter.
  static std::vector<Node> Rows(const API_Element& e, const char* name, int32_t columns) {
    Params p(e);
    int32_t rows = 0, cols = 0;
    p.p.GetDimensions(name, &rows, &cols);
    // Checks the width of the array, since the reading below chooses its columns by it: the level
    // is stored last, after the status, and only in arrays with four columns.
    EXPECT_EQ(cols, columns) << name;
    std::vector<Node> out;
    for (int32_t r = 0; r < rows; ++r)
      // Rows of x, y, status (and z last, for four columns).
      out.push_back({p.p.GetArrayDouble(name, r, 0), p.p.GetArrayDouble(name, r, 1),
                     columns == 4 ? p.p.GetArrayDouble(name, r, 3) : 0.0,
                     static_cast<int32_t>(columns >= 3 ? p.p.GetArrayDouble(name, r, 2) : 0.0)});
    return out;
  }
  // The first nodes of the two lines lie opposite each other across the wall's start, so their
  // distance is the thickness: 5.499 - 4.999 = 0.5 for a wall on the left of the axis.
  static double Thickness(const API_Element& wall) {
    const std::vector<Node> left = Rows(wall, "perimetro_base_SX", 4), right = Rows(wall, "perimetro_base_DX", 4);
    return std::hypot(left.at(0).x - right.at(0).x, left.at(0).y - right.at(0).y);
  }
  // Whether the wall undergoes its terrain (the fixture's terrains have no companion slab).
  static bool Bound(const API_Element& wall, const API_Element& terrain) {
    const std::vector<API_Guid> operators = Operators(wall);
    return std::find(operators.begin(), operators.end(), terrain.header.guid) != operators.end();
  }
  // A plateau at 99 over the middle of the terrain; its result object.
  API_Element Plateau(const API_Element& terrain) {
    // The first point is repeated at the end, which closes the polygon.
    const API_Element pad = Polygon({{3, 2}, {7, 2}, {7, 8}, {3, 8}, {3, 2}});
    EXPECT_EQ(Run(&CommandManager::Plateau, {terrain, pad}, "dialog 32505 set 9 99 click 1\n"), 0);
    return PlateauRole("result");
  }
  // A plateau is stored as several objects with the same library name, told apart by the text in
  // "operatore": "result", "cut" and "fill". The first match is returned, so this suits tests with
  // a single plateau.
  static API_Element PlateauRole(const char* role) {
    for (const API_Element& e : Objects("GD3_PLATEAU")) {
      Params p(e);
      if (p.Text("operatore") == role)
        return e;
    }
    ADD_FAILURE() << "no plateau " << role;
    return {};
  }
  // One number of nodes for each obstacle, in the order they were added: {3, 4} is an obstacle of
  // three nodes followed by one of four.
  static std::vector<double> Counts(const API_Element& e) {
    std::vector<double> out;
    for (const Node& n : Rows(e, "nodi_ostacoli", 1))
      out.push_back(n.x);
    // No obstacles are stored as one count of 0.
    if (out == std::vector<double>{0})
      out.clear();
    return out;
  }
  // Node k of obstacle o, relative to the object.
  static API_Coord ObstacleNode(const API_Element& e, int32_t o, int32_t k) {
    Params p(e);
    // Rows are nodes, and each obstacle takes three columns. Node 0 of obstacle 1 is therefore
    // read from row 0, columns 3 and 4.
    return {p.p.GetArrayDouble("ostacolo", k, 3 * o), p.p.GetArrayDouble("ostacolo", k, 3 * o + 1)};
  }
};

TEST_F(RetainingWalls, ANewWallStandsOnTheClickedSideOfItsDrawnLine) {
  struct Case {
    const char* name;
    const char* click;
    double onLeft;
    double baseY, offsetY;  // plan y of the base and offset lines along the axis at y 5
    bool leftIsOffset;
  };
  // The base line lies 0.001 from the drawn line on the side away from the wall, and the offset
  // line one thickness from the base line. On the left that is 5 - 0.001 = 4.999 and 4.999 + 0.5 =
  // 5.499; on the right the signs turn to 5.001 and 4.501.
  const Case cases[] = {
      {"a click above: the wall on the left", "click 5 8", 1.0, 4.999, 5.499, true},
      {"a click below: the wall on the right", "click 5 2", 0.0, 5.001, 4.501, false},
      {"a click on the line counts as right", "click 5 5", 0.0, 5.001, 4.501, false},
  };
  for (const Case& c : cases) {
    const API_Element terrain = Terrain(100.0 * (&c - cases));
    // The reference points into the array, so the difference of addresses is the case's index, and
    // each axis starts 100 further in x. The click stays near x 5: only the side of the line
    // through the segment counts, not the distance to it.
    const API_Element axis = Polyline({{1 + 100.0 * (&c - cases), 5}, {9 + 100.0 * (&c - cases), 5}});
    // The mark is a place in the host's journal, so the counts below take in this case's lines and
    // not those of the cases before.
    const std::size_t mark = Mark();
    ASSERT_EQ(Command({terrain, axis}, std::string("dialog 32517 click 1\n") + c.click + "\n"), 0) << c.name;
    const API_Element wall = Walls().back();
    Params p(wall);
    EXPECT_EQ(p["a_sinistra"], c.onLeft) << c.name;
    EXPECT_EQ(p["IDterrain"], 0.0) << c.name;
    const std::vector<Node> left = Rows(wall, "perimetro_base_SX", 4), right = Rows(wall, "perimetro_base_DX", 4);
    ASSERT_GE(left.size(), 2u) << c.name;
    ASSERT_GE(right.size(), 2u) << c.name;
    // The wall's left line is the offset line when the wall stands on the left; otherwise it is
    // the base line. The parameters are named by side, so the two swap roles.
    const double leftY = c.leftIsOffset ? c.offsetY : c.baseY, rightY = c.leftIsOffset ? c.baseY : c.offsetY;
    // The position is the first node of the line on the right, both lines run in the drawn direction.
    EXPECT_NEAR(wall.object.pos.y, rightY, 1e-9) << c.name;
    EXPECT_NEAR(wall.object.pos.x - 100.0 * (&c - cases), 1.0, 1e-9) << c.name;
    // The object's position is this very node, so its relative coordinates must be 0.
    EXPECT_NEAR(right[0].x, 0.0, 1e-12) << c.name;
    EXPECT_NEAR(right[0].y, 0.0, 1e-12) << c.name;
    EXPECT_NEAR(left.front().y + wall.object.pos.y, leftY, 1e-9) << c.name;
    EXPECT_NEAR(left.back().x, 8.0, 1e-9) << c.name;
    EXPECT_NEAR(right.back().x, 8.0, 1e-9) << c.name;
    for (const std::vector<Node>* line : {&left, &right})
      for (const Node& n : *line) {
        EXPECT_GE(n.z, 98.0 - 1e-9) << c.name;
        EXPECT_LE(n.z, 103.0 + 1e-9) << c.name;
      }
    // The drawn line, relative to the object.
    const std::vector<Node> drawn = Rows(wall, "originale", 3);
    ASSERT_EQ(drawn.size(), 2u) << c.name;
    EXPECT_NEAR(drawn[0].y + wall.object.pos.y, 5.0, 1e-9) << c.name;
    EXPECT_EQ(wall.object.level, terrain.mesh.level) << c.name;
    EXPECT_STREQ(wall.object.idText, "RETAINING WALL");
    // Tagged 15 with its terrain, cutting the terrain's slab and the terrain.
    ElementTag tag;
    ASSERT_TRUE(tag.ReadFromHead(ObstacleCls::Kind, wall.header)) << c.name;
    EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(terrain.header.guid).GetText());
    EXPECT_TRUE(Bound(wall, terrain)) << c.name;
    // The whole command must be a single undo step, and the direction must be asked just once.
    EXPECT_EQ(OwnLines(mark, "undo open"), 1u) << c.name;
    EXPECT_EQ(OwnLines(mark, "point input \"Define the direction\""), 1u) << c.name;
    EXPECT_TRUE(ElementExistsByGuid(axis.header.guid)) << "not asked to delete the polyline";
  }
}

TEST_F(RetainingWalls, AWallUndergoesItsTerrainsSlabAndItsTerrain) {
  const API_Element terrain = Terrain();
  // The slab has to exist before the wall, so that the wall can be linked to it when it is made.
  ASSERT_TRUE(Made([&] { return CreateTerrainSlab(terrain, false, false); }));
  API_Element slab{};
  bool found = false;
  ASSERT_TRUE(FindTerrainSlab(terrain.header, slab, found) && found);
  const API_Element wall = Wall(terrain);
  // The vectors are compared in order: the slab must come before the terrain.
  EXPECT_EQ(Operators(wall), (std::vector<API_Guid>{slab.header.guid, terrain.header.guid}));
  int32_t operation = 0;
  ASSERT_EQ(HostSolidLinkGetInfoA(&wall.header.guid, &slab.header.guid, &operation), NoError);
  // The list of operators does not tell how each of them cuts. If the two operations were swapped,
  // the check above would still pass, so each link is asked for its own.
  EXPECT_EQ(operation, HostOps::FourCC("SSUD"));
  ASSERT_EQ(HostSolidLinkGetInfoA(&wall.header.guid, &terrain.header.guid, &operation), NoError);
  EXPECT_EQ(operation, HostOps::FourCC("SSUB"));
}

TEST_F(RetainingWalls, TheSideArrowFollowsTheCursorInTheZoomBox) {
  const API_Element terrain = Terrain();
  Play("zoom 0 0 40 40\n");
  // The cursor steps move without clicking, and the arrow is drawn for each: upward for (5, 8),
  // downward for (5, 1), where the shaft ends at 5 - 1.1 = 3.9. The click then ends the input.
  ASSERT_EQ(Command({terrain, Axis()}, "dialog 32517 click 1\ncursor 5 8\ncursor 5 1\nclick 5 8\n"), 0);
  // s = 1 for a box 40 wide: the shaft 1.1 from the first node, the head's base 0.4 wide, the tip at 1.5.
  EXPECT_TRUE(HostCore::JournalContains("feedback line 1 5 0 to 1 6.1 0 code 2"));
  // The head is a closed triangle of three lines: its base at 5 + 1.1 = 6.1 from 1 - 0.2 to 1 +
  // 0.2, and two sides that meet at the tip, 5 + 1.5 = 6.5.
  EXPECT_TRUE(HostCore::JournalContains("feedback line 0.8 6.1 0 to 1.2 6.1 0 code 1"));
  EXPECT_TRUE(HostCore::JournalContains("feedback line 0.8 6.1 0 to 1 6.5 0 code 1"));
  EXPECT_TRUE(HostCore::JournalContains("feedback line 1.2 6.1 0 to 1 6.5 0 code 1"));
  EXPECT_TRUE(HostCore::JournalContains("feedback line 1 5 0 to 1 3.9 0 code 2")) << "the cursor below";
  // Without a zoom box the arrow collapses onto the first node.
  Play("zoom none\n");
  // A line with another first node is used, because the lines of the first run are still in the
  // journal and could be mistaken for this arrow.
  ASSERT_EQ(Command({terrain, Polyline({{2, 3}, {8, 3}})}, "dialog 32517 click 1\ncursor 5 8\nclick 5 8\n"), 0);
  EXPECT_TRUE(HostCore::JournalContains("feedback line 2 3 0 to 2 3 0 code 2"));
}

TEST_F(RetainingWalls, AnArcIsDrawnAsStraightPiecesAtTheWallsResolution) {
  const API_Element terrain = Terrain();
  // A half circle from (2, 5) to (8, 5) through (5, 8).
  const API_Element arc = Polyline({{2, 5}, {8, 5}}, {{1, -M_PI}});
  ASSERT_EQ(Command({terrain, arc}, "dialog 32517 click 1\nclick 5 1\n"), 0);
  const API_Element wall = Walls().back();
  const std::vector<Node> drawn = Rows(wall, "originale", 3);
  // Six pieces have seven ends. The assertion stops the test here if the arc was stored whole,
  // with its middle node.
  ASSERT_EQ(drawn.size(), 7u) << "six pieces";
  for (const Node& n : drawn) {
    EXPECT_EQ(n.code, 0);
    // Adding the object's position and taking off the centre (5, 5) gives the distance from the
    // centre. It is the full radius 3, so the stored drawn line is on the arc itself and does not
    // have the base line's shift of 0.001.
    EXPECT_NEAR(std::hypot(n.x + wall.object.pos.x - 5, n.y + wall.object.pos.y - 5), 3.0, 1e-9);
  }
}

TEST_F(RetainingWalls, ATerrainVertexOnTheBaseLineGoesIntoBothLinesWithItsLevel) {
  const API_Element terrain = Terrain();
  // The base line runs 0.001 below the drawn line: through the terrain's inner point (4, 4) at 98.
  ASSERT_EQ(Command({terrain, Polyline({{1, 4.001}, {9, 4.001}})}, "dialog 32517 click 1\nclick 5 8\n"), 0);
  const API_Element wall = Walls().back();
  const std::vector<Node> base = Rows(wall, "perimetro_base_DX", 4), offset = Rows(wall, "perimetro_base_SX", 4);
  // Looks for a node by its plan position at x 4, within 1e-6, and gives null if the line has none
  // there. The pointer leads into the vector passed in, so that vector must outlive it.
  auto at = [&](const std::vector<Node>& line, double y) -> const Node* {
    for (const Node& n : line)
      if (std::fabs(n.x + wall.object.pos.x - 4.0) < 1e-6 && std::fabs(n.y + wall.object.pos.y - y) < 1e-6)
        return &n;
    return nullptr;
  };
  // The base line is at 4.001 - 0.001 = 4.0, and the offset line at 4.0 + 0.5 = 4.5.
  const Node* onBase = at(base, 4.0);
  const Node* opposite = at(offset, 4.5);
  ASSERT_NE(onBase, nullptr);
  ASSERT_NE(opposite, nullptr) << "the offset line gets the vertex opposite";
  EXPECT_NEAR(onBase->z, 98.0, 1e-6);
  // The opposite node takes the same level as the vertex on the base line, so the wall is level
  // across its thickness here.
  EXPECT_NEAR(opposite->z, 98.0, 1e-6);
  // The drawn line has two nodes, so any further ones come from the terrain.
  EXPECT_GT(base.size(), 2u);
}

TEST_F(RetainingWalls, AClosedOrUnreadablePolylineAndACancelMakeNoWall) {
  const API_Element terrain = Terrain();
  // The last point equals the first, which makes the polyline closed. No steps are given, as it is
  // refused without any input.
  EXPECT_EQ(Command({terrain, Polyline({{1, 1}, {9, 1}, {9, 9}, {1, 1}})}, ""), 45);
  EXPECT_TRUE(Alerts("must be open"));
  const ObstacleSettings before = manager.obstacleSettings;
  const API_Element axis = Axis();
  const std::size_t mark = Mark();
  // A cancelled dialog gives status 0 and must leave the settings as they were, here the angle
  // typed into item 13.
  EXPECT_EQ(Command({terrain, axis}, "dialog 32517 set 13 45 click 2\n"), 0);
  EXPECT_EQ(manager.obstacleSettings.leftAngle, before.leftAngle);
  // The dialog is accepted and only the direction is cancelled. The settings are stored on OK,
  // before the point is asked for, so the thickness 0.7 stays though no wall is made.
  EXPECT_EQ(Command({terrain, axis}, "dialog 32517 set 11 0.7 click 1\ncancel\n"), 0);
  EXPECT_EQ(manager.GetDoubleSetting(0, 6), 0.7) << "the dialog's OK stands";
  // Neither cancel may open an undo step, or the user would find an empty one in the list.
  EXPECT_EQ(OwnLines(mark, "undo open"), 0u);
  // A failed point input is an error with its own status 35, unlike a cancel, which gives 0.
  EXPECT_EQ(Command({terrain, axis}, "dialog 32517 click 1\nbadpoint\n"), 35);
  EXPECT_TRUE(Walls().empty());
}

TEST_F(RetainingWalls, DefaultsAreStoredOnOkWithTheThickness) {
  // With nothing selected the command only edits the defaults for later walls: item 9 is the
  // height and item 11 the thickness.
  ASSERT_EQ(Command({}, "dialog 32517 set 9 2 set 11 0.4 click 1\n"), 0);
  EXPECT_EQ(manager.obstacleSettings.height, 2.0);
  EXPECT_EQ(manager.GetDoubleSetting(0, 6), 0.4);
  EXPECT_FALSE(DGHost::LastClosedDialog(32517)->Item(43).visible);
  // The 3 typed before the cancel must be dropped, so the height is still the 2 from the first OK.
  ASSERT_EQ(Command({}, "dialog 32517 set 9 3 click 2\n"), 0);
  EXPECT_EQ(manager.obstacleSettings.height, 2.0);
}

TEST_F(RetainingWalls, ACopyLosesItsTerrainAndIsRebuiltWhereItIsAttached) {
  const API_Element terrain = Terrain();
  const API_Element wall = Wall(terrain);
  // A wall that already has a terrain is refused with 50 and not built a second time.
  EXPECT_EQ(Command({terrain, wall}, ""), 50) << "a bound wall";
  EXPECT_EQ(Walls().size(), 1u);

  Select({wall});
  Play("copy 0 20\n");
  std::vector<API_Element> walls = Walls();
  ASSERT_EQ(walls.size(), 2u);
  const API_Element copy = walls[1];
  ElementTag tag;
  ASSERT_TRUE(tag.ReadFromHead(ObstacleCls::Kind, copy.header));
  // The copy's tag must hold the empty GUID and IDterrain must be -1. If the original's link
  // stayed, the copy would count as bound and could not be attached elsewhere.
  EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(API_Guid{}).GetText());
  EXPECT_EQ(Params(copy)["IDterrain"], -1.0);
  EXPECT_TRUE(Operators(copy).empty());
  EXPECT_TRUE(Bound(Now(wall), terrain)) << "the original stays bound";

  // Attached to another terrain under it, the copy is rebuilt there as a new wall of the same shape.
  const API_Element other = Terrain(0.0);
  // Differs from the wall's own 0.5, so a rebuild that took the thickness from the settings would
  // show in the check below.
  manager.SetDoubleSetting(0, 6, 0.9);
  ASSERT_EQ(Command({other, copy}, ""), 0);
  walls = Walls();
  // The number stays at two because the rebuilt wall takes the place of the copy, which is
  // deleted. Its GUID is therefore a new one.
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_FALSE(ElementExistsByGuid(copy.header.guid));
  const API_Element rebuilt = walls[1];
  ASSERT_TRUE(tag.ReadFromHead(ObstacleCls::Kind, rebuilt.header));
  EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(other.header.guid).GetText());
  EXPECT_EQ(Params(rebuilt)["IDterrain"], 0.0);
  EXPECT_NEAR(rebuilt.object.pos.x, copy.object.pos.x, 1e-9);
  EXPECT_NEAR(rebuilt.object.pos.y, copy.object.pos.y, 1e-9);
  EXPECT_NEAR(Thickness(rebuilt), 0.5, 1e-9) << "the wall's own thickness, not the dialog's last";
  // The rebuilt wall is bound now, so attaching it again is refused like the first one.
  EXPECT_EQ(Command({other, Now(rebuilt)}, ""), 50);
}

TEST_F(RetainingWalls, DataUpdateKeepsTheWallsOwnThicknessAndElement) {
  const API_Element terrain = Terrain();
  const API_Element wall = Wall(terrain, "click 5 2");
  const std::vector<Node> before = Rows(wall, "perimetro_base_SX", 4);
  // Raises the default to 1.5 with no wall selected, so only the settings change. The update must
  // not pick this value up.
  ASSERT_EQ(Command({}, "dialog 32517 set 11 1.5 click 1\n"), 0);
  ASSERT_EQ(manager.GetDoubleSetting(0, 6), 1.5);
  EXPECT_EQ(ObstacleCls(manager, nullptr).UpdateOnTerrain(Now(wall)), 0);
  const API_Element after = Now(wall);
  EXPECT_NEAR(Thickness(after), 0.5, 1e-9);
  // The position is the first node of the right line, so it must come out exactly the same;
  // otherwise the relative nodes would shift with each update.
  EXPECT_EQ(after.object.pos.x, wall.object.pos.x);
  EXPECT_EQ(after.object.pos.y, wall.object.pos.y);
  // On the right: the left line is the base line, as at creation.
  const std::vector<Node> left = Rows(after, "perimetro_base_SX", 4);
  ASSERT_EQ(left.size(), before.size());
  for (std::size_t i = 0; i < left.size(); ++i) {
    EXPECT_NEAR(left[i].x, before[i].x, 1e-9);
    EXPECT_NEAR(left[i].y, before[i].y, 1e-9);
    EXPECT_NEAR(left[i].z, before[i].z, 1e-9);
  }
  EXPECT_TRUE(Bound(after, terrain));
}

// Data update on one retaining wall fits it to its terrain again (same element, own thickness); with
// anything else selected no row holds, and a failing update's status comes through.
TEST_F(RetainingWalls, DataUpdateOnOneWallRunsItsUpdate) {
  const API_Element terrain = Terrain();
  const API_Element first = Wall(terrain, "click 5 2");
  const API_Element second = Wall(terrain);
  // Selects the elements, runs the command and reads its status from the global, which is where
  // the command leaves it.
  auto dataUpdate = [&](std::initializer_list<API_Element> selected) {
    Select(selected);
    manager.UpdateData();
    return TerrainLastStatus;
  };
  EXPECT_EQ(dataUpdate({Now(terrain), Now(first)}), 52) << "a wall and its terrain";
  EXPECT_EQ(dataUpdate({Now(first), Now(second)}), 52) << "two retaining walls";

  // The next change of parameters in the host is refused, and only that one: the later updates in
  // this test go through.
  HostCore::RefuseOperationAfter("HostElementChangeParams", APIERR_REFUSED, 0);
  EXPECT_EQ(dataUpdate({Now(first)}), 43) << "the wall update's status";
  // A refused update must not cost the wall its links.
  EXPECT_TRUE(Bound(Now(first), terrain));

  // The stored left line's levels zeroed: the update measures them on the terrain again.
  const std::vector<Node> measured = Rows(Now(first), "perimetro_base_SX", 4);
  // Column 3 of each row is the level, and it is set to 0 throughout. The terrain lies near 100,
  // so a row the update missed could not pass for a measured one.
  Made([&] {
    API_Element e = Now(first);
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemo(&memo, e), NoError);
    ZR_ParamAccessor p(memo.params, true, true);
    for (int32_t r = 0; r < static_cast<int32_t>(measured.size()); ++r)
      EXPECT_TRUE(p.SetArrayDouble("perimetro_base_SX", r, 3, 0.0));
    EXPECT_EQ(ZR_ChangeElementMemo(&e, &memo), NoError);
    // The handles in the memo belong to the code that asked for them and must be freed after the
    // change is written.
    HostElementMemoFree(&memo);
    return 0;
  });
  ASSERT_EQ(dataUpdate({Now(first)}), 0);
  const API_Element after = Now(first);
  EXPECT_EQ(after.header.guid, first.header.guid) << "the element is kept";
  EXPECT_EQ(Walls().size(), 2u);
  const std::vector<Node> left = Rows(after, "perimetro_base_SX", 4);
  // The sizes must agree before the loop, which indexes both lists with the same counter.
  ASSERT_EQ(left.size(), measured.size());
  for (std::size_t i = 0; i < left.size(); ++i)
    EXPECT_NEAR(left[i].z, measured[i].z, 1e-9) << i;
  EXPECT_NEAR(Thickness(after), 0.5, 1e-9);
  EXPECT_TRUE(Bound(after, terrain));
}

TEST_F(RetainingWalls, AFailedUpdateLeavesTheWallBoundToItsTerrain) {
  const API_Element terrain = Terrain();
  const API_Element wall = Wall(terrain);
  // The memo change is refused, after the wall's links were taken off for the update.
  HostCore::RefuseOperationAfter("HostElementChangeParams", APIERR_REFUSED, 0);
  EXPECT_EQ(ObstacleCls(manager, nullptr).UpdateOnTerrain(Now(wall)), 43);
  // The update takes the links off before it writes, so its failing path has to put them back.
  // Without that the wall would stay in the plan with no link to its terrain.
  EXPECT_TRUE(Bound(Now(wall), terrain));
}

TEST_F(RetainingWalls, AStoredLineEndingInsideAnArcIsRefused) {
  const API_Element terrain = Terrain();
  const API_Element wall = Wall(terrain);
  // The drawn line's last node turned into an arc's middle node.
  Made([&] {
    API_Element e = Now(wall);
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemo(&memo, e), NoError);
    ZR_ParamAccessor p(memo.params, true, true);
    // Row 1 is the second and last node, and column 2 its status. With a 2 there the line ends in
    // an arc that has no end point.
    EXPECT_TRUE(p.SetArrayDouble("originale", 1, 2, 2.0));
    EXPECT_EQ(ZR_ChangeElementMemo(&e, &memo), NoError);
    HostElementMemoFree(&memo);
    return 0;
  });
  const std::vector<Node> stored = Rows(Now(wall), "perimetro_base_SX", 4);
  // The line cannot be turned into pieces, so the update gives 43 and must leave both the stored
  // lines and the links alone.
  EXPECT_EQ(ObstacleCls(manager, nullptr).UpdateOnTerrain(Now(wall)), 43);
  const std::vector<Node> after = Rows(Now(wall), "perimetro_base_SX", 4);
  EXPECT_EQ(after.size(), stored.size()) << "the wall as it was";
  EXPECT_TRUE(Bound(Now(wall), terrain)) << "and still bound";

  // Unbound, it cannot be attached either: nothing is made and the wall stays.
  ASSERT_TRUE(Made([&] {
    API_Element e = Now(wall);
    BaseIDLP lp(ObstacleCls::Kind);
    // Both the tag's link and the solid links have to go. A wall still bound would be answered
    // with 50, and the stored line would not be looked at.
    return lp.UnlinkFromTerrain(ObstacleCls::Kind, e) && RemoveElementLinks(e.header);
  }));
  EXPECT_EQ(Command({terrain, Now(wall)}, ""), 43);
  // Attaching deletes the old wall in favour of a rebuilt one, so a failed rebuild must leave the
  // old wall in place.
  EXPECT_EQ(Walls().size(), 1u);
}

TEST_F(RetainingWalls, EditingWallsWritesOnlyWhatChanged) {
  const API_Element terrain = Terrain();
  Wall(terrain);
  // This wall gets pen 7 and its own ID, so an edit that wrote the dialog's common values to all
  // walls would be noticed.
  ASSERT_EQ(Command({terrain, Polyline({{1, 3}, {9, 3}})}, "dialog 32517 set 19 7 text 38 \"NORTH\" click 1\nclick 5 8\n"), 0);
  // The third wall is on the right side, so that "a_sinistra" also differs between the walls.
  Wall(terrain, "click 5 1");
  std::vector<API_Element> walls = Walls();
  ASSERT_EQ(walls.size(), 3u);
  // Collects the parameters as one vector, so a single comparison covers them all. Index 6 is
  // "retino", the fill type, which the checks below replace.
  auto state = [](const API_Element& e) {
    Params p(e);
    return std::vector<double>{p["ZZYZX"], p["slope_SX_fill"], p["slope_DX_fill"], p["penna_2D"], p["resol_arco"],
                               p["mat_oggetto"], p["retino"], p["penna_fill"], p["penna_bkg_fill"], p["a_sinistra"]};
  };
  std::vector<std::vector<double>> before;
  for (const API_Element& e : walls)
    before.push_back(state(e));

  // Nothing changed: nothing is touched.
  ASSERT_EQ(Command({walls[0], walls[1], walls[2]}, "dialog 32517 click 1\n"), 0);
  // The header is compared and not the parameters: a wall written again with the same values would
  // have equal parameters.
  for (const API_Element& e : walls)
    EXPECT_EQ(Now(e).header.headerValue, e.header.headerValue);

  // The fill type alone.
  ASSERT_EQ(Command({walls[0], walls[1], walls[2]}, "dialog 32517 set 29 9 click 1\n"), 0);
  for (std::size_t i = 0; i < 3; ++i) {
    const API_Element now = Now(walls[i]);
    std::vector<double> expected = before[i];
    expected[6] = 9;
    EXPECT_EQ(state(now), expected) << i;
    EXPECT_EQ(now.header.layer, walls[i].header.layer);
    EXPECT_EQ(now.object.pen, walls[i].object.pen);
    EXPECT_STREQ(now.object.idText, walls[i].object.idText);
  }
  // These are the values from before the edits. They confirm that the walls really differ in pen
  // and ID, without which the checks in the loop would say little.
  EXPECT_EQ(walls[1].object.pen, 7);
  EXPECT_STREQ(walls[1].object.idText, "NORTH");

  // The layer alone: pens and IDs stay each wall's own.
  ASSERT_EQ(Command({walls[0], walls[1], walls[2]}, "dialog 32517 set 41 2 click 1\n"), 0);
  for (std::size_t i = 0; i < 3; ++i) {
    const API_Element now = Now(walls[i]);
    EXPECT_EQ(now.header.layer, 2) << i;
    EXPECT_EQ(now.object.pen, walls[i].object.pen) << i;
    EXPECT_STREQ(now.object.idText, walls[i].object.idText);
    // The fill type from the edit before must still be there, as only the layer changed this time.
    EXPECT_EQ(state(now)[6], 9.0);
  }
  // Thickness and resolution cannot change here.
  EXPECT_FALSE(DGHost::LastClosedDialog(32517)->Item(11).enabled);
  EXPECT_FALSE(DGHost::LastClosedDialog(32517)->Item(22).enabled);
}

TEST_F(RetainingWalls, ADirectEditOfAWallIsWarnedAboutExceptAStretch) {
  const API_Element terrain = Terrain();
  const API_Element wall = Wall(terrain);
  Select({wall});
  Play("drag 1 0\n");
  EXPECT_EQ(Alerts("Editing of the retaining walls"), 1u);
  Select({Now(wall)});
  Play("edit stretch 1 5 0.5 0\n");
  // The count covers the whole session, so it is still 1 from the drag: the stretch added no
  // second warning.
  EXPECT_EQ(Alerts("Editing of the retaining walls"), 1u);
}

TEST_F(RetainingWalls, ObstaclesAreAddedToAPlateauAndRemovedByPicking) {
  const API_Element terrain = Terrain();
  const API_Element plateau = Plateau(terrain);
  const API_Coord at = plateau.object.pos;
  // Three nodes drawn right to left with the click below: the wall on the left, so the stored line
  // runs the other way round; four nodes with the click below the first segment keep their order.
  ASSERT_EQ(Command({plateau, Polyline({{6, 4}, {5, 5}, {4, 4}})}, "click 5 3\n"), 0);
  // The first segment runs in +x from (3.5, 6) and the click (4, 5) lies below it, on the right,
  // so the nodes are stored as drawn.
  ASSERT_EQ(Command({Now(plateau), Polyline({{3.5, 6}, {4.5, 6}, {5.5, 6.5}, {6.5, 6}})}, "click 4 5\n"), 0);
  API_Element result = Now(plateau);
  // Checks that the second obstacle is added behind the first and does not replace it.
  EXPECT_EQ(Counts(result), (std::vector<double>{3, 4}));
  // The first segment goes from (6, 4) by (-1, 1), and the click (5, 3) lies at (-1, -1) from its
  // start. The cross product (-1)(-1) - (1)(-1) = 2 is positive, so the click is on the left and
  // the last drawn node, x 4, comes first.
  EXPECT_NEAR(ObstacleNode(result, 0, 0).x + at.x, 4.0, 1e-9) << "reversed";
  EXPECT_NEAR(ObstacleNode(result, 1, 0).x + at.x, 3.5, 1e-9);
  EXPECT_EQ(Counts(PlateauRole("cut")), (std::vector<double>{3, 4})) << "the terrain's operators carry them too";
  EXPECT_EQ(Counts(PlateauRole("fill")), (std::vector<double>{3, 4}));

  // A click beside the obstacles (a line's end, the plateau's own origin hotspot beyond its obstacle
  // nodes) is answered with 39 and asked again; hotspot 5 is the second node of the second obstacle.
  const API_Element line = ConstraintLine({1, 1}, {2, 1});
  // The earlier count is kept, as alerts add up over the session and only the two new ones matter.
  const std::size_t alerts = Alerts("You must click on an obstacle");
  const std::string pick = "click 1 1\nclick " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nclick 4.5 6\n";
  const std::size_t mark = Mark();
  ASSERT_EQ(Command({result}, pick), 0);
  // Two misses and one hit make three prompts: after a wrong click the command asks again and does
  // not stop.
  EXPECT_EQ(LinesSince(mark, "point input \"Choose the obstacle to be removed\""), 3u);
  EXPECT_EQ(Alerts("You must click on an obstacle"), alerts + 2);
  result = Now(plateau);
  // One picked node removes the whole obstacle, here the one of four nodes. The other keeps its
  // nodes and their order.
  EXPECT_EQ(Counts(result), (std::vector<double>{3}));
  EXPECT_NEAR(ObstacleNode(result, 0, 0).x + at.x, 4.0, 1e-9);
  // This parameter must be 0 again when the pick is over, whether an obstacle was removed or the
  // pick was cancelled.
  EXPECT_EQ(Params(result)["cancella_obs"], 0.0);
  EXPECT_EQ(Counts(PlateauRole("cut")), (std::vector<double>{3}));
  (void)line;

  // A cancelled pick changes nothing and leaves the picking off.
  ASSERT_EQ(Command({result}, "cancel\n"), 0);
  EXPECT_EQ(Counts(Now(plateau)), (std::vector<double>{3}));
  EXPECT_EQ(Params(Now(plateau))["cancella_obs"], 0.0);

  // (4, 4) is the first stored node of the obstacle that is left.
  ASSERT_EQ(Command({Now(plateau)}, "click " + std::to_string(4.0) + " 4\n"), 0);
  EXPECT_TRUE(Counts(Now(plateau)).empty());
  // With no obstacle left there is nothing to pick, so the command answers 37 without asking for a
  // point.
  EXPECT_EQ(Command({Now(plateau)}, ""), 37);
}

TEST_F(RetainingWalls, AnObstacleOfARoadReachesItsWholeGroup) {
  const API_Element terrain = Terrain();
  manager.roadSettings.SetDefaults();
  manager.generalSettings.roadWidth = 2.0;
  Select({terrain, Axis()});
  Script("dialog 32504 click 1\n");
  manager.Road();
  ASSERT_EQ(TerrainLastStatus, 0);
  std::vector<API_Element> roads = Objects("GD3_ROAD");
  // A road, too, is stored as a group of three objects, told apart by "operatore".
  ASSERT_EQ(roads.size(), 3u);
  // The result object is looked up by its role, so the test does not depend on the order of the
  // three.
  const auto result = std::find_if(roads.begin(), roads.end(), [](const API_Element& e) {
    Params p(e);
    return p.Text("operatore") == "result";
  });
  ASSERT_NE(result, roads.end());
  // The click is below a line drawn in +x, so on its right, and the order is kept: node 0 is at x
  // 2 and node 1 at x 4.
  ASSERT_EQ(Command({*result, Polyline({{2, 7}, {4, 7}})}, "click 3 0\n"), 0);
  // Only the result was selected, yet all three objects must carry the obstacle; otherwise the cut
  // and the fill would no longer match the visible road.
  for (const API_Element& e : Objects("GD3_ROAD")) {
    EXPECT_EQ(Counts(e), (std::vector<double>{2})) << Params(e).Text("operatore");
    EXPECT_NEAR(ObstacleNode(e, 0, 1).x + e.object.pos.x, 4.0, 1e-9);
  }
  // The road alone: its obstacle is picked and removed.
  ASSERT_EQ(Command({Now(*result)}, "click 4 7\n"), 0);
  EXPECT_TRUE(Counts(Now(*result)).empty());
}

TEST_F(RetainingWalls, TheCommandRunsTheFirstRuleThatHolds) {
  // All cases share these elements and run in order. The case that adds a second wall therefore
  // stands last, since those before it expect one.
  const API_Element terrain = Terrain();
  const API_Element wall = Wall(terrain);
  const API_Element plateau = Plateau(terrain);
  const API_Element axis = Axis();
  const API_Element closed = Polyline({{4, 3}, {6, 3}, {6, 5}, {4, 3}});
  struct Case {
    const char* name;
    std::vector<API_Element> selected;
    const char* steps;
    int32_t status;
    std::size_t walls;
  };
  const Case cases[] = {
      {"nothing: the defaults", {}, "dialog 32517 click 2\n", 0, 1},
      {"a terrain alone", {terrain}, "", 52, 1},
      {"a polyline alone", {axis}, "", 52, 1},
      {"a wall: edited", {wall}, "dialog 32517 click 2\n", 0, 1},
      {"a terrain and a bound wall", {terrain, wall}, "", 50, 1},
      {"a polyline, a terrain and a plateau", {terrain, axis, plateau}, "", 52, 1},
      {"a plateau alone, without obstacles", {plateau}, "", 37, 1},
      {"a plateau and a closed polyline: no obstacle", {plateau, closed}, "", 45, 1},
      {"a wall and a plateau", {wall, plateau}, "", 52, 1},
      {"a terrain and a polyline", {terrain, axis}, "dialog 32517 click 1\nclick 5 8\n", 0, 2},
  };
  for (const Case& c : cases) {
    // Clears the selection of the case before, as the rule is chosen by exactly what is selected.
    ZR_DeselectAll();
    for (const API_Element& e : c.selected)
      ZR_SelectElement(Now(e), true);
    Script(c.steps);
    manager.RetainingWall();
    EXPECT_EQ(TerrainLastStatus, c.status) << c.name;
    EXPECT_EQ(Walls().size(), c.walls) << c.name;
  }
  // The refused closed polyline must not leave a partly stored obstacle behind.
  EXPECT_TRUE(Counts(Now(plateau)).empty()) << "the closed polyline stored nothing";
  // The first rule that holds is the one that runs, so the place of a rule in the list matters;
  // the one for walls alone has to stay in front.
  EXPECT_STREQ(ObjectCommand::RetainingWall.rules[0].name, "only retaining walls");
}

TEST_F(RetainingWalls, ThePlanDrawsTheWallsTwoBaseLines) {
  const API_Element terrain = Terrain();
  Wall(terrain);
  const std::string svg = HostCore::DrawPlanSvg();
  std::vector<std::string> lines;
  // Cuts out each wall path from its opening up to the closing "/>", in the order in which the
  // plan draws them.
  for (std::size_t at = svg.find("<path class=\"retaining-wall\""); at != std::string::npos;
       at = svg.find("<path class=\"retaining-wall\"", at + 1))
    lines.push_back(svg.substr(at, svg.find("/>", at) - at));
  // Two paths are needed before they are indexed: one wall gives exactly one path for each of its
  // lines.
  ASSERT_EQ(lines.size(), 2u);
  // The offset line 0.5 above the axis, the base line 0.001 below it (the sheet's y runs downward).
  EXPECT_NE(lines[0].find("d=\"M1,-5.499"), std::string::npos) << lines[0];
  // Only the start of the path is matched, up to the third decimal of the first node, so any
  // further digits do not matter.
  EXPECT_NE(lines[1].find("d=\"M1,-4.999"), std::string::npos) << lines[1];
}

}  // namespace
