// The survey add-on's shell in the stand-in host: loading, the menu with its palette item, the room
// part looked for in "LIBORVEN" or asked for, the first command's language, the palette's groups,
// tools and fixed buttons run from idle time, the dispatcher's group suspension, the project events.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AddonSession.h"

namespace {

namespace fs = std::filesystem;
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

}  // namespace
