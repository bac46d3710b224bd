#pragma once
// What the dialog manager's own files share: the open dialogs, the scripted user and the journal.
#include <map>
#include <memory>
#include <string>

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

// Session state of the alerts and pickers.
void ResetAlerts();

}  // namespace DGHost::Internal
