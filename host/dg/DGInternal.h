#pragma once
// What the dialog manager's own files share: the open dialogs, the scripted user and the journal.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/dg/DG.h"
#include "host/dg/DGHost.h"

namespace DGHost::Internal {

struct Dialog {
  DialogState state;
  DGDialCallBack callback = nullptr;
  DGUserData userData = 0;
  int32_t owner = -1;    // the add-on that opened it (-1: none known)
  DGMousePosData mouse{};
  bool closing = false;  // DG_MSG_CLOSE is on its way: a second close is ignored
  bool closed = false;   // destroyed: the dialog no longer answers
  bool ownPage = false;  // a tab page with a callback of its own (DGCreateTabPage)
  bool idle = false;     // DG_MSG_IDLE switched on
};

// The open dialog of that id, null when there is none.
Dialog* Find(int16_t dialId);
// The item of an open dialog, null when either does not exist.
ItemState* FindItem(int16_t dialId, int16_t item);

// Through the scripted user's hooks; without a user, take and stop throw std::runtime_error.
Answer Take(const std::string& action, const std::string& what);
bool Waiting(const std::string& action);
void Journal(const std::string& line);
[[noreturn]] void Stop(const std::string& message);

// Windows-1252 text as UTF-8 for the journal, with line breaks written as \r and \n.
std::string JournalText(const std::string& text);
// The text in double quotes, as JournalText writes it.
std::string Quoted(const std::string& text);
// "line N: " for messages about a script line.
std::string LinePrefix(int32_t line);

// Whole-word numbers of scripts and definitions; false for anything else (a finite double only).
bool ParseNumber(const std::string& text, int32_t& value);
bool ParseNumber(const std::string& text, double& value);

// Keeps the rows' tab icons in step with a row inserted at (or erased from) 0-based index at.
void ListRowInserted(ListState& list, std::size_t at);
void ListRowErased(ListState& list, std::size_t at);
// Moves the row at 0-based index from (texts, icons, style) so that it stands at index to.
void ListMoveRow(ListState& list, std::size_t from, std::size_t to);

// Draws the user-drawn tab fields of a list box: one DG_MSG_LISTITEMUPDATE per row and field, the
// drawings kept in the list's cellDrawings.
void DrawUserDrawnCells(int16_t dialId, int16_t item);
// Sends a message through the dialog's callback (DGDialogs.cpp).
int16_t SendMessage(int16_t dialId, int16_t message, int16_t item, DGMessageData msgData);
// The cursor shown last (0 none), cleared with the session.
void ResetCursor();

// Session state of the alerts and pickers.
void ResetAlerts();

// List boxes (DGListSelection.cpp): per-row styles and the rows of a multi-selection list kept in step
// with a row inserted at `at` (0-based) or deleted (DG_ALL_ITEMS: all); selecting a row (0: none); what
// the journal shows of the selection and of a row's style.
void ListMarksRowInserted(ListState& list, std::size_t at);
void ListMarksRowDeleted(ListState& list, int16_t position);
void ListSelect(const ItemDefinition& definition, ListState& list, int16_t position);
std::string ListSelectionShown(const ItemDefinition& definition, const ListState& list);
std::string ListRowStyleShown(const ListState& list, std::size_t row);

// The item of an open dialog when it is of that kind, else null.
ItemState* FindItemOfKind(int16_t dialId, int16_t item, ItemKind kind);
// Writes at most size - 1 characters of the text and a terminating zero; answers the length written.
int32_t CopyOutText(const std::string& text, char* buffer, int32_t size);

// Tree views and list views (DGViews.cpp): the state of such an item (null for other items), the tree's
// items depth first with their paths of texts joined by "/", what the journal shows of each, and the
// image area of a list-view item.
TreeState* FindTree(int16_t dialId, int16_t item);
ListViewState* FindListView(int16_t dialId, int16_t item);
std::vector<std::pair<int32_t, std::string>> TreePaths(const TreeState& tree);
std::string TreeShown(const TreeState& tree);
std::string ListViewShown(const ListViewState& list);
void ListViewImageArea(const ItemDefinition& d, const ListViewState& list, int16_t position, int16_t& left,
                       int16_t& top);

}  // namespace DGHost::Internal
