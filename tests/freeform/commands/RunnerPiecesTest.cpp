// Pieces of the tool runner and the placement run in process: the input error report, the sources each
// tool deletes, and the modification route on selected objects of the tool's type.
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "freeform/commands/ToolRunner.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/placement/ShapePlacement.h"
#include "host/api/APIErrors.h"
#include "host/core/HostCore.h"
#include "host/glue/HostCalls.h"
#include "tests/freeform/FreeFormSession.h"

namespace {

// Calls single steps of the tool runner directly and then the runner itself, and reads the outcome
// from the journal, the fills still readable and the settings records. Each test shares the global
// polyline records, CurrentTool and DeleteSourceSwitch with the code it runs, so it sets them
// again before the call. Elements and journal lines pile up within a test, which is why results
// are compared with a count taken just before the step.
class RunnerPieces : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    if (HasFatalFailure())
      return;
    AddShapeLibrary();
    InitAllShapeSettings();
  }
  static API_Elem_Head Fill(double x) {
    Script("draw fill " + std::to_string(x) + " 0 " + std::to_string(x + 1) + " 0 " + std::to_string(x + 1) + " 1\n");
    HostCore::PlayScript();
    int32_t count = 0;
    HostElementGetCount(APIElem::Fill, &count);
    API_Element element{};
    element.header.typeID = APIElem::Fill;
    element.header.index = count;
    EXPECT_EQ(HostElementGet(&element), NoError);
    return element.header;
  }
  static int32_t LiveFills() {
    int32_t count = 0, live = 0;
    HostElementGetCount(APIElem::Fill, &count);
    // An index counts as live only if the host can still read the element there, so a deleted fill
    // drops out whatever the count says.
    for (int32_t index = 1; index <= count; ++index) {
      API_Element element{};
      element.header.typeID = APIElem::Fill;
      element.header.index = index;
      live += HostElementGet(&element) == NoError;
    }
    return live;
  }
};

TEST_F(RunnerPieces, AFailedInputIsReportedByItsCode) {
  struct Case {
    GSErrCode code;
    const char* alert;  // "" for none
  };
  const Case cases[] = {
      {APIERR_CANCEL, ""},
      {APIERR_BADPOINT, "Warning: bad point of view."},
      {static_cast<GSErrCode>(0x81060001), "Error: an error is occurred during a graphic entity specification."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::size_t before = JournalWith("alert").size();
    ReportInputError(&c.code);
    const std::vector<std::string> alerts = JournalWith("alert");
    if (*c.alert == 0) {
      EXPECT_EQ(alerts.size(), before);
    } else {
      // This stops the test before back() could be called on an empty list.
      ASSERT_EQ(alerts.size(), before + 1);
      EXPECT_NE(alerts.back().find(c.alert), std::string::npos) << alerts.back();
    }
  }
}

TEST_F(RunnerPieces, EachToolDeletesItsOwnSourcesAndTheSwitchIsSpent) {
  struct Case {
    const char* name;
    int16_t tool;
    bool placedCopy;
    // One number is put into all the section and kind fields, and the tool decides which of them
    // matters: 5 makes a sweep delete two fills instead of one, while 1 makes a pyramid delete its
    // one base fill.
    int16_t profile;  // the pyramid's, spiral's or sweep's section, the hole's type
    int32_t deleted;  // of the four records' fills
  };
  const Case cases[] = {
      {"prism", kShapePrism, false, 0, 0},
      {"regular pyramid", kShapePyramid, false, 0, 0},
      {"pyramid over a fill", kShapePyramid, false, 1, 1},
      {"extrusion", kShapeExtrusion, false, 0, 1},
      {"ruled", kShapeRuled, false, 0, 2},
      {"spiral of its own section", kShapeSpiral, false, 0, 0},
      {"spiral of a fill", kShapeSpiral, false, 5, 1},
      {"sweep of its own section", kShapeSweep, false, 0, 1},
      {"sweep of a fill", kShapeSweep, false, 5, 2},
      {"Coons surface", kShapeCoonsSurface, false, 0, 4},
      {"3D polyline", kShapePolyline3D, false, 0, 1},
      {"3D polyline placed as a copy", kShapePolyline3D, true, 0, 0},
      {"circular hole", kShapeCutHole, false, 0, 0},
      {"hole of a fill", kShapeCutHole, false, 2, 1},
      {"cut plane", kShapeCutPlane, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t k = 0; k < 4; ++k) {
      // Cleared first so that nothing of the previous case stays in the record; the fills stand 3
      // apart, at x 0, 3, 6 and 9, and are 1 wide, so they do not overlap.
      ClearShapePolyline(ShapePolylines[k]);
      ShapePolylines[k].head = Fill(3.0 * k);
    }
    // Taken after the four new fills are drawn, since those that earlier cases left alive are
    // counted too.
    const int32_t before = LiveFills();
    CurrentTool = c.tool;
    // A copy, so the kinds set below do not reach the tool's own record.
    ShapeSettings settings = CurrentShapeSettings.types[c.tool];
    settings.pyramidProfile = c.profile;
    settings.spiralSection = settings.sweepSection = c.profile;
    settings.holeType = c.profile;
    // Switched on anew for each case, because the call turns it off even when it deletes nothing,
    // as for the prism.
    DeleteSourceSwitch = true;
    GSErrCode status = NoError;
    DeleteSourceElements(settings, c.placedCopy, status);
    EXPECT_EQ(status, NoError);
    EXPECT_EQ(before - LiveFills(), c.deleted);
    EXPECT_FALSE(DeleteSourceSwitch);
  }
}

TEST_F(RunnerPieces, SelectedObjectsOfTheToolOpenTheDialogOnTheLastOnesSettings) {
  PlaceShape(kShapePrism, [](ZR_ParamAccessor& p) { p.SetDouble("lati", 5); });
  PlaceShape(kShapePrism, [](ZR_ParamAccessor& p) { p.SetDouble("lati", 7); });
  // The fill is selected too but is no prism, which gives three selected and two editable.
  Fill(10);
  Script("select all\n");
  HostCore::PlayScript();
  CurrentTool = kShapePrism;
  const std::size_t created = JournalWith("element created").size();
  Script("dialog 32502 click 1\n");
  RunTool();
  // Item 8 shows 7 and not 5, so the prism placed last supplies the settings.
  EXPECT_FALSE(JournalWith("dialog 32503 item 8 integer 7").empty());
  EXPECT_FALSE(JournalWith("Selected: 3  Editable: 2").empty());
  // The modification changes the selected objects only: the tool's own settings stay.
  EXPECT_EQ(CurrentShapeSettings.types[kShapePrism].divisions, 8);
  // OK on selected objects changes them in place, so no element may be added.
  EXPECT_EQ(JournalWith("element created").size(), created);
}

}  // namespace
