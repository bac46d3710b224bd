#pragma once
// The project as data: each area of the host keeps its part in a section of its own, saved as one
// member of the project document (nlohmann-json). Save, load and save again gives the same bytes.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace HostCore {

struct ProjectSection {
  const char* name;                                   // member name in the project document
  std::function<nlohmann::json()> save;                // the section's state as JSON
  std::function<void(const nlohmann::json&)> load;     // replaces the state; called with null when absent
};

// Each area registers its section once (at static initialisation).
void RegisterProjectSection(ProjectSection section);

// The whole project as one document, sections in name order, two-space indentation, trailing newline.
std::string SaveProject();
// Replaces every section's state; false (and `error` says why) when the text is not a project document.
bool LoadProject(const std::string& text, std::string& error);

// Binary blocks are stored as base64 text.
std::string EncodeBase64(const std::string& bytes);
bool DecodeBase64(const std::string& text, std::string& bytes);

}  // namespace HostCore
