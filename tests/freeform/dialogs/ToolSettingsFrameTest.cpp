// The tool settings dialog's frame: its texts and header, the category buttons and the page each one
// shows, the elevation pair, the delete-source switch, the layer check on OK and what OK and Cancel keep.
#include "tests/freeform/dialogs/DialogSession.h"

#include "common/elements/ZR_Attributes.h"
#include "freeform/model/ShapeTypes.h"
#include "host/api/APIAttributes.h"

namespace {

// The tests choose a tool, fill the working records, run the settings dialog from a script and
// check what its controls showed and what the records hold afterwards. The frame is dialog 32502
// and each page has its own number; click 1 is OK and click 2 is Cancel. Values go from the
// working records into the controls on opening and return on OK, though a few actions on a page
// take effect at once. Watch has to come before the run for Seen to hold the frame's states, one
// for each step that leaves it open, and Closed gives the final one.
constexpr int16_t kFrame = kToolSettingsDialog;

class ToolSettingsFrame : public DialogSession {};

TEST_F(ToolSettingsFrame, ShowsTheTitleTextsAndTheSelectionHeader) {
  struct Case {
    int32_t selected, editable;
    const char* header;
  };
  // With nothing selected the header is empty rather than a pair of zeros, but a selection without
  // editable objects still shows its "Editable: 0".
  for (const Case& c : {Case{3, 2, "Selected: 3  Editable: 2"}, Case{0, 0, ""}, Case{1, 0, "Selected: 1  Editable: 0"}}) {
    SCOPED_TRACE(c.header);
    UseTool(kShapePrism);
    SelectedElementCount = c.selected;
    SelectedShapeCount = c.editable;
    EXPECT_EQ(RunToolSettings("dialog 32502 click 2\n"), DG_CANCEL);
    const DGHost::DialogState frame = Closed(kFrame);
    EXPECT_EQ(frame.Item(3).text, c.header);
    EXPECT_EQ(frame.title, "Quorvale Tool Settings");
    EXPECT_EQ(frame.Item(2).text, "Cancel");
    EXPECT_EQ(frame.Item(15).text, "to current\r\nstory:");
    EXPECT_EQ(frame.Item(18).text, "to project\r\nzero:");
    EXPECT_EQ(frame.Item(31).text, "Delete selected entities");
    // Items 23 and 29 are the attribute controls that the later tests use for the material and the
    // layer.
    EXPECT_EQ(frame.Item(23).attributeControl, 11);
    EXPECT_EQ(frame.Item(29).attributeControl, 12);
    EXPECT_EQ(frame.width, 554);
    EXPECT_EQ(frame.height, 364);
  }
}

// Which categories a type has and the page each category button shows.
TEST_F(ToolSettingsFrame, CategoryButtonsShowTheTypesPages) {
  struct Case {
    const char* name;
    int16_t tool;
    std::vector<int16_t> disabled;  // category buttons
    std::vector<std::pair<int16_t, int32_t>> pages;  // button clicked -> page shown
  };
  // The same button can lead to different pages: button 8 shows page 16 for a prism, 17 for a
  // pyramid and 18 for an extrusion, and button 10 shows 21 or 22. The pyramid's clicks end on
  // button 6, which checks the way back to the first page as well.
  const Case cases[] = {
      {"prism", kShapePrism, {}, {{6, 1}, {7, 15}, {8, 16}, {9, 19}, {10, 21}}},
      {"pyramid", kShapePyramid, {}, {{8, 17}, {9, 19}, {10, 21}, {6, 1}}},
      {"sphere", kShapeSphere, {8, 10}, {{6, 2}, {9, 20}, {7, 15}}},
      {"3D text", kShapeText3D, {8, 9, 10}, {{6, 3}, {7, 15}}},
      {"extrusion", kShapeExtrusion, {9}, {{6, 4}, {8, 18}, {10, 22}}},
      {"bend", kShapeBend, {8, 9}, {{6, 7}, {10, 22}}},
      {"spiral", kShapeSpiral, {8, 9}, {{6, 9}, {10, 21}}},
      {"Coons surface", kShapeCoonsSurface, {8, 9}, {{6, 12}, {10, 21}}},
      {"cut hole", kShapeCutHole, {8, 9, 10}, {{6, 13}, {7, 15}}},
      {"cut plane", kShapeCutPlane, {8, 9, 10}, {{6, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseTool(c.tool);
    std::string steps = "dialog 32502";
    // The clicks follow the order of the list, so the state at index k belongs to the pair at
    // index k.
    for (auto [button, page] : c.pages)
      steps += " click " + std::to_string(button);
    Watch(kFrame);
    RunToolSettings(steps + " click 2\n");
    ASSERT_EQ(Seen().size(), c.pages.size());  // the closing step leaves nothing open to see
    for (std::size_t k = 0; k < c.pages.size(); ++k) {
      const DGHost::DialogState& s = Seen()[k];
      // Item 32 holds the number of the page now shown, counted from 1.
      EXPECT_EQ(s.Item(32).value, c.pages[k].second) << "after button " << c.pages[k].first;
      // The five buttons exclude each other: the clicked one is on and the others are off.
      for (int16_t button = 6; button <= 10; ++button)
        EXPECT_EQ(s.Item(button).value, button == c.pages[k].first ? 1 : 0);
    }
    const DGHost::DialogState frame = Closed(kFrame);
    for (int16_t button = 6; button <= 10; ++button) {
      const bool off = std::find(c.disabled.begin(), c.disabled.end(), button) != c.disabled.end();
      EXPECT_EQ(frame.Item(button).enabled, !off) << "button " << button;
    }
  }
}

TEST_F(ToolSettingsFrame, TheTwoElevationsFollowEachOtherAndOnlyTheStoryOneIsStored) {
  // The story lies 3.0 above project zero, and that is the whole difference between the two
  // fields. Typing 2.5 in item 16 makes item 19 show 5.5; typing 1.0 in item 19 then makes item 16
  // show 1.0 - 3.0 = -2.0, which is the value OK stores.
  HostCore::Views::SetStories({{0, 3.0, "Ground"}});
  UseTool(kShapeCylinder);
  WorkingShapeSettings.common.level = 2.0;
  Watch(kFrame);
  EXPECT_EQ(RunToolSettings("dialog 32502 set 16 2.5 set 19 1.0 click 1\n"), DG_OK);
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_DOUBLE_EQ(Seen()[0].Item(19).real, 5.5);
  EXPECT_DOUBLE_EQ(Seen()[1].Item(16).real, -2.0);
  EXPECT_DOUBLE_EQ(WorkingShapeSettings.common.level, -2.0);

  // Opened again on a level of 2.00: the project-zero field shows 5.00.
  WorkingShapeSettings.common.level = 2.0;
  RunToolSettings("dialog 32502 click 2\n");
  EXPECT_DOUBLE_EQ(Closed(kFrame).Item(19).real, 5.0);
}

// The 3D-elevation check box by front window and selection, and what OK keeps of it.
TEST_F(ToolSettingsFrame, TheElevationCheckBoxDependsOnWindowAndSelection) {
  struct Case {
    const char* name;
    int32_t window;
    int32_t editable;
    bool input3D;
    const char* steps;
    bool checkEnabled, elevationEnabled;  // as the dialog opened
    bool stored;                          // input3D after OK
  };
  // The check box can be used only in the 3D window with no editable object selected. Elsewhere
  // the elevation fields are always open. Where the box is usable, the fields are enabled just
  // when it is on.
  const Case cases[] = {
      {"plan", APIWind::FloorPlan, 0, true, "", false, true, true},
      {"objects in 3D", APIWind::ThreeD, 2, true, "", false, true, true},
      {"3D, typed elevation off", APIWind::ThreeD, 0, false, "", true, false, false},
      {"3D, switched on", APIWind::ThreeD, 0, false, " click 20", true, false, true},
      {"3D, switched off", APIWind::ThreeD, 0, true, " click 20", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(c.window);
    UseTool(kShapePrism);
    SelectedShapeCount = c.editable;
    SelectedElementCount = c.editable;
    WorkingShapeSettings.common.input3D = c.input3D;
    Watch(kFrame);
    // The geometry button is on already: clicking it changes nothing and shows the dialog as it opened.
    EXPECT_EQ(RunToolSettings(std::string("dialog 32502 click 6") + c.steps + " click 1\n"), DG_OK);
    ASSERT_FALSE(Seen().empty());
    const DGHost::DialogState& first = Seen().front();
    const DGHost::DialogState& last = Seen().back();
    // With no extra step, first and last are the same state. Otherwise last is the state after the
    // click on item 20.
    const bool switched = *c.steps != '\0';
    EXPECT_EQ(first.Item(20).enabled, c.checkEnabled);
    if (!c.checkEnabled) {
      // A disabled check box shows off even though input3D is true in those cases. OK must not
      // read that 0 back, or the stored setting would be lost.
      EXPECT_EQ(first.Item(20).value, 0);
    }
    // The texts 15 and 18 are enabled and disabled together with their fields 16 and 19, and one
    // click on the box reverses all four.
    for (int16_t item : {15, 16, 18, 19}) {
      EXPECT_EQ(first.Item(item).enabled, c.elevationEnabled) << item;
      EXPECT_EQ(last.Item(item).enabled, switched ? !c.elevationEnabled : c.elevationEnabled) << item;
    }
    EXPECT_EQ(WorkingShapeSettings.common.input3D, c.stored);
  }
}

// "Delete selected entities" is offered only for a new object made from selected elements.
TEST_F(ToolSettingsFrame, TheDeleteSwitchShowsForObjectsMadeFromTheSelection) {
  struct Case {
    const char* name;
    int16_t tool;
    int32_t selected, editable;
    int16_t profile;  // the pyramid's base or the spiral's section
    bool shown;
  };
  // Three things must hold: something is selected, none of it is an editable object, and the tool
  // builds from selected elements. The pyramid and the spiral meet the last one only with a
  // profile taken from the selection, here 1 and 5, while 0 means a drawn base or a circle.
  const Case cases[] = {
      {"extrusion from a fill", kShapeExtrusion, 1, 0, 0, true},
      {"extrusion, nothing selected", kShapeExtrusion, 0, 0, 0, false},
      {"extrusions changed", kShapeExtrusion, 2, 2, 0, false},
      {"prism", kShapePrism, 1, 0, 0, false},
      {"pyramid drawn", kShapePyramid, 1, 0, 0, false},
      {"pyramid on a fill", kShapePyramid, 1, 0, 1, true},
      {"spiral of a circle", kShapeSpiral, 1, 0, 0, false},
      {"spiral of a selected section", kShapeSpiral, 1, 0, 5, true},
      {"Coons surface", kShapeCoonsSurface, 4, 0, 0, true},
      {"cut hole", kShapeCutHole, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseTool(c.tool);
    SelectedElementCount = c.selected;
    SelectedShapeCount = c.editable;
    Working().pyramidProfile = c.profile;
    Working().spiralSection = c.profile;
    DeleteSourceSwitch = false;
    // A hidden item is not clicked. Where it is shown, one click on text 31 turns the switch from
    // false to true, so after OK the switch equals c.shown in every case.
    const std::string steps = c.shown ? " click 31" : "";
    EXPECT_EQ(RunToolSettings("dialog 32502" + steps + " click 1\n"), DG_OK);
    const DGHost::DialogState frame = Closed(kFrame);
    EXPECT_EQ(frame.Item(30).visible, c.shown);
    EXPECT_EQ(frame.Item(31).visible, c.shown);
    EXPECT_EQ(DeleteSourceSwitch, c.shown);
  }
}

TEST_F(ToolSettingsFrame, OkWithAHiddenLayerAskedAndCancelledKeepsTheDialogAsItWas) {
  int16_t hidden = 0;
  // The rest of the test needs this layer's index, so a failed creation stops it here.
  ASSERT_EQ(ZR_CreateLayer("Hidden", APILay_Hidden, 0, &hidden, nullptr), NoError);
  UseTool(kShapeCone);
  WorkingShapeSettings.common.layer = hidden;
  WorkingShapeSettings.common.level = 0.5;
  // The copy is taken after the layer and level are set, so it holds exactly what the dialog opens
  // with.
  const ShapeSettingsSet before = WorkingShapeSettings;
  Watch(kFrame);
  // The 2 answers the layer question with a refusal, which returns to the open frame, and the
  // second block then cancels it. The recorded states are those after the typed level, the typed
  // page value and the refused OK.
  EXPECT_EQ(RunToolSettings("dialog 32502 set 16 0.75 page 32503 set 8 12 click 1\nalert 2\ndialog 32502 click 2\n"),
            DG_CANCEL);
  ASSERT_EQ(Seen().size(), 3u);
  // After the refused OK the dialog is open with the values typed and no record has changed.
  EXPECT_DOUBLE_EQ(Seen()[2].Item(16).real, 0.75);
  EXPECT_EQ(Seen()[2].Item(29).value, hidden);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "The chosen layer is hidden and/or blocked.");
  // The whole set is compared, so a page value written too early would show up as well as the
  // level.
  EXPECT_EQ(std::memcmp(&before, &WorkingShapeSettings, sizeof(before)), 0);
  EXPECT_EQ(ToolSettingsRecord, nullptr);

  // Shown and unlocked, the layer is taken.
  EXPECT_EQ(RunToolSettings("dialog 32502 set 16 0.75 click 1\nalert 1\n"), DG_OK);
  EXPECT_DOUBLE_EQ(WorkingShapeSettings.common.level, 0.75);
  EXPECT_EQ(WorkingShapeSettings.common.layer, hidden);
  EXPECT_EQ(ToolSettingsRecord, nullptr);
}

// The material control and its ID show and take the objects' material.
TEST_F(ToolSettingsFrame, TheMaterialAndItsIdAreShownAndReadBack) {
  UseTool(kShapeSweep);
  WorkingShapeSettings.common.material = 7;
  // The name is a fixed character array, so a longer text here must still fit with its end mark.
  std::strcpy(WorkingShapeSettings.common.materialName, "Glass");
  EXPECT_EQ(RunToolSettings("dialog 32502 click 2\n"), DG_CANCEL);
  EXPECT_EQ(Closed(kFrame).Item(23).value, 7);
  EXPECT_EQ(Closed(kFrame).Item(25).text, "Glass");
  EXPECT_STREQ(WorkingShapeSettings.common.materialName, "Glass");

  // Material number and ID are entered separately, and OK stores both.
  EXPECT_EQ(RunToolSettings("dialog 32502 set 23 12 text 25 \"Oak\" click 1\n"), DG_OK);
  EXPECT_EQ(WorkingShapeSettings.common.material, 12);
  EXPECT_STREQ(WorkingShapeSettings.common.materialName, "Oak");
  // The script leaves the layer alone, so reading the material back must not disturb it.
  EXPECT_EQ(WorkingShapeSettings.common.layer, 1);
}

TEST_F(ToolSettingsFrame, ManualAndAboutButtonsKeepTheDialogOpen) {
  UseTool(kShapePrism);
  Watch(kFrame);
  // The About dialog opens on top of the frame and needs its own block in the script. The last
  // block then goes on with the frame.
  EXPECT_EQ(RunToolSettings("dialog 32502 click 11 click 12\ndialog 32501 click 3\ndialog 32502 click 2\n"), DG_CANCEL);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Error: unable to find the on-line manual.");
  EXPECT_EQ(Closed(kAboutPictureDialog).title, "About Quorvale");
  // Four steps are scripted and only the last closes the frame, so the click inside the About
  // dialog counts too.
  EXPECT_EQ(Seen().size(), 3u);  // the frame stayed open through both

  PutManual();
  // The first half has already raised an alert, so the count is compared with the one before this
  // run.
  const std::size_t alerts = DGHost::Alerts().size();
  RunToolSettings("dialog 32502 click 11 click 2\n");
  EXPECT_EQ(DGHost::Alerts().size(), alerts);
  EXPECT_EQ(JournalWith("shell open").size(), 1u);
  EXPECT_NE(JournalWith("shell open").front().find("Quorvale.pdf"), std::string::npos);
}

// The dialog edits the working records: OK and Cancel leave the current ones to the tool runner.
TEST_F(ToolSettingsFrame, TheCurrentSettingsStayAsTheyWereWhateverTheDialogDoes) {
  UseTool(kShapeTube);
  SelectedElementCount = 1;
  SelectedShapeCount = 1;
  Current().sectionSign = 1;
  // The copy comes after the sign is set, otherwise the comparisons below would report the test's
  // own change.
  const ShapeSettingsSet current = CurrentShapeSettings;
  // The word page covers just the step after it. It is therefore repeated before click 9, and the
  // final click 2 goes to the frame.
  EXPECT_EQ(RunToolSettings("dialog 32502 set 16 1.5 page 32512 set 8 30 page 32512 click 9 click 2\n"), DG_CANCEL);
  // The tube's direction was reversed at once; the rest waits for OK.
  EXPECT_EQ(Working().sectionSign, -1);
  EXPECT_DOUBLE_EQ(Working().angle, 0.0);
  EXPECT_DOUBLE_EQ(WorkingShapeSettings.common.level, 0.0);
  EXPECT_EQ(std::memcmp(&current, &CurrentShapeSettings, sizeof(current)), 0);

  EXPECT_EQ(RunToolSettings("dialog 32502 set 16 1.5 page 32512 set 8 30 click 1\n"), DG_OK);
  // Item 9 is not clicked this time and the sign is 1, so the reversal left by the cancelled run
  // does not carry over.
  EXPECT_EQ(Working().sectionSign, 1);
  EXPECT_DOUBLE_EQ(Working().angle, 30.0);
  EXPECT_DOUBLE_EQ(WorkingShapeSettings.common.level, 1.5);
  EXPECT_EQ(std::memcmp(&current, &CurrentShapeSettings, sizeof(current)), 0);
}

TEST_F(ToolSettingsFrame, ThePageIdsAreKeptUntilTheNextOpeningAndTheRecordOnlyWhileOpen) {
  UseTool(kShapePrism);
  ShapeSettings* during = nullptr;
  // The record pointer can be seen only while the dialog runs, so the observer copies it during
  // the steps. The check for an open frame keeps the closing step from overwriting it with null.
  DGHost::SetStepObserver([&](int16_t) {
    if (DGHost::FindOpenDialogOfResource(kFrame) != 0)
      during = ToolSettingsRecord;
  });
  RunToolSettings("dialog 32502 click 7 click 1\n");
  // The pointer leads into the working set itself, not to a copy, so what is written through it
  // changes the prism's working record directly.
  EXPECT_EQ(during, &WorkingShapeSettings.types[kShapePrism]);
  EXPECT_EQ(ToolSettingsRecord, nullptr);
  // Page numbers start at 1 and the array at 0. The ids are still there after closing, so a
  // nonzero id does not prove that a page is open.
  for (int16_t p = 1; p <= kToolSettingsPageCount; ++p)
    EXPECT_NE(ToolSettingsPages[p - 1], 0) << p;
  ResetToolSettingsPageIds();
  for (int16_t id : ToolSettingsPages)
    EXPECT_EQ(id, 0);

  // One member of each kind gets a nonzero value first, so that the checks after the reset can
  // fail.
  PolylineEditFeedback.counters[1] = 4;
  PolylineEditFeedback.flags[0] = true;
  PolylineEditFeedback.second = {1, 2, 3};
  ResetPolylineEditFeedback();
  EXPECT_EQ(PolylineEditFeedback.counters[1], 0);
  EXPECT_FALSE(PolylineEditFeedback.flags[0]);
  EXPECT_EQ(PolylineEditFeedback.second.z, 0.0);
}

}  // namespace
