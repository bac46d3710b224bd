// Item state of open dialogs: texts, values and limits, enabling and showing, icons, pop-ups, title,
// size and focus. Calls on a dialog or item that does not exist change nothing and read 0 or empty.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/dg/DGInternal.h"
#include "host/dg/WinGDI.h"

namespace DGHost::Internal {

namespace {

// Kinds whose value is merely on or off. SetLong turns a non-zero value for them into 1, so a
// check box set to 5 reads back 1.
bool IsChoice(ItemKind kind) {
  return kind == ItemKind::CheckBox || kind == ItemKind::IconCheckBox || kind == ItemKind::PushCheck || kind == ItemKind::Radio ||
         kind == ItemKind::IconRadio;
}

// The on/off kinds that also exclude one another within a group. Each kind listed here is in
// IsChoice too, so SetLong has already made the value 0 or 1 when it tests this.
bool IsRadio(ItemKind kind) { return kind == ItemKind::Radio || kind == ItemKind::IconRadio; }

// Brings a whole number into the item's range, or hands it back unchanged while no limit has been
// given.
int32_t ClampLong(const ItemState& item, int32_t value) {
  if (!item.hasLongLimits)
    return value;
  // std::clamp needs a lower bound that is not above the upper one, so an upper limit below the
  // minimum counts as equal to it: with limits 10 and 0 each value becomes 10.
  return std::clamp(value, item.minLong, std::max(item.minLong, item.maxLong));
}

// The same rule for the double range, which has its own flag and limits. An item can therefore be
// limited as a double while its whole-number side is not.
double ClampDouble(const ItemState& item, double value) {
  if (!item.hasDoubleLimits)
    return value;
  return std::clamp(value, item.minDouble, std::max(item.minDouble, item.maxDouble));
}

// Copies text into a caller's buffer, cut to fit, and answers the number of characters written
// without the terminating zero. "Layer" into a buffer of 4 gives "Lay" and 3. A null buffer or a
// size of 0 or less writes nothing and answers 0.
int32_t CopyOut(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0)
    return 0;
  // One place is held back for the terminating zero; a size of 1 therefore yields an empty string.
  int32_t length = std::min<int32_t>(static_cast<int32_t>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(length));
  buffer[length] = '\0';
  return length;
}

// Runs the action on one item, or on each item of the dialog for DG_ALL_ITEMS. An unknown dialog
// or item runs nothing, so callers need no check of their own.
template <typename Action>
void ForItems(int16_t dialId, int16_t item, Action action) {
  Dialog* dialog = Find(dialId);
  if (dialog == nullptr)
    return;
  if (item == DG_ALL_ITEMS) {
    for (ItemState& each : dialog->state.items)
      action(each);
  } else if (ItemState* one = FindItem(dialId, item)) {
    action(*one);
  }
}

}  // namespace

// Fills an item's changeable state from its definition. The entries of pop-ups, lists and views
// are not touched here.
void ApplyDefinition(ItemState& item) {
  const ItemDefinition& d = item.definition;
  item.text = d.text;
  item.enabled = !d.disabled;
  item.visible = !d.hidden;
  item.icon = d.icon;
  item.picture = d.picture;
  item.helpIndex = d.helpIndex;
  // Bars and scroll bars always have a range; number fields only when the definition gives one.
  const bool ranged = d.kind == ItemKind::Bar || d.kind == ItemKind::ScrollBar;
  // Both number ranges are set together so that the item is limited whether it is used as a whole
  // number or as a double. A bar without limits in its definition gets 0 to 100.
  if (d.hasLimits || ranged) {
    item.hasLongLimits = item.hasDoubleLimits = true;
    item.minLong = static_cast<int32_t>(d.hasLimits ? d.min : 0);
    item.maxLong = static_cast<int32_t>(d.hasLimits ? d.max : 100);
    item.minDouble = d.hasLimits ? d.min : 0.0;
    item.maxDouble = d.hasLimits ? d.max : 100.0;
  }
  // This must follow the limits, because clamping reads them: a bar with the default range and a
  // defined value of 150 starts at 100.
  item.value = ClampLong(item, d.value);
  item.real = ClampDouble(item, d.value);
}

// Sets an item's value by the rules of its kind and keeps the double in step. The item must belong
// to the given dialog, since turning on a radio button changes its neighbours there.
void SetLong(Dialog& dialog, ItemState& item, int32_t value) {
  const ItemKind kind = item.definition.kind;
  if (IsChoice(kind))
    value = value != 0 ? 1 : 0;
  // An entry number outside 1 to the entry count is dropped before anything changes, so the
  // selection and the value still agree. With three entries, 0 and 4 both leave the pop-up as it
  // was.
  if (kind == ItemKind::PopUp) {
    if (value < 1 || value > static_cast<int32_t>(item.popUp.entries.size()))
      return;
    item.popUp.selected = static_cast<int16_t>(value);
  }
  // Turning a radio button on first clears its whole group, itself included; its own value is
  // written afterwards, so this order matters. Plain and icon radio buttons with the same group
  // number exclude one another. Setting a button to 0 leaves the rest of the group alone.
  if (IsRadio(kind) && value != 0)
    for (ItemState& other : dialog.state.items)
      if (IsRadio(other.definition.kind) && other.definition.group == item.definition.group)
        other.value = 0;
  item.value = ClampLong(item, value);
  item.real = item.value;
}

// Sets the double and derives the whole number by cutting the fraction towards zero: 2.9 gives 2
// and -2.9 gives -2. The pop-up and radio rules of SetLong are not applied on this path.
void SetDouble(ItemState& item, double value) {
  item.real = ClampDouble(item, value);
  item.value = static_cast<int32_t>(std::trunc(item.real));
}

}  // namespace DGHost::Internal

using namespace DGHost;
using namespace DGHost::Internal;

// A null title counts as an empty one.
void DGSetDialogTitle(int16_t dialId, const char* title) {
  if (Dialog* dialog = Find(dialId))
    dialog->state.title = title != nullptr ? title : "";
}

// For an unknown dialog an empty string is copied, so a usable buffer still gets its terminating
// zero.
int32_t DGGetDialogTitle(int16_t dialId, char* buffer, int32_t size) {
  Dialog* dialog = Find(dialId);
  return CopyOut(dialog != nullptr ? dialog->state.title : std::string(), buffer, size);
}

// Records the new size alone: the rectangle type, anchor and keepOld arguments have no effect, and
// the items keep their positions.
void DGSetDialogSize(int16_t dialId, int16_t /*rectType*/, int16_t width, int16_t height, int16_t /*anchor*/,
                     bool /*keepOld*/) {
  if (Dialog* dialog = Find(dialId)) {
    dialog->state.width = width;
    dialog->state.height = height;
  }
}

int16_t DGGetDialogWidth(int16_t dialId) {
  Dialog* dialog = Find(dialId);
  return dialog != nullptr ? dialog->state.width : 0;
}

int16_t DGGetDialogHeight(int16_t dialId) {
  Dialog* dialog = Find(dialId);
  return dialog != nullptr ? dialog->state.height : 0;
}

// DG_NO_ITEM is accepted as well and takes the focus away from all items. An item the dialog does
// not have leaves the focus where it was.
void DGSetFocus(int16_t dialId, int16_t item) {
  if (Dialog* dialog = Find(dialId); dialog != nullptr && (item == DG_NO_ITEM || FindItem(dialId, item)))
    dialog->state.focus = item;
}

int16_t DGGetFocus(int16_t dialId) {
  Dialog* dialog = Find(dialId);
  return dialog != nullptr ? dialog->state.focus : 0;
}

// Sets the flag for one item or, with DG_ALL_ITEMS, for all of them. Visibility is a separate flag
// and stays as it is.
void DGEnableItem(int16_t dialId, int16_t item) {
  ForItems(dialId, item, [](ItemState& each) { each.enabled = true; });
}

void DGDisableItem(int16_t dialId, int16_t item) {
  ForItems(dialId, item, [](ItemState& each) { each.enabled = false; });
}

// False also when the dialog or item does not exist. A hidden item can still answer true, since
// visibility is not looked at.
bool DGIsItemEnabled(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr && state->enabled;
}

void DGShowItem(int16_t dialId, int16_t item) {
  ForItems(dialId, item, [](ItemState& each) { each.visible = true; });
}

// Hiding keeps the item's text, value and enabled flag, so showing it again brings back the same
// state.
void DGHideItem(int16_t dialId, int16_t item) {
  ForItems(dialId, item, [](ItemState& each) { each.visible = false; });
}

bool DGIsItemVisible(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr && state->visible;
}

// Replaces the text, with null counting as empty. The item's number is not derived from the text,
// so value and real stay as they are.
void DGSetItemText(int16_t dialId, int16_t item, const char* text) {
  ItemState* state = FindItem(dialId, item);
  if (state == nullptr)
    return;
  state->text = text != nullptr ? text : "";
  // A maximum length of 0 or less means no limit. Otherwise the end is cut off: with a maximum of
  // 3, "Floor" is kept as "Flo".
  if (state->definition.maxLength > 0 && state->text.size() > static_cast<std::size_t>(state->definition.maxLength))
    state->text.resize(static_cast<std::size_t>(state->definition.maxLength));
}

namespace {
// One delay for all dialogs and items, kept outside the dialog state, so it does not change when a
// dialog opens or closes.
int32_t editUpdateDelay = 200;
}  // namespace

int32_t DGGetEditUpdateDelay() { return editUpdateDelay; }
void DGSetEditUpdateDelay(int32_t delay) { editUpdateDelay = delay; }

int32_t DGGetItemText(int16_t dialId, int16_t item, char* buffer, int32_t size) {
  ItemState* state = FindItem(dialId, item);
  return CopyOut(state != nullptr ? state->text : std::string(), buffer, size);
}

// Find can be dereferenced here because FindItem has just found an item, which it does only in an
// open dialog.
void DGSetItemValLong(int16_t dialId, int16_t item, int32_t value) {
  if (ItemState* state = FindItem(dialId, item))
    SetLong(*Find(dialId), *state, value);
}

// After DGSetItemValDouble this reads the number without its fraction. For a pop-up it is the
// selected entry, 1-based, with 0 for none.
int32_t DGGetItemValLong(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr ? state->value : 0;
}

// Switches the whole-number range on and brings the current value into it at once. While no
// maximum has been given maxLong is 0, so a minimum of 5 alone holds the value at 5. Callers
// therefore set both limits before the value.
void DGSetItemMinLong(int16_t dialId, int16_t item, int32_t value) {
  if (ItemState* state = FindItem(dialId, item)) {
    state->hasLongLimits = true;
    state->minLong = value;
    state->value = ClampLong(*state, state->value);
  }
}

// The counterpart of DGSetItemMinLong. With no minimum given the lower bound is 0, so a maximum of
// 10 turns a value of 50 into 10 and one of -3 into 0.
void DGSetItemMaxLong(int16_t dialId, int16_t item, int32_t value) {
  if (ItemState* state = FindItem(dialId, item)) {
    state->hasLongLimits = true;
    state->maxLong = value;
    state->value = ClampLong(*state, state->value);
  }
}

// Answers 0 also for an item that has no limits, so 0 does not tell whether a minimum was set.
int32_t DGGetItemMinLong(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr ? state->minLong : 0;
}

int32_t DGGetItemMaxLong(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr ? state->maxLong : 0;
}

// Goes through SetDouble, so DGGetItemValLong afterwards answers the truncated number.
void DGSetItemValDouble(int16_t dialId, int16_t item, double value) {
  if (ItemState* state = FindItem(dialId, item))
    SetDouble(*state, value);
}

double DGGetItemValDouble(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr ? state->real : 0.0;
}

// Limits the double range and clamps the double held. As with whole numbers, a missing maximum
// counts as 0, so both limits belong before the value.
void DGSetItemMinDouble(int16_t dialId, int16_t item, double value) {
  if (ItemState* state = FindItem(dialId, item)) {
    state->hasDoubleLimits = true;
    state->minDouble = value;
    state->real = ClampDouble(*state, state->real);
  }
}

void DGSetItemMaxDouble(int16_t dialId, int16_t item, double value) {
  if (ItemState* state = FindItem(dialId, item)) {
    state->hasDoubleLimits = true;
    state->maxDouble = value;
    state->real = ClampDouble(*state, state->real);
  }
}

void DGSetItemIcon(int16_t dialId, int16_t item, int16_t iconId) {
  if (ItemState* state = FindItem(dialId, item))
    state->icon = iconId;
}

// Shows a bitmap in place of the item's picture. The handle is stored without copying the bitmap,
// along with the size it has now.
void DGSetItemImage(int16_t dialId, int16_t item, void* bitmap) {
  ItemState* state = FindItem(dialId, item);
  if (state == nullptr)
    return;
  int32_t width = 0, height = 0;
  // A handle whose size cannot be read is stored as null, which removes any image set before.
  if (!WinStandIn::BitmapSize(static_cast<HBITMAP>(bitmap), width, height))
    bitmap = nullptr;
  state->image = bitmap;
  state->imageWidth = width;
  state->imageHeight = height;
}

void* DGGetItemImage(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr ? state->image : nullptr;
}

int16_t DGGetItemIcon(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr ? state->icon : 0;
}

void DGSetItemPicture(int16_t dialId, int16_t item, int16_t pictureId) {
  if (ItemState* state = FindItem(dialId, item))
    state->picture = pictureId;
}

int16_t DGGetItemPicture(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr ? state->picture : 0;
}

void DGSetItemHelpIndex(int16_t dialId, int16_t item, int16_t helpIndex) {
  if (ItemState* state = FindItem(dialId, item))
    state->helpIndex = helpIndex;
}

int16_t DGGetItemHelpIndex(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr ? state->helpIndex : 0;
}

namespace {

// The row state of a list box, null for an unknown dialog or item and for an item of another kind.
// The DGList calls below rely on this one test for all three cases.
ListState* FindList(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr && state->definition.kind == ItemKind::ListBox ? &state->list : nullptr;
}

// As FindList, for pop-ups. The pointer leads into the item's own state, so a result other than
// null also means that FindItem finds the item.
PopUpState* FindPopUp(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  return state != nullptr && state->definition.kind == ItemKind::PopUp ? &state->popUp : nullptr;
}

}  // namespace

// Adds an empty entry before the 1-based position; its text is set afterwards with
// DGPopUpSetItemText. A position below 1 or past the last entry appends: with three entries, 3
// inserts before the last one and 4 or 0 adds at the end.
void DGPopUpInsertItem(int16_t dialId, int16_t item, int16_t position) {
  PopUpState* popUp = FindPopUp(dialId, item);
  if (popUp == nullptr)
    return;
  auto& entries = popUp->entries;
  std::size_t at = position < 1 || static_cast<std::size_t>(position) > entries.size()
                       ? entries.size() : static_cast<std::size_t>(position - 1);
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::string());
  // The selection stays on the same entry, not on the same number. With entry 2 selected,
  // inserting at position 2 gives at = 1, and the selection moves on to 3.
  if (popUp->selected > static_cast<int16_t>(at))
    ++popUp->selected;
  if (popUp->selected == 0)
    popUp->selected = 1;  // a pop-up with entries always shows one
  // The item's value mirrors the selection, so DGGetItemValLong and DGPopUpGetSelected agree after
  // the entries have changed.
  FindItem(dialId, item)->value = popUp->selected;
}

void DGPopUpDeleteItem(int16_t dialId, int16_t item, int16_t position) {
  PopUpState* popUp = FindPopUp(dialId, item);
  if (popUp == nullptr)
    return;
  auto& entries = popUp->entries;
  if (position == DG_ALL_ITEMS) {
    entries.clear();
    popUp->selected = 0;
  } else if (position >= 1 && static_cast<std::size_t>(position) <= entries.size()) {
    entries.erase(entries.begin() + (position - 1));
    // Deleting before the selection moves it down by one. Deleting the selected entry keeps the
    // number, so the next entry becomes selected, unless it was the last: with 3 of 3 selected,
    // deleting 3 leaves two entries and selects 2. Deleting the sole entry leaves 0.
    if (popUp->selected > position || popUp->selected > static_cast<int16_t>(entries.size()))
      --popUp->selected;
    if (popUp->selected == 0 && !entries.empty())
      popUp->selected = 1;
  }
  FindItem(dialId, item)->value = popUp->selected;
}

// Changes an existing entry; a position outside the list is ignored and adds none.
void DGPopUpSetItemText(int16_t dialId, int16_t item, int16_t position, const char* text) {
  PopUpState* popUp = FindPopUp(dialId, item);
  if (popUp != nullptr && position >= 1 && static_cast<std::size_t>(position) <= popUp->entries.size())
    popUp->entries[static_cast<std::size_t>(position - 1)] = text != nullptr ? text : "";
}

int32_t DGPopUpGetItemText(int16_t dialId, int16_t item, int16_t position, char* buffer, int32_t size) {
  PopUpState* popUp = FindPopUp(dialId, item);
  std::string text;
  if (popUp != nullptr && position >= 1 && static_cast<std::size_t>(position) <= popUp->entries.size())
    text = popUp->entries[static_cast<std::size_t>(position - 1)];
  return CopyOut(text, buffer, size);
}

// The kind is tested first so that this call cannot change the value of, say, a check box. SetLong
// then ignores positions that do not exist, 0 included, so a selection cannot be cleared this way.
void DGPopUpSelectItem(int16_t dialId, int16_t item, int16_t position) {
  if (FindPopUp(dialId, item) != nullptr)
    DGSetItemValLong(dialId, item, position);
}

int16_t DGPopUpGetSelected(int16_t dialId, int16_t item) {
  PopUpState* popUp = FindPopUp(dialId, item);
  return popUp != nullptr ? popUp->selected : 0;
}

int16_t DGPopUpGetItemCount(int16_t dialId, int16_t item) {
  PopUpState* popUp = FindPopUp(dialId, item);
  return popUp != nullptr ? static_cast<int16_t>(popUp->entries.size()) : 0;
}

// Adds a row without any tab fields before the 1-based position, appending when the position is
// out of range. Icons, tab icons, styles and marks are kept in lists beside the rows, so each must
// get its place at the same index. Unlike a pop-up, a list with no selection stays that way.
void DGListInsertItem(int16_t dialId, int16_t item, int16_t position) {
  ListState* list = FindList(dialId, item);
  if (list == nullptr)
    return;
  auto& rows = list->rows;
  const std::size_t at = position < 1 || static_cast<std::size_t>(position) > rows.size() ? rows.size()
                                                                                         : static_cast<std::size_t>(position - 1);
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), std::vector<std::string>{});
  // The icon list may be shorter than the rows. It is first brought to the old row count, filled
  // with 0, so that the insertion index exists in it.
  list->icons.resize(rows.size() - 1);
  list->icons.insert(list->icons.begin() + static_cast<std::ptrdiff_t>(at), int16_t{0});
  Internal::ListRowInserted(*list, at);
  // Keeps the same row selected: with row 3 selected, a row inserted at position 1 makes it row 4.
  if (list->selected > static_cast<int16_t>(at))
    ++list->selected;
  ListMarksRowInserted(*list, at);
}

// Removes one row, or all of them for DG_ALL_ITEMS, together with what is kept beside the rows. An
// out-of-range position does nothing here, whereas DGListInsertItem would append.
void DGListDeleteItem(int16_t dialId, int16_t item, int16_t position) {
  ListState* list = FindList(dialId, item);
  if (list == nullptr)
    return;
  if (position == DG_ALL_ITEMS) {
    list->rows.clear();
    list->icons.clear();
    list->tabIcons.clear();
    list->selected = 0;
    ListMarksRowDeleted(*list, DG_ALL_ITEMS);
    return;
  }
  if (position < 1 || static_cast<std::size_t>(position) > list->rows.size())
    return;
  list->rows.erase(list->rows.begin() + (position - 1));
  // The row is already gone, so one is added to get the old count; the icon to erase must exist at
  // the old index.
  list->icons.resize(list->rows.size() + 1);
  list->icons.erase(list->icons.begin() + (position - 1));
  Internal::ListRowErased(*list, static_cast<std::size_t>(position - 1));
  // Deleting the selected row leaves none selected; the next row does not take over as in a
  // pop-up. A selection further down moves up by one to stay on its row.
  if (list->selected == position)
    list->selected = 0;
  else if (list->selected > position)
    --list->selected;
  ListMarksRowDeleted(*list, position);
}

// Sets one field of an existing row, both numbers 1-based. A short row grows as needed: setting
// field 3 of a row with one field leaves field 2 empty.
void DGListSetTabItemText(int16_t dialId, int16_t item, int16_t position, int16_t tab, const char* text) {
  ListState* list = FindList(dialId, item);
  if (list == nullptr || position < 1 || static_cast<std::size_t>(position) > list->rows.size() || tab < 1)
    return;
  auto& fields = list->rows[static_cast<std::size_t>(position - 1)];
  if (fields.size() < static_cast<std::size_t>(tab))
    fields.resize(static_cast<std::size_t>(tab));
  fields[static_cast<std::size_t>(tab - 1)] = text != nullptr ? text : "";
}

void DGListSetItemIcon(int16_t dialId, int16_t item, int16_t position, int16_t iconId) {
  ListState* list = FindList(dialId, item);
  if (list == nullptr || position < 1 || static_cast<std::size_t>(position) > list->rows.size())
    return;
  // Brings the icon list to the row count, so that the index below exists even if it was shorter.
  list->icons.resize(list->rows.size());
  list->icons[static_cast<std::size_t>(position - 1)] = iconId;
}

// A row or field that does not exist reads as empty text. This includes fields of an existing row
// that were not filled yet.
int32_t DGListGetTabItemText(int16_t dialId, int16_t item, int16_t position, int16_t tab, char* buffer, int32_t size) {
  ListState* list = FindList(dialId, item);
  std::string text;
  if (list != nullptr && position >= 1 && static_cast<std::size_t>(position) <= list->rows.size() && tab >= 1) {
    const auto& fields = list->rows[static_cast<std::size_t>(position - 1)];
    if (static_cast<std::size_t>(tab) <= fields.size())
      text = fields[static_cast<std::size_t>(tab - 1)];
  }
  return CopyOut(text, buffer, size);
}

// Position 0 is accepted and clears the selection; a position past the last row changes nothing.
void DGListSelectItem(int16_t dialId, int16_t item, int16_t position) {
  ListState* list = FindList(dialId, item);
  if (list != nullptr && position >= 0 && static_cast<std::size_t>(position) <= list->rows.size())
    ListSelect(FindItem(dialId, item)->definition, *list, position);
}

int16_t DGListGetSelected(int16_t dialId, int16_t item) {
  ListState* list = FindList(dialId, item);
  return list != nullptr ? list->selected : 0;
}

int16_t DGListGetItemCount(int16_t dialId, int16_t item) {
  ListState* list = FindList(dialId, item);
  return list != nullptr ? static_cast<int16_t>(list->rows.size()) : 0;
}

// Gives the item's rectangle, including what DGMoveItem and DGGrowItem have changed. The caller
// may pass null for edges it does not need. For an unknown item a default definition supplies the
// numbers, so the edges are still written.
void DGGetItemRect(int16_t dialId, int16_t item, int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
  const ItemState* state = FindItem(dialId, item);
  const ItemDefinition none;
  const ItemDefinition& d = state != nullptr ? state->definition : none;
  if (left != nullptr) *left = d.x;
  if (top != nullptr) *top = d.y;
  // Right and bottom are the origin plus the size: x 10 and width 80 give 90.
  if (right != nullptr) *right = static_cast<int16_t>(d.x + d.width);
  if (bottom != nullptr) *bottom = static_cast<int16_t>(d.y + d.height);
}

// Shifts the item by an offset, not to a position. The new place is written to the item's own copy
// of its definition, and the move is journalled under the dialog's resource id. A zero offset is
// no move and leaves no journal line.
void DGMoveItem(int16_t dialId, int16_t item, int16_t dx, int16_t dy) {
  ItemState* state = FindItem(dialId, item);
  if (state == nullptr || (dx == 0 && dy == 0))
    return;
  state->definition.x = static_cast<int16_t>(state->definition.x + dx);
  state->definition.y = static_cast<int16_t>(state->definition.y + dy);
  Journal("dialog " + std::to_string(Find(dialId)->state.resId) + " item " + std::to_string(item) + " moved to (" +
          std::to_string(state->definition.x) + ", " + std::to_string(state->definition.y) + ")");
}

// Changes the size by the given amounts while the top left corner stays.
void DGGrowItem(int16_t dialId, int16_t item, int16_t dx, int16_t dy) {
  ItemState* state = FindItem(dialId, item);
  if (state == nullptr || (dx == 0 && dy == 0))
    return;
  // The size stops at 0 instead of turning negative: a width of 20 grown by -30 becomes 0. The
  // journal line below shows this resulting size.
  state->definition.width = static_cast<int16_t>(std::max(0, state->definition.width + dx));
  state->definition.height = static_cast<int16_t>(std::max(0, state->definition.height + dy));
  Journal("dialog " + std::to_string(Find(dialId)->state.resId) + " item " + std::to_string(item) + " sized to " +
          std::to_string(state->definition.width) + " x " + std::to_string(state->definition.height));
}

// Setting the font the item already has is not journalled, so repeated calls leave a single line.
void DGSetItemFont(int16_t dialId, int16_t item, int16_t font) {
  ItemState* state = FindItem(dialId, item);
  if (state == nullptr || state->font == font)
    return;
  state->font = font;
  Journal("dialog " + std::to_string(Find(dialId)->state.resId) + " item " + std::to_string(item) + " font " +
          std::to_string(font));
}

int16_t DGGetItemFont(int16_t dialId, int16_t item) {
  const ItemState* state = FindItem(dialId, item);
  return state != nullptr ? state->font : 0;
}

int16_t DGPushMenuGetSelected(int16_t dialId, int16_t item) {
  const ItemState* state = FindItem(dialId, item);
  return state != nullptr && state->definition.kind == ItemKind::PushMenu ? state->pushSelected : 0;
}

// Sets the check mark alone; the entry chosen from the push menu stays as it is. Any number other
// than 0 counts as checked, and items of other kinds are ignored.
void DGPushMenuCheck(int16_t dialId, int16_t item, int16_t check) {
  ItemState* state = FindItem(dialId, item);
  if (state != nullptr && state->definition.kind == ItemKind::PushMenu)
    state->pushChecked = check != 0;
}

bool DGPushMenuIsChecked(int16_t dialId, int16_t item) {
  const ItemState* state = FindItem(dialId, item);
  return state != nullptr && state->definition.kind == ItemKind::PushMenu && state->pushChecked;
}
