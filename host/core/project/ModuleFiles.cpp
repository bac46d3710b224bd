// "SMOD": the elements the add-on names saved as a module file. The form is ours: a JSON document
//   {"module": 1, "elements": [{"type": .., "guid": "..", "record": {..}, "parameters": [..]}, ..]}
// with each element's record fields (ElementFields::ToJson) and, for placed objects, its parameters.
#include <filesystem>

#include <nlohmann/json.hpp>
#include <string>

#include "host/api/APIElements.h"
#include "host/api/APIErrors.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/gsroot/MemoryManager.h"
#include "host/core/project/ElementsJson.h"
#include "host/core/project/LibraryJson.h"
#include "host/io/WholeFile.h"

namespace {

using namespace HostCore;

// par1: a handle of element heads (its size a whole number of heads, at least one); par2: the path,
// whose folder must exist. Written beside the target and renamed into place.
GSErrCode SaveModule(void* par1, void* par2) {
  auto* heads = static_cast<GSHandle>(par1);
  const auto* path = static_cast<const char*>(par2);
  if (heads == nullptr || *heads == nullptr || path == nullptr || *path == '\0')
    return APIERR_BADPARS;
  const std::size_t size = static_cast<std::size_t>(BMGetHandleSize(heads));
  if (size == 0 || size % sizeof(API_Elem_Head) != 0)
    return APIERR_BADPARS;
  const std::filesystem::path target(path);
  std::error_code ec;
  if (target.filename().empty() || !std::filesystem::is_directory(target.parent_path(), ec))
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  const auto* list = reinterpret_cast<const API_Elem_Head*>(*heads);
  nlohmann::json elements = nlohmann::json::array();
  for (std::size_t i = 0; i < size / sizeof(API_Elem_Head); ++i) {
    SlotRef ref;
    if (GSErrCode err = db.Resolve(list[i], ref); err != NoError)
      return err;
    const StoredElement* element = db.Find(ref);
    if (element == nullptr)
      return APIERR_BADID;
    nlohmann::json entry = {{"type", element->record.header.typeID},
                            {"guid", ElementFields::GuidText(element->record.header.guid)},
                            {"record", std::move(*ElementFields::ToJson(element->record))}};
    if (element->memo.params.Get() != nullptr)
      entry["parameters"] = ParametersToJson(element->memo.params.Get());
    elements.push_back(std::move(entry));
  }
  // A failure is told to the user with the file and the system's reason; the file keeps what it held.
  if (std::string error = IO::WriteWhole(target.string(), nlohmann::json{{"module", 1}, {"elements", elements}}.dump(2) + '\n');
      !error.empty()) {
    Journal(error);
    return APIERR_GENERAL;
  }
  Journal("module saved " + target.string() + " (" + std::to_string(elements.size()) + " elements)");
  return NoError;
}

const bool registered = [] {
  RegisterRequest(RequestKind::Automation, HostOps::FourCC("SMOD"), SaveModule);
  return true;
}();

}  // namespace
