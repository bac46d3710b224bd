#pragma once
// The project reader and writer of elements: the elements' section of the project document and the
// named-field form of an element record, which the module files and the scripted user's edits use too.
#include <nlohmann/json_fwd.hpp>

#include "host/api/APIElements.h"
#include "host/core/project/ProjectReader.h"

namespace HostCore {

class ElementDatabase;

struct ElementsJson {
  static nlohmann::json Save(const ElementDatabase& database);
  // Refuses (ProjectRefusal) what does not fit; references inside the section are resolved here.
  static void Load(ElementDatabase& database, const ProjectValue& section);
};

namespace ElementFields {
// Named fields; zero fields are left out.
JsonValue ToJson(const API_Element& element);
// Refuses (ProjectRefusal) unknown fields and values that do not fit their field.
void FromJson(const ProjectValue& json, API_Element& element);
}  // namespace ElementFields

}  // namespace HostCore
