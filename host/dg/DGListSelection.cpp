// List boxes beyond one selected row: the rows of a multi-selection list box and each row's font style,
// kept in step when rows come and go.
#include <algorithm>

#include "host/dg/DGInternal.h"

namespace DGHost::Internal {

// Call it after the row has been added: size - 1 is then the old row count, to which the styles
// are brought before the new row's 0 goes in at index `at`.
void ListMarksRowInserted(ListState& list, std::size_t at) {
  list.styles.resize(list.rows.size() - 1);
  list.styles.insert(list.styles.begin() + static_cast<std::ptrdiff_t>(at), int16_t{0});
  // `at` counts from 0 and the marked rows from 1, so a row above `at` is one that was pushed
  // down. With at = 1, rows 1,2,3 become 1,3,4.
  for (int16_t& row : list.multiple)
    if (row > static_cast<int16_t>(at))
      ++row;
}

// Call it after the row has been removed: size + 1 is then the old row count, so the deleted row's
// style still has a place to be erased from.
void ListMarksRowDeleted(ListState& list, int16_t position) {
  if (position == DG_ALL_ITEMS) {
    list.styles.clear();
    list.multiple.clear();
    return;
  }
  list.styles.resize(list.rows.size() + 1);
  list.styles.erase(list.styles.begin() + (position - 1));
  // The deleted row's mark goes first, then the higher ones step down: deleting 3 from 2,3,5
  // leaves 2,4.
  std::erase(list.multiple, position);
  for (int16_t& row : list.multiple)
    if (row > position)
      --row;
  if (!list.multiple.empty())
    list.selected = list.multiple.front();
}

// In a multi-selection list each call adds a row to the marks and position 0 clears them; in a
// single-selection list the position replaces the old one. The position is not checked against the
// row count here.
void ListSelect(const ItemDefinition& definition, ListState& list, int16_t position) {
  if (!definition.multiSelection) {
    list.selected = position;
    return;
  }
  // Inserting at the upper bound and skipping rows already marked keeps `multiple` ascending and
  // free of duplicates, which DGListGetNextSelected relies on for its binary search.
  if (position == 0)
    list.multiple.clear();
  else if (std::find(list.multiple.begin(), list.multiple.end(), position) == list.multiple.end())
    list.multiple.insert(std::upper_bound(list.multiple.begin(), list.multiple.end(), position), position);
  // For a multi-selection list `selected` mirrors the lowest marked row, so it has to be set again
  // after each change of the marks.
  list.selected = list.multiple.empty() ? 0 : list.multiple.front();
}

// Gives text such as "2,5" for two marked rows, and "0" when nothing is selected.
std::string ListSelectionShown(const ItemDefinition& definition, const ListState& list) {
  if (!definition.multiSelection)
    return std::to_string(list.selected);
  std::string rows;
  for (int16_t row : list.multiple)
    rows += (rows.empty() ? "" : ",") + std::to_string(row);
  return rows.empty() ? "0" : rows;
}

// `row` counts from 0 here. A row past the end of the styles counts as style 0, which adds no
// text.
std::string ListRowStyleShown(const ListState& list, std::size_t row) {
  return row < list.styles.size() && list.styles[row] != 0 ? " style " + std::to_string(list.styles[row]) : "";
}

}  // namespace DGHost::Internal

using namespace DGHost;
using namespace DGHost::Internal;

namespace {

ItemState* FindListBox(int16_t dialId, int16_t item) { return FindItemOfKind(dialId, item, ItemKind::ListBox); }

}  // namespace

// Erasing a row that is not marked changes nothing, so the position needs no upper limit.
void DGListDeselectItem(int16_t dialId, int16_t item, int16_t position) {
  ItemState* state = FindListBox(dialId, item);
  if (state == nullptr || position < 1)
    return;
  ListState& list = state->list;
  std::erase(list.multiple, position);
  if (state->definition.multiSelection)
    list.selected = list.multiple.empty() ? 0 : list.multiple.front();
  else if (list.selected == position)
    list.selected = 0;
}

// To walk the selection, start with `after` = 0 and pass each answer back until 0 comes: with rows
// 2 and 5 marked the answers are 2, 5, 0.
int16_t DGListGetNextSelected(int16_t dialId, int16_t item, int16_t after) {
  ItemState* state = FindListBox(dialId, item);
  if (state == nullptr)
    return 0;
  if (!state->definition.multiSelection)
    return state->list.selected > after ? state->list.selected : 0;
  auto next = std::upper_bound(state->list.multiple.begin(), state->list.multiple.end(), after);
  return next == state->list.multiple.end() ? 0 : *next;
}

int16_t DGListGetSelectedCount(int16_t dialId, int16_t item) {
  ItemState* state = FindListBox(dialId, item);
  if (state == nullptr)
    return 0;
  if (!state->definition.multiSelection)
    return state->list.selected != 0 ? 1 : 0;
  return static_cast<int16_t>(state->list.multiple.size());
}

void DGListSetItemStyle(int16_t dialId, int16_t item, int16_t position, int16_t style) {
  ItemState* state = FindListBox(dialId, item);
  if (state == nullptr || position < 1 || static_cast<std::size_t>(position) > state->list.rows.size())
    return;
  // The styles may be shorter than the rows, so they are brought to the row count before indexing;
  // added rows get style 0.
  state->list.styles.resize(state->list.rows.size());
  state->list.styles[static_cast<std::size_t>(position - 1)] = style;
}

// The limit is the size of the styles, not of the rows, because a row may have no style entry yet.
int16_t DGListGetItemStyle(int16_t dialId, int16_t item, int16_t position) {
  ItemState* state = FindListBox(dialId, item);
  if (state == nullptr || position < 1 || static_cast<std::size_t>(position) > state->list.styles.size())
    return 0;
  return state->list.styles[static_cast<std::size_t>(position - 1)];
}
