// The facade add-on's shell: loading, the menu and its palette item, the first command's language,
// the palette's commands in undoable steps, Help without a manual.
#include "tests/facade/addon/SessionSupport.h"
#include "tests/support/SharedSettings.h"

using namespace FacadeSession;

namespace {

class Shell : public Session {
protected:
  // A stored language the common library does not know: the first command asks for one.
  void StoreUnknownLanguage() { SharedSettings::SaveLanguage(root / "home", 9); }
};

TEST_F(Shell, LoadsAndTheMenuItemShowsHidesAndReopensThePalette) {
  Play("menu 32501 1\nmenu 32501 1\nmenu 32501 1\npalette 32400 click -1\nmenu 32501 1\n");
  EXPECT_TRUE(Journalled("check environment answered 1 \"Vistrano 1.0\""));
  EXPECT_TRUE(Journalled("menu registered 32501 at 13 \"Vistrano\""));
  EXPECT_EQ(Count("menu handler installed 3250"), 5);
  EXPECT_TRUE(Journalled("library folder added " + LibraryFolder().string()));
  // Shown, hidden, shown, closed by its box (the menu offers it again), created anew.
  std::vector<std::string> texts;
  std::istringstream lines(journal);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("menu 32501 item 1 text ", 0) == 0 || line.rfind("dialog 32400 open", 0) == 0)
      texts.push_back(line);
  const std::vector<std::string> expected = {
      "dialog 32400 open (modeless)",          "menu 32501 item 1 text \"Hide Vistrano Palette\"",
      "menu 32501 item 1 text \"Show Vistrano Palette\"", "menu 32501 item 1 text \"Hide Vistrano Palette\"",
      "menu 32501 item 1 text \"Show Vistrano Palette\"", "dialog 32400 open (modeless)",
      "menu 32501 item 1 text \"Hide Vistrano Palette\"", "menu 32501 item 1 text \"Show Vistrano Palette\""};
  EXPECT_EQ(texts, expected);  // the last: the palette closed when the add-on is unloaded
  EXPECT_TRUE(Journalled("palette registered 1 flags 1"));
}

TEST_F(Shell, WithoutAStoredLanguageTheFirstCommandAsksOnce) {
  for (const char* item : {"1", "2"}) {
    SCOPED_TRACE(item);
    StoreUnknownLanguage();
    Play(std::string("menu 32501 ") + item + "\ndialog 32734 click 2\nmenu 32501 2\ndialog 32734 click 2\n");
    EXPECT_EQ(Count("dialog 32734 open"), 2);  // once in the first command, once in the second
    fs::remove_all(root / "home");
  }
}

TEST_F(Shell, HelpWithoutManualAlertsAndThePaletteWorksAgain) {
  Play("menu 32501 1\npalette 32400 click 6\npalette 32400 click 6\n");
  EXPECT_EQ(Count("\"Error: unknown document!\""), 2);
  EXPECT_FALSE(Journalled("undo open"));  // Help changes nothing: no undoable step
}

TEST_F(Shell, ACommandRunsInOneStepAndARefusedStepRunsNothing) {
  Play(PhotoAndPalette() + "palette 32400 click 3\nrefuse HostUndoOpen 0x81060015\npalette 32400 click 3\n"
                           "palette 32400 click 3\n");
  // The first and third runs report that nothing is selected; the refused one says nothing.
  EXPECT_EQ(Count("undo open \"external command\""), 2);
  EXPECT_EQ(Count("undo close \"external command\""), 2);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Error: no image selected.", "Error: no image selected."}));
}

TEST_F(Shell, GermanSessionsShowGermanTexts) {
  SharedSettings::SaveLanguage(root / "home", 3);
  Play("menu 32503 1\npalette 32400 click 2\n");
  EXPECT_TRUE(Journalled("menu registered 32503 at 13"));
  EXPECT_TRUE(Journalled("menu 32503 item 1 text \"Vistrano-Palette ausblenden\""));
  EXPECT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find("Koordinatenpunkte"), std::string::npos) << Reports()[0];
}

}  // namespace
