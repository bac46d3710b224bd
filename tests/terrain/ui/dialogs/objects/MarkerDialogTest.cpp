// The spot-height dialog (32518), played as the user fills it in: the three ways the spot-height tool
// opens it, the marker type radios, the display choice, the map section and the five languages.
#include <string>
#include <vector>

#include "tests/terrain/ui/TerrainShellSession.h"
#include "common/dialogs/ZR_Fonts.h"
#include "host/gsroot/UniString.h"
#include "terrain/ui/dialogs/objects/MarkerDlg.h"

namespace {

// Runs the dialog on a sample record with scripted input, then compares three things: the record,
// the change flags and the state in which the dialog closed. Sample gives each run the same
// starting record, so a raised flag can be traced to the script or to a rule of the dialog. The
// font list is loaded before any test, since the font pop-up is filled from it, and is freed
// before the base session ends. Closed copies the last closed state, so it is called after a run.
class MarkerDialog : public TerrainShellSession {
protected:
  void SetUp() override {
    TerrainShellSession::SetUp();
    ASSERT_TRUE(ZR_LoadFontList());
  }
  void TearDown() override {
    ZR_FreeFontList();
    TerrainShellSession::TearDown();
  }
  static DGHost::DialogState Closed() { return *DGHost::LastClosedDialog(MarkerDlg::ResourceId); }
  static MarkerSettings Sample() {
    MarkerSettings s;
    s.SetDefaults(ZR_GetDefaultFontName().GetText());
    s.layer = 1;
    s.markerType = 3;
    s.showLevel = 1;
    s.showCode = 0;
    s.choice = 0;
    s.stepX = 2.0;
    s.stepY = 3.0;
    return s;
  }
};

// The user's changes reach the record, each with its own change flag, and only they do.
TEST_F(MarkerDialog, OkWritesWhatTheUserChangedWithItsFlag) {
  // One scripted run: the input, the marker type to start from, the flags expected in ascending
  // order and the type stored afterwards.
  struct Case {
    const char* steps;
    int16_t markerType;  // in the record before
    std::vector<int> flagged;
    int16_t typeAfter;
  };
  // The type radios start at item 7, so the type is the item number less 6: item 12 stores 6 and
  // item 7 stores 1. Types 0 and 9 have no radio and raise flag 2 even though the user just
  // presses OK.
  const Case cases[] = {
      {"click 1", 3, {}, 3},
      {"click 12 click 1", 3, {2}, 6},
      {"click 7 click 1", 3, {2}, 1},
      {"click 1", 0, {2}, 7},  // an unknown type opens on the last radio and is stored as 7
      {"click 1", 9, {2}, 7},
      {"set 20 45 click 1", 3, {5}, 3},
      {"set 17 5 set 23 9 click 1", 3, {4, 6}, 3},
      {"set 15 2.5 set 28 4 click 30 click 1", 3, {3, 8, 9}, 3},
      {"click 33 click 1", 3, {11}, 3},
      {"click 32 click 1", 3, {10, 11}, 3},
  };
  for (const Case& c : cases) {
    MarkerSettings s = Sample();
    s.markerType = c.markerType;
    const MarkerSettings before = s;
    Script(std::string("dialog 32518 ") + c.steps + "\n");
    MarkerDlg dialog;
    ASSERT_TRUE(dialog.Run(s, false, false, false)) << c.steps;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.steps;
    EXPECT_EQ(s.markerType, c.typeAfter) << c.steps;
    // Item 13 is the last radio, 13 - 6 = 7, which matches the type stored.
    if (c.markerType == 0 || c.markerType == 9) {
      EXPECT_EQ(Closed().Item(13).value, 1) << c.steps;
    }
    // The value checks below are picked by the expected flags, so a new case with the same flags
    // must also use the same values. Here 45 degrees is stored in radians.
    if (c.flagged == std::vector<int>{5}) {
      EXPECT_EQ(s.angle, 0.7853981633974483);
    }
    if (c.flagged == std::vector<int>{4, 6}) {
      EXPECT_EQ(s.textPen, 5);
      EXPECT_EQ(s.markerPen, 9);
      EXPECT_EQ(Closed().Item(18).value, 5);  // the field's pen shows in its control
      EXPECT_EQ(Closed().Item(22).value, 9);  // the control's pick shows in its field
    }
    if (c.flagged == std::vector<int>{3, 8, 9}) {
      EXPECT_EQ(s.markerSize, 2.5);
      EXPECT_EQ(s.textSize, 4.0);
      EXPECT_EQ(s.italic, before.italic != 0 ? 0 : 1);
    }
    // Both display switches are packed into two digits. Radio 32 leaves 01, the code without the
    // altitude; both switches differ from the sample's 10, so both are flagged.
    if (c.flagged == std::vector<int>{10, 11}) {
      EXPECT_EQ(s.showLevel * 10 + s.showCode, 1);
    }
    if (c.flagged == std::vector<int>{11}) {
      // Radio 33 gives 11. The altitude was already on, so flag 11 for the code is the one raised.
      EXPECT_EQ(s.showLevel * 10 + s.showCode, 11);
    }
  }
  // Cancel leaves the record as it was.
  MarkerSettings s = Sample();
  // Type and angle are both changed before Cancel, to show that neither reaches the record early.
  Script("dialog 32518 click 12 set 20 90 click 2\n");
  MarkerDlg cancelled;
  EXPECT_FALSE(cancelled.Run(s, false, false, false));
  EXPECT_EQ(s.markerType, 3);
  EXPECT_EQ(s.angle, Sample().angle);
}

TEST_F(MarkerDialog, TheFontPopUpOffersTheHostsFontsAndStoresTheOneChosen) {
  // The script picks the second entry, so the list needs at least two fonts.
  ASSERT_GE(ZR_FontList.GetCount(), 2);
  MarkerSettings s = Sample();
  Script("dialog 32518 set 26 2 click 1\n");
  MarkerDlg dialog;
  ASSERT_TRUE(dialog.Run(s, false, false, false));
  EXPECT_EQ(Flagged(dialog.changed), (std::vector<int>{7}));
  // Pop-up entries count from 1 and the list from 0: entry 2 is ZR_FontList[1].
  EXPECT_STREQ(s.fontName.GetText(), ZR_GetFontRecordName(ZR_FontList[1]).GetText());
  EXPECT_EQ(Closed().Item(26).popUp.entries.size(), static_cast<std::size_t>(ZR_FontList.GetCount()));
}

// The three ways in: map offered (a terrain), edit mode (with or without the display kept), neither.
TEST_F(MarkerDialog, TheMapSectionAndTheDisplayFollowHowTheDialogIsOpened) {
  // The arguments for Run, the record's values before it, the controls expected to be enabled, and
  // the record's values after it.
  struct Case {
    const char* name;
    bool map, edit, keep;
    int16_t choice, showLevel, showCode;  // in the record before
    const char* steps;
    bool mapEnabled, gridEnabled, displayEnabled;
    std::vector<int> flagged;
    int16_t choiceAfter, showLevelAfter, showCodeAfter;
    double stepXAfter, stepYAfter;
  };
  // With the map offered, the display is fixed to the altitude alone: a record with 0 and 1
  // becomes 1 and 0, flagged 10 and 11 without any input. Edit mode without the display kept also
  // locks the radios but leaves the record's values alone.
  const Case cases[] = {
      {"map offered, off", true, false, false, 0, 0, 1, "click 1", true, false, false, {10, 11}, 0, 1, 0, 2.0, 3.0},
      {"map offered, on", true, false, false, 1, 1, 0, "set 37 5 set 39 7 click 1", true, true, false, {12, 13}, 1, 1, 0,
       5.0, 7.0},
      {"map checked by the user", true, false, false, 0, 1, 0, "click 35 set 37 4 click 1", true, true, false,
       {0, 12}, 1, 1, 0, 4.0, 3.0},
      {"map unchecked: steps kept", true, false, false, 1, 1, 0, "set 37 9 click 35 click 1", true, false, false, {0},
       0, 1, 0, 2.0, 3.0},
      {"edit mode", false, true, false, 0, 1, 1, "click 1", false, false, false, {}, 0, 1, 1, 2.0, 3.0},
      {"edit mode keeping the display", false, true, true, 0, 1, 1, "click 31 click 1", false, false, true, {11}, 0, 1,
       0, 2.0, 3.0},
      {"neither", false, false, false, 1, 0, 1, "click 1", false, false, true, {}, 1, 0, 1, 2.0, 3.0},
  };
  for (const Case& c : cases) {
    MarkerSettings s = Sample();
    s.choice = c.choice;
    s.showLevel = c.showLevel;
    s.showCode = c.showCode;
    Script(std::string("dialog 32518 ") + c.steps + "\n");
    MarkerDlg dialog;
    ASSERT_TRUE(dialog.Run(s, c.map, c.edit, c.keep)) << c.name;
    const DGHost::DialogState shown = Closed();
    EXPECT_EQ(shown.Item(35).enabled, c.mapEnabled) << c.name;
    EXPECT_EQ(shown.Item(37).enabled, c.gridEnabled) << c.name;
    EXPECT_EQ(shown.Item(39).enabled, c.gridEnabled) << c.name;
    // The icons beside the two step fields change with the fields' enabled state.
    EXPECT_EQ(shown.Item(36).icon, c.gridEnabled ? 32606 : 32645) << c.name;
    EXPECT_EQ(shown.Item(38).icon, c.gridEnabled ? 32605 : 32644) << c.name;
    if (!c.map) {
      // Cleared to 0 (the field shows its minimum): the record's step does not show.
      EXPECT_LT(shown.Item(37).real, 1.0) << c.name;
      EXPECT_LT(shown.Item(39).real, 1.0) << c.name;
      // The check box shows off even where the record has it on. In the last case the record still
      // keeps its 1, unflagged, because a map section that was not offered writes nothing back.
      EXPECT_EQ(shown.Item(35).value, 0) << c.name;
    }
    for (int16_t radio = 31; radio <= 33; ++radio)
      EXPECT_EQ(shown.Item(radio).enabled, c.displayEnabled) << c.name << " " << radio;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.name;
    EXPECT_EQ(s.choice, c.choiceAfter) << c.name;
    EXPECT_EQ(s.showLevel, c.showLevelAfter) << c.name;
    EXPECT_EQ(s.showCode, c.showCodeAfter) << c.name;
    // A step typed before the map is unchecked is dropped: 9 is entered over 2.0, and 2.0 stays.
    EXPECT_EQ(s.stepX, c.stepXAfter) << c.name;
    EXPECT_EQ(s.stepY, c.stepYAfter) << c.name;
  }
}

TEST_F(MarkerDialog, TheDialogSpeaksEachLanguage) {
  struct Case {
    int16_t offset;
    const char* title;
    const char* text;   // item 24
    const char* both;   // item 33
  };
  const Case cases[] = {
      {0, "Impostazioni quote", "Testo", "quota, codice"},
      {1, "Spot Height settings", "Text", "altitude, code"},
      {2, "Réglages des points cotés", "Texte", "altitude, code"},
      {3, "Höhenkoten-Einstellungen", "Text", "Höhe, Code"},
      {4, "Ajustes de cotas", "Texto", "cota, código"},
  };
  for (const Case& c : cases) {
    // Set before the dialog runs, because its texts are chosen by this offset as it opens.
    ZR_LanguageOffset = c.offset;
    Script("dialog 32518 click 2\n");
    MarkerSettings s = Sample();
    MarkerDlg().Run(s, true, false, false);
    const DGHost::DialogState shown = Closed();
    // The expected texts are UTF-8 in the source, so they go through the host's string type to get
    // the encoding the dialog state holds.
    EXPECT_EQ(shown.title, GS::UniString::FromUtf8(c.title).ToCStr()) << c.offset;
    EXPECT_EQ(shown.Item(24).text, GS::UniString::FromUtf8(c.text).ToCStr()) << c.offset;
    EXPECT_EQ(shown.Item(33).text, GS::UniString::FromUtf8(c.both).ToCStr()) << c.offset;
    EXPECT_FALSE(shown.Item(34).text.empty()) << c.offset;
    EXPECT_FALSE(shown.Item(35).text.empty()) << c.offset;
  }
  // Back to the English row, as the offset is shared state that outlives the loop.
  ZR_LanguageOffset = 1;
}

}  // namespace
