// Parameter handles: freeing, copying, and the JSON form in which part descriptions and the project
// file hold them.
#include <cstring>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/library/Library.h"
#include "host/gsroot/UniString.h"
#include "host/core/project/LibraryJson.h"

namespace HostCore {

namespace {

constexpr const char* kTypeNames[] = {"undef",    "integer", "length",   "angle",   "real",    "lightswitch",
                                      "rgb",      "intensity", "linetype", "material", "fill",  "pen",
                                      "string",   "boolean", "separator", "title"};
constexpr int32_t kTypeCount = static_cast<int32_t>(sizeof(kTypeNames) / sizeof(kTypeNames[0]));

bool TypeFromName(const std::string& name, API_AddParID& type) {
  for (int32_t code = 1; code < kTypeCount; ++code)
    if (name == kTypeNames[code]) {
      type = static_cast<API_AddParID>(code);
      return true;
    }
  return false;
}

std::string TypeName(API_AddParID type) {
  return type >= 0 && type < kTypeCount ? kTypeNames[type] : std::to_string(static_cast<int32_t>(type));
}

std::u16string Utf16(const std::string& utf8) { return GS::UniString::FromUtf8(utf8).Units(); }
std::string Utf8(const char16_t* units, std::size_t length) { return GS::UniString(units, static_cast<uint32_t>(length)).ToUtf8(); }

// The cells of a text array: its units split at each NUL (missing cells are empty).
std::vector<std::string> TextCells(const API_AddParType& par) {
  int32_t cells = par.dim1 * par.dim2;
  std::vector<std::string> texts;
  const char16_t* units = par.value.array != nullptr ? reinterpret_cast<const char16_t*>(*par.value.array) : nullptr;
  std::size_t count = par.value.array != nullptr ? BMGetHandleSize(par.value.array) / sizeof(char16_t) : 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < count && static_cast<int32_t>(texts.size()) < cells; ++i)
    if (units[i] == u'\0') {
      texts.push_back(Utf8(units + start, i - start));
      start = i + 1;
    }
  texts.resize(cells > 0 ? cells : 0);
  return texts;
}

// Fills one record from its description; false with `error` when the entry is malformed or memory
// cannot be had (an array handle already made stays in the record for the caller to free).
bool FillRecord(const nlohmann::json& entry, API_AddParType& par, std::string& error) {
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
    error = "a parameter without a name";
    return false;
  }
  std::string name = GS::UniString::FromUtf8(entry["name"].get<std::string>()).ToCStr();
  error = "parameter \"" + entry["name"].get<std::string>() + "\": ";
  if (name.empty() || name.size() >= static_cast<std::size_t>(API_AddParNameLen)) {
    error += "the name must have 1 to 31 bytes";
    return false;
  }
  std::memcpy(par.name, name.c_str(), name.size() + 1);
  if (!entry.contains("type") || !entry["type"].is_string() || !TypeFromName(entry["type"].get<std::string>(), par.typeID)) {
    error += "unknown type";
    return false;
  }
  if (entry.contains("description")) {
    std::u16string description = Utf16(entry["description"].get<std::string>());
    if (description.size() >= static_cast<std::size_t>(API_AddParDescLen)) {
      error += "the description is too long";
      return false;
    }
    std::memcpy(par.uDescname, description.c_str(), (description.size() + 1) * sizeof(char16_t));
  }
  par.flags = entry.value("flags", 0);
  bool isText = par.typeID == API_ParT_CString;
  const nlohmann::json value = entry.value("value", nlohmann::json());

  if (!entry.contains("dim")) {
    if (isText) {
      if (!value.is_string()) {
        error += "a text parameter needs a text value";
        return false;
      }
      std::u16string text = Utf16(value.get<std::string>());
      if (text.size() >= static_cast<std::size_t>(API_AddParStrLen)) {
        error += "the text is longer than 255 characters";
        return false;
      }
      std::memcpy(par.value.uStr, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    } else if (value.is_number()) {
      par.value.real = value.get<double>();
    } else if (!value.is_null() || (par.typeID != API_ParT_Separator && par.typeID != API_ParT_Title)) {
      error += "a numeric parameter needs a number";
      return false;
    }
    return true;
  }

  const nlohmann::json& dim = entry["dim"];
  if (!dim.is_array() || dim.size() != 2 || !dim[0].is_number_integer() || !dim[1].is_number_integer() ||
      dim[0].get<int32_t>() <= 0 || dim[1].get<int32_t>() <= 0) {
    error += "\"dim\" must be two positive numbers";
    return false;
  }
  par.dim1 = dim[0].get<int32_t>();
  par.dim2 = dim[1].get<int32_t>();
  std::size_t cells = static_cast<std::size_t>(par.dim1) * static_cast<std::size_t>(par.dim2);
  if (!value.is_array() || value.size() != cells) {
    error += "an array needs dim1 x dim2 values";
    return false;
  }
  if (isText) {
    std::u16string units;
    for (const nlohmann::json& cell : value) {
      if (!cell.is_string()) {
        error += "a text array holds texts";
        return false;
      }
      units += Utf16(cell.get<std::string>());
      units.push_back(u'\0');
    }
    par.value.array = BMAllocateHandle(static_cast<GSSize>(units.size() * sizeof(char16_t)), 0, 0);
    if (par.value.array == nullptr) {
      error += "out of memory";
      return false;
    }
    std::memcpy(*par.value.array, units.data(), units.size() * sizeof(char16_t));
    return true;
  }
  par.value.array = BMAllocateHandle(static_cast<GSSize>(cells * sizeof(double)), ALLCLEAR, 0);
  if (par.value.array == nullptr) {
    error += "out of memory";
    return false;
  }
  double* numbers = reinterpret_cast<double*>(*par.value.array);
  for (std::size_t i = 0; i < cells; ++i) {
    if (!value[i].is_number()) {
      error += "a numeric array holds numbers";
      return false;
    }
    numbers[i] = value[i].get<double>();
  }
  return true;
}

}  // namespace

void DisposeParameters(GSHandle& params) {
  if (params == nullptr)
    return;
  API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0, n = API_AddParCount(params); i < n; ++i)
    if (API_AddParIsArray(records[i]))
      BMKillHandle(&records[i].value.array);
  BMKillHandle(&params);
}

GSHandle DuplicateParameters(GSConstHandle params) {
  if (params == nullptr)
    return nullptr;
  GSSize size = BMGetHandleSize(params);
  GSHandle copy = BMAllocateHandle(size, 0, 0);
  if (copy == nullptr)
    return nullptr;
  std::memcpy(*copy, *params, static_cast<std::size_t>(size));
  API_AddParType* records = API_AddParRecords(copy);
  int32_t n = API_AddParCount(copy);
  for (int32_t i = 0; i < n; ++i) {
    if (!API_AddParIsArray(records[i]) || records[i].value.array == nullptr)
      continue;
    GSHandle source = records[i].value.array;
    GSSize cells = BMGetHandleSize(source);
    GSHandle cellsCopy = BMAllocateHandle(cells, 0, 0);
    if (cellsCopy == nullptr) {
      // The records from here on still point at the source's arrays: forget them before freeing.
      for (int32_t j = i; j < n; ++j)
        if (API_AddParIsArray(records[j]))
          records[j].value.array = nullptr;
      DisposeParameters(copy);
      return nullptr;
    }
    std::memcpy(*cellsCopy, *source, static_cast<std::size_t>(cells));
    records[i].value.array = cellsCopy;
  }
  return copy;
}

nlohmann::json ParametersToJson(GSConstHandle params) {
  nlohmann::json list = nlohmann::json::array();
  const API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0, n = API_AddParCount(params); i < n; ++i) {
    const API_AddParType& par = records[i];
    nlohmann::json entry;
    entry["name"] = GS::UniString(par.name).ToUtf8();
    entry["type"] = TypeName(par.typeID);
    if (par.uDescname[0] != u'\0')
      entry["description"] = Utf8(par.uDescname, std::char_traits<char16_t>::length(par.uDescname));
    if (par.flags != 0)
      entry["flags"] = par.flags;
    bool isText = par.typeID == API_ParT_CString;
    if (!API_AddParIsArray(par)) {
      if (isText)
        entry["value"] = Utf8(par.value.uStr, std::char_traits<char16_t>::length(par.value.uStr));
      else
        entry["value"] = par.value.real;
    } else {
      entry["dim"] = {par.dim1, par.dim2};
      nlohmann::json cells = nlohmann::json::array();
      if (isText) {
        for (const std::string& text : TextCells(par))
          cells.push_back(text);
      } else {
        std::size_t count = static_cast<std::size_t>(par.dim1) * static_cast<std::size_t>(par.dim2);
        std::size_t held = par.value.array != nullptr ? BMGetHandleSize(par.value.array) / sizeof(double) : 0;
        const double* numbers = held > 0 ? reinterpret_cast<const double*>(*par.value.array) : nullptr;
        for (std::size_t k = 0; k < count; ++k)
          cells.push_back(k < held ? numbers[k] : 0.0);
      }
      entry["value"] = cells;
    }
    list.push_back(entry);
  }
  return list;
}

GSHandle ParametersFromJson(const nlohmann::json& list, std::string& error) {
  if (!list.is_array()) {
    error = "\"parameters\" must be a list";
    return nullptr;
  }
  GSHandle params = BMAllocateHandle(static_cast<GSSize>(list.size() * sizeof(API_AddParType)), ALLCLEAR, 0);
  if (params == nullptr) {
    error = "out of memory";
    return nullptr;
  }
  API_AddParType* records = API_AddParRecords(params);
  for (std::size_t i = 0; i < list.size(); ++i) {
    records[i].index = static_cast<int32_t>(i);
    bool filled = false;
    try {
      filled = FillRecord(list[i], records[i], error);
    } catch (const nlohmann::json::exception&) {
      error += "a field has the wrong kind of value";
    }
    if (!filled) {
      // A record that failed half way may hold dimensions without cells: keep dispose from reading them.
      if (records[i].value.array == nullptr)
        records[i].dim1 = records[i].dim2 = 0;
      DisposeParameters(params);
      return nullptr;
    }
  }
  return params;
}

}  // namespace HostCore
