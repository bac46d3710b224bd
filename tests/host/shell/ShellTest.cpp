// The shell on the fixture add-on: start-up order, menu picks, saving, and the messages of the ways a
// session can fail. Most sessions run in this process through HostShell::Run, exactly as selvo-host
// runs them; one runs the executable itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/core/HostCore.h"
#include "host/shell/Shell.h"
#include "tests/support/LargePng.h"
#include "tests/support/SharedSettings.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The test run must set both variables: getenv answers null for a missing one, and a std::string
// cannot be built from null.
std::string BinaryDir() { return std::getenv("SELVO_BINARY_DIR"); }
std::string SourceDir() { return std::getenv("SELVO_SOURCE_DIR"); }
std::string FixtureAddon() { return BinaryDir() + "/addons/FixtureAddon.so"; }

// Answers an empty string when the file cannot be opened, so a missing journal or output shows up
// as a failed comparison or search and not as an exception.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the parent folders first, replaces a file that exists, and has closed the file on return,
// so a session started next reads all of it.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A settings file's entries, read independently of the common library ("$name: value" CR LF each).
std::map<std::string, std::string> ReadSettingsFile(const fs::path& path) {
  std::map<std::string, std::string> entries;
  std::string text = SharedSettings::PlainText(path);
  std::size_t pos = 0;
  while (pos < text.size()) {
    // For "$MenuItem: 2" CR LF at position 0 the colon is at 9 and the line end at 12: the name is
    // the 8 characters from 1, the value the 1 character from 11, and the next entry starts at 14.
    // Each entry, the last one too, must end in CR LF for the loop to advance.
    std::size_t colon = text.find(':', pos);
    std::size_t end = text.find("\r\n", colon);
    // emplace keeps the first value if a name occurs twice.
    entries.emplace(text.substr(pos + 1, colon - pos - 1), text.substr(colon + 2, end - colon - 2));
    pos = end + 2;
  }
  return entries;
}

// Each test gets a new folder, but the runs within one test share home, out and options. What one
// run stores or sets is still there for the next unless the test clears it.
class Shell : public ::testing::Test {
protected:
  void SetUp() override {
    options.addons = {FixtureAddon()};
    options.home = (root / "home").string();
    options.out = (root / "out").string();
  }

  // Writes the script to a file, since the shell takes a path, and keeps the messages of the
  // latest run only. Tests set the other options before the call.
  int Run(const std::string& script) {
    WriteFile(root / "session.txt", script);
    options.script = (root / "session.txt").string();
    std::ostringstream out;
    int status = HostShell::Run(options, out);
    messages = out.str();
    return status;
  }

  // Reads from the default out folder, so a test that points options.out elsewhere must read that
  // journal itself.
  std::string Journal() { return ReadFile(root / "out/journal.txt"); }
  std::map<std::string, std::string> FixtureSettings() { return ReadSettingsFile(root / "home/settings/Fixture_10.cfg"); }

  TempFolder root{"shell"};
  HostShell::RunOptions options;
  std::string messages;
};

TEST_F(Shell, TheFixtureLoadsInTheStoredLanguageAndItsMenuPicksReachItsDispatcher) {
  // The language has to be stored before the session starts, because the add-on registers its menu
  // while loading; with 2 stored that is menu 32502, the French one.
  SharedSettings::SaveLanguage(root / "home", 2);
  ASSERT_EQ(Run("menu 32502 1\nmenu 32502 2\n"), 0) << messages;
  std::string journal = Journal();
  // Each line is looked for on its own, so their order is not checked here; the comparison with
  // the recorded journal covers it. The closing line feed makes sure nothing follows the expected
  // text.
  for (const char* line : {"addon FixtureAddon check environment answered 2 \"Fixture\"\n",
                           "menu registered 32502 at 13 \"Fixture\"\n",
                           "menu handler installed 32504\n",
                           "menu 32502 item 1 \"Salutation\" to FixtureAddon\n",
                           "menu 32502 item 2 \"Langue\" to FixtureAddon\n",
                           "project event 32 to FixtureAddon\n",
                           "addon FixtureAddon freed its data\n"})
    EXPECT_NE(journal.find(line), std::string::npos) << line << "\nin:\n" << journal;
  auto recorded = FixtureSettings();
  // The settings hold the later of the two picks. A name missing from the file reads as an empty
  // string through operator[], so the comparison fails plainly.
  EXPECT_EQ(recorded["MenuItem"], "2");
  EXPECT_EQ(recorded["StayLoaded"], "0");
  // The literal is split after \xE7 because a hex escape takes in every hex digit that follows,
  // and the "a" would become part of it.
  EXPECT_EQ(recorded["Greeting"], "Bonjour, \xE7" "a marche !");  // Windows-1252, as the add-on holds it
  EXPECT_EQ(recorded["Cancel"], "Annuler");
  EXPECT_EQ(recorded["ProjectEvent"], "32");
}

TEST_F(Shell, TheSessionScriptGivesTheRecordedJournal) {
  // Runs the script where it lies in the sources instead of a copy in the temporary folder, so it
  // goes to HostShell::Run directly and not through Run.
  options.script = SourceDir() + "/tests/fixtures/addon/session.txt";
  std::ostringstream out;
  ASSERT_EQ(HostShell::Run(options, out), 0) << out.str();
  EXPECT_EQ(Journal(), ReadFile(SourceDir() + "/tests/fixtures/addon/session.journal.txt"));
  EXPECT_TRUE(fs::exists(root / "out/plan.svg"));
}

TEST_F(Shell, AProjectRoundTripsByteForByte) {
  ASSERT_EQ(Run("save first.json\n"), 0) << messages;
  std::string first = ReadFile(root / "out/first.json");
  options.project = (root / "out/first.json").string();
  // The second session writes to another folder, so the file it loads and the file it saves stay
  // apart and a save that did nothing cannot pass.
  options.out = (root / "again").string();
  ASSERT_EQ(Run("save\n"), 0) << messages;
  EXPECT_EQ(ReadFile(root / "again/project.json"), first);
}

// Each session on the project the one before saved draws a new set of elements: each set takes identities
// of its own (every session draws the same sequence of identities), so the project loads each time, and
// the chain is reproducible byte for byte.
TEST_F(Shell, EachSessionOnASavedProjectGivesItsNewElementsIdentitiesOfTheirOwn) {
  options.addons = {BinaryDir() + "/addons/ElementsFixture.so"};
  const std::string script = "menu 32501 1\nclick 0 0\nclick 10 5\nclick 2 -6\nclick 8 -6\nclick 8 -2\nclick 2 -2\n"
                             "click 2 -6\nundo\nredo\nselect all\nsave\n";
  // Runs ten sessions in folders 0 to 9 under the given one and answers the bytes of the last
  // project. Session 0 starts without a project, and each later one loads what the session before
  // it saved.
  auto chain = [&](const fs::path& folder) {
    std::size_t before = 0;
    for (int session = 0; session < 10; ++session) {
      options.project = session == 0 ? std::string() : (folder / std::to_string(session - 1) / "project.json").string();
      options.out = (folder / std::to_string(session)).string();
      EXPECT_EQ(Run(script), 0) << "session " << session << ": " << messages;
      std::string saved = ReadFile(folder / std::to_string(session) / "project.json");
      std::size_t guids = 0;
      // Counts the "guid" keys in the saved text. The search resumes one character after each hit,
      // so it cannot find the same key again.
      for (std::size_t at = saved.find("\"guid\""); at != std::string::npos; at = saved.find("\"guid\"", at + 1))
        ++guids;
      // The count must grow strictly with every session; as it starts from 0, the first session
      // has to save at least one.
      EXPECT_GT(guids, before) << "session " << session << " adds elements";
      before = guids;
    }
    return ReadFile(folder / "9/project.json");
  };
  // The second chain runs in a folder with another name, so equal bytes also show that the
  // folder's path does not get into the project.
  const std::string first = chain(root / "a");
  EXPECT_EQ(chain(root / "b"), first);
  // The last project loads once more.
  options.project = (root / "a/9/project.json").string();
  // Loading and saving without drawing anything must not change the file, even after ten sessions
  // of additions.
  options.out = (root / "reloaded").string();
  EXPECT_EQ(Run("save\n"), 0) << messages;
  EXPECT_EQ(ReadFile(root / "reloaded/project.json"), first);
}

// On a project saved by an earlier session, with its five elements selected, a step draws new elements
// and leaves the selection as it was: its undo gives back the project as it stood, selection included.
TEST_F(Shell, UndoingAStepThatLeftTheSelectionKeepsTheSelection) {
  options.addons = {BinaryDir() + "/addons/ElementsFixture.so"};
  options.project = SourceDir() + "/examples/plan-session/project.json";
  // Both files come from the same session: before.json after the selection and before the step,
  // after.json once the step is undone.
  ASSERT_EQ(Run("select all\nsave before.json\nmenu 32501 1\nclick 20 0\nclick 30 5\nclick 22 -6\nclick 28 -6\n"
                "click 28 -2\nclick 22 -2\nclick 22 -6\nundo\nsave after.json\n"),
            0)
      << messages;
  const std::string before = ReadFile(root / "out/before.json");
  // Without this check the test would also pass if nothing had been selected, since two empty
  // selections compare equal.
  EXPECT_NE(before.find("\"selection\": [\n      {"), std::string::npos) << "the elements are selected";
  EXPECT_EQ(ReadFile(root / "out/after.json"), before);
}

// The broken project lies in the out folder under the name that a plain save writes to, so a
// session that went on after the failed load would replace it.
TEST_F(Shell, AProjectThatFailsToLoadIsNeverWrittenOver) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"format": 1})", "project.json: at format: a text is expected, not a number"},
      {"[1, 2]", "project.json: the project file is a JSON document but holds a list, not an object"},
      {R"({"format": "selvo-project", "elements": {"databases": [{"kind": 1, "slots": {"19": -1}, "elements": []}]}})",
       "project.json: at elements.databases[0].slots.19: the number -1 is outside 0..4194304"},
      {"{\"format\": \"selvo-project\", \"stories\": {\"list\": [], \"curent\": 0}}", "at stories: unknown key \"curent\""},
  };
  for (const Case& c : cases) {
    // Clears what the case before left, so that the checks on plan.svg and on partial files speak
    // for this case alone.
    fs::remove_all(root / "out");
    WriteFile(root / "out/project.json", c.text);
    options.project = (root / "out/project.json").string();
    EXPECT_EQ(Run("save\n"), 1);
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    EXPECT_EQ(ReadFile(root / "out/project.json"), c.text) << "the file that failed to load is left as it was";
    EXPECT_FALSE(fs::exists(root / "out/plan.svg"));
    // The session stops before its script has any effect, yet the journal is still written and
    // gives the stop.
    EXPECT_NE(Journal().find("stop: "), std::string::npos);
    for (const auto& entry : fs::directory_iterator(root / "out"))
      EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
  }
}

TEST_F(Shell, OutputsReplaceTheirFilesWhole) {
  WriteFile(root / "out/project.json", "old");
  ASSERT_EQ(Run("save\n"), 0) << messages;
  // rfind with position 0 can match only at the very start, so this tests a prefix: nothing of
  // "old" may remain in front of the new text.
  EXPECT_EQ(ReadFile(root / "out/project.json").rfind("{\n  \"format\": \"selvo-project\"", 0), 0u);
  // A folder in the way of an output: the write fails, the message says which, and nothing half
  // written is left beside it.
  fs::remove_all(root / "out");
  // A folder cannot be replaced by a file, so the write of plan.svg fails. The script can be empty
  // because the plan is written without a save.
  fs::create_directories(root / "out/plan.svg");
  EXPECT_EQ(Run(""), 1);
  EXPECT_NE(messages.find("cannot write " + (root / "out/plan.svg").string()), std::string::npos) << messages;
  for (const auto& entry : fs::directory_iterator(root / "out"))
    EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
}

// A small file may announce a huge picture: the picture tool reads the size from its header and stops
// the session with the host's message before decoding a pixel. A picture of an ordinary size is placed.
TEST_F(Shell, APictureBeyondThePixelBudgetIsRefusedFromItsHeader) {
  // 20000 x 20000 is 400 million pixels, whereas 300 x 200 is 60000.
  WriteFile(root / "home/huge.png", MakeLargePng(20000, 20000));
  WriteFile(root / "home/small.png", MakeLargePng(300, 200));
  // The message to the user gives the script line and the file, while the journal gives the reason
  // with the size. Both are checked, as either could go missing alone.
  EXPECT_EQ(Run("picture huge.png 0 0 10 10\n"), 1);
  EXPECT_NE(messages.find("line 1: huge.png is no picture the host can read"), std::string::npos) << messages;
  EXPECT_NE(Journal().find("picture refused: 20000 x 20000 pixels are more than the host reads"), std::string::npos);
  ASSERT_EQ(Run("picture small.png 0 0 3 2\n"), 0) << messages;
  EXPECT_NE(Journal().find("user places picture small.png"), std::string::npos);
}

TEST_F(Shell, TheAddOnsLibraryFolderIsInstalledBesideItWhateverTheCaseOfItsExtension) {
  // Works on a copy of the add-on, so its library folder can be named with a capital L without
  // touching the build's addons folder.
  fs::create_directories(root / "src/FixtureAddon.Lib");
  fs::copy_file(FixtureAddon(), root / "src/FixtureAddon.so");
  WriteFile(root / "src/FixtureAddon.Lib/part.txt", "part");
  options.addons = {(root / "src/FixtureAddon.so").string()};
  ASSERT_EQ(Run(""), 0) << messages;
  EXPECT_EQ(ReadFile(root / "home/addons/FixtureAddon.Lib/part.txt"), "part");
}

TEST_F(Shell, AnOperationInAnEmptySlotAnswersMissingCode) {
  // The operation is named as in the host's table. With its slot empty the add-on's call still has
  // to return, with an error code that the add-on records.
  options.emptySlots = {"HostAddonStayLoaded"};
  ASSERT_EQ(Run("menu 32501 3\n"), 0) << messages;
  // The code lies above the largest int32_t, so as a signed value it is -2130312313, and the
  // settings file holds it in that decimal form.
  EXPECT_EQ(FixtureSettings()["StayLoaded"], std::to_string(static_cast<int32_t>(0x81060387u)));
  // No journal line for the operation shows that it was not carried out.
  EXPECT_EQ(Journal().find("addon stay loaded"), std::string::npos);
}

TEST_F(Shell, ACustomLanguageIsChosenEndToEnd) {
  SharedSettings::Save(root / "home", {{"Language_Ext", "8"}, {"Language", "8"}});
  // The doubled backslash puts a backslash and an "n" into the file, two characters that the
  // add-on has to turn into a line feed; the CR LF pairs are real line ends.
  WriteFile(root / "home/addons/Fixture_10_Custom.txt", "Klingon\r\nnuqneH, it works\\nin two lines\r\n");
  // Before the custom file is read (at the first menu command) the menu is the English one.
  ASSERT_EQ(Run("menu 32501 1\nmenu 32501 2\n"), 0) << messages;
  auto recorded = FixtureSettings();
  EXPECT_EQ(recorded["Greeting"], "nuqneH, it works\n#in two lines");  // the stored form of a line feed
  EXPECT_EQ(recorded["Cancel"], "Cancel");  // not in the custom file: the English text
}

// One session that must stop with status 1, and a piece of the message it must give.
struct Failure {
  const char* name;
  std::vector<std::string> addons;  // empty: the fixture
  API_EnvirParams environment;
  const char* script;
  const char* message;
};

// Uses WithParamInterface because Shell already derives from ::testing::Test; TestWithParam would
// bring in that base a second time.
class ShellFailure : public Shell, public ::testing::WithParamInterface<Failure> {};

TEST_P(ShellFailure, StopsWithAMessageThatSaysWhy) {
  const Failure& failure = GetParam();
  // An empty list keeps the add-on that SetUp chose. Otherwise the list replaces it: a path
  // starting with a slash is used as it is, any other is taken from the build folder.
  if (!failure.addons.empty()) {
    options.addons.clear();
    for (const std::string& addon : failure.addons)
      options.addons.push_back(addon.front() == '/' ? addon : BinaryDir() + "/" + addon);
  }
  options.environment = failure.environment;
  EXPECT_EQ(Run(failure.script), 1);
  EXPECT_NE(messages.find(failure.message), std::string::npos) << messages;
  // The reason must reach the journal too, even when the failure comes before any add-on has
  // loaded.
  EXPECT_NE(Journal().find("stop: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellFailure,
    ::testing::Values(
        Failure{"MissingLibrary", {"addons/NoSuchAddon.so"}, {}, "", "NoSuchAddon.so does not exist"},
        Failure{"LibraryWithoutExports", {"addons/NotAnAddon.so"}, {}, "",
                "NotAnAddon.so is not an add-on: it does not export GetExportedFuncAddrs and SetImportedFuncAddrs"},
        Failure{"RefusedCheck", {}, {0, 4, 1, "", ""}, "", "the add-on FixtureAddon refused to load: its check environment answered 0"},
        Failure{"RefusingHost", {}, {1, 0, 0, "", ""}, "", "refused to load"},
        Failure{"UnknownAction", {}, {}, "menu 32501 1\n\n# comment\nbogus 3\n", "line 4: unknown action \"bogus\""},
        Failure{"MenuNotInTheMenus", {}, {}, "menu 32502 1\n", "line 1: menu 32502 is not in the menus (registered: 32501)"},
        Failure{"NoSuchItem", {}, {}, "menu 32501 4\n", "line 1: menu 32501 has no item 4 (it has 3)"},
        Failure{"UnknownAddon", {}, {}, "menu Other 32501 1\n", "line 1: no add-on \"Other\" is loaded"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(Shell, ARefusedCheckLeavesTheAddOnUnregisteredAndUnfreed) {
  // The third number alone decides here: with 1 the add-on's check refuses to load, with 2 further
  // down the same session ends with status 0.
  options.environment = {0, 4, 1, "", ""};
  ASSERT_EQ(Run(""), 1);
  std::string journal = Journal();
  EXPECT_EQ(journal.find("menu registered"), std::string::npos);
  EXPECT_EQ(journal.find("freed its data"), std::string::npos);
  options.environment = {0, 4, 2, "", ""};
  EXPECT_EQ(Run(""), 0) << messages;
}

// Covers what the other tests pass by: the reading of the command line and the exit status of the
// process.
TEST_F(Shell, TheExecutableRunsASessionAndRefusesABadCommandLine) {
  std::string exe = BinaryDir() + "/bin/selvo-host";
  std::string command = exe + " run --addon " + FixtureAddon() + " --script " + SourceDir() +
                        "/tests/fixtures/addon/session.txt --out " + (root / "out").string() + " --home " +
                        (root / "home").string() + " 2>" + (root / "messages.txt").string();
  int status = std::system(command.c_str());
  // WEXITSTATUS means something only when the process ended by itself, so this is checked first
  // and ends the test if a signal stopped it.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(root / "messages.txt");
  EXPECT_NE(Journal().find("script 6: save"), std::string::npos);

  status = std::system((exe + " run --addon " + FixtureAddon() + " --bogus x 2>" + (root / "messages.txt").string()).c_str());
  // A bad command line answers 2, which keeps it apart from the 1 of a session that started and
  // stopped.
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(ReadFile(root / "messages.txt").find("unknown option --bogus"), std::string::npos);
}

}  // namespace
