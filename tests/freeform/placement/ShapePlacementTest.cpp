// Placing one object of the current tool: the sizing of each tool, the height given downwards, the
// ruled profiles, the tube's heads, the cut plane through three points and the 3D window.
#include <cmath>

#include "common/addon/ToolboxPalette.h"
#include "common/elements/ZR_Elements.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/placement/ShapePlacement.h"
#include "host/core/HostCore.h"
#include "host/glue/HostCalls.h"
#include "tests/freeform/FreeFormSession.h"

// The palette's menu texts are the add-on's own; no palette opens here.
void ToolboxPalette::UpdateMenuTexts() {}

namespace {

// CreateShapeObject receives no geometry as arguments. The tool, its settings, the input points
// and the outlines are globals that a test fills beforehand, and the outcome is read back from the
// host as a placed element.
class Placement : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    // A fatal assertion in the base set-up only returns from that function, so without this check
    // the rest would run on a session that never started.
    if (HasFatalFailure())
      return;
    AddShapeLibrary();
    InitAllShapeSettings();
    ResetShapeInput();
    std::snprintf(UndoStepName, sizeof UndoStepName, "External Command");
    DeleteSourceSwitch = false;
  }

  // The last object placed.
  static API_Element LastObject() {
    int32_t count = 0;
    EXPECT_EQ(HostElementGetCount(APIElem::Object, &count), NoError);
    API_Element element{};
    element.header.typeID = APIElem::Object;
    // Elements of a type are numbered from 1, so the count is also the index of the newest one. At
    // least one object must have been placed.
    element.header.index = count;
    EXPECT_EQ(HostElementGet(&element), NoError);
    return element;
  }
  static int32_t ObjectCount() {
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    return count;
  }

  // Each vertex is given as x, y, marker and z. The record is cleared first because the count and
  // the box are built up from what clearing leaves. Nothing limits the count here, so callers keep
  // their lists short.
  static void SetLine(ShapePolyline& line, std::initializer_list<ShapeVertex> vertices) {
    ClearShapePolyline(line);
    for (const ShapeVertex& v : vertices) {
      line.vertices[line.count++] = v;
      line.box.xMin = std::min(line.box.xMin, v.x);
      line.box.yMin = std::min(line.box.yMin, v.y);
      line.box.xMax = std::max(line.box.xMax, v.x);
      line.box.yMax = std::max(line.box.yMax, v.y);
    }
  }
};

TEST_F(Placement, AHeightGivenDownwardsHangsThePlacedObjectOnly) {
  struct Case {
    const char* name;
    int16_t tool;
    double level;
    double expectedLevel;
  };
  // The part stores the height as +2 and the object is lowered instead: level 0.5 and height -2
  // give 0.5 - 2 = -1.5. The twister does not add the two and ends at -2.
  const Case cases[] = {
      {"prism at 0", kShapePrism, 0.0, -2.0},
      {"prism at 0.5", kShapePrism, 0.5, -1.5},
      {"twister at 0.5: the level becomes the height", kShapeTwister, 0.5, -2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentTool = c.tool;
    CurrentShapeSettings.common.level = c.level;
    CurrentShapeSettings.types[c.tool].height = -2.0;
    ShapeInput.centre = {1, 1, 0};
    ShapeInput.inputRadius = 0.5;
    SetLine(ShapePolylines[0], {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 2, 0, 0}});
    // Two placements in one run: both hang, the settings keep what the user typed.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(CreateShapeObject(false));
      const API_Element placed = LastObject();
      EXPECT_DOUBLE_EQ(placed.object.level, c.expectedLevel);
      EXPECT_DOUBLE_EQ(ParamsOf(placed.header).GetDouble("zzyzx"), 2.0);
      // If placing turned the sign in the settings, the second round would start from +2 and the
      // object would no longer hang.
      EXPECT_DOUBLE_EQ(CurrentShapeSettings.types[c.tool].height, -2.0);
    }
  }
}

TEST_F(Placement, TheSizeRatiosFollowTheRadiusAndThePartsSize) {
  struct Case {
    int16_t tool;
    double radius;
    double radius2;
    double xRatio;
    double yRatio;
  };
  // The first two rows come out at twice the radius in both directions: 0.5 gives 1 and 1.5 gives
  // 3. The sphere takes its two radii as they are, 2 for x and 0.5 for y.
  const Case cases[] = {
      {kShapeCylinder, 0.5, 0.0, 1.0, 1.0},
      {kShapePrism, 1.5, 0.0, 3.0, 3.0},
      {kShapeSphere, 0.5, 2.0, 2.0, 0.5},   // r2 then r, not divided by the part's size
      {kShapeText3D, 0.0, 0.0, 1.0, 1.0},   // a text without a size keeps its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    CurrentTool = c.tool;
    ShapeInput.inputRadius = c.radius;
    ShapeInput.inputRadius2 = c.radius2;
    ShapeInput.centre = {3, 4, 0};
    ShapeInput.rotation = 0.25;
    ASSERT_TRUE(CreateShapeObject(false));
    const API_Element placed = LastObject();
    EXPECT_DOUBLE_EQ(placed.object.xRatio, c.xRatio);
    EXPECT_DOUBLE_EQ(placed.object.yRatio, c.yRatio);
    EXPECT_DOUBLE_EQ(placed.object.angle, 0.25);
    EXPECT_DOUBLE_EQ(placed.object.pos.x, 3.0);
    EXPECT_DOUBLE_EQ(placed.object.pos.y, 4.0);
    EXPECT_STREQ(placed.object.idText, "Quorvale 2.0");
    EXPECT_EQ(placed.object.libInd, GetShapePartIndex(c.tool));
  }
}

TEST_F(Placement, TheRuledProfilesCloseOnTheirFirstVertexFromTheFirstProfilesOrigin) {
  CurrentTool = kShapeRuled;
  SetLine(ShapePolylines[0], {{1, 1, 0, 0}, {3, 1, 0, 0}, {3, 3, 0, 0}});
  SetLine(ShapePolylines[1], {{2, 2, 0, 1}, {4, 2, 0, 1}, {4, 4, 2.0, 1}});
  ASSERT_TRUE(CreateShapeObject(false));
  EXPECT_DOUBLE_EQ(LastObject().object.pos.x, 1.0);
  for (const ShapePolyline& line : {ShapePolylines[0], ShapePolylines[1]}) {
    // The closing vertex goes into the slot behind the last counted one, index 3, and the count
    // stays 3. Its marker is 0 even where the vertex before it, as in the second profile, carries
    // 2.
    EXPECT_EQ(line.count, 3);
    EXPECT_DOUBLE_EQ(line.vertices[3].x, line.vertices[0].x);
    EXPECT_DOUBLE_EQ(line.vertices[3].y, line.vertices[0].y);
    EXPECT_DOUBLE_EQ(line.vertices[3].z, line.vertices[0].z);
    EXPECT_EQ(line.vertices[3].marker, 0.0);
  }
  EXPECT_DOUBLE_EQ(ShapePolylines[0].vertices[0].x, 0.0);
  // Both profiles are shifted by the first one's start (1, 1), so the second, which began at (2,
  // 2), now begins at (1, 1) and keeps its place relative to the first.
  EXPECT_DOUBLE_EQ(ShapePolylines[1].vertices[0].x, 1.0);
  EXPECT_DOUBLE_EQ(ShapePolylines[1].vertices[0].y, 1.0);
}

TEST_F(Placement, TheTubesHeadsLieOnTheTangentsOfItsPath) {
  struct Case {
    const char* name;
    std::initializer_list<ShapeVertex> path;
    bool start;
    double head[3];
  };
  // A head lies one step beyond the path's end. The straight path mirrors its neighbour: (0,0,0)
  // less (1,0,1) gives (-1,0,-1). The half circle leaves (1,0) heading up, so one unit backwards
  // is (1,-1).
  const Case cases[] = {
      {"straight start", {{0, 0, 0, 0}, {1, 0, 0, 1}}, true, {-1, 0, -1}},
      {"straight end", {{0, 0, 0, 0}, {1, 0, 0, 1}}, false, {2, 0, 2}},
      {"half circle", {{1, 0, 0, 0}, {0, 1, 2.0, 0}, {-1, 0, 0, 0}}, true, {1, -1, 0}},
      {"half circle, its end", {{1, 0, 0, 0}, {0, 1, 2.0, 0}, {-1, 0, 0, 0}}, false, {-1, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLine(ShapePolylines[1], c.path);
    // Cleared for each case so that a head computed earlier cannot satisfy the check. Values 0 to
    // 2 belong to the start, 3 to 5 to the end.
    PendingHeads = PendingHeadsState{};
    ComputeTubeHead(c.start);
    const double* got = PendingHeads.values + (c.start ? 0 : 3);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(got[k], c.head[k], 1e-9) << k;
  }
}

TEST_F(Placement, TheCutPlaneThroughThreePointsAndThroughNone) {
  CurrentTool = kShapeCutPlane;
  CurrentShapeSettings.types[kShapeCutPlane].cutPlaneMode = 1;
  ShapeInput.first = {2, 3, 0};
  ShapeInput.second = {3, 3, 0};
  ShapeInput.third = {2, 4, 1};
  ASSERT_TRUE(CreateShapeObject(false));
  const API_Element placed = LastObject();
  // The sides between the points measure 1, sqrt(2) and sqrt(3); the ratio is the longest, from
  // (3,3,0) to (2,4,1). The third point rises 1 over a distance of 1, hence the 45 degrees.
  EXPECT_DOUBLE_EQ(placed.object.xRatio, std::sqrt(3.0));
  EXPECT_NEAR(placed.object.angle, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(placed.object.pos.x, 2.0);
  EXPECT_NEAR(ShapeInput.startAngle, 45.0, 1e-9);
  EXPECT_EQ(CurrentShapeSettings.types[kShapeCutPlane].angle, WorkingShapeSettings.types[kShapeCutPlane].angle);

  // Three points on one line give no plane: nothing is placed and no step is opened.
  const size_t steps = JournalWith("undo open").size();
  const int32_t before = ObjectCount();
  // All three points now have y 3 and z 0. The refusal must come before the undo step is opened,
  // or an empty step would be left behind.
  ShapeInput.third = {5, 3, 0};
  EXPECT_FALSE(CreateShapeObject(false));
  EXPECT_EQ(ObjectCount(), before);
  EXPECT_EQ(JournalWith("undo open").size(), steps);
}

TEST_F(Placement, InThe3DWindowTheObjectJoinsASelectionAndTheViewIsRebuilt) {
  CurrentTool = kShapePrism;
  ShapeInput.inputRadius = 0.5;
  // Placed before the window changes, to serve later as the selected element.
  const API_Element first = PlaceShape(kShapePrism);
  Script("window 3d\n");
  HostCore::PlayScript();
  // Nothing selected: the selection stays empty.
  ASSERT_TRUE(CreateShapeObject(false));
  EXPECT_EQ(ZR_CountSelection(false, 0, false, true, 0), 0);
  EXPECT_FALSE(JournalWith("rebuild").empty());
  // One selected: the new object joins it.
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(1), NoError);
  API_Element selected = first;
  ASSERT_TRUE(ZR_SelectElement(selected, true));
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(4), NoError);
  ASSERT_TRUE(CreateShapeObject(false));
  EXPECT_EQ(ZR_CountSelection(false, 0, false, true, 0), 2);
}

}  // namespace
