/*
 * Splits script text into lines of words and plays them through one cursor, shared by the
 * top-level actions and the answers they ask for. ParseScript builds the lines, SetScript installs
 * them, and PlayScript hands each one to the function registered under its first word. An action
 * that takes answers moves the same cursor, so the loop resumes after them. Actions must be
 * registered before a line naming them is played.
 */
#include "host/core/script/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "host/core/HostCore.h"

namespace HostCore {

namespace {

struct ScriptState {
  std::vector<ScriptLine> lines;
  std::size_t cursor = 0;
};

// Built on first call, so that code running during static initialisation in another source file
// can use it whatever the order; Actions() works the same way.
ScriptState& State() {
  static ScriptState state;
  return state;
}

std::map<std::string, ScriptAction>& Actions() {
  static std::map<std::string, ScriptAction> actions;
  return actions;
}

// Clears the lines and the cursor at a session reset; the registered actions stay, as they are
// registered per process, not per session.
const bool resetRegistered = (RegisterSessionReset([] { State() = ScriptState{}; }), true);

std::string LinePrefix(int32_t number) { return "line " + std::to_string(number) + ": "; }

}  // namespace

std::vector<ScriptLine> ParseScript(const std::string& text) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string raw;
  int32_t number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r')
      raw.pop_back();
    // A word is handed on as a C string (a file name, a dialog text): a NUL would cut it short, so that
    // `save ab<NUL>cd.json` would write "ab".
    if (raw.find('\0') != std::string::npos)
      throw ScriptStop(LinePrefix(number) + "the line holds a NUL byte");
    std::vector<std::string> words;
    std::string word;
    // inWord is kept apart from word so that "" still counts as an argument, an empty one.
    bool inWord = false, quoted = false;
    for (std::size_t k = 0; k < raw.size(); ++k) {
      const char c = raw[k];
      if (quoted) {
        // Inside quotes \" stands for a double quote (a file name holding one).
        if (c == '\\' && k + 1 < raw.size() && raw[k + 1] == '"') {
          word.push_back('"');
          ++k;
        } else if (c == '"') {
          quoted = false;
        } else {
          word.push_back(c);
        }
      } else if (c == '"') {
        // A quote may open in mid-word and joins what surrounds it: ab"c d"e gives the one word
        // abc de.
        quoted = inWord = true;
      } else if (c == ' ' || c == '\t') {
        if (inWord) words.push_back(word);
        word.clear();
        inWord = false;
      } else {
        word.push_back(c);
        inWord = true;
      }
    }
    if (quoted)
      throw ScriptStop(LinePrefix(number) + "unterminated quote");
    if (inWord)
      words.push_back(word);
    // An empty first word ("") is no problem here: index 0 of an empty string reads as NUL, so the
    // line is kept.
    if (words.empty() || words[0][0] == '#')
      continue;
    ScriptLine line;
    line.number = number;
    line.action = words[0];
    line.args.assign(words.begin() + 1, words.end());
    line.text = raw;
    lines.push_back(std::move(line));
  }
  return lines;
}

void SetScript(std::vector<ScriptLine> lines) {
  State().lines = std::move(lines);
  State().cursor = 0;
}

bool NextScriptLine(ScriptLine& line) {
  ScriptState& s = State();
  if (s.cursor >= s.lines.size())
    return false;
  // Copied out, so the caller's line survives a SetScript made while it plays.
  line = s.lines[s.cursor++];
  return true;
}

bool ScriptAnswerWaiting(const std::string& action) {
  const ScriptState& s = State();
  return s.cursor < s.lines.size() && s.lines[s.cursor].action == action;
}

ScriptLine TakeScriptAnswer(const std::string& action, const std::string& what) {
  ScriptState& s = State();
  if (s.cursor < s.lines.size() && s.lines[s.cursor].action == action)
    return s.lines[s.cursor++];
  std::string message = "no answer for " + what;
  if (s.cursor < s.lines.size())
    message = LinePrefix(s.lines[s.cursor].number) + message + " (the script has \"" + s.lines[s.cursor].text + "\")";
  else
    message += " (the script ended)";
  Journal("stop: " + message);
  throw ScriptStop(message);
}

void RegisterScriptAction(const std::string& action, ScriptAction play) { Actions()[action] = std::move(play); }

void PlayScriptLine(const ScriptLine& line) {
  auto it = Actions().find(line.action);
  if (it == Actions().end())
    throw ScriptStop(LinePrefix(line.number) + "unknown action \"" + line.action + "\"");
  // Journalled before the call, so that an action that throws still leaves its line in the
  // journal.
  Journal("script " + std::to_string(line.number) + ": " + line.text);
  it->second(line);
}

void PlayScript() {
  ScriptLine line;
  while (NextScriptLine(line))
    PlayScriptLine(line);
}

double ScriptReal(const ScriptLine& line, const std::string& word) {
  double value = 0;
  // from_chars ignores the locale and stops at the first unfit character, hence the end check:
  // "12x" parses 12 but is refused. It also accepts "inf" and "nan", which isfinite turns away.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
      std::fabs(value) > 1e9)
    throw ScriptStop("line " + std::to_string(line.number) + ": \"" + word + "\" is not a number the plan takes");
  return value;
}

}  // namespace HostCore
