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
#include "host/core/addons/PartChooser.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/script/Script.h"
#include "host/gsroot/MemoryManager.h"

namespace HostCore {

namespace {

GSErrCode ToolSettings(void* par1, void* par2) {
  const auto* type = static_cast<const int32_t*>(par1);
  const auto* variation = static_cast<const int32_t*>(par2);
  if (type == nullptr || *type < 1 || *type > APIElem::Last)
    return APIERR_BADPARS;
  const int32_t variationID = variation != nullptr ? *variation : 0;
  const API_LibTypeID libType = LibTypeOfElement(*type);
  const auto& parts = LibraryStore::TheLibrary().parts;
  std::vector<int32_t> offered;
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!parts[i].missing && !parts[i].dataFile && parts[i].type == libType)
      offered.push_back(static_cast<int32_t>(i + 1));
  const PartChoice choice = ChooseOfferedPart("SETD", "tool settings", "tool settings " + std::to_string(*type), offered);
  if (choice.index == 0)
    return APIERR_CANCEL;
  const LibraryStore::Part& part = parts[static_cast<std::size_t>(choice.index - 1)];
  API_ElementMemo memo{};
  memo.params = LibraryPartParameters(choice.index);
  if (memo.params == nullptr)
    return APIERR_MEMFULL;
  StoredElement& defaults = ElementDatabase::Instance().Defaults(*type, variationID);
  StoredElement next = defaults;
  next.record.object.libInd = choice.index;
  next.record.object.xRatio = part.a;
  next.record.object.yRatio = part.b;
  const GSErrCode err = MemoFromApi(memo, APIMemoMask_AddPars, true, next.memo);
  DisposeParameters(memo.params);
  if (err != NoError)
    return err;
  defaults = std::move(next);
  Journal("tool settings chose \"" + choice.name + "\"");
  return NoError;
}

const bool registered = (RegisterRequest(RequestKind::Interface, HostOps::FourCC("SETD"), ToolSettings), true);

}  // namespace

}  // namespace HostCore
