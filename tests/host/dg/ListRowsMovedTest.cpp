// Rows of a list with tab columns dragged into another place (asked of the dialog with the pointer
// message, or by the drag handle), multi-line text fields, and text drawn into a user item.
#include <gtest/gtest.h>

#include "host/dg/WinGDI.h"
#include "tests/host/dg/DialogTestSupport.h"

namespace {

using namespace DialogTestSupport;

class ListRowsMoved : public ::testing::Test {
protected:
  // A script plays the user in dialog 400. The checks then read what the dialog left behind
  // through DGHost::LastClosedDialog, so nothing here needs real input or a screen.
  void SetUp() override {
    HostCore::ResetSession();
    module_ = RS::RegisterModule("/test/moved-rows.so", {{"DLG ", 400, "", R"(dialog modal 300 220 "Rows"
item 1 button 200 180 80 26 "OK"
item 2 listbox 10 10 210 120
item 3 edit 10 140 200 40 multiline maxlength=12
item 4 useritem 230 10 60 20
)"}});
    RS::SetCurrentModule(module_);
  }
  void TearDown() override { RS::UnregisterModule(module_); }

  // Three rows "A", "B", "C": the drag handle in the text column (5-185), a mark in the mark column
  // (186-205); row 2 shows no handle.
  static void FillRows(int16_t dialId) {
    const DGListTabData tabs[2] = {{5, 185}, {186, 205}};
    DGListSetTabData(dialId, 2, 2, tabs);
    DGListSetItemHeight(dialId, 2, 20);
    for (const char* text : {"A", "B", "C"}) {
      DGListInsertItem(dialId, 2, DG_LIST_BOTTOM);
      // A row inserted at the bottom has the new count as its number, so the first pass fills row
      // 1 and the last row 3.
      const int16_t row = DGListGetItemCount(dialId, 2);
      DGListSetTabItemText(dialId, 2, row, 1, text);
      DGListSetTabItemIcon(dialId, 2, row, 1, row == 2 ? 0 : DG_LIST_DRAGICON);
      DGListSetTabItemIcon(dialId, 2, row, 2, row == 3 ? DG_LIST_CHECKEDICON : DG_LIST_UNCHECKEDICON);
    }
  }
  static std::vector<std::string> Texts(const DGHost::DialogState& dialog) {
    std::vector<std::string> texts;
    // Tab texts are counted from 0 here, though the calls count tabs from 1. A row without any tab
    // text gives an empty string.
    for (const auto& row : dialog.Item(2).list.rows)
      texts.push_back(row.empty() ? "" : row[0]);
    return texts;
  }
  int32_t module_ = 0;
};

TEST_F(ListRowsMoved, TheDialogDecidesWhereARowCanBeGrabbed) {
  Recorder r;
  std::vector<DGListClickData> asked;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_INIT) {
      FillRows(dialId);
      // The list sends DG_MSG_MOUSEMOVE only after this call; the next test leaves it out and
      // receives none.
      DGEnableMessage(dialId, 2, DG_MSG_MOUSEMOVE, 0);
    }
    if (message == DG_MSG_MOUSEMOVE) {
      const auto* pointer = reinterpret_cast<const DGListClickData*>(data);
      asked.push_back(*pointer);
      // Answer 1 lets the drag start, 0 refuses it. At h 50 the pointer is in tab 1 (5-185) and A
      // has the handle, so A moves. At h 190 it is in tab 2, and at h 20 row 1 is B, whose icon is
      // 0, so both are refused.
      return DGListGetTabAt(dialId, item, pointer->h) == 1 &&
                     DGListGetTabItemIcon(dialId, item, pointer->row, 1) == DG_LIST_DRAGICON
                 ? 1
                 : 0;
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  // Row 1 dragged below the last; then a grab in the mark column and one on the row without a handle
  // (B, now first).
  Script("dialog 400 moverow 2 1 3 50 moverow 2 1 1 190 moverow 2 1 2 20 click 1\n");
  DGModalDialog(400, RecordingCallback, r.UserData());
  const auto closed = DGHost::LastClosedDialog(400);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(Texts(*closed), (std::vector<std::string>{"B", "C", "A"}));
  // The marks and handles went with their rows.
  EXPECT_EQ(closed->Item(2).list.tabIcons[0], (std::vector<int16_t>{0, DG_LIST_UNCHECKEDICON}));
  // C, the only row with a checked mark, was row 3 and is now row 2.
  EXPECT_EQ(closed->Item(2).list.tabIcons[1], (std::vector<int16_t>{DG_LIST_DRAGICON, DG_LIST_CHECKEDICON}));
  EXPECT_EQ(closed->Item(2).list.tabIcons[2], (std::vector<int16_t>{DG_LIST_DRAGICON, DG_LIST_UNCHECKEDICON}));
  EXPECT_EQ(closed->Item(2).list.selected, 3);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].row, 1);
  EXPECT_EQ(asked[0].h, 50);
  // The script gives no v: the dialog is asked about the middle of row 1, half of its height of
  // 20.
  EXPECT_EQ(asked[0].v, 10);
  // A refused drag sends no DG_MSG_CHANGE, so three moverow steps leave a single entry.
  std::vector<DGMessageData> changes;
  for (const Message& m : r.messages)
    if (m.message == DG_MSG_CHANGE && m.item == 2)
      changes.push_back(m.data);
  EXPECT_EQ(changes, (std::vector<DGMessageData>{3})) << "one move, reported with its new position";
  EXPECT_TRUE(HostCore::JournalContains("dialog 400 item 2 cannot drag row 1 there"));
}

TEST_F(ListRowsMoved, WithoutThePointerMessageOnlyTheDragHandleGrabs) {
  Recorder r;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_INIT)
      FillRows(dialId);
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  // The first step turns A, B, C into C, A, B. The same step again picks up B, which has no
  // handle, and the third takes A by its mark column at h 195, so neither changes the order.
  Script("dialog 400 moverow 2 3 1 100 moverow 2 3 1 100 moverow 2 2 3 195 click 1\n");
  DGModalDialog(400, RecordingCallback, r.UserData());
  // C to the top, then B (now row 3, no handle) stays; the mark column never grabs.
  EXPECT_EQ(Texts(*DGHost::LastClosedDialog(400)), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_FALSE(r.Received(DG_MSG_MOUSEMOVE, 2));
}

TEST_F(ListRowsMoved, BadMoveStepsStopTheSession) {
  // In turn: row 4 of three, target row 0 where rows count from 1, h 210 in a list 210 wide, and
  // item 3, which is a text field and has no rows.
  for (const char* step : {"moverow 2 4 1 50", "moverow 2 1 0 50", "moverow 2 1 2 210", "moverow 3 1 2 5"}) {
    SCOPED_TRACE(step);
    // Each step starts from a fresh session. The module stays registered, so it only has to be
    // made current again.
    HostCore::ResetSession();
    RS::SetCurrentModule(module_);
    Recorder r;
    r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
      if (message == DG_MSG_INIT)
        FillRows(dialId);
      return CloseOnOkOrCancel(message, dialId, item, data);
    };
    Script(std::string("dialog 400 ") + step + " click 1\n");
    EXPECT_ANY_THROW(DGModalDialog(400, RecordingCallback, r.UserData()));
  }
}

TEST_F(ListRowsMoved, AMultiLineFieldHoldsLineBreaksWithinItsLength) {
  Recorder r;
  r.react = CloseOnOkOrCancel;
  Script("dialog 400 text 3 \"Studio\\nVia Roma 1\" click 1\n");
  DGModalDialog(400, RecordingCallback, r.UserData());
  // The script's line break is stored as two characters and both count: 6 for "Studio", 2 for the
  // break and 4 for "Via " reach the maxlength of 12, so the rest is cut.
  EXPECT_EQ(DGHost::LastClosedDialog(400)->Item(3).text, "Studio\r\nVia ");
}

TEST_F(ListRowsMoved, TextIsDrawnInTheSelectedFontAndMeasuredByIt) {
  const int64_t liveBefore = WinStandIn::LiveObjectCount();
  Recorder r;
  SIZE plain{}, bold{};
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_UPDATE) {
      HDC dc = static_cast<HDC>(reinterpret_cast<const DGUserUpdateData*>(data)->drawContext);
      HFONT font = CreateFontA(13, 0, 0, 0, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
      GetTextExtentPoint32A(dc, "Date ", 5, &plain);
      HGDIOBJ old = SelectObject(dc, font);
      GetTextExtentPoint32A(dc, "Date ", 5, &bold);
      SetTextColor(dc, RGB(255, 0, 0));
      EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
      // The last character is the single byte E8, è in the Western code page, which makes the
      // length 6; the recorded text shows it as è.
      TextOutA(dc, 5, 3, "Date \xE8", 6);
      // The refused delete leaves the font alive. Putting the old font back is what lets the
      // second DeleteObject succeed and the live count return to liveBefore.
      EXPECT_EQ(DeleteObject(font), 0) << "still selected";
      SelectObject(dc, old);
      DeleteObject(font);
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  Script("dialog 400 click 1\n");
  DGModalDialog(400, RecordingCallback, r.UserData());
  EXPECT_EQ(plain.cx, 5 * 8) << "the default font: height 16";
  EXPECT_EQ(bold.cx, 5 * 8) << "height 13 bold: 7 + 1 per character";
  EXPECT_EQ(bold.cy, 13);
  EXPECT_EQ(DGHost::LastClosedDialog(400)->Item(4).drawing,
            (std::vector<std::string>{"text 5 3 \"Date è\" font=Arial/13/700/italic color=#FF0000 bk=transparent"}));
  EXPECT_EQ(WinStandIn::LiveObjectCount(), liveBefore);
}

}  // namespace
