// List columns: the tab fields' positions, the icons a tab field shows and the row height, which a
// click into a list needs to tell which column it hit.
#include <algorithm>

#include "host/dg/DG.h"
#include "host/dg/DGInternal.h"

using namespace DGHost;
using namespace DGHost::Internal;

namespace {

ListState* ListOf(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr && state->definition.kind == ItemKind::ListBox ? &state->list : nullptr;
}

bool IsRow(const ListState& list, int16_t position) {
  return position >= 1 && static_cast<std::size_t>(position) <= list.rows.size();
}

}  // namespace

namespace DGHost::Internal {

void ListRowInserted(ListState& list, std::size_t at) {
  if (at <= list.tabIcons.size())
    list.tabIcons.insert(list.tabIcons.begin() + static_cast<std::ptrdiff_t>(at), std::vector<int16_t>{});
}

void ListRowErased(ListState& list, std::size_t at) {
  if (at < list.tabIcons.size())
    list.tabIcons.erase(list.tabIcons.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace DGHost::Internal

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

void DGListSetTabItemIcon(int16_t dialId, int16_t item, int16_t position, int16_t tab, int16_t iconId) {
  ListState* list = ListOf(dialId, item);
  if (list == nullptr || !IsRow(*list, position) || tab < 1)
    return;
  list->tabIcons.resize(std::max(list->tabIcons.size(), list->rows.size()));
  auto& icons = list->tabIcons[static_cast<std::size_t>(position - 1)];
  if (icons.size() < static_cast<std::size_t>(tab))
    icons.resize(static_cast<std::size_t>(tab), 0);
  icons[static_cast<std::size_t>(tab - 1)] = iconId;
}

int16_t DGListGetTabItemIcon(int16_t dialId, int16_t item, int16_t position, int16_t tab) {
  ListState* list = ListOf(dialId, item);
  if (list == nullptr || !IsRow(*list, position) || tab < 1 ||
      static_cast<std::size_t>(position) > list->tabIcons.size())
    return 0;
  const auto& icons = list->tabIcons[static_cast<std::size_t>(position - 1)];
  return static_cast<std::size_t>(tab) <= icons.size() ? icons[static_cast<std::size_t>(tab - 1)] : 0;
}
