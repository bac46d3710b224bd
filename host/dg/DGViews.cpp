// Tree views and list views of open dialogs: their items, selection, view modes and sizes, and the
// drawing of owner-drawn list-view items through the dialog's callback.
#include <algorithm>
#include <cstring>

#include "host/dg/DGInternal.h"
#include "host/dg/WinGDI.h"

namespace DGHost::Internal {

namespace {

// The result points into the node vector, so it holds only until the next insertion or deletion in
// this tree.
TreeNode* FindNode(TreeState& tree, int32_t id) {
  auto it = std::find_if(tree.nodes.begin(), tree.nodes.end(), [id](const TreeNode& n) { return n.id == id; });
  return it == tree.nodes.end() ? nullptr : &*it;
}

// Nodes lie in one flat vector and know only their parent. Each level scans the whole vector for
// its children, so siblings come in vector order: A, B and A's child C, stored in that order, come
// out as A, A/C, B.
void AppendDepthFirst(const TreeState& tree, int32_t parent, const std::string& prefix,
                      std::vector<std::pair<int32_t, std::string>>& out) {
  for (const TreeNode& node : tree.nodes)
    if (node.parent == parent) {
      const std::string path = prefix.empty() ? node.text : prefix + "/" + node.text;
      out.emplace_back(node.id, path);
      AppendDepthFirst(tree, node.id, path, out);
    }
}

std::string Quote(const std::string& text) { return "\"" + JournalText(text) + "\""; }

}  // namespace

// Guards the kind-specific parts of an item: an item of another kind is treated like a missing
// one, so callers need a single null test.
ItemState* FindItemOfKind(int16_t dialId, int16_t item, ItemKind kind) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr && state->definition.kind == kind ? state : nullptr;
}

// `size` includes the closing zero: "hello" into a buffer of 4 gives "hel" and returns 3. Longer
// text is cut by bytes, and the return value does not tell that it was. A null buffer or a size
// below 1 is left untouched and returns 0.
int32_t CopyOutText(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0)
    return 0;
  const int32_t length = std::min<int32_t>(static_cast<int32_t>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(length));
  buffer[length] = '\0';
  return length;
}

// Points into the item's state, so changes made through it stay; null if the item is missing or no
// tree view.
TreeState* FindTree(int16_t dialId, int16_t item) {
  ItemState* state = FindItemOfKind(dialId, item, ItemKind::TreeView);
  return state != nullptr ? &state->tree : nullptr;
}

ListViewState* FindListView(int16_t dialId, int16_t item) {
  ItemState* state = FindItemOfKind(dialId, item, ItemKind::ListView);
  return state != nullptr ? &state->listView : nullptr;
}

std::vector<std::pair<int32_t, std::string>> TreePaths(const TreeState& tree) {
  std::vector<std::pair<int32_t, std::string>> paths;
  AppendDepthFirst(tree, DG_TVI_ROOT, "", paths);
  return paths;
}

// Writes the selected node's path, then all paths in display order, such as "A/C" ["A" "A/C" "B"];
// with no selection the text starts with none.
std::string TreeShown(const TreeState& tree) {
  std::string selected, rows;
  for (const auto& [id, path] : TreePaths(tree)) {
    rows += (rows.empty() ? "" : " ") + Quote(path);
    if (id == tree.selected)
      selected = path;
  }
  return (tree.selected != 0 ? Quote(selected) : std::string("none")) + " [" + rows + "]";
}

// The order is mode, cell size, image size, selected position and texts, for example: icons 80x60
// image 32x32 1 ["a" "b"].
std::string ListViewShown(const ListViewState& list) {
  std::string rows;
  for (const ListViewEntry& entry : list.entries)
    rows += (rows.empty() ? "" : " ") + Quote(entry.text);
  return std::string(list.viewMode == DG_LVVM_LIST ? "list" : "icons") + " " + std::to_string(list.itemWidth) +
         "x" + std::to_string(list.itemHeight) + " image " + std::to_string(list.imageWidth) + "x" +
         std::to_string(list.imageHeight) + " " + std::to_string(list.selected) + " [" + rows + "]";
}

// The image area of item `position`: icon view fills rows of cells across the list view's width, the
// image centred at the top of its cell; list mode puts one cell per row, the image at its left.
void ListViewImageArea(const ItemDefinition& d, const ListViewState& list, int16_t position, int16_t& left,
                       int16_t& top) {
  // Sizes are stored unchecked by DGListViewSetItemSize, so they are raised to at least 1 here; a
  // width of 0 would otherwise divide by zero below.
  const int32_t cellWidth = std::max<int32_t>(1, list.itemWidth), cellHeight = std::max<int32_t>(1, list.itemHeight);
  // A cell wider than the list view still gets one column, which keeps the remainder and division
  // below valid.
  const int32_t columns = list.viewMode == DG_LVVM_LIST ? 1 : std::max<int32_t>(1, d.width / cellWidth);
  // With a view 200 wide and cells of 80 there are 2 columns, so position 3 is index 2: column 0
  // of the second row.
  const int32_t index = position - 1;
  const int32_t column = index % columns, row = index / columns;
  // A 32 wide image in an 80 wide cell starts 24 in. An image wider than its cell would give a
  // negative inset, which the next line raises to 0 so that it starts at the cell's edge.
  const int32_t inset = list.viewMode == DG_LVVM_LIST ? 0 : (cellWidth - list.imageWidth) / 2;
  left = static_cast<int16_t>(d.x + column * cellWidth + std::max<int32_t>(0, inset));
  top = static_cast<int16_t>(d.y + row * cellHeight);
}

}  // namespace DGHost::Internal

using namespace DGHost;
using namespace DGHost::Internal;

// Returns the new node's id, or 0 when the tree or the parent does not exist. The node starts with
// no text set here; DGTreeViewSetItemText gives it one.
int32_t DGTreeViewInsertItem(int16_t dialId, int16_t item, int32_t parent, int32_t position) {
  TreeState* tree = FindTree(dialId, item);
  if (tree == nullptr || (parent != DG_TVI_ROOT && FindNode(*tree, parent) == nullptr))
    return 0;
  // The new node goes before the parent's child that holds `position`, else after everything so far:
  // the nodes keep each parent's children in order, which is all the depth-first display needs.
  auto at = tree->nodes.end();
  // Only children of this parent are counted, since `seen` goes up only after the parent matches.
  // For nodes P, a, Q, b, where a and b belong to P, position 2 inserts before b. A position below
  // 1 or past the last child appends.
  int32_t seen = 0;
  if (position >= 1)
    for (auto it = tree->nodes.begin(); it != tree->nodes.end(); ++it)
      if (it->parent == parent && ++seen == position) {
        at = it;
        break;
      }
  TreeNode node;
  // Ids come from a counter that deletion does not turn back, so an id kept by a caller after its
  // node is deleted does not come to mean a newer node.
  node.id = ++tree->lastId;
  node.parent = parent;
  tree->nodes.insert(at, node);
  return node.id;
}

void DGTreeViewDeleteItem(int16_t dialId, int16_t item, int32_t tvItem) {
  TreeState* tree = FindTree(dialId, item);
  if (tree == nullptr)
    return;
  // The root stands for the whole tree and is not looked up as a node, so it is handled before the
  // search. The id counter is left running.
  if (tvItem == DG_TVI_ROOT) {
    tree->nodes.clear();
    tree->selected = 0;
    return;
  }
  if (FindNode(*tree, tvItem) == nullptr)
    return;
  // Collects the node and everything below it, level by level, while the list grows: for a chain
  // 1, 2, 3 it goes from {1} to {1,2} to {1,2,3}. The outer loop uses an index because push_back
  // may move the elements.
  std::vector<int32_t> doomed{tvItem};
  for (std::size_t k = 0; k < doomed.size(); ++k)
    for (const TreeNode& node : tree->nodes)
      if (node.parent == doomed[k])
        doomed.push_back(node.id);
  // Nodes are erased only once the list is complete; erasing a parent alone would leave children
  // that the display can no longer reach.
  std::erase_if(tree->nodes, [&](const TreeNode& n) { return std::count(doomed.begin(), doomed.end(), n.id) != 0; });
  // The selection is also lost when it was somewhere below the deleted node, not just on the node
  // itself.
  if (std::count(doomed.begin(), doomed.end(), tree->selected) != 0)
    tree->selected = 0;
}

void DGTreeViewSetItemText(int16_t dialId, int16_t item, int32_t tvItem, const char* text) {
  if (TreeState* tree = FindTree(dialId, item))
    if (TreeNode* node = FindNode(*tree, tvItem))
      node->text = text != nullptr ? text : "";
}

// An unknown node reads as empty text: a usable buffer gets just the closing zero and the result
// is 0, the same as for a node without text.
int32_t DGTreeViewGetItemText(int16_t dialId, int16_t item, int32_t tvItem, char* buffer, int32_t size) {
  TreeState* tree = FindTree(dialId, item);
  TreeNode* node = tree != nullptr ? FindNode(*tree, tvItem) : nullptr;
  return CopyOutText(node != nullptr ? node->text : std::string(), buffer, size);
}

void DGTreeViewSetItemIcon(int16_t dialId, int16_t item, int32_t tvItem, int16_t iconId) {
  if (TreeState* tree = FindTree(dialId, item))
    if (TreeNode* node = FindNode(*tree, tvItem))
      node->icon = iconId;
}

// 0 clears the selection; an unknown id leaves the current one as it is.
void DGTreeViewSelectItem(int16_t dialId, int16_t item, int32_t tvItem) {
  TreeState* tree = FindTree(dialId, item);
  if (tree != nullptr && (tvItem == 0 || FindNode(*tree, tvItem) != nullptr))
    tree->selected = tvItem;
}

int32_t DGTreeViewGetSelected(int16_t dialId, int16_t item) {
  TreeState* tree = FindTree(dialId, item);
  return tree != nullptr ? tree->selected : 0;
}

// Counts nodes at every depth, not only the top level.
int32_t DGTreeViewGetItemCount(int16_t dialId, int16_t item) {
  TreeState* tree = FindTree(dialId, item);
  return tree != nullptr ? static_cast<int32_t>(tree->nodes.size()) : 0;
}

// A counter and not a flag, so calls can be nested: two calls need two of DGEnableDraw. Items
// other than tree views are ignored.
void DGDisableDraw(int16_t dialId, int16_t item) {
  if (TreeState* tree = FindTree(dialId, item))
    ++tree->drawSuspended;
}

// A surplus call is ignored; going below zero would cancel out a later DGDisableDraw.
void DGEnableDraw(int16_t dialId, int16_t item) {
  if (TreeState* tree = FindTree(dialId, item); tree != nullptr && tree->drawSuspended > 0)
    --tree->drawSuspended;
}

namespace {

// Turns a position counted from 1 into a pointer to the entry, null when out of range. It is valid
// only until entries are inserted or deleted.
ListViewEntry* FindEntry(int16_t dialId, int16_t item, int16_t position) {
  ListViewState* list = FindListView(dialId, item);
  if (list == nullptr || position < 1 || static_cast<std::size_t>(position) > list->entries.size())
    return nullptr;
  return &list->entries[static_cast<std::size_t>(position - 1)];
}

}  // namespace

void DGListViewInsertItem(int16_t dialId, int16_t item, int16_t position) {
  ListViewState* list = FindListView(dialId, item);
  if (list == nullptr)
    return;
  auto& entries = list->entries;
  // A position below 1 or beyond the last entry appends. With 3 entries, position 3 goes before
  // the last one and position 4 at the end.
  const std::size_t at = position < 1 || static_cast<std::size_t>(position) > entries.size()
                             ? entries.size() : static_cast<std::size_t>(position - 1);
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), ListViewEntry{});
  // Keeps the same entry selected. `at` counts from 0 and `selected` from 1: with entry 2
  // selected, inserting at position 2 (at = 1) makes it 3, while inserting at position 3 (at = 2)
  // leaves it.
  if (list->selected > static_cast<int16_t>(at))
    ++list->selected;
}

void DGListViewDeleteItem(int16_t dialId, int16_t item, int16_t position) {
  ListViewState* list = FindListView(dialId, item);
  if (list == nullptr)
    return;
  // Tested before the range check, so the constant is taken as a request to clear the list
  // whatever its value.
  if (position == DG_ALL_ITEMS) {
    list->entries.clear();
    list->selected = 0;
    return;
  }
  if (position < 1 || static_cast<std::size_t>(position) > list->entries.size())
    return;
  list->entries.erase(list->entries.begin() + (position - 1));
  // With entry 3 selected, deleting 3 clears the selection, deleting 1 makes it 2 and deleting 4
  // leaves it. No neighbour is selected in place of a deleted entry.
  if (list->selected == position)
    list->selected = 0;
  else if (list->selected > position)
    --list->selected;
}

void DGListViewSetItemText(int16_t dialId, int16_t item, int16_t position, const char* text) {
  if (ListViewEntry* entry = FindEntry(dialId, item, position))
    entry->text = text != nullptr ? text : "";
}

int32_t DGListViewGetItemText(int16_t dialId, int16_t item, int16_t position, char* buffer, int32_t size) {
  ListViewEntry* entry = FindEntry(dialId, item, position);
  return CopyOutText(entry != nullptr ? entry->text : std::string(), buffer, size);
}

void DGListViewSetItemUserData(int16_t dialId, int16_t item, int16_t position, DGUserData value) {
  if (ListViewEntry* entry = FindEntry(dialId, item, position))
    entry->data = value;
}

// 0 also stands for a missing entry, so a caller that stores 0 cannot tell the two apart.
DGUserData DGListViewGetItemUserData(int16_t dialId, int16_t item, int16_t position) {
  ListViewEntry* entry = FindEntry(dialId, item, position);
  return entry != nullptr ? entry->data : 0;
}

void DGListViewSetItemOwnerDraw(int16_t dialId, int16_t item, int16_t position, bool ownerDrawn) {
  if (ListViewEntry* entry = FindEntry(dialId, item, position))
    entry->ownerDrawn = ownerDrawn;
}

// Any other mode is ignored and the current one stays, so ListViewImageArea and ListViewShown can
// treat everything but list mode as icons.
void DGListViewSetViewMode(int16_t dialId, int16_t item, int16_t mode) {
  ListViewState* list = FindListView(dialId, item);
  if (list != nullptr && (mode == DG_LVVM_ICONS || mode == DG_LVVM_LIST))
    list->viewMode = mode;
}

int16_t DGListViewGetViewMode(int16_t dialId, int16_t item) {
  ListViewState* list = FindListView(dialId, item);
  return list != nullptr ? list->viewMode : 0;
}

void DGListViewSetItemSize(int16_t dialId, int16_t item, int16_t width, int16_t height) {
  if (ListViewState* list = FindListView(dialId, item)) {
    list->itemWidth = width;
    list->itemHeight = height;
  }
}

// Stored as given; ListViewImageArea uses the width to centre the image in its cell.
void DGListViewSetImageSize(int16_t dialId, int16_t item, int16_t width, int16_t height) {
  if (ListViewState* list = FindListView(dialId, item)) {
    list->imageWidth = width;
    list->imageHeight = height;
  }
}

// 0 clears the selection. Positions count from 1, so one equal to the number of entries is the
// last entry and still valid; anything outside leaves the selection alone.
void DGListViewSelectItem(int16_t dialId, int16_t item, int16_t position) {
  ListViewState* list = FindListView(dialId, item);
  if (list != nullptr && position >= 0 && static_cast<std::size_t>(position) <= list->entries.size())
    list->selected = position;
}

int16_t DGListViewGetSelected(int16_t dialId, int16_t item) {
  ListViewState* list = FindListView(dialId, item);
  return list != nullptr ? list->selected : 0;
}

int16_t DGListViewGetItemCount(int16_t dialId, int16_t item) {
  ListViewState* list = FindListView(dialId, item);
  return list != nullptr ? static_cast<int16_t>(list->entries.size()) : 0;
}
