// The journal shows what a dialog showed: its title and one line per visible item, when it opens
// (after the add-on filled it) and when it closes (as the user left it).
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/host/dg/DialogTestSupport.h"

namespace {

using namespace DialogTestSupport;

// The journal is searched from its beginning, so it has to be emptied before each test; the module
// registered afterwards supplies dialogs 100 and 200.
class DialogJournal : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    module_ = RS::RegisterModule("/test/dialogs.so", TestDialogs());
    RS::SetCurrentModule(module_);
  }
  void TearDown() override { RS::UnregisterModule(module_); }

  // The journal lines from the first that starts with `from`, `count` of them.
  static std::vector<std::string> LinesFrom(const std::string& from, std::size_t count) {
    const auto& lines = HostCore::JournalLines();
    // A match at position 0 means the line starts with the text. The lines after it are taken as
    // they come, so an unexpected one in between makes the comparison fail. Without a match the
    // result is empty.
    auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(from, 0) == 0; });
    std::vector<std::string> out;
    for (; it != lines.end() && out.size() < count; ++it)
      out.push_back(*it);
    return out;
  }

  int32_t module_ = 0;
};

TEST_F(DialogJournal, ShowsEveryVisibleItemOnOpeningAndOnClosing) {
  Recorder r;
  // The filling happens on DG_MSG_INIT, before the opening lines are written, which is why they
  // already show the units, the 2.5 and the disabled Cancel.
  r.react = [](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_INIT) {
      for (const char* unit : {"Metres", "Feet"}) {
        DGPopUpInsertItem(dialId, 6, DG_POPUP_BOTTOM);
        // The entry was added at the bottom, so the count is its number: 1 for Metres, 2 for Feet.
        DGPopUpSetItemText(dialId, 6, DGPopUpGetItemCount(dialId, 6), unit);
      }
      DGPopUpSelectItem(dialId, 6, 1);
      DGSetItemValDouble(dialId, 7, 2.5);
      // The journal is UTF-8: the single byte E9 becomes C3 A9 there, and the line break is
      // written as escapes so that the item keeps to one line.
      DGSetItemText(dialId, 8, "\xE9\r\nb");  // the code page's e acute, and a line break
      DGDisableItem(dialId, 2);
    }
    if (message == DG_MSG_CHANGE && item == 4)
      DGSetItemValLong(dialId, 10, 7);  // the bar follows the choice
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  // Both lines answer the same dialog. The first changes the radio and the popup and leaves it
  // open, the second closes it with OK.
  Script("dialog 100 click 4 select 6 2\ndialog 100 click 1\n");
  ASSERT_EQ(DGModalDialog(100, RecordingCallback, r.UserData()), DG_OK);
  const std::vector<std::string> opening = {
      "dialog 100 shows \"Test\"",
      "dialog 100 item 1 button \"OK\"",
      "dialog 100 item 2 button \"Cancel\" (disabled)",
      "dialog 100 item 3 radio \"A\" 1",
      "dialog 100 item 4 radio \"B\" 0",
      "dialog 100 item 5 checkbox \"C\" 0",
      "dialog 100 item 6 popup 1 \"Metres\"",
      "dialog 100 item 7 real 2.5",
      "dialog 100 item 8 edit \"\xC3\xA9\\r\\nb\"",
      "dialog 100 item 10 bar 0",  // item 9 is hidden
      "dialog 100 item 11 useritem",
      "dialog 100 item 12 usercontrol",
  };
  // The quote at the end of the prefix keeps it from matching "shows on closing".
  EXPECT_EQ(LinesFrom("dialog 100 shows \"", opening.size()), opening);
  std::vector<std::string> closing = LinesFrom("dialog 100 shows on closing", opening.size());
  // Guards the indexes below. They are positions in the list, where the title is 0 and the hidden
  // item 9 is missing, so index 9 is item 10.
  ASSERT_EQ(closing.size(), opening.size());
  EXPECT_EQ(closing[3], "dialog 100 item 3 radio \"A\" 0");
  EXPECT_EQ(closing[4], "dialog 100 item 4 radio \"B\" 1");
  EXPECT_EQ(closing[6], "dialog 100 item 6 popup 2 \"Feet\"");
  EXPECT_EQ(closing[9], "dialog 100 item 10 bar 7");
  EXPECT_EQ(LinesFrom("dialog 100 closed", 1), std::vector<std::string>{"dialog 100 closed with 1"});
}

TEST_F(DialogJournal, APaletteShowsItsItemsToo) {
  Recorder r;
  int16_t dialId = DGModelessInit(200, RecordingCallback, r.UserData(), 0);
  ASSERT_NE(dialId, 0);
  // No script line is involved: closing from code must write the closing lines as well.
  DGModelessClose(dialId);
  EXPECT_TRUE(HostCore::JournalContains("dialog 200 shows \"Palette\""));
  EXPECT_TRUE(HostCore::JournalContains("dialog 200 item 2 iconbutton \"\""));
  EXPECT_TRUE(HostCore::JournalContains("dialog 200 shows on closing \"Palette\""));
}

}  // namespace
