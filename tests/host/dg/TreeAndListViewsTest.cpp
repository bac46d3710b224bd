// Tree views keep each parent's children in order and forget a deleted branch with its selection; list
// views draw their owner-drawn items through the dialog and take selections and double clicks from the
// script; multi-selection list boxes keep their selected rows in step with insertions and deletions.
#include <gtest/gtest.h>

#include "host/dg/WinGDI.h"
#include "tests/host/dg/DialogTestSupport.h"

namespace {

using namespace DialogTestSupport;

class TreeAndListViews : public ::testing::Test {
protected:
  // The resource declares the views empty and each test fills them on DG_MSG_INIT, so a test that
  // opens the dialog twice starts from the same contents both times.
  void SetUp() override {
    HostCore::ResetSession();
    module_ = RS::RegisterModule("/test/view-dialogs.so", {{"DLG ", 300, "", R"(dialog modal 400 300 "Views"
item 1 button 300 260 80 26 "OK"
item 2 treeview 10 10 150 200
item 3 listview 170 10 200 200
item 4 listbox 10 220 150 60 multi
)"}});
    RS::SetCurrentModule(module_);
  }
  void TearDown() override { RS::UnregisterModule(module_); }
  int32_t module_ = 0;
};

TEST_F(TreeAndListViews, TreeItemsInOrderAndScriptedSelectionByPathOrPosition) {
  Recorder r;
  std::vector<int32_t> selections;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_INIT) {
      // Ids follow the order of creation, not the place in the tree: root is 1, b 2, a 3, gone 4,
      // deeper 5 and a1 6.
      const int32_t root = DGTreeViewInsertItem(dialId, 2, DG_TVI_ROOT, DG_TVI_BOTTOM);
      DGTreeViewSetItemText(dialId, 2, root, "Libraries");
      const int32_t b = DGTreeViewInsertItem(dialId, 2, root, DG_TVI_BOTTOM);
      DGTreeViewSetItemText(dialId, 2, b, "b");
      const int32_t a = DGTreeViewInsertItem(dialId, 2, root, 1);  // before b
      DGTreeViewSetItemText(dialId, 2, a, "a");
      const int32_t gone = DGTreeViewInsertItem(dialId, 2, b, DG_TVI_BOTTOM);
      DGTreeViewSetItemText(dialId, 2, gone, "gone");
      DGTreeViewSetItemText(dialId, 2, DGTreeViewInsertItem(dialId, 2, gone, DG_TVI_BOTTOM), "deeper");
      DGTreeViewSetItemText(dialId, 2, DGTreeViewInsertItem(dialId, 2, a, DG_TVI_BOTTOM), "a1");
      // Selecting from the program sends no DG_MSG_CHANGE, so selections ends with the three
      // scripted choices only.
      DGTreeViewSelectItem(dialId, 2, gone);
      DGTreeViewDeleteItem(dialId, 2, gone);  // with "deeper" and the selection
      EXPECT_EQ(DGTreeViewGetSelected(dialId, 2), 0);
      EXPECT_EQ(DGTreeViewInsertItem(dialId, 2, gone, DG_TVI_BOTTOM), 0) << "a deleted parent takes no child";
      // Six items were inserted and two went with the deleted branch.
      EXPECT_EQ(DGTreeViewGetItemCount(dialId, 2), 4);
    }
    if (message == DG_MSG_CHANGE && item == 2)
      selections.push_back(DGTreeViewGetSelected(dialId, 2));
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  // A path is matched by the item texts. A number is a position in depth-first order and not an
  // id: 4 is b, whose id is 2. Position 0 clears the selection.
  Script("dialog 300 select 2 \"Libraries/a/a1\" select 2 4 select 2 0 click 1\n");
  DGModalDialog(300, RecordingCallback, r.UserData());
  // Depth first: Libraries, a, a1, b; ids 1 Libraries, 2 b, 3 a, 6 a1.
  EXPECT_EQ(selections, (std::vector<int32_t>{6, 2, 0}));
  EXPECT_TRUE(HostCore::JournalContains(
      "dialog 300 item 2 treeview none [\"Libraries\" \"Libraries/a\" \"Libraries/a/a1\" \"Libraries/b\"]"));

  // Opening the dialog again rebuilds the tree and deletes the branch again, so this path leads
  // nowhere and the step ends in an exception.
  Script("dialog 300 select 2 \"Libraries/gone\"\n");
  EXPECT_THROW(DGModalDialog(300, RecordingCallback, r.UserData()), std::exception);
}

TEST_F(TreeAndListViews, ListViewsDrawOwnerDrawnItemsAndTakeDoubleClicks) {
  Recorder r;
  std::vector<DGListViewDrawData> drawn;
  int32_t doubleClicked = 0;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_INIT) {
      // An image 60 wide in a cell 90 wide leaves 15 on each side, which gives the expected left
      // edge of 170 + 15 in dialog coordinates.
      DGListViewSetItemSize(dialId, 3, 90, 95);
      DGListViewSetImageSize(dialId, 3, 60, 60);
      for (const char* text : {"one", "two", "three"}) {
        DGListViewInsertItem(dialId, 3, DG_LIST_BOTTOM);
        const int16_t n = DGListViewGetItemCount(dialId, 3);
        DGListViewSetItemText(dialId, 3, n, text);
        DGListViewSetItemUserData(dialId, 3, n, 100 + n);
        // Item 2 is not owner-drawn, so it must cause no draw message and keep no drawing.
        DGListViewSetItemOwnerDraw(dialId, 3, n, n != 2);
      }
    }
    if (message == DG_MSG_LISTVIEWDRAW) {
      const auto* d = reinterpret_cast<const DGListViewDrawData*>(data);
      drawn.push_back(*d);
      MoveToEx(static_cast<HDC>(d->drawContext), d->left, d->top, nullptr);
      LineTo(static_cast<HDC>(d->drawContext), d->right, d->bottom);
    }
    if (message == DG_MSG_DOUBLECLICK) {
      doubleClicked = static_cast<int32_t>(data);
      // A nonzero answer closes the dialog with that value, and the script has no OK click. The
      // answer is 1 only if the double-clicked item is already selected, so the dialog's result
      // also proves that the selection came first.
      return DGListViewGetSelected(dialId, 3) == static_cast<int16_t>(data) ? 1 : 0;
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  Script("dialog 300 doubleclick 3 3\n");
  EXPECT_EQ(DGModalDialog(300, RecordingCallback, r.UserData()), 1);
  EXPECT_EQ(doubleClicked, 3);
  EXPECT_TRUE(r.Received(DG_MSG_CHANGE, 3)) << "the double click selects first";
  // Drawn when the dialog opened: items 1 and 3 only, two cells to a row of the 200-pixel view.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].listItem, 1);
  EXPECT_EQ(drawn[0].itemData, 101);
  EXPECT_EQ(drawn[0].left, 170 + 15);
  EXPECT_EQ(drawn[0].right - drawn[0].left, 60);
  EXPECT_EQ(drawn[1].listItem, 3);
  // Two cells of 90 fit into 200, so item 3 starts the second row, 95 lower.
  EXPECT_EQ(drawn[1].top, 10 + 95);
  const auto closed = DGHost::LastClosedDialog(300);
  ASSERT_TRUE(closed.has_value());
  // Entries count from 0, so entries[2] is item 3. MoveToEx only sets the starting point, so the
  // two calls record one line.
  EXPECT_EQ(closed->Item(3).listView.entries[2].drawing.size(), 1u);
  EXPECT_TRUE(closed->Item(3).listView.entries[1].drawing.empty());
  EXPECT_TRUE(HostCore::JournalContains("dialog 300 item 3 listview icons 90x95 image 60x60 3 [\"one\" \"two\" \"three\"]"));
}

TEST_F(TreeAndListViews, MultiSelectionRowsAndStylesFollowTheirRows) {
  Recorder r;
  std::vector<int16_t> seen;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_INIT) {
      for (const char* text : {"a", "b", "c", "d"}) {
        DGListInsertItem(dialId, 4, DG_LIST_BOTTOM);
        DGListSetTabItemText(dialId, 4, DGListGetItemCount(dialId, 4), 1, text);
      }
      DGListSetItemStyle(dialId, 4, 3, 32);
      DGListSelectItem(dialId, 4, 4);
      // The list is declared multi, so this adds row 2 and keeps row 4 selected.
      DGListSelectItem(dialId, 4, 2);
      DGListInsertItem(dialId, 4, 1);  // rows move down: b, c, d are now 3, 4, 5
      DGListDeleteItem(dialId, 4, 3);  // b goes with its selection
      EXPECT_EQ(DGListGetSelectedCount(dialId, 4), 1);
      // With b gone, c and d move up from 4 and 5 to 3 and 4, so d's selection is now row 4 and
      // c's style is found at row 3.
      EXPECT_EQ(DGListGetSelected(dialId, 4), 4);
      EXPECT_EQ(DGListGetItemStyle(dialId, 4, 3), 32) << "c keeps its style";
    }
    if (message == DG_MSG_CHANGE && item == 4) {
      // Cleared at each change, so the second run below ends with 3 alone and not with 2, 4, 3.
      seen.clear();
      // The call gives the next selected row after the one passed, and 0 when there is none. With
      // rows 1 and 3 selected the walk goes 0, 1, 3, 0.
      for (int16_t row = DGListGetNextSelected(dialId, 4, 0); row != 0; row = DGListGetNextSelected(dialId, 4, row))
        seen.push_back(row);
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  // The scripted rows replace the selection made on DG_MSG_INIT: row 4 was selected and is no
  // longer.
  Script("dialog 300 multiselect 4 1,3 click 1\n");
  DGModalDialog(300, RecordingCallback, r.UserData());
  EXPECT_EQ(seen, (std::vector<int16_t>{1, 3}));
  EXPECT_TRUE(HostCore::JournalContains("dialog 300 item 4 listbox 1,3 [\"\" \"a\" \"c\" style 32 \"d\"]"));

  // A plain selection selects only its row.
  Script("dialog 300 multiselect 4 2,4 select 4 3 click 1\n");
  DGModalDialog(300, RecordingCallback, r.UserData());
  EXPECT_EQ(seen, (std::vector<int16_t>{3}));
}

}  // namespace
