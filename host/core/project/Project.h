#pragma once
// The project as data: each area of the host keeps its part in a section of its own, saved as one
// member of the project document (JSON). Save, load and save again gives the same bytes.
#include <functional>
#include <string>

#include "host/core/project/JsonValue.h"
#include "host/core/project/ProjectReader.h"

namespace HostCore {

// A section reads its member strictly (see ProjectReader.h): what does not fit is refused with a
// ProjectRefusal naming the JSON path.
struct ProjectSection {
  const char* name;                                   // member name in the project document
  std::function<JsonValue()> save;                     // the section's state as JSON
  // Replaces the state; called with null when absent. The value's path is the section's name.
  std::function<void(const ProjectValue&)> load;
  // Once every section is loaded: refuses references into other sections that point nowhere.
  std::function<void()> check = nullptr;
};

// Each area registers its section once (at static initialisation).
void RegisterProjectSection(ProjectSection section);

// The whole project as one document, sections in name order, two-space indentation, trailing newline.
std::string SaveProject();
// Replaces every section's state; false (and `error` says why: the JSON path and the reason) when the
// text is not a project document this host can take whole. A refused document leaves an empty project.
bool LoadProject(const std::string& text, std::string& error);

// Binary blocks are stored as base64 text.
std::string EncodeBase64(const std::string& bytes);
bool DecodeBase64(const std::string& text, std::string& bytes);

}  // namespace HostCore
