// Survey points: placed by clicks with the palette's values, edited through the dialog field by field,
// and kept consistent after the user's own copies, drags and deletions.
#include <gtest/gtest.h>

#include <cstring>

#include "host/core/plan/PlanDrawing.h"
#include "tests/terrain/tools/ToolsSession.h"
#include "terrain/tools/SurveyPoints.h"

namespace {

// Tests the point tool in two ways. Insertion and editing run PointTool directly with a scripted
// palette and dialog, which supply the answers and record the calls made to them. The last tests
// instead play user actions such as copy, drag and delete, and check how points and constraint
// lines react. Both ways share the manager's point settings, whose next number moves on as points
// are made or copied.
class SurveyPoints : public ToolsSession {
protected:
  // Runs the insertion with the palette showing the code, number and altitude.
  int32_t Insert(const std::string& clicks, const char* code, int32_t number, double altitude) {
    // The palette starts from the current settings, so pen and layer keep their values and only
    // the three fields below differ.
    ui.palette = manager.pointSettings;
    ui.palette.code = code;
    ui.palette.nextNumber = number;
    ui.palette.elevation = altitude;
    Script(clicks);
    PointTool tool(manager, &ui);
    return tool.InsertPoints();
  }

  // The tool receives only a pointer to this, so the recorded calls can still be read after the
  // tool is gone.
  ScriptedPointUi ui;
};

// Numbers run up to 99999 and then start again at 0, so three points from 99998 get 99998, 99999
// and 0, and 1 is next.
TEST_F(SurveyPoints, ClicksMakeTaggedHotspotsOneUndoStepEachAndTheNumbersWrap) {
  ASSERT_EQ(Insert("click 1 1\nclick 5 1\nclick 9 2\ncancel\n", "PT", 99998, 12.5), 0);
  const std::vector<API_Element> points = Live(APIElem::Hotspot);
  ASSERT_EQ(points.size(), 3u);
  const int32_t numbers[] = {99998, 99999, 0};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ElementTag tag = PointTag(points[i]);
    EXPECT_STREQ(tag.code.GetText(), "PT");
    EXPECT_EQ(tag.number, numbers[i]);
    EXPECT_DOUBLE_EQ(tag.level, 12.5);
    EXPECT_EQ(points[i].hotspot.pen, 3);
    EXPECT_EQ(points[i].hotspot.height, 0.0);
    EXPECT_TRUE(HostCore::ElementDatabase::Instance().IsObserved(points[i].header.guid));
  }
  EXPECT_EQ(points[2].hotspot.pos.x, 9.0);
  EXPECT_EQ(points[2].hotspot.pos.y, 2.0);
  EXPECT_EQ(manager.pointSettings.nextNumber, 1);
  Play("undo\n");  // one step per point
  EXPECT_EQ(Live(APIElem::Hotspot).size(), 2u);
  // The palette is read before each point and filled with the next number after it. The cancelled
  // fourth input adds neither a read nor a fill, only the close.
  const std::vector<std::string> calls = {"open 1", "read", "fill 99999", "read", "fill 0", "read", "fill 1", "close"};
  EXPECT_EQ(ui.calls, calls);
}

// The message does not end the insertion, so the script still needs its cancel, and the result is
// 0.
TEST_F(SurveyPoints, AClickOnASurveyPointShowsMessage31AndCreatesNothing) {
  SurveyPoint(4, 4, "A", 1, 0.0);
  ASSERT_EQ(Insert("click 4 4\ncancel\n", "A", 2, 0.0), 0);
  EXPECT_EQ(Live(APIElem::Hotspot).size(), 1u);
  EXPECT_EQ(JournalWith("already present in the position indicated").size(), 1u);
  EXPECT_FALSE(SelfEditFlag);  // no point was made
}

// The point made before the failure stays in place; the error stops the insertion without taking
// back earlier steps.
TEST_F(SurveyPoints, AFailedInputClosesThePaletteAndReports12) {
  ASSERT_EQ(Insert("click 1 1\nbadpoint\n", "A", 5, 0.0), 12);
  EXPECT_EQ(Live(APIElem::Hotspot).size(), 1u);
  EXPECT_EQ(ui.calls.back(), "close");
}

// The dialog answer differs from both points in pen, layer, code, number and altitude, but only
// the altitude is marked as changed. The change marks, not the values, decide what is written, so
// each point keeps its own code and number.
TEST_F(SurveyPoints, EditingOnlyTheAltitudeRewritesTheAltitudeAndNothingElse) {
  const API_Element a = SurveyPoint(0, 0, "A", 7, 1.0);
  const API_Element b = SurveyPoint(5, 0, "B", 8, 2.0);
  ZR_List<API_Element> selected;
  selected.Insert(a, -1);
  selected.Insert(b, -1);
  ui.dialogAnswer = manager.pointSettings;
  ui.dialogAnswer.pen2D = 40;
  ui.dialogAnswer.layer = 2;
  ui.dialogAnswer.code = "Z";
  ui.dialogAnswer.nextNumber = 99;
  ui.dialogAnswer.elevation = 33.25;
  ui.dialogChanges[PointChange::Altitude] = 1;
  PointTool tool(manager, &ui);
  ASSERT_EQ(tool.EditSelected(selected), 0);
  EXPECT_EQ(ui.calls.front(), "dialog 7");  // the dialog starts from the first point
  const char* codes[] = {"A", "B"};
  const int32_t numbers[] = {7, 8};
  for (int i = 0; i < 2; ++i) {
    const API_Element now = Live(APIElem::Hotspot)[static_cast<std::size_t>(i)];
    const ElementTag tag = PointTag(now);
    EXPECT_DOUBLE_EQ(tag.level, 33.25);
    EXPECT_STREQ(tag.code.GetText(), codes[i]);
    EXPECT_EQ(tag.number, numbers[i]);
    EXPECT_EQ(now.hotspot.pen, 3);
    EXPECT_EQ(now.header.layer, 1);
  }
  EXPECT_FALSE(JournalWith("rebuild 0").empty());
}

// In the first pass the dialog is accepted but no field is marked as changed; in the second it is
// cancelled. The altitude of 50 must be ignored both times.
TEST_F(SurveyPoints, OkWithoutAChangeOrCancelChangesNothing) {
  const API_Element a = SurveyPoint(0, 0, "A", 7, 1.0);
  ZR_List<API_Element> selected;
  selected.Insert(a, -1);
  for (bool ok : {true, false}) {
    ui.dialogOk = ok;
    ui.dialogAnswer = manager.pointSettings;
    ui.dialogAnswer.elevation = 50.0;
    const int64_t stamp = Live(APIElem::Hotspot)[0].header.headerValue;
    PointTool tool(manager, &ui);
    EXPECT_EQ(tool.EditSelected(selected), 0);
    EXPECT_EQ(Live(APIElem::Hotspot)[0].header.headerValue, stamp);
    EXPECT_DOUBLE_EQ(PointTag(Live(APIElem::Hotspot)[0]).level, 1.0);
  }
}

// The copy that falls on its original is removed without using up a number: the next copy still
// gets 99999, after which the counter wraps to 0. A renumbered copy takes code and number from the
// settings but keeps the altitude of its original.
TEST_F(SurveyPoints, ACopyOntoItsOwnPlaceGoesAndACopyElsewhereIsRenumbered) {
  const API_Element a = SurveyPoint(2, 2, "A", 7, 4.5);
  manager.pointSettings.code = "NEW";
  manager.pointSettings.nextNumber = 99999;
  Select({a});
  Play("copy 0 0\n");
  EXPECT_EQ(Live(APIElem::Hotspot).size(), 1u);
  Select({a});
  Play("copy 3 0\n");
  const std::vector<API_Element> points = Live(APIElem::Hotspot);
  ASSERT_EQ(points.size(), 2u);
  const API_Element& copy = points.back();
  EXPECT_EQ(copy.hotspot.pos.x, 5.0);
  const ElementTag tag = PointTag(copy);
  EXPECT_STREQ(tag.code.GetText(), "NEW");
  EXPECT_EQ(tag.number, 99999);
  EXPECT_DOUBLE_EQ(tag.level, 4.5);
  EXPECT_EQ(manager.pointSettings.nextNumber, 0);
  EXPECT_EQ(PointTag(points.front()).number, 7);  // the original keeps its number
}

// Drag values are offsets: (10, 0) takes the first point exactly onto the second, which is
// refused, while (2, -1) takes the second to (12, -1). Both lines have an end there, so one
// follows with its end and the other with its start.
TEST_F(SurveyPoints, APointDraggedOntoAnotherGoesBackAndLinesFollowOrGoWithTheirPoints) {
  const API_Element a = SurveyPoint(0, 0, "A", 1, 0.0);
  const API_Element b = SurveyPoint(10, 0, "A", 2, 0.0);
  const API_Element c = SurveyPoint(10, 10, "A", 3, 0.0);
  const API_Element ab = ConstraintLine({0, 0}, {10, 0});
  const API_Element bc = ConstraintLine({10, 0}, {10, 10});
  // Onto another point: back where it was, its lines untouched.
  Select({a});
  Play("drag 10 0\n");
  EXPECT_EQ(Live(APIElem::Hotspot)[0].hotspot.pos.x, 0.0);
  EXPECT_EQ(Live(APIElem::Line)[0].line.begC.x, 0.0);
  // Elsewhere: the lines that end on it follow, the other stays.
  Select({b});
  Play("drag 2 -1\n");
  std::vector<API_Element> lines = Live(APIElem::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].line.begC.x, 0.0);
  EXPECT_EQ(lines[0].line.endC.x, 12.0);
  EXPECT_EQ(lines[0].line.endC.y, -1.0);
  EXPECT_EQ(lines[1].line.begC.x, 12.0);
  EXPECT_EQ(lines[1].line.endC.y, 10.0);
  // Deleted: its lines go with it.
  Select({c});
  Play("delete\n");
  lines = Live(APIElem::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(ZR_GuidsEqual(lines[0].header.guid, ab.header.guid));
  (void)bc;
}

// The label shows the number without padding, 12 and not 00012, unlike the codes of spot heights.
TEST_F(SurveyPoints, ThePlanLabelsAPointWithItsCodeNumberAndAltitude) {
  SurveyPoint(3, 4, "PT", 12, 101.5);
  const std::string svg = HostCore::DrawPlanSvg();
  EXPECT_NE(svg.find(">PT 12 101.5</text>"), std::string::npos) << svg;
}

}  // namespace
