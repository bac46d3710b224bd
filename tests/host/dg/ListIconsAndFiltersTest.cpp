// List rows keep their icons through insertions and deletions; a text field with the "filter" option asks
// its dialog about every typed character, one without it never does.
#include <gtest/gtest.h>

#include "tests/host/dg/DialogTestSupport.h"

namespace {

using namespace DialogTestSupport;

class ListIconsAndFilters : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    module_ = RS::RegisterModule("/test/list-dialogs.so", {{"DLG ", 300, "", R"(dialog modal 200 200 "Lists"
item 1 button 100 160 80 26 "OK"
item 2 listbox 10 10 180 100
item 3 edit 10 120 80 20 filter
item 4 edit 100 120 80 20
)"}});
    RS::SetCurrentModule(module_);
  }
  void TearDown() override { RS::UnregisterModule(module_); }
  int32_t module_ = 0;
};

TEST_F(ListIconsAndFilters, RowIconsMoveWithTheirRows) {
  Recorder r;
  std::vector<int16_t> icons;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_INIT) {
      for (int16_t icon : {11, 12, 13}) {
        DGListInsertItem(dialId, 2, DG_LIST_BOTTOM);
        DGListSetItemIcon(dialId, 2, DGListGetItemCount(dialId, 2), icon);
      }
      DGListInsertItem(dialId, 2, 1);  // a row without an icon on top
      DGListDeleteItem(dialId, 2, 3);  // the row of icon 12
      DGListSetItemIcon(dialId, 2, 9, 99);  // no such row: nothing changes
    }
    if (message == DG_MSG_CLOSE)
      icons = DGHost::FindDialog(dialId)->Item(2).list.icons;
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  Script("dialog 300 click 1\n");
  DGModalDialog(300, RecordingCallback, r.UserData());
  EXPECT_EQ(icons, (std::vector<int16_t>{0, 11, 13}));
}

TEST_F(ListIconsAndFilters, AFilteringFieldDropsRefusedCharacters) {
  Recorder r;
  r.react = [](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_FILTERCHAR)
      return data == '.' ? 1 : 0;
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  Script("dialog 300 text 3 \"a.b.c\" text 4 \"x.y\" click 1\n");
  DGModalDialog(300, RecordingCallback, r.UserData());
  const auto closed = DGHost::LastClosedDialog(300);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->Item(3).text, "abc");
  EXPECT_EQ(closed->Item(4).text, "x.y");
  int filtered = 0;
  for (const Message& m : r.messages)
    if (m.message == DG_MSG_FILTERCHAR) {
      EXPECT_EQ(m.item, 3);
      ++filtered;
    }
  EXPECT_EQ(filtered, 5) << "one question per typed character of the filtering field";
  EXPECT_TRUE(HostCore::JournalContains("refuses '.'"));
}

// Typing asks about every character and reports every one taken as a change, the text growing by one;
// the edit-update delay is kept as set.
TEST_F(ListIconsAndFilters, TypingSendsOneChangePerCharacterTaken) {
  Recorder r;
  std::vector<std::string> seen;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_FILTERCHAR)
      return data == '.' ? 1 : 0;
    if (message == DG_MSG_CHANGE && item == 4) {
      char text[64];
      DGGetItemText(dialId, item, text, sizeof text);
      seen.emplace_back(text);
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  Script("dialog 300 text 4 \"q\" type 4 \"a.b\" click 1\n");
  DGModalDialog(300, RecordingCallback, r.UserData());
  EXPECT_EQ(seen, (std::vector<std::string>{"q", "qa", "qab"}));
  EXPECT_TRUE(HostCore::JournalContains("item 4 refuses '.'"));
  const int32_t before = DGGetEditUpdateDelay();
  DGSetEditUpdateDelay(0);
  EXPECT_EQ(DGGetEditUpdateDelay(), 0);
  DGSetEditUpdateDelay(before);
}

}  // namespace
