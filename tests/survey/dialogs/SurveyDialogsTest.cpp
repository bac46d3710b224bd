// The survey's dialogs through the scripted user: notes kept under 250 characters, room names, the
// triangle, transfer and intersection dialogs, the measurement dialog's sources, the wall configuration
// in degrees, and the window and door dialogs with the project's openings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/core/library/Library.h"
#include "host/dg/DGHost.h"
#include "survey/commands/OpeningCatalogue.h"
#include "survey/dialogs/SurveyDialogs.h"
#include "tests/survey/SurveySession.h"

namespace {

// Each test plays a written script of user actions against a survey dialog and checks what comes
// out. Run loads the script, opens the dialog with its procedure and returns the number of the
// item that closed it. Input and results travel through the global SurveyDialog block, which a
// test fills before Run and reads afterwards; it is emptied before each test but keeps its content
// between two runs within one. What the dialog showed is read from the host's journal, and its
// final item states through Closed. Tests that use catalogue entries allocate the catalogue first,
// and it is released after each test.
class SurveyDialogs : public SurveySession {
protected:
  void SetUp() override {
    SurveySession::SetUp();
    SurveyDialog = SurveyDialogBlock{};
  }
  // Also runs after tests that never allocated a catalogue, so the release has to accept that
  // state.
  void TearDown() override { ReleaseOpeningCatalogue(); }
  static int16_t Run(int16_t resId, DGDialCallBack proc, const std::string& steps) {
    // The script has to be in place before the dialog opens, since the dialog takes its user
    // actions from it.
    Script(steps);
    return RunSurveyDialog(resId, proc);
  }
  static const DGHost::ItemState& Closed(int16_t resId, int16_t item) {
    // Static so that the returned reference outlives the call. The next call replaces the state,
    // so each result is used at once. A dialog with this number must have been closed before, as
    // the optional is read without a test.
    static std::optional<DGHost::DialogState> last;
    last = DGHost::LastClosedDialog(resId);
    return last->Item(item);
  }
  static void AddCatalogueEntry(const char* name, double width, double height, double sill, double thickness,
                                int32_t swing, int32_t negative, const char* part = "") {
    // Writes into the next free entry and raises the count, so the catalogue must be allocated
    // first. Entries keep the order in which they were added.
    OpeningCatalogueEntry& entry = SurveyCatalogue.entries[SurveyCatalogue.count++];
    entry = OpeningCatalogueEntry{width, height, sill, thickness, swing, negative, {}, {}};
    std::strcpy(entry.name, name);
    std::strcpy(entry.libPart, part);
  }
};

TEST_F(SurveyDialogs, ANoteStaysUnderTwoHundredAndFiftyCharacters) {
  // One below the longest note accepted, so a single typed character reaches 249 and a second one
  // would make 250.
  const std::string almost(248, 'a');
  struct Case {
    const char* what;
    std::string steps;
    std::string note;
  };
  // Typing is judged character by character: of "bc" the b is taken and the c refused. A paste is
  // judged as a whole: 300 characters are not cut to fit but leave "short" standing.
  const std::vector<Case> cases = {
      {"the 249th character typed is taken", "text 4 \"" + almost + "\" type 4 \"b\"", almost + "b"},
      {"the 250th is refused", "text 4 \"" + almost + "\" type 4 \"bc\"", almost + "b"},
      {"a paste of 300 gives back the text before", "text 4 \"short\" text 4 \"" + std::string(300, 'z') + "\"", "short"},
      {"a paste of 249 is taken", "text 4 \"" + std::string(249, 'y') + "\"", std::string(249, 'y')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(32501, RoomNameDialogProc, "dialog 32501 text 3 \"Hall\" " + c.steps + " click 1\n"), 1) << c.what;
    EXPECT_EQ(std::string(SurveyDialog.note), c.note) << c.what;
    EXPECT_EQ(DGGetEditUpdateDelay(), 200) << c.what;  // put back on closing
  }
}

TEST_F(SurveyDialogs, AnEmptyRoomNameComesBackAsAHyphen) {
  char name[64], note[SurveyTextSize];
  Script("dialog 32501 click 1\n");
  // AskRoomName answers 0 for OK and 1 for a cancelled dialog, unlike Run, which passes on the
  // item number.
  EXPECT_EQ(AskRoomName(name, note), 0);
  EXPECT_STREQ(name, "-");
  Script("dialog 32501 text 3 \"Kitchen\" text 4 \"one\\ntwo\" click 1\n");
  EXPECT_EQ(AskRoomName(name, note), 0);
  EXPECT_STREQ(name, "Kitchen");
  // The LF is kept after that pair, and a backslash and "x" follow the last line.
  EXPECT_STREQ(note, "one\\n\ntwo\\x");  // the field's CR LF: the CR stored as a backslash and "n"
  Script("dialog 32501 text 3 \"Other\" click 2\n");
  // Cancelling must not touch the caller's buffers: the name is still the one from the call
  // before, not "Other".
  EXPECT_EQ(AskRoomName(name, note), 1);
  EXPECT_STREQ(name, "Kitchen");
}

TEST_F(SurveyDialogs, TheTriangleShowsItsRowsAndApplyOnlyWithThree) {
  // Counts from 0: a value of 0 shows one row and 2 shows three. The rows' lengths are items 7, 8
  // and 9 and go to values[0] to values[2]; the first row's label "1-3" is made from slotA and
  // slotB.
  SurveyDialog.triangleRows = 0;
  SurveyDialog.slotA = 1;
  SurveyDialog.slotB = 3;
  SurveyDialog.values[0] = 2.5;
  EXPECT_EQ(Run(32507, TriangleLengthsDialogProc, "dialog 32507 set 7 2.75 click 1\n"), 1);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32507 item 4 text \"1-3\""));
  EXPECT_FALSE(HostCore::JournalContains("dialog 32507 item 5 text"));
  EXPECT_FALSE(HostCore::JournalContains("dialog 32507 item 3 button"));
  EXPECT_TRUE(HostCore::JournalContains("dialog 32507 item 8 real 0 (disabled)"));
  EXPECT_EQ(SurveyDialog.values[0], 2.75);

  SurveyDialog.triangleRows = 2;
  // Apply is item 3 and closes the dialog with its own number, and the length entered in the third
  // row is still handed back.
  EXPECT_EQ(Run(32507, TriangleLengthsDialogProc, "dialog 32507 set 9 4 click 3\n"), 3);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32507 item 3 button \"Apply\""));
  EXPECT_EQ(SurveyDialog.values[2], 4.0);
}

TEST_F(SurveyDialogs, ConfirmationsAnswerTheirButtons) {
  EXPECT_EQ(Run(32510, TransferDialogProc, "dialog 32510 click 1\n"), 1);
  EXPECT_EQ(Run(32510, TransferDialogProc, "dialog 32510 click 2\n"), 2);
  // A close with -1 comes back unchanged, so a caller can tell it from button 2.
  EXPECT_EQ(Run(32510, TransferDialogProc, "dialog 32510 click -1\n"), -1);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32510 item 1 button \"All\""));
  EXPECT_EQ(Run(32503, DiagonalIntersectionDialogProc, "dialog 32503 click 2\n"), 2);
  EXPECT_EQ(Closed(32503, 3).text, "Diagonal inserted can \r\nonly be secondary. Continue?");
}

TEST_F(SurveyDialogs, AnotherMeasurementSourceReturnsToManualEntry) {
  SurveyDialog.values[0] = 3.2;
  // Choosing the third source does not last: the pop-up falls back to its first entry, item 8
  // describes manual entry again, and the length set afterwards replaces the 3.2 given at the
  // start.
  EXPECT_EQ(Run(32514, MeasureDialogProc, "dialog 32514 select 6 3 set 4 3.25 click 1\n"), 1);
  EXPECT_EQ(Closed(32514, 6).popUp.selected, 1);
  EXPECT_EQ(Closed(32514, 8).text, "Manual measurement definition");
  EXPECT_EQ(SurveyDialog.values[0], 3.25);
  EXPECT_FALSE(Closed(32514, 10).visible);
}

TEST_F(SurveyDialogs, TheWallConfigurationShowsAnglesInDegrees) {
  // Angles are held in radians and converted for display: values[3] = 0.5 appears in item 18 as
  // 0.5 * 57.29578 = 28.64789 degrees, and 45 entered there comes back as 0.785398.
  const double values[6] = {0.3, 0.6, 0.25, 0.5, 0.05, 0.25};
  std::memcpy(SurveyDialog.values, values, sizeof values);
  EXPECT_EQ(Run(32511, WallConfigDialogProc, "dialog 32511 click 5 set 18 45 click 1\n"), 1);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32511 item 18 real 28.64788976"));
  EXPECT_NEAR(SurveyDialog.values[3], 45 / 57.29577951308232, 1e-12);
  EXPECT_NEAR(SurveyDialog.values[5], 0.25, 1e-12);
  // Clicking item 5 explains its parameter: the picture goes to item 23, the title to 25 and the
  // text to 26.
  EXPECT_EQ(Closed(32511, 23).picture, 32553);
  EXPECT_EQ(Closed(32511, 25).text, "Internal walls maximum thickness");
  EXPECT_EQ(Closed(32511, 26).text,
            "Two parallel lines inside the perimeter closer than this become the two faces of one internal wall.");
  // The label of a parameter shows it as its speech bubble does.
  EXPECT_EQ(Run(32511, WallConfigDialogProc, "dialog 32511 click 13 click 2\n"), 2);
  EXPECT_EQ(Closed(32511, 23).picture, 32555);
}

TEST_F(SurveyDialogs, TheOpeningDialogsKeepHeightsInStepAndTakeTheProjectsOpenings) {
  ASSERT_TRUE(AllocateOpeningCatalogue());
  AddCatalogueEntry("W1", 1.2, 1.4, 0.8, 0.35, 0, 1);
  // In order: wall thickness, distance, width, height, head height, sill. The head height is
  // height plus sill, here 1.52 + 0.9 = 2.42.
  const double defaults[6] = {0.3, 1.0, 1.52, 1.52, 2.42, 0.9};
  std::memcpy(SurveyDialog.values, defaults, sizeof defaults);
  SurveyDialog.openingTitle = 15;
  // Height and sill move the head height; the head height moves the sill; the empty entry changes nothing.
  EXPECT_EQ(Run(32504, WindowsDialogProc, "dialog 32504 set 7 1.6 set 9 1 select 12 1 set 8 2.5 click 1\n"), 1);
  // Height 1.6 gives a head of 1.6 + 0.9 = 2.5, sill 1 raises it to 2.6, and setting the head to
  // 2.5 brings the sill down to 2.5 - 1.6 = 0.9.
  EXPECT_NEAR(SurveyDialog.values[4], 2.5, 1e-12);
  EXPECT_NEAR(SurveyDialog.values[5], 0.9, 1e-12);
  EXPECT_EQ(SurveyDialog.values[1], 1.0);
  EXPECT_STREQ(SurveyDialog.name, "");
  EXPECT_TRUE(HostCore::JournalContains("dialog 32504 shows \"Insert Windows\""));
  // A catalogue entry: its name, sizes and kind; the distance stays.
  EXPECT_EQ(Run(32504, WindowsDialogProc, "dialog 32504 select 12 2 click 1\n"), 1);
  EXPECT_STREQ(SurveyDialog.name, "W1");
  // The entry holds no head height; it is worked out as 1.4 + 0.8 = 2.2. The distance 1.0 is the
  // one value left from before.
  const double taken[6] = {0.35, 1.0, 1.2, 1.4, 2.2, 0.8};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(SurveyDialog.values[i], taken[i], 1e-12) << i;
  EXPECT_EQ(SurveyDialog.openingFlag, 1);
}

TEST_F(SurveyDialogs, ACatalogueDoorsNameGreysItsDimensionsWhenInserting) {
  ASSERT_TRUE(AllocateOpeningCatalogue());
  AddCatalogueEntry("Hall", 0.8, 2.1, 0, 0.12, 60, 0);
  const double defaults[6] = {0.1, 0.15, 0.9, 2.1, 2.1, 0.0};
  std::memcpy(SurveyDialog.values, defaults, sizeof defaults);
  SurveyDialog.slotA = 1;
  SurveyDialog.slotB = 0;
  // Here the field carries the door's swing code back, with -1 meaning no catalogue door; the
  // window dialog uses it to choose its title.
  SurveyDialog.openingTitle = -1;
  EXPECT_EQ(Run(32505, InsertDoorsDialogProc, "dialog 32505 type 11 \"Hall\" click 1\n"), 1);
  EXPECT_EQ(Closed(32505, 6).enabled, false);
  EXPECT_EQ(Closed(32505, 22).enabled, false);
  EXPECT_EQ(SurveyDialog.values[2], 0.8);
  EXPECT_EQ(SurveyDialog.openingTitle, 60);
  EXPECT_EQ(SurveyDialog.slotB, 1);  // a code above 49: the second swing choice
  // The typed "l" completes "Hall" and the "2" breaks the match again, so the dimensions must be
  // released and the swing code withdrawn, not just left alone for a name that never matched.
  EXPECT_EQ(Run(32505, InsertDoorsDialogProc, "dialog 32505 text 11 \"Hal\" type 11 \"l2\" click 1\n"), 1);
  EXPECT_EQ(Closed(32505, 6).enabled, true);
  EXPECT_STREQ(SurveyDialog.name, "Hall2");
  EXPECT_EQ(SurveyDialog.openingTitle, -1);  // not a catalogue door
}

// The library part chooser offers the doors (or windows) of the test library; the chosen part's name is
// shown, and its identifier is what the dialog hands back, shown again as the name next time.
TEST_F(SurveyDialogs, TheLibraryPartIsChosenByNameAndKeptByIdentifier) {
  const char* source = std::getenv("SELVO_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(std::string(source) + "/tests/fixtures/survey/openings", error)) << error;
  ASSERT_TRUE(AllocateOpeningCatalogue());
  SurveyDialog.openingTitle = -1;
  SurveyDialog.slotA = 1;
  // Item 3 opens the chooser, a dialog of its own, so the script names SETD for the choice and
  // then returns to 32505 to confirm.
  EXPECT_EQ(Run(32505, InsertDoorsDialogProc,
                "dialog 32505 text 11 \"D7\" click 3\ndialog SETD choose \"Survey Door 90\"\ndialog 32505 click 1\n"),
            1);
  EXPECT_TRUE(HostCore::JournalContains("tool settings 5 offer \"Survey Door 80\", \"Survey Door 90\""));
  EXPECT_EQ(Closed(32505, 24).text, "Survey Door 90");
  EXPECT_STREQ(SurveyDialog.note, "{C5306E8B-1D92-47A4-8F3B-7B60E2D95A18}-{00000000-0000-0000-0000-000000000000}");
  // Starts with the identifier left in the note by the run before, which is how the part's name
  // can be shown on opening; item 25 then clears it.
  EXPECT_EQ(Run(32505, InsertDoorsDialogProc, "dialog 32505 click 25 click 1\n"), 1);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32505 item 24 text \"Survey Door 90\""));  // shown on opening
  EXPECT_STREQ(SurveyDialog.note, "");  // Reset cleared it
  // A cancelled choice leaves the part's name empty.
  SurveyDialog.openingTitle = 16;
  EXPECT_EQ(Run(32504, WindowsDialogProc, "dialog 32504 click 3\ndialog SETD cancel\ndialog 32504 click 1\n"), 1);
  EXPECT_EQ(Closed(32504, 21).text, "");
  EXPECT_TRUE(HostCore::JournalContains("dialog 32504 shows \"Modify Windows\""));
}

}  // namespace
