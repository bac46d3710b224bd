// Quorvale's shell: loading, the menu and its palette item, the first command's language, Info, the main
// palette's host messages, its close box and Help without a manual.
#include "tests/freeform/addon/SessionSupport.h"

using namespace QuorvaleSession;

namespace {

// Loads the add-on, drives its menu and palette by script and compares the journal, which also
// covers the unloading at the end. What the host answers, and the language stored under the home
// folder, must be set before the run starts. Tests in which loading is meant to fail call Run and
// leave its status unchecked, while the others call Play, which demands status 0. The menu item's
// text serves as the witness of the palette's state: it names what the next choice will do, so
// "Hide" means the palette is showing.
class Shell : public Session {};

TEST_F(Shell, LoadsRegistersItsMenuAndInstallsItsHandlersInOrder) {
  Play("");
  EXPECT_TRUE(Journalled("check environment answered 1 \"Quorvale\""));
  EXPECT_TRUE(Journalled("menu registered 32501 at 13 \"Quorvale\""));
  EXPECT_TRUE(Journalled("library folder added " + LibraryFolder().string()));
  const std::vector<std::string> expected = {"project event handler installed for mask -1",
                                             "menu handler installed 32500", "menu handler installed 32501",
                                             "menu handler installed 32502", "menu handler installed 32503",
                                             "menu handler installed 32504"};
  // The two kinds of line are gathered one after the other, so the comparison proves the order
  // among the menu handlers but not between the groups; the position check at the end does that.
  std::vector<std::string> installs = Lines("project event handler installed");
  for (const std::string& line : Lines("menu handler installed"))
    installs.push_back(line);
  EXPECT_EQ(installs, expected);
  EXPECT_LT(journal.find("project event handler installed"), journal.find("menu handler installed 32500"));
}

TEST_F(Shell, CheckEnvironmentRefusesTheHostsItDoesNotRunIn) {
  struct Case {
    const char* name;
    API_EnvirParams environment;
    bool loads;
  };
  // Kind 4 is accepted only with variant 2 in these rows, while kind 3 loads with variant 0.
  // Fields a row does not name keep their defaults.
  const Case cases[] = {
      {"asked not to load", {.refuse = 1}, false},
      {"kind 4, variant 0", {.hostKind = 4, .hostVariant = 0}, false},
      {"kind 4, variant 1", {.hostKind = 4, .hostVariant = 1}, false},
      {"kind 4, variant 2", {.hostKind = 4, .hostVariant = 2}, true},
      {"kind 3, variant 0", {.hostKind = 3, .hostVariant = 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.environment = c.environment;
    Run("");
    // Both lines are checked because the answer to the environment check comes before
    // initialisation: a refused host must see neither.
    EXPECT_EQ(Journalled("check environment answered 1 \"Quorvale\""), c.loads) << journal;
    EXPECT_EQ(Journalled("addon Quorvale initialised"), c.loads);
  }
}

TEST_F(Shell, ARefusedProjectEventRegistrationInstallsNoMenuHandler) {
  // The project event handler is installed before the menu handlers, so its refusal has to stop
  // the rest of the start-up.
  options.refusals = {{"HostNotifyProjectEvents", static_cast<GSErrCode>(0x81060001)}};
  Run("");
  EXPECT_EQ(Count("menu handler installed"), 0) << journal;
}

TEST_F(Shell, TheMenuItemOpensHidesShowsAndReopensThePalette) {
  Play("menu 32501 1\nmenu 32501 1\nmenu 32501 1\npalette 32400 click -1\nmenu 32501 1\n");
  // Three kinds of line are collected in a single pass to keep their order relative to each other,
  // which separate calls of Lines() would lose.
  std::vector<std::string> seen;
  std::istringstream lines(journal);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("menu 32501 item 1 text ", 0) == 0 || line.rfind("dialog 32400 open", 0) == 0 ||
        line.rfind("palette registered", 0) == 0)
      seen.push_back(line);
  const std::string show = "menu 32501 item 1 text \"Show Quorvale Palette\"";
  const std::string hide = "menu 32501 item 1 text \"Hide Quorvale Palette\"";
  // The second and third choices only hide and show the existing dialog, so they change the text
  // without a new opening. The close box (click -1) ends that dialog, and the fourth choice opens
  // another, registered as 2.
  const std::vector<std::string> expected = {"dialog 32400 open (modeless)", "palette registered 1 flags 135", hide,
                                             show, hide, show,
                                             "dialog 32400 open (modeless)", "palette registered 2 flags 135", hide,
                                             show};  // the last: closed when the add-on is unloaded
  EXPECT_EQ(seen, expected);
}

TEST_F(Shell, ThePaletteManagersMessagesReachThePalette) {
  Play("menu 32501 1\npalette 32400 hide\npalette 32400 show\npalette 32400 disable\npalette 32400 enable\n"
       "palette 32400 close\nmenu 32501 1\n");
  // Six texts for seven commands: opening, hide, show, close, reopening and the unloading each
  // change the text, while disable and enable leave it alone.
  EXPECT_EQ(Lines("menu 32501 item 1 text"),
            (std::vector<std::string>{"menu 32501 item 1 text \"Hide Quorvale Palette\"",
                                      "menu 32501 item 1 text \"Show Quorvale Palette\"",
                                      "menu 32501 item 1 text \"Hide Quorvale Palette\"",
                                      "menu 32501 item 1 text \"Show Quorvale Palette\"",
                                      "menu 32501 item 1 text \"Hide Quorvale Palette\"",
                                      "menu 32501 item 1 text \"Show Quorvale Palette\""}));
  EXPECT_EQ(Count("dialog 32400 open (modeless)"), 2);  // the close message closed it for good
}

TEST_F(Shell, WithoutAStoredLanguageTheFirstCommandAsksOnce) {
  for (const char* item : {"1", "2", "3"}) {
    SCOPED_TRACE(item);
    // Saved again in each round, because the round ends by removing the home folder; nothing
    // stored by one first command can then spare the next one the question.
    SharedSettings::SaveLanguage(root / "home", 9);
    std::string script = std::string("menu 32501 ") + item + "\ndialog 32734 click 2\n";
    // Item 3 also opens the Info dialog after the language question, and that needs its own
    // answer.
    if (std::string(item) == "3")
      script += "dialog 32747 click 1\n";
    Play(script + "menu 32501 2\ndialog 32734 click 2\n");
    // The total is 2 for item 2 as well: there the first command is itself the language choice,
    // and it must not ask a second time.
    EXPECT_EQ(Count("dialog 32734 open"), 2);  // once in the first command, once when asked for
    fs::remove_all(root / "home");
  }
}

TEST_F(Shell, InfoShowsTheDateAndHelpWithoutManualSaysSo) {
  // Info is closed before the palette is opened, and the palette must be open before its Help
  // button, item 19, can be clicked.
  Play("menu 32501 3\ndialog 32747 click 1\nmenu 32501 1\npalette 32400 click 19\n");
  EXPECT_TRUE(Journalled("dialog 32747 item 8 text \"14/06/2010\""));
  EXPECT_TRUE(Journalled("alert -1 \"\" \"Error: unable to find the on-line manual.\""));
  EXPECT_FALSE(Journalled("undo open"));
}

TEST_F(Shell, GermanSessionsShowGermanMenuTexts) {
  // The language is stored before the run, so the German menu 32503 is registered and the script
  // addresses that one instead of 32501.
  SharedSettings::SaveLanguage(root / "home", 3);
  Play("menu 32503 1\nmenu 32503 1\n");
  EXPECT_TRUE(Journalled("menu registered 32503 at 13"));
  EXPECT_TRUE(Journalled("menu 32503 item 1 text \"Quorvale-Palette ausblenden\""));
  EXPECT_TRUE(Journalled("menu 32503 item 1 text \"Quorvale-Palette einblenden\""));
  EXPECT_TRUE(Journalled("menu 32503 item 2 text \"Sprache\""));
}

TEST_F(Shell, ProjectEventsLeaveTheAddOnAsItIs) {
  Play("menu 32501 1\nsave\nclose\nopen\nmenu 32501 1\n");
  // The palette stayed open through the events: the second choice hides it.
  EXPECT_EQ(Count("dialog 32400 open (modeless)"), 1);
  // Index 0 is the "Hide" text from the opening. Using at() makes a missing second text fail the
  // test with an exception instead of reading past the end.
  EXPECT_EQ(Lines("menu 32501 item 1 text").at(1), "menu 32501 item 1 text \"Show Quorvale Palette\"");
}

}  // namespace
