// The user's own edits of the selection with the host's tools, played by the scripted user:
//   edit move DX DY [DZ]        drag ("DRAG")               edit copy DX DY       drag a copy ("DRAG")
//   edit elevate DZ             ("ELEV")                     edit vstretch DZ      vertical stretch ("VSTR")
//   edit rotate OX OY DEGREES   ("ROTZ")                     edit mirror X1 Y1 X2 Y2   about that axis ("MIRR")
//   edit resize OX OY RATIO     ("RSIZ")                     edit stretch OX OY DX DY  ("STRE")
//   edit delete                 the selected elements go
//   edit set FIELD VALUE        one named field of every selected element (VALUE as the project file writes it)
// The user's three everyday edits also have their own words: `drag DX DY [DZ]` (edit move), `copy DX DY`
// (edit copy) and `delete` (edit delete).
// Each is one undoable step of the host; its notifications go to the observers and the catcher of new
// elements as one series (-1, one per element, -2), and the steps the add-ons open while reacting join
// it, so that one undo takes all of it back.
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "host/api/HostOperations.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/script/Script.h"
#include "host/gsroot/MemoryManager.h"
#include "host/core/project/ElementsJson.h"

namespace HostCore::Ops {
GSErrCode HostElementEdit_Body(GSHandle neigs, int32_t count, const API_EditPars* pars);
GSErrCode HostElementDelete_Body(GSHandle heads, int32_t count);
GSErrCode HostElementChange_Body(API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                                 uint32_t memoMask, bool withDelete);
}  // namespace HostCore::Ops

namespace HostCore {

namespace {

[[noreturn]] void Stop(const ScriptLine& line, const std::string& why) {
  throw ScriptStop("line " + std::to_string(line.number) + ": " + why);
}

double Real(const ScriptLine& line, std::size_t at) {
  if (at >= line.args.size())
    Stop(line, "edit " + line.args[0] + ": a number is missing");
  return ScriptReal(line, line.args[at]);
}

void Count(const ScriptLine& line, std::size_t least, std::size_t most) {
  if (line.args.size() < least + 1 || line.args.size() > most + 1)
    Stop(line, "edit " + line.args[0] + " takes " + std::to_string(least) +
                   (most != least ? " to " + std::to_string(most) : std::string()) + " values");
}

template <typename T>
GSHandle HandleOf(const std::vector<T>& items) {
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLCLEAR, 0);
  if (h != nullptr && !items.empty())
    std::memcpy(*h, items.data(), items.size() * sizeof(T));
  return h;
}

API_EditPars EditOf(const ScriptLine& line) {
  using HostOps::FourCC;
  const std::string& verb = line.args[0];
  API_EditPars pars{};
  pars.withDelete = 1;
  if (verb == "move" || verb == "copy") {
    Count(line, 2, verb == "move" ? 3 : 2);
    pars.typeID = FourCC("DRAG");
    pars.withDelete = verb == "move" ? 1 : 0;
    pars.endC = {Real(line, 1), Real(line, 2), line.args.size() > 3 ? Real(line, 3) : 0.0};
  } else if (verb == "elevate") {
    Count(line, 1, 1);
    pars.typeID = FourCC("ELEV");
    pars.elevation = Real(line, 1);
  } else if (verb == "vstretch") {
    Count(line, 1, 1);
    pars.typeID = FourCC("VSTR");
    pars.endC.z = Real(line, 1);
  } else if (verb == "rotate") {
    Count(line, 3, 3);
    const double ox = Real(line, 1), oy = Real(line, 2), a = Real(line, 3) * std::numbers::pi / 180.0;
    pars.typeID = FourCC("ROTZ");
    pars.origC = {ox, oy, 0};
    pars.begC = {ox + 1.0, oy, 0};
    pars.endC = {ox + std::cos(a), oy + std::sin(a), 0};
  } else if (verb == "mirror") {
    Count(line, 4, 4);
    pars.typeID = FourCC("MIRR");
    pars.origC = {Real(line, 1), Real(line, 2), 0};
    pars.endC = {Real(line, 3), Real(line, 4), 0};
    if (pars.origC.x == pars.endC.x && pars.origC.y == pars.endC.y)
      Stop(line, "a mirror axis needs two different points");
  } else if (verb == "resize") {
    Count(line, 3, 3);
    const double ox = Real(line, 1), oy = Real(line, 2), r = Real(line, 3);
    if (r <= 0.0)
      Stop(line, "a resize ratio is above 0");
    pars.typeID = FourCC("RSIZ");
    pars.begC = {ox, oy, 0};
    pars.endC = {ox + 1.0, oy, 0};
    pars.endC2 = {ox + r, oy, 0};
  } else if (verb == "stretch") {
    Count(line, 4, 4);
    const double ox = Real(line, 1), oy = Real(line, 2);
    pars.typeID = FourCC("STRE");
    pars.begC = {ox, oy, 0};
    pars.endC = {ox + Real(line, 3), oy + Real(line, 4), 0};
  } else {
    Stop(line, "unknown edit \"" + verb + "\"");
  }
  return pars;
}

// One named field of every selected element, through the host's element change.
GSErrCode SetField(const ScriptLine& line, const std::vector<API_Neig>& selection) {
  Count(line, 2, 2);
  ElementDatabase& db = ElementDatabase::Instance();
  JsonValue value;
  if (!JsonValue::Parse(line.args[2], value))
    value = JsonValue(line.args[2]);  // a plain word is a text
  for (const API_Neig& item : selection) {
    auto ref = db.FindGuid(item.guid);
    if (!ref)
      continue;
    API_Element element = db.Find(*ref)->record;
    JsonValue fields = ElementFields::ToJson(element);
    fields.Set(line.args[1], value);
    try {
      ElementFields::FromJson(ProjectValue(fields, "edit set"), element);
    } catch (const ProjectRefusal& refusal) {
      Stop(line, refusal.what());
    }
    API_Element mask;
    std::memset(&mask, 0xFF, sizeof mask);
    if (GSErrCode err = Ops::HostElementChange_Body(&element, &mask, nullptr, 0, false); err != NoError)
      return err;
  }
  return NoError;
}

void PlayEdit(const ScriptLine& line) {
  if (line.args.empty())
    Stop(line, "edit needs what to do: move, copy, elevate, vstretch, rotate, mirror, resize, stretch, delete, set");
  ElementDatabase& db = ElementDatabase::Instance();
  const std::vector<API_Neig> selection = db.Selection();
  if (selection.empty())
    Stop(line, "edit " + line.args[0] + ": nothing is selected");
  const std::string& verb = line.args[0];
  db.CloseAnyStep();
  db.OpenStep("User " + verb);
  GSErrCode err = NoError;
  if (verb == "delete") {
    Count(line, 0, 0);
    std::vector<API_Elem_Head> heads;
    for (const API_Neig& item : selection)
      if (auto ref = db.FindGuid(item.guid))
        heads.push_back(db.Find(*ref)->record.header);
    GSHandle h = HandleOf(heads);
    err = Ops::HostElementDelete_Body(h, static_cast<int32_t>(heads.size()));
    BMKillHandle(&h);
    db.Selection().clear();
  } else if (verb == "set") {
    err = SetField(line, selection);
  } else {
    const API_EditPars pars = EditOf(line);
    GSHandle h = HandleOf(selection);
    err = Ops::HostElementEdit_Body(h, static_cast<int32_t>(selection.size()), &pars);
    BMKillHandle(&h);
  }
  Journal("user edit " + verb + " of " + std::to_string(selection.size()) + " answered " + std::to_string(err));
  db.CloseUserEdit();
}

// `drag`, `copy` and `delete` play as the edit of that verb.
void PlayShortEdit(const std::string& verb, const ScriptLine& line) {
  ScriptLine edit = line;
  edit.action = "edit";
  edit.args.insert(edit.args.begin(), verb);
  PlayEdit(edit);
}

const bool registered = [] {
  RegisterScriptAction("edit", PlayEdit);
  RegisterScriptAction("drag", [](const ScriptLine& line) { PlayShortEdit("move", line); });
  RegisterScriptAction("copy", [](const ScriptLine& line) { PlayShortEdit("copy", line); });
  RegisterScriptAction("delete", [](const ScriptLine& line) { PlayShortEdit("delete", line); });
  return true;
}();

}  // namespace

}  // namespace HostCore
