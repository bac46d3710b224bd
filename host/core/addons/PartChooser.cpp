/*
 * Lets the scripted user pick one library part from a list the caller has already filtered, and
 * maps element types to the library type such a list is filtered by. The offer is journalled
 * before the answer is taken, so the journal shows it even when the answer then stops the script.
 * Offered numbers are 1-based library indexes, which leaves 0 free to mean a cancel.
 */
#include "host/core/addons/PartChooser.h"

#include "host/api/APIElements.h"

#include "host/core/HostCore.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/script/Script.h"

namespace HostCore {

API_LibTypeID LibTypeOfElement(int32_t elemType) {
  switch (elemType) {
    case APIElem::Window: return API_LibType_Window;
    case APIElem::Door: return API_LibType_Door;
    case APIElem::Lamp: return API_LibType_Lamp;
    case APIElem::Zone: return API_LibType_Zone;
    default: return API_LibType_Object;
  }
}

PartChoice ChooseOfferedPart(const std::string& code, const std::string& label, const std::string& offerLabel,
                             const std::vector<int32_t>& offered) {
  const auto& parts = LibraryStore::TheLibrary().parts;
  std::string names;
  for (int32_t index : offered)
    names += (names.empty() ? "\"" : ", \"") + parts[static_cast<std::size_t>(index - 1)].name + "\"";
  Journal(offerLabel + " offer " + (names.empty() ? std::string("nothing") : names));
  ScriptLine answer = TakeScriptAnswer("dialog", "dialog " + code);
  const auto& w = answer.args;
  const std::string where = "line " + std::to_string(answer.number) + ": ";
  if (w.empty() || w[0] != code)
    throw ScriptStop(where + "the " + label + " dialog is open (dialog " + code + " choose \"NAME\" or cancel)");
  if (w.size() == 2 && w[1] == "cancel") {
    Journal(label + " cancelled");
    return {};
  }
  if (w.size() != 3 || w[1] != "choose")
    throw ScriptStop(where + "dialog " + code + " choose \"NAME\" or dialog " + code + " cancel");
  // Names are compared by their keys, not as written. If two offered parts share a key, the one
  // offered first is chosen.
  for (int32_t index : offered)
    if (LibraryStore::PartNameKey(parts[static_cast<std::size_t>(index - 1)]) == LibraryStore::NameKey(w[2]))
      return {index, w[2]};
  throw ScriptStop(where + "\"" + w[2] + "\" is not offered (" + (names.empty() ? "nothing is" : names) + ")");
}

}  // namespace HostCore
