// The library: folders of parts read from their descriptions, the project's library section, and the
// operations that search parts and hand out their parameters.
#include <algorithm>

#include <nlohmann/json.hpp>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/project/Project.h"
#include "host/gsroot/ResourceManager.h"
#include "host/core/project/ProjectReader.h"
#include "host/gsroot/CodePage.h"
#include "host/gsroot/UniString.h"
#include "host/io/Location.h"
#include "host/io/WholeFile.h"
#include "host/core/project/LibraryJson.h"

namespace HostCore {

namespace LibraryStore {

Library& TheLibrary() {
  static Library library;
  return library;
}

constexpr const char* kPartTypes[] = {"", "window", "door", "text", "object", "lamp", "zone", "label"};
constexpr const char* kPictureType = "picture";

std::string Lowered(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered)
    c = CodePage::ToLower(c);
  return lowered;
}

// 8-bit text of a part's name, for the host's case-insensitive comparison.
std::string NameKey(const std::string& utf8) { return Lowered(GS::UniString::FromUtf8(utf8).ToCStr()); }

bool IsPlainText(const std::string& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 0x20 && u < 0x7F) || c == '\n' || c == '\r' || c == '\t';
  });
}

// A number of the symbol's item within [lo, hi]; false with `error` otherwise.
bool SymbolNumber(const nlohmann::json& j, const char* key, double lo, double hi, double& value, std::string& error) {
  if (!j.contains(key))
    return true;
  if (!j[key].is_number() || j[key].get<double>() < lo || j[key].get<double>() > hi) {
    error = std::string("symbol: \"") + key + "\" must be a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  value = j[key].get<double>();
  return true;
}

bool SymbolPoints(const nlohmann::json& j, std::size_t count, std::vector<API_Coord>& coords) {
  if (!j.is_array() || j.size() != 2 * count)
    return false;
  for (const nlohmann::json& v : j)
    if (!v.is_number() || !std::isfinite(v.get<double>()))
      return false;
  for (std::size_t i = 0; i < count; ++i)
    coords.push_back({j[2 * i].get<double>(), j[2 * i + 1].get<double>()});
  return true;
}

// The fixed 2D symbol of a part: items {"hotspot": [x, y]}, {"line": [x1, y1, x2, y2]} and
// {"text": "...", "at": [x, y], "size", "pen", "font", "face", "just", "anchor", "width", "param", "row"}.
// A text naming a text parameter ("param", row "row" from 1) shows that row of the placed object's value
// instead, since the stand-in runs no part scripts; "text" is what shows when the object lacks it.
bool SymbolFromJson(const nlohmann::json& j, std::vector<StoredPrimitive>& symbol, std::string& error) {
  symbol.clear();
  if (!j.is_array()) {
    error = "symbol: not a list";
    return false;
  }
  for (const nlohmann::json& item : j) {
    StoredPrimitive p;
    if (item.is_object() && item.contains("hotspot") && item.size() == 1) {
      p.kind = APIPrim::Point;
      if (!SymbolPoints(item["hotspot"], 1, p.coords)) {
        error = "symbol: a hotspot is [x, y]";
        return false;
      }
    } else if (item.is_object() && item.contains("line") && item.size() == 1) {
      p.kind = APIPrim::Line;
      if (!SymbolPoints(item["line"], 2, p.coords)) {
        error = "symbol: a line is [x1, y1, x2, y2]";
        return false;
      }
    } else if (item.is_object() && item.contains("text") && item["text"].is_string()) {
      p.kind = APIPrim::Text;
      for (const auto& entry : item.items()) {
        const std::string& key = entry.key();
        static const char* const known[] = {"text", "at", "size", "pen", "font", "face", "just", "anchor", "width", "param", "row"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) == std::end(known)) {
          error = "symbol: unknown text key \"" + key + "\"";
          return false;
        }
      }
      if (!item.contains("at") || !SymbolPoints(item["at"], 1, p.coords)) {
        error = "symbol: a text needs \"at\": [x, y]";
        return false;
      }
      std::string text = GS::UniString::FromUtf8(item["text"].get<std::string>()).ToCStr();
      if (text.size() > 255) {
        error = "symbol: a text has at most 255 characters";
        return false;
      }
      p.text = text;
      double pen = 1, font = 1, face = 0, just = 0, anchor = 1;
      if (!SymbolNumber(item, "size", 0.01, 1000.0, p.size, error) || !SymbolNumber(item, "pen", 1, 255, pen, error) ||
          !SymbolNumber(item, "font", 1, 32767, font, error) || !SymbolNumber(item, "face", 0, 7, face, error) ||
          !SymbolNumber(item, "just", 0, 2, just, error) || !SymbolNumber(item, "anchor", 1, 9, anchor, error) ||
          !SymbolNumber(item, "width", 0, 100000.0, p.width, error))
        return false;
      if (item.contains("param")) {
        if (!item["param"].is_string() || item["param"].get<std::string>().empty() ||
            item["param"].get<std::string>().size() >= static_cast<std::size_t>(API_AddParNameLen)) {
          error = "symbol: \"param\" must be a parameter name of 1 to 31 characters";
          return false;
        }
        p.param = item["param"].get<std::string>();
      }
      double row = 1;
      if (!SymbolNumber(item, "row", 1, 100000, row, error))
        return false;
      if (row != std::floor(row)) {
        error = "symbol: \"row\" must be a whole number";
        return false;
      }
      p.row = static_cast<int32_t>(row);
      p.pen = static_cast<int16_t>(pen);
      p.font = static_cast<int16_t>(font);
      p.faceBits = static_cast<int16_t>(face);
      p.just = static_cast<int16_t>(just);
      p.anchor = static_cast<int16_t>(anchor);
    } else {
      error = "symbol: an item is a hotspot, a line or a text";
      return false;
    }
    symbol.push_back(std::move(p));
  }
  return true;
}

// Reads one part description; false with `error` when it is malformed.
bool PartFromJson(const nlohmann::json& j, const std::string& fileName, Part& part, std::string& error) {
  try {
    if (!j.is_object()) {
      error = "not a JSON object";
      return false;
    }
    part.fileName = j.value("file", fileName);
    std::string stem = part.fileName.substr(0, part.fileName.rfind('.'));
    part.name = j.value("name", stem);
    if (part.name.empty() || GS::UniString::FromUtf8(part.name).GetLength() >= API_LibPartNameLen) {
      error = "the name must have 1 to 127 characters";
      return false;
    }
    std::string type = j.value("type", "object");
    auto found = std::find(std::begin(kPartTypes) + 1, std::end(kPartTypes), type);
    if (type == kPictureType) {
      part.type = API_LibType_Picture;
    } else if (found == std::end(kPartTypes)) {
      error = "unknown part type \"" + type + "\"";
      return false;
    } else {
      part.type = static_cast<API_LibTypeID>(found - std::begin(kPartTypes));
    }
    part.identity = j.value("identity", "");
    part.subtype = j.value("subtype", "");
    if (part.identity.size() >= static_cast<std::size_t>(API_UniqueIDLen) ||
        part.subtype.size() >= static_cast<std::size_t>(API_UniqueIDLen)) {
      error = "an identity is too long";
      return false;
    }
    part.a = j.value("A", 1.0);
    part.b = j.value("B", 1.0);
    part.missing = j.value("missing", false);
    part.isTemplate = j.value("template", false);
    part.isPlaceable = j.value("placeable", false);
    part.ownerID = j.value("ownerID", 0);
    part.version = j.value("version", int16_t{0});
    part.parameters = j.value("parameters", nlohmann::json::array());
    GSHandle check = ParametersFromJson((*part.parameters), error);
    if (check == nullptr)
      return false;
    DisposeParameters(check);
    part.sections.clear();
    for (const nlohmann::json& s : j.value("sections", nlohmann::json::array())) {
      Section section;
      section.type = s.at("type").get<std::string>();
      if (section.type.size() != 4) {
        error = "a section type has four characters";
        return false;
      }
      section.subIdent = s.value("subIdent", 0);
      if (s.contains("data")) {
        if (!DecodeBase64(s["data"].get<std::string>(), section.bytes)) {
          error = "section " + section.type + ": \"data\" is not base64";
          return false;
        }
      } else {
        section.bytes = s.value("text", "");
      }
      part.sections.push_back(std::move(section));
    }
    // Every part has its parameter section; a description that does not place it lists it first.
    auto params = std::find_if(part.sections.begin(), part.sections.end(),
                               [](const Section& s) { return s.type == kParamSectionType; });
    if (params == part.sections.end())
      part.sections.insert(part.sections.begin(), Section{kParamSectionType, 0, {}});
    else
      params->bytes.clear();
    if (j.contains("descriptions") && !DecodeBase64(j["descriptions"].get<std::string>(), part.descriptions)) {
      error = "\"descriptions\" is not base64";
      return false;
    }
    part.symbolJson = nlohmann::json();
    part.symbol.clear();
    if (j.contains("symbol")) {
      if (!SymbolFromJson(j["symbol"], part.symbol, error))
        return false;
      part.symbolJson = j["symbol"];
    }
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

nlohmann::json PartToJson(const Part& part) {
  nlohmann::json j;
  j["file"] = part.fileName;
  j["name"] = part.name;
  j["type"] = part.type == API_LibType_Picture ? kPictureType : kPartTypes[part.type];
  j["identity"] = part.identity;
  j["subtype"] = part.subtype;
  j["A"] = part.a;
  j["B"] = part.b;
  if (part.missing)
    j["missing"] = true;
  if (part.isTemplate)
    j["template"] = true;
  if (part.isPlaceable)
    j["placeable"] = true;
  if (part.ownerID != 0)
    j["ownerID"] = part.ownerID;
  if (part.version != 0)
    j["version"] = part.version;
  j["parameters"] = (*part.parameters);
  nlohmann::json sections = nlohmann::json::array();
  for (std::size_t i = 0; i < part.sections.size(); ++i) {
    const Section& section = part.sections[i];
    if (section.type == kParamSectionType) {
      if (i > 0)
        sections.push_back({{"type", section.type}, {"subIdent", section.subIdent}});
      continue;
    }
    nlohmann::json s{{"type", section.type}, {"subIdent", section.subIdent}};
    if (IsPlainText(section.bytes))
      s["text"] = section.bytes;
    else
      s["data"] = EncodeBase64(section.bytes);
    sections.push_back(s);
  }
  j["sections"] = sections;
  if (!part.descriptions.empty())
    j["descriptions"] = EncodeBase64(part.descriptions);
  if (!(*part.symbolJson).is_null())
    j["symbol"] = (*part.symbolJson);
  return j;
}

// The library's number for plain data files (the take-off's database texts), found by name and type.
constexpr API_LibTypeID kDataFileType = static_cast<API_LibTypeID>(1);

// The image files of the folder and of every folder below it, as pictures named by their file names
// without the extension, their file names relative to the folder; in path order. A subfolder that
// cannot be read is passed over, as the host passes over what it cannot load.
void ReadPictures(const std::string& path, std::vector<Part>& parts) {
  namespace fs = std::filesystem;
  static const char* const kImageExtensions[] = {".bmp", ".gif", ".jpg", ".jpeg", ".png", ".tif", ".tiff"};
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string extension = Lowered(it->path().extension().string());
    if (it->is_regular_file(ec) &&
        std::find(std::begin(kImageExtensions), std::end(kImageExtensions), extension) != std::end(kImageExtensions))
      files.push_back(fs::relative(it->path(), path, ec));
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    Part part;
    part.fileName = file.generic_string();
    part.name = file.stem().string();
    part.type = API_LibType_Picture;
    part.dataFile = true;
    parts.push_back(std::move(part));
  }
}

// Reads every "*.gsm" description of a folder, in file-name order, takes every "*.txt" file as a
// data-file item named by its file name without the extension, then the pictures (ReadPictures).
bool ReadFolder(const std::string& path, std::vector<Part>& parts, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    error = path + ": not a folder";
    return false;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(path, ec))
    if (entry.is_regular_file() && (entry.path().extension() == ".gsm" || entry.path().extension() == ".txt"))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (file.extension() == ".txt") {
      Part part;
      part.fileName = file.filename().string();
      part.name = file.stem().string();
      part.type = kDataFileType;
      part.dataFile = true;
      parts.push_back(std::move(part));
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    Part part;
    if (j.is_discarded()) {
      error = file.string() + ": not a JSON document";
      return false;
    }
    if (!PartFromJson(j, file.filename().string(), part, error)) {
      error = file.string() + ": " + error;
      return false;
    }
    parts.push_back(std::move(part));
  }
  ReadPictures(path, parts);
  return true;
}

void AppendFolder(const std::string& path, std::vector<Part>&& parts, bool builtIn) {
  Library& library = TheLibrary();
  std::size_t folder = library.folders.size();
  int32_t position = 0;
  for (const Folder& f : library.folders)
    position = std::max(position, f.position + 1);
  library.folders.push_back({path, builtIn, false, position});
  for (Part& part : parts) {
    part.folder = folder;
    library.parts.push_back(std::move(part));
  }
}

Part* MutablePartAt(int32_t index) {
  Library& library = TheLibrary();
  if (index < 1 || index > static_cast<int32_t>(library.parts.size()))
    return nullptr;
  return &library.parts[static_cast<std::size_t>(index - 1)];
}

const Part* PartAt(int32_t index) { return MutablePartAt(index); }

void CopyUnits(const std::string& utf8, char16_t* target, int32_t capacity) {
  std::u16string units = GS::UniString::FromUtf8(utf8).Units();
  units.resize(std::min<std::size_t>(units.size(), static_cast<std::size_t>(capacity - 1)));
  std::memcpy(target, units.c_str(), (units.size() + 1) * sizeof(char16_t));
}

void CopyText(const std::string& text, char* target, int32_t capacity) {
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

void FillRecord(int32_t index, API_LibPart& record) {
  const Part& part = *PartAt(index);
  const Folder& folder = TheLibrary().folders[part.folder];
  record.typeID = part.type;
  record.index = index;
  CopyUnits(part.name, record.docu_UName, API_LibPartNameLen);
  CopyUnits(part.fileName, record.file_UName, API_LibPartNameLen);
  record.missingDef = part.missing;
  record.isTemplate = part.isTemplate;
  record.isPlaceable = part.isPlaceable;
  record.ownerID = part.ownerID;
  record.version = part.version;
  CopyText(part.identity, record.ownUnID, API_UniqueIDLen);
  CopyText(part.subtype, record.parentUnID, API_UniqueIDLen);
  record.location = new IO::Location(IO::Location::FromNative(folder.path + "/" + part.fileName));
}

void ClearLibrary() { TheLibrary() = Library{}; }

nlohmann::json SaveLibrary() {
  const Library& library = TheLibrary();
  nlohmann::json folders = nlohmann::json::array();
  for (std::size_t f = 0; f < library.folders.size(); ++f) {
    if (library.folders[f].builtIn)
      continue;
    nlohmann::json parts = nlohmann::json::array();
    for (const Part& part : library.parts)
      if (part.folder == f)
        parts.push_back(PartToJson(part));
    folders.push_back({{"path", library.folders[f].path}, {"parts", parts}});
  }
  return {{"folders", folders}};
}

// A folder saved with its parts is restored from them; one given by path only (a hand-written project)
// is read from its descriptions.
void LoadLibrary(const nlohmann::json& json) {
  ClearLibrary();
  ProjectValue j(json, "library");
  if (j.IsNull())
    return;
  j.Keys({"folders"});
  ProjectValue folders = j["folders"];
  for (std::size_t f = 0, nf = folders.Size(); f < nf; ++f) {
    ProjectValue folder = folders[f];
    folder.Keys({"path", "parts"});
    std::string path = folder["path"].Text();
    std::vector<Part> parts;
    std::string error;
    if (!folder.Has("parts")) {
      if (!ReadFolder(path, parts, error))
        folder["path"].Refuse(error);
    } else {
      ProjectValue list = folder["parts"];
      for (std::size_t i = 0, n = list.Size(); i < n; ++i) {
        ProjectValue p = list[i];
        // Every key the project's own save writes for a part.
        p.Keys({"file", "name", "type", "identity", "subtype", "A", "B", "missing", "template", "placeable",
                "ownerID", "version", "parameters", "sections", "descriptions", "symbol"});
        Part part;
        if (!PartFromJson(p.Json(), p.TextOr("file", ""), part, error))
          p.Refuse(error);
        p.RealOr("A", 1.0);
        p.RealOr("B", 1.0);
        if (p.Has("sections"))
          for (std::size_t k = 0, ns = p["sections"].Size(); k < ns; ++k)
            p["sections"][k].Keys({"type", "subIdent", "text", "data"});
        parts.push_back(std::move(part));
      }
    }
    AppendFolder(path, std::move(parts));
  }
}

}  // namespace LibraryStore

namespace {
using namespace LibraryStore;
const bool registered = (RegisterProjectSection({"library", SaveLibrary, LoadLibrary}),
                         RegisterSessionReset(ClearLibrary), true);
}  // namespace

using namespace LibraryStore;

bool AddLibraryFolder(const std::string& path, std::string& error) {
  std::vector<Part> parts;
  if (!ReadFolder(path, parts, error))
    return false;
  AppendFolder(path, std::move(parts));
  Journal("library folder added " + path);
  return true;
}

bool AddBuiltInLibrary(const std::string& path, std::string& error) {
  for (const Folder& folder : TheLibrary().folders)
    if (folder.path == path)
      return true;
  std::vector<Part> parts;
  if (!ReadFolder(path, parts, error))
    return false;
  AppendFolder(path, std::move(parts), true);
  Journal("built-in library added " + std::filesystem::path(path).filename().string());
  return true;
}

bool InstallBuiltInLibrary(int32_t module, const std::string& path, std::string& error) {
  if (module == RS::NoModule)
    return true;
  const std::vector<const RS::Resource*> items = RS::Resources("LIBP", module);
  if (items.empty())
    return true;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(path, ec);
  for (const RS::Resource* item : items) {
    const fs::path target = fs::path(path) / fs::path(item->name).filename();
    if (std::string failure = IO::WriteWhole(target.string(), std::string_view(item->data.data(), item->data.size()));
        !failure.empty()) {
      error = failure;
      return false;
    }
  }
  return AddBuiltInLibrary(path, error);
}

int32_t LibraryPartCount() { return static_cast<int32_t>(TheLibrary().parts.size()); }

int32_t FindLibraryPart(const std::string& name) {
  const auto& parts = TheLibrary().parts;
  std::string key = NameKey(name);
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (NameKey(parts[i].name) == key)
      return static_cast<int32_t>(i + 1);
  return 0;
}

void SetLibraryPartMissing(int32_t index, bool missing) {
  if (PartAt(index) != nullptr)
    TheLibrary().parts[static_cast<std::size_t>(index - 1)].missing = missing;
}

GSHandle LibraryPartParameters(int32_t index) {
  const Part* part = PartAt(index);
  if (part == nullptr || part->missing)
    return nullptr;
  std::string error;
  return ParametersFromJson((*part->parameters), error);
}

}  // namespace HostCore

// By identity when the record carries one, else by name (ignoring case) and, when given, type. A part
// listed twice under one name is found at its first place.
HOST_CORE_OPERATION(HostLibPartSearch, (API_LibPart* part)) {
  if (part == nullptr)
    return APIERR_BADPARS;
  const auto& parts = HostCore::LibraryStore::TheLibrary().parts;
  std::string identity(part->ownUnID, strnlen(part->ownUnID, API_UniqueIDLen));
  std::string key = HostCore::LibraryStore::Lowered(
      GS::UniString(part->docu_UName, static_cast<uint32_t>(std::char_traits<char16_t>::length(part->docu_UName))).ToCStr());
  // A part of a folder still listed comes before a missing one of the same name.
  std::size_t missing = parts.size();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    bool match = !identity.empty() ? HostCore::LibraryStore::Lowered(parts[i].identity) == HostCore::LibraryStore::Lowered(identity)
                                   : (!key.empty() && HostCore::LibraryStore::NameKey(parts[i].name) == key &&
                                      (part->typeID == API_LibType_Undef || part->typeID == parts[i].type));
    if (match && parts[i].missing && missing == parts.size())
      missing = i;
    if (match && !parts[i].missing) {
      HostCore::LibraryStore::FillRecord(static_cast<int32_t>(i + 1), *part);
      return NoError;
    }
  }
  if (missing < parts.size()) {
    HostCore::LibraryStore::FillRecord(static_cast<int32_t>(missing + 1), *part);
    return NoError;
  }
  return APIERR_BADID;
}

HOST_CORE_OPERATION(HostLibPartGet, (API_LibPart* part)) {
  if (part == nullptr)
    return APIERR_BADPARS;
  if (HostCore::LibraryStore::PartAt(part->index) == nullptr)
    return APIERR_BADID;
  HostCore::LibraryStore::FillRecord(part->index, *part);
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartGetParams, (int32_t libInd, double* a, double* b, int32_t* addParNum, GSHandle* addPars)) {
  const HostCore::LibraryStore::Part* part = HostCore::LibraryStore::PartAt(libInd);
  if (part == nullptr || part->missing)
    return APIERR_BADID;
  if (addPars != nullptr) {
    std::string error;
    *addPars = HostCore::ParametersFromJson((*part->parameters), error);
    if (*addPars == nullptr)
      return APIERR_MEMFULL;
  }
  if (a != nullptr)
    *a = part->a;
  if (b != nullptr)
    *b = part->b;
  if (addParNum != nullptr)
    *addParNum = static_cast<int32_t>((*part->parameters).size());
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartParamsFree, (GSHandle* addPars)) {
  if (addPars == nullptr)
    return APIERR_BADPARS;
  HostCore::DisposeParameters(*addPars);
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartRequest111, (int32_t* count)) {
  if (count == nullptr)
    return APIERR_BADPARS;
  *count = HostCore::LibraryPartCount();
  return NoError;
}
