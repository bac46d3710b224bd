// "OBJS": the object settings dialog as a chooser of library parts. The scripted user answers
//   dialog OBJS choose "NAME"      the part of that name among those offered
//   dialog OBJS cancel             APIERR_CANCEL
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/api/APIErrors.h"
#include "host/api/APIToolbox.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/script/Script.h"

namespace HostCore {

namespace {

API_LibTypeID LibTypeOf(int32_t elemType) {
  switch (elemType) {
    case APIElem::Window: return API_LibType_Window;
    case APIElem::Door: return API_LibType_Door;
    case APIElem::Lamp: return API_LibType_Lamp;
    case APIElem::Zone: return API_LibType_Zone;
    default: return API_LibType_Object;
  }
}

// Whether the part descends from the subtype: its chain of parents, followed by identity through the
// loaded parts, reaches it (a chain that loops stops).
bool Descends(const LibraryStore::Part& part, const std::string& subtype) {
  const auto& parts = LibraryStore::TheLibrary().parts;
  std::set<std::string> passed;
  std::string parent = part.subtype;
  while (!parent.empty() && passed.insert(LibraryStore::Lowered(parent)).second) {
    if (LibraryStore::Lowered(parent) == LibraryStore::Lowered(subtype))
      return true;
    std::string next;
    for (const LibraryStore::Part& candidate : parts)
      if (LibraryStore::Lowered(candidate.identity) == LibraryStore::Lowered(parent)) {
        next = candidate.subtype;
        break;
      }
    parent = next;
  }
  return false;
}

GSErrCode ObjectSettings(void* par1, void*) {
  auto* pars = static_cast<API_ObjectSettingsPars*>(par1);
  if (pars == nullptr)
    return APIERR_BADPARS;
  const std::string subtype(pars->subtypeID, strnlen(pars->subtypeID, sizeof pars->subtypeID));
  const API_LibTypeID type = LibTypeOf(pars->element.header.typeID);
  const auto& parts = LibraryStore::TheLibrary().parts;
  std::vector<int32_t> offered;
  std::string names;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const LibraryStore::Part& part = parts[i];
    if (part.missing || part.type != type || (!subtype.empty() && !Descends(part, subtype)))
      continue;
    offered.push_back(static_cast<int32_t>(i + 1));
    names += (names.empty() ? "\"" : ", \"") + part.name + "\"";
  }
  Journal("object settings offer " + (names.empty() ? std::string("nothing") : names));
  ScriptLine answer = TakeScriptAnswer("dialog", "dialog OBJS");
  const auto& w = answer.args;
  const std::string where = "line " + std::to_string(answer.number) + ": ";
  if (w.empty() || w[0] != "OBJS")
    throw ScriptStop(where + "the object settings dialog is open (dialog OBJS choose \"NAME\" or cancel)");
  if (w.size() == 2 && w[1] == "cancel") {
    Journal("object settings cancelled");
    return APIERR_CANCEL;
  }
  if (w.size() != 3 || w[1] != "choose")
    throw ScriptStop(where + "dialog OBJS choose \"NAME\" or dialog OBJS cancel");
  for (int32_t index : offered) {
    if (LibraryStore::NameKey(parts[static_cast<std::size_t>(index - 1)].name) != LibraryStore::NameKey(w[2]))
      continue;
    GSHandle params = LibraryPartParameters(index);
    if (params == nullptr)
      return APIERR_MEMFULL;
    pars->element.object.libInd = index;
    pars->params = params;
    Journal("object settings chose \"" + w[2] + "\"");
    return NoError;
  }
  throw ScriptStop(where + "\"" + w[2] + "\" is not offered (" + (names.empty() ? "nothing is" : names) + ")");
}

const bool registered = (RegisterRequest(RequestKind::Interface, HostOps::FourCC("OBJS"), ObjectSettings), true);

}  // namespace

}  // namespace HostCore
