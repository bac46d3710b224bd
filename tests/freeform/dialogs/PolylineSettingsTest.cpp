// The 3D polyline's settings dialog: how the vertices take the height by window and selection, the
// pick button, the pens and the layer.
#include "tests/freeform/dialogs/DialogSession.h"

#include "freeform/model/ShapeTypes.h"

namespace {

// Plays scripted steps through the 3D polyline's dialog and checks its pages and the working
// records afterwards. The window and the selection counts are set before the dialog opens, since
// they decide which items can be used. Fields take effect on OK: the steps change the pages, OK
// brings the values into the working records, and Cancel leaves these as they were. Watch records
// the geometry page after each step, while Closed gives a page's last state. The two constants are
// the resource numbers of the geometry and attribute pages, which the scripts repeat as text.
constexpr int16_t kGeometry = 32529, kAttributes = 32530;

class PolylineSettings : public DialogSession {
protected:
  void SetUp() override {
    DialogSession::SetUp();
    UseTool(kShapePolyline3D);
  }
};

TEST_F(PolylineSettings, HowTheVerticesTakeTheHeight) {
  struct Case {
    const char* name;
    int32_t window;
    int32_t elements, objects;
    const char* steps;
    // as it opened: the pick button and the two toggles enabled, the toggle on
    bool pickEnabled, allEnabled, firstEnabled, allOn;
    // The record after OK: the height given to all vertices, the height option of item 10, and the
    // height to be picked. When it is picked, the typed 4 is not read and the height stays 0.
    bool all, first, picked;
    double height;
  };
  const Case cases[] = {
      {"drawn on the plan", APIWind::FloorPlan, 0, 0, "page 32529 set 6 2.5", false, true, true, true, true, false, false, 2.5},
      {"drawn in 3D, one by one", APIWind::ThreeD, 0, 0, "page 32529 click 10 page 32529 set 6 1.5", true, true, true,
       true, false, true, false, 1.5},
      {"drawn in 3D, picked", APIWind::ThreeD, 0, 0, "page 32529 set 6 4 page 32529 click 7", true, true, true, true,
       false, false, true, 0.0},
      {"made from the selection", APIWind::FloorPlan, 2, 0, "page 32529 set 6 1", false, false, false, false, false,
       false, false, 1.0},
      // Changing polylines, the toggle simply toggles.
      {"polylines changed", APIWind::FloorPlan, 2, 2, "page 32529 click 8 page 32529 set 6 3", false, true, false, false,
       true, false, false, 3.0},
      {"polylines changed, toggled back", APIWind::ThreeD, 2, 2, "page 32529 click 8 page 32529 click 8", false, true,
       false, false, false, false, false, 0.0},
      {"section window", APIWind::Section, 2, 0, "page 32529 set 4 30", false, false, false, false, true, false, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(c.window);
    // Puts back the defaults, so toggles and heights stored by the previous case do not carry
    // over.
    UseTool(kShapePolyline3D);
    SelectedElementCount = c.elements;
    SelectedShapeCount = c.objects;
    Watch(kGeometry);
    EXPECT_EQ(RunPolylineSettings(std::string("dialog 32528 ") + c.steps + " click 1\n"), DG_OK);
    ASSERT_FALSE(Seen().empty());
    // States are recorded after a step, not before it, so this is the page after the first step;
    // that step does not alter whether the three items compared below are enabled.
    const DGHost::DialogState& opened = Seen().front();
    EXPECT_EQ(opened.Item(7).enabled, c.pickEnabled);
    EXPECT_EQ(opened.Item(8).enabled, c.allEnabled);
    EXPECT_EQ(opened.Item(10).enabled, c.firstEnabled);
    const ShapeSettings& r = Working();
    EXPECT_EQ(r.heightToAllVertices, c.all);
    EXPECT_EQ(r.polylineOption, c.first);
    EXPECT_EQ(r.heightFromInput, c.picked);
    EXPECT_DOUBLE_EQ(r.height, c.height);
    // The dialog must let go of the record it worked on once it has closed.
    EXPECT_EQ(ToolSettingsRecord, nullptr);
  }
}

TEST_F(PolylineSettings, ASectionWindowHidesTheHeightAndLayerItems) {
  Window(APIWind::Section);
  RunPolylineSettings("dialog 32528 click 2\n");
  const DGHost::DialogState page = Closed(kGeometry);
  // Item 4, the arc resolution, is the one field tested here that a section still offers.
  for (int16_t item = 5; item <= 12; ++item)
    EXPECT_FALSE(page.Item(item).visible) << item;
  EXPECT_TRUE(page.Item(4).visible);
  const DGHost::DialogState frame = Closed(kPolylineSettingsDialog);
  EXPECT_EQ(frame.title, "Quorvale Tool Settings");
  EXPECT_EQ(frame.Item(2).text, "Cancel");
  EXPECT_EQ(frame.Item(10).value, 1);
  EXPECT_EQ(frame.width, 380);
  EXPECT_EQ(frame.height, 230);
}

TEST_F(PolylineSettings, TheHeightPairFollowsItsPickButton) {
  Window(APIWind::ThreeD);
  Watch(kGeometry);
  RunPolylineSettings("dialog 32528 page 32529 click 7 page 32529 click 7 click 2\n");
  // Three steps give two states, because the closing click leaves no open page to record. The
  // first click on the pick button disables the height and its label, the second gives them back.
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_FALSE(Seen()[0].Item(6).enabled);
  EXPECT_FALSE(Seen()[0].Item(5).enabled);
  EXPECT_TRUE(Seen()[1].Item(6).enabled);
}

TEST_F(PolylineSettings, PenNumbersAndPenControlsStayEqual) {
  struct Case {
    const char* steps;
    // The values after OK for both pens; a pen the steps leave alone keeps its default, so setting
    // only pen to 12 leaves pen3D at 7, and setting only pen3D to 40 leaves pen at 99.
    int16_t pen, pen3D;
  };
  const Case cases[] = {
      {"page 32530 set 5 12", 12, 7},
      {"page 32530 set 9 40", 99, 40},
      {"page 32530 set 6 3 page 32530 set 8 5", 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    UseTool(kShapePolyline3D);
    // Item 7 of the frame turns to the attribute page, which is why its item 10 ends at 2 and not
    // at the 1 it opens with.
    EXPECT_EQ(RunPolylineSettings(std::string("dialog 32528 click 7 ") + c.steps + " click 1\n"), DG_OK);
    const DGHost::DialogState page = Closed(kAttributes);
    // Items 5 and 6 show one pen and items 8 and 9 the other, so a value set through either item
    // of a pair has to appear in its partner.
    EXPECT_EQ(page.Item(5).value, c.pen);
    EXPECT_EQ(page.Item(6).value, c.pen);
    EXPECT_EQ(page.Item(8).value, c.pen3D);
    EXPECT_EQ(page.Item(9).value, c.pen3D);
    EXPECT_EQ(WorkingShapeSettings.common.pen, c.pen);
    EXPECT_EQ(WorkingShapeSettings.common.pen3D, c.pen3D);
    EXPECT_EQ(Closed(kPolylineSettingsDialog).Item(10).value, 2);
  }
  // The line type and the layer come from their controls.
  UseTool(kShapePolyline3D);
  // The steps reach items of both pages without turning from one to the other, and a single OK
  // stores them all.
  RunPolylineSettings("dialog 32528 page 32530 set 3 4 page 32529 set 12 1 page 32529 set 4 48 click 1\n");
  EXPECT_EQ(WorkingShapeSettings.common.lineType, 4);
  EXPECT_EQ(WorkingShapeSettings.common.layer, 1);
  EXPECT_EQ(Working().arcResolution, 48);
  EXPECT_EQ(Closed(kAttributes).Item(3).attributeControl, 15);
  EXPECT_EQ(Closed(kGeometry).Item(12).attributeControl, 12);
}

TEST_F(PolylineSettings, CancelKeepsTheRecords) {
  const ShapeSettingsSet before = WorkingShapeSettings;
  // The steps change the height, an option toggle, the page shown and a pen, so an edit stored too
  // early on either page would show in the comparison.
  EXPECT_EQ(RunPolylineSettings("dialog 32528 page 32529 set 6 5 page 32529 click 10 click 7 page 32530 set 5 3 click 2\n"),
            DG_CANCEL);
  EXPECT_EQ(std::memcmp(&before, &WorkingShapeSettings, sizeof(before)), 0);
  EXPECT_EQ(ToolSettingsRecord, nullptr);
}

}  // namespace
