// List columns: the tab fields' positions, the icons a tab field shows and the row height, which a
// click into a list needs to tell which column it hit.
#include <algorithm>

#include "host/dg/DG.h"
#include "host/dg/DGInternal.h"

using namespace DGHost;
using namespace DGHost::Internal;

namespace {

// Hands back a pointer into the item's own state, so callers read and change the live list. It is
// null when the item is not found or is another kind of item, which every caller here tests before
// use.
ListState* ListOf(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr && state->definition.kind == ItemKind::ListBox ? &state->list : nullptr;
}

// Positions count from 1, so position p is the row at index p - 1: with 3 rows, 1 to 3 pass while
// 0 and 4 fail.
bool IsRow(const ListState& list, int16_t position) {
  return position >= 1 && static_cast<std::size_t>(position) <= list.rows.size();
}

}  // namespace

namespace DGHost::Internal {

// `at` counts from 0. The icon table may be shorter than the rows because DGListSetTabItemIcon
// grows it only when an icon is set. A row inserted beyond its end needs no entry, since a missing
// entry already reads as no icon.
void ListRowInserted(ListState& list, std::size_t at) {
  if (at <= list.tabIcons.size())
    list.tabIcons.insert(list.tabIcons.begin() + static_cast<std::ptrdiff_t>(at), std::vector<int16_t>{});
}

// The test is strict, unlike the one for insertion: there is nothing to erase at the end of the
// table, and a row beyond it has no icons stored.
void ListRowErased(ListState& list, std::size_t at) {
  if (at < list.tabIcons.size())
    list.tabIcons.erase(list.tabIcons.begin() + static_cast<std::ptrdiff_t>(at));
}

// Both indexes count from 0, and `to` is where the row ends up after the move. The rows between
// the two shift by one to close the gap.
void ListMoveRow(ListState& list, std::size_t from, std::size_t to) {
  const std::size_t count = list.rows.size();
  if (from >= count || to >= count || from == to)
    return;
  auto move = [&](auto& v) {
    // The side tables may lag behind the rows, so each is first brought to the row count;
    // otherwise the iterators below could point past its end.
    v.resize(count);
    // Moving 0 to 2 turns A B C D into B C A D; moving 2 to 0 turns it into C A B D.
    if (from < to)
      std::rotate(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(from + 1),
                  v.begin() + static_cast<std::ptrdiff_t>(to + 1));
    else
      std::rotate(v.begin() + static_cast<std::ptrdiff_t>(to), v.begin() + static_cast<std::ptrdiff_t>(from),
                  v.begin() + static_cast<std::ptrdiff_t>(from + 1));
  };
  // A row is tied to its icons, tab icons and style by index alone, so all four vectors have to
  // make the same move.
  move(list.rows);
  move(list.icons);
  move(list.tabIcons);
  move(list.styles);
}

}  // namespace DGHost::Internal

// Replaces the whole set of tab fields. Zero tabs clears it and may come with a null pointer; bad
// arguments leave the old fields in place.
void DGListSetTabData(int16_t dialId, int16_t item, int16_t nTabs, const DGListTabData* tabs) {
  ListState* list = ListOf(dialId, item);
  if (list == nullptr || nTabs < 0 || (nTabs > 0 && tabs == nullptr))
    return;
  list->tabs.clear();
  for (int16_t i = 0; i < nTabs; ++i)
    list->tabs.emplace_back(tabs[i].begPos, tabs[i].endPos);
}

void DGListSetItemHeight(int16_t dialId, int16_t item, int16_t height) {
  ListState* list = ListOf(dialId, item);
  if (list != nullptr && height > 0)
    list->rowHeight = height;
}

// Setting tab 3 on a row without icons grows that row to three entries, with 0 for tabs 1 and 2.
void DGListSetTabItemIcon(int16_t dialId, int16_t item, int16_t position, int16_t tab, int16_t iconId) {
  ListState* list = ListOf(dialId, item);
  if (list == nullptr || !IsRow(*list, position) || tab < 1)
    return;
  // Grows the table to cover every row, which makes the index below valid; taking the larger size
  // means it is never cut here.
  list->tabIcons.resize(std::max(list->tabIcons.size(), list->rows.size()));
  auto& icons = list->tabIcons[static_cast<std::size_t>(position - 1)];
  if (icons.size() < static_cast<std::size_t>(tab))
    icons.resize(static_cast<std::size_t>(tab), 0);
  icons[static_cast<std::size_t>(tab - 1)] = iconId;
}

// Reading does not grow the table: a row or tab that was never given an icon answers 0.
int16_t DGListGetTabItemIcon(int16_t dialId, int16_t item, int16_t position, int16_t tab) {
  ListState* list = ListOf(dialId, item);
  if (list == nullptr || !IsRow(*list, position) || tab < 1 ||
      static_cast<std::size_t>(position) > list->tabIcons.size())
    return 0;
  const auto& icons = list->tabIcons[static_cast<std::size_t>(position - 1)];
  return static_cast<std::size_t>(tab) <= icons.size() ? icons[static_cast<std::size_t>(tab - 1)] : 0;
}

// Both ends of a field belong to it and the first match wins: with fields 0 to 50 and 50 to 100, h
// = 50 gives tab 1. A point in a gap gives 0.
int16_t DGListGetTabAt(int16_t dialId, int16_t item, int16_t h) {
  const ListState* list = ListOf(dialId, item);
  if (list == nullptr)
    return 0;
  for (std::size_t k = 0; k < list->tabs.size(); ++k)
    if (h >= list->tabs[k].first && h <= list->tabs[k].second)
      return static_cast<int16_t>(k + 1);
  return 0;
}

void DGEnableMessage(int16_t dialId, int16_t item, int16_t message, int32_t options) {
  // Idle time is reported for the dialog as a whole, so it is a flag on the dialog and not an
  // entry in an item's message list.
  if (item == DG_ALL_ITEMS && message == DG_MSG_IDLE) {
    if (Dialog* dialog = Find(dialId)) {
      dialog->idle = true;
      Journal("dialog " + std::to_string(dialog->state.resId) + " reports idle time");
    }
    return;
  }
  ItemState* state = FindItem(dialId, item);
  if (state == nullptr)
    return;
  // Keeps each message in the list once, though a repeated call is still journalled. The options
  // go only into the journal text.
  if (std::find(state->enabledMessages.begin(), state->enabledMessages.end(), message) ==
      state->enabledMessages.end())
    state->enabledMessages.push_back(message);
  if (const Dialog* dialog = Find(dialId))
    Journal("dialog " + std::to_string(dialog->state.resId) + " item " + std::to_string(item) + " reports message " +
            std::to_string(message) + " (options " + std::to_string(options) + ")");
}

bool DGIsMessageEnabled(int16_t dialId, int16_t item, int16_t message) {
  if (item == DG_ALL_ITEMS && message == DG_MSG_IDLE) {
    const Dialog* dialog = Find(dialId);
    return dialog != nullptr && dialog->idle;
  }
  const ItemState* state = FindItem(dialId, item);
  return state != nullptr &&
         std::find(state->enabledMessages.begin(), state->enabledMessages.end(), message) !=
             state->enabledMessages.end();
}
