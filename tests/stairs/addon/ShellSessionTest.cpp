// The stair add-on's shell: loading, the menus and their first use, the library preparation, both
// palettes' buttons with their undoable steps, the host's palette messages and the project events.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/api/APIErrors.h"
#include "host/shell/Shell.h"
#include "tests/support/AddonSession.h"

namespace {

namespace fs = std::filesystem;
using AddonSessionSupport::ReadFile;
using AddonSessionSupport::WriteFile;

// Swaps the high and low four bits of each byte, so '7' (0x37) becomes 's' (0x73). Applying it
// twice gives the input back, which makes the same function fit for both writing and reading. The
// argument is taken by value, so the caller's string stays as it was.
std::string SwapHalves(std::string bytes) {
  for (char& c : bytes)
    c = static_cast<char>(((static_cast<unsigned char>(c) >> 4) | (static_cast<unsigned char>(c) << 4)) & 0xFF);
  return bytes;
}

class StairShell : public AddonSessionSupport::AddonSession {
protected:
  StairShell() : AddonSession("stairs", "Tremalto.so") {}

  // The assertion returns from this helper only: after a failed run the calling test goes on, and
  // its later checks read the journal of that failed run.
  void Play(const std::string& script) { ASSERT_EQ(Run(script), 0) << messages << journal; }
  // The shared settings file with these lines ("Language: 7").
  void StoreSettings(const std::string& lines) {
    // Call this before Play. The menu ids already depend on the stored language while the add-on
    // loads, and the file holds the lines with their half bytes swapped.
    WriteFile(root / "home/settings/SelvoPlug-ins.cfg", SwapHalves(lines));
  }

  bool Journalled(const std::string& fragment) const { return journal.find(fragment) != std::string::npos; }
  int Count(const std::string& fragment) const {
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches would count
    // separately. A fragment may span a line end, which callers use to pin the end of a value.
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
          // A line that fits several prefixes is taken once, which keeps the result in step with
          // the journal.
          break;
        }
    return found;
  }
  fs::path LibraryFolder() const { return root / "home/addons/Tremalto.Lib"; }
};

TEST_F(StairShell, StartsUpWithItsMenuLibrarySubtypeAndHandlers) {
  Play("");
  EXPECT_TRUE(Journalled("check environment answered 1 \"Tremalto 1.0\""));
  EXPECT_TRUE(Journalled("menu registered 32501 at 13 \"Tremalto\""));
  EXPECT_TRUE(Journalled("embedded library registered Tremalto"));
  EXPECT_TRUE(Journalled("subtype registered 'ZRSC' file 32501 \"Selvo_STAIR_Settings.gsm\" names 32601 "
                         "\"Stair Settings Tremalto\" 1 0 0 1 7 32501"));
  // Handlers are expected for all six ids, 32500 to 32505, although the session registers just one
  // menu, 32501.
  for (int id = 32500; id <= 32505; ++id)
    EXPECT_TRUE(Journalled("menu handler installed " + std::to_string(id))) << id;
  EXPECT_TRUE(Journalled("project event handler installed for mask 39"));
  EXPECT_FALSE(Journalled("library folder added"));  // nothing before the first command
}

TEST_F(StairShell, ARefusedRegistrationStopsWhatFollowsIt) {
  struct Case {
    const char* operation;
    const char* absent;
  };
  for (const Case& c : {Case{"HostMenuRegister", "subtype registered"},
                        Case{"HostMenuInstallHandler", "project event handler installed"}}) {
    SCOPED_TRACE(c.operation);
    options.refusals = {{c.operation, APIERR_REFUSED}};
    // Run is called directly because Play would demand exit code 0; this test looks only at what
    // the journal lacks after the refusal.
    Run("");
    EXPECT_FALSE(Journalled(c.absent)) << journal;
    // Both folders go so that the second refusal meets a session as new as the first one did.
    fs::remove_all(root / "home");
    fs::remove_all(root / "out");
  }
}

TEST_F(StairShell, MenuItemOneOpensAndClosesThePaletteAndTheMenusFollow) {
  // Opened, closed, opened, closed by its box, opened, hidden and shown by the host, closed by the
  // close event, opened again; the add-on unloads.
  Play("menu 32501 1\nmenu 32501 1\nmenu 32501 1\npalette 32571 click -1\nmenu 32501 1\npalette 32571 hide\n"
       "palette 32571 show\nclose\nmenu 32501 1\n");
  // The text names what the next choice would do: "Hide" stands while the palette is shown, "Show"
  // while it is closed or hidden. Each opening therefore gives the pair open, hide.
  const std::string hide = "menu 32501 item 1 text \"Hide Tremalto Palette\"";
  const std::string show = "menu 32501 item 1 text \"Show Tremalto Palette\"";
  const std::string open = "dialog 32571 open (modeless)";
  // The close box refreshes the texts, and the close that follows it once more.
  const std::vector<std::string> expected = {open, hide, show, open, hide, show, show, open, hide, show,
                                             hide, show, open, hide, show};
  EXPECT_EQ(Lines({"menu 32501 item 1 text", "dialog 32571 open"}), expected);
  // The line end in the fragment keeps values such as 10 or 12 from counting as 1.
  EXPECT_EQ(Count(" flags 1\n"), 4);  // each opening registers with window mask 1
  EXPECT_EQ(Count("library folder added"), 1);  // the first use runs once
}

TEST_F(StairShell, TheFirstUseAsksForALanguageOnlyWhenTheStoredOneIsInvalid) {
  struct Case {
    const char* settings;
    const char* script;
    int asked;
  };
  // In the first case a single opening serves, though the stored language is invalid and item 2 is
  // the command. In the second, item 1's first use asks, and item 2 then opens the dialog again,
  // which makes two.
  for (const Case& c : {Case{"$Language: 7\r\n", "menu 32501 2\ndialog 32734 click 2\n", 1},
                        Case{"$Language: 7\r\n", "menu 32501 1\ndialog 32734 click 2\nmenu 32501 2\ndialog 32734 click 2\n", 2},
                        Case{"", "menu 32501 2\ndialog 32734 click 2\n", 1}, Case{"", "menu 32501 1\n", 0}}) {
    SCOPED_TRACE(c.script);
    // A case without settings text leaves the file unwritten instead of storing an empty one.
    if (c.settings[0] != '\0')
      StoreSettings(c.settings);
    Play(c.script);
    EXPECT_EQ(Count("dialog 32734 open"), c.asked);
    // The settings file lies under home and would otherwise carry its invalid language into the
    // next case.
    fs::remove_all(root / "home");
  }
}

TEST_F(StairShell, TheExtraLanguageRunsAtOffsetFiveWithMenu32505) {
  // The extra language takes precedence over the plain one: Language 1 alone would lead to menu
  // 32501, but here both the menu (32500 + 5) and the names (32600 + 5) move by five.
  StoreSettings("$Language: 1\r\n$Language_Ext: 10\r\n");
  Play("menu 32505 1\n");
  EXPECT_TRUE(Journalled("menu registered 32505 at 13")) << journal;
  EXPECT_TRUE(Journalled("names 32605"));
  EXPECT_TRUE(Journalled("menu 32505 item 1 text \"Hide Tremalto Palette\""));
}

TEST_F(StairShell, TheFirstUseWritesTheMacroIntoTheLibraryFolder) {
  Play("menu 32501 3\ndialog 32747 click 1\n");
  const fs::path macro = LibraryFolder() / "TStair_Localizator.gdl";
  ASSERT_TRUE(fs::exists(macro));
  // The written macro is a single blank; the file's presence and its registration are what count.
  EXPECT_EQ(ReadFile(macro), " ");
  EXPECT_EQ(Count("library item registered type 4 \"TStair_Localizator.gdl\""), 1);
  EXPECT_TRUE(Journalled("14/06/2010"));
}

TEST_F(StairShell, AMacroLoadedAnywhereIsNotWrittenAgain) {
  // The file is in place before the first use and differs from the add-on's own only in its
  // extension. The test thus holds the check to the macro's name, not to the path of the .gdl
  // file.
  WriteFile(root / "home/addons/Tremalto.Lib/TStair_Localizator.txt", " ");
  Play("menu 32501 1\n");
  EXPECT_FALSE(Journalled("library item registered type 4 \"TStair_Localizator.gdl\"")) << journal;
}

TEST_F(StairShell, AFailedLibraryListStillRunsTheCommand) {
  // The refusal comes after the palette has opened, so the first use is over by then and the
  // refused call belongs to button 1. Its undo step must open all the same.
  Play("menu 32501 1\nrefuse GLIB 0x81060020\npalette 32571 click 1\ndialog 32550 click 2\n");
  EXPECT_TRUE(Journalled("host refuses GLIB"));
  EXPECT_EQ(Count("undo open \"stair creation\""), 1);
}

TEST_F(StairShell, OpeningAProjectClosesThePaletteAndSavingKeepsIt) {
  Play("menu 32501 1\nsave\nopen\nmenu 32501 1\n");
  // Two openings prove that the open event closed the palette: had it stayed up, the second menu
  // command would have closed it and left the count at one.
  EXPECT_EQ(Count("dialog 32571 open (modeless)"), 2);
  EXPECT_EQ(Count("dialog 32571 closed"), 2);  // by the open event, then when the add-on unloads
}

TEST_F(StairShell, EachButtonRunsInItsStep) {
  struct Case {
    const char* clicks;
    std::vector<std::string> steps;
  };
  // Button 4 and button 3 leave no undo step of their own; button 3 brings up palette 32570, whose
  // four buttons each have one. In the last case the step is refused, and then no close may be
  // logged either, since nothing was opened.
  const Case cases[] = {
      {"palette 32571 click 1\ndialog 32550 click 2\n", {"undo open \"stair creation\"", "undo close \"stair creation\""}},
      {"palette 32571 click 2\n", {"undo open \"stair settings\"", "undo close \"stair settings\""}},
      {"palette 32571 click 4\n", {}},
      {"palette 32571 click 5\n", {"undo open \"slab hole\"", "undo close \"slab hole\""}},
      {"palette 32571 click 3\npalette 32570 click 1\npalette 32570 click 2\npalette 32570 click 3\n"
       "palette 32570 click 4\n",
       {"undo open \"handrails edit\"", "undo close \"handrails edit\"", "undo open \"handrails settings\"",
        "undo close \"handrails settings\"", "undo open \"skirting boards edit\"",
        "undo close \"skirting boards edit\"", "undo open \"stringers edit\"", "undo close \"stringers edit\""}},
      {"palette 32571 click 3\nrefuse HostUndoOpen 0x81060020\npalette 32570 click 1\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks);
    Play(std::string("menu 32501 1\n") + c.clicks);
    EXPECT_EQ(Lines({"undo open", "undo close"}), c.steps);
    fs::remove_all(root / "home");
  }
}

TEST_F(StairShell, TheEditPaletteFollowsTheMainPalette) {
  // Item 3 works as a switch: it opens the edit palette, the box closes it, item 3 opens, closes
  // and opens it again, and the menu command takes it down together with the main palette.
  Play("menu 32501 1\npalette 32571 click 3\npalette 32570 click -1\npalette 32571 click 3\n"
       "palette 32571 click 3\npalette 32571 click 3\nmenu 32501 1\n");
  EXPECT_EQ(Count("dialog 32570 open (modeless)"), 3);
  EXPECT_EQ(Count("dialog 32570 closed"), 3);  // its box, item 3 again, the main palette's close
  // Three for the edit palette's closings and one for the main palette's.
  EXPECT_EQ(Count("palette unregistered"), 4);
}

TEST_F(StairShell, ADisabledPaletteOnlySpringsItsButtonBack) {
  // While the edit palette is disabled, button 1 of the main palette opens no step either. While
  // the main palette is disabled, both its close box and button 5 do nothing. Only the final click
  // 5, after both are enabled again, runs a command.
  Play("menu 32501 1\npalette 32571 click 3\npalette 32570 disable\npalette 32571 click 1\npalette 32570 click 2\n"
       "palette 32570 enable\npalette 32571 disable\npalette 32571 click -1\npalette 32571 click 5\n"
       "palette 32571 enable\npalette 32571 click 5\n");
  EXPECT_EQ(Lines({"undo open"}), std::vector<std::string>{"undo open \"slab hole\""});
  EXPECT_EQ(Count("dialog 32571 closed"), 1);  // only when the add-on unloads
}

TEST_F(StairShell, OnlineHelpShowsTheAboutBox) {
  Play("menu 32501 1\npalette 32571 click 6\ndialog 32730 click 3\n");
  EXPECT_TRUE(Journalled("dialog 32730 shows \"Help Tremalto\"")) << journal;
  EXPECT_FALSE(Journalled("undo open"));
}

TEST_F(StairShell, GermanSessionsShowGermanTexts) {
  StoreSettings("$Language: 3\r\n");
  // Item 1 has opened the palette by the time the text is checked, so the German wording expected
  // is the one for hiding it.
  Play("menu 32503 1\n");
  EXPECT_TRUE(Journalled("menu registered 32503 at 13"));
  EXPECT_TRUE(Journalled("menu 32503 item 1 text \"Tremalto-Palette ausblenden\""));
}

}  // namespace
