// Objects made from selected fills: the vertex limits, the ruled solid's two profiles of one corner
// count, and the profile field the creator sets for one object only.
#include <cmath>
#include <string>

#include "freeform/commands/ShapesFromSelection.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/placement/ShapePlacement.h"
#include "host/core/HostCore.h"
#include "host/glue/HostCalls.h"
#include "tests/freeform/FreeFormSession.h"

namespace {

// Runs the creators that turn selected fills into objects and checks their answer code, the
// journal and the settings records. A test picks a type with Tool, which also refreshes the
// working record, draws its fills through the host script, and scripts the dialog's closing click
// only after that, because Fill plays the script it sets. A creator answers 0 for an object made
// and for a cancelled dialog alike, so the journal or the object count has to tell these apart.
class ProfileCreators : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    if (HasFatalFailure())
      return;
    AddShapeLibrary();
    InitAllShapeSettings();
    std::snprintf(UndoStepName, sizeof UndoStepName, "External Command");
  }

  // A fill drawn by the user: a regular polygon of the corners about the centre.
  static API_Elem_Head Fill(int corners, double cx = 0.0) {
    std::string line = "draw fill";
    for (int k = 0; k < corners; ++k) {
      // Four corners give (1, 0), (0, 1), (-1, 0) and (0, -1) about the centre; the first point is
      // not repeated at the end, so the number of pairs is the corner count.
      const double t = 2 * 3.14159265358979323846 * k / corners;
      line += " " + std::to_string(cx + std::cos(t)) + " " + std::to_string(std::sin(t));
    }
    Script(line + "\n");
    HostCore::PlayScript();
    int32_t count = 0;
    HostElementGetCount(APIElem::Fill, &count);
    API_Element element{};
    element.header.typeID = APIElem::Fill;
    // The fill just drawn is taken to be the one with the highest index, so it is read before
    // anything else is drawn.
    element.header.index = count;
    EXPECT_EQ(HostElementGet(&element), NoError);
    return element.header;
  }
  static int32_t Objects() {
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    return count;
  }
  static void Tool(int16_t tool) {
    CurrentTool = tool;
    CopyToolSettings(false);
  }
};

TEST_F(ProfileCreators, TheCutHolesOutlineHoldsFortyNineVertices) {
  struct Case {
    int corners;
    int16_t message;
    bool dialog;
  };
  for (const Case& c : {Case{50, kMessageTooManyVertices, false}, Case{49, 0, true}}) {
    SCOPED_TRACE(c.corners);
    Tool(kShapeCutHole);
    const API_Elem_Head fill = Fill(c.corners);
    Script("dialog 32502 click 2\n");
    EXPECT_EQ(CreateCutHoleFromFill(fill), c.message);
    // The refused case has to run first: the journal keeps its lines, and an opening left by the
    // other case would be found here.
    EXPECT_EQ(!JournalWith("dialog 32502 open").empty(), c.dialog);
    // The refusal opens no dialog, so its unused click must not wait for the next case.
    HostCore::SetScript({});
  }
}

TEST_F(ProfileCreators, AProfileOfMoreThanAHundredVerticesIsRefused) {
  Tool(kShapeTwister);
  EXPECT_EQ(CreateTwisterFromFill(Fill(101)), kMessageTooManyVertices);
  EXPECT_TRUE(JournalWith("dialog 32502 open").empty());
}

TEST_F(ProfileCreators, TheRuledSolidsProfilesHaveOneCornerCount) {
  Tool(kShapeRuled);
  EXPECT_EQ(CreateRuledFromFills(Fill(4), Fill(6, 5.0), kShapeRuled, false), kMessageCreateFailed);
  EXPECT_EQ(CreateRuledFromFills(Fill(4), Fill(4, 5.0), kShapeRuled, false), 0);
}

TEST_F(ProfileCreators, TheCutHoleFromAFillKeepsTheToolsOwnHoleType) {
  // Set before Tool, which copies the tool's record into the working one.
  CurrentShapeSettings.types[kShapeCutHole].holeType = 1;
  Tool(kShapeCutHole);
  const API_Elem_Head fill = Fill(5);
  Script("dialog 32502 click 1\n");
  ASSERT_EQ(CreateCutHoleFromFill(fill), 0);
  ASSERT_EQ(Objects(), 1);
  API_Elem_Head placed{};
  placed.typeID = APIElem::Object;
  placed.index = 1;
  API_Element element{};
  element.header = placed;
  ASSERT_EQ(HostElementGet(&element), NoError);
  EXPECT_DOUBLE_EQ(ParamsOf(element.header).GetDouble("hole_type"), 2.0);
  // The next hole made by clicking is the tool's own kind again.
  EXPECT_EQ(CurrentShapeSettings.types[kShapeCutHole].holeType, 1);
}

}  // namespace
