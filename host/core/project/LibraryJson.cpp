// The library's part descriptions and parameter lists in their JSON form, as the library folders, the
// add-ons' embedded files and the project document hold them (the form is described in Library.h).
#include "host/core/project/LibraryJson.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/library/Library.h"
#include "host/core/project/Project.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

namespace {

// The position of a name is its type code: "length" stands for 2 and "title" for 15. Both lookups
// below rely on this, so a name added or moved here must keep in step with API_AddParID.
constexpr const char* kTypeNames[] = {"undef",    "integer", "length",   "angle",   "real",    "lightswitch",
                                      "rgb",      "intensity", "linetype", "material", "fill",  "pen",
                                      "string",   "boolean", "separator", "title"};
constexpr int32_t kTypeCount = static_cast<int32_t>(sizeof(kTypeNames) / sizeof(kTypeNames[0]));

bool TypeFromName(const std::string& name, API_AddParID& type) {
  // The search starts at 1, so "undef" is refused in a description although TypeName can write it.
  for (int32_t code = 1; code < kTypeCount; ++code)
    if (name == kTypeNames[code]) {
      type = static_cast<API_AddParID>(code);
      return true;
    }
  return false;
}

// A code outside the table, negative ones included, comes out as its decimal digits instead of
// indexing past the names.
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
  // Only a NUL closes a cell, so units after the last NUL are dropped, as are cells beyond the
  // dimensions. With 3 x 1 cells, the units a b NUL NUL c NUL give "ab", "" and "c".
  for (std::size_t i = 0; i < count && static_cast<int32_t>(texts.size()) < cells; ++i)
    if (units[i] == u'\0') {
      texts.push_back(Utf8(units + start, i - start));
      start = i + 1;
    }
  // Pads the list to exactly dim1 x dim2 texts, the number FillRecord demands when the list is
  // read back.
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
  // The limit counts the bytes of the converted name, not those of the UTF-8 text in the entry,
  // because the converted bytes are what the record stores.
  std::string name = GS::UniString::FromUtf8(entry["name"].get<std::string>()).ToCStr();
  // Set before the checks so that every later message names the parameter, including the one
  // ParametersFromJson appends after an exception. It stays in `error` on success too, so callers
  // must go by the return value and not by an empty text.
  error = "parameter \"" + entry["name"].get<std::string>() + "\": ";
  if (name.empty() || name.size() >= static_cast<std::size_t>(API_AddParNameLen)) {
    error += "the name must have 1 to 31 bytes";
    return false;
  }
  // One byte more than the name copies its terminating NUL; the length check above has kept room
  // for it.
  std::memcpy(par.name, name.c_str(), name.size() + 1);
  if (!entry.contains("type") || !entry["type"].is_string() || !TypeFromName(entry["type"].get<std::string>(), par.typeID)) {
    error += "unknown type";
    return false;
  }
  // The kind of this field is not tested first: anything but text makes get throw, which
  // ParametersFromJson catches. The length is counted in UTF-16 units, with one kept for the NUL.
  if (entry.contains("description")) {
    std::u16string description = Utf16(entry["description"].get<std::string>());
    if (description.size() >= static_cast<std::size_t>(API_AddParDescLen)) {
      error += "the description is too long";
      return false;
    }
    std::memcpy(par.uDescname, description.c_str(), (description.size() + 1) * sizeof(char16_t));
  }
  // Missing flags count as 0, which is why ParametersToJson may leave them out.
  par.flags = entry.value("flags", 0);
  bool isText = par.typeID == API_ParT_CString;
  // Read in place: a table's cells are not copied.
  static const nlohmann::json kNoValue;
  const auto held = entry.find("value");
  // A missing value is treated as null. Both branches name an existing constant object, so the
  // reference binds to it without a copy; a temporary in the second branch would force one.
  const nlohmann::json& value = held != entry.end() ? *held : kNoValue;

  // Without "dim" the value lies in the record itself: a text in uStr or a number in real. With
  // "dim" it lies in a separate handle.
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
      // Every kind but text shares this one double, also "boolean": such a parameter is written 1
      // or 0, because a JSON true is not a number and is refused below.
      par.value.real = value.get<double>();
    } else if (!value.is_null() || (par.typeID != API_ParT_Separator && par.typeID != API_ParT_Title)) {
      // Only separators and titles may go without a number; their value then stays zero from the
      // cleared block.
      error += "a numeric parameter needs a number";
      return false;
    }
    return true;
  }

  const nlohmann::json& dim = entry["dim"];
  // The list and its size are tested before the elements are looked at, so a short or scalar "dim"
  // is refused without being indexed.
  if (!dim.is_array() || dim.size() != 2 || !dim[0].is_number_integer() || !dim[1].is_number_integer() ||
      dim[0].get<int32_t>() <= 0 || dim[1].get<int32_t>() <= 0) {
    error += "\"dim\" must be two positive numbers";
    return false;
  }
  // From here until the cells are allocated the record has dimensions but no handle.
  // ParametersFromJson relies on the null handle to spot this and set the dimensions back to 0.
  par.dim1 = dim[0].get<int32_t>();
  par.dim2 = dim[1].get<int32_t>();
  // The cells form one flat list, not nested rows: "dim" [2, 3] needs exactly 6 values.
  std::size_t cells = static_cast<std::size_t>(par.dim1) * static_cast<std::size_t>(par.dim2);
  if (!value.is_array() || value.size() != cells) {
    error += "an array needs dim1 x dim2 values";
    return false;
  }
  if (isText) {
    // All cells go into one block, each closed by a NUL, which is the layout TextCells splits
    // again. ["ab", "c"] becomes a b NUL c NUL: 5 units, 10 bytes.
    std::u16string units;
    for (const nlohmann::json& cell : value) {
      if (!cell.is_string()) {
        error += "a text array holds texts";
        return false;
      }
      units += Utf16(cell.get<std::string>());
      units.push_back(u'\0');
    }
    // The block is not cleared, since the copy below fills it to the last byte.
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
    // Checked cell by cell after the allocation, so a bad cell leaves a partly filled handle in
    // the record, which goes when the caller disposes the list.
    if (!value[i].is_number()) {
      error += "a numeric array holds numbers";
      return false;
    }
    numbers[i] = value[i].get<double>();
  }
  return true;
}

}  // namespace

// Writes the records in their order, in the form FillRecord reads. The index is not written
// because ParametersFromJson numbers the records by position. An empty description and zero flags
// are left out, since a missing field reads back as the same.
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
      // nlohmann makes a list from two plain numbers; braces become an object only when every
      // element is a pair that starts with a string.
      entry["dim"] = {par.dim1, par.dim2};
      nlohmann::json cells = nlohmann::json::array();
      if (isText) {
        for (const std::string& text : TextCells(par))
          cells.push_back(text);
      } else {
        std::size_t count = static_cast<std::size_t>(par.dim1) * static_cast<std::size_t>(par.dim2);
        // The handle may hold fewer cells than the dimensions say. The missing ones are written as
        // 0.0, so that the list still has dim1 x dim2 values: a 2 x 3 array with a 32-byte handle
        // gives 4 stored numbers and two zeros.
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

// Builds one cleared block of records, all or nothing: a single bad entry gives null. The caller
// owns the returned handle and releases it with DisposeParameters.
GSHandle ParametersFromJson(const nlohmann::json& list, std::string& error) {
  if (!list.is_array()) {
    error = "\"parameters\" must be a list";
    return nullptr;
  }
  // The clearing matters: FillRecord writes only the fields an entry has, and the cleanup below
  // tells by a null array handle that no cells were made.
  GSHandle params = BMAllocateHandle(static_cast<GSSize>(list.size() * sizeof(API_AddParType)), ALLCLEAR, 0);
  if (params == nullptr) {
    error = "out of memory";
    return nullptr;
  }
  API_AddParType* records = API_AddParRecords(params);
  for (std::size_t i = 0; i < list.size(); ++i) {
    records[i].index = static_cast<int32_t>(i);
    bool filled = false;
    // Caught for each entry here and not further out, because the block and the cells made so far
    // must still be disposed. The text is appended to the prefix FillRecord has already set.
    try {
      filled = FillRecord(list[i], records[i], error);
    } catch (const nlohmann::json::exception&) {
      error += "a field has the wrong kind of value";
    }
    if (!filled) {
      // A record that failed half way may hold dimensions without cells: keep dispose from reading them.
      if (records[i].value.array == nullptr)
        records[i].dim1 = records[i].dim2 = 0;
      // The records after the failed one are still zero, so the block can be disposed as a whole.
      DisposeParameters(params);
      return nullptr;
    }
  }
  return params;
}

GSHandle ParametersFromValue(const JsonValue& list, std::string& error) { return ParametersFromJson(*list, error); }

std::string ParametersText(GSConstHandle params) { return ParametersToJson(params).dump(); }

// Builds the parameters once only to check them and then drops the handle. What the caller gets is
// the parsed JSON as it stood in the text, and `list` is assigned only after the check has passed.
bool ParametersFromText(const std::string& text, JsonValue& list) {
  // With the last argument false, nlohmann does not throw on bad text but returns a discarded
  // value, tested below.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  std::string error;
  GSHandle check = parsed.is_discarded() ? nullptr : ParametersFromJson(parsed, error);
  if (check == nullptr)
    return false;
  DisposeParameters(check);
  list = std::move(parsed);
  return true;
}

namespace LibraryStore {

namespace {

// The position is again the type code, "window" being 1. Entry 0 only fills the place of code 0,
// and PartFromJson skips it. Pictures have no place in this table and are mapped by hand in both
// directions.
constexpr const char* kPartTypes[] = {"", "window", "door", "text", "object", "lamp", "zone", "label"};
constexpr const char* kPictureType = "picture";

// Decides whether a section is written as readable "text" or as base64 "data". Any byte from 0x7F
// up means base64, because nlohmann's dump throws on strings that are not valid UTF-8. An empty
// section counts as plain.
bool IsPlainText(const std::string& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) {
    // Plain char may be signed; without the cast a byte such as 0xE9 could compare as a negative
    // number.
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 0x20 && u < 0x7F) || c == '\n' || c == '\r' || c == '\t';
  });
}


// A number of the symbol's item within [lo, hi]; false with `error` otherwise.
bool SymbolNumber(const nlohmann::json& j, const char* key, double lo, double hi, double& value, std::string& error) {
  // A missing key is no error and leaves `value` alone, so the caller must set the default before
  // the call. Both bounds are allowed values.
  if (!j.contains(key))
    return true;
  if (!j[key].is_number() || j[key].get<double>() < lo || j[key].get<double>() > hi) {
    error = std::string("symbol: \"") + key + "\" must be a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  value = j[key].get<double>();
  return true;
}

// Reads a flat list x1, y1, x2, y2 and so on, of exactly `count` points: for 2 points [0, 0, 3, 4]
// gives (0, 0) and (3, 4). All numbers are checked before the first is appended, so a refused list
// adds nothing.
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
  // On failure the list keeps the items read before the bad one, so it is only of use after true.
  symbol.clear();
  if (!j.is_array()) {
    error = "symbol: not a list";
    return false;
  }
  for (const nlohmann::json& item : j) {
    StoredPrimitive p;
    // The size test refuses any further key beside "hotspot", and likewise beside "line" below; a
    // text has its own list of keys.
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
        // A misspelt optional key is reported here; otherwise the text would quietly take the
        // default value.
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) == std::end(known)) {
          error = "symbol: unknown text key \"" + key + "\"";
          return false;
        }
      }
      if (!item.contains("at") || !SymbolPoints(item["at"], 1, p.coords)) {
        error = "symbol: a text needs \"at\": [x, y]";
        return false;
      }
      // The limit of 255 applies to the bytes after conversion, not to the UTF-8 text of the
      // description.
      std::string text = GS::UniString::FromUtf8(item["text"].get<std::string>()).ToCStr();
      if (text.size() > 255) {
        error = "symbol: a text has at most 255 characters";
        return false;
      }
      p.text = text;
      // SymbolNumber writes only doubles, so these hold the defaults and are narrowed once all are
      // checked. The defaults of size and width come from StoredPrimitive.
      double pen = 1, font = 1, face = 0, just = 0, anchor = 1;
      // The chain stops at the first number out of range, so `error` names that key.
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
      // "row" counts whole rows from 1, so 2.5 is refused here and not cut to 2 by the cast below.
      if (row != std::floor(row)) {
        error = "symbol: \"row\" must be a whole number";
        return false;
      }
      p.row = static_cast<int32_t>(row);
      // The ranges checked above all fit int16_t. The cast cuts a fraction, so a pen of 2.7
      // becomes 2.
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

}  // namespace

// Fills `part` field by field while checking, so after false it may be half changed and must not
// be used. Optional fields take their defaults here, and PartToJson leaves several out on the
// strength of that.
bool PartFromJson(const ProjectValue& description, const std::string& fileName, Part& part, std::string& error) {
  const nlohmann::json& j = description.Json();
  try {
    if (!j.is_object()) {
      error = "not a JSON object";
      return false;
    }
    part.fileName = j.value("file", fileName);
    // The name defaults to the file name up to its last dot: "a.b.json" gives "a.b". Without a
    // dot, rfind returns npos and substr keeps the whole name.
    std::string stem = part.fileName.substr(0, part.fileName.rfind('.'));
    part.name = j.value("name", stem);
    if (part.name.empty() || GS::UniString::FromUtf8(part.name).GetLength() >= API_LibPartNameLen) {
      error = "the name must have 1 to 127 characters";
      return false;
    }
    std::string type = j.value("type", "object");
    auto found = std::find(std::begin(kPartTypes) + 1, std::end(kPartTypes), type);
    // Pictures must be tested before the search result, because "picture" is not in the table and
    // would be refused as unknown.
    if (type == kPictureType) {
      part.type = API_LibType_Picture;
    } else if (found == std::end(kPartTypes)) {
      error = "unknown part type \"" + type + "\"";
      return false;
    } else {
      // The distance from the start of the table is the type code: "object" is found at position
      // 4.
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
    // A trial build that only checks the list; the part keeps the JSON, and the handle is dropped
    // at once.
    GSHandle check = ParametersFromJson((*part.parameters), error);
    if (check == nullptr)
      return false;
    DisposeParameters(check);
    part.sections.clear();
    for (const nlohmann::json& s : j.value("sections", nlohmann::json::array())) {
      Section section;
      // Unlike value, at throws when the key is missing, so a section without a type ends in the
      // catch below.
      section.type = s.at("type").get<std::string>();
      if (section.type.size() != 4) {
        error = "a section type has four characters";
        return false;
      }
      section.subIdent = s.value("subIdent", 0);
      // "data" wins when both are given; a section with neither is read as empty.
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
    // In both cases the parameter section ends up without bytes: its content is held in
    // part.parameters, and a second copy here could disagree with it.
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
      // The symbol is kept twice: the parsed items, and the JSON as given, which PartToJson writes
      // back. The JSON is stored only after the items were read without error.
      part.symbolJson = j["symbol"];
    }
  } catch (const nlohmann::json::exception& e) {
    // Lands here for a missing section type and for fields of the wrong kind, such as a number
    // given as "name".
    error = e.what();
    return false;
  }
  return true;
}

JsonValue PartToJson(const Part& part) {
  nlohmann::json j;
  j["file"] = part.fileName;
  j["name"] = part.name;
  // The picture test comes first because kPartTypes has no entry for that type and must not be
  // indexed with it.
  j["type"] = part.type == API_LibType_Picture ? kPictureType : kPartTypes[part.type];
  j["identity"] = part.identity;
  j["subtype"] = part.subtype;
  j["A"] = part.a;
  j["B"] = part.b;
  // Flags that are false and numbers that are 0 are left out from here on; PartFromJson reads
  // their absence as the same values.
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
      // The parameter section is written only as a place marker, without content, and only when it
      // is not first, since the reader puts a missing one in front. Sections X, parameters, Y keep
      // all three entries; parameters, X writes X alone.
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
  // These bytes are base64 in every case, with no plain text form as sections have.
  if (!part.descriptions.empty())
    j["descriptions"] = EncodeBase64(part.descriptions);
  if (!(*part.symbolJson).is_null())
    j["symbol"] = (*part.symbolJson);
  return JsonValue(std::move(j));
}

}  // namespace LibraryStore

}  // namespace HostCore
