#pragma once
// The project reader and writer of the library: a part's description (its parameters, sections and
// symbol) and the parameter list form, as the library folders and the project document hold them.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "host/api/APIParameters.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/project/ProjectReader.h"

namespace HostCore {

// A parameter handle in the description form ("parameters" array, see Library.h) and back. From
// JSON: null, with `error`, when an entry is malformed or memory cannot be had.
nlohmann::json ParametersToJson(GSConstHandle params);
GSHandle ParametersFromJson(const nlohmann::json& list, std::string& error);
GSHandle ParametersFromValue(const JsonValue& list, std::string& error);
// The description form as compact text, as a part's parameter section holds it, and back: false when
// the text is not JSON or not a parameter list (`list` is then untouched).
std::string ParametersText(GSConstHandle params);
bool ParametersFromText(const std::string& text, JsonValue& list);

namespace LibraryStore {
JsonValue PartToJson(const Part& part);
// Reads one part description; false with `error` when it is malformed.
bool PartFromJson(const ProjectValue& description, const std::string& fileName, Part& part, std::string& error);
}  // namespace LibraryStore

}  // namespace HostCore
