// The survey shell's project events, driven as the host drives them (the stand-in never sends 1 and 2):
// the project's new, new-and-reset, open and close events close an open palette and release the add-on,
// the menus then offering to show it; other events and a closed palette change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dialogs/ZR_Dialogs.h"
#include "host/api/APIAddon.h"
#include "host/gsroot/ResourceManager.h"
#include "survey/shell/SurveyShell.h"
#include "tests/survey/SurveySession.h"

namespace {

class ProjectEvents : public SurveySession {
protected:
  void TearDown() override {
    SurveyPalette.Close(false);
    SurveySession::TearDown();
  }
};

TEST_F(ProjectEvents, OnlyTheProjectChangesCloseAnOpenPalette) {
  AddSurveyLibrary();
  ASSERT_EQ(SurveyRegisterWithHost(), NoError);  // the English menu, whose texts the journal shows
  struct Case {
    int32_t event;
    bool closes;
  };
  for (const Case& c : {Case{1, true}, Case{2, true}, Case{4, true}, Case{32, true}, Case{8, false},
                        Case{16, false}, Case{0x80000, false}, Case{0, false}}) {
    SCOPED_TRACE(c.event);
    SurveyOpenPalette(3);
    const int16_t id = SurveyPalette.dialogId;
    ASSERT_NE(id, 0);
    ASSERT_FALSE(SurveyPalette.firstOpen);
    const std::size_t released = JournalWith("addon stay loaded false").size();
    const std::size_t from = JournalSize();
    EXPECT_EQ(SurveyHandleProjectEvent(c.event), NoError);
    EXPECT_EQ(DGIsDialogOpen(id), !c.closes);
    EXPECT_EQ(SurveyPalette.firstOpen, c.closes);
    EXPECT_EQ(JournalWith("addon stay loaded false").size(), released + (c.closes ? 1 : 0));
    const std::vector<std::string> after = JournalFrom(from);
    if (c.closes) {
      // Once closed, every menu offers to show the palette again.
      EXPECT_EQ(CountWith(after, "menu 32501 item 1 text \"Show Orvenna Palette\""), 2);  // the close message, then the event
      EXPECT_EQ(CountWith(after, "item 1 text \"Hide Orvenna Palette\""), 0);
    } else {
      EXPECT_TRUE(after.empty());
    }
    SurveyPalette.Close(false);
  }

  // With the palette closed every event passes unnoticed.
  for (int32_t event : {1, 2, 4, 8, 32}) {
    const std::size_t from = JournalSize();
    EXPECT_EQ(SurveyHandleProjectEvent(event), NoError);
    EXPECT_TRUE(JournalFrom(from).empty()) << event;
  }
}

// A palette the host does not open keeps the closed flag, so that the menu item tries again.
TEST_F(ProjectEvents, APaletteThatDidNotOpenCanBeOpenedAgain) {
  AddSurveyLibrary();
  const int32_t module = RS::CurrentModule();
  HostCore::RefuseOperation("HostResourceModuleActivate", APIERR_GENERAL);
  RS::SetCurrentModule(RS::NoModule);
  SurveyOpenPalette(3);
  EXPECT_EQ(SurveyPalette.dialogId, 0);
  EXPECT_TRUE(SurveyPalette.firstOpen);
  EXPECT_TRUE(JournalWith("Hide Orvenna Palette").empty());
  SurveyOpenPalette(3);
  EXPECT_NE(SurveyPalette.dialogId, 0);
  EXPECT_FALSE(SurveyPalette.firstOpen);
  RS::SetCurrentModule(module);
}

}  // namespace
