// The rules behind the editor's Save and Delete, on a small price list in the data folder: what a code
// may not be, replacing an entry typed under an existing code, changes of code, deletions, the own file
// that replaces a default database, the question of a MASTRO2k list, and a write that fails.
#include "tests/takeoff/components/EditorFixture.h"

namespace {

class EditingRules : public EditorFixture {};

// Adds an entry on the top level in the mode: chapter mode types the chapter's description.
std::string AddOnTop(bool chapter, const std::string& code, const std::string& description) {
  return std::string("dialog 32501 ") + (chapter ? "click 38 " : "") + "click 32 text 21 \"" + code + "\" text " +
         (chapter ? "40" : "23") + " \"" + description + "\" click 37\n";
}

TEST_F(EditingRules, RefusedCodesKeepTheTypedTexts) {
  struct Case {
    bool chapter;
    const char* code;
    std::string message;
  } cases[] = {
      {false, "002.002.005", kIsComponent},  // below the stored component 002.002
      {true, "002.002.005", kIsComponent},
      {false, "002", kIsChapter},            // a chapter node only
      {false, "003", kIsChapter},            // an empty chapter's placeholder
      {true, "002.002", kIsComponent},       // a new chapter on a component's code
      {false, "002.001 .003", kIncorrectValue},
      {false, "002..003", kIncorrectValue},
  };
  for (const Case& c : cases) {
    Run(AddOnTop(c.chapter, c.code, "Typed") + "dialog 32501 click 36 click 1\n");
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.message}) << c.code;
    EXPECT_TRUE(states.empty()) << c.code << ": nothing is written";
    // The state right after Save: the texts are still there, the editing goes on.
    ASSERT_GE(steps.size(), 2u);
    const DGHost::DialogState& saved = steps[steps.size() - 2];
    EXPECT_EQ(saved.Item(21).text, c.code);
    EXPECT_EQ(saved.Item(c.chapter ? 40 : 23).text, "Typed") << c.code;
    EXPECT_FALSE(saved.Item(1).enabled) << c.code;
  }
}

TEST_F(EditingRules, AnExistingCodeAsksBeforeItIsReplaced) {
  // Same code, price 45: the replace dialog; Cancel stores nothing and ends the editing.
  const std::string typed = "dialog 32501 click 32 text 21 \"002.002\" text 23 \"Brick wall\" set 31 45 click 37\n";
  Run(typed + "dialog 32516 click 2\ndialog 32501 click 1\n");
  EXPECT_TRUE(states.empty());
  auto shown = DGHost::LastClosedDialog(ReplaceComponentDialogId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->title, "Component");
  EXPECT_EQ((std::vector<std::string>{shown->Item(5).text, shown->Item(13).text, shown->Item(16).text, shown->Item(24).text}),
            (std::vector<std::string>{"002.002", "40.00", "002.002", "45.00"})) << "stored left, typed right";
  EXPECT_EQ(Closed().Item(37).icon, EditorIcon::SaveOff) << "the editing ended";

  // Replace: the stored component takes the typed fields.
  Run(typed + "dialog 32516 click 1\ndialog 32501 click 1\n");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_NE(states[0].find("002.002\tBrick wall\tBrick wall\tm2\t45\r\n"), std::string::npos) << states[0];
  EXPECT_EQ(states[0].find("\t40\r\n"), std::string::npos);

  // The same fields again: no dialog, nothing written, the editing ends.
  const auto replaceDialogs = DGHost::Alerts().size();
  Run("dialog 32501 click 32 text 21 \"002.002\" text 23 \"Brick wall\" set 31 45 click 37\ndialog 32501 click 1\n");
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(DGHost::Alerts().size(), replaceDialogs);
  EXPECT_EQ(steps.back().Item(36).icon, EditorIcon::CancelOff);
}

TEST_F(EditingRules, ChangedCodesAddOrMoveEntries) {
  // Component 002.002 (row 2 inside 002) modified to 002.003: both are stored.
  Run("dialog 32501 select 6 1 select 6 2 click 33 text 21 \"002.003\" click 37\ndialog 32501 click 1\n");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], kFixture + "002.003\tBrick wall\tBrick wall\tm2\t40\r\n");
  EXPECT_EQ(Column(Closed(), 2), (std::vector<std::string>{"002.001", "002.002", "002.003"})) << "the new one's level";

  struct Case {
    const char* code;
    std::string file;
  } cases[] = {
      // The last part kept: the chapter changes in place, its components keep their codes.
      {"003.001", kOwnOrigin + "002\tWalls\t\t\t\r\n003.001\tPlaster\t\t\t\r\n003\tFloors\t\t\t\r\n" + kComponentLines},
      // The last part changed: a further chapter.
      {"002.004", kOwnOrigin + kChapterLines + "002.004\tPlaster\t\t\t\r\n" + kComponentLines},
  };
  for (const Case& c : cases) {
    Open(kFixture);
    // Chapter mode, into 002 with item 41, chapter 002.001 modified.
    Run(std::string("dialog 32501 click 38 select 6 1 click 41 select 6 1 click 33 text 21 \"") + c.code +
        "\" click 37\ndialog 32501 click 1\n");
    ASSERT_EQ(states.size(), 1u) << c.code;
    EXPECT_EQ(states[0], c.file) << c.code;
  }
}

TEST_F(EditingRules, DeletingAsksAndRemovesAtOnce) {
  // "No" keeps everything; "Yes" removes the brick wall from the file at once.
  Run("dialog 32501 select 6 1 select 6 2 click 34\nalert 2\ndialog 32501 select 6 2 click 34\nalert 1\n"
      "dialog 32501 click 1\n");
  EXPECT_EQ(Alerts(), (std::vector<std::string>{kDeleteQuestion, kDeleteQuestion}));
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], kOwnOrigin + kChapterLines + kComponentLines.substr(0, kComponentLines.find("002.002\t")));
  EXPECT_EQ(Column(Closed(), 2), std::vector<std::string>{"002.001"});

  // A chapter goes, its components stay (chapter mode, into 002, chapter 002.001).
  Open(kFixture);
  Run("dialog 32501 click 38 select 6 1 click 41 select 6 1 click 34\nalert 1\ndialog 32501 click 1\n");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], kOwnOrigin + "002\tWalls\t\t\t\r\n003\tFloors\t\t\t\r\n" + kComponentLines);
}

TEST_F(EditingRules, EmptyChaptersKeepTheirPlaceholders) {
  // A new chapter without components is listed through its placeholder, which is never written.
  Run(AddOnTop(true, "004", "Roofs") + "dialog 32501 click 39 click 1\n");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], kOwnOrigin + kChapterLines + "004\tRoofs\t\t\t\r\n" + kComponentLines);
  EXPECT_EQ(Column(Closed(), 0), (std::vector<std::string>{"Walls", "Floors", "Roofs"}));
  EXPECT_EQ(Closed().Item(6).list.icons, (std::vector<int16_t>{CmpsIcon::Chapter, CmpsIcon::Chapter, CmpsIcon::Chapter}));

  // Chapter 002 with only component 0021 stored: 0021 does not lie below 002, so 002 stays empty.
  Open(kOwnOrigin + "002\tWalls\t\t\t\r\n0021\tSlab\tSlab\tm2\t5\r\n");
  Run("dialog 32501 click 1\n");
  EXPECT_EQ(Column(Closed(), 0), (std::vector<std::string>{"Walls", "0021"}));
  EXPECT_EQ(Closed().Item(6).list.icons, (std::vector<int16_t>{CmpsIcon::Chapter, CmpsIcon::Component}));
}

TEST_F(EditingRules, TheFirstChangeToADefaultMakesAnOwnFile) {
  ZR_LanguageOffset = 0;  // Italian: ITA_Default_DB
  TakeoffModel = TakeoffData();
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  const std::string defaultPath = TakeoffModel.databaseName.GetText();
  ASSERT_NE(defaultPath.find("ITA_Default_DB"), std::string::npos);
  const std::string defaultBytes = Bytes(defaultPath);

  // A cancelled name stores nothing.
  Run(AddOnTop(true, "999", "Nuovo") + "dialog 32518 click 2\ndialog 32501 click 36 click 1\n", defaultPath);
  const auto files = [this] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
      names.push_back(entry.path().filename().string());
    return names;
  };
  EXPECT_EQ(files(), std::vector<std::string>{"Listino.txt"});
  EXPECT_EQ(TakeoffModel.databaseName.GetText(), defaultPath);

  Run(AddOnTop(true, "999", "Nuovo") + "dialog 32518 text 4 \"Mio\" click 1\ndialog 32501 click 1\n", defaultPath);
  EXPECT_EQ(Bytes(defaultPath), defaultBytes) << "the default file is never written";
  const std::string own = dataFolder + "/Mio.txt";
  EXPECT_EQ(std::filesystem::path(TakeoffModel.databaseName.GetText()), std::filesystem::path(own));
  EXPECT_EQ(TakeoffDatabaseOrigin, OriginOwn);
  EXPECT_EQ(Closed().title, "Mio.txt");
  // The whole list, with the new chapter among the chapters.
  TakeoffData reread;
  ASSERT_TRUE(Load(own, reread));
  TakeoffData original;
  ASSERT_TRUE(Load(defaultPath, original));
  EXPECT_EQ(reread.chapters.GetCount(), original.chapters.GetCount() + 1);
  EXPECT_EQ(reread.components.GetCount(), original.components.GetCount());
  EXPECT_EQ(Bytes(own).rfind("Created By Mensurix\r\n", 0), 0u);
  EXPECT_NE(Bytes(own).find("999\tNuovo\t\t\t\r\n"), std::string::npos);
}

TEST_F(EditingRules, AMastroListAsksBeforeAChangeInItalian) {
  Open("Imported By MASTRO2k\r\n" + kChapterLines + kComponentLines);
  ASSERT_EQ(TakeoffDatabaseOrigin, OriginMastro);
  const std::string question = "Il prezziario in uso proviene da MASTRO2k. Sicuro di voler procedere con la modifica?";
  // "No" cancels the editing; nothing is written.
  Run("dialog 32501 select 6 1 select 6 2 click 33 set 31 41 click 37\nalert 2\ndialog 32501 click 1\n");
  EXPECT_EQ(Alerts(), std::vector<std::string>{question});
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(steps.back().Item(37).icon, EditorIcon::SaveOff);
  // "Yes" stores it, keeping the origin.
  Run("dialog 32501 select 6 1 select 6 2 click 33 set 31 41 click 37\nalert 1\ndialog 32501 click 1\n");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].rfind("Imported By MASTRO2k\r\n", 0), 0u);
  EXPECT_NE(states[0].find("002.002\tBrick wall\tBrick wall\tm2\t41\r\n"), std::string::npos);
  // Adding and deleting ask nothing of the kind.
  Run(AddOnTop(false, "005", "Roof tiles") + "dialog 32501 select 6 1 select 6 2 click 34\nalert 1\ndialog 32501 click 1\n");
  EXPECT_EQ(Alerts(), std::vector<std::string>{kDeleteQuestion});
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(EditingRules, AFailedWriteKeepsTheOldFileAndSaysSo) {
  {
    IOTesting::Failure failure(IOTesting::Operation::Move, -1);
    Run(AddOnTop(false, "005", "Roof tiles") + "dialog 32501 click 1\n");
  }
  EXPECT_EQ(Bytes(listPath), kFixture) << "the old file stays whole";
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Unable to update information in file!"});
  // The model kept the change: the next accepted write stores it too.
  Run(AddOnTop(false, "006", "Gutters") + "dialog 32501 click 1\n");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], kFixture + "005\tRoof tiles\tRoof tiles\tm2\t0\r\n006\tGutters\tGutters\tm2\t0\r\n");
}

}  // namespace
