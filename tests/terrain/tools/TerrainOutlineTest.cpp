// The terrain outline: the corridor geometry and the previews as tables, then outlines drawn, edited and
// made from fills in the host with the script's clicks.
#include <gtest/gtest.h>

#include <cmath>

#include "host/core/plan/Views.h"
#include "tests/terrain/tools/ToolsSession.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/TerrainOutline.h"

namespace {

// Inserting at -1 appends, so the list keeps the order of the braces. Nothing is closed here: a
// caller that needs a closed line repeats the first point itself.
ZR_List<API_Coord> Coords(std::initializer_list<API_Coord> points) {
  ZR_List<API_Coord> out;
  for (const API_Coord& p : points)
    out.Insert(p, -1);
  return out;
}

// The expected coordinates are written to three decimals, so rounding alone can put them off by up
// to 0.0005; the tolerance allows just that.
void ExpectNear(const API_Coord& got, API_Coord want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 5e-4) << what;
  EXPECT_NEAR(got.y, want.y, 5e-4) << what;
}

// Left and right are meant in the direction prev, cur, next. Going along +x, left is +y, so a
// straight run through (10, 0) with half width 1 expects (10, 1) on the left and (10, -1) on the
// right.
struct CornerCase {
  const char* name;
  API_Coord prev, cur, next;
  API_Coord left, right;
};

// Each vertex is where the two shifted edges meet, with no limit on its length. In the sharp
// corner the left edge y = 1 meets the shifted way back only at x = 20.099, more than ten units
// past the corner. When the line turns straight back the edges are parallel and have no such
// meeting point; the expected vertex then lies square to the way back, whose left is -y, hence
// (10, -1).
TEST(OutlineCorridor, TheVertexOfEachCornerOnBothSides) {
  const CornerCase cases[] = {
      {"right angle", {0, 0}, {10, 0}, {10, -10}, {11, 1}, {9, -1}},
      {"straight on", {0, 0}, {10, 0}, {20, 0}, {10, 1}, {10, -1}},
      {"turning back", {0, 0}, {10, 0}, {5, 0}, {10, -1}, {10, 1}},
      {"sharp corner", {0, 0}, {10, 0}, {0, -2}, {20.099, 1.0}, {-0.099, -1.0}},
  };
  CommandManager manager;
  for (const CornerCase& c : cases) {
    OutlineTool tool(manager, nullptr);
    tool.halfWidth = 1.0;
    // The first point is repeated because the tool works on a closed ring: three corners make four
    // entries, and index 1 is the corner under test.
    tool.drawn = Coords({c.prev, c.cur, c.next, c.prev});
    // Side 0 fills leftLine and side 1 fills rightLine, both from the same drawn ring, so the
    // first call has to leave that ring as it found it.
    tool.OffsetCorridorSide(0);
    tool.OffsetCorridorSide(1);
    ASSERT_EQ(tool.leftLine.GetCount(), 4) << c.name;
    ExpectNear(tool.leftLine[1], c.left, c.name);
    ExpectNear(tool.rightLine[1], c.right, c.name);
    // The numbers count the drawn nodes from 1, so the node at index 1 carries 2.
    EXPECT_EQ(tool.leftNumbers[1], 2) << c.name;
    EXPECT_EQ(tool.drawn.GetCount(), 4) << c.name;  // closed again
  }
}

TEST(OutlinePreview, RectanglesGrownAndShrunkByTheHalfWidth) {
  API_Coord outer[4], inner[4];
  ASSERT_TRUE(OutlineRectanglePreview({0, 0}, {10, 6}, 1.0, outer, inner));
  const API_Coord wantOuter[4] = {{-1, -1}, {-1, 7}, {11, 7}, {11, -1}};
  const API_Coord wantInner[4] = {{1, 1}, {1, 5}, {9, 5}, {9, 1}};
  for (int k = 0; k < 4; ++k) {
    ExpectNear(outer[k], wantOuter[k], "outer");
    ExpectNear(inner[k], wantInner[k], "inner");
  }
  // With half width 4 the height of 6 is less than twice the half width: the lower inner edge goes
  // to 0 + 4 = 4 and the upper one to 6 - 4 = 2. The preview still succeeds and returns the
  // corners crossed over, so a caller can't take true to mean that the inner rectangle lies the
  // right way round.
  ASSERT_TRUE(OutlineRectanglePreview({0, 0}, {10, 6}, 4.0, outer, inner));
  const API_Coord crossed[4] = {{4, 4}, {4, 2}, {6, 2}, {6, 4}};
  for (int k = 0; k < 4; ++k)
    ExpectNear(inner[k], crossed[k], "crossed over");
  // A side of 0.00005 counts as no side at all, in either direction and whichever of the two it
  // is; only then is the preview refused.
  EXPECT_FALSE(OutlineRectanglePreview({0, 0}, {0.00005, 6}, 1.0, outer, inner));
  EXPECT_FALSE(OutlineRectanglePreview({0, 0}, {10, -0.00005}, 1.0, outer, inner));
}

TEST(OutlinePreview, ASharpRightCornerIsCutAndALeftTurnKeepsItsMiter) {
  ZR_List<API_Coord> left, right;
  OutlinePreviewLine(Coords({{0, 0}, {10, 0}, {0, -2}}), 1.0, 0, left);
  OutlinePreviewLine(Coords({{0, 0}, {10, 0}, {0, -2}}), 1.0, 1, right);
  ASSERT_EQ(left.GetCount(), 4);  // start, two at the corner, end
  ExpectNear(left[1], {10.906, 1.000}, "left first");
  ExpectNear(left[2], {11.084, -0.803}, "left second");
  ASSERT_EQ(right.GetCount(), 4);
  ExpectNear(right[1], {11.104, -1.000}, "right first");
  ExpectNear(right[2], {10.886, 1.197}, "right second");
  OutlinePreviewLine(Coords({{0, 0}, {10, 0}, {0, 2}}), 1.0, 0, left);
  OutlinePreviewLine(Coords({{0, 0}, {10, 0}, {0, 2}}), 1.0, 1, right);
  // Mirrored to a left turn, the same angle yields one vertex again, so the line has as many
  // points as were given and the far point at 20.099 now lies on the right side.
  ASSERT_EQ(left.GetCount(), 3);
  ExpectNear(left[1], {-0.099, 1.000}, "left turn, left line");
  ExpectNear(right[1], {20.099, -1.000}, "left turn, right line");
  // One point has no direction to shift along. The list still holds three points from the call
  // before, so a count of 0 also shows that the output is emptied first.
  OutlinePreviewLine(Coords({{3, 3}}), 1.0, 0, left);
  EXPECT_EQ(left.GetCount(), 0);
}

// The outline dialog as the user answers it.
class ScriptedOutlineUi : public OutlineToolUi {
public:
  bool ok = true;
  uint8_t type = 1;
  double width = -1.0;  // below 0: the proposed width is kept
  double angleDegrees = 30.0;
  double proposedWidth = -1.0;
  // These flags and proposedWidth record what the tool passed in, so a test can check the offer
  // apart from the answer.
  bool typeSelectable = false;
  bool fixedCorridor = false;
  bool RunOutlineDialog(bool selectable, bool fixed, OutlineSettings&, double distance, double, OutlineDialogResult& r) override {
    typeSelectable = selectable;
    fixedCorridor = fixed;
    proposedWidth = distance;
    // The answer is filled in even when ok is false; the tool has to go by the return value.
    r = {type, width < 0.0 ? distance : width, angleDegrees};
    return ok;
  }
};

class OutlineInHost : public ToolsSession {
protected:
  void SetUp() override {
    ToolsSession::SetUp();
    SetOutlineStartValues(manager.outlineSettings);
  }
  // The corners of the box (0,0)-(10,6) as survey points.
  void BoxPoints() {
    // The corners go clockwise from (0, 0), the order in which the tests expect the contour.
    for (API_Coord c : {API_Coord{0, 0}, API_Coord{0, 6}, API_Coord{10, 6}, API_Coord{10, 0}})
      SurveyPoint(c.x, c.y, "P", 1, 0.0);
  }
  // A result of 0 does not prove that an outline exists: a cancelled input and a rectangle without
  // points also end with 0, so the tests look at the fills as well.
  int32_t Draw(const std::string& clicks) {
    Script(clicks);
    OutlineTool tool(manager, &ui);
    return tool.CreateByInput();
  }
  // The contour of the only outline fill (closed); empty when there is none.
  static std::vector<API_Coord> OutlineContour() {
    std::vector<API_Element> fills = Live(APIElem::Fill);
    std::vector<API_Coord> out;
    for (const API_Element& f : fills) {
      ElementTag tag;
      // Only fills whose tag reads as kind 3 count, so a plain fill never passes for an outline.
      if (!tag.ReadFromHead(3, f.header, false))
        continue;
      ZR_List<API_Coord> contour;
      EXPECT_TRUE(ReadElementContour(f.header, contour));
      for (int32_t i = 0; i < contour.GetCount(); ++i)
        out.push_back(contour[i]);
    }
    return out;
  }
  static void ExpectContour(const std::vector<API_Coord>& got, std::vector<API_Coord> want) {
    // A contour is closed, so four corners make five nodes. The size is asserted first because the
    // loop indexes got by the size of want.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
      ExpectNear(got[i], want[i], "contour node");
  }
  ScriptedOutlineUi ui;
};

TEST_F(OutlineInHost, ARectangleAroundFourPointsGivesTheirBoxClockwiseSelected) {
  BoxPoints();
  ui.type = 0;
  ASSERT_EQ(Draw("click -1 -1\nclick 11 7\n"), 0);
  // The proposal is the diagonal of the points' box divided by 25, here 11.662 / 25 = 0.466.
  EXPECT_NEAR(ui.proposedWidth, std::hypot(10.0, 6.0) / 25.0, 1e-12);
  EXPECT_TRUE(ui.typeSelectable);
  ExpectContour(OutlineContour(), {{0, 0}, {0, 6}, {10, 6}, {10, 0}, {0, 0}});
  const std::vector<API_Element> fills = Live(APIElem::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].hatch.fillInd, 65);
  EXPECT_STREQ(fills[0].hatch.idText, "OUTLINE");
  const std::vector<API_Neig> selection = HostCore::ElementDatabase::Instance().Selection();
  ASSERT_EQ(selection.size(), 1u);
  EXPECT_TRUE(ZR_GuidsEqual(selection[0].guid, fills[0].header.guid));
  // The survey points were made in steps of their own, so one undo takes back the fill and leaves
  // all four of them.
  Play("undo\n");  // one step
  EXPECT_TRUE(Live(APIElem::Fill).empty());
  EXPECT_EQ(Live(APIElem::Hotspot).size(), 4u);
}

TEST_F(OutlineInHost, ACounterClockwisePolygonIsTurnedClockwise) {
  BoxPoints();
  ui.width = 2.0;
  ASSERT_EQ(Draw("click 0.2 0.1\nclick 10.1 -0.2\nclick 9.9 6.2\nclick -0.1 5.8\nclick 0.2 0.1\n"), 0);
  const std::vector<API_Coord> contour = OutlineContour();
  ASSERT_EQ(contour.size(), 5u);
  ZR_List<API_Coord> list;
  for (const API_Coord& c : contour)
    list.Insert(c, -1);
  ZR_Poly poly(list, true);
  // ZR_Poly gives clockwise contours a positive area, the opposite of the usual mathematical sign.
  EXPECT_GT(poly.GetSignedArea(), 0.0);  // clockwise
}

TEST_F(OutlineInHost, OnAStraightEdgePointsJoinInOrderAndOneTurningAwayIsLeftOut) {
  // A wide corridor along the bottom edge: (4, 0.1) lies on the way, (5, 1.5) turns away by more than 15
  // degrees from (4, 0.1) and is left out.
  for (API_Coord c : {API_Coord{0, 0}, API_Coord{6, 0.2}, API_Coord{4, 0.1}, API_Coord{5, 1.5}, API_Coord{10, 0},
                      API_Coord{10, 10}, API_Coord{0, 10}})
    SurveyPoint(c.x, c.y, "P", 1, 0.0);
  ui.width = 4.0;
  ASSERT_EQ(Draw("click 0 0\nclick 0 10\nclick 10 10\nclick 10 0\nclick 0 0\n"), 0);
  // The order follows the drawn edges, not the making of the points: (10, 0) was made after (6,
  // 0.2) but comes before it on the way back to (0, 0).
  ExpectContour(OutlineContour(), {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {6, 0.2}, {4, 0.1}, {0, 0}});
}

TEST_F(OutlineInHost, SurveyPointsOnAnotherStoryAreIgnored) {
  HostCore::Views::SetStories({{0, 0.0, "ground"}, {1, 3.0, "first"}});
  BoxPoints();
  API_Element other = SurveyPoint(5, 3, "P", 9, 0.0);
  other.header.story = 1;
  API_Element mask{};
  // The mask marks the story alone, so the change leaves the point's other data as the point tool
  // made them.
  std::memset(&mask.header.story, 0xFF, sizeof mask.header.story);
  ASSERT_EQ(ZR_ChangeElement(&other, nullptr, &mask), NoError);
  ui.type = 0;
  ASSERT_EQ(Draw("click -1 -1\nclick 11 7\n"), 0);
  EXPECT_EQ(OutlineContour().size(), 5u);
}

TEST_F(OutlineInHost, WithoutSurveyPointsTheProposedWidthIs2AndNothingIsMade) {
  ui.width = 2.0;
  EXPECT_EQ(Draw("click 0 0\nclick 0 10\nclick 10 10\nclick 0 0\n"), 16);
  // With no points there is no box to derive a width from, so the fixed proposal of 2 stands in.
  EXPECT_EQ(ui.proposedWidth, 2.0);
  EXPECT_TRUE(Live(APIElem::Fill).empty());
}

TEST_F(OutlineInHost, UnsuitableDrawingsEndWithTheirStatusAndCreateNothing) {
  // Status 15 is for a drawing that is unusable in itself: the first case crosses at (5, 3), the
  // second visits (0, 6) twice. Status 16 is for too few usable points, as in the flat rectangle
  // that holds only (0, 0) and (10, 0).
  struct Case {
    const char* name;
    uint8_t type;
    const char* script;
    int32_t status;
  } cases[] = {
      {"crossing edges", 1, "click 0 0\nclick 10 6\nclick 10 0\nclick 0 6\nclick 0 0\n", 15},
      {"two equal nodes", 1, "click 0 0\nclick 0 6\nclick 10 6\nclick 0 6\nclick 10 0\nclick 0 0\n", 15},
      {"points on one line", 0, "click -1 -1\nclick 11 0.5\n", 16},
      {"fewer than two points", 0, "click 20 20\nclick 30 30\n", 0},
      {"cancelled", 1, "click 0 0\ncancel\n", 0},
      {"refused point", 1, "badpoint\n", 11},
  };
  BoxPoints();
  for (const Case& c : cases) {
    ui.type = c.type;
    EXPECT_EQ(Draw(c.script), c.status) << c.name;
    EXPECT_TRUE(Live(APIElem::Fill).empty()) << c.name;
  }
  // The journal runs over all the cases, so one line in total means that the other five asked for
  // no redraw.
  EXPECT_EQ(JournalWith("redraw").size(), 1u);  // after the cancel
}

TEST_F(OutlineInHost, FewerThanThreeCorridorPointsGive16) {
  SurveyPoint(0, 0, "P", 1, 0.0);
  SurveyPoint(10, 0, "P", 2, 0.0);
  SurveyPoint(50, 50, "P", 3, 0.0);
  ui.width = 1.0;
  EXPECT_EQ(Draw("click 0 0\nclick 10 0\nclick 5 5\nclick 0 0\n"), 16);
  EXPECT_TRUE(Live(APIElem::Fill).empty());
}

TEST_F(OutlineInHost, EditingKeepsTheCornersOnSurveyPointsAndWithFewerThanThreeTheOutlineGoes) {
  BoxPoints();
  // The point at (5, 8) lies above the box's top edge and so becomes a fifth corner, which makes
  // six nodes with the closing one.
  API_Element extra = SurveyPoint(5, 8, "P", 5, 0.0);
  ui.type = 0;
  ASSERT_EQ(Draw("click -1 -1\nclick 11 9\n"), 0);  // five corners
  ASSERT_EQ(OutlineContour().size(), 6u);
  ZR_List<API_Element> doomed;
  doomed.Insert(extra, -1);
  ASSERT_EQ(ZR_DeleteElements(doomed), NoError);
  OutlineTool edit(manager, &ui);
  ASSERT_EQ(edit.EditOutline(Live(APIElem::Fill)[0].header), 0);
  // An edit starts from the existing outline as its corridor, so the dialog is told that the
  // corridor is fixed and offers no choice of type.
  EXPECT_TRUE(ui.fixedCorridor);
  EXPECT_FALSE(ui.typeSelectable);
  ExpectContour(OutlineContour(), {{0, 0}, {0, 6}, {10, 6}, {10, 0}, {0, 0}});
  EXPECT_EQ(Live(APIElem::Fill).size(), 1u);
  EXPECT_FALSE(JournalWith("rebuild 1").empty());

  std::vector<API_Element> points = Live(APIElem::Hotspot);
  ZR_List<API_Element> two;
  two.Insert(points[0], -1);
  two.Insert(points[1], -1);
  ASSERT_EQ(ZR_DeleteElements(two), NoError);
  OutlineTool again(manager, &ui);
  // Two points are left, which can't span an outline. In an edit 16 therefore also means that the
  // old outline is deleted, unlike status 43, which leaves it in place.
  EXPECT_EQ(again.EditOutline(Live(APIElem::Fill)[0].header), 16);
  EXPECT_TRUE(Live(APIElem::Fill).empty());
}

TEST_F(OutlineInHost, AFailedCreationKeepsTheEditedOutline) {
  BoxPoints();
  ui.type = 0;
  ASSERT_EQ(Draw("click -1 -1\nclick 11 7\n"), 0);
  const API_Guid before = Live(APIElem::Fill)[0].header.guid;
  // The refusal is set only after the first outline exists, so it hits the creation inside the
  // edit.
  HostCore::RefuseOperation("HostElementCreate", APIERR_GENERAL);
  OutlineTool edit(manager, &ui);
  EXPECT_EQ(edit.EditOutline(Live(APIElem::Fill)[0].header), 43);
  ASSERT_EQ(Live(APIElem::Fill).size(), 1u);
  // The same guid shows that the old element itself survived, not an equal copy: the old outline
  // may go only once the new one has been made.
  EXPECT_TRUE(ZR_GuidsEqual(Live(APIElem::Fill)[0].header.guid, before));
}

TEST_F(OutlineInHost, AnOutlineFromAPlainFillReplacesIt) {
  BoxPoints();
  FillAttributes attributes;
  attributes.values[1] = 1;
  attributes.values[5] = 7;
  attributes.text = "ROUGH";
  API_Element rough{};
  // The rough corners lie slightly off the survey points, for example (10.2, 5.9) beside (10, 6);
  // the outline has to end exactly on the points.
  ASSERT_TRUE(CreateFillFromPoly(Coords({{0.1, -0.1}, {-0.1, 6.1}, {10.2, 5.9}, {9.9, 0.1}, {0.1, -0.1}}), attributes, rough));
  OutlineTool tool(manager, &ui);
  ASSERT_EQ(tool.CreateFromFill(rough.header), 0);
  EXPECT_FALSE(ui.typeSelectable);
  const std::vector<API_Element> fills = Live(APIElem::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_FALSE(ZR_GuidsEqual(fills[0].header.guid, rough.header.guid));
  EXPECT_EQ(fills[0].hatch.fillInd, 7);  // the fill's own settings
  EXPECT_STREQ(fills[0].hatch.idText, "ROUGH");
  ExpectContour(OutlineContour(), {{0, 0}, {0, 6}, {10, 6}, {10, 0}, {0, 0}});
}

}  // namespace

namespace {

TEST_F(OutlineInHost, TheThreeDWindowRefusesThePlanInputWith11) {
  BoxPoints();
  API_WindowInfo window{};
  window.typeID = APIWind::ThreeD;
  HostCore::Views::SetFrontWindow(window);
  OutlineTool tool(manager, &ui);
  // Starting from -1 shows that the 11 was written by the call, which reports failure through both
  // its result and the status.
  int32_t status = -1;
  EXPECT_FALSE(tool.InputOutline(status));
  EXPECT_EQ(status, 11);
  EXPECT_EQ(JournalWith("refused by the front window").size(), 1u);
}

}  // namespace
