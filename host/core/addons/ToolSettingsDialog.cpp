// "SETD": the host's settings dialog of one tool (par1 const int32_t* element type, par2 const int32_t*
// variation or null), as a chooser among the library parts the tool places. The scripted user answers
//   dialog SETD choose "NAME"      the part of that name among those offered: the tool's defaults then
//                                  hold it, with its default parameters and sizes
//   dialog SETD cancel             APIERR_CANCEL, the defaults unchanged
#include <string>
#include <vector>

#include "host/api/APIErrors.h"
#include "host/api/APIToolbox.h"
#include "host/core/HostCore.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/script/Script.h"
#include "host/gsroot/MemoryManager.h"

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

GSErrCode ToolSettings(void* par1, void* par2) {
  const auto* type = static_cast<const int32_t*>(par1);
  const auto* variation = static_cast<const int32_t*>(par2);
  if (type == nullptr || *type < 1 || *type > APIElem::Last)
    return APIERR_BADPARS;
  const int32_t variationID = variation != nullptr ? *variation : 0;
  const API_LibTypeID libType = LibTypeOf(*type);
  const auto& parts = LibraryStore::TheLibrary().parts;
  std::vector<int32_t> offered;
  std::string names;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].missing || parts[i].dataFile || parts[i].type != libType)
      continue;
    offered.push_back(static_cast<int32_t>(i + 1));
    names += (names.empty() ? "\"" : ", \"") + parts[i].name + "\"";
  }
  Journal("tool settings " + std::to_string(*type) + " offer " + (names.empty() ? std::string("nothing") : names));
  ScriptLine answer = TakeScriptAnswer("dialog", "dialog SETD");
  const auto& w = answer.args;
  const std::string where = "line " + std::to_string(answer.number) + ": ";
  if (w.empty() || w[0] != "SETD")
    throw ScriptStop(where + "the tool settings dialog is open (dialog SETD choose \"NAME\" or cancel)");
  if (w.size() == 2 && w[1] == "cancel") {
    Journal("tool settings cancelled");
    return APIERR_CANCEL;
  }
  if (w.size() != 3 || w[1] != "choose")
    throw ScriptStop(where + "dialog SETD choose \"NAME\" or dialog SETD cancel");
  for (int32_t index : offered) {
    const LibraryStore::Part& part = parts[static_cast<std::size_t>(index - 1)];
    if (LibraryStore::NameKey(part.name) != LibraryStore::NameKey(w[2]))
      continue;
    API_ElementMemo memo{};
    memo.params = LibraryPartParameters(index);
    if (memo.params == nullptr)
      return APIERR_MEMFULL;
    StoredElement& defaults = ElementDatabase::Instance().Defaults(*type, variationID);
    StoredElement next = defaults;
    next.record.object.libInd = index;
    next.record.object.xRatio = part.a;
    next.record.object.yRatio = part.b;
    const GSErrCode err = MemoFromApi(memo, APIMemoMask_AddPars, true, next.memo);
    DisposeParameters(memo.params);
    if (err != NoError)
      return err;
    defaults = std::move(next);
    Journal("tool settings chose \"" + w[2] + "\"");
    return NoError;
  }
  throw ScriptStop(where + "\"" + w[2] + "\" is not offered (" + (names.empty() ? "nothing is" : names) + ")");
}

const bool registered = (RegisterRequest(RequestKind::Interface, HostOps::FourCC("SETD"), ToolSettings), true);

}  // namespace

}  // namespace HostCore
