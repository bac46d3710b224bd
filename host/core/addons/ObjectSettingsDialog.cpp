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
#include "host/core/addons/PartChooser.h"
#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/script/Script.h"

namespace HostCore {

namespace {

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
  const API_LibTypeID type = LibTypeOfElement(pars->element.header.typeID);
  const auto& parts = LibraryStore::TheLibrary().parts;
  std::vector<int32_t> offered;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const LibraryStore::Part& part = parts[i];
    if (!part.missing && part.type == type && (subtype.empty() || Descends(part, subtype)))
      offered.push_back(static_cast<int32_t>(i + 1));
  }
  const PartChoice choice = ChooseOfferedPart("OBJS", "object settings", "object settings", offered);
  if (choice.index == 0)
    return APIERR_CANCEL;
  GSHandle params = LibraryPartParameters(choice.index);
  if (params == nullptr)
    return APIERR_MEMFULL;
  pars->element.object.libInd = choice.index;
  pars->params = params;
  Journal("object settings chose \"" + choice.name + "\"");
  return NoError;
}

const bool registered = (RegisterRequest(RequestKind::Interface, HostOps::FourCC("OBJS"), ObjectSettings), true);

}  // namespace

}  // namespace HostCore
