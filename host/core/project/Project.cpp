/*
 * Holds the registered sections in one map and moves the whole project between that map and JSON
 * text. Loading parses the text, checks format, version and section names, gives each section its
 * member or null, and then runs the sections' checks. A refusal or exception on the way becomes
 * the error text, and the sections are then loaded with null. The base64 pair at the end shares no
 * state with this.
 */
#include "host/core/project/Project.h"

#include <nlohmann/json.hpp>

#include <map>

namespace HostCore {

namespace {

// Built on the first call, so sections can register from static initialisers of other files in
// whatever order those run. The map's sorting by name sets the order of saving and loading.
std::map<std::string, ProjectSection>& Sections() {
  static std::map<std::string, ProjectSection> sections;
  return sections;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

void RegisterProjectSection(ProjectSection section) { Sections()[section.name] = std::move(section); }

std::string SaveProject() {
  // Keeps insertion order, so format and version stand ahead of the sections; the plain json type
  // would sort the keys.
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["format"] = "selvo-project";
  document["version"] = 1;
  for (auto& [name, section] : Sections())
    document[name] = std::move(*section.save());
  return document.dump(2) + "\n";
}

namespace {

// An object would fall to "a number" too; LoadProject calls this after ruling objects out.
const char* JsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::boolean: return "true or false";
    case nlohmann::json::value_t::null: return "null";
    default: return "a number";
  }
}

void LoadSections(const nlohmann::json& document) {
  ProjectValue top(document, "");  // members of the document are named by their key alone
  std::string format = top.Has("format") ? top["format"].Text() : "";
  if (format != "selvo-project")
    throw ProjectRefusal("format", "the project file has no \"format\": \"selvo-project\"");
  // A document without a version is read as version 1.
  if (top.Has("version") && top["version"].IntIn(INT32_MIN, INT32_MAX) != 1)
    top["version"].Refuse("version " + document["version"].dump() + " is not known to this host (it reads version 1)");
  auto& sections = Sections();
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "format" && it.key() != "version" && sections.count(it.key()) == 0)
      throw ProjectRefusal(it.key(), "unknown section \"" + it.key() + "\"");
  // ProjectValue keeps a pointer to its value, so the null for absent sections needs a lasting
  // address.
  static const nlohmann::json absent;
  for (auto& [name, section] : sections)
    section.load(ProjectValue(document.contains(name) ? document[name] : absent, name));
  // A second pass, since a section may refer to one that loads after it in name order.
  for (auto& [name, section] : sections)
    if (section.check)
      section.check();
}

}  // namespace

bool LoadProject(const std::string& text, std::string& error) {
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    error = "the project file is not a JSON document";
    return false;
  }
  if (!document.is_object()) {
    error = std::string("the project file is a JSON document but holds ") + JsonKind(document) +
            ", not an object";
    return false;
  }
  try {
    LoadSections(document);
    return true;
  } catch (const ProjectRefusal& refusal) {
    error = refusal.what();
  } catch (const nlohmann::json::exception& e) {
    error = std::string("the project file is malformed: ") + e.what();
  } catch (const std::bad_alloc&) {
    error = "there is not enough memory to load the project";
  } catch (const std::exception& e) {
    error = std::string("the project file cannot be loaded: ") + e.what();
  }
  // Nothing half loaded stays: every section goes back to a new project's state.
  for (auto& [name, section] : Sections()) {
    // One section's failure must neither stop the others' reset nor replace the error already set.
    try {
      section.load(ProjectValue(nlohmann::json(), name));
    } catch (...) {
    }
  }
  return false;
}

std::string EncodeBase64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Without the uint8_t casts a negative char would sign-extend and overwrite its neighbours'
    // bits.
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out.push_back(kBase64[(v >> s) & 63]);
  }
  if (i < bytes.size()) {
    // One byte left gives two characters and "==", two give three and "=". For "M" (77) the
    // sextets are 19 and 16: "TQ==".
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint8_t(bytes[i + 1]) << 8;
    out.push_back(kBase64[(v >> 18) & 63]);
    out.push_back(kBase64[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Empty text decodes to no bytes and succeeds. After false, bytes may hold the groups decoded
// before the bad one.
bool DecodeBase64(const std::string& text, std::string& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0)
    return false;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts just in the last two places of the last group; the next test refuses a
      // character that follows it.
      if (c == '=' && i + 4 == text.size() && k >= 2) { v[k] = 0; ++pad; continue; }
      if (pad > 0 || (v[k] = value(c)) < 0) return false;
    }
    uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    bytes.push_back(static_cast<char>(n >> 16));
    if (pad < 2) bytes.push_back(static_cast<char>((n >> 8) & 0xFF));
    if (pad < 1) bytes.push_back(static_cast<char>(n & 0xFF));
  }
  return true;
}

}  // namespace HostCore
