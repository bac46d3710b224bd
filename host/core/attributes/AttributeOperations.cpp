// Attributes of the project: layers, pens, materials and fonts, their operations, the "SUCC" attribute controls in
// dialogs, and their section of the project file.
#include <algorithm>

#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/project/ProfileDrawings.h"
#include "host/core/project/Project.h"
#include "host/core/project/ProjectReader.h"
#include "host/dg/DGHost.h"

namespace HostCore {

namespace {

using Table = std::vector<std::optional<AttributeEntry>>;  // entry k is index k + 1

// Keyed by attribute type. The map is a function-local static, so it is built on first use, even
// when that use is one of the namespace-scope initialisers below. Indexing it with an unknown type
// adds an empty table for that type. A deleted attribute stays as an empty slot, which keeps the
// index of the others equal to their position plus one.
std::map<int32_t, Table>& Store() {
  static std::map<int32_t, Table> store;
  return store;
}

// A plain palette for a fresh project: pen 1 black, then twelve hues in five shades, then greys.
API_RGBColor DefaultPenColor(int16_t index) {
  if (index <= 1)
    return {0.0, 0.0, 0.0};
  // Pens 2 to 61 take the hues. For pen 15, k is 13, so the hue is number 1 (orange) in the second
  // shade row: 1.0 - 0.2 * 1 = 0.8, giving {0.8, 0.4, 0}.
  const int k = index - 2;
  if (k < 60) {
    static const double hues[12][3] = {{1, 0, 0}, {1, 0.5, 0},   {1, 1, 0}, {0.5, 1, 0}, {0, 1, 0}, {0, 1, 0.5},
                                       {0, 1, 1}, {0, 0.5, 1},   {0, 0, 1}, {0.5, 0, 1}, {1, 0, 1}, {1, 0, 0.5}};
    // Integer division on purpose: k / 12 is the shade row 0 to 4, so the factor falls from 1.0 to
    // 0.2 and stays above black.
    const double shade = 1.0 - 0.2 * (k / 12);
    return {hues[k % 12][0] * shade, hues[k % 12][1] * shade, hues[k % 12][2] * shade};
  }
  // Pens 62 to 255 give 0 to 193 here, so the ramp runs from black at pen 62 to white at pen 255.
  // The remainder keeps a larger index within 0..1 too.
  const double grey = static_cast<double>((k - 60) % 194) / 193.0;
  return {grey, grey, grey};
}

// The materials a fresh project offers, with their surface colours. Our own plain set of 80, so that the
// material indices the add-ons' defaults name (up to 78) exist; the host's own table is not needed.
struct DefaultMaterial {
  const char* name;
  API_RGBColor surface;
};
// The order is part of the data: position k becomes material index k + 1. MaterialsAreDefault
// compares against this table, and a project file without a "materials" section gets it on
// loading, so editing a row also changes what such files show.
constexpr DefaultMaterial kDefaultMaterials[] = {
    {"Generic", {0.80, 0.80, 0.80}},
    {"Oak Parquet", {0.72, 0.53, 0.32}},
    {"Ceramic Tile White", {0.93, 0.93, 0.90}},
    {"Ceramic Tile Grey", {0.60, 0.62, 0.64}},
    {"Marble", {0.90, 0.90, 0.88}},
    {"Granite Dark", {0.30, 0.30, 0.32}},
    {"Concrete", {0.66, 0.66, 0.63}},
    {"Linoleum Green", {0.45, 0.60, 0.45}},
    {"Carpet Blue", {0.30, 0.40, 0.65}},
    {"Gypsum Board", {0.95, 0.95, 0.93}},
    {"Mineral Fibre", {0.88, 0.87, 0.82}},
    {"Aluminium", {0.75, 0.77, 0.80}},
    {"Terracotta", {0.76, 0.40, 0.28}},
    {"Brick Red", {0.62, 0.27, 0.20}},
    {"Brick Yellow", {0.85, 0.74, 0.48}},
    {"Plaster White", {0.96, 0.95, 0.92}},
    {"Plaster Ochre", {0.85, 0.70, 0.42}},
    {"Sandstone", {0.83, 0.73, 0.55}},
    {"Limestone", {0.87, 0.84, 0.75}},
    {"Slate", {0.35, 0.38, 0.42}},
    {"Glass Clear", {0.80, 0.90, 0.92}},
    {"Glass Blue", {0.55, 0.70, 0.85}},
    {"Steel Galvanised", {0.70, 0.72, 0.74}},
    {"Steel Painted Grey", {0.50, 0.52, 0.55}},
    {"Copper", {0.72, 0.45, 0.20}},
    {"Brass", {0.78, 0.65, 0.30}},
    {"Zinc", {0.62, 0.65, 0.67}},
    {"Pine", {0.86, 0.72, 0.50}},
    {"Beech", {0.82, 0.62, 0.42}},
    {"Walnut", {0.40, 0.26, 0.16}},
    {"Cherry", {0.60, 0.32, 0.22}},
    {"Maple", {0.90, 0.78, 0.58}},
    {"Teak", {0.60, 0.42, 0.22}},
    {"Birch Plywood", {0.88, 0.78, 0.60}},
    {"Oriented Strand Board", {0.78, 0.64, 0.40}},
    {"Cork", {0.70, 0.55, 0.38}},
    {"Rubber Black", {0.12, 0.12, 0.12}},
    {"Vinyl Beige", {0.85, 0.78, 0.65}},
    {"Vinyl Grey", {0.62, 0.62, 0.60}},
    {"Epoxy Floor Grey", {0.55, 0.57, 0.58}},
    {"Terrazzo", {0.82, 0.80, 0.76}},
    {"Stoneware Anthracite", {0.25, 0.26, 0.28}},
    {"Stoneware Sand", {0.80, 0.72, 0.58}},
    {"Mosaic Blue", {0.20, 0.45, 0.70}},
    {"Mosaic White", {0.94, 0.95, 0.96}},
    {"Carpet Red", {0.62, 0.18, 0.18}},
    {"Carpet Grey", {0.48, 0.48, 0.50}},
    {"Carpet Green", {0.28, 0.48, 0.30}},
    {"Textile Beige", {0.86, 0.80, 0.68}},
    {"Leather Brown", {0.45, 0.28, 0.18}},
    {"Paint White", {0.97, 0.97, 0.97}},
    {"Paint Light Grey", {0.82, 0.83, 0.84}},
    {"Paint Yellow", {0.95, 0.85, 0.30}},
    {"Paint Red", {0.80, 0.20, 0.18}},
    {"Paint Blue", {0.20, 0.35, 0.70}},
    {"Paint Green", {0.25, 0.60, 0.32}},
    {"Paint Black", {0.08, 0.08, 0.08}},
    {"Acoustic Panel White", {0.94, 0.94, 0.92}},
    {"Acoustic Panel Grey", {0.70, 0.70, 0.70}},
    {"Metal Ceiling Panel White", {0.92, 0.93, 0.94}},
    {"Metal Ceiling Panel Silver", {0.78, 0.80, 0.82}},
    {"Wood Ceiling Panel Light", {0.88, 0.76, 0.56}},
    {"Wood Ceiling Panel Dark", {0.50, 0.34, 0.22}},
    {"Gypsum Ceiling Tile", {0.93, 0.93, 0.90}},
    {"Mineral Ceiling Tile", {0.90, 0.89, 0.85}},
    {"Raised Floor Panel Grey", {0.64, 0.65, 0.66}},
    {"Raised Floor Panel Anthracite", {0.30, 0.31, 0.33}},
    {"Raised Floor Panel Beige", {0.82, 0.76, 0.64}},
    {"Calcium Sulphate Panel", {0.86, 0.85, 0.80}},
    {"Chipboard Panel", {0.80, 0.68, 0.48}},
    {"Steel Pedestal", {0.58, 0.60, 0.62}},
    {"Steel Frame Dark", {0.28, 0.29, 0.31}},
    {"Aluminium Profile", {0.80, 0.81, 0.83}},
    {"Aluminium Anodised", {0.66, 0.68, 0.72}},
    {"Steel Support Grey", {0.55, 0.56, 0.58}},
    {"Steel Support Black", {0.15, 0.15, 0.16}},
    {"Lamp Diffuser White", {0.98, 0.98, 0.96}},
    {"Floor Panel Grey", {0.68, 0.69, 0.70}},
    {"Floor Panel White", {0.92, 0.92, 0.90}},
    {"Ceiling Panel White", {0.95, 0.95, 0.94}},
};

// Appends, so the material table must be empty for the indices to start at 1. Both callers clear
// the store first.
void AddDefaultMaterials() {
  for (const DefaultMaterial& material : kDefaultMaterials)
    SetMaterialColor(AddAttribute(API_MaterialID, material.name), material.surface);
}

// The state of a fresh project. It runs at static initialisation, at a session reset and when a
// project file has no attribute section.
void SetDefaults() {
  Store().clear();
  AddAttribute(API_LayerID, "Default Layer");
  // The pen is added before its colour is set, because SetPenColor refuses an index that has no
  // entry yet. The first pen added gets index 1, so the loop counter and the index agree.
  for (int16_t pen = 1; pen <= 255; ++pen) {
    AddAttribute(API_PenID, "Pen " + std::to_string(pen));
    SetPenColor(pen, DefaultPenColor(pen));
  }
  for (const char* font : {"Arial", "Courier New", "Times New Roman"})
    AddAttribute(API_FontID, font);
  AddDefaultMaterials();
}

// An undone step puts the attributes back as they were (layers it created, names and flags it changed).
const bool defaultsSet = (SetDefaults(), RegisterSessionReset(SetDefaults),
                          ElementDatabase::RegisterUndoable([] {
                            // The restorer owns a copy of the whole store, made when the snapshot
                            // is taken, and assigns all of it back. Any new kind of attribute data
                            // kept in the store is therefore covered without further code.
                            return ElementDatabase::Restorer([copy = Store()] { Store() = copy; });
                          }),
                          true);

// Gives null for a type without a table, an index below 1 or past the end, and a deleted slot, so
// callers need just the one check. It uses find, so asking does not create a table. The pointer
// goes into a vector: do not keep it across AddAttribute, which may move the entries.
AttributeEntry* Entry(int32_t type, int16_t index) {
  auto it = Store().find(type);
  if (it == Store().end() || index < 1 || static_cast<std::size_t>(index) > it->second.size())
    return nullptr;
  std::optional<AttributeEntry>& slot = it->second[static_cast<std::size_t>(index - 1)];
  return slot ? &*slot : nullptr;
}

// Fill attributes: known to the host by their names (the composites' skins name them by index).
constexpr int32_t kFillType = 4;

const char* TypeName(int32_t type) {
  switch (type) {
    case kFillType: return "fill";
    case API_PenID: return "pen";
    case API_LayerID: return "layer";
    case API_FontID: return "font";
    case API_MaterialID: return "material";
    case API_CompWallID: return "composite";
    case API_ProfileID: return "profile";
    default: return "attribute";
  }
}

// The Unicode name wins over the fixed array whenever the caller supplies one, even if it is
// empty.
std::string HeadName(const API_Attr_Head& head) {
  if (head.uniStringNamePtr != nullptr)
    return head.uniStringNamePtr->ToCStr();
  // The length is bounded by the array, so a name that fills it without a terminating zero is
  // still read correctly.
  return std::string(head.name, strnlen(head.name, sizeof head.name));
}

// Cuts the name to the bytes that fit beside the terminating zero. The caller's Unicode string, if
// there is one, receives the same cut text, so the two forms agree.
void PutName(API_Attr_Head& head, const std::string& name) {
  std::size_t length = std::min(name.size(), sizeof head.name - 1);
  std::memcpy(head.name, name.data(), length);
  head.name[length] = '\0';
  if (head.uniStringNamePtr != nullptr)
    *head.uniStringNamePtr = GS::UniString(head.name);
}

void PutRecord(const AttributeEntry& entry, int32_t type, API_Attribute& attribute) {
  // The caller's string pointer must be saved before the record is zeroed and put back afterwards;
  // otherwise PutName would find null and leave the Unicode name unfilled.
  GS::UniString* namePtr = attribute.header.uniStringNamePtr;
  std::memset(&attribute, 0, sizeof attribute);
  attribute.header.typeID = type;
  attribute.header.index = entry.index;
  attribute.header.flags = entry.flags;
  attribute.header.uniStringNamePtr = namePtr;
  PutName(attribute.header, entry.name);
  // Just the field that belongs to the type is filled; the rest of the record stays zero.
  if (type == API_LayerID) attribute.layer.conClassId = entry.value;
  if (type == API_FontID) attribute.font.script = entry.value;
  if (type == API_PenID) attribute.pen.rgb = entry.rgb;
  if (type == API_MaterialID) attribute.material.surfaceRGB = entry.rgb;
  if (type == API_FilledID) std::memcpy(attribute.filled.bitPat, entry.pattern, sizeof entry.pattern);
}

// The fields of the record that a change or creation takes over.
void TakeRecord(const API_Attribute& attribute, AttributeEntry& entry) {
  // Index, readable flag, surface colour, pattern, skins and drawing are not taken over.
  // HostAttributeChange applies this to a copy of the stored entry, so those parts keep their
  // values through a change.
  entry.name = HeadName(attribute.header);
  entry.flags = attribute.header.flags;
  if (attribute.header.typeID == API_LayerID) entry.value = attribute.layer.conClassId;
  if (attribute.header.typeID == API_FontID) entry.value = attribute.font.script;
  if (attribute.header.typeID == API_PenID) entry.rgb = attribute.pen.rgb;
}

// Names are held in the host's 8-bit form and turned into UTF-8 for output, here as in the project
// file.
std::string Describe(int32_t type, const AttributeEntry& entry) {
  return std::string(TypeName(type)) + " " + std::to_string(entry.index) + " \"" +
         GS::UniString(entry.name.c_str()).ToUtf8() + "\" flags " + std::to_string(entry.flags);
}

// --- Project file ---------------------------------------------------------------------------------------

std::string ColorText(const API_RGBColor& rgb) {
  std::string text;
  for (double component : {rgb.f_red, rgb.f_green, rgb.f_blue}) {
    char digits[32];
    // Without a format argument to_chars writes the shortest text that reads back as the same
    // double, whatever the locale. That is what lets a saved colour compare exactly equal after
    // loading. 32 characters are enough for any double in this form.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, component);
    // The space goes before every component but the first, so pen 15 of the default palette has
    // three numbers parted by single spaces, as ParseColor expects.
    text += (text.empty() ? "" : " ") + std::string(digits, end);
  }
  return text;
}

// A pen or surface colour: three components from 0 to 1, as the host keeps them.
bool ColorInRange(const API_RGBColor& rgb) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  for (double c : {rgb.f_red, rgb.f_green, rgb.f_blue})
    if (!(c >= 0.0 && c <= 1.0))
      return false;
  return true;
}

// Reads back what ColorText writes: three numbers and nothing before or after them.
API_RGBColor ParseColor(const ProjectValue& value) {
  const std::string text = value.Text();
  double c[3] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (double& component : c) {
    // One space is skipped before the second and third numbers but not before the first.
    // from_chars does not skip blanks itself, so a leading space or a double space is refused.
    if (at < end && *at == ' ' && &component != c) ++at;
    auto [next, ec] = std::from_chars(at, end, component);
    if (ec != std::errc() || next == at)
      value.Refuse("colour \"" + text + "\" is not three numbers");
    at = next;
  }
  // Anything left after the third number, even a blank, refuses the colour.
  if (at != end)
    value.Refuse("colour \"" + text + "\" is not three numbers");
  API_RGBColor rgb{c[0], c[1], c[2]};
  // from_chars also accepts "inf" and "nan", so the range check is needed even after three
  // successful reads.
  if (!ColorInRange(rgb))
    value.Refuse("colour \"" + text + "\" has a component outside 0..1");
  return rgb;
}

// SaveNamed leaves the pattern out for such a fill. LoadNamed then keeps the pattern a new
// AttributeEntry starts with, so that initial value and this test belong together.
bool SolidPattern(const AttributeEntry& entry) {
  return std::all_of(std::begin(entry.pattern), std::end(entry.pattern), [](uint8_t row) { return row == 0xFF; });
}

std::string PatternText(const AttributeEntry& entry) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t row : entry.pattern) {
    // High half first: a row of 0xA5 becomes "A5", and the eight rows give 16 digits.
    text += digits[row >> 4];
    text += digits[row & 15];
  }
  return text;
}

// The reverse of PatternText; lower-case digits are accepted too. On failure some rows may already
// be overwritten, so the entry must then be discarded.
bool ParsePattern(const std::string& text, AttributeEntry& entry) {
  if (text.size() != 16)
    return false;
  for (std::size_t k = 0; k < 8; ++k) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data() + 2 * k, text.data() + 2 * k + 2, value, 16);
    // Both characters of the pair must be used up. A pair such as "F " parses as 15 but stops
    // after one character, and is refused here.
    if (ec != std::errc() || end != text.data() + 2 * k + 2)
      return false;
    entry.pattern[k] = static_cast<uint8_t>(value);
  }
  return true;
}

// Shared by layers, fonts and fills. Deleted slots are skipped, and since each item carries its
// index, the gaps come back on loading.
JsonValue SaveNamed(int32_t type, bool withValue) {
  JsonValue list = JsonValue::EmptyArray();
  for (const auto& slot : Store()[type]) {
    if (!slot)
      continue;
    JsonValue item = JsonValue::Object({{"index", slot->index},
                                        {"name", GS::UniString(slot->name.c_str()).ToUtf8()},
                                        {"flags", slot->flags}});
    // The one value field means a different thing for each type, so its key differs; LoadNamed
    // must choose the key in the same way.
    if (withValue) item.Set(type == API_LayerID ? "intersectionGroup" : "script", slot->value);
    // Written only when false, which matches the default of true that loading assumes.
    if (!slot->readable) item.Set("readable", false);
    if (type == kFillType && !SolidPattern(*slot)) item.Set("pattern", PatternText(*slot));
    list.Append(std::move(item));
  }
  return list;
}

// Replaces the whole table of the type. Items must come in rising index order, but may leave gaps.
void LoadNamed(int32_t type, const ProjectValue& list) {
  Table& table = Store()[type];
  table.clear();
  const char* valueKey = type == API_LayerID ? "intersectionGroup" : "script";
  std::set<std::string> names;
  for (std::size_t i = 0, n = list.Size(INT16_MAX); i < n; ++i) {
    ProjectValue item = list[i];
    if (type == kFillType)
      item.Keys({"index", "name", "flags", "readable", "pattern"});
    else
      item.Keys({"index", "name", "flags", valueKey, "readable"});
    AttributeEntry entry;
    // The range check comes before the cast, so narrowing to 16 bits cannot change the value.
    entry.index = static_cast<int16_t>(item["index"].IntIn(1, INT16_MAX));
    // The table is as long as the last index read, so one comparison catches both a repeat and a
    // step back. After indices 1 and 4 the size is 4: another 4 or a 3 is refused, while 5 or 9 is
    // accepted.
    if (static_cast<std::size_t>(entry.index) <= table.size())
      item["index"].Refuse(std::string(TypeName(type)) + " indices must rise from 1");
    entry.name = GS::UniString::FromUtf8(item["name"].Text()).ToCStr();
    if (entry.name.empty())
      item["name"].Refuse(std::string("a ") + TypeName(type) + " needs a name");
    // Only layer names must be unique here; the type test comes first, so names of other types
    // never enter the set.
    if (type == API_LayerID && !names.insert(entry.name).second)
      item["name"].Refuse("the layer name \"" + item["name"].Text() + "\" is given twice");
    entry.flags = item.IntOr<int16_t>("flags", 0);
    entry.value = item.IntOr<int32_t>(valueKey, 0);
    entry.readable = item.BoolOr("readable", true);
    if (type == kFillType && item.Has("pattern") && !ParsePattern(item["pattern"].Text(), entry))
      item["pattern"].Refuse("a fill pattern is 16 hexadecimal digits, two per row");
    // Growing to the index fills any gap with empty slots and leaves the new entry's slot last.
    // With one entry read and index 4 next, slots 2 and 3 stay empty and read as deleted
    // attributes.
    table.resize(static_cast<std::size_t>(entry.index));
    table.back() = entry;
  }
}

// Materials are written only when they differ from a fresh project's, so that the files of projects
// that never touch them stay as they were.
bool MaterialsAreDefault() {
  // True only if every slot still matches the built-in table. A deleted material fails this even
  // though the table keeps its length, and so does an added one.
  const Table& table = Store()[API_MaterialID];
  // The lengths must agree before the loop, which uses the same position in both tables.
  if (table.size() != std::size(kDefaultMaterials))
    return false;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const auto& slot = table[k];
    const DefaultMaterial& expected = kDefaultMaterials[k];
    // Exact comparison of the doubles is intended: untouched colours are plain copies of the
    // table's values.
    if (!slot || slot->name != expected.name || slot->flags != 0 || !slot->readable ||
        slot->rgb.f_red != expected.surface.f_red || slot->rgb.f_green != expected.surface.f_green ||
        slot->rgb.f_blue != expected.surface.f_blue)
      return false;
  }
  return true;
}

JsonValue SaveMaterials() {
  JsonValue list = JsonValue::EmptyArray();
  for (const auto& slot : Store()[API_MaterialID]) {
    if (!slot)
      continue;
    JsonValue item = JsonValue::Object({{"index", slot->index},
                                        {"name", GS::UniString(slot->name.c_str()).ToUtf8()},
                                        {"surface", ColorText(slot->rgb)}});
    if (!slot->readable) item.Set("readable", false);
    list.Append(std::move(item));
  }
  return list;
}

// Follows the same index rule as LoadNamed, but each material must also have a surface colour
// within 0..1.
void LoadMaterials(const ProjectValue& list) {
  Table& table = Store()[API_MaterialID];
  table.clear();
  for (std::size_t i = 0, n = list.Size(INT16_MAX); i < n; ++i) {
    ProjectValue item = list[i];
    item.Keys({"index", "name", "surface", "readable"});
    AttributeEntry entry;
    entry.index = static_cast<int16_t>(item["index"].IntIn(1, INT16_MAX));
    if (static_cast<std::size_t>(entry.index) <= table.size())
      item["index"].Refuse("material indices must rise from 1");
    entry.name = GS::UniString::FromUtf8(item["name"].Text()).ToCStr();
    if (entry.name.empty())
      item["name"].Refuse("a material needs a name");
    entry.rgb = ParseColor(item["surface"]);
    entry.readable = item.BoolOr("readable", true);
    table.resize(static_cast<std::size_t>(entry.index));
    table.back() = entry;
  }
}

// Composite structures are written only when the project has some, so that other projects' files stay
// as they were.
JsonValue SaveComposites() {
  JsonValue list = JsonValue::EmptyArray();
  for (const auto& slot : Store()[API_CompWallID]) {
    if (!slot)
      continue;
    JsonValue skins = JsonValue::EmptyArray();
    // The skins are written in their stored order and read back in the same order.
    for (const CompositeSkin& skin : slot->skins)
      skins.Append(JsonValue::Object({{"fill", skin.fill}, {"thickness", skin.thickness}}));
    list.Append(JsonValue::Object(
        {{"index", slot->index}, {"name", GS::UniString(slot->name.c_str()).ToUtf8()}, {"skins", std::move(skins)}}));
  }
  return list;
}

void LoadComposites(const ProjectValue& list) {
  Table& table = Store()[API_CompWallID];
  table.clear();
  for (std::size_t i = 0, n = list.Size(INT16_MAX); i < n; ++i) {
    ProjectValue item = list[i];
    item.Keys({"index", "name", "skins"});
    AttributeEntry entry;
    entry.index = static_cast<int16_t>(item["index"].IntIn(1, INT16_MAX));
    if (static_cast<std::size_t>(entry.index) <= table.size())
      item["index"].Refuse("composite indices must rise from 1");
    entry.name = GS::UniString::FromUtf8(item["name"].Text()).ToCStr();
    ProjectValue skins = item["skins"];
    for (std::size_t k = 0, ns = skins.Size(INT16_MAX); k < ns; ++k) {
      ProjectValue skin = skins[k];
      skin.Keys({"fill", "thickness"});
      // The fill index is checked for range only, and 0 is allowed. LoadSection reads the
      // composites before the fills, so there is no fill table yet to look it up in.
      const auto fill = static_cast<int16_t>(skin["fill"].IntIn(0, INT16_MAX));
      const double thickness = skin["thickness"].Real();
      // The negated form also refuses NaN.
      if (!(thickness > 0.0))
        skin["thickness"].Refuse("a skin's thickness is above 0");
      entry.skins.push_back({fill, thickness});
    }
    table.resize(static_cast<std::size_t>(entry.index));
    table.back() = entry;
  }
}

// Profiles, like composites, are written only when the project has some.
JsonValue SaveProfiles() {
  JsonValue list = JsonValue::EmptyArray();
  for (const auto& slot : Store()[API_ProfileID]) {
    if (!slot)
      continue;
    // A profile without a drawing is written with an empty array, because loading reads the
    // "drawing" key for every profile.
    JsonValue item = JsonValue::Object(
        {{"index", slot->index}, {"name", GS::UniString(slot->name.c_str()).ToUtf8()},
         {"drawing", slot->drawing ? SaveProfileDrawing(*slot->drawing) : JsonValue::EmptyArray()}});
    if (!slot->readable) item.Set("readable", false);
    list.Append(std::move(item));
  }
  return list;
}

// Read after the fills, which the drawings' hatches name.
void LoadProfiles(const ProjectValue& list) {
  Table& table = Store()[API_ProfileID];
  table.clear();
  for (std::size_t i = 0, n = list.Size(INT16_MAX); i < n; ++i) {
    ProjectValue item = list[i];
    item.Keys({"index", "name", "drawing", "readable"});
    AttributeEntry entry;
    entry.index = static_cast<int16_t>(item["index"].IntIn(1, INT16_MAX));
    if (static_cast<std::size_t>(entry.index) <= table.size())
      item["index"].Refuse("profile indices must rise from 1");
    entry.name = GS::UniString::FromUtf8(item["name"].Text()).ToCStr();
    if (entry.name.empty())
      item["name"].Refuse("a profile needs a name");
    // The drawing is shared and constant: copies of the entry, including those in undo snapshots,
    // point to the same image. To alter a profile, put a new image in place rather than editing
    // this one.
    entry.drawing = std::make_shared<const VectorImage>(LoadProfileDrawing(item["drawing"]));
    entry.readable = item.BoolOr("readable", true);
    table.resize(static_cast<std::size_t>(entry.index));
    table.back() = entry;
  }
}

JsonValue SaveSection() {
  JsonValue pens = JsonValue::EmptyArray();
  // Pens are stored by position alone, without an index. A deleted pen is written as an empty
  // string, so that the pens after it keep their numbers.
  for (const auto& slot : Store()[API_PenID])
    pens.Append(slot ? ColorText(slot->rgb) : std::string());
  JsonValue section = JsonValue::Object(
      {{"fonts", SaveNamed(API_FontID, true)}, {"layers", SaveNamed(API_LayerID, true)}, {"pens", std::move(pens)}});
  // Optional parts are built first and added only if they hold something; each such key needs its
  // counterpart in the Has checks of LoadSection.
  if (JsonValue composites = SaveComposites(); !composites.Empty())
    section.Set("composites", std::move(composites));
  // Fills, like composites, are written only when the project has some.
  if (JsonValue fills = SaveNamed(kFillType, false); !fills.Empty())
    section.Set("fills", std::move(fills));
  if (JsonValue profiles = SaveProfiles(); !profiles.Empty())
    section.Set("profiles", std::move(profiles));
  if (!MaterialsAreDefault())
    section.Set("materials", SaveMaterials());
  return section;
}

// A project without the section gets a fresh project's attributes. With a section, layers, fonts
// and pens are read without asking whether they are there, while the other parts are optional.
void LoadSection(const ProjectValue& section) {
  if (section.IsNull()) {
    SetDefaults();
    return;
  }
  // Clearing everything first means that an optional part missing from the file ends up empty
  // rather than keeping the previous project's entries.
  Store().clear();
  section.Keys({"fonts", "layers", "pens", "composites", "materials", "fills", "profiles"});
  if (section.Has("composites"))
    LoadComposites(section["composites"]);
  if (section.Has("fills"))
    LoadNamed(kFillType, section["fills"]);
  if (section.Has("profiles"))
    LoadProfiles(section["profiles"]);
  // SaveSection omits materials that equal the defaults, so their absence means the default set
  // and not an empty table.
  if (section.Has("materials"))
    LoadMaterials(section["materials"]);
  else
    AddDefaultMaterials();
  LoadNamed(API_LayerID, section["layers"]);
  LoadNamed(API_FontID, section["fonts"]);
  Table& pens = Store()[API_PenID];
  ProjectValue list = section["pens"];
  for (std::size_t i = 0, n = list.Size(INT16_MAX); i < n; ++i) {
    // The index is taken before the slot is appended: with 3 pens read, the next is pen 4.
    auto index = static_cast<int16_t>(pens.size() + 1);
    pens.emplace_back();
    // An empty text leaves the slot empty, which restores a deleted pen. The name is rebuilt from
    // the position, as the file holds only the colour.
    if (!list[i].Text().empty())
      pens.back() = AttributeEntry{index, "Pen " + std::to_string(index), 0, 0, ParseColor(list[i]), true, {}};
  }
}

// The flag's value is of no use; initialising it makes the registration run at static
// initialisation. Saving and loading are registered as a pair and must agree on the keys.
const bool sectionRegistered = (RegisterProjectSection({"attributes", SaveSection, LoadSection}), true);

// --- "SUCC": attribute controls in dialogs ---------------------------------------------------------------

GSErrCode SetupAttributeControl(void* par1, void*) {
  const auto* setup = static_cast<const API_AttributeControlSetup*>(par1);
  if (setup == nullptr)
    return APIERR_BADPARS;
  // The dialog side decides whether the item can be such a control; the journal line is written
  // only once it has accepted.
  if (!DGHost::SetAttributeControl(setup->dialogId, setup->item, setup->kind))
    return APIERR_BADPARS;
  Journal("attribute control " + std::to_string(setup->kind) + " in dialog item " + std::to_string(setup->item));
  return NoError;
}

const bool succRegistered =
    (RegisterRequest(RequestKind::Interface, HostOps::FourCC("SUCC"), SetupAttributeControl), true);

}  // namespace

// Appends at the end and never reuses a deleted slot, so an index still held elsewhere cannot come
// to mean another attribute. Returns 0, which is no valid index, when the table is full. It
// neither checks for a repeated name nor calls NoteChange; HostAttributeCreate does both before
// calling it.
int16_t AddAttribute(int32_t type, const std::string& name, int16_t flags, int32_t value) {
  Table& table = Store()[type];
  if (table.size() >= static_cast<std::size_t>(INT16_MAX))
    return 0;
  const auto index = static_cast<int16_t>(table.size() + 1);
  table.push_back(AttributeEntry{index, name, flags, value, {}, true, {}});
  return index;
}

// If the table is full the index is 0, Entry gives null, the skins are dropped and the caller
// receives the 0.
int16_t AddComposite(const std::string& name, std::vector<CompositeSkin> skins) {
  const int16_t index = AddAttribute(API_CompWallID, name);
  if (AttributeEntry* entry = Entry(API_CompWallID, index))
    entry->skins = std::move(skins);
  return index;
}

// Takes the drawing by value and moves it into the shared constant image. As with composites, 0
// means that the table was full.
int16_t AddProfile(const std::string& name, VectorImage drawing) {
  const int16_t index = AddAttribute(API_ProfileID, name);
  if (AttributeEntry* entry = Entry(API_ProfileID, index))
    entry->drawing = std::make_shared<const VectorImage>(std::move(drawing));
  return index;
}

// Returns a copy, which stays valid when the table later grows or the entry is deleted. Unreadable
// entries are returned too, so the caller has to look at that flag itself.
std::optional<AttributeEntry> GetAttributeEntry(int32_t type, int16_t index) {
  if (AttributeEntry* entry = Entry(type, index))
    return *entry;
  return std::nullopt;
}

// Exact, case-sensitive comparison. If several entries share a name the lowest index wins; deleted
// slots are passed over, and 0 means not found.
int16_t FindAttribute(int32_t type, const std::string& name) {
  for (const auto& slot : Store()[type])
    if (slot && slot->name == name)
      return slot->index;
  return 0;
}

bool DeleteAttribute(int32_t type, int16_t index) {
  if (Entry(type, index) == nullptr)
    return false;
  // The slot is emptied, not erased: erasing would shift every later attribute to another index.
  // Deleting the same index again returns false.
  Store()[type][static_cast<std::size_t>(index - 1)].reset();
  return true;
}

// An unreadable entry keeps its slot and is still found by name, but HostAttributeGet and
// HostAttributeGetDefExt answer APIERR_BADID for it.
bool SetAttributeReadable(int32_t type, int16_t index, bool readable) {
  AttributeEntry* entry = Entry(type, index);
  if (entry == nullptr)
    return false;
  entry->readable = readable;
  return true;
}

// The array parameter is really a pointer, so the compiler does not check its length: the caller
// must supply all eight rows.
bool SetFillPattern(int16_t index, const uint8_t pattern[8]) {
  AttributeEntry* entry = Entry(kFillType, index);
  if (entry == nullptr)
    return false;
  std::memcpy(entry->pattern, pattern, sizeof entry->pattern);
  return true;
}

// No range check here. Components should lie within 0..1, since ParseColor refuses anything else
// when a saved project is loaded.
bool SetMaterialColor(int16_t index, const API_RGBColor& rgb) {
  AttributeEntry* entry = Entry(API_MaterialID, index);
  if (entry == nullptr)
    return false;
  entry->rgb = rgb;
  return true;
}

// The same range applies as for materials; HostAttributeChange tests it before a pen is altered,
// whereas this function leaves it to the caller.
bool SetPenColor(int16_t index, const API_RGBColor& rgb) {
  AttributeEntry* entry = Entry(API_PenID, index);
  if (entry == nullptr)
    return false;
  entry->rgb = rgb;
  return true;
}

// Unlike deleting entries one by one, this drops the slots too, so the next attribute added gets
// index 1 again.
void ClearAttributes(int32_t type) { Store()[type].clear(); }

// A layer that does not exist counts as unlocked.
bool LayerLocked(int16_t layer) {
  AttributeEntry* entry = Entry(API_LayerID, layer);
  return entry != nullptr && (entry->flags & APILay_Locked) != 0;
}

// A layer that does not exist counts as visible.
bool LayerHidden(int16_t layer) {
  AttributeEntry* entry = Entry(API_LayerID, layer);
  return entry != nullptr && (entry->flags & APILay_Hidden) != 0;
}

}  // namespace HostCore

using namespace HostCore;

// The count includes deleted slots, so it is the highest index in use so far and not the number of
// live attributes. A caller that walks from 1 to the count must expect APIERR_BADID on the way.
HOST_CORE_OPERATION(HostAttributeGetCount, (int32_t typeID, int32_t* count)) {
  if (count == nullptr)
    return APIERR_BADPARS;
  *count = static_cast<int32_t>(Store()[typeID].size());
  return NoError;
}

// The header's type and index select the entry, and the record is then overwritten in place. On an
// error it is left as it came.
HOST_CORE_OPERATION(HostAttributeGet, (API_Attribute* attribute)) {
  if (attribute == nullptr)
    return APIERR_BADPARS;
  const int32_t type = attribute->header.typeID;
  AttributeEntry* entry = Entry(type, attribute->header.index);
  if (entry == nullptr || !entry->readable)
    return APIERR_BADID;
  PutRecord(*entry, type, *attribute);
  return NoError;
}

// Searches by the type and name in the head and writes back only the index.
HOST_CORE_OPERATION(HostAttributeSearch, (API_Attr_Head* head)) {
  if (head == nullptr)
    return APIERR_BADPARS;
  int16_t index = FindAttribute(head->typeID, HeadName(*head));
  if (index == 0)
    return APIERR_BADID;
  head->index = index;
  return NoError;
}

// Only layers are created by add-ons; the other types are the host's own.
HOST_CORE_OPERATION(HostAttributeCreate, (API_Attribute* attribute)) {
  if (attribute == nullptr || attribute->header.typeID != API_LayerID)
    return APIERR_BADPARS;
  AttributeEntry entry;
  TakeRecord(*attribute, entry);
  if (entry.name.empty())
    return APIERR_BADPARS;
  // Checked before anything is noted or added, so a refused creation leaves both the layers and
  // the undo state alone.
  if (FindAttribute(API_LayerID, entry.name) != 0)
    return APIERR_NAMEALREADYUSED;
  // Must come before the layer is added: a snapshot taken afterwards would already contain it, and
  // undoing would not remove it.
  ElementDatabase::Instance().NoteChange();
  entry.index = AddAttribute(API_LayerID, entry.name, entry.flags, entry.value);
  if (entry.index == 0)
    return APIERR_MEMFULL;
  attribute->header.index = entry.index;
  Journal("created " + Describe(API_LayerID, entry));
  return NoError;
}

HOST_CORE_OPERATION(HostAttributeChange, (API_Attribute* attribute)) {
  if (attribute == nullptr)
    return APIERR_BADPARS;
  const int32_t type = attribute->header.typeID;
  int16_t index = attribute->header.index;
  // With index 0 the name identifies the attribute, so renaming is possible only by index. If the
  // name is not found either, the index stays 0 and the lookup below fails with APIERR_BADID.
  if (index == 0)
    index = FindAttribute(type, HeadName(attribute->header));
  AttributeEntry* entry = Entry(type, index);
  if (entry == nullptr)
    return APIERR_BADID;
  // The change is made on a copy and checked there, so a refused one leaves the stored entry as it
  // was.
  AttributeEntry changed = *entry;
  TakeRecord(*attribute, changed);
  if (changed.name.empty() || (type == API_PenID && !ColorInRange(changed.rgb)))
    return APIERR_BADPARS;
  // Finding the entry itself is fine, which is the normal case when the name is kept; only another
  // entry with that name is a conflict.
  if (int16_t other = FindAttribute(type, changed.name); other != 0 && other != index)
    return APIERR_NAMEALREADYUSED;
  // As in creation, this precedes the write so that a snapshot holds the old values.
  ElementDatabase::Instance().NoteChange();
  *entry = changed;
  attribute->header.index = index;
  Journal("changed " + Describe(type, changed));
  return NoError;
}

HOST_CORE_OPERATION(HostAttributeGetDefExt, (int32_t typeID, int16_t index, API_AttributeDefExt* defs)) {
  if (defs == nullptr || typeID != API_ProfileID)
    return APIERR_BADPARS;
  *defs = API_AttributeDefExt{};
  // The result has already been reset at this point, so after APIERR_BADID the caller does not see
  // a leftover pointer.
  AttributeEntry* entry = Entry(typeID, index);
  if (entry == nullptr || !entry->readable)
    return APIERR_BADID;
  // The caller gets its own copy and must release it with HostAttributeDisposeDefExt. A profile
  // without a drawing yields an empty image, so the pointer is set after every success.
  defs->profileDrawing = entry->drawing ? new VectorImage(*entry->drawing) : new VectorImage();
  return NoError;
}

HOST_CORE_OPERATION(HostAttributeDisposeDefExt, (API_AttributeDefExt* defs)) {
  if (defs == nullptr)
    return APIERR_BADPARS;
  // Deleting null does nothing, and the reset that follows clears the pointer, so disposing of the
  // same record twice does no harm.
  delete defs->profileDrawing;
  *defs = API_AttributeDefExt{};
  return NoError;
}
