// Dialogs: opening from definitions, the modal run driven by the scripted user, modeless dialogs, and the
// steps a user takes in a dialog.
#include <algorithm>
#include <cstdio>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "host/dg/DGInternal.h"
#include "host/dg/WinGDI.h"
#include "host/gsroot/ResourceManager.h"
#include "host/gsroot/SessionStop.h"
#include "host/gsroot/UniString.h"

namespace DGHost {

namespace Internal {
void ApplyDefinition(ItemState& item);  // DGItems.cpp
void SetLong(Dialog& dialog, ItemState& item, int32_t value);
void SetDouble(ItemState& item, double value);
}  // namespace Internal

using namespace Internal;

namespace {

// The state shared by all functions here. An id stands in open and in order at the same time:
// BuildFrom adds it to both and Forget removes it from both. FindOpenDialogOfResource relies on
// this when it looks up each id of order with at().
struct Manager {
  // Shared ownership lets Send keep a dialog alive through a callback that closes it.
  std::map<int16_t, std::shared_ptr<Dialog>> open;
  std::vector<int16_t> order;  // open dialog ids, oldest first
  int16_t lastId = 0;
  // The final state of the dialog closed last, per resource id. DGModalDialog reads its answer
  // here once the dialog itself is gone.
  std::map<int16_t, DialogState> lastClosed;
  std::function<void(int16_t)> stepObserver;
};

Manager& TheManager() {
  static Manager manager;
  return manager;
}

// The hooks through which a script drives the dialogs. Each hook may be unset, so it is tested
// before it is called. Reset leaves them in place.
ScriptedUser& User() {
  static ScriptedUser user;
  return user;
}

// Ids run from 1 to 32767 and then start again at 1, skipping those still open: after 32767 comes
// 1, or 2 when dialog 1 is open. An id is never 0, since 0 means failure to callers and "no
// parent" in a dialog's state.
int16_t NewDialogId() {
  Manager& m = TheManager();
  do {
    m.lastId = static_cast<int16_t>(m.lastId >= INT16_MAX ? 1 : m.lastId + 1);
  } while (m.open.count(m.lastId) != 0);
  return m.lastId;
}

std::string DialogName(const Dialog& dialog) { return "dialog " + std::to_string(dialog.state.resId); }

// Calls the dialog's callback; the dialog stays alive for the call even if the callback closes it.
int16_t Send(int16_t dialId, int16_t message, int16_t item, DGMessageData msgData = 0) {
  // A dialog that is closed or has no callback answers 0, the same as a callback that wants the
  // dialog to stay open.
  auto it = TheManager().open.find(dialId);
  if (it == TheManager().open.end() || it->second->callback == nullptr)
    return 0;
  std::shared_ptr<Dialog> keep = it->second;
  const ScriptedUser& user = User();
  // Pairs enter with leave. The destructor runs on every way out of Send, a thrown exception
  // included, so the owner entered is left again. Nothing is entered unless the dialog has an
  // owner (0 or more) and both hooks are set.
  struct OwnerCall {
    const ScriptedUser& user;
    bool entered;
    ~OwnerCall() {
      if (entered)
        user.leave();
    }
  } call{user, keep->owner >= 0 && user.enter && user.leave};
  if (call.entered)
    user.enter(keep->owner);
  // The dialog manager is not C++ either: what a callback throws stops there, and the message is
  // answered as if the callback had done nothing.
  try {
    return keep->callback(message, dialId, item, keep->userData, msgData);
  } catch (const GS::SessionStop&) {
    throw;
  } catch (...) {
    return 0;
  }
}

// Takes the dialog out of the manager without any message. The state is copied to lastClosed
// before the erase, which may destroy the dialog. The closed flag is set for those who still hold
// it, such as a Send further up the stack.
void Forget(int16_t dialId) {
  Manager& m = TheManager();
  auto it = m.open.find(dialId);
  if (it == m.open.end())
    return;
  it->second->closed = true;
  m.lastClosed[it->second->state.resId] = it->second->state;
  m.open.erase(it);
  std::erase(m.order, dialId);
}

// A dialog and every tab page in it, pages of pages included.
void ForgetWithPages(int16_t dialId) {
  Dialog* dialog = Find(dialId);
  if (dialog == nullptr)
    return;
  // The page ids are gathered first, because the item states may be gone once Forget has run. Each
  // page is then removed by the same route, which reaches the pages inside it.
  std::vector<int16_t> pages;
  for (const ItemState& item : dialog->state.items)
    pages.insert(pages.end(), item.pageIds.begin(), item.pageIds.end());
  Forget(dialId);
  for (int16_t page : pages)
    ForgetWithPages(page);
}

// What an item shows, for the journal: its kind, then its text or its value (both for the kinds that
// show a text beside a state), as the user sees them.
std::string ItemShown(const ItemState& item) {
  const ItemKind kind = item.definition.kind;
  std::string line = ItemKindName(kind);
  // Texts go through JournalText, so a line break inside a text cannot split the journal line.
  auto quoted = [](const std::string& text) { return " \"" + JournalText(text) + "\""; };
  switch (kind) {
    case ItemKind::Integer:
    case ItemKind::Bar:
    case ItemKind::ScrollBar:
      return line + " " + std::to_string(item.value);
    case ItemKind::Real: {
      char number[32];
      // Ten significant digits hide the rounding noise of doubles: the sum of 0.1 and 0.2 is shown
      // as 0.3.
      std::snprintf(number, sizeof number, "%.10g", item.real);
      return line + " " + number;
    }
    case ItemKind::CheckBox:
    case ItemKind::IconCheckBox:
    case ItemKind::PushCheck:
    case ItemKind::Radio:
    case ItemKind::IconRadio:
      return line + quoted(item.text) + " " + std::to_string(item.value);
    case ItemKind::PopUp: {
      const PopUpState& popUp = item.popUp;
      // Entries count from 1. With the entries A, B, C and 2 selected, the kind is followed by 2
      // "B"; a selection outside the list shows an empty text.
      std::string entry = popUp.selected >= 1 && popUp.selected <= static_cast<int16_t>(popUp.entries.size())
                              ? popUp.entries[static_cast<std::size_t>(popUp.selected - 1)]
                              : std::string();
      return line + " " + std::to_string(popUp.selected) + quoted(entry);
    }
    case ItemKind::ListBox: {
      // Each row is its fields joined by tabs, in quotes, followed by its style. quoted puts a
      // space before every row, so the first character is cut off before the brackets go round
      // them; the test for empty keeps substr away from an empty list.
      std::string rows;
      for (std::size_t r = 0; r < item.list.rows.size(); ++r) {
        const auto& fields = item.list.rows[r];
        std::string row;
        for (std::size_t f = 0; f < fields.size(); ++f)
          row += (f > 0 ? "\t" : "") + fields[f];
        rows += quoted(row) + ListRowStyleShown(item.list, r);
      }
      return line + " " + ListSelectionShown(item.definition, item.list) + " [" +
             (rows.empty() ? rows : rows.substr(1)) + "]";
    }
    case ItemKind::PushMenu:
      return line + " " + std::to_string(item.pushSelected) + (item.pushChecked ? " checked" : "");
    case ItemKind::TreeView:
      return line + " " + TreeShown(item.tree);
    case ItemKind::ListView:
      return line + " " + ListViewShown(item.listView);
    case ItemKind::TabControl:
      return line + " " + std::to_string(item.value);
    case ItemKind::Picture:
    case ItemKind::Icon:
      return item.image == nullptr ? line
                                   : line + " image " + std::to_string(item.imageWidth) + "x" + std::to_string(item.imageHeight);
    case ItemKind::UserItem:
    case ItemKind::UserControl:
    case ItemKind::Separator:
      return line;
    default:
      return line + quoted(item.text);
  }
}

// One journal line per visible item, so that a reader of the journal sees what the dialog showed.
void JournalItems(const Dialog& dialog, const char* when) {
  Journal(DialogName(dialog) + " " + when + " \"" + JournalText(dialog.state.title) + "\"");
  for (std::size_t k = 0; k < dialog.state.items.size(); ++k) {
    const ItemState& item = dialog.state.items[k];
    if (item.visible)
      Journal(DialogName(dialog) + " item " + std::to_string(k + 1) + " " + ItemShown(item) +
              (item.enabled ? "" : " (disabled)"));
  }
  // Only the shown page of a visible tab control is seen.
  for (const ItemState& item : dialog.state.items)
    if (item.definition.kind == ItemKind::TabControl && item.visible && item.value >= 1 &&
        item.value <= static_cast<int32_t>(item.pageIds.size()))
      if (const Dialog* page = Find(item.pageIds[static_cast<std::size_t>(item.value - 1)]))
        JournalItems(*page, when);
}

// Sends DG_MSG_CLOSE with the closing item (the items can still be read), then destroys the dialog.
void CloseDialog(int16_t dialId, int16_t closingItem) {
  Dialog* dialog = Find(dialId);
  if (dialog == nullptr || dialog->closing)
    return;
  dialog->closing = true;
  // Stored before the message is sent, so that the state Forget copies to lastClosed carries the
  // answer of the modal run.
  dialog->state.closingItem = closingItem;
  JournalItems(*dialog, "shows on closing");
  // A copy, because the dialog may be destroyed by the time the last journal line is written.
  std::string name = DialogName(*dialog);
  Send(dialId, DG_MSG_CLOSE, closingItem);
  ForgetWithPages(dialId);
  Journal(name + " closed with " + std::to_string(closingItem));
}

// Builds a dialog and, for each tab control, its pages as dialogs of their own (sharing the callback,
// so that the page's items answer under the page's id); 0 when a resource cannot be read.
int16_t BuildFrom(const DialogDefinition& definition, int16_t resId, bool modal, DGDialCallBack callback,
                  DGUserData userData, int16_t parent);

// Reads the definition from the current resource module and builds from it. It calls BuildFrom,
// which calls back here for every declared page, so nested tab controls are built to any depth.
int16_t Build(int16_t resId, bool modal, DGDialCallBack callback, DGUserData userData, int16_t parent) {
  DialogDefinition definition;
  std::string error;
  if (!LoadDefinition(resId, definition, error)) {
    Journal("dialog " + std::to_string(resId) + " cannot open: " + error);
    return 0;
  }
  return BuildFrom(definition, resId, modal, callback, userData, parent);
}

// Makes the dialog's state, registers it and then builds its pages. No message is sent here;
// DG_MSG_INIT comes from Show. The local shared pointer keeps s valid until the function returns.
int16_t BuildFrom(const DialogDefinition& definition, int16_t resId, bool modal, DGDialCallBack callback,
                  DGUserData userData, int16_t parent) {
  auto dialog = std::make_shared<Dialog>();
  dialog->callback = callback;
  dialog->userData = userData;
  // The owner is whoever calls at this moment; Send enters it around each callback. -1 means no
  // owner, and the callback is then run directly.
  dialog->owner = User().caller ? User().caller() : -1;
  DialogState& s = dialog->state;
  s.dialId = NewDialogId();
  s.resId = resId;
  s.modal = modal;
  s.visible = true;
  s.parent = parent;
  s.title = definition.title;
  s.width = definition.width;
  s.height = definition.height;
  for (const ItemDefinition& itemDefinition : definition.items) {
    ItemState item;
    item.definition = itemDefinition;
    ApplyDefinition(item);
    s.items.push_back(std::move(item));
  }
  int16_t dialId = s.dialId;
  // Registered before the pages are built, since each page finds its ancestors through Find when
  // it checks for a dialog that holds itself.
  TheManager().open[dialId] = dialog;
  TheManager().order.push_back(dialId);
  for (std::size_t k = 0; k < s.items.size(); ++k) {
    // The declared page resources, whereas pageIds collects the ids of the dialogs built from
    // them, in the same order.
    const std::vector<int16_t> pages = s.items[k].definition.pages;
    if (s.items[k].definition.kind != ItemKind::TabControl)
      continue;
    for (int16_t page : pages) {
      // A page may not be this dialog's resource nor that of a dialog above it, else building
      // would never end. If dialog 100 has page 200 and 200 names 100, then building 200 finds 100
      // as its parent and gives up. The walk ends at parent 0, which Find does not know.
      bool holdsItself = page == resId;
      for (const Dialog* up = Find(parent); up != nullptr && !holdsItself; up = Find(up->state.parent))
        holdsItself = up->state.resId == page;
      if (holdsItself) {
        Journal("dialog " + std::to_string(resId) + " cannot open: page " + std::to_string(page) + " holds itself");
        Forget(dialId);
        return 0;
      }
      const int16_t pageId = Build(page, modal, callback, userData, dialId);
      Dialog* self = Find(dialId);
      // A page that cannot be built makes the whole dialog fail. The dialog is forgotten with the
      // pages it already has, so none of them stays open without it.
      if (pageId == 0 || self == nullptr) {
        Journal("dialog " + std::to_string(resId) + " cannot open: its page " + std::to_string(page) + " cannot");
        if (self != nullptr)
          ForgetWithPages(dialId);
        return 0;
      }
      self->state.items[k].pageIds.push_back(pageId);
    }
    // The selected page must lie within the pages. A value out of range, such as 0 or 4 with three
    // pages, falls back to page 1.
    ItemState& tab = Find(dialId)->state.items[k];
    if (tab.value < 1 || tab.value > static_cast<int32_t>(pages.size()))
      tab.value = 1;
  }
  return dialId;
}

// Sends DG_MSG_INIT to the dialog, then to each page of its own (made by DGCreateTabPage) that it had
// before: the page's owner learns there that the dialog opened with it. A page the dialog makes while it
// initialises is its own to initialise.
void SendInit(int16_t dialId) {
  // Listed before DG_MSG_INIT is sent, so a page that the callback adds during that message does
  // not get a second one from here.
  std::vector<int16_t> pages;
  if (const Dialog* dialog = Find(dialId))
    for (const ItemState& item : dialog->state.items)
      pages.insert(pages.end(), item.pageIds.begin(), item.pageIds.end());
  Send(dialId, DG_MSG_INIT, 0);
  // Looked up one by one, because an earlier callback may have closed the dialog or destroyed the
  // page. Declared pages (ownPage false) get no DG_MSG_INIT of their own.
  for (int16_t page : pages)
    if (const Dialog* p = Find(page); p != nullptr && p->ownPage && Find(dialId) != nullptr)
      Send(page, DG_MSG_INIT, 0);
}

// Shows a built dialog: DG_MSG_INIT, its user items drawn, what it shows journalled.
int16_t Show(int16_t dialId) {
  const Dialog* built = Find(dialId);
  if (built == nullptr)
    return 0;
  Journal(DialogName(*built) + (built->state.modal ? " open" : " open (modeless)"));
  SendInit(dialId);
  // Each drawing may close the dialog, so every item is looked up afresh.
  for (int16_t number = 1; const ItemState* item = FindItem(dialId, number); ++number)
    if ((item->definition.kind == ItemKind::UserItem || item->definition.kind == ItemKind::ListView) &&
        item->visible)
      DGRedrawItem(dialId, number);
  if (const Dialog* opened = Find(dialId))
    JournalItems(*opened, "shows");
  return dialId;
}

// Parent 0 marks a dialog that stands by itself. Modal and modeless dialogs both open this way and
// differ here only in the flag.
int16_t Open(int16_t resId, bool modal, DGDialCallBack callback, DGUserData userData) {
  const int16_t dialId = Build(resId, modal, callback, userData, 0);
  return dialId == 0 ? 0 : Show(dialId);
}

// Reads the item number of a step. The close box passes as -1; any other number must be one of the
// dialog's items, counted from 1. The checks need no return after them, because Stop does not come
// back.
int16_t ParseItem(const std::vector<std::string>& words, std::size_t at, int32_t line, const Dialog& dialog) {
  int32_t item = 0;
  if (at >= words.size())
    Stop(LinePrefix(line) + "an item number is missing");
  const std::string& word = words[at];
  if (!ParseNumber(word, item))
    Stop(LinePrefix(line) + "\"" + word + "\" is not an item number");
  if (item != DG_CLOSEBOX && (item < 1 || item > static_cast<int32_t>(dialog.state.items.size())))
    Stop(LinePrefix(line) + DialogName(dialog) + " has no item " + word);
  return static_cast<int16_t>(item);
}

// The word at a position, or a stop naming what is missing. Callers pass at++, so the position
// moves on to the next argument or the next step.
std::string Argument(const std::vector<std::string>& words, std::size_t at, int32_t line, const char* what) {
  if (at >= words.size())
    Stop(LinePrefix(line) + what + " is missing");
  return words[at];
}

bool IsClickable(ItemKind kind) {
  switch (kind) {
    case ItemKind::Button: case ItemKind::IconButton: case ItemKind::Picture: case ItemKind::Icon:
    case ItemKind::StaticText: case ItemKind::UserItem: case ItemKind::CheckBox: case ItemKind::IconCheckBox:
    case ItemKind::PushCheck:
    case ItemKind::Radio: case ItemKind::IconRadio: case ItemKind::PushMenu:
      return true;
    default:
      return false;
  }
}

// The user selects in a tree view (by the path of texts the journal shows, or by the position in the
// depth-first order; 0 none) or a list view (its item K; 0 none); then DG_MSG_CHANGE.
int16_t SelectInView(Dialog& dialog, ItemState& state, int16_t item, const std::string& text, int32_t line) {
  const std::string where = DialogName(dialog) + " item " + std::to_string(item);
  // For a tree, a text that reads as a number is taken as a position and is never tried as a path.
  // The position is not the item's own number: paths pairs each number with its path, and position
  // 2 picks the number of the second pair.
  int32_t entry = 0;
  if (state.definition.kind == ItemKind::TreeView) {
    const auto paths = TreePaths(state.tree);
    // -1 stands for "not found", since 0 is a valid choice that selects nothing.
    int32_t chosen = -1;
    if (ParseNumber(text, entry)) {
      if (entry >= 0 && entry <= static_cast<int32_t>(paths.size()))
        chosen = entry == 0 ? 0 : paths[static_cast<std::size_t>(entry - 1)].first;
    } else {
      // The script's text is UTF-8 and is converted to the form the paths are compared in. Of
      // several items with the same path the first in tree order is taken.
      for (const auto& [id, path] : paths)
        if (path == GS::UniString::FromUtf8(text).ToCStr()) {
          chosen = id;
          break;
        }
    }
    if (chosen < 0)
      Stop(LinePrefix(line) + where + " has no tree item " + text);
    state.tree.selected = chosen;
  } else {
    if (!ParseNumber(text, entry) || entry < 0 || entry > static_cast<int32_t>(state.listView.entries.size()))
      Stop(LinePrefix(line) + where + " has no item " + text);
    state.listView.selected = static_cast<int16_t>(entry);
  }
  Journal(DialogName(dialog) + " select " + std::to_string(item) + " " + text);
  return Send(dialog.state.dialId, DG_MSG_CHANGE, item);
}

// One dialog step of the scripted user on one item: what the step names and where it lands. Each verb
// is one member below and one row of the verb table, so a new verb is a member and a row.
struct Step {
  int16_t dialId;
  Dialog& dialog;
  int16_t item;
  std::string where;
  ItemState* state;  // null for the close box
  ItemKind kind;
  const std::string& verb;
  const std::vector<std::string>& words;
  std::size_t& at;
  int32_t line;
  int16_t Tab();
  int16_t Click();
  int16_t Set();
  int16_t MultiSelect();
  int16_t DoubleClick();
  int16_t Select();
  int16_t RowClick();
  int16_t MoveRow();
  int16_t Pointer();
  int16_t Choose();
  int16_t Text();
  int16_t Type();
};

// The kind is checked before state is used. The close box has no state, and PerformStep gives it
// the kind Button, so it stops here.
int16_t Step::Tab() {
  const std::string text = Argument(words, at++, line, "a page number");
  int32_t page = 0;
  if (kind != ItemKind::TabControl)
    Stop(LinePrefix(line) + where + " (" + ItemKindName(kind) + ") is not a tab control");
  if (!ParseNumber(text, page) || page < 1 || page > static_cast<int32_t>(state->pageIds.size()))
    Stop(LinePrefix(line) + where + " has no page " + text);
  Journal(DialogName(dialog) + " tab " + std::to_string(item) + " " + text);
  // Choosing the page already shown is journalled but changes nothing, so no message is sent.
  if (state->value == page)
    return 0;
  state->value = page;
  return Send(dialId, DG_MSG_CHANGE, item);
}

// Used for both click and modclick. Check boxes and radio buttons change their value and report
// DG_MSG_CHANGE; the rest, the close box among them, report DG_MSG_CLICK.
int16_t Step::Click() {
  if (state != nullptr && !IsClickable(kind))
    Stop(LinePrefix(line) + where + " (" + ItemKindName(kind) + ") cannot be clicked");
  Journal(DialogName(dialog) + " " + verb + " " + std::to_string(item));
  const ItemDefinition* d = state != nullptr ? &state->definition : nullptr;
  // A click lands where a `pointer` step left the pointer over this item, else just inside it.
  if (dialog.mouse.item != item || dialog.mouse.dialog != dialId)
    dialog.mouse = DGMousePosData{dialId, item, static_cast<int16_t>(d ? d->x + 1 : 0),
                                  static_cast<int16_t>(d ? d->y + 1 : 0), 0};
  dialog.mouse.modifiers = verb == "modclick" ? DG_MOD_OPTION : 0;
  if (kind == ItemKind::CheckBox || kind == ItemKind::IconCheckBox || kind == ItemKind::PushCheck) {
    SetLong(dialog, *state, state->value != 0 ? 0 : 1);
    return Send(dialId, DG_MSG_CHANGE, item);
  }
  if (kind == ItemKind::Radio || kind == ItemKind::IconRadio) {
    if (state->value != 0)
      return 0;  // already selected: nothing changes
    // Finds the radio of the same group that is selected now, to hand over as msgData; 0 when
    // there is none. This must come before SetLong, which clears the group.
    int16_t previous = 0;
    for (const ItemState& other : dialog.state.items)
      if ((other.definition.kind == ItemKind::Radio || other.definition.kind == ItemKind::IconRadio) &&
          other.definition.group == state->definition.group && other.value != 0)
        previous = other.definition.number;
    SetLong(dialog, *state, 1);
    return Send(dialId, DG_MSG_CHANGE, item, previous);
  }
  return Send(dialId, DG_MSG_CLICK, item);
}

// Sets a value as the user would. What follows depends on the kind: fields, pop-ups and sliders
// report a change, a scroll bar reports DG_MSG_TRACK, and a user control reports both.
int16_t Step::Set() {
  std::string text = Argument(words, at++, line, "a value");
  double value = 0.0;
  if (!ParseNumber(text, value))
    Stop(LinePrefix(line) + "\"" + text + "\" is not a number");
  Journal(DialogName(dialog) + " set " + std::to_string(item) + " " + text);
  switch (kind) {
    case ItemKind::Integer: case ItemKind::Real: {
      // A number field does not take what lies outside its limits: the value typed is refused and
      // the one there stays.
      const bool limited = kind == ItemKind::Real ? state->hasDoubleLimits : state->hasLongLimits;
      const double low = kind == ItemKind::Real ? state->minDouble : state->minLong;
      const double high = kind == ItemKind::Real ? state->maxDouble : state->maxLong;
      if (limited && (value < low || value > high)) {
        Journal(DialogName(dialog) + " item " + std::to_string(item) + " refuses " + text);
        return 0;
      }
      // Read before the new value goes in. The callback gets a pointer to this local variable, so
      // the pointer is good only during the call.
      double previous = state->real;
      if (kind == ItemKind::Real) SetDouble(*state, value); else SetLong(dialog, *state, static_cast<int32_t>(value));
      return Send(dialId, DG_MSG_CHANGE, item, reinterpret_cast<DGMessageData>(&previous));
    }
    case ItemKind::PopUp:
      // Checked as a double before the cast drops the fraction: with three entries 2.5 selects
      // entry 2, while 0.5 and 3.5 are refused.
      if (value < 1 || value > static_cast<double>(state->popUp.entries.size()))
        Stop(LinePrefix(line) + where + " has no entry " + text);
      SetLong(dialog, *state, static_cast<int32_t>(value));
      return Send(dialId, DG_MSG_CHANGE, item);
    case ItemKind::UserControl: {
      // A user control (a pen or unit pop-up) reports the pick while it is tracked and then as a change;
      // owners listen to one or the other.
      SetLong(dialog, *state, static_cast<int32_t>(value));
      const int16_t answer = Send(dialId, DG_MSG_TRACK, item);
      // An answer to the tracking message already closes the dialog, and the callback may also
      // have closed it itself. In both cases the change is not sent.
      if (answer != 0 || TheManager().open.count(dialId) == 0)
        return answer;
      return Send(dialId, DG_MSG_CHANGE, item);
    }
    case ItemKind::ScrollBar:
      SetLong(dialog, *state, static_cast<int32_t>(value));
      return Send(dialId, DG_MSG_TRACK, item);
    case ItemKind::Bar:
      // A slider dragged to the value: it reports the value where it was let go.
      SetLong(dialog, *state, static_cast<int32_t>(value));
      return Send(dialId, DG_MSG_CHANGE, item);
    default:
      Stop(LinePrefix(line) + where + " (" + ItemKindName(kind) + ") takes no value");
  }
}

int16_t Step::MultiSelect() {
  // The user selects several rows of a multi-selection list box at once (rows K,L,...; 0 none).
  std::string text = Argument(words, at++, line, "rows");
  if (kind != ItemKind::ListBox || !state->definition.multiSelection)
    Stop(LinePrefix(line) + where + " is not a multi-selection list box");
  std::vector<int16_t> rows;
  // Splits the list at its commas. For "2,5" the first pass reads "2" and goes on at 2, the second
  // reads "5" and sets from to 4, past the length of 3. A trailing comma leaves an empty last
  // part, which is no number and stops the session.
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    int32_t row = 0;
    if (!ParseNumber(text.substr(from, comma - from), row) || row < 0 ||
        row > static_cast<int32_t>(state->list.rows.size()))
      Stop(LinePrefix(line) + where + " has no rows " + text);
    rows.push_back(static_cast<int16_t>(row));
    from = comma + 1;
  }
  Journal(DialogName(dialog) + " multiselect " + std::to_string(item) + " " + text);
  // The old selection goes only after every row has been checked. ListSelect then adds the rows
  // one after another, and a single DG_MSG_CHANGE reports them all.
  state->list.multiple.clear();
  state->list.selected = 0;
  for (int16_t row : rows)
    ListSelect(state->definition, state->list, row);
  return Send(dialId, DG_MSG_CHANGE, item);
}

int16_t Step::DoubleClick() {
  std::string text = Argument(words, at++, line, "an item number");
  int32_t entry = 0;
  if (kind != ItemKind::ListView)
    Stop(LinePrefix(line) + where + " is not a list view");
  if (!ParseNumber(text, entry) || entry < 1 || entry > static_cast<int32_t>(state->listView.entries.size()))
    Stop(LinePrefix(line) + where + " has no item " + text);
  // A double click selects the item first, as the first of its clicks would.
  if (state->listView.selected != entry) {
    const int16_t answer = SelectInView(dialog, *state, item, text, line);
    // The change message may have been answered with a closing item or may have closed the dialog;
    // the double click is then not delivered.
    if (answer != 0 || Find(dialId) == nullptr)
      return answer;
  }
  Journal(DialogName(dialog) + " doubleclick " + std::to_string(item) + " " + text);
  return Send(dialId, DG_MSG_DOUBLECLICK, item, static_cast<DGMessageData>(entry));
}

// One verb for four kinds. Tree and list views are handed on with the raw text, as a tree may be
// given a path. A list box accepts 0 for no row, but a pop-up needs an entry from 1.
int16_t Step::Select() {
  if (kind == ItemKind::TreeView || kind == ItemKind::ListView)
    return SelectInView(dialog, *state, item, Argument(words, at++, line, "an entry"), line);
  std::string text = Argument(words, at++, line, "an entry number");
  int32_t entry = 0;
  if (kind == ItemKind::ListBox) {
    if (!ParseNumber(text, entry) || entry < 0 || entry > static_cast<int32_t>(state->list.rows.size()))
      Stop(LinePrefix(line) + where + " has no row " + text);
    Journal(DialogName(dialog) + " select " + std::to_string(item) + " " + text);
    // A plain click selects only the row clicked, also in a list that keeps several.
    state->list.multiple.clear();
    ListSelect(state->definition, state->list, static_cast<int16_t>(entry));
    return Send(dialId, DG_MSG_CHANGE, item);
  }
  if (kind != ItemKind::PopUp)
    Stop(LinePrefix(line) + where + " is not a pop-up");
  if (!ParseNumber(text, entry) || entry < 1 ||
      entry > static_cast<int32_t>(state->popUp.entries.size()))
    Stop(LinePrefix(line) + where + " has no entry " + text);
  Journal(DialogName(dialog) + " select " + std::to_string(item) + " " + text);
  SetLong(dialog, *state, entry);
  return Send(dialId, DG_MSG_CHANGE, item);
}

// A click on a spot in a row, for lists that act on the column hit. The callback gets DG_MSG_CLICK
// with the row and position, where Select would send DG_MSG_CHANGE.
int16_t Step::RowClick() {
  std::string rowText = Argument(words, at++, line, "a row number");
  std::string xText = Argument(words, at++, line, "a position");
  int32_t row = 0, x = 0;
  if (kind != ItemKind::ListBox)
    Stop(LinePrefix(line) + where + " is not a list");
  if (!ParseNumber(rowText, row) || row < 1 || row > static_cast<int32_t>(state->list.rows.size()))
    Stop(LinePrefix(line) + where + " has no row " + rowText);
  if (!ParseNumber(xText, x) || x < 0 || x >= state->definition.width)
    Stop(LinePrefix(line) + where + " is not " + xText + " pixels wide");
  Journal(DialogName(dialog) + " rowclick " + std::to_string(item) + " " + rowText + " " + xText);
  const int16_t rowHeight = state->list.rowHeight > 0 ? state->list.rowHeight : 16;
  // The click lands in the middle of the row's height. With the height of 16 used when none is
  // set, row 3 gives (3 - 1) * 16 + 8 = 40 from the list's top.
  DGListClickData click{static_cast<int16_t>(row), static_cast<int16_t>(x),
                        static_cast<int16_t>((row - 1) * rowHeight + rowHeight / 2)};
  state->list.selected = click.row;
  // The same point in dialog coordinates, so that DGGetMousePosition agrees with the click data,
  // which count from the list's corner.
  dialog.mouse = DGMousePosData{dialId, item, static_cast<int16_t>(state->definition.x + click.h),
                                static_cast<int16_t>(state->definition.y + click.v), 0};
  return Send(dialId, DG_MSG_CLICK, item, reinterpret_cast<DGMessageData>(&click));
}

int16_t Step::MoveRow() {
  const std::string rowText = Argument(words, at++, line, "a row number");
  const std::string toText = Argument(words, at++, line, "a new position");
  const std::string xText = Argument(words, at++, line, "a position");
  int32_t row = 0, to = 0, x = 0;
  if (kind != ItemKind::ListBox)
    Stop(LinePrefix(line) + where + " is not a list");
  const auto count = static_cast<int32_t>(state->list.rows.size());
  if (!ParseNumber(rowText, row) || row < 1 || row > count)
    Stop(LinePrefix(line) + where + " has no row " + rowText);
  if (!ParseNumber(toText, to) || to < 1 || to > count)
    Stop(LinePrefix(line) + where + " has no position " + toText);
  if (!ParseNumber(xText, x) || x < 0 || x >= state->definition.width)
    Stop(LinePrefix(line) + where + " is not " + xText + " pixels wide");
  Journal(DialogName(dialog) + " moverow " + std::to_string(item) + " " + rowText + " " + toText + " " + xText);
  const int16_t rowHeight = state->list.rowHeight > 0 ? state->list.rowHeight : 16;
  DGListClickData pointer{static_cast<int16_t>(row), static_cast<int16_t>(x),
                          static_cast<int16_t>((row - 1) * rowHeight + rowHeight / 2)};
  // Whether the row can be grabbed at x is decided in one of two ways. A list with
  // DG_MSG_MOUSEMOVE switched on asks its callback, which must answer exactly 1. Any other list
  // needs the drag icon in the tab field under x.
  bool grabbed = false;
  if (DGIsMessageEnabled(dialId, item, DG_MSG_MOUSEMOVE)) {
    grabbed = Send(dialId, DG_MSG_MOUSEMOVE, item, reinterpret_cast<DGMessageData>(&pointer)) == 1;
    // Looked up again after the callback, which may have closed the dialog; the step then ends
    // without moving anything.
    state = FindItem(dialId, item);
    if (state == nullptr)
      return 0;
  } else {
    const int16_t tab = DGListGetTabAt(dialId, item, pointer.h);
    grabbed = tab >= 1 && DGListGetTabItemIcon(dialId, item, pointer.row, tab) == DG_LIST_DRAGICON;
  }
  if (!grabbed) {
    Journal(DialogName(dialog) + " item " + std::to_string(item) + " cannot drag row " + rowText + " there");
    return 0;
  }
  // Rows count from 1 in the script and from 0 in the list. The moved row ends up at position to
  // and becomes the only one selected, and msgData tells the callback that new position.
  ListMoveRow(state->list, static_cast<std::size_t>(row - 1), static_cast<std::size_t>(to - 1));
  state->list.multiple.clear();
  ListSelect(state->definition, state->list, static_cast<int16_t>(to));
  return Send(dialId, DG_MSG_CHANGE, item, static_cast<DGMessageData>(to));
}

int16_t Step::Pointer() {
  // The pointer moves to (x, y) from the item's top left corner and rests there: the item hears of the
  // move when it asked to (DG_MSG_MOUSEMOVE, msgData the DGMousePosData), then the dialog idles
  // (DG_MSG_IDLE) when it asked to.
  const std::string xText = Argument(words, at++, line, "a position");
  const std::string yText = Argument(words, at++, line, "a position");
  int32_t x = 0, y = 0;
  if (state == nullptr)
    Stop(LinePrefix(line) + "the pointer moves over an item");
  if (!ParseNumber(xText, x) || x < 0 || x >= state->definition.width || !ParseNumber(yText, y) || y < 0 ||
      y >= state->definition.height)
    Stop(LinePrefix(line) + where + " has no point " + xText + " " + yText);
  Journal(DialogName(dialog) + " pointer " + std::to_string(item) + " " + xText + " " + yText);
  ResetCursor();  // the cursor a dialog showed holds only where it showed it
  dialog.mouse = DGMousePosData{dialId, item, static_cast<int16_t>(state->definition.x + x),
                                static_cast<int16_t>(state->definition.y + y), 0};
  if (DGIsMessageEnabled(dialId, item, DG_MSG_MOUSEMOVE)) {
    // The callback gets a copy, so writing to it does not change the position that
    // DGGetMousePosition reports.
    DGMousePosData moved = dialog.mouse;
    Send(dialId, DG_MSG_MOUSEMOVE, item, reinterpret_cast<DGMessageData>(&moved));  // 1: handled; never closes
  }
  // The move may have closed the dialog, hence the fresh lookup. The idle message goes to the
  // dialog as a whole, with item 0, and its answer can close the dialog.
  Dialog* still = Find(dialId);
  if (still != nullptr && still->idle)
    return Send(dialId, DG_MSG_IDLE, 0);
  return 0;
}

int16_t Step::Choose() {
  std::string text = Argument(words, at++, line, "an entry number");
  int32_t entry = 0;
  if (kind != ItemKind::PushMenu)
    Stop(LinePrefix(line) + where + " is not a push menu");
  // The entries are counted by the icons in the definition. The chosen one is also checked, which
  // a callback can undo with DGPushMenuCheck.
  if (!ParseNumber(text, entry) || entry < 1 ||
      entry > static_cast<int32_t>(state->definition.entryIcons.size()))
    Stop(LinePrefix(line) + where + " has no entry " + text);
  Journal(DialogName(dialog) + " choose " + std::to_string(item) + " " + text);
  state->pushSelected = static_cast<int16_t>(entry);
  state->pushChecked = true;
  return Send(dialId, DG_MSG_CHANGE, item);
}

// Replaces the whole text and reports one change at the end, unlike Type, which adds to the text
// and reports after each character.
int16_t Step::Text() {
  std::string utf8 = Argument(words, at++, line, "a text");
  if (kind != ItemKind::Edit)
    Stop(LinePrefix(line) + where + " (" + ItemKindName(kind) + ") takes no text");
  std::string text = GS::UniString::FromUtf8(utf8).ToCStr();
  Journal(DialogName(dialog) + " text " + std::to_string(item) + " \"" + utf8 + "\"");
  if (state->definition.multiLine)
    for (std::size_t pos = text.find("\\n"); pos != std::string::npos; pos = text.find("\\n", pos + 2))
      text.replace(pos, 2, "\r\n");
  if (state->definition.filtersCharacters) {
    // Typed one character at a time: the dialog may refuse each.
    const std::string name = DialogName(dialog);
    std::string kept;
    for (char c : text) {
      // The cast through unsigned char keeps characters above 127 positive: where char is signed,
      // the byte 0xE9 would otherwise arrive as -23 and not as 233.
      if (Send(dialId, DG_MSG_FILTERCHAR, item, static_cast<DGMessageData>(static_cast<unsigned char>(c))) != 0)
        Journal(name + " item " + std::to_string(item) + " refuses '" + std::string(1, c) + "'");
      else
        kept.push_back(c);
    }
    text = kept;
  }
  DGSetItemText(dialId, item, text.c_str());
  return Send(dialId, DG_MSG_CHANGE, item);
}

// Typed one character at a time: each asked (DG_MSG_FILTERCHAR), added when taken, then DG_MSG_CHANGE.
int16_t Step::Type() {
  std::string utf8 = Argument(words, at++, line, "a text");
  if (kind != ItemKind::Edit)
    Stop(LinePrefix(line) + where + " (" + ItemKindName(kind) + ") takes no text");
  const std::string text = GS::UniString::FromUtf8(utf8).ToCStr();
  const std::string name = DialogName(dialog);
  Journal(name + " type " + std::to_string(item) + " \"" + utf8 + "\"");
  for (char c : text) {
    // Here each character is offered to the callback whether or not the field's definition asks
    // for filtering. A refused one is journalled and the typing goes on with the next.
    if (Send(dialId, DG_MSG_FILTERCHAR, item, static_cast<DGMessageData>(static_cast<unsigned char>(c))) != 0) {
      Journal(name + " item " + std::to_string(item) + " refuses '" + std::string(1, c) + "'");
      continue;
    }
    // Built on the text the field holds now, so changes the callback made after the previous
    // character are kept. Typing "ab" into a field with "x" gives "xa" and then "xab".
    const std::string typed = state->text + c;
    DGSetItemText(dialId, item, typed.c_str());
    // The first closing answer ends the step, and the characters still left are not typed.
    if (const int16_t closing = Send(dialId, DG_MSG_CHANGE, item); closing != 0)
      return closing;
  }
  return 0;
}

// The verbs of a dialog step. The close box takes only the first three (a tab step on it is refused as on
// any item that is no tab control).
struct StepVerb {
  const char* verb;
  int16_t (Step::*perform)();
};
// The order matters: PerformStep lets the close box use only the rows before kCloseBoxVerbs. A new
// verb therefore goes behind the first three, or that count changes with it.
constexpr StepVerb kStepVerbs[] = {
    {"tab", &Step::Tab},           {"click", &Step::Click},     {"modclick", &Step::Click},
    {"set", &Step::Set},           {"multiselect", &Step::MultiSelect}, {"doubleclick", &Step::DoubleClick},
    {"select", &Step::Select},     {"rowclick", &Step::RowClick},       {"moverow", &Step::MoveRow},
    {"pointer", &Step::Pointer},   {"choose", &Step::Choose},           {"text", &Step::Text},
    {"type", &Step::Type},
};
constexpr std::size_t kCloseBoxVerbs = 3;

// One step; answers the closing item the callback gave (0: the dialog stays open).
int16_t PerformStep(int16_t dialId, const std::string& verb, const std::vector<std::string>& words,
                    std::size_t& at, int32_t line) {
  // The caller has made sure that the dialog is open. For a step on a page, this is the page.
  Dialog& dialog = *Find(dialId);
  const int16_t item = ParseItem(words, at++, line, dialog);
  const std::string where = DialogName(dialog) + " item " + std::to_string(item);
  ItemState* state = item == DG_CLOSEBOX ? nullptr : &dialog.state.items[static_cast<std::size_t>(item - 1)];
  // The user can neither see a hidden item nor use a disabled one, so a script that tries is
  // stopped before the verb runs.
  if (state != nullptr && (!state->visible || !state->enabled))
    Stop(LinePrefix(line) + where + " is " + (state->visible ? "disabled" : "hidden"));
  // The close box has no item state. Treated as a button it passes through Click to the plain
  // DG_MSG_CLICK, and the close-box check below keeps it from the verbs that read the state.
  const ItemKind kind = state != nullptr ? state->definition.kind : ItemKind::Button;
  Step step{dialId, dialog, item, where, state, kind, verb, words, at, line};
  for (std::size_t v = 0; v < std::size(kStepVerbs); ++v) {
    if (verb != kStepVerbs[v].verb)
      continue;
    if (state == nullptr && v >= kCloseBoxVerbs)
      break;
    return (step.*kStepVerbs[v].perform)();
  }
  if (state == nullptr)
    Stop(LinePrefix(line) + "the close box can only be clicked");
  Stop(LinePrefix(line) + "unknown dialog step \"" + verb + "\"");
}

}  // namespace

namespace Internal {

int16_t SendMessage(int16_t dialId, int16_t message, int16_t item, DGMessageData msgData) {
  return Send(dialId, message, item, msgData);
}

// The one lookup for open dialogs; null for an unknown or closed id. The pointer is not an owner:
// after a callback has run the dialog may be gone, so callers look it up again.
Dialog* Find(int16_t dialId) {
  auto it = TheManager().open.find(dialId);
  return it == TheManager().open.end() || it->second->closed ? nullptr : it->second.get();
}

// Items count from 1, so DG_ALL_ITEMS (0) and the close box (-1) give null, as does a closed
// dialog. That lets Show use it as the end of its loop.
ItemState* FindItem(int16_t dialId, int16_t item) {
  Dialog* dialog = Find(dialId);
  if (dialog == nullptr || item < 1 || item > static_cast<int16_t>(dialog->state.items.size()))
    return nullptr;
  return &dialog->state.items[static_cast<std::size_t>(item - 1)];
}

// Fetches the script's next answer for an action. With no script attached the session stops,
// because a dialog cannot go on without its user.
Answer Take(const std::string& action, const std::string& what) {
  if (User().take)
    return User().take(action, what);
  throw GS::SessionStop("no answer for " + what);
}

// False when no hook is set, which is how DGAlert comes to answer its first button without a
// script.
bool Waiting(const std::string& action) { return User().waiting && User().waiting(action); }

void Journal(const std::string& line) {
  if (User().journal)
    User().journal(line);
}

// Never returns: when the hook is unset or comes back, the exception is thrown here. The checks in
// the steps count on it, as they go on to use the value they have just refused.
void Stop(const std::string& message) {
  if (User().stop)
    User().stop(message);
  throw GS::SessionStop(message);
}

std::string JournalText(const std::string& text) {
  // An item may hold a whole file in one text: the journal shows its start and its full length, so that a
  // line of the journal stays readable.
  constexpr std::size_t kShown = 300;
  // The cut text is exactly 300 long, so the inner call does not cut again. A text of 1000 shows
  // its first 300 characters and then "... (1000 characters)"; the length is that of the text
  // before its conversion to UTF-8.
  if (text.size() > kShown)
    return JournalText(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " characters)";
  std::string utf8 = GS::UniString(text.c_str()).ToUtf8(), out;
  for (char c : utf8) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out.push_back(c);
  }
  return out;
}

std::string LinePrefix(int32_t line) { return "line " + std::to_string(line) + ": "; }

// The whole text must be the number. "12x", " 12", "+12", an empty text and a number too large for
// 32 bits are all refused. After a refusal value may still have changed: "12x" leaves 12 in it.
bool ParseNumber(const std::string& text, int32_t& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// As above for doubles, so "1e3" is accepted. from_chars also reads "inf" and "nan", which the
// last test refuses; range checks in the steps could not catch a NaN.
bool ParseNumber(const std::string& text, double& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace Internal

void SetScriptedUser(ScriptedUser user) { User() = std::move(user); }

// Runs the steps of one script line from word first on. With the words 200 click 5 set 3 12 and
// first 1, the click takes two words, the set the next three, and the loop ends. Answers the
// closing item, or 0 when no step was answered with one.
int16_t PerformSteps(int16_t dialId, const std::vector<std::string>& words, std::size_t first, int32_t line) {
  std::size_t at = first;
  if (at >= words.size())
    Stop(LinePrefix(line) + "no step for the dialog");
  while (at < words.size()) {
    // Looked up for every step, because the one before may have closed the dialog without a
    // closing answer, for instance through DGAbortModalDialog.
    Dialog* dialog = Find(dialId);
    if (dialog == nullptr)
      Stop(LinePrefix(line) + "the dialog is closed; \"" + words[at] + "\" comes too late");
    std::string verb = words[at++];
    int16_t target = dialId;
    // "page <resource> <step>": one step on an item of a tab page of this dialog (the shown one or not,
    // as a page's items answer messages either way).
    if (verb == "page") {
      const std::string text = Argument(words, at++, line, "a page resource");
      int32_t resId = 0;
      // 0 means not found, as no dialog has that id. Only the pages directly in this dialog's tab
      // controls are searched, by resource id.
      target = 0;
      if (ParseNumber(text, resId))
        for (const ItemState& item : dialog->state.items)
          for (int16_t pageId : item.pageIds)
            if (const Dialog* page = Find(pageId); page != nullptr && page->state.resId == resId)
              target = pageId;
      if (target == 0)
        Stop(LinePrefix(line) + DialogName(*dialog) + " has no page " + text);
      verb = Argument(words, at++, line, "a step on the page");
    }
    int16_t answer = PerformStep(target, verb, words, at, line);
    // The answer closes the dialog the line is for, even when the step was made on one of its
    // pages. If the callback has already closed it, there is nothing left to close.
    if (answer != 0 && Find(dialId) != nullptr)
      CloseDialog(dialId, answer);
    // Told after each step, also after the one that closed the dialog, so the observer may get an
    // id that is no longer open.
    if (TheManager().stepObserver)
      TheManager().stepObserver(dialId);
    if (answer != 0) {
      // Words left over after the closing step mean that the script expected the dialog to stay
      // open, so the session stops rather than skip them.
      if (at < words.size())
        Stop(LinePrefix(line) + "the dialog closed with " + std::to_string(answer) + "; \"" + words[at] +
             "\" comes too late");
      return answer;
    }
  }
  return 0;
}

// Answers a copy, which stays usable after the dialog changes or closes.
std::optional<DialogState> FindDialog(int16_t dialId) {
  if (Dialog* dialog = Find(dialId))
    return dialog->state;
  return std::nullopt;
}

int16_t FindOpenDialogOfResource(int16_t resId) {
  const Manager& m = TheManager();
  // Searched from the newest, so of several open dialogs of one resource the last opened is found.
  for (auto it = m.order.rbegin(); it != m.order.rend(); ++it)
    if (m.open.at(*it)->state.resId == resId)
      return *it;
  return 0;
}

std::optional<DialogState> LastClosedDialog(int16_t resId) {
  auto it = TheManager().lastClosed.find(resId);
  if (it == TheManager().lastClosed.end())
    return std::nullopt;
  return it->second;
}

std::vector<int16_t> OpenDialogs() { return TheManager().order; }

void SendIdleMessages() {
  // OpenDialogs answers a copy, so callbacks may open and close dialogs during the loop. One
  // closed meanwhile is skipped by Find; one opened meanwhile has to wait for the next call.
  for (int16_t dialId : OpenDialogs()) {
    Dialog* dialog = Find(dialId);
    if (dialog != nullptr && dialog->idle && !dialog->state.modal && !dialog->closing)
      SendMessage(dialId, DG_MSG_IDLE, 0, 0);
  }
}

void SetStepObserver(std::function<void(int16_t)> observer) { TheManager().stepObserver = std::move(observer); }

bool SetAttributeControl(int16_t dialId, int16_t item, int32_t kind) {
  ItemState* state = FindItem(dialId, item);
  if (state == nullptr)
    return false;
  state->attributeControl = kind;
  return true;
}

bool SetItemColor(int16_t dialId, int16_t item, int32_t style, uint8_t red, uint8_t green, uint8_t blue) {
  ItemState* state = FindItem(dialId, item);
  if (state == nullptr)
    return false;
  state->colorStyle = style;
  state->colorRed = red;
  state->colorGreen = green;
  state->colorBlue = blue;
  return true;
}

// Drops everything at once: no dialog gets DG_MSG_CLOSE and nothing is journalled. Ids start again
// at 1.
void Reset() {
  Manager& m = TheManager();
  m.open.clear();
  m.order.clear();
  m.lastClosed.clear();
  m.lastId = 0;
  m.stepObserver = nullptr;
  ResetAlerts();
  ResetCursor();
}

// The resource is sought in whichever module is current at the call. On failure error says whether
// the resource was absent or could not be parsed, and Build puts it in the journal.
bool LoadDefinition(int16_t resId, DialogDefinition& definition, std::string& error) {
  const RS::Resource* resource = RS::FindResource("DLG ", resId);
  if (resource == nullptr) {
    error = "no dialog resource " + std::to_string(resId) + " in the current resource module";
    return false;
  }
  if (!ParseDialogDefinition(resource->data, definition, error)) {
    error = "dialog resource " + std::to_string(resId) + ", " + error;
    return false;
  }
  return true;
}

}  // namespace DGHost

using namespace DGHost;

int16_t DGModalDialog(int16_t resId, DGDialCallBack callback, DGUserData userData) {
  const int16_t dialId = Open(resId, true, callback, userData);
  if (dialId == 0)
    return 0;
  const std::string what = "dialog " + std::to_string(resId);
  // One script line after another is taken until the dialog is gone, so a run may be spread over
  // several lines. The loop tests the dialog itself and not the result of PerformSteps, which is 0
  // when a callback aborts the dialog.
  while (Dialog* dialog = Find(dialId)) {
    (void)dialog;
    Answer answer = Take("dialog", what);
    // The first word names the dialog the line is meant for. A line for another dialog stops the
    // session, because the script and the program have then gone different ways.
    if (answer.words.empty() || answer.words[0] != std::to_string(resId))
      Stop(LinePrefix(answer.line) + "no answer for " + what + " (the line answers dialog " +
           (answer.words.empty() ? std::string("?") : answer.words[0]) + ")");
    PerformSteps(dialId, answer.words, 1, answer.line);
  }
  // Forget has stored the closed state under the resource id, with the item that CloseDialog set;
  // after an abort that item is 0.
  return TheManager().lastClosed.at(resId).closingItem;
}

// May be called from within the dialog's own callback: Send keeps the dialog alive until the
// callback returns, and the loop in DGModalDialog then ends because Find no longer knows the id.
void DGAbortModalDialog(int16_t dialId) {
  Dialog* dialog = Find(dialId);
  if (dialog == nullptr || !dialog->state.modal)
    return;
  Journal(DialogName(*dialog) + " aborted");
  CloseDialog(dialId, 0);
}

int16_t DGModelessInit(int16_t resId, DGDialCallBack callback, DGUserData userData, int16_t /*growType*/) {
  return Open(resId, false, callback, userData);
}

void DGModelessClose(int16_t dialId) {
  Dialog* dialog = Find(dialId);
  if (dialog == nullptr || dialog->state.modal)
    return;
  CloseDialog(dialId, 0);
}

bool DGIsDialogOpen(int16_t dialId) { return Find(dialId) != nullptr; }

int16_t DGIsModelessDialogVisible(int16_t dialId) {
  Dialog* dialog = Find(dialId);
  return dialog != nullptr && !dialog->state.modal && dialog->state.visible ? 1 : 0;
}

void DGShowModelessDialog(int16_t dialId, int16_t /*refDialId*/) {
  if (Dialog* dialog = Find(dialId); dialog != nullptr && !dialog->state.modal && !dialog->state.visible) {
    dialog->state.visible = true;
    Journal("dialog " + std::to_string(dialog->state.resId) + " shown");
  }
}

void DGHideModelessDialog(int16_t dialId) {
  if (Dialog* dialog = Find(dialId); dialog != nullptr && !dialog->state.modal && dialog->state.visible) {
    dialog->state.visible = false;
    Journal("dialog " + std::to_string(dialog->state.resId) + " hidden");
  }
}

void DGGetMousePosition(int16_t dialId, DGMousePosData* data) {
  if (data == nullptr)
    return;
  Dialog* dialog = Find(dialId);
  *data = dialog != nullptr ? dialog->mouse : DGMousePosData{};
}

// Has the callback draw a list view, the user-drawn cells of a list box or a user item; other
// kinds are ignored. For list views and user items the drawing goes to a recording context, whose
// records are kept with the item.
void DGRedrawItem(int16_t dialId, int16_t item) {
  ItemState* state = FindItem(dialId, item);
  if (state != nullptr && state->definition.kind == ItemKind::ListView) {
    // Each owner-drawn item is drawn by the dialog; every call may change the list, so it is looked up
    // afresh.
    for (int16_t position = 1;; ++position) {
      ListViewState* list = FindListView(dialId, item);
      if (list == nullptr || static_cast<std::size_t>(position) > list->entries.size())
        break;
      if (!list->entries[static_cast<std::size_t>(position - 1)].ownerDrawn)
        continue;
      DGListViewDrawData data{dialId, item, position, list->entries[static_cast<std::size_t>(position - 1)].data,
                              nullptr, 0, 0, 0, 0};
      // The image area's corner comes from the view's layout and the far edges from the image
      // size: left 10 with an image width of 32 gives right 42.
      ListViewImageArea(state->definition, *list, position, data.left, data.top);
      data.right = static_cast<int16_t>(data.left + list->imageWidth);
      data.bottom = static_cast<int16_t>(data.top + list->imageHeight);
      HDC dc = WinStandIn::CreateRecordingDC();
      data.drawContext = dc;
      Send(dialId, DG_MSG_LISTVIEWDRAW, item, reinterpret_cast<DGMessageData>(&data));
      ListViewState* after = FindListView(dialId, item);
      // The callback may have shortened the list or closed the dialog. The records are then
      // dropped, but the context is deleted all the same. They must be read before the deletion.
      if (after != nullptr && static_cast<std::size_t>(position) <= after->entries.size())
        after->entries[static_cast<std::size_t>(position - 1)].drawing = WinStandIn::Records(dc);
      WinStandIn::DeleteRecordingDC(dc);
    }
    return;
  }
  if (state != nullptr && state->definition.kind == ItemKind::ListBox) {
    DrawUserDrawnCells(dialId, item);
    return;
  }
  if (state == nullptr || state->definition.kind != ItemKind::UserItem)
    return;
  const ItemDefinition& d = state->definition;
  HDC dc = WinStandIn::CreateRecordingDC();
  DGUserUpdateData data{dialId, item, dc, d.x, d.y, static_cast<int16_t>(d.x + d.width),
                        static_cast<int16_t>(d.y + d.height)};
  Send(dialId, DG_MSG_UPDATE, item, reinterpret_cast<DGMessageData>(&data));
  if (ItemState* after = FindItem(dialId, item))
    after->drawing = WinStandIn::Records(dc);
  WinStandIn::DeleteRecordingDC(dc);
}

int16_t DGTabControlGetTabPageId(int16_t dialId, int16_t item, int16_t page) {
  const ItemState* state = FindItemOfKind(dialId, item, ItemKind::TabControl);
  if (state == nullptr || page < 1 || page > static_cast<int16_t>(state->pageIds.size()))
    return 0;
  return state->pageIds[static_cast<std::size_t>(page - 1)];
}

int16_t DGTabControlGetPageCount(int16_t dialId, int16_t item) {
  const ItemState* state = FindItemOfKind(dialId, item, ItemKind::TabControl);
  return state == nullptr ? 0 : static_cast<int16_t>(state->pageIds.size());
}

int16_t DGTabControlGetSelectedPage(int16_t dialId, int16_t item) {
  const ItemState* state = FindItemOfKind(dialId, item, ItemKind::TabControl);
  return state == nullptr ? 0 : static_cast<int16_t>(state->value);
}

// Changes the page without a message, unlike the user's tab step, which sends DG_MSG_CHANGE.
void DGTabControlSelectPage(int16_t dialId, int16_t item, int16_t page) {
  ItemState* state = FindItemOfKind(dialId, item, ItemKind::TabControl);
  if (state != nullptr && page >= 1 && page <= static_cast<int16_t>(state->pageIds.size()))
    state->value = page;
}

// --- Tab pages of their own and the host's own dialogs ----------------------------------------------------

int16_t DGCreateTabPage(int16_t dialId, int16_t item, int16_t resId, DGDialCallBack callback, DGUserData userData,
                        int16_t tab) {
  const Dialog* dialog = Find(dialId);
  const ItemState* control = FindItemOfKind(dialId, item, ItemKind::TabControl);
  if (dialog == nullptr || control == nullptr || tab < 0 || tab > static_cast<int16_t>(control->pageIds.size()) + 1)
    return 0;
  const int16_t pageId = Build(resId, dialog->state.modal, callback, userData, dialId);
  ItemState* tabs = FindItemOfKind(dialId, item, ItemKind::TabControl);
  if (pageId == 0 || tabs == nullptr)
    return 0;
  // Marks the page for SendInit, which sends it DG_MSG_INIT of its own when the dialog is shown
  // later. This function sends none.
  Find(pageId)->ownPage = true;
  if (tab == 0)
    tabs->pageIds.push_back(pageId);
  else
    tabs->pageIds.insert(tabs->pageIds.begin() + (tab - 1), pageId);
  if (tabs->value < 1 || tabs->value > static_cast<int32_t>(tabs->pageIds.size()))
    tabs->value = 1;
  Journal(DialogName(*Find(dialId)) + " gets page " + std::to_string(resId) +
          (tab == 0 ? std::string() : " in tab " + std::to_string(tab)));
  return pageId;
}

void DGDestroyTabPage(int16_t pageId) {
  Dialog* page = Find(pageId);
  if (page == nullptr)
    return;
  // A declared page is one too: only a dialog that sits in a tab control of its parent is a page.
  bool inTabControl = false;
  // A dialog with parent 0 has no parent to find, so an ordinary dialog's id passed here is left
  // alone.
  if (const Dialog* parent = Find(page->state.parent))
    for (const ItemState& item : parent->state.items)
      inTabControl = inTabControl || std::find(item.pageIds.begin(), item.pageIds.end(), pageId) != item.pageIds.end();
  if (!inTabControl)
    return;
  const std::string name = DialogName(*page);
  if (Dialog* parent = Find(page->state.parent))
    for (ItemState& item : parent->state.items)
      if (std::erase(item.pageIds, pageId) > 0 && item.value > static_cast<int32_t>(item.pageIds.size()))
        item.value = item.pageIds.empty() ? 1 : static_cast<int32_t>(item.pageIds.size());
  // The page and any pages inside it go without DG_MSG_CLOSE. The control's list was corrected
  // first, so it no longer names the id.
  ForgetWithPages(pageId);
  Journal(name + " page destroyed");
}

namespace DGHost {

// Builds from a definition the caller already holds, modal or not as that definition says. Nothing
// is sent or drawn until ShowDialog, so pages added in between with DGCreateTabPage get their
// DG_MSG_INIT there.
int16_t BuildDialog(const DialogDefinition& definition, int16_t resId, DGDialCallBack callback, DGUserData userData) {
  return BuildFrom(definition, resId, definition.kind == DialogKind::Modal, callback, userData, 0);
}

int16_t ShowDialog(int16_t dialId) { return Show(dialId); }

void JournalDialog(int16_t dialId, const char* when) {
  if (const Dialog* dialog = Find(dialId))
    JournalItems(*dialog, when);
}

}  // namespace DGHost
