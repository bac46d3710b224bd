// The road and plateau settings dialogs: what they show, what OK writes back and flags, which controls
// the user may change and their texts in other languages.
#include "tests/terrain/ui/TerrainShellSession.h"

#include <string>
#include <vector>

#include "host/gsroot/UniString.h"
#include "terrain/ui/dialogs/objects/DiggingDlg.h"
#include "terrain/ui/dialogs/objects/RoadDlg.h"

namespace {

// Drives the road dialog (32504) and the plateau dialog (32505) with scripted input and checks the
// record, the change flags and the controls as they stood on closing. SampleRoad and SamplePlateau
// build a fresh record for each run, so one case cannot affect the next. Some results are not in
// the record: the road's width and the plateau's direction are read from the dialog object after
// Run. Closed copies the state of the last dialog closed with the given resource, so it is called
// after a run.
class SlopeDialogs : public TerrainShellSession {
protected:
  static DGHost::DialogState Closed(int16_t resId) { return *DGHost::LastClosedDialog(resId); }
};

// Starts from the defaults but fixes the 2D pen at 5 and switches the 2D view on, so the tests
// know both values whatever the defaults are.
RoadSettings SampleRoad() {
  RoadSettings road;
  road.SetDefaults();
  road.pen2D = 5;
  road.show2D = 1;
  return road;
}

DiggingSettings SamplePlateau() {
  DiggingSettings plateau;
  plateau.SetDefaults();
  plateau.show2D = 1;
  return plateau;
}

TEST_F(SlopeDialogs, RoadSettingsWriteAndFlagOnlyWhatTheUserChanged) {
  // The script, the flags expected in ascending order and a check of the values. The check is a
  // plain function pointer, so its lambdas cannot capture anything.
  struct Case {
    const char* steps;
    std::vector<int> flagged;
    void (*expect)(const RoadSettings&);
  };
  // Angles are typed in degrees and stored in radians: 45 becomes 0.785. They are compared
  // exactly, so the expected values use the same product of degrees and pi / 180.
  const Case cases[] = {
      {"click 1", {}, [](const RoadSettings& r) { EXPECT_EQ(r.leftCutAngle, ToolDefaults::Angle60); }},
      {"set 13 45 click 1", {1}, [](const RoadSettings& r) { EXPECT_EQ(r.leftCutAngle, 0.7853981633974483); }},
      {"set 18 30 set 20 90 click 1", {2, 4},
       [](const RoadSettings& r) {
         EXPECT_EQ(r.rightCutAngle, 30 * 0.017453292519943295);
         EXPECT_EQ(r.rightFillAngle, 90 * 0.017453292519943295);
       }},
      // The pen field and the pen control follow each other: 120 typed, 80 picked in the control.
      {"set 38 120 set 39 80 click 1", {11}, [](const RoadSettings& r) { EXPECT_EQ(r.pen2D, 80); }},
      // Hiding obstacles keeps their pen and line type as they were.
      {"click 45 click 1", {13},
       [](const RoadSettings& r) {
         EXPECT_EQ(r.obstacleShow2D, 0);
         EXPECT_EQ(r.obstaclePen, SampleRoad().obstaclePen);
       }},
      {"click 36 click 1", {10}, [](const RoadSettings& r) { EXPECT_EQ(r.pen2D, 5); }},
      {"click 33 set 30 7 click 1", {6, 7, 8},
       [](const RoadSettings& r) {
         // Control 33 ties the three materials together: one pick of 7 in control 30 sets and
         // flags all three. In the next case, without that click, a pick in control 31 changes the
         // cut material alone.
         EXPECT_EQ(r.material, 7);
         EXPECT_EQ(r.fillMaterial, 7);
         EXPECT_EQ(r.cutMaterial, 7);
       }},
      {"set 31 9 click 1", {8}, [](const RoadSettings& r) { EXPECT_EQ(r.cutMaterial, 9); }},
      {"set 23 1.5 set 28 12 set 47 7 set 49 3 text 52 \"MAIN\" click 1", {5, 9, 14, 15, 16},
       [](const RoadSettings& r) {
         EXPECT_EQ(r.cutExtension, 1.5);
         EXPECT_EQ(r.resolution, 12);
         EXPECT_EQ(r.obstaclePen, 7);
         EXPECT_EQ(r.obstacleLineType, 3);
         EXPECT_STREQ(r.name.GetText(), "MAIN");
       }},
  };
  for (const Case& c : cases) {
    RoadSettings road = SampleRoad();
    Script(std::string("dialog 32504 ") + c.steps + "\n");
    RoadDlg dialog;
    ASSERT_TRUE(dialog.Run(road, false, false, false)) << c.steps;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.steps;
    // Checks the values after the flags, on the record this run has written.
    c.expect(road);
  }
  RoadSettings road = SampleRoad();
  // Two changes of different kinds, an angle and a name, are entered and then cancelled.
  Script("dialog 32504 set 13 45 text 52 \"X\" click 2\n");
  RoadDlg dialog;
  EXPECT_FALSE(dialog.Run(road, false, false, false));
  // Cancel leaves no flags either, so a caller that reads them finds nothing to apply.
  EXPECT_EQ(Flagged(dialog.changed), std::vector<int>{});
  EXPECT_EQ(road.leftCutAngle, ToolDefaults::Angle60);
  EXPECT_STREQ(road.name.GetText(), SampleRoad().name.GetText());
}

TEST_F(SlopeDialogs, ControlsFollowTheirPensAndViewChecks) {
  // Set before the dialog opens, since the delete check box takes its state from the general
  // settings and not from the road's record.
  TheCommandManager().generalSettings.deleteSources = 1;
  RoadSettings road = SampleRoad();
  RoadDlg dialog;
  // These runs end with Cancel, as the closed state is what is tested and the record does not
  // matter.
  Script("dialog 32504 set 38 120 click 2\n");
  EXPECT_FALSE(dialog.Run(road, false, false, false));
  EXPECT_EQ(Closed(32504).Item(39).value, 120);  // the control took the number typed
  // The pen is typed first and picked afterwards, so 80 must replace the 120 in both controls.
  Script("dialog 32504 set 38 120 set 39 80 click 45 click 2\n");
  EXPECT_FALSE(dialog.Run(road, false, false, false));
  const DGHost::DialogState shown = Closed(32504);
  EXPECT_EQ(shown.Item(38).value, 80);
  EXPECT_EQ(shown.Item(39).value, 80);
  // Hiding the obstacles disables their pen and line-type controls, while the road's own pen field
  // stays enabled.
  for (int16_t item : {47, 48, 49})
    EXPECT_FALSE(shown.Item(item).enabled) << item;
  EXPECT_TRUE(shown.Item(38).enabled);
  // Every line-type control is one, the obstacle's too; pens, materials and the layer are theirs.
  EXPECT_EQ(shown.Item(49).attributeControl, 15);
  for (int16_t item : {39, 42, 48})
    EXPECT_EQ(shown.Item(item).attributeControl, 0) << item;
  for (int16_t item : {30, 31, 32})
    EXPECT_EQ(shown.Item(item).attributeControl, 11) << item;
  EXPECT_EQ(shown.Item(55).attributeControl, 12);
  EXPECT_EQ(shown.Item(57).value, 1);  // the general "delete primitives"
  EXPECT_EQ(shown.title, "Road settings");
  EXPECT_EQ(shown.Item(7).text, "Road");
  EXPECT_EQ(shown.Item(11).text, "left:");
  EXPECT_EQ(shown.Item(57).text, "Delete primitives");
}

TEST_F(SlopeDialogs, TheRoadWidthIsEditableOnlyForANewRoadOfFreeWidth) {
  struct Case {
    bool editing, fixed, hideDelete;
    double shown;
    bool enabled;
  };
  const Case cases[] = {
      {true, false, false, 7.5, true},
      {true, true, false, 7.5, false},
      {false, false, true, 0.1, false},
  };
  // The width offered comes from the general settings, not from the road's record.
  TheCommandManager().generalSettings.roadWidth = 7.5;
  for (const Case& c : cases) {
    RoadSettings road = SampleRoad();
    // A width is typed just in the row that expects field 9 to be enabled.
    Script(std::string("dialog 32504 ") + (c.enabled ? "set 9 6.25 " : "") + "click 1\n");
    RoadDlg dialog;
    ASSERT_TRUE(dialog.Run(road, c.editing, c.fixed, c.hideDelete));
    const DGHost::DialogState shown = Closed(32504);
    EXPECT_EQ(shown.Item(9).enabled, c.enabled) << c.editing << c.fixed;
    // The picture beside the width changes along with the field: 32641 appears when the field is
    // disabled.
    EXPECT_EQ(shown.Item(8).picture == 32641, !c.enabled) << c.editing << c.fixed;
    // The result is the 6.25 typed, or else the value for a disabled field: 7.5 from the general
    // settings in the second row, but 0.1 in the third.
    EXPECT_EQ(dialog.width, c.enabled ? 6.25 : c.shown) << c.editing << c.fixed;
    EXPECT_EQ(shown.Item(57).visible, !c.hideDelete);
    EXPECT_EQ(shown.Item(56).visible, !c.hideDelete);
    // The width has no change flag. A caller has to take it from the dialog, as even the row that
    // types 6.25 flags nothing.
    EXPECT_EQ(Flagged(dialog.changed), std::vector<int>{});
  }
}

TEST_F(SlopeDialogs, PlateauSettingsWriteAndFlagOnlyWhatTheUserChanged) {
  // Besides the script and flags, each case says how the dialog is opened and whether the
  // direction counts as changed, which is reported apart from the flags.
  struct Case {
    const char* steps;
    bool editing, allSloped;
    std::vector<int> flagged;
    bool directionChanged;
    void (*expect)(const DiggingSettings&, const DiggingDlg&);
  };
  // The sloping check and the slope are two items: clicking 10 raises flag 0, and typing 10
  // degrees raises flag 9. As in the road dialog, the pen picked last wins, so 120 gives way to
  // 80.
  const Case cases[] = {
      {"click 1", false, false, {}, false, [](const DiggingSettings& d, const DiggingDlg&) { EXPECT_EQ(d.level, 10.0); }},
      {"set 9 12.5 set 17 45 click 1", false, false, {1, 3}, false,
       [](const DiggingSettings& d, const DiggingDlg&) {
         EXPECT_EQ(d.level, 12.5);
         EXPECT_EQ(d.cutAngle, 0.7853981633974483);
       }},
      // A new sloping plateau: its slope is set here, its direction clicked later.
      {"click 10 set 12 10 click 1", false, false, {0, 9}, false,
       [](const DiggingSettings& d, const DiggingDlg&) {
         EXPECT_EQ(d.sloped, 1);
         EXPECT_EQ(d.slope, 10 * 0.017453292519943295);
       }},
      {"set 37 120 set 38 80 set 40 9 set 54 1 click 1", false, false, {12, 13}, false,
       [](const DiggingSettings& d, const DiggingDlg&) {
         EXPECT_EQ(d.pen2D, 80);
         EXPECT_EQ(d.pen3D, 9);
       }},
      {"click 44 click 1", false, false, {14}, false,
       [](const DiggingSettings& d, const DiggingDlg&) { EXPECT_EQ(d.obstacleLineType, 5); }},
      {"click 32 set 31 12 set 22 3 set 24 4 set 27 8 click 1", false, false, {6, 7, 8, 10, 17, 18}, false,
       [](const DiggingSettings& d, const DiggingDlg&) {
         // One pick of 12 in control 31 reaches both the top and the cut material, because control
         // 32 was clicked first.
         EXPECT_EQ(d.topMaterial, 12);
         EXPECT_EQ(d.cutMaterial, 12);
         EXPECT_EQ(d.fillExtension, 4.0);
       }},
      // Sloped plateaus being edited: slope and direction are theirs to change.
      {"set 14 90 click 1", true, true, {}, true,
       [](const DiggingSettings&, const DiggingDlg& dlg) { EXPECT_EQ(dlg.direction, 1.5707963267948966); }},
      {"set 12 5 set 14 30 click 1", true, true, {}, false, [](const DiggingSettings&, const DiggingDlg&) {}},
      {"text 51 \"PAD 2\" click 1", true, false, {5}, false,
       [](const DiggingSettings& d, const DiggingDlg&) { EXPECT_STREQ(d.name.GetText(), "PAD 2"); }},
  };
  for (const Case& c : cases) {
    DiggingSettings plateau = SamplePlateau();
    // The record has to agree with the mode: plateaus that are all sloped come with a sloped
    // record.
    plateau.sloped = c.allSloped ? 1 : 0;
    Script(std::string("dialog 32505 ") + c.steps + "\n");
    DiggingDlg dialog;
    // The direction is passed in radians beside the record; 30 degrees is what the direction cases
    // are measured against.
    ASSERT_TRUE(dialog.Run(plateau, 30 * 0.017453292519943295, c.editing, c.allSloped, true)) << c.steps;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.steps;
    EXPECT_EQ(dialog.directionChanged != 0, c.directionChanged) << c.steps;
    c.expect(plateau, dialog);
  }
}

TEST_F(SlopeDialogs, ThePlateauKindAndSlopeCanBeChangedOnlyWhereTheyMeanSomething) {
  // How the dialog is opened, the record's kind, and which of the three controls the user may then
  // change.
  struct Case {
    bool editing, allSloped;
    int16_t sloped;
    bool checkEnabled, slopeEnabled, directionEnabled;
  };
  // The check is enabled for new plateaus alone. The slope follows the record's kind for a new
  // plateau and allSloped when editing, so the fourth row stays disabled although its record is
  // sloped. The direction needs both editing and allSloped.
  const Case cases[] = {
      {false, false, 0, true, false, false},  // new, level: the slope waits for the check
      {false, false, 1, true, true, false},   // new, sloping: the direction is clicked afterwards
      {true, true, 1, false, true, true},     // editing sloped plateaus
      {true, false, 1, false, false, false},  // editing a mix: no slope to share
      {true, false, 0, false, false, false},
  };
  for (const Case& c : cases) {
    DiggingSettings plateau = SamplePlateau();
    plateau.sloped = c.sloped;
    Script("dialog 32505 click 2\n");
    DiggingDlg dialog;
    EXPECT_FALSE(dialog.Run(plateau, 0.0, c.editing, c.allSloped, false));
    const DGHost::DialogState shown = Closed(32505);
    EXPECT_EQ(shown.Item(10).enabled, c.checkEnabled);
    EXPECT_EQ(shown.Item(12).enabled, c.slopeEnabled);
    EXPECT_EQ(shown.Item(14).enabled, c.directionEnabled);
  }
  // Reads the last run of the loop again; what follows does not depend on the row.
  const DGHost::DialogState shown = Closed(32505);
  EXPECT_EQ(shown.Item(48).attributeControl, 15);
  EXPECT_EQ(shown.Item(54).attributeControl, 12);
  // The angle is stored in radians and turned back into degrees for display, so a tiny rounding
  // error is allowed. The level below needs no conversion and is compared exactly.
  EXPECT_NEAR(shown.Item(17).real, 60.0, 1e-12);
  EXPECT_EQ(shown.Item(9).real, 10.0);
  EXPECT_EQ(shown.Item(7).text, "Plateau");
  EXPECT_EQ(shown.Item(10).text, "Sloping plateau");
  EXPECT_TRUE(shown.Item(56).visible);
}

TEST_F(SlopeDialogs, BothDialogsSpeakTheUsersLanguage) {
  // Each row names a language, one of the two dialogs, its title and one label in it.
  struct Case {
    int16_t offset, resId;
    const char* title;
    int16_t item;
    const char* label;
  };
  const Case cases[] = {
      {0, 32505, "Impostazioni piano", 10, "Piano inclinato"},
      {2, 32504, "Paramètres de la route", 16, "droite :"},
      {3, 32505, "Plateau-Einstellungen", 15, "Böschungswinkel"},
      {4, 32504, "Parámetros de la carretera", 43, "Obstáculos"},
  };
  for (const Case& c : cases) {
    ZR_LanguageOffset = c.offset;
    Script("dialog " + std::to_string(c.resId) + " click 2\n");
    RoadSettings road = SampleRoad();
    DiggingSettings plateau = SamplePlateau();
    // Any resource other than the road's opens the plateau dialog, so a row for a third dialog
    // would need its own branch.
    if (c.resId == RoadDlg::ResourceId)
      RoadDlg().Run(road, false, false, false);
    else
      DiggingDlg().Run(plateau, 0.0, false, false, false);
    // Looked up by the row's resource, which must be the dialog that has just run.
    const DGHost::DialogState shown = Closed(c.resId);
    EXPECT_EQ(shown.title, GS::UniString::FromUtf8(c.title).ToCStr()) << c.resId;
    EXPECT_EQ(shown.Item(c.item).text, GS::UniString::FromUtf8(c.label).ToCStr()) << c.resId;
  }
}

}  // namespace
