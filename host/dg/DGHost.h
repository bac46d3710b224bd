#pragma once
// The host's side of the dialog manager: the scripted user that answers dialogs, alerts and pickers,
// the steps a user takes in a dialog, and what tests and the shell may look at.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/dg/DialogDefinition.h"

namespace DGHost {

// --- The scripted user --------------------------------------------------------------------------------

// One answer line of the script: its line number and the words after its action.
struct Answer {
  int32_t line = 0;
  std::vector<std::string> words;
};

// Installed by the host (host/core) so that the dialog manager needs nothing of it:
//   take(action, what): consumes the next line when it is the answer `action`, else stops the session
//     with "no answer for <what>" (by throwing);
//   waiting(action): whether the next line is the answer `action`;
//   journal(line): records an observable event;
//   stop(message): stops the session (throws);
//   caller(): the add-on whose call is open (-1 for none), kept as a dialog's owner when it opens;
//   enter(owner) / leave(): the host's call into that owner around every message its dialog gets, so
//     that a palette clicked between the add-on's own calls runs as the add-on's (its resources).
struct ScriptedUser {
  std::function<Answer(const std::string& action, const std::string& what)> take;
  std::function<bool(const std::string& action)> waiting;
  std::function<void(const std::string& line)> journal;
  std::function<void(const std::string& message)> stop;
  std::function<int32_t()> caller;
  std::function<void(int32_t owner)> enter;
  std::function<void()> leave;
};
void SetScriptedUser(ScriptedUser user);

// Performs the user's steps in an open dialog, words[first...]:
//   click N        a button, icon button, picture, check box or radio button (item -1: the close box)
//   modclick N     the same with the modifier key DG_MOD_OPTION held
//   set N VALUE    a number field, bar, pop-up or attribute control takes VALUE (then DG_MSG_CHANGE); a number
//                  field with limits refuses a value beyond them and keeps its own
//   text N "TEXT"  a text field takes TEXT (then DG_MSG_CHANGE); in a multi-line field the two characters
//                  \n stand for a line break, held as CR LF; a field with a maximum length keeps that many
//   type N "TEXT"  a text field is typed into one character at a time: each is asked (DG_MSG_FILTERCHAR),
//                  added when taken, then DG_MSG_CHANGE (a refused one is journalled)
//   select N K     pop-up N selects entry K, list box N row K (0: no row) (then DG_MSG_CHANGE)
//   rowclick N R X list N: the user clicks row R at X pixels from the list's left edge (the row is
//                  selected, then DG_MSG_CLICK with DGListClickData)
//   moverow N R T X list N: the user grabs row R at X pixels from the list's left edge and drops it at
//                  position T. With DG_MSG_MOUSEMOVE switched on the dialog is asked first and the row
//                  moves only when it answers 1; otherwise only a tab field showing DG_LIST_DRAGICON can be
//                  grabbed. The row (texts, icons, style) moves and is selected, then DG_MSG_CHANGE with
//                  msgData its new position (never 0). A refused grab is journalled and sends nothing.
//   choose N K     push menu N: the user drops its menu and chooses entry K, which is checked (then
//                  DG_MSG_CHANGE)
//   select N K     (tree view N) the item whose path of texts ("Libraries/Pictures") or depth-first
//                  position is K; (list view N) item K; 0 none in both (then DG_MSG_CHANGE)
//   multiselect N K,L,...  multi-selection list box N: exactly rows K, L ... are selected (then
//                  DG_MSG_CHANGE)
//   doubleclick N K list view N: the user double-clicks item K (selected first when it was not, then
//                  DG_MSG_DOUBLECLICK)
// Steps after the one that closes the dialog are refused. A step the dialog cannot take (no such item,
// hidden or disabled item, unknown verb) stops the session. Answers the closing item, 0 while open.
int16_t PerformSteps(int16_t dialId, const std::vector<std::string>& words, std::size_t first, int32_t line);

// --- Looking at dialogs -------------------------------------------------------------------------------

struct PopUpState {
  std::vector<std::string> entries;
  int16_t selected = 0;  // 1-based; 0 when none
};

// A list box: rows of tab fields, the selected row 1-based (0: none); a multi-selection list box keeps
// every selected row as well, `selected` being the first of them.
struct ListState {
  std::vector<std::vector<std::string>> rows;
  std::vector<int16_t> styles;    // per row: its font style (0 plain; the others are the host's)
  std::vector<int16_t> multiple;  // a multi-selection list box: its selected rows, ascending
  int16_t selected = 0;
  std::vector<int16_t> icons;  // per row: the icon of its first tab field, 0 for none
  std::vector<std::pair<int16_t, int16_t>> tabs;  // the columns' begin and end positions
  std::vector<std::vector<int16_t>> tabIcons;    // per row: the icon of each tab field, 0 for none
  int16_t rowHeight = 0;                         // 0: the host's own
  std::vector<int16_t> userDrawnTabs;            // the tab fields (1-based) the dialog draws itself
  // What the dialog drew into the user-drawn cells the last time the list was drawn: per row, per
  // user-drawn tab field in order, the records of the drawing calls (see WinGDI.h).
  std::vector<std::vector<std::vector<std::string>>> cellDrawings;
};

// A tree view: its items in insertion order (the display order is depth first, see DG.h).
struct TreeNode {
  int32_t id = 0;
  int32_t parent = 0;  // 0: the top level
  std::string text;
  int16_t icon = 0;
};
struct TreeState {
  std::vector<TreeNode> nodes;  // each parent's children in their order
  int32_t selected = 0;
  int32_t lastId = 0;
  int32_t drawSuspended = 0;
};

// A list view: its items, the selection (1-based, 0 none), the view mode and the sizes.
struct ListViewEntry {
  std::string text;
  intptr_t data = 0;
  bool ownerDrawn = false;
  std::vector<std::string> drawing;  // what its last DG_MSG_LISTVIEWDRAW drew (see WinGDI.h)
};
struct ListViewState {
  std::vector<ListViewEntry> entries;
  int16_t selected = 0;
  int16_t viewMode = 1;  // DG_LVVM_ICONS
  int16_t itemWidth = 0, itemHeight = 0;
  int16_t imageWidth = 0, imageHeight = 0;
};

struct ItemState {
  ItemDefinition definition;
  std::string text;
  int32_t value = 0;
  double real = 0.0;
  int32_t minLong = 0, maxLong = 0;
  double minDouble = 0.0, maxDouble = 0.0;
  bool hasLongLimits = false, hasDoubleLimits = false;
  bool enabled = true;
  bool visible = true;
  int16_t icon = 0;
  int16_t picture = 0;
  void* image = nullptr;                   // a device bitmap shown in place of the picture (DGSetItemImage)
  int32_t imageWidth = 0, imageHeight = 0;  // its size when it was set
  int16_t helpIndex = 0;
  int16_t font = 0x0004;  // DG_IS_SMALL | DG_IS_PLAIN
  PopUpState popUp;
  ListState list;
  int16_t pushSelected = 0;  // a push menu's chosen entry (0: none)
  bool pushChecked = false;
  int32_t attributeControl = -1;  // the host's attribute control kind ("SUCC"), -1 for none
  // Colour shown through the user-control library: style code and bytes; style -1 when none.
  int32_t colorStyle = -1;
  uint8_t colorRed = 0, colorGreen = 0, colorBlue = 0;
  // What the item's last DG_MSG_UPDATE drew, one record per drawing call (see WinGDI.h).
  std::vector<std::string> drawing;
  uint16_t background[3] = {65535, 65535, 65535};  // a user item's background colour
  TreeState tree;          // a tree view's items
  ListViewState listView;  // a list view's items
  std::vector<int16_t> pageIds;  // a tab control's pages, as open dialogs of their own
  std::vector<int16_t> enabledMessages;  // messages switched on with DGEnableMessage
};

struct DialogState {
  int16_t dialId = 0;
  int16_t resId = 0;
  bool modal = false;
  bool visible = false;
  std::string title;
  int16_t width = 0, height = 0;
  int16_t focus = 0;
  int16_t closingItem = 0;
  int16_t parent = 0;  // a tab page: the dialog it lies in
  std::vector<ItemState> items;  // items[k - 1] is item k

  const ItemState& Item(int16_t item) const { return items.at(static_cast<std::size_t>(item - 1)); }
};

// The open dialog of that id.
std::optional<DialogState> FindDialog(int16_t dialId);
// The most recently opened dialog of that resource that is still open; 0 when none is.
int16_t FindOpenDialogOfResource(int16_t resId);
// The dialog of that resource as it was when it last closed (after DG_MSG_CLOSE).
std::optional<DialogState> LastClosedDialog(int16_t resId);
// The ids of the open dialogs, oldest first.
std::vector<int16_t> OpenDialogs();
// The dialog manager has nothing to do: every open modeless dialog that asked for idle time
// (DGEnableMessage with DG_MSG_IDLE) gets one DG_MSG_IDLE, in the order they were opened.
void SendIdleMessages();
// Called after every step the scripted user takes, with the dialog still open or just closed.
void SetStepObserver(std::function<void(int16_t dialId)> observer);

// Item state the host sets on behalf of its own controls ("SUCC" attribute controls, the user-control
// library). False when the dialog or item does not exist.
bool SetAttributeControl(int16_t dialId, int16_t item, int32_t kind);
bool SetItemColor(int16_t dialId, int16_t item, int32_t style, uint8_t red, uint8_t green, uint8_t blue);

// The alerts shown in this session, in order.
struct AlertRecord {
  int16_t kind = 0;
  std::string title, largeText, smallText;
  std::vector<std::string> buttons;
  int16_t answer = 0;
};
const std::vector<AlertRecord>& Alerts();

// Closes every dialog without messages and forgets alerts, observer and last closed states (a new session).
void Reset();

// The project's number format: the decimal separator ('.' or ',') DGGetUnit hands out.
void SetDecimalSeparator(char separator);
// The project's length unit (as the working units code it), which the unit record's third field follows.
void SetLengthUnit(int32_t lengthUnit);

// --- Definitions --------------------------------------------------------------------------------------

// The definition of dialog resId in the current resource module; false (with the reason) when there is
// none or it does not parse.
bool LoadDefinition(int16_t resId, DialogDefinition& definition, std::string& error);

}  // namespace DGHost
