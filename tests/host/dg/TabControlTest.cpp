// Tab controls: each page is a dialog of its own, open while its dialog is; the scripted user switches
// pages and works on a page's items, and the journal shows the page that is shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/dg/DGTabPages.h"
#include "tests/host/dg/DialogTestSupport.h"

namespace {

using namespace DialogTestSupport;

// Dialog 300 has two pages that can be built. Dialog 310 names page 399, which has no resource,
// and 320 and 321 name each other as pages, so none of these three can open.
std::vector<RS::Resource> TabDialogs() {
  return {
      {"DLG ", 300, "", R"(dialog modal 300 200 "Settings"
item 1 button 200 160 80 26 "OK"
item 2 tabcontrol 10 10 280 140 pages=301,302
)"},
      {"DLG ", 301, "", R"(dialog modal 280 140 "Sizes"
item 1 real 10 10 100 20
)"},
      {"DLG ", 302, "", R"(dialog modal 280 140 "Materials"
item 1 checkbox 10 10 100 20 "Lock"
)"},
      {"DLG ", 310, "", R"(dialog modal 300 200 "Broken"
item 1 button 200 160 80 26 "OK"
item 2 tabcontrol 10 10 280 140 pages=301,399
)"},
      {"DLG ", 320, "", R"(dialog modal 300 200 "Loop"
item 1 tabcontrol 10 10 280 140 pages=321
)"},
      {"DLG ", 321, "", R"(dialog modal 280 140 "Inner"
item 1 tabcontrol 10 10 280 140 pages=320
)"},
  };
}

class TabControl : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    module_ = RS::RegisterModule("/test/tabs.so", TabDialogs());
    RS::SetCurrentModule(module_);
  }
  void TearDown() override { RS::UnregisterModule(module_); }
  // Compares whole lines, so an expected line has to match to its last character.
  static bool Journalled(const std::string& line) {
    const auto& lines = HostCore::JournalLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int32_t module_ = 0;
};

TEST_F(TabControl, PagesAreDialogsOfTheirOwnThatTheUserSwitchesAndFills) {
  Recorder r;
  int16_t main = 0, sizes = 0, materials = 0;
  std::vector<std::pair<int16_t, int16_t>> changes;  // (dialog, item)
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    // Only the main dialog sends DG_MSG_INIT here. One from a declared page would overwrite main
    // and fail the page count below.
    if (message == DG_MSG_INIT) {
      main = dialId;
      EXPECT_EQ(DGTabControlGetPageCount(dialId, 2), 2);
      EXPECT_EQ(DGTabControlGetSelectedPage(dialId, 2), 1);
      // A page's items are reached through this id, not through its resource number 301.
      sizes = DGTabControlGetTabPageId(dialId, 2, 1);
      materials = DGTabControlGetTabPageId(dialId, 2, 2);
      EXPECT_EQ(DGTabControlGetTabPageId(dialId, 2, 3), 0);
      EXPECT_EQ(DGTabControlGetTabPageId(dialId, 1, 1), 0);  // not a tab control
      // A value set by the program sends no DG_MSG_CHANGE, so it is missing from changes. It is
      // the 0.6 that the journal shows for the first page.
      DGSetItemValDouble(sizes, 1, 0.6);
    }
    if (message == DG_MSG_CHANGE)
      changes.emplace_back(dialId, item);
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  // The word page turns only the step after it to that page: the first click 1 ticks the checkbox
  // of 302, the last one presses the main dialog's OK. A page need not be shown to be worked on:
  // 302 is clicked while page 1 is shown, and 301 is set after the switch to page 2.
  Script("dialog 300 page 302 click 1 tab 2 2 page 301 set 1 1.25 tab 2 2 click 1\n");
  ASSERT_EQ(DGModalDialog(300, RecordingCallback, r.UserData()), DG_OK);
  ASSERT_NE(sizes, 0);
  ASSERT_NE(materials, 0);
  EXPECT_NE(sizes, main);
  EXPECT_NE(sizes, materials);
  // The page's item answered under the page's id; choosing the page already shown sends nothing.
  EXPECT_EQ(changes, (std::vector<std::pair<int16_t, int16_t>>{{materials, 1}, {main, 2}, {sizes, 1}}));
  // Pages close with their dialog and keep what the user left in them.
  EXPECT_FALSE(DGIsDialogOpen(sizes));
  EXPECT_FALSE(DGIsDialogOpen(materials));
  const auto sizesLeft = DGHost::LastClosedDialog(301);
  const auto materialsLeft = DGHost::LastClosedDialog(302);
  ASSERT_TRUE(sizesLeft && materialsLeft);
  EXPECT_DOUBLE_EQ(sizesLeft->Item(1).real, 1.25);
  EXPECT_EQ(materialsLeft->Item(1).value, 1);
  EXPECT_EQ(DGHost::LastClosedDialog(300)->Item(2).value, 2);
  // The journal shows the shown page under its own resource: first the sizes, at closing the materials.
  EXPECT_TRUE(Journalled("dialog 300 item 2 tabcontrol 1"));
  EXPECT_TRUE(Journalled("dialog 301 item 1 real 0.6"));
  EXPECT_TRUE(Journalled("dialog 300 tab 2 2"));
  EXPECT_TRUE(Journalled("dialog 302 item 1 checkbox \"Lock\" 1"));
}

// One bad page keeps the whole dialog shut: the callback hears nothing, and page 301, which could
// be built, is not left open.
TEST_F(TabControl, ADialogWhosePageCannotBeBuiltDoesNotOpen) {
  Recorder r;
  for (int16_t resId : {int16_t{310}, int16_t{320}}) {
    SCOPED_TRACE(resId);
    EXPECT_EQ(DGModalDialog(resId, RecordingCallback, r.UserData()), 0);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(DGHost::OpenDialogs().empty());
  }
  EXPECT_TRUE(Journalled("dialog 399 cannot open: no dialog resource 399 in the current resource module"));
  EXPECT_TRUE(Journalled("dialog 310 cannot open: its page 399 cannot"));
  // Dialog 320 needs 321 as its page, and 321 needs 320 again, so the loop is reported under 321.
  EXPECT_TRUE(Journalled("dialog 321 cannot open: page 320 holds itself"));
}

TEST_F(TabControl, ADeclaredPageIsReplacedInItsTab) {
  Recorder r;
  int16_t made = 0, declared = 0;
  int32_t inits = 0;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    // The variable made stays 0 until the new page exists, so this branch serves the main dialog's
    // DG_MSG_INIT and later ones are counted in inits.
    if (message == DG_MSG_INIT && made == 0) {
      // The dialog swaps its first page for another while it opens; that page is its to initialise.
      declared = DGTabControlGetTabPageId(dialId, 2, 1);
      // Destroying a page also removes its tab, so page 302 is the only one left until the new
      // page is put in before it.
      DGDestroyTabPage(declared);
      EXPECT_EQ(DGTabControlGetPageCount(dialId, 2), 1);
      made = DGCreateTabPage(dialId, 2, 301, RecordingCallback, r.UserData(), 1);
      // Two pages are in place again, so tab 4 would leave a gap. The call returns 0 and adds
      // nothing, which the page count of 2 at the end confirms.
      EXPECT_EQ(DGCreateTabPage(dialId, 2, 302, RecordingCallback, r.UserData(), 4), 0) << "no tab 4 to put it in";
      DGDestroyTabPage(dialId);  // no page: ignored
      EXPECT_TRUE(DGIsDialogOpen(dialId));
    } else if (message == DG_MSG_INIT) {
      ++inits;
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  // The destroyed page and its replacement both come from resource 301, so the script's page 301
  // has to find the new one.
  Script("dialog 300 page 301 set 1 2.5 click 1\n");
  ASSERT_EQ(DGModalDialog(300, RecordingCallback, r.UserData()), DG_OK);
  EXPECT_NE(made, 0);
  EXPECT_FALSE(DGIsDialogOpen(declared));
  EXPECT_EQ(inits, 0) << "a page made while the dialog initialises gets no second initialise";
  const auto shown = DGHost::LastClosedDialog(300);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Item(2).pageIds.size(), 2u);
  EXPECT_EQ(shown->Item(2).pageIds.front(), made);
  EXPECT_DOUBLE_EQ(DGHost::LastClosedDialog(301)->Item(1).real, 2.5) << "the new page answers the script";
  EXPECT_TRUE(Journalled("dialog 301 page destroyed"));
  EXPECT_TRUE(Journalled("dialog 300 gets page 301 in tab 1"));
}

TEST_F(TabControl, AScriptNamingAMissingPageOrTabStops) {
  Recorder r;
  r.react = CloseOnOkOrCancel;
  // In turn: tab 3 of two, a page that dialog 300 does not hold, and item 1, a button, used as a
  // tab control.
  for (const char* script : {"dialog 300 tab 2 3\n", "dialog 300 page 399 click 1\n", "dialog 300 tab 1 1\n"}) {
    SCOPED_TRACE(script);
    Script(script);
    EXPECT_THROW(DGModalDialog(300, RecordingCallback, r.UserData()), GS::SessionStop);
  }
}

}  // namespace
