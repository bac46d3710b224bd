/*
 * Gathers the state of separately registered sections into one JSON document and hands each
 * section its member back on loading. The sections sit in a map keyed by name, which fixes their
 * order both in the output and in the loading loop. The base64 pair at the end turns binary blocks
 * into text that JSON can hold.
 */
#include "host/core/Project.h"

#include <map>

namespace HostCore {

namespace {

// A function-local static is built on first use, so sections can register during static
// initialisation whatever the order of the source files.
std::map<std::string, ProjectSection>& Sections() {
  static std::map<std::string, ProjectSection> sections;
  return sections;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// A second section with the same name replaces the first.
void RegisterProjectSection(ProjectSection section) { Sections()[section.name] = std::move(section); }

std::string SaveProject() {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["format"] = "selvo-project";
  document["version"] = 1;
  for (auto& [name, section] : Sections())
    document[name] = section.save();
  return document.dump(2) + "\n";
}

bool LoadProject(const std::string& text, std::string& error) {
  // With exceptions switched off, bad text comes back as a discarded value, which is tested next.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = "the project file is not a JSON document";
    return false;
  }
  if (document.value("format", "") != "selvo-project") {
    error = "the project file has no \"format\": \"selvo-project\"";
    return false;
  }
  try {
    for (auto& [name, section] : Sections())
      section.load(document.contains(name) ? document[name] : nlohmann::json());
  } catch (const nlohmann::json::exception& e) {
    error = std::string("the project file is malformed: ") + e.what();
    return false;
  }
  return true;
}

std::string EncodeBase64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out.push_back(kBase64[(v >> s) & 63]);
  }
  // One or two bytes are left over; the missing ones count as zero bits and show as '='. The
  // single byte "A" becomes "QQ==".
  if (i < bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint8_t(bytes[i + 1]) << 8;
    out.push_back(kBase64[(v >> 18) & 63]);
    out.push_back(kBase64[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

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
      // Padding is accepted only in the last two places of the last group, and nothing but padding
      // may follow it, so "QQ=A" is refused.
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
