// What the shell says about a script: one line number per message, answers left over after their
// dialog closed, and the forms of `menu` that name the add-on instead of a language's menu id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/shell/Shell.h"
#include "tests/support/SharedSettings.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class ScriptMessages : public ::testing::Test {
protected:
  void SetUp() override {
    options.home = (root / "home").string();
    options.out = (root / "out").string();
  }

  // Runs the script with the add-on; answers the exit status and keeps the messages and the journal.
  int Run(const char* addon, const std::string& script) {
    options.addons = {std::string(std::getenv("SELVO_BINARY_DIR")) + "/addons/" + addon + ".so"};
    std::ofstream(root / "session.txt", std::ios::binary) << script;
    options.script = (root / "session.txt").string();
    std::ostringstream out;
    int status = HostShell::Run(options, out);
    messages = out.str();
    std::ifstream in(root / "out/journal.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    journal = text.str();
    return status;
  }

  TempFolder root{"script-messages"};
  HostShell::RunOptions options;
  std::string messages;
  std::string journal;
};

TEST_F(ScriptMessages, AStopInsideAMenuPickNamesOnlyItsOwnLine) {
  EXPECT_EQ(Run("ElementsFixture", "menu 32501 1\nclick one 2\n"), 1);
  EXPECT_NE(messages.find(": line 2: click needs numbers"), std::string::npos) << messages;
  EXPECT_EQ(messages.find("line 1: line 2"), std::string::npos) << messages;
}

TEST_F(ScriptMessages, AnAnswerLeftOverAfterItsDialogClosedSaysSo) {
  for (const char* answer : {"dialog 32400 click 1", "alert 1", "color 1 2 3", "file cancel"}) {
    EXPECT_EQ(Run("FixtureAddon", std::string("menu 32501 1\n") + answer + "\n"), 1) << answer;
    EXPECT_NE(messages.find(std::string("line 2: no dialog is open for this answer (\"") + answer + "\")"),
              std::string::npos)
        << messages;
  }
}

TEST_F(ScriptMessages, ALineHoldingANulByteIsRefusedByItsNumberBeforeAnythingRuns) {
  fs::create_directories(root);
  for (const std::string& script : {"menu 32501 1\nsave ab\0cd.json\n"s, "menu 32501 1\nsave \"ab\0cd.json\"\n"s,
                                    "menu 32501 1\n# ab\0cd\n"s}) {
    EXPECT_EQ(Run("FixtureAddon", script), 1);
    EXPECT_NE(messages.find(": line 2: the line holds a NUL byte"), std::string::npos) << messages;
    EXPECT_FALSE(fs::exists(root / "out/ab"));
    EXPECT_EQ(journal.find("menu 32501 item 1"), std::string::npos) << "the script is read whole before it runs";
  }
}

TEST_F(ScriptMessages, MenuNamesTheAddOnAndTheMenusPositionWhateverTheLanguage) {
  // French is stored: the add-on's menu is 32502, which a script need not know.
  SharedSettings::SaveLanguage(root / "home", 2);
  ASSERT_EQ(Run("FixtureAddon", "menu FixtureAddon 1\nmenu FixtureAddon #1 2\n"), 0) << messages;
  EXPECT_NE(journal.find("menu 32502 item 1 \"Salutation\" to FixtureAddon"), std::string::npos) << journal;
  EXPECT_NE(journal.find("menu 32502 item 2 \"Langue\" to FixtureAddon"), std::string::npos) << journal;
  EXPECT_EQ(Run("FixtureAddon", "menu FixtureAddon #2 1\n"), 1);
  EXPECT_NE(messages.find("line 1: the add-on \"FixtureAddon\" has no menu at position 2 (it has 1)"),
            std::string::npos)
      << messages;
}

}  // namespace
