// The scripted user's element actions:
//   select none | select all [type] | select [add] <type> <index> [<type> <index> ...] | select guid <GUID> ...
//   undo | redo
// Each user action first closes whatever undoable step an add-on left open.
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/script/Script.h"

namespace HostCore {

namespace {

// Throws on each call, which is why Number can end on it without returning a value.
[[noreturn]] void Stop(const ScriptLine& line, const std::string& why) {
  throw ScriptStop("line " + std::to_string(line.number) + ": " + why);
}

// The whole word must be the number: for "12x" stoi gives 12 but uses two of three characters, so
// the word is refused. A word with no digits or out of int range makes stoi throw, and both cases
// end in the same stop below the try.
int32_t Number(const ScriptLine& line, const std::string& word) {
  try {
    std::size_t used = 0;
    int32_t n = std::stoi(word, &used);
    if (used == word.size())
      return n;
  } catch (const std::exception&) {
  }
  Stop(line, "\"" + word + "\" is not a number");
}

API_Neig NeigOf(const ScriptLine& line, const StoredElement& element) {
  API_Neig neig{};
  neig.neigID = APINeig::FromElemType(element.record.header.typeID);
  if (neig.neigID == 0)
    Stop(line, "elements of type " + std::to_string(element.record.header.typeID) + " cannot be selected");
  neig.guid = element.record.header.guid;
  int32_t t = element.record.header.typeID;
  // Columns, windows and doors get sub-element 0, the other selectable types 1.
  neig.inIndex = (t == APIElem::Column || t == APIElem::Window || t == APIElem::Door) ? 0 : 1;
  return neig;
}

// Gathers the items first and changes the selection only afterwards, so a bad word or unknown
// element stops the script with the old selection intact.
void Select(const ScriptLine& line) {
  ElementDatabase& db = ElementDatabase::Instance();
  db.CloseAnyStep();
  const auto& a = line.args;
  if (a.empty())
    Stop(line, "select needs none, all, guid or a type and an index");
  std::vector<API_Neig> items;
  std::size_t i = 0;
  bool add = false;
  if (a[0] == "none") {
    db.Selection().clear();
    Journal("user selects nothing");
    return;
  }
  if (a[0] == "all") {
    // Type 0 stands for no type limit, as when the word is left out.
    int32_t type = a.size() > 1 ? Number(line, a[1]) : 0;
    // Types without a selection item are skipped here, because NeigOf would stop the script on
    // them.
    for (const SlotRef& ref : db.LiveElements(db.Current()))
      if ((type == 0 || ref.typeID == type) && APINeig::FromElemType(ref.typeID) != 0)
        items.push_back(NeigOf(line, *db.Find(ref)));
  } else if (a[0] == "guid") {
    for (i = 1; i < a.size(); ++i) {
      GS::Guid g;
      if (!g.ConvertFromString(a[i].c_str()))
        Stop(line, "\"" + a[i] + "\" is not a GUID");
      auto ref = db.FindGuid(GSGuidToAPIGuid(g));
      if (!ref)
        Stop(line, "no element " + a[i]);
      items.push_back(NeigOf(line, *db.Find(*ref)));
    }
  } else {
    if (a[0] == "add") {
      add = true;
      i = 1;
    }
    // "add" alone leaves no words and stops; "add 3 1 3 2" leaves four, which make two pairs.
    if ((a.size() - i) % 2 != 0 || a.size() == i)
      Stop(line, "select needs pairs of type and index");
    for (; i < a.size(); i += 2) {
      SlotRef ref{db.Current(), Number(line, a[i]), Number(line, a[i + 1])};
      const StoredElement* element = db.Find(ref);
      if (element == nullptr)
        Stop(line, "no element of type " + a[i] + " at index " + a[i + 1]);
      items.push_back(NeigOf(line, *element));
    }
  }
  if (!add)
    db.Selection().clear();
  for (const API_Neig& n : items) {
    // Dropping an element's earlier item keeps it from being listed twice and moves it to the end:
    // adding A to A, B gives B, A.
    std::erase_if(db.Selection(), [&](const API_Neig& s) { return s.guid == n.guid; });
    db.Selection().push_back(n);
  }
  // Counts the whole selection, including what "add" kept.
  Journal("user selects " + std::to_string(db.Selection().size()) + " elements");
}

// Initialising this constant registers the actions, before any script line can name them.
const bool registered = [] {
  RegisterScriptAction("select", Select);
  RegisterScriptAction("undo", [](const ScriptLine& line) {
    std::string name;
    if (!ElementDatabase::Instance().Undo(name))
      Stop(line, "nothing to undo");
    Journal("user undoes \"" + name + "\"");
  });
  RegisterScriptAction("redo", [](const ScriptLine& line) {
    std::string name;
    if (!ElementDatabase::Instance().Redo(name))
      Stop(line, "nothing to redo");
    Journal("user redoes \"" + name + "\"");
  });
  return true;
}();

}  // namespace

}  // namespace HostCore
