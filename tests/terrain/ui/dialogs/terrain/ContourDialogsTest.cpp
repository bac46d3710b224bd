// The contour-line dialog (32506) and the show-depth dialog (32519), played as the user fills them in.
#include <vector>

#include "tests/terrain/ui/TerrainShellSession.h"
#include "host/gsroot/UniString.h"
#include "terrain/ui/dialogs/terrain/ContourLineDlg.h"
#include "terrain/ui/dialogs/terrain/ShowDepthDlg.h"

namespace {

class ContourDialogs : public TerrainShellSession {
protected:
  static DGHost::DialogState Closed(int16_t resId) { return *DGHost::LastClosedDialog(resId); }
  static ContourLineSettings Sample() {
    ContourLineSettings s;
    s.SetDefaults();
    s.minAltitude = 100.0;
    s.maxAltitude = 150.0;
    s.step = 1.0;
    s.layer = 1;
    s.mainLines = 1;
    s.mainStep = 5;
    s.depthMax = 35.0;
    s.depthLevel2 = 30.0;
    s.depthLevel1 = 20.0;
    s.depthMin = 12.0;
    return s;
  }
  static std::size_t AlertsWith(const std::string& fragment) {
    std::size_t n = 0;
    for (const auto& alert : DGHost::Alerts())
      n += alert.largeText.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(ContourDialogs, TheContourDialogWritesOnlyWhatChanged) {
  struct Case {
    const char* steps;
    std::vector<int> flagged;
    double first, final;
    int16_t primary;
  };
  const Case cases[] = {
      {"click 1", {}, 100.0, 150.0, 1},
      {"set 8 120 set 10 80 click 1", {0, 1}, 80.0, 120.0, 1},  // the altitudes are exchanged
      {"click 15 click 1", {9}, 100.0, 150.0, 0},
      {"set 12 0.5 set 20 10 set 30 7 click 1", {2, 5, 11}, 100.0, 150.0, 1},
  };
  for (const Case& c : cases) {
    ContourLineSettings s = Sample();
    Script(std::string("dialog 32506 ") + c.steps + "\n");
    ContourLineDlg dialog;
    ASSERT_TRUE(dialog.Run(s, 0.0, 200.0, false)) << c.steps;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.steps;
    EXPECT_DOUBLE_EQ(s.minAltitude, c.first) << c.steps;
    EXPECT_DOUBLE_EQ(s.maxAltitude, c.final) << c.steps;
    EXPECT_EQ(s.mainLines, c.primary) << c.steps;
  }
  // Clearing the primary contours disables their pen and step at once.
  DGHost::DialogState shown = Closed(32506);
  EXPECT_EQ(shown.title, "Contour line settings");
  EXPECT_EQ(shown.Item(7).text, "First altitude:");
  EXPECT_EQ(shown.Item(13).text, "Optional Primary Contours");
  ContourLineSettings s = Sample();
  Script("dialog 32506 click 15 click 1\n");
  ContourLineDlg cleared;
  ASSERT_TRUE(cleared.Run(s, 0.0, 200.0, false));
  shown = Closed(32506);
  for (int16_t item = 16; item <= 21; ++item)
    EXPECT_FALSE(shown.Item(item).enabled) << item;
  EXPECT_TRUE(HostCore::JournalContains("attribute control 15 in dialog item 32"));
}

// A terrain's altitudes open the dialog, limited to its range; with two contour-line objects on the
// terrain altitudes, equidistance and primary contours are fixed and OK leaves them.
TEST_F(ContourDialogs, TheTerrainsRangeAndTwoObjectsLimitTheContourDialog) {
  struct Case {
    int32_t linked;
    bool enabled;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    ContourLineSettings s = Sample();
    Script("dialog 32506 click 1\n");
    ContourLineDlg dialog;
    ASSERT_TRUE(dialog.Run(s, 98.0, 103.0, true, c.linked));
    const DGHost::DialogState shown = Closed(32506);
    for (int16_t item : {8, 10, 12, 15, 19, 20, 21})
      EXPECT_EQ(shown.Item(item).enabled, c.enabled) << item;
    EXPECT_DOUBLE_EQ(shown.Item(8).minDouble, 98.0);
    EXPECT_DOUBLE_EQ(shown.Item(10).maxDouble, 103.0);
    // The terrain's altitudes differ from the record's: OK takes them.
    EXPECT_EQ(Flagged(dialog.changed), (std::vector<int>{0, 1}));
    EXPECT_DOUBLE_EQ(s.minAltitude, 98.0);
    EXPECT_DOUBLE_EQ(s.maxAltitude, 103.0);
  }
}

TEST_F(ContourDialogs, ShowDepthStartsFromTheRangeAndChecksTheLevelOrder) {
  // A terrain from 10 to 40: the levels open at 40, 30, 20, 10.
  ContourLineSettings s = Sample();
  const double lowest = 10.0, highest = 40.0;
  uint16_t show3D = 1;
  Script("dialog 32519 click 1\n");
  ShowDepthDlg opened;
  ASSERT_TRUE(opened.Run(s, &lowest, &highest, true, false, false, show3D));
  DGHost::DialogState shown = Closed(32519);
  EXPECT_EQ(shown.title, "Show depth");
  const double expected[] = {40.0, 30.0, 20.0, 10.0};
  const int16_t fields[] = {13, 18, 24, 30};
  for (int k = 0; k < 4; ++k)
    EXPECT_DOUBLE_EQ(shown.Item(fields[k]).real, expected[k]) << fields[k];
  EXPECT_EQ(Flagged(opened.changed), (std::vector<int>{14, 17}));  // the highest and lowest levels taken

  struct Case {
    const char* steps;  // the levels' check boxes start cleared
    bool ok;
    std::size_t errors;
  };
  const Case cases[] = {
      // First reference used, second not: a lowest level of 25 above the first reference of 20.
      {"click 28 set 13 35 set 24 20 set 30 25 click 1\nalert 1\ndialog 32519 click 2", false, 1},
      // First reference not used: only the lowest below the highest counts.
      {"set 13 35 set 30 25 click 1", true, 0},
      {"set 13 20 set 30 25 click 1\nalert 1\ndialog 32519 click 2", false, 1},
      // Both used: all four in order.
      {"click 28 click 22 set 13 35 set 18 30 set 24 20 set 30 15 click 1", true, 0},
  };
  for (const Case& c : cases) {
    ContourLineSettings record = Sample();
    const std::size_t before = AlertsWith("The levels inserted do not correspond.");
    Script(std::string("dialog 32519 ") + c.steps + "\n");
    ShowDepthDlg dialog;
    uint16_t value = 1;
    EXPECT_EQ(dialog.Run(record, &lowest, &highest, false, false, false, value), c.ok) << c.steps;
    EXPECT_EQ(AlertsWith("The levels inserted do not correspond.") - before, c.errors) << c.steps;
  }
}

TEST_F(ContourDialogs, ShowDepthReferenceLevelsAndTheThreeDBox) {
  const double lowest = 10.0, highest = 40.0;
  // The second reference level cannot be used without the first.
  ContourLineSettings s = Sample();
  uint16_t show3D = 1;
  Script("dialog 32519 click 22 click 1\n");
  ShowDepthDlg second;
  ASSERT_TRUE(second.Run(s, &lowest, &highest, false, false, false, show3D));
  EXPECT_EQ(Closed(32519).Item(22).value, 0);
  EXPECT_EQ(s.useDepthLevel2, 0);

  struct Case {
    bool defaultsMode, force3D;
    uint16_t in;
    const char* steps;
    uint16_t out;
    bool boxEnabled;
  };
  const Case cases[] = {
      {false, false, 1, "click 8 click 1", 0, true},  // the user clears it: the levels go grey
      {false, true, 0, "click 1", 1, false},           // a terrain without object: fixed on
      {true, false, 1, "click 1", 0, false},           // the defaults: fixed off
  };
  for (const Case& c : cases) {
    ContourLineSettings record = Sample();
    uint16_t value = c.in;
    Script(std::string("dialog 32519 ") + c.steps + "\n");
    ShowDepthDlg dialog;
    ASSERT_TRUE(dialog.Run(record, &lowest, &highest, false, c.defaultsMode, c.force3D, value)) << c.steps;
    EXPECT_EQ(value, c.out) << c.steps;
    const DGHost::DialogState shown = Closed(32519);
    EXPECT_EQ(shown.Item(8).enabled, c.boxEnabled) << c.steps;
    if (c.out == 0 && !c.defaultsMode) {
      EXPECT_FALSE(shown.Item(13).enabled);
      EXPECT_FALSE(shown.Item(36).enabled);
    }
  }
}

// A level's colour comes from its pen or from the colour picker on its swatch; OK stores what changed.
TEST_F(ContourDialogs, ShowDepthColoursFollowPensAndThePicker) {
  const double lowest = 10.0, highest = 40.0;
  ContourLineSettings s = Sample();
  uint16_t show3D = 1;
  Script("dialog 32519 click 31\ncolor 0 65535 0\ndialog 32519 click 1\n");
  ShowDepthDlg dialog;
  ASSERT_TRUE(dialog.Run(s, &lowest, &highest, false, false, false, show3D));
  EXPECT_DOUBLE_EQ(s.colours[3].f_green, 1.0);
  EXPECT_DOUBLE_EQ(s.colours[3].f_red, 0.0);
  EXPECT_EQ(Flagged(dialog.changed), (std::vector<int>{21}));

  EXPECT_NE(Closed(32519).Item(31).drawing.front().find("#00FF00"), std::string::npos);

  // Pen 2 is red: the highest level's pen turns its swatch red and OK stores red as colour item 18.
  ContourLineSettings red = Sample();
  Script("dialog 32519 set 15 2 click 1\n");
  ShowDepthDlg penChanged;
  ASSERT_TRUE(penChanged.Run(red, &lowest, &highest, false, false, false, show3D));
  EXPECT_EQ(red.colours[0].f_red, 1.0);
  EXPECT_EQ(red.colours[0].f_green + red.colours[0].f_blue, 0.0);
  EXPECT_EQ(Flagged(penChanged.changed), (std::vector<int>{18, 23}));

  // Cancelled picker: nothing changes.
  ContourLineSettings kept = Sample();
  Script("dialog 32519 click 14\ncolor cancel\ndialog 32519 click 1\n");
  ShowDepthDlg cancelled;
  ASSERT_TRUE(cancelled.Run(kept, &lowest, &highest, false, false, false, show3D));
  EXPECT_TRUE(Flagged(cancelled.changed).empty());
}

// Each swatch is drawn in its level's colour as the dialog opens, and again after its pen changed.
TEST_F(ContourDialogs, ShowDepthDrawsEachLevelsSwatchInItsColour) {
  const double lowest = 10.0, highest = 40.0;
  ContourLineSettings s = Sample();
  s.colours[0] = {1.0, 0.0, 0.0};
  s.colours[1] = {0.0, 1.0, 0.0};
  s.colours[2] = {0.0, 0.0, 1.0};
  s.colours[3] = {1.0, 1.0, 0.0};
  uint16_t show3D = 1;
  Script("dialog 32519 click 2\n");
  ASSERT_FALSE(ShowDepthDlg().Run(s, &lowest, &highest, false, false, false, show3D));
  const struct {
    int16_t swatch;
    const char* colour;
  } opened[] = {{14, "#FF0000"}, {19, "#00FF00"}, {25, "#0000FF"}, {31, "#FFFF00"}};
  DGHost::DialogState shown = Closed(32519);
  for (const auto& c : opened) {
    const std::vector<std::string>& drawing = shown.Item(c.swatch).drawing;
    ASSERT_FALSE(drawing.empty()) << c.swatch;
    for (const std::string& call : drawing)
      EXPECT_NE(call.find(c.colour), std::string::npos) << c.swatch << ": " << call;
  }
  // A pen change on the lowest level redraws its swatch in the pen's colour (pen 2 is red).
  Script("dialog 32519 set 32 2 click 2\n");
  ASSERT_FALSE(ShowDepthDlg().Run(s, &lowest, &highest, false, false, false, show3D));
  shown = Closed(32519);
  EXPECT_NE(shown.Item(31).drawing.front().find("#FF0000"), std::string::npos);
  EXPECT_NE(shown.Item(25).drawing.front().find("#0000FF"), std::string::npos);
}

TEST_F(ContourDialogs, BothDialogsSpeakEachLanguage) {
  struct Case {
    int16_t offset;
    int16_t resId;
    const char* title;
    int16_t item;
    const char* label;
  };
  const Case cases[] = {
      {0, 32506, "Impostazioni curve di livello", 11, "Equidistanza:"},
      {2, 32506, "Réglages des courbes de niveau", 6, "Altitudes des courbes de niveau"},
      {3, 32506, "Höhenlinien-Einstellungen", 9, "Letzte Höhe:"},
      {4, 32506, "Ajustes de curvas de nivel", 13, "Curvas directoras opcionales"},
      {0, 32519, "Mostra profondità", 6, "Mostra profondità"},
      {2, 32519, "Afficher la profondeur", 6, "Afficher la profondeur"},
      {3, 32519, "Tiefe anzeigen", 6, "Tiefe anzeigen"},
      {4, 32519, "Mostrar profundidad", 6, "Mostrar profundidad"},
  };
  const double lowest = 10.0, highest = 40.0;
  for (const Case& c : cases) {
    ZR_LanguageOffset = c.offset;
    Script("dialog " + std::to_string(c.resId) + " click 2\n");
    ContourLineSettings s = Sample();
    uint16_t show3D = 1;
    if (c.resId == 32506)
      ContourLineDlg().Run(s, lowest, highest, false);
    else
      ShowDepthDlg().Run(s, &lowest, &highest, true, false, false, show3D);
    const DGHost::DialogState shown = Closed(c.resId);
    EXPECT_EQ(shown.title, GS::UniString::FromUtf8(c.title).ToCStr()) << c.resId << " " << c.offset;
    EXPECT_EQ(shown.Item(c.item).text, GS::UniString::FromUtf8(c.label).ToCStr()) << c.resId << " " << c.offset;
  }
  ZR_LanguageOffset = 1;
}

}  // namespace
