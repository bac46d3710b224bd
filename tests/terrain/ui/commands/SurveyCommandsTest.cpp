// The Point and Outline commands through the palette, the dialogs and the host: survey points placed by
// clicks with what the point palette shows, the selected points edited through the point settings, and an
// outline drawn around them.
#include "tests/terrain/ui/TerrainShellSession.h"

#include "common/elements/ZR_Elements.h"
#include "terrain/model/ElementTag.h"
#include "terrain/tools/SurveyPoints.h"
#include "terrain/ui/palettes/PointPalette.h"

namespace {

// Scripts a user's clicks, palette entries and dialog input, runs Point or Outline on them and
// checks what the host then holds. A script is queued before the command that consumes it, because
// the command runs to its end inside the call. SetUp puts known values into the command manager's
// point settings, new points take theirs from there, and SurveyPoints reads the points back with
// their tags. TearDown closes the palette before the base session is torn down.
class SurveyCommand : public TerrainShellSession {
protected:
  void SetUp() override {
    TerrainShellSession::SetUp();
    PointSettings& settings = TheCommandManager().pointSettings;
    settings.pen2D = 3;
    settings.layer = 1;
    settings.code = "PT";
    settings.nextNumber = 7;
    settings.elevation = 12.5;
    TheCommandManager().outlineSettings.layer = 1;
  }
  void TearDown() override {
    ThePointPalette.Close();
    TerrainShellSession::TearDown();
  }

  // A survey point as the project holds it.
  struct Survey {
    API_Element element;
    std::string code;
    int32_t number;
    double level;
  };
  // Walks the host's hotspots by their 1-based index and keeps those whose header carries a survey
  // tag, so plain hotspots are skipped. Each call reads the project afresh, and a list taken
  // earlier does not follow later edits.
  static std::vector<Survey> SurveyPoints() {
    std::vector<Survey> points;
    int32_t count = 0;
    EXPECT_EQ(HostElementGetCount(APIElem::Hotspot, &count), NoError);
    for (int32_t index = 1; index <= count; ++index) {
      API_Element element{};
      ElementTag tag;
      if (ZR_GetElementByIndex(&element, APIElem::Hotspot, index) != NoError ||
          !ReadSurveyPointTag(element.header, tag))
        continue;
      points.push_back({element, tag.code.GetText(), tag.number, tag.level});
    }
    return points;
  }
  // Counts the undo steps opened so far by counting their lines in the host's journal.
  static std::size_t Steps() { return JournalWith("undo open \"External command\"").size(); }
};

TEST_F(SurveyCommand, ClicksPlaceNumberedSurveyPointsUntilTheUserCancels) {
  // The highest number of five digits, so the next point has to wrap: 99999, then 0, then 1, which
  // leaves 2 as the next number.
  TheCommandManager().pointSettings.nextNumber = 99999;
  // The user types a code into the palette before the second click.
  Script("click 1 2\npalette 32401 text 2 \"TREE\"\nclick 5 6\nclick 9 10\ncancel\n");
  TheCommandManager().Point();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_TRUE(DGHost::Alerts().empty());
  const std::vector<Survey> points = SurveyPoints();
  ASSERT_EQ(points.size(), 3u);
  const int32_t numbers[] = {99999, 0, 1};
  // The code typed before the second click also holds for the third, as the palette keeps its text
  // between clicks.
  const char* codes[] = {"PT", "TREE", "TREE"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(points[i].number, numbers[i]) << i;
    EXPECT_EQ(points[i].code, codes[i]) << i;
    EXPECT_EQ(points[i].level, 12.5) << i;
    EXPECT_EQ(points[i].element.header.layer, 1) << i;
    EXPECT_EQ(points[i].element.hotspot.pen, 3) << i;
  }
  EXPECT_EQ(points[2].element.hotspot.pos.x, 9.0);
  // One undo step for each point, so the user can take them back singly.
  EXPECT_EQ(Steps(), 3u);
  EXPECT_EQ(TheCommandManager().pointSettings.nextNumber, 2);
  EXPECT_EQ(ThePointPalette.dialogId, 0);
  EXPECT_EQ(DGHost::FindOpenDialogOfResource(32401), 0);
}

TEST_F(SurveyCommand, AClickOnASurveyPointIsRefusedAndAFailedInputEndsWith12) {
  Script("click 1 2\nclick 1 2\nbadpoint\n");
  // The refused second click does not end the command: it goes on to the next input, and that one
  // fails.
  TheCommandManager().Point();
  EXPECT_EQ(TerrainLastStatus, 12);
  ASSERT_EQ(DGHost::Alerts().size(), 2u);
  EXPECT_EQ(DGHost::Alerts()[0].largeText,
            "The point is already present in the position indicated. Define a different position.");
  EXPECT_EQ(DGHost::Alerts()[1].largeText, "Error specifying point.");
  EXPECT_EQ(SurveyPoints().size(), 1u);
  EXPECT_EQ(DGHost::FindOpenDialogOfResource(32401), 0);  // closed before the message
}

TEST_F(SurveyCommand, EditingSelectedPointsWritesOnlyTheChangedAltitude) {
  Script("click 1 2\nclick 5 6\ncancel\n");
  TheCommandManager().Point();
  std::vector<Survey> before = SurveyPoints();
  ASSERT_EQ(before.size(), 2u);
  // Point edits instead of placing when survey points are selected, so both points are put into
  // the host's selection first.
  ZR_List<API_Element> selection;
  for (const Survey& point : before)
    selection.Insert(point.element, -1);
  GSHandle neigs = nullptr;
  ASSERT_TRUE(ZR_ElementsToNeigs(selection, &neigs));
  ASSERT_EQ(HostSelectionSet(neigs, selection.GetCount(), true), NoError);
  // The handle is needed just for the selection call and is released here by the test.
  BMKillHandle(&neigs);

  Script("dialog 32508 click 1\n");  // nothing changed: nothing written
  TheCommandManager().Point();
  EXPECT_EQ(TerrainLastStatus, 0);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_EQ(SurveyPoints()[i].level, 12.5) << i;
  EXPECT_TRUE(HostCore::JournalContains("dialog 32508 item 11 edit \"00007\""));  // the first point's number

  // Runs on the same selection as before. The dialog shows the first point's values, yet its
  // number 7 must not reach the second point, which has 8.
  Script("dialog 32508 set 8 4.25 click 1\n");
  TheCommandManager().Point();
  EXPECT_EQ(TerrainLastStatus, 0);
  const std::vector<Survey> after = SurveyPoints();
  ASSERT_EQ(after.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(after[i].level, 4.25) << i;
    // Compared index by index, which relies on the host listing the points in the same order after
    // the edit.
    EXPECT_EQ(after[i].number, before[i].number) << i;
    EXPECT_EQ(after[i].code, before[i].code) << i;
    EXPECT_EQ(after[i].element.hotspot.pen, before[i].element.hotspot.pen) << i;
    EXPECT_EQ(after[i].element.header.layer, before[i].element.header.layer) << i;
  }
}

TEST_F(SurveyCommand, ARectangleDrawnAroundFourPointsBecomesASelectedOutline) {
  Script("click 0 0\nclick 0 6\nclick 10 6\nclick 10 0\ncancel\n");
  TheCommandManager().Point();
  ASSERT_EQ(SurveyPoints().size(), 4u);
  // With nothing selected, Outline starts a new outline rather than editing one.
  ASSERT_EQ(ZR_DeselectAll(), NoError);
  // The rectangular type is chosen in the dialog, then the rectangle is drawn.
  Script("dialog 32502 click 9 click 1\nclick -1 -1\nclick 11 7\n");
  TheCommandManager().Outline();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_TRUE(DGHost::Alerts().empty());
  ZR_List<API_Element> fills;
  ASSERT_TRUE(ZR_ReadSelectedElements(fills, true, APIElem::Fill, false, false, 0));
  ASSERT_EQ(fills.GetCount(), 1);
  ElementTag tag;
  EXPECT_TRUE(tag.ReadFromHead(3, fills[0].header));
  // Four corners, and the first one repeated to close the polygon.
  EXPECT_EQ(fills[0].hatch.poly.nCoords, 5);

  // Outline again with the outline selected edits it: the type can no longer be chosen.
  Script("dialog 32502 click 1\n");
  TheCommandManager().Outline();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_FALSE(DGHost::LastClosedDialog(32502)->Item(9).enabled);
}

}  // namespace
