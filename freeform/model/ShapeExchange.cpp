/*
 * Moves the settings of free-form shapes between the records in memory and a handle of named
 * object parameters, in both directions. A table per type ties parameter names to a field, a kind
 * and a change flag; the walk looks up each parameter's name and hands a match to Convert, which
 * holds back unflagged writes and dispatches on the kind. Outlines travel through the global
 * ShapePolylines, and head coordinates wait in PendingHeads until a walk ends. The functions after
 * the walk work on single objects: they look at or change a few named parameters, or tell from a
 * pick what kind of object it is.
 */
#include "freeform/model/ShapeExchange.h"

#include <cmath>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "freeform/geometry/FreeFormGeometry.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/CHText.h"

namespace {

// Angles are degrees in the records and radians in the parameters, so reading multiplies by the
// first factor and writing by the second: π/2 becomes 90 and back.
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr uint32_t kMemoParameters = 4;

// The kind picks the converter in Convert and with it the Entry members that count; the Common
// kinds reach ShapeCommonSettings instead of the type's own record.
enum class Kind : uint8_t {
  Number,       // double field as it is
  Angle,        // degrees in the record, radians in the parameter
  Short,        // 16-bit field
  Bool,
  Face,         // one of the faceFlags
  SectionSize,  // one of the sectionSizes
  Text,         // text or fontName
  ModelType,
  SectionType,
  CutType,
  TextLayout,
  Masks,
  VertexCount,
  Vertices,
  Heads,
  CommonShort,
  CommonBool,
  CommonText
};

// One row of a name table, binding a parameter name to a field. The builders set the member
// pointer that fits the kind and leave the others null, so a converter must not use a pointer its
// builder does not fill.
struct Entry {
  const char* name;
  Kind kind;
  int16_t ShapeSettings::*s = nullptr;
  double ShapeSettings::*d = nullptr;
  bool ShapeSettings::*b = nullptr;
  int16_t ShapeCommonSettings::*cs = nullptr;
  bool ShapeCommonSettings::*cb = nullptr;
  int32_t index = 0;   // face flag, section size, text (0 text, 1 font) or polyline record
  int32_t flag = -1;   // change flag, -1 for none
  // Counted in doubles, four to a vertex: 400 is 100 vertices, and the 196 of type 19 is 49.
  int32_t values = 0;  // vertex numbers moved
  bool common = false;
};

// --- Entry builders --------------------------------------------------------------------------------------

Entry Num(const char* n, double ShapeSettings::*f, int32_t flag) { return Entry{.name = n, .kind = Kind::Number, .d = f, .flag = flag}; }
Entry Ang(const char* n, double ShapeSettings::*f, int32_t flag) { return Entry{.name = n, .kind = Kind::Angle, .d = f, .flag = flag}; }
Entry Sh(const char* n, int16_t ShapeSettings::*f, int32_t flag) { return Entry{.name = n, .kind = Kind::Short, .s = f, .flag = flag}; }
Entry Bo(const char* n, bool ShapeSettings::*f, int32_t flag) { return Entry{.name = n, .kind = Kind::Bool, .b = f, .flag = flag}; }
// Face flags have their change flags in the same order from 57 on, so face 4 answers to flag 61.
Entry Face(const char* n, int32_t i) { return Entry{.name = n, .kind = Kind::Face, .index = i, .flag = 57 + i}; }
Entry Enum(const char* n, Kind k, int16_t ShapeSettings::*f, int32_t flag) { return Entry{.name = n, .kind = k, .s = f, .flag = flag}; }
Entry Txt(const char* n, int32_t which, int32_t flag) { return Entry{.name = n, .kind = Kind::Text, .index = which, .flag = flag}; }
// No flag is given, so FlagAllows lets the entry through and the converter tests the change flags
// itself.
Entry Count(const char* n, int32_t k) { return Entry{.name = n, .kind = Kind::VertexCount, .index = k}; }
Entry Verts(const char* n, int32_t k, int32_t values = 400) { return Entry{.name = n, .kind = Kind::Vertices, .index = k, .values = values}; }
Entry Masks() { return Entry{.name = "mask_value", .kind = Kind::Masks}; }
Entry ModelType() { return Enum("tipo_oggetto", Kind::ModelType, &ShapeSettings::modelType, 0); }

// The common mark makes FlagAllows look in the common change flags and lets a caller leave these
// entries out through withCommon.
Entry CommonMaterial() { return Entry{.name = "mat_oggetto", .kind = Kind::CommonShort, .cs = &ShapeCommonSettings::material, .flag = 2, .common = true}; }
Entry CommonMaterialName() { return Entry{.name = "mat_ID", .kind = Kind::CommonText, .flag = 3, .common = true}; }
Entry CommonOpaque() { return Entry{.name = "opaco", .kind = Kind::CommonBool, .cb = &ShapeCommonSettings::opaque, .flag = 7, .common = true}; }
Entry CommonOpaqueColor() { return Entry{.name = "opaco_color", .kind = Kind::CommonShort, .cs = &ShapeCommonSettings::opaqueColor, .flag = 8, .common = true}; }
Entry CommonPen3D() { return Entry{.name = "penna3D", .kind = Kind::CommonShort, .cs = &ShapeCommonSettings::pen3D, .flag = 13, .common = true}; }

using Row = std::vector<Entry>;
using S = ShapeSettings;

void Append(Row& row, std::initializer_list<Entry> entries) { row.insert(row.end(), entries.begin(), entries.end()); }

void AppendSectionSizes(Row& row) {
  // The order of the names is the link to the fields: "LQ" in place 1 is sectionSizes[1] with flag
  // 35.
  static const char* const names[kSectionSizeCount] = {"RT", "LQ", "HQ", "LL", "HL", "LC", "HC", "LT", "HT", "Sp"};
  for (int32_t i = 0; i < kSectionSizeCount; ++i)
    row.push_back(Entry{.name = names[i], .kind = Kind::SectionSize, .index = i, .flag = 34 + i});
}

// The shared head of the prism, cylinder, pyramid and cone rows after "tipo_oggetto".
void AppendBody(Row& row) {
  Append(row, {Sh("lati", &S::divisions, 1), Num("thck", &S::thickness, 4), Num("lung_lato", &S::length, 9),
               Num("zzyzx", &S::height, 11), Num("offset_X", &S::offsetX, 31), Num("offset_Y", &S::offsetY, 32)});
}
void AppendUp(Row& row) {
  Append(row, {Bo("flag_up", &S::flagUp, 45), Num("R_up", &S::radiusUp, 49), Bo("res_up", &S::resUp, 47)});
}
void AppendDown(Row& row) {
  Append(row, {Bo("flag_down", &S::flagDown, 46), Num("R_down", &S::radiusDown, 50), Bo("res_down", &S::resDown, 48)});
}
void AppendSlices(Row& row) {
  Append(row, {Ang("fetta_start", &S::sliceStart, 52), Ang("fetta_end", &S::sliceEnd, 53)});
}

// The name table of each type, the shared parameters first.
Row BuildRow(int16_t type) {
  Row row;
  if (type <= 17)
    Append(row, {CommonMaterial(), CommonMaterialName(), CommonOpaque(), CommonOpaqueColor(), CommonPen3D()});
  else if (type == 18)
    Append(row, {CommonPen3D()});
  else
    Append(row, {CommonOpaque(), CommonOpaqueColor(), CommonPen3D()});
  switch (type) {
    case 1:
    case 2:
      row.push_back(ModelType());
      AppendBody(row);
      AppendUp(row);
      AppendDown(row);
      AppendSlices(row);
      // Both types offer the names "bot_surf" and "top_surf" but keep them in different face
      // flags, 0 and 1 against 7 and 8, so a name cannot be mapped without its type.
      if (type == 1)
        Append(row, {Face("bot_surf", 0), Face("top_surf", 1), Face("bot_lines", 4), Face("top_lines", 5)});
      else
        Append(row, {Face("bot_surf", 7), Face("top_surf", 8)});
      break;
    case 3:
    case 4:
      if (type == 3)
        Append(row, {Enum("profilo", Kind::SectionType, &S::pyramidProfile, -1), Count("enne_base", 0),
                     Verts("perimetro_base", 0)});
      row.push_back(ModelType());
      AppendBody(row);
      AppendDown(row);
      AppendSlices(row);
      Append(row, {Face("bot_surf", 0), Face("bot_lines", 4)});
      break;
    case 5:
      Append(row, {ModelType(), Sh("lati", &S::divisions, 1), Num("thck", &S::thickness, 4),
                   Num("raggio_A", &S::radiusA, 17), Num("raggio_B", &S::radiusB, 15), Num("raggio_Z", &S::radiusZ, 19),
                   Num("offset_X", &S::offsetX, 31), Num("offset_Y", &S::offsetY, 32)});
      AppendSlices(row);
      Append(row, {Enum("cuttype", Kind::CutType, &S::cutType, 56), Bo("ellissoide", &S::ellipsoid, 55)});
      break;
    case 6:
      // Fields are reused across types: here height travels as "size" and offsetY as "inter", so
      // what a field holds follows from the row it is used in.
      Append(row, {ModelType(), Txt("F", 0, 5), Txt("C", 1, 6), Bo("grassetto", &S::bold, 7), Bo("corsivo", &S::italic, 8),
                   Num("E", &S::length, 9), Num("size", &S::height, 11),
                   Enum("tipologia", Kind::TextLayout, &S::textLayout, 14), Num("inter", &S::offsetY, 32),
                   Num("raggio", &S::radius, 21), Ang("letter_angle", &S::angle, 23)});
      break;
    case 7:
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0), ModelType(), Num("zzyzx", &S::height, 11),
                   Num("offset_X", &S::offsetX, 31), Num("offset_Y", &S::offsetY, 32)});
      AppendUp(row);
      AppendDown(row);
      Append(row, {Bo("flag_holes", &S::withHoles, 51), Face("bot_lines", 11), Face("top_lines", 10),
                   Face("mask_expert", 9), Masks()});
      break;
    case 8:
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0), Count("enne_top", 1), Verts("perimetro_top", 1),
                   ModelType(), Num("zzyzx", &S::height, 11), Sh("divisioni", &S::divisions, 1),
                   Bo("flag_height", &S::heightFlag, 13), Face("down_closed", 0), Face("top_closed", 1),
                   Face("side_closed", 2), Face("down_edges", 4), Face("top_edges", 5)});
      break;
    case 9:
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0), ModelType(), Num("thck", &S::thickness, 4),
                   Num("zzyzx", &S::height, 11), Ang("sweep_angle", &S::angle, 23), Num("sweep_scale", &S::scale, 30),
                   Sh("enne", &S::divisions, 1), Num("offset_X", &S::offsetX, 31), Num("offset_Y", &S::offsetY, 32),
                   Face("bot_surf", 0), Face("top_surf", 1), Face("bot_lines", 4), Face("top_lines", 5)});
      break;
    case 10:
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0), ModelType(), Num("zzyzx", &S::height, 11),
                   Sh("bent_resolution", &S::divisions, 1), Num("bent_radius", &S::radius, 21), Face("bot_lines", 11),
                   Face("top_lines", 10), Face("mask_expert", 9), Masks()});
      break;
    case 11:
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0), ModelType(), Ang("angle", &S::angle, 23),
                   Num("raggio", &S::radius, 21), Masks()});
      break;
    case 12:
      // For this type the angle field travels under "raggio" as a plain number, without the degree
      // conversion it gets in type 11; the converted angles of this row are turnAngle and angle2.
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0), ModelType(), Num("raggio", &S::angle, 23),
                   Num("raggio2", &S::radius2, 25), Ang("angle", &S::turnAngle, 27), Num("zzyzx", &S::height, 11),
                   Ang("angolo", &S::angle2, 29), Enum("profilo", Kind::SectionType, &S::spiralSection, 76),
                   Sh("resol_arco", &S::arcResolution, 3), Sh("res2", &S::sectionResolution, 33)});
      AppendSectionSizes(row);
      Append(row, {Face("bot_surf", 0), Face("top_surf", 1), Face("bot_lines", 4), Face("top_lines", 5),
                   Bo("flag1", &S::spiralFlag1, 70), Bo("flag2", &S::spiralFlag2, 71)});
      break;
    case 13:
      // Record 0 travels as "coordinate" and record 1 as "path_nodes". "heads_coords" has no field
      // in the settings and takes its values from PendingHeads.
      Append(row, {Count("nodi", 0), Verts("coordinate", 0), Count("enne", 1), Verts("path_nodes", 1),
                   Sh("resol_arco", &S::arcResolution, 3), ModelType(), Ang("angolo_sezione", &S::angle, 23),
                   Face("bot_surf", 0), Face("top_surf", 1), Face("bot_lines", 4), Face("top_lines", 5),
                   Bo("manual_heads", &S::manualHeads, 74), Bo("show_heads", &S::showHeads, 75),
                   Entry{.name = "heads_coords", .kind = Kind::Heads}});
      break;
    case 14:
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0), Count("enne", 1), Verts("path_nodes", 1),
                   ModelType(), Num("sweep_scale", &S::scale, 30), Ang("angolo", &S::angle2, 29),
                   Enum("profilo", Kind::SectionType, &S::sweepSection, 78), Sh("res2", &S::sectionResolution, 33),
                   Sh("resol_arco", &S::arcResolution, 3)});
      AppendSectionSizes(row);
      Append(row, {Face("bot_surf", 0), Face("top_surf", 1), Face("bot_lines", 4), Face("top_lines", 5),
                   Bo("netto", &S::sweepNet, 72), Bo("raddrizza", &S::sweepStraighten, 73)});
      break;
    case 15:
      Append(row, {Count("enne_2", 0), Verts("curva_2", 0), Count("enne_4", 1), Verts("curva_4", 1),
                   Sh("resol_arco", &S::arcResolution, 3), Masks()});
      break;
    case 16:
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0), Count("enne_base_2", 1),
                   Verts("perimetro_base_2", 1), Sh("resol_arco", &S::arcResolution, 3), Masks()});
      break;
    case 17:
      Append(row, {Count("enne_1", 0), Verts("curva_1", 0), Count("enne_2", 1), Verts("curva_2", 1), Count("enne_3", 2),
                   Verts("curva_3", 2), Count("enne_4", 3), Verts("curva_4", 3), Sh("resol_arco", &S::arcResolution, 3),
                   Masks()});
      break;
    case 18:
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0), Sh("resol_arco", &S::arcResolution, 3)});
      break;
    case 19:
      Append(row, {Count("enne_base", 0), Verts("perimetro_base", 0, 196), Sh("hole_type", &S::holeType, 77),
                   Sh("lati", &S::divisions, 1), Sh("risoluz", &S::resolution, 2), Num("lung_lato", &S::length, 9),
                   Num("zzyzx", &S::height, 11)});
      AppendSlices(row);
      break;
    case 20:
      Append(row, {Ang("rotazione", &S::angle, 23)});
      break;
    default:
      break;
  }
  return row;
}

// Each type's table with an index from name to entry, built once: within one type no name occurs twice,
// so finding the name is the same as offering it to the entries in their order. The index is open
// addressing over a hash of the name's bytes, computed while the name is copied into the walk's state.
constexpr uint32_t kIndexSlots = 256;  // a power of two, well above the longest row (about 60 names)

uint32_t NameHash(const char* name) {
  uint32_t h = 2166136261u;
  // The limit matches the cut made in the walk, so a name that fills its whole field hashes the
  // same with or without a terminator. The cast makes characters above 127 hash alike whether char
  // is signed or not.
  for (int32_t i = 0; i < API_AddParNameLen && name[i] != 0; ++i)
    h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
  return h;
}

struct TypeTable {
  Row row;
  int16_t slots[kIndexSlots];  // entry index, -1 for an empty slot

  // The entry of that name (hash given), or null.
  const Entry* Find(const char* name, uint32_t hash) const {
    // Linear probing from the hash's slot, wrapping from 255 to 0. An empty slot proves the name
    // absent, because insertion fills the first free place on the same path. The search ends
    // because the rows are far shorter than the index and leave slots empty.
    for (uint32_t i = hash & (kIndexSlots - 1);; i = (i + 1) & (kIndexSlots - 1)) {
      if (slots[i] < 0)
        return nullptr;
      const Entry& e = row[slots[i]];
      if (CHCompareTexts(name, e.name, CHCaseSensitive) == 0)
        return &e;
    }
  }
};

const TypeTable& TableOf(int16_t type) {
  // Built at the first call and kept for the program's life, which keeps the Entry pointers from
  // Find valid. The type is used as an index unchecked, so callers must pass 0 to kShapeTypeCount.
  static const std::vector<TypeTable> tables = [] {
    std::vector<TypeTable> all(kShapeTypeCount + 1);
    for (int16_t t = 0; t <= kShapeTypeCount; ++t) {
      TypeTable& table = all[t];
      std::fill(std::begin(table.slots), std::end(table.slots), static_cast<int16_t>(-1));
      if (t == 0)
        continue;
      table.row = BuildRow(t);
      for (int32_t e = 0; e < static_cast<int32_t>(table.row.size()); ++e) {
        uint32_t i = NameHash(table.row[e].name) & (kIndexSlots - 1);
        // The step and wrap must stay the same as in Find, or entries would be stored where the
        // lookup does not pass.
        while (table.slots[i] >= 0)
          i = (i + 1) & (kIndexSlots - 1);
        table.slots[i] = static_cast<int16_t>(e);
      }
    }
    return all;
  }();
  return tables[type];
}

// --- The walk's state ------------------------------------------------------------------------------------

struct ExchangeStateRecord {
  int16_t type;
  bool toRecord;
  char name[API_AddParNameLen + 1];  // cut to 32 characters
  API_AddParType* parameter;
};

ExchangeStateRecord ExchangeState = {};

void ClearExchangeState() { ExchangeState = ExchangeStateRecord{}; }

// --- Parameter values, read with their bounds ------------------------------------------------------------

bool IsArrayParam(const API_AddParType& p) { return API_AddParIsArray(p); }
bool IsTextParam(const API_AddParType& p) { return !IsArrayParam(p) && p.typeID == API_ParT_CString; }
// Whatever is neither array nor text counts as a number, since the converters read such parameters
// through value.real.
bool IsNumberParam(const API_AddParType& p) { return !IsArrayParam(p) && p.typeID != API_ParT_CString; }

// The numeric cells an array parameter really holds: its dimensions, but never more than its handle.
int32_t ArrayCells(const API_AddParType& p, double*& cells) {
  // When the result is 0, cells may be null, so callers must bound their loops by the count.
  cells = nullptr;
  if (!IsArrayParam(p) || p.typeID == API_ParT_CString || p.dim1 < 0 || p.dim2 < 0 || p.value.array == nullptr)
    return 0;
  // The product is taken in 64 bits so that large dimensions cannot overflow it. With 100 × 4
  // declared and a handle of 1600 bytes, 200 doubles are held and 200 is returned.
  const int64_t declared = static_cast<int64_t>(p.dim1) * p.dim2;
  const int64_t held = BMGetHandleSize(p.value.array) / static_cast<int64_t>(sizeof(double));
  cells = reinterpret_cast<double*>(*p.value.array);
  return static_cast<int32_t>(declared < held ? declared : held);
}

// Truncated toward zero into 16 bits; a NaN or infinite value gives 0 and values beyond the range
// saturate.
int16_t ToShort(double value) {
  if (!std::isfinite(value))
    return 0;
  // The bounds come before the cast because converting a double outside the target's range is
  // undefined in C++. So 40000 gives 32767, and −2.7 gives −2.
  if (value >= 32767.0)
    return 32767;
  if (value <= -32768.0)
    return -32768;
  return static_cast<int16_t>(value);
}

// The parameter's text in the 8-bit code page, at most 255 characters.
void GetParamText(const API_AddParType& p, char (&out)[kShapeTextSize]) {
  int32_t n = 0;
  // The length limit is needed in case the text fills its field without a terminator; the extra
  // place in wide then takes one.
  for (; n < API_AddParStrLen && p.value.uStr[n] != 0; ++n) {
  }
  char wide[API_AddParStrLen + 1];
  for (int32_t i = 0; i < n; ++i)
    wide[i] = API_UniCharToChar(p.value.uStr[i]);
  wide[n] = 0;
  CHTruncate(wide, out, kShapeTextSize);
}

void SetParamText(API_AddParType& p, const char* text) {
  int32_t i = 0;
  for (; i < API_AddParStrLen - 1 && text[i] != 0; ++i)
    p.value.uStr[i] = API_CharToUniChar(text[i]);
  p.value.uStr[i] = 0;
}

// --- Enumerations ----------------------------------------------------------------------------------------

struct EnumTexts {
  const char* const* texts;
  int16_t count;  // texts written; a text read that is none of the first count - 1 gives count - 1
};

// A text's position in its list is the value kept in the record, so reordering a list changes what
// the numbers in the records mean. The lists are static because the returned struct points into
// them.
EnumTexts TextsOf(Kind kind, int16_t type) {
  static const char* const model[] = {"SOLID", "WIRE", "SURFACE", "SKIN"};
  static const char* const cut[] = {"FULL", "BOTTOM", "UP", "NONE"};
  static const char* const layout[] = {"horizontal", "curve", "vertical"};
  static const char* const section[] = {"circle", "square", "L shape", "C shape", "T shape", "CUSTOM"};
  static const char* const profile[] = {"REGULAR", "CUSTOM"};
  switch (kind) {
    case Kind::ModelType:
      return {model, 4};
    case Kind::CutType:
      return {cut, 4};
    case Kind::TextLayout:
      return {layout, 3};
    default:
      // From ExchangeEnum, SectionType is the one kind that gets here: types 12 and 14 choose
      // among six sections, type 3 between two.
      return (type == 12 || type == 14) ? EnumTexts{section, 6} : EnumTexts{profile, 2};
  }
}

// --- The converters --------------------------------------------------------------------------------------

struct Walk {
  int16_t type;
  bool toRecord;
  // This and the record below are references into the chosen settings set, so reading parameters
  // changes that set directly.
  ShapeCommonSettings& common;
  ShapeSettings& record;
  const bool* commonFlags;  // null without change flags
  const bool* toolFlags;
};

// Convert asks this for writes alone. Without a flag array everything passes; with one, an entry
// goes out if its flag is set or if it has none.
bool FlagAllows(const Walk& w, const Entry& e) {
  if (e.flag < 0)
    return true;
  const bool* flags = e.common ? w.commonFlags : w.toolFlags;
  return flags == nullptr || flags[e.flag];
}

void ExchangeScalarNumber(double& field, API_AddParType& p, bool toRecord, double toField, double toParam) {
  if (!IsNumberParam(p))
    return;
  if (toRecord)
    field = p.value.real * toField;
  else
    p.value.real = field * toParam;
}

void ExchangeMasks(const Walk& w, API_AddParType& p) {
  double* cells = nullptr;
  const int32_t held = ArrayCells(p, cells);
  // Here the cells are yes/no values for faces: six from face 0 for type 11, five from face 2 for
  // types 15 to 17. Cell 0 of type 15 is thus face 2 with flag 59, and the faces are held back one
  // by one.
  if (w.type == 11 || (w.type >= 15 && w.type <= 17)) {
    const int32_t first = w.type == 11 ? 0 : 2;
    const int32_t count = w.type == 11 ? 6 : 5;
    for (int32_t i = 0; i < count && i < held; ++i) {
      bool& face = w.record.faceFlags[first + i];
      if (w.toRecord)
        face = cells[i] != 0.0;
      else if (w.toolFlags == nullptr || w.toolFlags[57 + first + i])
        cells[i] = face ? 1.0 : 0.0;
    }
    return;
  }
  // For the other types flag 69 stands for the masks as a whole: they go out together or not at
  // all.
  if (!w.toRecord && w.toolFlags != nullptr && !w.toolFlags[69])
    return;
  for (int32_t i = 0; i < kEdgeMaskCount && i < held; ++i) {
    if (w.toRecord)
      w.record.edgeMasks[i] = ToShort(cells[i]);
    else
      cells[i] = w.record.edgeMasks[i];
  }
}

void ExchangeVertexCount(const Walk& w, const Entry& e, API_AddParType& p) {
  if (!IsNumberParam(p))
    return;
  ShapePolyline& line = ShapePolylines[e.index];
  // The vertices an object can hold: 100, or 49 for the cut hole.
  const int16_t limit = w.type == kShapeCutHole ? 49 : kShapeObjectVertices;
  if (w.toRecord) {
    // A larger stored count is cut to what the object can hold: 120 becomes 100, or 49 for the cut
    // hole.
    const int16_t count = ToShort(p.value.real);
    line.count = count > limit ? limit : count;
  } else if (w.toolFlags == nullptr && line.count >= 1) {
    // Written just without change flags, as a flagged edit does not replace the outline; an empty
    // record leaves the parameter's count standing.
    p.value.real = line.count;
  }
}

// Copies n numbers; nothing for an array that holds none.
void CopyNumbers(double* to, const double* from, int32_t n) {
  // ArrayCells may have returned a null pointer with 0 cells, and memcpy must not be given null
  // even for no bytes.
  if (n > 0)
    std::memcpy(to, from, static_cast<size_t>(n) * sizeof(double));
}

void ExchangeVertices(const Walk& w, const Entry& e, API_AddParType& p) {
  double* cells = nullptr;
  const int32_t held = ArrayCells(p, cells);
  ShapePolyline& line = ShapePolylines[e.index];
  // The vertices are treated as one run of doubles, so cell 4v + 3 is the fourth value of vertex
  // v. This relies on ShapeVertex being four doubles without gaps.
  double* slots = &line.vertices[0].x;
  const int32_t n = e.values < held ? e.values : held;
  if (w.toRecord) {
    // The copy does not stop at the slots in use; the count arrives through its own parameter.
    CopyNumbers(slots, cells, n);
    return;
  }
  if (w.toolFlags == nullptr) {
    if (line.count >= 1)
      CopyNumbers(cells, slots, n);
    return;
  }
  // With change flags the outline in the object stays, and its cells are patched just for a new
  // height or a mirrored section.
  const bool heightChanged = w.toolFlags[11];
  if (e.index == 1 && w.type == kShapeRuled && heightChanged) {
    if (held >= 4)
      cells[3] = w.record.height;
  } else if (e.index == 0 && w.type == kShapePolyline3D && heightChanged) {
    // Either the whole run of slots or the first vertex alone takes the new height; the bound on
    // held ends the loop early for a short array.
    const int32_t vertices = w.record.heightToAllVertices ? kShapeObjectVertices : 1;
    for (int32_t v = 0; v < vertices && 4 * v + 3 < held; ++v)
      cells[4 * v + 3] = w.record.height;
  } else if (e.index == 0 && w.type == kShapeTube && w.toolFlags[44]) {
    // The tube's section mirrored across its y axis; the working record keeps the mirrored section.
    CopyNumbers(slots, cells, n);
    // The object's section was loaded just above, so the mirror is applied to what the object has
    // and not to an older outline in the record.
    for (ShapeVertex& v : line.vertices)
      v.x = -v.x;
    CopyNumbers(cells, slots, n);
  }
}

void ExchangeHeads(const Walk& w, API_AddParType& p) {
  // The values go out only when pending is set, and ExchangeShapeParams clears it afterwards, so
  // they reach one walk at most.
  if (w.toRecord || !PendingHeads.pending)
    return;
  double* cells = nullptr;
  const int32_t held = ArrayCells(p, cells);
  for (int32_t i = 0; i < 6 && i < held; ++i)
    cells[i] = PendingHeads.values[i];
}

void ExchangeEnum(const Walk& w, const Entry& e, API_AddParType& p) {
  if (!IsTextParam(p))
    return;
  int16_t& field = w.record.*(e.s);
  const EnumTexts texts = TextsOf(e.kind, w.type);
  if (w.toRecord) {
    char text[kShapeTextSize];
    GetParamText(p, text);
    // The last text is the fallback, which is why the loop leaves it out: an unknown model type
    // reads as 3, the place of "SKIN".
    field = static_cast<int16_t>(texts.count - 1);
    for (int16_t i = 0; i < texts.count - 1; ++i)
      if (CStringsEqual(text, texts.texts[i])) {
        field = i;
        break;
      }
  } else if (field >= 0 && field < texts.count) {
    SetParamText(p, texts.texts[field]);
  }
}

void ExchangeText(char (&field)[kShapeTextSize], const Walk& w, API_AddParType& p) {
  if (!IsTextParam(p))
    return;
  if (w.toRecord)
    GetParamText(p, field);
  else
    SetParamText(p, field);
}

void Convert(const Walk& w, const Entry& e, API_AddParType& p) {
  // Change flags hold back writes alone; reading ignores them.
  if (!w.toRecord && !FlagAllows(w, e))
    return;
  switch (e.kind) {
    case Kind::Number:
      ExchangeScalarNumber(w.record.*(e.d), p, w.toRecord, 1.0, 1.0);
      break;
    case Kind::Angle:
      ExchangeScalarNumber(w.record.*(e.d), p, w.toRecord, kRadToDeg, kDegToRad);
      break;
    case Kind::SectionSize:
      ExchangeScalarNumber(w.record.sectionSizes[e.index], p, w.toRecord, 1.0, 1.0);
      break;
    case Kind::Short:
      if (IsNumberParam(p)) {
        if (w.toRecord)
          w.record.*(e.s) = ToShort(p.value.real);
        else
          p.value.real = w.record.*(e.s);
      }
      break;
    case Kind::CommonShort:
      if (IsNumberParam(p)) {
        if (w.toRecord)
          w.common.*(e.cs) = ToShort(p.value.real);
        else
          p.value.real = w.common.*(e.cs);
      }
      break;
    case Kind::Bool:
    case Kind::Face:
    case Kind::CommonBool: {
      // The three kinds share one path because the conditional yields the chosen bool itself, not
      // a copy, so the assignment below reaches the settings.
      bool& field = e.kind == Kind::Bool   ? w.record.*(e.b)
                    : e.kind == Kind::Face ? w.record.faceFlags[e.index]
                                           : w.common.*(e.cb);
      if (IsNumberParam(p)) {
        if (w.toRecord)
          field = p.value.real != 0.0;  // a NaN reads as true
        else
          p.value.real = field ? 1.0 : 0.0;
      }
      break;
    }
    case Kind::Text:
      ExchangeText(e.index == 0 ? w.record.text : w.record.fontName, w, p);
      break;
    case Kind::CommonText:
      ExchangeText(w.common.materialName, w, p);
      break;
    case Kind::ModelType:
    case Kind::SectionType:
    case Kind::CutType:
    case Kind::TextLayout:
      ExchangeEnum(w, e, p);
      break;
    case Kind::Masks:
      ExchangeMasks(w, p);
      break;
    case Kind::VertexCount:
      ExchangeVertexCount(w, e, p);
      break;
    case Kind::Vertices:
      ExchangeVertices(w, e, p);
      break;
    case Kind::Heads:
      ExchangeHeads(w, p);
      break;
  }
}

}  // namespace

// Runs one exchange over the parameter handle: toRecord fills the chosen settings set, otherwise
// the parameters are changed in place. An unknown type converts nothing, yet the pending heads and
// the state are still cleared. With withCommon false the shared entries are left out in both
// directions.
void ExchangeShapeParams(int16_t type, GSHandle params, bool useWorking, bool withChangeFlags, bool toRecord,
                         bool withCommon) {
  ShapeSettingsSet& set = useWorking ? WorkingShapeSettings : CurrentShapeSettings;
  const bool validType = type >= 1 && type <= kShapeTypeCount;
  ShapeSettings& record = set.types[validType ? type : 0];
  const Walk walk{type, toRecord, set.common, record, withChangeFlags ? ShapeChangeFlags.common : nullptr,
                  withChangeFlags ? ShapeChangeFlags.types[validType ? type : 0] : nullptr};

  const int32_t count = API_AddParCount(params);
  ClearExchangeState();
  ExchangeState.type = type;
  ExchangeState.toRecord = toRecord;
  // The records are used in place inside the handle, so nothing called in the loop may resize it.
  API_AddParType* records = API_AddParRecords(params);
  if (validType) {
    const TypeTable& table = TableOf(type);
    for (int32_t i = 0; i < count; ++i) {
      API_AddParType& p = records[i];
      // The name as the state keeps it: at most 32 characters, whatever the record holds.
      std::memcpy(ExchangeState.name, p.name, API_AddParNameLen);
      ExchangeState.name[API_AddParNameLen] = 0;
      ExchangeState.parameter = &p;
      const Entry* entry = table.Find(ExchangeState.name, NameHash(ExchangeState.name));
      if (entry != nullptr && (withCommon || !entry->common))
        Convert(walk, *entry, p);
    }
  }
  // Cleared after reads and writes alike: heads that this walk did not use must not reach the next
  // object.
  PendingHeads.pending = false;
  ClearExchangeState();
}

// --- Direct operations on one placed object --------------------------------------------------------------

namespace {

// The object's parameters only; false when the host cannot give them.
bool ReadParameterMemo(const API_Elem_Head& head, API_ElementMemo& memo) {
  memo = API_ElementMemo{};
  // The memo is freed here on failure; after a true result the caller must free it.
  if (HostElementMemoGet(&head.guid, &memo, kMemoParameters) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  return true;
}

bool NameIs(const API_AddParType& p, const char* name) {
  // The name is copied and closed with a zero first, since one of full length may have no
  // terminator of its own.
  char own[API_AddParNameLen + 1];
  std::memcpy(own, p.name, API_AddParNameLen);
  own[API_AddParNameLen] = 0;
  return CHCompareTexts(own, name, CHCaseSensitive) == 0;
}

}  // namespace

// Gives true only if both parameters were found as numbers. After false, one of the outputs may
// still hold a value that was read, so the result must be checked. The values are passed on as
// stored, with no conversion to degrees.
bool ReadShapeOrientation(const API_Elem_Head& head, double& angoletto, double& rotazione) {
  angoletto = 0.0;
  rotazione = 0.0;
  API_ElementMemo memo{};
  if (!ReadParameterMemo(head, memo))
    return false;
  bool seenAngoletto = false;
  bool seenRotazione = false;
  const int32_t count = API_AddParCount(memo.params);
  API_AddParType* records = API_AddParRecords(memo.params);
  for (int32_t i = 0; i < count && !(seenAngoletto && seenRotazione); ++i) {
    if (!seenAngoletto && NameIs(records[i], "angoletto") && IsNumberParam(records[i])) {
      angoletto = records[i].value.real;
      seenAngoletto = true;
    } else if (!seenRotazione && NameIs(records[i], "rotazione") && IsNumberParam(records[i])) {
      rotazione = records[i].value.real;
      seenRotazione = true;
    }
  }
  HostElementMemoFree(&memo);
  return seenAngoletto && seenRotazione;
}

bool IsShapeInEditing(const API_Elem_Head& head) {
  API_ElementMemo memo{};
  if (!ReadParameterMemo(head, memo))
    return false;
  bool editing = false;
  const int32_t count = API_AddParCount(memo.params);
  API_AddParType* records = API_AddParRecords(memo.params);
  for (int32_t i = 0; i < count; ++i)
    if (NameIs(records[i], "in_editing")) {
      // Exactly −1 marks editing; a missing, non-numeric or other value means no.
      editing = IsNumberParam(records[i]) && records[i].value.real == -1.0;
      break;
    }
  HostElementMemoFree(&memo);
  return editing;
}

// Sets the value in the memo read from the object and hands that memo back to the host. The
// request is made even if "in_editing" is missing, so true means that the host accepted the
// change, not that the parameter exists.
bool SetShapeEditing(const API_Elem_Head& head, double value) {
  API_ElementMemo memo{};
  if (!ReadParameterMemo(head, memo))
    return false;
  const int32_t count = API_AddParCount(memo.params);
  API_AddParType* records = API_AddParRecords(memo.params);
  for (int32_t i = 0; i < count; ++i)
    if (NameIs(records[i], "in_editing")) {
      if (IsNumberParam(records[i]))
        records[i].value.real = value;
      break;
    }
  // Preset for the case that the handle cannot be allocated and the request is not made.
  GSErrCode err = APIERR_MEMFULL;
  GSHandle heads = BMAllocateHandle(static_cast<GSSize>(sizeof(API_Elem_Head)), ALLCLEAR, 0);
  if (heads != nullptr) {
    *reinterpret_cast<API_Elem_Head*>(*heads) = head;
    API_Element element{};
    // The mask stays empty, so no element field is marked as changed and the memo carries the
    // change.
    API_Element mask{};
    element.header = head;
    err = HostElementChangeParams(heads, 1, &element, &memo, &mask);
    BMKillHandle(&heads);
  }
  HostElementMemoFree(&memo);
  return err == NoError;
}

bool IsNeigPolyline3D(const API_Neig& neig) {
  // The pick is resolved in database kind 1, so with the 3D window in front the current database
  // is switched and later put back to 4.
  const bool from3D = ZR_Is3DWindowFront();
  if (from3D && ZR_SetCurrentDatabaseKind(1) != NoError) {
    ZR_SetCurrentDatabaseKind(4);
    return false;
  }
  bool result = false;
  API_Neig item = neig;
  API_Elem_Head head{};
  if (HostUtilityRequest(HostOps::FourCC("NTOE"), &item, &head) == NoError && head.typeID == APIElem::Object) {
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.guid = neig.guid;
    if (HostElementGet(&element) == NoError)
      result = GetShapeType(element) == kShapePolyline3D;
  }
  // Reached when the lookups fail too; a return added between the switch and this point would
  // leave the wrong database current.
  if (from3D)
    ZR_SetCurrentDatabaseKind(4);
  return result;
}

bool ResetCutPlaneDirections(API_AddParType& parameter) {
  if (!NameIs(parameter, "cutplane_direction"))
    return false;
  double* cells = nullptr;
  // The name alone decides the result, so true is returned even when the array holds no cells; ten
  // directions at most are set.
  const int32_t held = ArrayCells(parameter, cells);
  for (int32_t i = 0; i < 10 && i < held; ++i)
    cells[i] = -1.0;
  return true;
}

// Brings the memo's parameters to neutral values for editing; the change stays in the memo until
// the caller hands it to the host. The type picks a list of numbers to zero, while "assi" and the
// cut plane directions are reset whatever the type.
void ResetEditParams(const API_Element& element, API_ElementMemo& memo) {
  const int16_t type = GetShapeType(element);
  // The parameters each type resets, with the value written (a text for "tipo_oggetto").
  struct Neutral {
    const char* name;
    double value;
  };
  static const Neutral kAll[] = {{"offset_X", 0}, {"offset_Y", 0}, {"flag_up", 0}, {"R_up", 0}, {"res_up", 0},
                                 {"flag_down", 0}, {"R_down", 0}, {"res_down", 0}};
  static const Neutral kDown[] = {{"offset_X", 0}, {"offset_Y", 0}, {"flag_down", 0}, {"R_down", 0}, {"res_down", 0}};
  static const Neutral kOffsets[] = {{"offset_X", 0}, {"offset_Y", 0}};
  const Neutral* neutrals = nullptr;
  int32_t neutralCount = 0;
  bool modelType = true;
  switch (type) {
    case 1:
    case 2:
    case 7:
      neutrals = kAll;
      neutralCount = 8;
      break;
    case 3:
    case 4:
      neutrals = kDown;
      neutralCount = 5;
      break;
    case 5:
    case 9:
      neutrals = kOffsets;
      neutralCount = 2;
      break;
    case 6:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
      break;
    // Types from 15 on, and unknown ones, have neither a model type nor offsets reset.
    default:
      modelType = false;
      break;
  }
  const int32_t count = API_AddParCount(memo.params);
  API_AddParType* records = API_AddParRecords(memo.params);
  for (int32_t i = 0; i < count; ++i) {
    API_AddParType& p = records[i];
    if (modelType && NameIs(p, "tipo_oggetto")) {
      if (IsTextParam(p))
        SetParamText(p, "SURFACE");
      continue;
    }
    bool done = false;
    for (int32_t k = 0; k < neutralCount && !done; ++k)
      if (NameIs(p, neutrals[k].name)) {
        if (IsNumberParam(p))
          p.value.real = neutrals[k].value;
        done = true;
      }
    if (done)
      continue;
    if (NameIs(p, "assi")) {
      if (IsNumberParam(p))
        p.value.real = 0.0;
      continue;
    }
    ResetCutPlaneDirections(p);
  }
}
