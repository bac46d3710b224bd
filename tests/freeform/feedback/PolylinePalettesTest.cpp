// The input and edit palettes of the 3D polyline through the scripted user: the segment kind and the arc
// marker of Line and Arc, where a typed height goes, the end of the input, the edit palette's buttons and
// its close box.
#include <cstring>
#include <string>

#include "common/addon/ToolboxPalette.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_PaletteCloseHandler.h"
#include "freeform/commands/ToolSeams.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "freeform/palettes/PolylinePalettes.h"
#include "host/api/APIElements.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "tests/freeform/FreeFormSession.h"

// The palette's menu texts are the add-on's own; no main palette opens here.
void ToolboxPalette::UpdateMenuTexts() {}

namespace {

// Each test starts with both palette ids, the segment kind and the edit command at zero. They are
// globals, so a value left by one test would otherwise reach the next.
class PolylinePalettes : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the setup would carry on with a session that had failed to start.
    if (HasFatalFailure())
      return;
    AddShapeLibrary();
    InitAllShapeSettings();
    ResetShapeInput();
    // An id of 0 means that the palette is not open, which is also what TearDown and the tests go
    // by.
    InputPaletteId = EditPaletteId = 0;
    PolylineSegmentKind = PolylineEditCommand = 0;
    CurrentTool = kShapePolyline3D;
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave its palette open, so both are closed here,
    // before the base tears the session down.
    if (InputPaletteId != 0)
      DGModelessClose(InputPaletteId);
    if (EditPaletteId != 0)
      DGModelessClose(EditPaletteId);
    FreeFormSession::TearDown();
  }

  // Script only hands over the text; PlayScript then runs it at once, so the effects can be
  // checked on the next line.
  static void Play(const std::string& text) {
    Script(text);
    HostCore::PlayScript();
  }

  // Refills record 0 with n vertices on the parabola y = x * x, so no three of them lie on one
  // line: n = 3 gives (0, 0), (1, 1) and (2, 4). Only the last vertex takes lastMarker, and n = 0
  // leaves the record empty.
  static void AddVertices(int16_t n, double lastMarker = kMarkerVertex) {
    ShapePolyline& line = ShapePolylines[0];
    ClearShapePolyline(line);
    for (int16_t k = 0; k < n; ++k)
      line.vertices[k] = ShapeVertex{static_cast<double>(k), static_cast<double>(k * k), kMarkerVertex, 0.5};
    line.count = n;
    if (n > 0)
      line.vertices[n - 1].marker = lastMarker;
  }

  // The tests compare two readings, so objects that were there before do not matter.
  static int32_t ObjectCount() {
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    return count;
  }
};

TEST_F(PolylinePalettes, TheInputPaletteOpensWithLineAndTheToolsHeight) {
  struct Case {
    bool pick, allAtHeight, heightEnabled;
  };
  // Either flag alone is enough to disable the height field, but the tool's height of 1.25 is
  // still shown in it.
  const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pick) + std::to_string(c.allAtHeight));
    ShapeSettings& record = CurrentShapeSettings.types[kShapePolyline3D];
    record.height = 1.25;
    record.heightFromInput = c.pick;
    record.heightToAllVertices = c.allAtHeight;
    OpenInputPalette();
    const int16_t id = InputPaletteId;
    ASSERT_NE(id, 0);
    // Item 1 is Line and item 2 is Arc: the palette opens with Line pressed, and Arc released and
    // disabled.
    EXPECT_EQ(DGGetItemValLong(id, 1), 1);
    EXPECT_EQ(DGGetItemValLong(id, 2), 0);
    EXPECT_FALSE(DGIsItemEnabled(id, 2));
    char label[16] = {};
    DGGetItemText(id, 4, label, sizeof label);
    EXPECT_STREQ(label, "H:");
    EXPECT_DOUBLE_EQ(DGGetItemValDouble(id, 5), 1.25);
    EXPECT_EQ(DGIsItemEnabled(id, 5), c.heightEnabled);
    EXPECT_EQ(DGGetItemHelpIndex(id, 5), ZR_LanguageOffset + 1);
    OpenInputPalette();  // open already: the same palette
    EXPECT_EQ(InputPaletteId, id);
    // The palette has to be closed within the loop, because opening it again while it is open
    // keeps the same palette and the next case's settings would not be seen.
    Play("palette 32401 close\n");
    EXPECT_EQ(InputPaletteId, 0);
  }
}

TEST_F(PolylinePalettes, LineAndArcSetTheSegmentKindAndTheLastArcMarker) {
  struct Case {
    int16_t kind;
    int16_t item;
    int16_t kindAfter;
    double markerAfter;  // the last vertex's, which carried an arc marker before
  };
  // The marker is cleared in the first row only, where the kind is kSegmentArc. From
  // kSegmentArcChosen, Line takes back the choice but leaves the last vertex as it was.
  const Case cases[] = {
      {kSegmentArc, 1, kSegmentLine, kMarkerVertex},      // Line during an arc clears its marker
      {kSegmentArcChosen, 1, kSegmentLine, kMarkerArcPoint},
      {kSegmentLine, 1, kSegmentLine, kMarkerArcPoint},   // Line again changes nothing
      {kSegmentFirst, 2, kSegmentArcChosen, kMarkerArcPoint},
      {kSegmentArcChosen, 2, kSegmentArcChosen, kMarkerArcPoint},  // Arc twice keeps the choice
      {kSegmentArc, 2, kSegmentArc, kMarkerArcPoint},
  };
  OpenInputPalette();
  ASSERT_NE(InputPaletteId, 0);
  // The palette opens with Arc disabled, so it is enabled by hand for the rows that click item 2.
  DGEnableItem(InputPaletteId, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.item));
    // The record is rebuilt for each case, since a click on Line may have cleared the arc marker
    // in the case before.
    AddVertices(3, kMarkerArcPoint);
    PolylineSegmentKind = c.kind;
    // Both buttons are first set to the opposite of the expected result: for a click on item 1,
    // Line is 0 and Arc is 1. The last two checks therefore cannot pass on a state left over from
    // before.
    DGSetItemValLong(InputPaletteId, 1, c.item == 1 ? 0 : 1);
    DGSetItemValLong(InputPaletteId, 2, c.item == 2 ? 0 : 1);
    Play("palette 32401 click " + std::to_string(c.item) + "\n");
    EXPECT_EQ(PolylineSegmentKind, c.kindAfter);
    EXPECT_EQ(ShapePolylines[0].vertices[2].marker, c.markerAfter);
    EXPECT_EQ(DGGetItemValLong(InputPaletteId, c.item), 1);
    EXPECT_EQ(DGGetItemValLong(InputPaletteId, c.item == 1 ? 2 : 1), 0);
  }
}

TEST_F(PolylinePalettes, ATypedHeightIsKeptAndMovesTheWorkingPlaneWhereItMayBeUsed) {
  struct Case {
    const char* window;
    bool pick;
    int16_t kind;
    bool pointPlane, linePlane;
  };
  // The kind picks the request: kSegmentFirst moves the plane of the point request, the line and
  // arc kinds that of the line request, and kSegmentNone neither. In the 3D window heightFromInput
  // keeps both planes where they are; in plan it does not for the first point.
  const Case cases[] = {
      {"plan", false, kSegmentFirst, true, false},  {"plan", true, kSegmentFirst, true, false},
      {"plan", false, kSegmentLine, false, true},   {"plan", false, kSegmentArc, false, true},
      {"plan", false, kSegmentNone, false, false},  {"3d", false, kSegmentArcChosen, false, true},
      {"3d", true, kSegmentFirst, false, false},    {"3d", true, kSegmentLine, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.pick) + " " + std::to_string(c.kind));
    Play(std::string("window ") + c.window + "\n");
    // The flag is off while the palette opens, because with it on the height field would be
    // disabled. The case's own value is set afterwards.
    CurrentShapeSettings.types[kShapePolyline3D].heightFromInput = false;
    OpenInputPalette();
    ASSERT_NE(InputPaletteId, 0);
    CurrentShapeSettings.types[kShapePolyline3D].heightFromInput = c.pick;
    ResetShapeInput();
    // Both requests are zeroed so that a changePlane set in the case before cannot be taken for
    // this one's.
    std::memset(&ShapeInput.pointRequest, 0, sizeof ShapeInput.pointRequest);
    std::memset(&ShapeInput.lineRequest, 0, sizeof ShapeInput.lineRequest);
    PolylineSegmentKind = c.kind;
    Play("palette 32401 set 5 2.5\n");
    // The typed height is stored in every case, even where no plane moves.
    EXPECT_DOUBLE_EQ(ShapeInput.inputHeight, 2.5);
    EXPECT_EQ(ShapeInput.pointRequest.changePlane, c.pointPlane);
    EXPECT_EQ(ShapeInput.lineRequest.changePlane, c.linePlane);
    // With neither plane expected, the references fall to the line request, but they are then not
    // read.
    const API_Coord3D& origin = c.pointPlane ? ShapeInput.pointRequest.planeOrigin : ShapeInput.lineRequest.planeOrigin;
    const API_Coord3D& normal = c.pointPlane ? ShapeInput.pointRequest.planeNormal : ShapeInput.lineRequest.planeNormal;
    if (c.pointPlane || c.linePlane) {
      EXPECT_EQ(origin.z, 2.5);
      EXPECT_EQ(normal.z, 1.0);
    }
    Play("palette 32401 close\n");
  }
}

TEST_F(PolylinePalettes, FinishingCreatesFromTwoVerticesAndAlwaysClearsAndCloses) {
  const std::string wrong = "Error: the resulting 3D polyline is wrong.";
  const std::string failed = "Error: unable to create object.";
  struct Case {
    int16_t vertices;
    bool cancel;
    double lastMarker;
    int32_t created;
    std::size_t wrongMessages;
  };
  // Two vertices are the fewest that make an object. A single vertex brings the message even on
  // cancel, while an empty record, or three vertices cancelled, end without one.
  const Case cases[] = {
      {0, false, kMarkerVertex, 0, 0}, {1, false, kMarkerVertex, 0, 1}, {1, true, kMarkerVertex, 0, 1},
      {3, true, kMarkerVertex, 0, 0},  {2, false, kMarkerVertex, 1, 0}, {4, false, kMarkerArcPoint, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vertices) + " " + std::to_string(c.cancel));
    OpenInputPalette();
    ASSERT_NE(InputPaletteId, 0);
    AddVertices(c.vertices, c.lastMarker);
    // A kind other than kSegmentNone is set first, so that its reset by the finish can be seen.
    PolylineSegmentKind = kSegmentArc;
    const int32_t objects = ObjectCount();
    // The journal keeps growing over the cases, so the messages are counted before and after the
    // finish.
    const std::size_t wrongBefore = JournalWith(wrong).size(), failedBefore = JournalWith(failed).size();
    FinishPolylineInput(c.cancel);
    EXPECT_EQ(ObjectCount(), objects + c.created);
    EXPECT_EQ(JournalWith(wrong).size(), wrongBefore + c.wrongMessages);
    EXPECT_EQ(JournalWith(failed).size(), failedBefore);
    EXPECT_EQ(ShapePolylines[0].count, 0);
    EXPECT_EQ(PolylineSegmentKind, kSegmentNone);
    EXPECT_EQ(InputPaletteId, 0);
  }
}

TEST_F(PolylinePalettes, TheEditButtonsShowTheRunningModeAndDisableTheOthers) {
  OpenEditPalette();
  const int16_t id = EditPaletteId;
  ASSERT_NE(id, 0);
  // Mode m belongs to items[m - 1]. Item 5 is no mode button, so modes 5 and 6 sit on items 6 and
  // 7.
  const int16_t items[] = {1, 2, 3, 4, 6, 7};
  for (int16_t mode = 0; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    PolylineEditCommand = mode;
    // The same palette goes through all the modes, so each step also shows that the button of the
    // mode before is released.
    UpdateEditPaletteButtons(id);
    for (int16_t m = 1; m <= 6; ++m) {
      const int16_t item = items[m - 1];
      EXPECT_EQ(DGGetItemValLong(id, item), m == mode ? 1 : 0) << item;
      // Mode 0 means that nothing runs: no button is pressed and all six are enabled.
      EXPECT_EQ(DGIsItemEnabled(id, item), mode == 0 || m == mode) << item;
    }
  }
  PolylineEditCommand = 7;  // no mode: the buttons stay as they were
  UpdateEditPaletteButtons(id);
  // The loop ended with mode 6, so its button, item 7, is still the pressed and enabled one.
  EXPECT_EQ(DGGetItemValLong(id, 7), 1);
  EXPECT_TRUE(DGIsItemEnabled(id, 7));
}

TEST_F(PolylinePalettes, AModeButtonRunsItsModeAndPressedAgainStaysPressed) {
  OpenEditPalette();
  ASSERT_NE(EditPaletteId, 0);
  EXPECT_EQ(PolylineEditCommand, 0);
  // Item 6 starts mode 5, as item 5 is not a mode button.
  Play("palette 32402 click 6\n");
  EXPECT_EQ(PolylineEditCommand, 5);
  EXPECT_EQ(DGGetItemValLong(EditPaletteId, 6), 1);
  EXPECT_FALSE(DGIsItemEnabled(EditPaletteId, 1));
  // The mode is already running, so the second click neither ends it nor releases its button.
  Play("palette 32402 click 6\n");
  EXPECT_EQ(PolylineEditCommand, 5);
  EXPECT_EQ(DGGetItemValLong(EditPaletteId, 6), 1);
}

TEST_F(PolylinePalettes, TheEditPalettesCloseBoxCancelsTheInputAndClearsTheFirstTwoRecords) {
  OpenEditPalette();
  ASSERT_NE(EditPaletteId, 0);
  // Three records are filled although two are to be cleared; the third shows where the clearing
  // stops.
  for (int i = 0; i < 3; ++i) {
    ShapePolylines[i].count = 2;
    ShapePolylines[i].vertices[1].x = 4.0;
  }
  PolylineEditCommand = 3;
  const std::size_t cancels = JournalWith("input cancel asked").size();
  // Item -1 stands for the palette's close box.
  Play("palette 32402 click -1\n");
  EXPECT_EQ(JournalWith("input cancel asked").size(), cancels + 1);
  EXPECT_EQ(PolylineEditCommand, 0);
  EXPECT_EQ(ShapePolylines[0].count, 0);
  EXPECT_EQ(ShapePolylines[1].count, 0);
  EXPECT_EQ(ShapePolylines[2].count, 2);
  EXPECT_EQ(EditPaletteId, 0);
}

TEST_F(PolylinePalettes, TheHostsCloseMessageClosesOnlyItsOwnPalette) {
  OpenEditPalette();
  OpenInputPalette();
  ASSERT_NE(EditPaletteId, 0);
  ASSERT_NE(InputPaletteId, 0);
  Play("palette 32402 hide\npalette 32402 close\n");
  EXPECT_EQ(EditPaletteId, 0);
  EXPECT_NE(InputPaletteId, 0);
  // The handler is tied to the variable InputPaletteId and compares it with the id in the message.
  // One that does not match is answered with NoError and closes nothing.
  EXPECT_EQ(ZR_PaletteCloseHandler<InputPaletteId>(InputPaletteId + 1, APIPalMsg_Close, 0), NoError);
  EXPECT_NE(InputPaletteId, 0);
  Play("palette 32401 close\n");
  EXPECT_EQ(InputPaletteId, 0);
}

}  // namespace
