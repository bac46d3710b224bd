#pragma once
// The project reader and writer of the library: a part's description (its parameters, sections and
// symbol) and the parameter list form, as the library folders and the project document hold them.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "host/api/APIParameters.h"
#include "host/core/library/LibraryStore.h"

namespace HostCore {

// A parameter handle in the description form ("parameters" array, see Library.h) and back. From
// JSON: null, with `error`, when an entry is malformed or memory cannot be had.
nlohmann::json ParametersToJson(GSConstHandle params);
GSHandle ParametersFromJson(const nlohmann::json& list, std::string& error);

namespace LibraryStore {
nlohmann::json PartToJson(const Part& part);
bool PartFromJson(const nlohmann::json& j, const std::string& fileName, Part& part, std::string& error);
}  // namespace LibraryStore

}  // namespace HostCore
