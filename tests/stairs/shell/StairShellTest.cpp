// The stair shell in this process: each palette button reaches its command inside its undoable step, a
// palette the host could not create opens on the next try, the messages, and the extra language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/api/APIErrors.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/ResourceManager.h"
#include "stairs/model/StairElement.h"
#include "stairs/shell/StairShell.h"
#include "tests/stairs/shell/RecordingCommands.h"
#include "tests/support/InProcessAddon.h"

namespace {

// Runs the add-on's shell inside the test process. Its palettes and flags are globals that outlive
// a test, so SetUp puts them back to their closed, enabled state and TearDown closes the palette
// and empties the element list.
class StairShellInProcess : public InProcessAddon {
protected:
  StairShellInProcess() : InProcessAddon("stairshell", ZR_AddOnConfig{"Tremalto", "Tremalto_10"}) {}
  void SetUp() override {
    InProcessAddon::SetUp();
    RecordingCommands::Calls().clear();
    StairPalette.Reset();
    EditPaletteId = 0;
    MainPaletteDisabled = EditPaletteDisabled = false;
  }
  void TearDown() override {
    StairPalette.Close();
    StairElementList.Clear();
  }
  // A user's click on a push-check item: the value flips, then the change message.
  static void Press(int16_t dialId, int16_t item, DGDialCallBack callback) {
    // The item's value is 0 or 1, so subtracting it from 1 flips it. The callback is then called
    // directly, so the caller must pass the one that belongs to the given dialog.
    DGSetItemValLong(dialId, item, 1 - DGGetItemValLong(dialId, item));
    callback(DG_MSG_CHANGE, dialId, item, 0, 0);
  }
  // The undoable steps opened since the journal had `from` lines.
  static std::vector<std::string> StepsSince(std::size_t from) {
    std::vector<std::string> steps;
    const std::vector<std::string>& lines = HostCore::JournalLines();
    // rfind with position 0 matches only at the start of the line. The ten characters cut off are
    // "undo open" and the space after it, which leaves the step's name in its quotes.
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].rfind("undo open", 0) == 0)
        steps.push_back(lines[i].substr(10));
    return steps;
  }
};

TEST_F(StairShellInProcess, EachButtonReachesItsCommandInItsStep) {
  struct Case {
    bool edit;
    int16_t item;
    const char* call;
    const char* step;  // "" when the command runs in no step
  };
  // Item 3 of the main palette is absent because it opens the edit palette instead of running a
  // command. The modes do not follow the items of the edit palette: items 1 to 4 pass 1, 4, 2 and
  // 3.
  const Case cases[] = {
      {false, 1, "StairCreate", "\"stair creation\""},   {false, 2, "StairModifySettings", "\"stair settings\""},
      {false, 4, "StairSaveSettings", ""},               {false, 5, "StairDrillSlab", "\"slab hole\""},
      {true, 1, "StairEditElements 1", "\"handrails edit\""}, {true, 2, "StairEditElements 4", "\"handrails settings\""},
      {true, 3, "StairEditElements 2", "\"skirting boards edit\""}, {true, 4, "StairEditElements 3", "\"stringers edit\""},
  };
  StairOpenPalette(1);
  ASSERT_NE(StairPalette.dialogId, 0);
  // The edit palette is opened through its button, as half of the cases need it. Unlike the
  // command buttons, this one stays pressed while the palette is open.
  Press(StairPalette.dialogId, 3, StairPaletteCallback);
  ASSERT_NE(EditPaletteId, 0);
  EXPECT_EQ(DGGetItemValLong(StairPalette.dialogId, 3), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Emptied for each case, so the comparison with a one-entry list also catches a command that
    // runs twice.
    RecordingCommands::Calls().clear();
    const std::size_t journalled = HostCore::JournalLines().size();
    const int16_t dialog = c.edit ? EditPaletteId : StairPalette.dialogId;
    Press(dialog, c.item, c.edit ? StairEditPaletteCallback : StairPaletteCallback);
    EXPECT_EQ(RecordingCommands::Calls(), std::vector<std::string>{c.call});
    EXPECT_EQ(StepsSince(journalled), c.step[0] != '\0' ? std::vector<std::string>{c.step} : std::vector<std::string>{});
    EXPECT_EQ(DGGetItemValLong(dialog, c.item), 0);  // the button springs back
  }
}

TEST_F(StairShellInProcess, WhileEitherPaletteIsDisabledAButtonOnlySpringsBack) {
  StairOpenPalette(1);
  Press(StairPalette.dialogId, 3, StairPaletteCallback);
  // Each flag is tried alone and a button of both palettes is pressed under it, because either
  // flag has to block both: a disabled edit palette also stops the main one.
  for (bool* flag : {&MainPaletteDisabled, &EditPaletteDisabled}) {
    *flag = true;
    Press(StairPalette.dialogId, 1, StairPaletteCallback);
    Press(EditPaletteId, 2, StairEditPaletteCallback);
    EXPECT_TRUE(RecordingCommands::Calls().empty());
    EXPECT_EQ(DGGetItemValLong(StairPalette.dialogId, 1), 0);
    EXPECT_EQ(DGGetItemValLong(EditPaletteId, 2), 0);
    *flag = false;
  }
}

TEST_F(StairShellInProcess, APaletteTheHostCouldNotCreateOpensOnTheNextTry) {
  HostCore::RefuseOperation("HostResourceModuleActivate", APIERR_GENERAL);
  // With no module current and its activation refused, the palette cannot be created. dialogId
  // must then stay 0 and firstOpen true, so that the second call still counts as the first
  // opening.
  RS::SetCurrentModule(RS::NoModule);
  StairOpenPalette(1);
  EXPECT_EQ(StairPalette.dialogId, 0);
  EXPECT_TRUE(StairPalette.firstOpen);
  StairOpenPalette(1);
  EXPECT_NE(StairPalette.dialogId, 0);
  EXPECT_FALSE(StairPalette.firstOpen);
}

// Every icon and picture the add-on's palettes and dialogs name, and those the settings dialogs set at run
// time, is one of its own pictures.
TEST_F(StairShellInProcess, EveryIconAndPictureOfItsDialogsIsThere) {
  // Remembers the module that was current, so it can be made current again at the end.
  int32_t previous = 0;
  ASSERT_EQ(HostResourceModuleActivate(&previous), NoError);
  std::vector<int32_t> named;
  for (const RS::Resource* dialog : RS::Resources("DLG ")) {
    if (dialog->id >= 32700)
      continue;  // the common library's own dialogs
    // Goes through all occurrences of each key in the dialog's text; resuming at at + 1 moves past
    // the one just found, and atoi stops at the first character that is no digit.
    for (const char* key : {"icon=", "picture="})
      for (std::size_t at = dialog->data.find(key); at != std::string::npos; at = dialog->data.find(key, at + 1))
        named.push_back(std::atoi(dialog->data.c_str() + at + std::strlen(key)));
  }
  // Checked before the run-time ids are added, so it counts only what the dialogs name. A search
  // that found nothing would fail here instead of leaving the loop below with less to check.
  EXPECT_GE(named.size(), 90u);  // the palettes' ten, the frame's, the chooser's and the pages' at least
  // Set at run time: the frame's locked radios, the winder turns' and the U and Z types' plans, the
  // general geometry page's rows in use, the chooser's stair and ramp types.
  for (const auto& [first, last] : {std::pair{32500, 32505}, std::pair{32530, 32552}, std::pair{32641, 32664},
                                    std::pair{32681, 32710}})
    for (int32_t id = first; id <= last; ++id)
      named.push_back(id);
  for (const int32_t id : named) {
    const RS::Resource* picture = RS::FindResource("PICT", id);
    ASSERT_NE(picture, nullptr) << "picture " << id;
    // A PNG file begins with the byte 0x89 and the letters PNG. The escape in the literal ends
    // after 89 because P is not a hexadecimal digit.
    EXPECT_EQ(picture->data.compare(0, 4, "\x89PNG"), 0) << id;
  }
  HostResourceModuleRestore(previous);
}

TEST_F(StairShellInProcess, MessagesShowTheirEntryAloneAndReportAndClearEmptiesTheElements) {
  struct Case {
    int32_t message;
    const char* text;
  };
  for (const Case& c : {Case{6, "Too many fills selected!"},
                        Case{24, "At least one of the stair element exceeds the maximum number of supported nodes!"},
                        Case{32, "The stair has more than ten flights!"}, Case{33, ""}}) {
    SCOPED_TRACE(c.message);
    // Two entries are put in first, so the count of 0 at the end proves that the list was emptied.
    ASSERT_TRUE(StairElementList.SetSize(2));
    Script("alert 1\n");
    StairReportAndClear(c.message, APIERR_GENERAL);
    // back() is the newest alert. For message 33 the expected text is blank, and as the alert
    // before it had a text, this also shows that an alert does appear.
    const DGHost::AlertRecord& alert = DGHost::Alerts().back();
    EXPECT_EQ(alert.largeText, c.text);
    EXPECT_EQ(alert.title, "");
    EXPECT_EQ(alert.smallText, "");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(StairElementList.GetCount(), 0);
  }
}

TEST_F(StairShellInProcess, GermanMessagesAndTooltips) {
  // Set before the palette opens, as its tooltips are assigned by then. The offset counts from 0
  // and the help index from 1, so offset 3 gives index 4.
  ZR_LanguageOffset = 3;
  StairOpenPalette(1);
  Press(StairPalette.dialogId, 3, StairPaletteCallback);
  for (int16_t item = 1; item <= 6; ++item)
    EXPECT_EQ(DGGetItemHelpIndex(StairPalette.dialogId, item), 4) << item;  // the German of five per item
  for (int16_t item = 1; item <= 4; ++item)
    EXPECT_EQ(DGGetItemHelpIndex(EditPaletteId, item), 4) << item;
  Script("alert 1\n");
  StairShowError(6, NoError);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Zu viele Schraffuren ausgew\xE4hlt!");  // the add-ons' code page
}

TEST_F(StairShellInProcess, ProjectEventsCloseThePaletteOrLeaveIt) {
  struct Case {
    int32_t event;
    bool closes;
  };
  // Events 1, 2, 4 and 32 close the palette; 8, 16, 64 and an event of 0 leave it open. The answer
  // is NoError either way.
  for (const Case& c : {Case{1, true}, Case{2, true}, Case{4, true}, Case{32, true}, Case{8, false}, Case{16, false},
                        Case{64, false}, Case{0, false}}) {
    SCOPED_TRACE(c.event);
    StairOpenPalette(1);
    // Kept in a copy, because the check after the event still needs the id once the palette has
    // closed.
    const int16_t id = StairPalette.dialogId;
    ASSERT_NE(id, 0);
    EXPECT_EQ(StairHandleProjectEvent(c.event), NoError);
    EXPECT_EQ(DGIsDialogOpen(id), !c.closes);
    EXPECT_EQ(StairPalette.firstOpen, c.closes);
    StairPalette.Close();
  }
}

TEST_F(StairShellInProcess, AnotherMenusParametersDoNothing) {
  FirstUse = true;
  API_MenuParams params{};
  // The menu named here is not the add-on's, so the handler must do none of its first-use work:
  // the flag stays set, no palette opens and the journal has no request to stay loaded.
  params.menuResID = 32502;
  params.itemIndex = 1;
  StairHandleMenu(32501, &params);
  EXPECT_TRUE(FirstUse);
  EXPECT_EQ(StairPalette.dialogId, 0);
  EXPECT_TRUE(JournalWith("stay loaded").empty());
}

TEST_F(StairShellInProcess, AFailedLibraryListAnswersFalse) {
  HostCore::RefuseOperation("GLIB", APIERR_GENERAL);
  EXPECT_FALSE(StairPrepareLibrary());
  EXPECT_TRUE(JournalWith("TStair_Localizator").empty());
}

// The language codes and their count are globals shared with other tests, so TearDown repeats
// SetUp and leaves no extra codes and a count of five.
class ExtraLanguage : public ::testing::Test {
protected:
  void SetUp() override { ZR_ExtraLanguageCodes.Clear(); ZR_LanguageCount = 5; }
  void TearDown() override { SetUp(); }
};

TEST_F(ExtraLanguage, CodesAndOffsets) {
  struct Step {
    int16_t code, offset;
    bool answer;
    int32_t codes;  // number of codes afterwards
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Five languages take offsets 0 to 4, so the first extra one goes to 5 and the next to 6; that
  // is why 7 is refused after one code. Offset -1 means the next free place. Repeating a code at
  // its own offset succeeds without adding an entry, and code 11 is refused even at 5.
  const Case cases[] = {
      {"TwiceAtFiveKeepsOneCode", {{10, 5, true, 1}, {10, 5, true, 1}}},
      {"AnotherCode", {{11, 5, false, 0}}},
      {"OffsetBelowFive", {{10, 4, false, 0}}},
      {"OffsetBeyondTheNext", {{10, 5, true, 1}, {10, 7, false, 1}}},
      {"MinusOneAppends", {{10, 5, true, 1}, {10, -1, true, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's SetUp runs once per test, not per case, so it is called by hand to keep the
    // codes of one case out of the next.
    SetUp();
    for (const Step& s : c.steps) {
      EXPECT_EQ(ZR_SetExtraLanguage(s.code, s.offset), s.answer);
      EXPECT_EQ(ZR_ExtraLanguageCodes.GetCount(), s.codes);
      EXPECT_EQ(ZR_LanguageCount, 5 + s.codes);
    }
    for (int32_t i = 0; i < ZR_ExtraLanguageCodes.GetCount(); ++i)
      EXPECT_EQ(ZR_ExtraLanguageCodes[i], 10);
  }
}

TEST_F(ExtraLanguage, TheExtendedSettingChoosesItsOffset) {
  ASSERT_TRUE(ZR_SetExtraLanguage(10, 5));
  // Both settings are saved and put back at the end, followed by one more computation, because
  // ZR_LanguageOffset is derived from them and would otherwise keep this test's value.
  const uint16_t language = ZR_Language, extended = ZR_Language_Ext;
  ZR_Language = 3;
  ZR_Language_Ext = 10;
  EXPECT_TRUE(ZR_ComputeLanguageOffset());
  EXPECT_EQ(ZR_LanguageOffset, 5);
  // Without an extended language the offset is the plain setting, 3 here; with code 10 it was 5,
  // the place where that code had been registered.
  ZR_Language_Ext = ZR_NoExtendedLanguage;
  EXPECT_TRUE(ZR_ComputeLanguageOffset());
  EXPECT_EQ(ZR_LanguageOffset, 3);
  ZR_Language = language;
  ZR_Language_Ext = extended;
  ZR_ComputeLanguageOffset();
}

}  // namespace
