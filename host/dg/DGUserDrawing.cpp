// What the dialogs draw themselves besides user items: the user-drawn columns of list boxes, a user
// item's background colour, and the cursor a dialog shows from its resources.
#include <algorithm>

#include "host/dg/DG.h"
#include "host/dg/DGInternal.h"
#include "host/dg/WinGDI.h"

using namespace DGHost;
using namespace DGHost::Internal;

namespace {

// One cursor number shared by all dialogs, kept for the life of the process; it starts at 0.
int16_t& ShownCursor() {
  static int16_t cursor = 0;
  return cursor;
}

}  // namespace

namespace DGHost::Internal {

// Resets without a journal entry, so the next nonzero cursor is journalled even if it was the one
// shown before.
void ResetCursor() { ShownCursor() = 0; }

// Has the dialog's callback draw each user-drawn cell into a recording device context and keeps
// the records by row, then in the order of the user-drawn tabs.
void DrawUserDrawnCells(int16_t dialId, int16_t item) {
  ItemState* state = FindItemOfKind(dialId, item, ItemKind::ListBox);
  if (state == nullptr || state->list.userDrawnTabs.empty())
    return;
  // A copy, because the callback may call DGListSetTabUserDrawn, which changes the vector and
  // would invalidate a loop running over it.
  const std::vector<int16_t> tabs = state->list.userDrawnTabs;
  const std::size_t rowCount = state->list.rows.size();
  std::vector<std::vector<std::vector<std::string>>> drawings(rowCount);
  for (std::size_t row = 0; row < rowCount; ++row) {
    for (int16_t tab : tabs) {
      // Every call may change the list: it is looked up afresh.
      ItemState* now = FindItemOfKind(dialId, item, ItemKind::ListBox);
      // When the list or this row has gone, the pass ends without storing anything, so a
      // half-filled set never replaces the earlier drawings.
      if (now == nullptr || row >= now->list.rows.size())
        return;
      const int16_t height = now->list.rowHeight > 0 ? now->list.rowHeight : 16;
      // Tabs count from 1 and the stored fields from 0. A user-drawn tab with no field set gets
      // left and right 0.
      const auto column = static_cast<std::size_t>(tab - 1);
      const int16_t left = column < now->list.tabs.size() ? now->list.tabs[column].first : 0;
      const int16_t right = column < now->list.tabs.size() ? now->list.tabs[column].second : 0;
      HDC dc = WinStandIn::CreateRecordingDC();
      // Cells are stacked from the top of the list without scrolling: at the height of 16, row
      // index 2 is sent as position 3 with top 32 and bottom 48.
      DGListItemUpdateData data{dc, static_cast<int16_t>(row + 1), tab, left,
                                static_cast<int16_t>(row * static_cast<std::size_t>(height)), right,
                                static_cast<int16_t>((row + 1) * static_cast<std::size_t>(height))};
      // `data` is a local, so the callback may use the pointer only during this call. The records
      // are taken right after it, before the device context is deleted.
      SendMessage(dialId, DG_MSG_LISTITEMUPDATE, item, reinterpret_cast<DGMessageData>(&data));
      drawings[row].push_back(WinStandIn::Records(dc));
      WinStandIn::DeleteRecordingDC(dc);
    }
  }
  // The last callback may have removed the item, so it is looked up once more before the result is
  // moved in.
  if (ItemState* after = FindItemOfKind(dialId, item, ItemKind::ListBox))
    after->list.cellDrawings = std::move(drawings);
}

}  // namespace DGHost::Internal

void DGListSetTabUserDrawn(int16_t dialId, int16_t item, int16_t tab, bool userDrawn) {
  ItemState* state = FindItemOfKind(dialId, item, ItemKind::ListBox);
  if (state == nullptr || tab < 1)
    return;
  auto& tabs = state->list.userDrawnTabs;
  // Removing the tab first serves both cases: it switches the tab off, and it prevents a duplicate
  // when the tab is added again. Sorting then keeps the tabs ascending whatever the order of
  // calls.
  tabs.erase(std::remove(tabs.begin(), tabs.end(), tab), tabs.end());
  if (userDrawn) {
    tabs.push_back(tab);
    std::sort(tabs.begin(), tabs.end());
  }
}

bool DGListIsTabUserDrawn(int16_t dialId, int16_t item, int16_t tab) {
  const ItemState* state = FindItemOfKind(dialId, item, ItemKind::ListBox);
  return state != nullptr &&
         std::find(state->list.userDrawnTabs.begin(), state->list.userDrawnTabs.end(), tab) != state->list.userDrawnTabs.end();
}

void DGSetItemBackgroundColor(int16_t dialId, int16_t item, uint16_t red, uint16_t green, uint16_t blue) {
  if (ItemState* state = FindItem(dialId, item)) {
    state->background[0] = red;
    state->background[1] = green;
    state->background[2] = blue;
  }
}

// Each output pointer may be null, and an item that is not found reads as white, 65535 in each
// channel.
void DGGetItemBackgroundColor(int16_t dialId, int16_t item, uint16_t* red, uint16_t* green, uint16_t* blue) {
  const ItemState* state = FindItem(dialId, item);
  const uint16_t white = 65535;
  if (red != nullptr) *red = state != nullptr ? state->background[0] : white;
  if (green != nullptr) *green = state != nullptr ? state->background[1] : white;
  if (blue != nullptr) *blue = state != nullptr ? state->background[2] : white;
}

// The stand-in has no pointer to change: the cursor is journalled when it changes.
void DGSetResourceCursor(int16_t cursorId) {
  // Compared before the new number is stored, so setting the same cursor repeatedly leaves one
  // journal entry.
  if (ShownCursor() != cursorId)
    Journal("cursor " + std::to_string(cursorId) + " shown");
  ShownCursor() = cursorId;
}

int16_t DGGetShownCursor() { return ShownCursor(); }
