// The road-section dialog (32520), played as the user fills it in: each item with its own change flag,
// the pens shown in both their field and their pop-up, the font pop-up, and the five languages.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/terrain/ui/TerrainShellSession.h"
#include "common/dialogs/ZR_Fonts.h"
#include "host/gsroot/UniString.h"
#include "terrain/ui/dialogs/objects/SectionDlg.h"

namespace {

// Plays scripted input into the dialog and checks the record, the change flags and the closed
// dialog's state against a sample record. Fonts are loaded before each test and freed before the
// base session ends, because the pop-up and the missing-font rule both depend on the list. Sample
// starts from the defaults with the default font, so pressing OK at once changes nothing. Closed
// copies the last closed state and is called after a run.
class SectionDialog : public TerrainShellSession {
protected:
  void SetUp() override {
    TerrainShellSession::SetUp();
    ASSERT_TRUE(ZR_LoadFontList());
  }
  void TearDown() override {
    ZR_FreeFontList();
    TerrainShellSession::TearDown();
  }
  static DGHost::DialogState Closed() { return *DGHost::LastClosedDialog(SectionDlg::ResourceId); }
  static SectionSettings Sample() {
    SectionSettings s;
    s.SetDefaults(ZR_GetDefaultFontName().GetText());
    s.layer = 1;
    return s;
  }
};

// The user's changes reach the record, each with its own change flag, and only they do.
TEST_F(SectionDialog, OkWritesWhatTheUserChangedWithItsFlag) {
  struct Case {
    const char* steps;
    std::vector<int> flagged;
  };
  // Flag numbers are those of the record's items, not of the dialog's controls: control 42 is item
  // 15 and control 7 is item 1. The last case shows that a flag depends on the final value, not on
  // the clicks, since two clicks cancel out.
  const Case cases[] = {
      {"click 1", {}},
      {"click 42 click 1", {15}},  // rotate left cross section
      {"click 44 click 1", {16}},
      {"click 36 click 38 click 40 click 1", {12, 13, 14}},
      {"set 7 -12.5 set 29 3.5 click 1", {1, 10}},
      {"set 9 5 set 33 8 click 1", {2, 11}},
      {"set 12 20 set 18 21 set 21 22 set 24 23 click 1", {3, 4, 6, 8}},
      {"click 42 click 42 click 1", {}},  // checked and unchecked again
  };
  for (const Case& c : cases) {
    SectionSettings s = Sample();
    const SectionSettings before = s;
    Script(std::string("dialog 32520 ") + c.steps + "\n");
    SectionDlg dialog;
    ASSERT_TRUE(dialog.Run(s)) << c.steps;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.steps;
    // Every item without an expected flag must be as it was. Both getters are compared because the
    // loop does not know which items are whole numbers and which are reals.
    for (int16_t item = 0; item <= 16; ++item) {
      const bool flagged = std::find(c.flagged.begin(), c.flagged.end(), item) != c.flagged.end();
      if (!flagged) {
        EXPECT_EQ(s.GetShort(item), before.GetShort(item)) << c.steps << " item " << item;
        EXPECT_EQ(s.GetDouble(item), before.GetDouble(item)) << c.steps << " item " << item;
      }
    }
    // The font is text, so it is compared by name, outside the numeric loop.
    EXPECT_STREQ(s.fontName.GetText(), before.fontName.GetText()) << c.steps;
  }
  // The loop above proves what stayed the same; this run checks that the new values land in the
  // right fields.
  SectionSettings s = Sample();
  Script("dialog 32520 click 42 set 29 9 set 9 5 set 33 8 click 1\n");
  SectionDlg dialog;
  ASSERT_TRUE(dialog.Run(s));
  EXPECT_EQ(s.flipLeft, 1);
  EXPECT_EQ(s.textSize, 9.0);
  EXPECT_EQ(s.straightPen, 5);
  EXPECT_EQ(s.textPen, 8);
  // Pens are tested in both directions: 5 is typed into field 9 and appears in pop-up 10, and 8 is
  // picked in pop-up 33 and appears in field 32.
  EXPECT_EQ(Closed().Item(10).value, 5) << "the field's pen shows in its pop-up";
  EXPECT_EQ(Closed().Item(32).value, 8) << "the pop-up's pen shows in its field";

  Script("dialog 32520 click 42 set 29 9 click 2\n");
  SectionSettings cancelled = Sample();
  EXPECT_FALSE(SectionDlg().Run(cancelled));
  EXPECT_EQ(cancelled.flipLeft, 0);
  // 2.0 is the size the sample had before the script typed 9.
  EXPECT_EQ(cancelled.textSize, 2.0);
}

// A font the host does not list opens on the default text font, and OK stores that font's name with the
// font's flag; a listed font is kept as it is.
TEST_F(SectionDialog, AMissingFontBecomesTheDefaultTextFont) {
  ASSERT_GE(ZR_FontList.GetCount(), 2);
  SectionSettings s = Sample();
  s.fontName = "No Such Font";
  Script("dialog 32520 click 1\n");
  SectionDlg dialog;
  ASSERT_TRUE(dialog.Run(s));
  EXPECT_EQ(Flagged(dialog.changed), (std::vector<int>{9}));
  EXPECT_STREQ(s.fontName.GetText(), ZR_GetDefaultFontName().GetText());
  // The pop-up holds just the host's fonts: the missing name is not added as an entry of its own.
  EXPECT_EQ(Closed().Item(27).popUp.entries.size(), static_cast<std::size_t>(ZR_FontList.GetCount()));

  SectionSettings other = Sample();
  other.fontName = ZR_GetFontRecordName(ZR_FontList[1]);
  Script("dialog 32520 click 1\n");
  SectionDlg kept;
  ASSERT_TRUE(kept.Run(other));
  // A listed font is found again when the dialog opens, so OK sees no difference and raises no
  // flag.
  EXPECT_TRUE(Flagged(kept.changed).empty());
  EXPECT_STREQ(other.fontName.GetText(), ZR_GetFontRecordName(ZR_FontList[1]).GetText());
}

TEST_F(SectionDialog, TheDialogSpeaksEachLanguage) {
  struct Case {
    int16_t offset;
    const char* title;
    const char* frame;   // item 6
    const char* rotate;  // item 42
  };
  // One row for each language offset, 0 to 4, in order.
  const Case cases[] = {
      {0, "Impostazioni sezione stradale", "Definizione grafica", "ruota sezione trasversale sinistra"},
      {1, "Cross section settings", "Graphic definition", "rotate left cross section"},
      {2, "Réglages de la coupe", "Définition graphique", "faire pivoter la coupe transversale gauche"},
      {3, "Schnitt-Einstellungen", "Grafische Definition", "linken Querschnitt drehen"},
      {4, "Ajustes de la sección", "Definición gráfica", "girar sección transversal izquierda"},
  };
  for (const Case& c : cases) {
    ZR_LanguageOffset = c.offset;
    Script("dialog 32520 click 2\n");
    SectionSettings s = Sample();
    // Cancelled, as just the texts matter; they are read from the closed dialog, so the temporary
    // object may go.
    SectionDlg().Run(s);
    const DGHost::DialogState shown = Closed();
    EXPECT_EQ(shown.title, GS::UniString::FromUtf8(c.title).ToCStr()) << c.offset;
    EXPECT_EQ(shown.Item(6).text, GS::UniString::FromUtf8(c.frame).ToCStr()) << c.offset;
    EXPECT_EQ(shown.Item(42).text, GS::UniString::FromUtf8(c.rotate).ToCStr()) << c.offset;
    // These labels are checked for being present, not for their wording.
    for (int16_t item : {36, 38, 40, 44})
      EXPECT_FALSE(shown.Item(item).text.empty()) << c.offset << " " << item;
  }
  // Offset 1 is the English row; the offset is shared and would otherwise stay at the last
  // language.
  ZR_LanguageOffset = 1;
}

}  // namespace
