// Reference points and alignment objects placed, edited and read back through the palette.
#include <cmath>

#include "tests/facade/addon/SessionSupport.h"

using namespace FacadeSession;

namespace {

using ReferencePoints = Session;

TEST_F(ReferencePoints, FourClicksPlaceThePointsZoomAndTakeTheirRealCoordinates) {
  Play(PhotoAndPalette() + FourPoints());
  const auto points = Elements(6);
  ASSERT_EQ(points.size(), 4u);
  const char* letters[4] = {"A", "B", "C", "D"};
  // The dialog that FourPoints answers holds an x and a y item for each point: items 4 and 6 for
  // A, 9 and 11 for B, 14 and 16 for C, 19 and 21 for D. So "set 14 6 set 16 4" must come back as
  // (6, 4) on C.
  const double real[4][2] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i]["fields"]["idText"], "VistranoObj");
    EXPECT_EQ(TextParam(points[i], "point_info"), letters[i]);
    EXPECT_EQ(Param(points[i], "x_coor"), real[i][0]);
    EXPECT_EQ(Param(points[i], "y_coor"), real[i][1]);
  }
  for (int n = 1; n <= 4; ++n)
    EXPECT_TRUE(Journalled("point input \"Define the " + std::string(n == 1 ? "first" : n == 2 ? "second" : n == 3 ? "third" : "fourth") + " point\""));
  // The box 0.5..3.5 x 0.5..2.5 enlarged by 0.15 of its width and height on each side.
  EXPECT_TRUE(Journalled("plan zoomed to 0.05 0.2 3.95 2.8"));
  EXPECT_TRUE(Journalled("plan redrawn"));
}

TEST_F(ReferencePoints, ABrokenOffDefinitionLeavesNoPoints) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> reports;
    int deleted;
  };
  // The last number of each case counts the points taken back, one deletion each: two placed
  // before the cancel, one before the refused point. A refused zoom takes nothing back and reports
  // nothing.
  const Case cases[] = {
      {"cancel at the third click", "palette 32400 click 1\nclick 1 1\nclick 2 1\ncancel\n", {}, 2},
      {"a point the host refuses", "palette 32400 click 1\nclick 1 1\nbadpoint\n",
       {"Error: an error is occurred defining a point."}, 1},
      {"the zoom refused", "refuse ZOOM 0x81060010\n" + std::string("palette 32400 click 1\nclick 1 1\nclick 2 1\nclick 2 2\nclick 1 2\n"),
       {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(PhotoAndPalette() + c.script);
    EXPECT_EQ(Reports(), c.reports);
    EXPECT_EQ(Count("elements deleted: 1"), c.deleted);
    EXPECT_FALSE(Journalled("dialog 32501 open"));
    // Only the refused zoom has neither deletions nor reports, and there the four points stay in
    // the plan although the co-ordinate dialog never opens.
    EXPECT_EQ(Elements(6).size(), c.deleted == 0 && c.reports.empty() ? 4u : 0u);
  }
}

TEST_F(ReferencePoints, RealCoordinatesNeedExactlyFourSelectedPointsTakenInSelectionOrder) {
  Play(PhotoAndPalette() + FourPoints() + "palette 32400 click 1\nclick 1 1\nclick 2 1\nclick 2 2\nclick 1 2\n"
       "dialog 32501 click 2\nselect all 6\npalette 32400 click 2\n");
  // Cancelling the second dialog keeps its four points, so eight are selected here.
  EXPECT_EQ(Reports(), std::vector<std::string>{"Attention: select four co-ordinate points."});

  // Four points selected D, C, B, A: the dialog's A is the first selected.
  Play(PhotoAndPalette() + FourPoints() + "select 6 8\nselect add 6 7\nselect add 6 6\nselect add 6 5\n"
       "palette 32400 click 2\ndialog 32501 set 4 100 click 1\n");
  EXPECT_TRUE(Reports().empty());
  // Without this flag the test would pass even if no point carried the letter D.
  bool found = false;
  for (const auto& p : Elements(6))
    if (TextParam(p, "point_info") == "D") {
      found = true;
      // Item 4 is the x of the dialog's first point. D was selected first, so the 100 lands on D,
      // while its y keeps the 4 given when the points were defined.
      EXPECT_EQ(Param(p, "x_coor"), 100);
      EXPECT_EQ(Param(p, "y_coor"), 4);
    }
  EXPECT_TRUE(found);
}

// An alignment drawn as a horizontal line from (1, 1) to (3, 1) with C at (1.5, 2) and D at (2.5, 0.5).
std::string DefineAlignment(const std::string& kind) {
  // The kind is a run of dialog clicks put before the OK click, so a text that isn't empty must
  // end with a space. The script stops where dialog 32505 opens, and the caller has to answer it.
  return "palette 32400 click 7\ndialog 32504 " + kind + "click 1\nclick 1 1\nclick 3 1\nclick 1.5 2\nclick 2.5 0.5\n";
}

TEST_F(ReferencePoints, AnAlignmentIsDrawnWithTemporaryLinesAndKeepsItsLengths) {
  Play(PhotoAndPalette() + DefineAlignment("click 5 ") +
       "dialog 32505 set 4 10 set 6 6 set 7 8 set 8 5 set 9 9 click 1\n");
  // One line joins the two ends, and two more run from those ends to each of C and D: 1 + 2 + 2 =
  // 5. Each is deleted again on its own.
  EXPECT_EQ(Count("element created: type 19"), 5);
  EXPECT_EQ(Count("elements deleted: 1"), 5);
  EXPECT_TRUE(Elements(19).empty());
  const auto objects = Elements(6);
  ASSERT_EQ(objects.size(), 1u);
  const double nodes[8] = {1, 1, 3, 1, 1.5, 2, 2.5, 0.5};
  const char* names[8] = {"x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Param(objects[0], names[i]), nodes[i]) << names[i];
  EXPECT_EQ(TextParam(objects[0], "type"), "ver");
  EXPECT_EQ(Param(objects[0], "L1"), 10);
  EXPECT_EQ(Param(objects[0], "L5"), 9);
  EXPECT_TRUE(Journalled("line input \"Define the end point of the alignment line\" from 1 1 0"));
  EXPECT_TRUE(Journalled("point input \"Define a point for the first triangulation\""));
  EXPECT_TRUE(Journalled("feedback line 1 1 0 to 1.5 2 0"));
  EXPECT_TRUE(Journalled("feedback line 3 1 0 to 1.5 2 0"));
}

TEST_F(ReferencePoints, ABadPointWhileDrawingTheAlignmentRemovesItsLines) {
  Play(PhotoAndPalette() + "palette 32400 click 7\ndialog 32504 click 1\nclick 1 1\nclick 3 1\nclick 1.5 2\nbadpoint\n");
  EXPECT_EQ(Reports(), std::vector<std::string>{"Error: bad point."});
  // The alignment line and the two lines to C exist when the point for D fails, so three have to
  // be removed.
  EXPECT_EQ(Count("element created: type 19"), 3);
  EXPECT_TRUE(Elements(19).empty());
  EXPECT_TRUE(Elements(6).empty());
}

TEST_F(ReferencePoints, ModifyAlignmentFollowsItsObjectThroughSeveralChoices) {
  // Lengths, then node (3, 1) moved to (3.5, 1.25), then a pick far from every node, then Cancel.
  Play(PhotoAndPalette() + DefineAlignment("") + "dialog 32505 click 2\nselect all 6\npalette 32400 click 8\n"
       "dialog 32506 click 3\ndialog 32505 set 4 2 set 6 1.25 click 1\n"
       "dialog 32506 click 4\nclick 3.05 1.02\nclick 3.5 1.25\n"
       "dialog 32506 click 4\nclick 2 2\n"
       "dialog 32506 click 2\n");
  EXPECT_TRUE(Reports().empty());
  const auto objects = Elements(6);
  // Cancelling the lengths dialog during the definition still leaves the object, which is why it
  // can be selected and modified.
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(Param(objects[0], "L1"), 2);
  EXPECT_EQ(Param(objects[0], "L2"), 1.25);
  // The pick at (3.05, 1.02) is about 0.054 from node (3, 1) and takes it. The pick at (2, 2) is
  // 0.5 from its nearest node (1.5, 2), which is too far, so nothing else moves.
  EXPECT_EQ(Param(objects[0], "x2"), 3.5);
  EXPECT_EQ(Param(objects[0], "y2"), 1.25);
  EXPECT_EQ(Param(objects[0], "x1"), 1);
  EXPECT_EQ(TextParam(objects[0], "type"), "hor");
  EXPECT_TRUE(Journalled("feedback line 3 1 0 to 3.5 1.25 0"));
  // The choice dialog comes back after each action, even the pick that misses: lengths, move, miss
  // and Cancel make four openings.
  EXPECT_EQ(Count("dialog 32506 open"), 4);

  Play(PhotoAndPalette() + "palette 32400 click 8\n");
  EXPECT_EQ(Reports(), std::vector<std::string>{"Attention: select one VN_triangle object."});
}

}  // namespace

namespace {

TEST_F(ReferencePoints, AMissingLibraryIsAskedForOnceAndTheChosenFolderServes) {
  // The add-on alone, its library elsewhere: the user points at it and the command goes on.
  fs::create_directories(root / "bare");
  // This must read the add-on's path before options.addons is replaced below. Only the binary is
  // copied, so no library lies beside it.
  fs::copy_file(options.addons[0], root / "bare/Vistrano.so");
  // SELVO_SOURCE_DIR must be set, because a path cannot be built from the null that getenv returns
  // otherwise.
  fs::copy(fs::path(std::getenv("SELVO_SOURCE_DIR")) / "resources/facade/library", root / "parts");
  options.addons = {(root / "bare/Vistrano.so").string()};
  Play(PhotoAndPalette() + "palette 32400 click 1\nfolder " + (root / "parts").string() +
       "\nclick 1 1\nclick 2 1\nclick 2 2\nclick 1 2\ndialog 32501 click 2\npalette 32400 click 1\ncancel\n");
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Count("folder dialog \"Vistrano: Library Selection\""), 1);  // the second command finds the part
  EXPECT_TRUE(Journalled("library folder added " + (root / "parts").string()));
  // All four come from the first command, whose cancelled dialog keeps them; the second is
  // cancelled before its first click.
  EXPECT_EQ(Elements(6).size(), 4u);
}

}  // namespace
