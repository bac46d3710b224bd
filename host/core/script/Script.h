#pragma once
// The scripted user: everything a person does in a session comes from one script, one action a line.
// The shell plays the top-level actions (menu, palette, select, undo, save ...) one after the other;
// while an action runs, the host takes the answers the add-on asks for (dialog, alert, file, click,
// cancel ...) from the lines that follow it, in order.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/gsroot/SessionStop.h"

namespace HostCore {

struct ScriptLine {
  int32_t number = 0;              // 1-based line number in the script file
  std::string action;              // first word
  std::vector<std::string> args;   // the other words; "double quoted" words may hold blanks
  std::string text;                // the whole line as written
};

// Stops a session: the shell prints the message and exits non-zero; tests can catch it.
class ScriptStop : public GS::SessionStop {
public:
  explicit ScriptStop(const std::string& message) : GS::SessionStop(message) {}
};

// Splits a script into lines; blank lines and lines starting with '#' are skipped. Throws ScriptStop
// for an unterminated quote.
std::vector<ScriptLine> ParseScript(const std::string& text);

// The session's script and its cursor.
void SetScript(std::vector<ScriptLine> lines);
// The next line not yet consumed; false at the end.
bool NextScriptLine(ScriptLine& line);
// Whether the next unconsumed line is the answer `action`, without consuming it.
bool ScriptAnswerWaiting(const std::string& action);
// Consumes the next line when it is the answer `action`; otherwise stops the session with
// "no answer for <what>" (and the line number of what stood there instead).
ScriptLine TakeScriptAnswer(const std::string& action, const std::string& what);

// A number of the plan in a script line: finite and within +-1e9; anything else stops the session with
// the line's number.
double ScriptReal(const ScriptLine& line, const std::string& word);

// Top-level actions: each area of the host registers the actions it plays.
using ScriptAction = std::function<void(const ScriptLine& line)>;
void RegisterScriptAction(const std::string& action, ScriptAction play);
// Plays one top-level line; an unknown action stops the session with its line number.
void PlayScriptLine(const ScriptLine& line);
// Plays every remaining line.
void PlayScript();

}  // namespace HostCore
