// The retaining-wall (32517), sidewalk (32515) and basin (32516) dialogs, played as the user fills them in: what OK
// writes and flags, the thickness that belongs to the command, the options of their callers and their five
// languages.
#include <string>
#include <vector>

#include "tests/terrain/ui/TerrainShellSession.h"
#include "host/gsroot/UniString.h"
#include "terrain/ui/dialogs/objects/BasinDlg.h"
#include "terrain/ui/dialogs/objects/ObstacleDlg.h"
#include "terrain/ui/dialogs/objects/SideWalkDlg.h"

namespace {

// Runs the three dialogs on sample records with scripted input, then compares the record, the
// change flags, the values kept on the dialog object and the closed dialog's state. The
// table-driven tests build a fresh record and dialog for each case, so edits and flags cannot leak
// from one case into the next. Values that belong to the command come from the command manager, so
// they must be set before Run. The language tests change a global offset and put it back to 1 when
// they finish.
class WallDialogs : public TerrainShellSession {
protected:
  void SetUp() override {
    TerrainShellSession::SetUp();
    // This is the thickness ObstacleDlg opens with; the cases that leave item 11 alone expect 0.3
    // back.
    TheCommandManager().SetDoubleSetting(0, 6, 0.3);
    // This is the starting state of the delete-primitives option, which is why clicking item 43
    // once gives 0.
    TheCommandManager().SetShortSetting(0, 0, 1);
  }
  static DGHost::DialogState Closed(int16_t resId) { return *DGHost::LastClosedDialog(resId); }
  // The three pens differ from each other and from the values the scripts set, so a pen written to
  // the wrong field shows up.
  static ObstacleSettings Sample() {
    ObstacleSettings s;
    s.SetDefaults();
    s.layer = 1;
    s.pen2D = 5;
    s.fillPen = 6;
    s.fillBkgPen = 7;
    return s;
  }
};

TEST_F(WallDialogs, OkWritesWhatTheUserChangedWithItsFlag) {
  struct Case {
    const char* steps;
    std::vector<int> flagged;
    double thickness;
    uint8_t deletePrimitives;
  };
  // Flags name record fields, not dialog items. The two rows with flags 6, 8 and 9 reach the same
  // pens by different items: 26 or 27 for the 2D pen, 31 or 32 for the fill background, 34 or 35
  // for the fill pen. They must therefore leave identical records.
  const Case cases[] = {
      {"click 1", {}, 0.3, 1},
      {"set 13 45 click 1", {1}, 0.3, 1},
      {"set 9 2.5 set 15 30 click 1", {0, 2}, 0.3, 1},
      {"set 11 0.45 click 43 click 1", {}, 0.45, 0},  // the thickness is the command's, without flag
      {"set 19 12 set 22 8 click 1", {3, 4}, 0.3, 1},
      {"set 26 9 set 31 10 set 34 11 click 1", {6, 8, 9}, 0.3, 1},
      {"set 27 9 set 32 10 set 35 11 click 1", {6, 8, 9}, 0.3, 1},  // picked in the controls
      {"text 38 \"WALL NORTH\" click 1", {10}, 0.3, 1},
  };
  for (const Case& c : cases) {
    ObstacleSettings s = Sample();
    Script(std::string("dialog 32517 ") + c.steps + "\n");
    ObstacleDlg dialog;
    ASSERT_TRUE(dialog.Run(s, false, false)) << c.steps;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.steps;
    EXPECT_EQ(dialog.thickness, c.thickness) << c.steps;
    EXPECT_EQ(dialog.deletePrimitives, c.deletePrimitives) << c.steps;
    const std::vector<int>& f = c.flagged;
    // The flag list picks the extra checks for a row. The whole list has to match, so the row
    // flagging 0 and 2 gets none of them.
    if (f == std::vector<int>{1}) {
      // The dialog takes degrees and the record holds radians: 45 * pi / 180 = 0.7853981633974483.
      EXPECT_EQ(s.leftAngle, 0.7853981633974483);
      EXPECT_EQ(s.rightAngle, Sample().rightAngle);  // 90 degrees left as shown keeps its radians
    }
    if (f == std::vector<int>{6, 8, 9}) {
      EXPECT_EQ(s.pen2D, 9) << c.steps;
      EXPECT_EQ(s.fillBkgPen, 10) << c.steps;
      EXPECT_EQ(s.fillPen, 11) << c.steps;
    }
    if (f == std::vector<int>{10}) {
      EXPECT_STREQ(s.name.GetText(), "WALL NORTH");
    }
  }
  // Cancel writes nothing.
  ObstacleSettings s = Sample();
  Script("dialog 32517 set 13 45 click 2\n");
  ObstacleDlg cancelled;
  EXPECT_FALSE(cancelled.Run(s, false, false));
  EXPECT_EQ(s.leftAngle, Sample().leftAngle);
}

// The pens colour the fill control from the start and follow every pen change.
TEST_F(WallDialogs, TheFillShowsItsPensColours) {
  ObstacleSettings s = Sample();
  // The dialog is cancelled because only its display matters here: the closed state still holds
  // the colour that followed the pen change.
  Script("dialog 32517 set 34 2 click 2\n");
  ObstacleDlg().Run(s, false, false);
  EXPECT_TRUE(HostCore::JournalContains("attribute control 2 in dialog item 29"));
  const DGHost::DialogState shown = Closed(32517);
  // Mode 1 (the fill pen) is colour style 0; pen 2 is red.
  EXPECT_EQ(shown.Item(29).colorStyle, 0);
  EXPECT_EQ(shown.Item(29).colorRed, 255);
  EXPECT_EQ(shown.Item(29).colorGreen + shown.Item(29).colorBlue, 0);
}

// Editing selected walls fixes thickness and resolution; the edit-only caller hides "delete primitives".
TEST_F(WallDialogs, TheOptionsFixOrHideWhatTheirCallerCannotUse) {
  struct Case {
    bool fixed, editOnly;
    bool thicknessEnabled, deleteVisible;
  };
  // The two options act independently: the first disables items 11 and 22, the second hides items
  // 42 and 43. With true and false, for example, the thickness is locked but the delete option
  // still shows.
  const Case cases[] = {
      {false, false, true, true},
      {true, false, false, true},
      {true, true, false, false},
      {false, true, true, false},
  };
  for (const Case& c : cases) {
    ObstacleSettings s = Sample();
    Script("dialog 32517 click 1\n");
    ObstacleDlg dialog;
    ASSERT_TRUE(dialog.Run(s, c.fixed, c.editOnly));
    const DGHost::DialogState shown = Closed(32517);
    EXPECT_EQ(shown.Item(11).enabled, c.thicknessEnabled) << c.fixed << c.editOnly;
    EXPECT_EQ(shown.Item(22).enabled, c.thicknessEnabled) << c.fixed << c.editOnly;
    EXPECT_EQ(shown.Item(43).visible, c.deleteVisible) << c.fixed << c.editOnly;
    EXPECT_EQ(shown.Item(42).visible, c.deleteVisible) << c.fixed << c.editOnly;
    // A hidden option reports 0 even though SetUp stored 1 for the command, so the edit-only
    // caller is never told to delete.
    EXPECT_EQ(dialog.deletePrimitives, c.deleteVisible ? 1 : 0) << c.fixed << c.editOnly;
    // A disabled field still shows the command's thickness.
    EXPECT_EQ(shown.Item(11).real, 0.3);
  }
}

TEST_F(WallDialogs, TheWallDialogSpeaksEachLanguage) {
  struct Case {
    int16_t offset;
    const char* title;
    const char* wall;  // item 7
    const char* view;  // item 17
  };
  const Case cases[] = {
      {0, "Impostazioni muro di sostegno", "Muro", "Vista 3D"},
      {1, "Retainer wall settings", "Wall", "3D view"},
      {2, "Réglages du mur de soutènement", "Mur", "Vue 3D"},
      {3, "Stützmauer-Einstellungen", "Mauer", "3D-Ansicht"},
      {4, "Ajustes de muro de contención", "Muro", "Vista 3D"},
  };
  for (const Case& c : cases) {
    // The offset has to be set before Run, since the dialog takes its texts while it is open.
    ZR_LanguageOffset = c.offset;
    Script("dialog 32517 click 2\n");
    ObstacleSettings s = Sample();
    ObstacleDlg().Run(s, false, false);
    const DGHost::DialogState shown = Closed(32517);
    // The expected UTF-8 literal goes through UniString so that accented letters are compared in
    // the encoding ToCStr yields, not as raw source bytes.
    EXPECT_EQ(shown.title, GS::UniString::FromUtf8(c.title).ToCStr()) << c.offset;
    EXPECT_EQ(shown.Item(7).text, GS::UniString::FromUtf8(c.wall).ToCStr()) << c.offset;
    EXPECT_EQ(shown.Item(17).text, GS::UniString::FromUtf8(c.view).ToCStr()) << c.offset;
    EXPECT_FALSE(shown.Item(24).text.empty()) << c.offset;
    EXPECT_FALSE(shown.Item(43).text.empty()) << c.offset;
  }
  // The offset is global, so it is put back to the English value, row 1 of the table, for the
  // tests that follow.
  ZR_LanguageOffset = 1;
}

// The surface, cut and fill materials are all different, so a copy made by the link is visible in
// the result.
SideWalkSettings SampleSidewalk() {
  SideWalkSettings s;
  s.SetDefaults();
  s.layer = 1;
  s.material = 3;
  s.cutMaterial = 4;
  s.fillMaterial = 5;
  s.show2D = 1;
  s.pen2D = 6;
  return s;
}

TEST_F(WallDialogs, SidewalkMaterialsLinkAndAHidden2DPenStays) {
  struct Case {
    const char* steps;
    int16_t show2D;  // in the record before
    std::vector<int> flagged;
    int16_t surface, cut, fill, pen2D;
  };
  // Flags 2, 3 and 4 stand for the surface, fill and cut materials. With the link on, choosing 9
  // for the cut changes 3, 4, 5 to 9, 9, 9 and sets all three. Switching the link on alone gives
  // 3, 3, 3 and sets only 3 and 4, because the surface keeps its value. For the 2D pen, the state
  // of box 22 at OK decides: a 12 typed before the box is cleared is dropped and 6 stays.
  const Case cases[] = {
      {"click 1", 1, {}, 3, 4, 5, 6},
      {"set 17 9 click 1", 1, {4}, 3, 9, 5, 6},                 // link off: only the cut material
      {"click 19 set 17 9 click 1", 1, {2, 3, 4}, 9, 9, 9, 6},  // link on: one into the other two
      {"click 19 click 1", 1, {3, 4}, 3, 3, 3, 6},              // switching the link on copies the surface
      {"set 24 12 click 1", 1, {8}, 3, 4, 5, 12},
      {"click 22 click 1", 1, {7}, 3, 4, 5, 6},
      {"set 24 12 click 22 click 1", 1, {7}, 3, 4, 5, 6},  // unchecked: the 2D pen typed is not taken
      {"click 22 set 24 12 click 1", 0, {7, 8}, 3, 4, 5, 12},
  };
  for (const Case& c : cases) {
    SideWalkSettings s = SampleSidewalk();
    // Clicking item 22 toggles the box, so this starting value decides whether the click hides the
    // 2D view or turns it on.
    s.show2D = c.show2D;
    Script(std::string("dialog 32515 ") + c.steps + "\n");
    SideWalkDlg dialog;
    ASSERT_TRUE(dialog.Run(s, false, false, false)) << c.steps;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.steps;
    EXPECT_EQ(s.material, c.surface) << c.steps;
    EXPECT_EQ(s.cutMaterial, c.cut) << c.steps;
    EXPECT_EQ(s.fillMaterial, c.fill) << c.steps;
    EXPECT_EQ(s.pen2D, c.pen2D) << c.steps;
  }
}

TEST_F(WallDialogs, TheSidewalkWidthIsEditableOnlyWhenWantedOutsideEditing) {
  // This is the command's sidewalk width. It is set here and not in SetUp because the other
  // sidewalk tests do not check the width.
  TheCommandManager().SetDoubleSetting(0, 4, 2.5);
  struct Case {
    bool wanted, editMode;
    double shown;
    bool enabled;
  };
  // Editing locks the field but keeps the command's 2.5. When the width is not wanted, the field
  // shows 0.1 instead, and that is also what dialog.width returns.
  const Case cases[] = {{true, false, 2.5, true}, {true, true, 2.5, false}, {false, false, 0.1, false}};
  for (const Case& c : cases) {
    SideWalkSettings s = SampleSidewalk();
    // The width is typed only where the field accepts input; the other rows just confirm, so they
    // check the value the dialog opened with.
    Script(std::string("dialog 32515 ") + (c.enabled ? "set 9 3.75 " : "") + "click 1\n");
    SideWalkDlg dialog;
    ASSERT_TRUE(dialog.Run(s, c.wanted, c.editMode, c.editMode));
    const DGHost::DialogState shown = Closed(32515);
    EXPECT_EQ(shown.Item(9).enabled, c.enabled) << c.wanted << c.editMode;
    // The icon beside the width changes together with the field: 32637 appears exactly when the
    // field is disabled.
    EXPECT_EQ(shown.Item(8).icon == 32637, !c.enabled) << c.wanted << c.editMode;
    EXPECT_EQ(dialog.width, c.enabled ? 3.75 : c.shown) << c.wanted << c.editMode;
    EXPECT_EQ(shown.Item(36).visible, !c.editMode);
    // The width is handed back through dialog.width and not through the record, so even typing
    // 3.75 sets no flag.
    EXPECT_TRUE(Flagged(dialog.changed).empty());
  }
}

TEST_F(WallDialogs, TheSidewalkDialogSpeaksEachLanguage) {
  struct Case {
    int16_t offset;
    int16_t resId;
    const char* title;
    int16_t item;
    const char* label;
  };
  // The item number travels with each row, and the loop reads the label through it. Offset 1,
  // English, has no row here.
  const Case cases[] = {
      {0, 32515, "Impostazioni marciapiede", 7, "Marciapiede"}, {2, 32515, "Réglages du trottoir", 7, "Trottoir"},
      {3, 32515, "Gehweg-Einstellungen", 7, "Gehweg"},          {4, 32515, "Ajustes de acera", 7, "Acera"},
  };
  for (const Case& c : cases) {
    ZR_LanguageOffset = c.offset;
    Script("dialog " + std::to_string(c.resId) + " click 2\n");
    SideWalkSettings s = SampleSidewalk();
    SideWalkDlg().Run(s, true, false, false);
    const DGHost::DialogState shown = Closed(c.resId);
    EXPECT_EQ(shown.title, GS::UniString::FromUtf8(c.title).ToCStr()) << c.resId << " " << c.offset;
    EXPECT_EQ(shown.Item(c.item).text, GS::UniString::FromUtf8(c.label).ToCStr()) << c.resId << " " << c.offset;
  }
  ZR_LanguageOffset = 1;
}

// The basin dialog flags each item the user changed; a pen typed in its number field goes to its control,
// and a pen picked in the control goes back to the field. The level is not shown and stays.
TEST_F(WallDialogs, TheBasinDialogWritesAndFlagsWhatTheUserChanged) {
  struct Case {
    const char* steps;
    std::vector<int> flagged;
    int16_t pen3D, pen2D, fillPen, fillBkgPen;
  };
  // The first row gives the default pens: 4 for 3D and 2D, 6 for both fill pens. The rows that set
  // 14, 22, 25 and 15, 23, 26 enter the same pens through fields and then controls, so both must
  // end at 21, 11, 10. Items 22 and 23 set the background pen, and 25 and 26 the fill pen, so 10
  // and 11 land in the opposite order to the script.
  const Case cases[] = {
      {"click 1", {}, 4, 4, 6, 6},
      {"set 8 12 click 1", {0}, 12, 4, 6, 6},
      {"set 9 13 click 1", {0}, 13, 4, 6, 6},  // picked in the control
      {"set 14 21 set 22 10 set 25 11 click 1", {2, 5, 6}, 4, 21, 11, 10},
      {"set 15 21 set 23 10 set 26 11 click 1", {2, 5, 6}, 4, 21, 11, 10},
      {"set 11 3 set 17 2 set 19 7 click 20 click 1", {1, 3, 4, 7}, 4, 4, 6, 6},
      {"text 29 \"POND\" click 1", {9}, 4, 4, 6, 6},
  };
  for (const Case& c : cases) {
    // Adds the steps to any failure in this pass, including the checks further down that do not
    // print them.
    SCOPED_TRACE(c.steps);
    BasinSettings s;
    s.SetDefaults();
    // A depth chosen here makes it possible to check that OK hands the same value back.
    s.depth = 2.5;
    Script(std::string("dialog 32516 ") + c.steps + "\n");
    BasinDlg dialog;
    ASSERT_TRUE(dialog.Run(s)) << c.steps;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.steps;
    EXPECT_EQ(s.pen3D, c.pen3D) << c.steps;
    EXPECT_EQ(s.pen2D, c.pen2D) << c.steps;
    EXPECT_EQ(s.fillPen, c.fillPen) << c.steps;
    EXPECT_EQ(s.fillBkgPen, c.fillBkgPen) << c.steps;
    EXPECT_EQ(s.depth, 2.5) << c.steps;
    // This row edits four unlike fields at once, so the values are checked here, not in table
    // columns. The click on item 20 switches the fill off, hence 0.
    if (c.flagged == std::vector<int>{1, 3, 4, 7}) {
      EXPECT_EQ(s.material, 3);
      EXPECT_EQ(s.lineType, 2);
      EXPECT_EQ(s.fillType, 7);
      EXPECT_EQ(s.showFill, 0);
    }
    if (c.flagged == std::vector<int>{9}) {
      EXPECT_STREQ(s.name.GetText(), "POND");
    }
  }
  BasinSettings s;
  s.SetDefaults();
  Script("dialog 32516 set 8 12 click 2\n");
  EXPECT_FALSE(BasinDlg().Run(s));
  // Pen 12 was entered before cancelling, so the default 4 shows that edits reach the record only
  // through OK.
  EXPECT_EQ(s.pen3D, 4);
}

TEST_F(WallDialogs, TheBasinDialogSpeaksEachLanguage) {
  struct Case {
    int16_t offset;
    const char* title;
    const char* basin;  // item 6
  };
  const Case cases[] = {
      {0, "Impostazioni bacino", "Bacino"},         {1, "Basin settings", "Basin"},
      {2, "Paramètres du bassin", "Bassin"},        {3, "Becken-Einstellungen", "Becken"},
      {4, "Configuración del estanque", "Estanque"},
  };
  for (const Case& c : cases) {
    ZR_LanguageOffset = c.offset;
    Script("dialog 32516 click 2\n");
    BasinSettings s;
    s.SetDefaults();
    BasinDlg().Run(s);
    const DGHost::DialogState shown = Closed(32516);
    EXPECT_EQ(shown.title, GS::UniString::FromUtf8(c.title).ToCStr()) << c.offset;
    EXPECT_EQ(shown.Item(6).text, GS::UniString::FromUtf8(c.basin).ToCStr()) << c.offset;
    // Items 12 and 27 are only checked for having some text in each language; the exact wording is
    // compared for the title and item 6.
    EXPECT_FALSE(shown.Item(12).text.empty()) << c.offset;
    EXPECT_FALSE(shown.Item(27).text.empty()) << c.offset;
  }
  ZR_LanguageOffset = 1;
}

}  // namespace
