// The survey add-on's shell in the stand-in host: loading, the menu with its palette item, the room
// part looked for in "LIBORVEN" or asked for, the first command's language, the palette's groups,
// tools and fixed buttons run from idle time, the dispatcher's group suspension, the project events.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AddonSession.h"

namespace {

namespace fs = std::filesystem;
using AddonSessionSupport::ReadFile;
using AddonSessionSupport::WriteFile;

std::string SwapHalves(std::string bytes) {
  for (char& c : bytes)
    c = static_cast<char>(((static_cast<unsigned char>(c) >> 4) | (static_cast<unsigned char>(c) << 4)) & 0xFF);
  return bytes;
}

class Shell : public AddonSessionSupport::AddonSession {
protected:
  Shell() : AddonSession("survey", "Orvenna.so") {}

  void Play(const std::string& script) { ASSERT_EQ(Run(script), 0) << messages << journal; }
  bool Journalled(const std::string& fragment) const { return journal.find(fragment) != std::string::npos; }
  int Count(const std::string& fragment) const {
    int n = 0;
    for (std::size_t at = journal.find(fragment); at != std::string::npos; at = journal.find(fragment, at + 1))
      ++n;
    return n;
  }
  // The journal lines that begin with one of the prefixes, in order.
  std::vector<std::string> Lines(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> found;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);)
      for (const std::string& prefix : prefixes)
        if (line.rfind(prefix, 0) == 0) {
          found.push_back(line);
          break;
        }
    return found;
  }
  // The add-on alone in a folder, without its library beside it.
  void WithoutLibrary() {
    const fs::path alone = root / "alone" / "Orvenna.so";
    fs::create_directories(alone.parent_path());
    fs::copy_file(options.addons[0], alone);
    options.addons = {alone.string()};
  }
  // The sessions that follow start from a project with one section marker, whose window stands for the
  // room archive's.
  void WithSectionWindow() {
    Play("save\n");
    nlohmann::json project = nlohmann::json::parse(ReadFile(root / "out/project.json"));
    project["elements"]["databases"] = nlohmann::json::array(
        {{{"kind", 1}, {"index", 0}, {"ids", {0, 0}},
          {"elements", {{{"type", 25}, {"guid", "4F72766E-0000-0000-0000-000000000001"}, {"index", 1}, {"number", 1},
                         {"stamp", 1},
                         {"fields", {{"databaseId", {65537, 9}}, {"begC", {0, -1}}, {"endC", {10, -1}}}}}}}}});
    WriteFile(root / "marked.json", project.dump());
    fs::remove_all(root / "out");
    fs::remove_all(root / "home");
    options.project = (root / "marked.json").string();
  }
  // The palette's items as the journal shows them on closing.
  std::vector<std::string> ClosingItems() const {
    const std::size_t at = journal.rfind("dialog 32400 shows on closing");
    std::vector<std::string> items;
    std::istringstream lines(at == std::string::npos ? "" : journal.substr(at));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("dialog 32400 item ", 0) == 0)
      items.push_back(line.substr(std::string("dialog 32400 ").size()));
    return items;
  }
  void StoreLanguage(int language) {
    WriteFile(root / "home/settings/SelvoPlug-ins.cfg", SwapHalves("$Language: " + std::to_string(language) + "\r\n"));
  }
};

TEST_F(Shell, LoadsAndTheMenuItemOpensAndClosesThePalette) {
  Play("menu 32501 1\nmenu 32501 1\n");
  EXPECT_TRUE(Journalled("check environment answered 1 \"Orvenna 1.0\""));
  EXPECT_TRUE(Journalled("menu registered 32501 at 13 \"Orvenna\""));
  EXPECT_EQ(Count("menu handler installed 3250"), 5);
  EXPECT_TRUE(Journalled("project event handler installed for mask 39"));
  // The room part is found in "LIBORVEN" beside the add-on, without asking.
  EXPECT_TRUE(Journalled("library folder added " + (root / "home/addons/LIBORVEN").string()));
  EXPECT_FALSE(Journalled("folder dialog"));
  EXPECT_TRUE(Journalled("palette registered 1 flags 3"));
  const std::vector<std::string> expected = {
      "dialog 32400 open (modeless)",
      "menu 32501 item 1 text \"Hide Orvenna Palette\"",
      "menu 32501 item 1 text \"Hide Orvenna Palette\"",
      "addon stay loaded true",
      "menu 32501 item 1 text \"Show Orvenna Palette\"",  // closing: once closed, the menu offers it again
      "addon stay loaded false",
      "menu 32501 item 1 text \"Show Orvenna Palette\""};
  EXPECT_EQ(Lines({"dialog 32400 open", "menu 32501 item 1 text", "addon stay loaded"}), expected);
  EXPECT_TRUE(Journalled("rebuild database"));
}

TEST_F(Shell, WithoutTheLibraryTheUserIsAskedAndACancelReportsTheMissingPart) {
  WithoutLibrary();
  Play("menu 32501 1\nfolder cancel\n");
  EXPECT_TRUE(Journalled("folder dialog \"Orvenna: Library Selection\" -> cancelled"));
  EXPECT_TRUE(Journalled("report \"object -Orvenna_ROOM- does not exist in the library\" with alert"));
  EXPECT_FALSE(Journalled("dialog 32400 open"));
}

TEST_F(Shell, AnUnknownStoredLanguageIsAskedOnceByTheFirstCommand) {
  for (const char* item : {"1", "2"}) {
    SCOPED_TRACE(item);
    StoreLanguage(7);
    Play(std::string("menu 32501 ") + item + "\ndialog 32734 click 2\nmenu 32501 3\ndialog 32747 click 1\n");
    EXPECT_EQ(Count("dialog 32734 open"), 1);  // Language as the first command does nothing more
    fs::remove_all(root / "home");
  }
  Play("menu 32501 3\ndialog 32747 click 1\n");  // none stored: English holds, nothing is asked
  EXPECT_EQ(Count("dialog 32734 open"), 0);
}

TEST_F(Shell, GroupsFillTheToolSlotsAndToolsRunFromIdleTime) {
  Play("menu 32501 1\npalette 32400 click 4\npalette 32400 click 15\n");
  // Group 3: three tools; the other slots are empty and stay disabled (as the palette shows on closing).
  EXPECT_TRUE(Journalled("dialog 32400 item 4 pushcheck \"\" 1\n"));
  EXPECT_TRUE(Journalled("dialog 32400 item 16 pushcheck \"\" 0\n"));
  EXPECT_TRUE(Journalled("dialog 32400 item 17 pushcheck \"\" 0 (disabled)"));
  EXPECT_TRUE(Journalled("dialog 32400 item 11 iconbutton \"\" (disabled)"));
  // A group and a tool change each cancel the input in progress; the tool ran from idle time, with
  // suspension switched on around it and released afterwards.
  EXPECT_EQ(Count("input cancel asked"), 2);
  EXPECT_EQ(Count("group suspension on"), 1);
  EXPECT_EQ(Count("group suspension off"), 1);
  EXPECT_TRUE(Journalled("dialog 32400 item 15 pushcheck \"\" 0\n"));

  // Pressing the group again empties the slots.
  Play("menu 32501 1\npalette 32400 click 4\npalette 32400 click 4\n");
  EXPECT_TRUE(Journalled("dialog 32400 item 14 pushcheck \"\" 0 (disabled)"));
}

TEST_F(Shell, TheManualIsMissingAndTheAboutBoxShowsTheAddOn) {
  Play("menu 32501 1\npalette 32400 click 9\npalette 32400 click 12\ndialog 32730 click 7\ndialog 32747 click 1\n"
       "dialog 32730 click 3\n");
  EXPECT_TRUE(Journalled("alert -1 \"\" \"Error: error opening the User Manual file.\" \"\" [\"OK\"]"));
  EXPECT_TRUE(Journalled("dialog 32730 shows \"Help Orvenna\""));
  EXPECT_TRUE(Journalled("\"14/06/2010\""));
  EXPECT_TRUE(Journalled("\"Orvenna 1.0\""));
  EXPECT_EQ(Count("group suspension on"), 2);
}

TEST_F(Shell, AProjectEventClosesTheOpenPaletteAndReleasesTheAddOn) {
  Play("menu 32501 1\n");
  // The session's close (event 32) with the palette open: closed, released, the menu offers it again.
  const std::vector<std::string> tail = Lines({"project event", "dialog 32400 closed", "addon stay loaded"});
  ASSERT_GE(tail.size(), 3u);
  EXPECT_EQ(tail[tail.size() - 3], "project event 32 to Orvenna");
  EXPECT_EQ(tail[tail.size() - 2], "dialog 32400 closed with 0");
  EXPECT_EQ(tail.back(), "addon stay loaded false");
}

TEST_F(Shell, InGermanTheMenusAndMessagesAreGerman) {
  StoreLanguage(3);
  Play("menu 32503 1\n");
  EXPECT_TRUE(Journalled("menu registered 32503 at 13 \"Orvenna\""));
  EXPECT_TRUE(Journalled("menu 32503 item 1 text \"Orvenna-Palette ausblenden\""));
  EXPECT_TRUE(Journalled("menu 32503 item 2 text \"Sprache\""));

  fs::remove_all(root / "home");
  StoreLanguage(3);
  WithoutLibrary();
  Play("menu 32503 1\nfolder cancel\n");
  EXPECT_TRUE(Journalled("folder dialog \"Orvenna: Bibliotheksauswahl\""));
  EXPECT_TRUE(Journalled("report \"Objekt -Orvenna_ROOM- existiert nicht in der Bibliothek\" with alert"));
}

TEST_F(Shell, RefusedMenuHandlersLeaveTheProjectEventsUnwatched) {
  options.refusals = {{"HostMenuInstallHandler", static_cast<GSErrCode>(0x81060001)}};
  EXPECT_NE(Run("menu 32501 3\n"), 0);
  EXPECT_FALSE(Journalled("project event handler installed"));
}

// While the archive's window is current only the transfer, About and Cancel buttons work, the group and
// its tools emptied; back on the floor plan the tools work again and the transfer does not.
TEST_F(Shell, TheArchiveWindowLeavesOnlyTransferAboutAndCancel) {
  WithSectionWindow();
  Play("menu 32501 1\npalette 32400 click 4\npalette 32400 click 14\nwindow section 1\npalette 32400 click 11\n");
  std::vector<std::string> items = ClosingItems();
  ASSERT_EQ(items.size(), 21u) << journal;
  for (int item = 2; item <= 21; ++item) {
    const bool enabled = item >= 11 && item <= 13;
    EXPECT_EQ(items[item - 1].find("(disabled)") == std::string::npos, enabled) << items[item - 1];
  }
  EXPECT_EQ(items[3], "item 4 pushcheck \"\" 0 (disabled)");
  EXPECT_EQ(items[13], "item 14 pushcheck \"\" 0 (disabled)");
  EXPECT_EQ(Count("group suspension on"), 2);  // the tool, then the transfer from the archive

  fs::remove_all(root / "out");
  fs::remove_all(root / "home");
  Play("menu 32501 1\nwindow section 1\nwindow plan\npalette 32400 click 4\n");
  items = ClosingItems();
  ASSERT_EQ(items.size(), 21u) << journal;
  for (int item = 2; item <= 21; ++item)
    EXPECT_EQ(items[item - 1].find("(disabled)") == std::string::npos, item != 11 && item < 17) << items[item - 1];

  fs::remove_all(root / "out");
  fs::remove_all(root / "home");
  EXPECT_NE(Run("menu 32501 1\nwindow section 1\npalette 32400 click 4\n"), 0);
  EXPECT_NE(messages.find("dialog 32400 item 4 is disabled"), std::string::npos) << messages;
}

TEST_F(Shell, OpeningTheProjectClosesThePaletteAndSavingItDoesNot) {
  Play("menu 32501 1\nsave\nopen\nmenu 32501 1\nmenu 32501 1\nopen\n");
  const std::vector<std::string> expected = {
      "script 2: save", "script 3: open", "project event 4 to Orvenna", "dialog 32400 closed with 0",
      "addon stay loaded false", "script 4: menu 32501 1", "dialog 32400 open (modeless)", "addon stay loaded true",
      "script 5: menu 32501 1", "dialog 32400 closed with 0", "addon stay loaded false", "script 6: open",
      "project event 4 to Orvenna"};
  std::vector<std::string> seen = Lines({"script ", "project event", "dialog 32400 open", "dialog 32400 closed",
                                         "addon stay loaded"});
  ASSERT_GE(seen.size(), 5u);
  // From the save on; the session's own close follows.
  seen.erase(seen.begin(), seen.begin() + 4);
  seen.resize(expected.size());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Lines({"menu 32501 item 1 text"}).back(), "menu 32501 item 1 text \"Show Orvenna Palette\"");
}

TEST_F(Shell, ALanguageChosenFromTheMenuRenamesTheMenusAndRedrawsTheArchive) {
  Play("menu 32501 1\nmenu 32501 2\ndialog 32734 click 8 click 1\n");
  const std::size_t chosen = journal.find("dialog 32734 closed with 1");
  ASSERT_NE(chosen, std::string::npos);
  const std::string after = journal.substr(chosen);
  EXPECT_NE(after.find("menu 32501 item 1 text \"Orvenna-Palette ausblenden\"\nmenu 32501 item 2 text \"Sprache\"\n"
                       "rebuild database 1"),
            std::string::npos)
      << after;
  EXPECT_NE(after.find("menu 32501 item 1 text \"Orvenna-Palette einblenden\""), std::string::npos);  // closed at the end
  EXPECT_EQ(after.find("Show Orvenna Palette"), std::string::npos);
}

TEST_F(Shell, ThePaletteManagerHidesShowsDisablesAndEnablesThePalette) {
  Play("menu 32501 1\npalette 32400 hide\npalette 32400 hide\npalette 32400 show\npalette 32400 disable\n"
       "palette 32400 enable\npalette 32400 click 4\n");
  const std::vector<std::string> texts = Lines({"menu 32501 item 1 text", "dialog 32400 hidden", "dialog 32400 shown"});
  const std::string hide = "menu 32501 item 1 text \"Hide Orvenna Palette\"";
  const std::string show = "menu 32501 item 1 text \"Show Orvenna Palette\"";
  // Opened; hidden once (hiding a hidden palette changes nothing); shown; closed at the end.
  const std::vector<std::string> expected = {hide, hide, "dialog 32400 hidden", show, "dialog 32400 shown", hide, show,
                                             show};
  EXPECT_EQ(texts, expected);
  EXPECT_TRUE(Journalled("dialog 32400 item 4 pushcheck \"\" 1\n"));  // the group chosen once enabled again

  fs::remove_all(root / "out");
  fs::remove_all(root / "home");
  EXPECT_NE(Run("menu 32501 1\npalette 32400 disable\npalette 32400 click 4\n"), 0);
  EXPECT_NE(messages.find("dialog 32400 item 4 is disabled"), std::string::npos) << messages;
}

// The room commands of the palette ask for a room, and with none on the plan they say so and end.
TEST_F(Shell, TheRoomToolsOfThePaletteReachTheirCommands) {
  struct Case {
    int command;
    int group, slot;
  };
  std::string script = "menu 32501 1\n";
  const Case cases[] = {{15, 1, 5}, {16, 1, 6}, {17, 1, 7}, {18, 1, 8}, {44, 4, 4}, {53, 5, 3}, {54, 5, 4}};
  int group = 0;
  for (const Case& c : cases) {
    if (c.group != group)  // pressing the chosen group again would empty its slots
      script += "palette 32400 click " + std::to_string(c.group + 1) + "\n";
    group = c.group;
    script += "palette 32400 click " + std::to_string(13 + c.slot) + "\n";
  }
  Play(script);
  EXPECT_EQ(Count("report \"No rooms are on the Floor Plan\" with alert"), static_cast<int>(std::size(cases)));
  EXPECT_EQ(Count("group suspension on"), static_cast<int>(std::size(cases)));
}

// A palette the host could not create leaves the menu offering it, and the next choice opens it.
TEST_F(Shell, APaletteThatDidNotOpenOpensAtTheNextChoice) {
  Play("refuse HostResourceModuleActivate 0x81060001\nmenu 32501 1\nmenu 32501 1\n");
  EXPECT_EQ(Count("dialog 32400 open (modeless)"), 1);
  const std::vector<std::string> seen = Lines({"script ", "dialog 32400 open", "menu 32501 item 1 text", "addon stay loaded"});
  const std::vector<std::string> expected = {"script 1: refuse HostResourceModuleActivate 0x81060001",
                                             "script 2: menu 32501 1",
                                             "menu 32501 item 1 text \"Show Orvenna Palette\"",
                                             "script 3: menu 32501 1",
                                             "dialog 32400 open (modeless)"};
  ASSERT_GE(seen.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 5), expected);
}

}  // namespace
