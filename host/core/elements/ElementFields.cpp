// Field tables of the element records: what a change mask marks and how the project file names them.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "host/core/elements/ElementDatabase.h"
#include "host/gsroot/UniString.h"
#include "host/core/project/ElementsJson.h"

namespace HostCore::ElementFields {

namespace {

// The tag that picks a branch in FieldToJson, FieldFromJson and FieldRealsInRange. A new kind
// needs all three: the range check has a default that answers true, so a kind holding real numbers
// would pass there unexamined.
enum class Kind { Bool, U8, I16, I32, U32, I64, F64, Coord, Coord3D, Guid, Box, Text, UText, I32Array, U8Array };

// One row of a type's table. The offset counts from the start of API_Element, so the same row
// addresses a record, the record copied from and the mask alike.
struct Field {
  const char* name;
  std::size_t offset;  // in API_Element
  std::size_t size;
  Kind kind;
  // For texts the last entry is reserved for the terminating zero: a char[32] field has count 32
  // and holds at most 31 characters.
  std::size_t count;   // characters or array entries
};

// Derives the kind from the member's declared C++ type, so changing that type in the record also
// changes how the project file stores it. A type with no branch here stops the compilation instead
// of being stored wrongly.
template <typename T>
Field Describe(const char* name, std::size_t offset) {
  using U = std::remove_cvref_t<T>;
  // U8 is only a starting value: each branch below sets the kind, or the build fails.
  Field f{name, offset, sizeof(U), Kind::U8, 1};
  if constexpr (std::is_same_v<U, bool>) f.kind = Kind::Bool;
  else if constexpr (std::is_same_v<U, uint8_t>) f.kind = Kind::U8;
  else if constexpr (std::is_same_v<U, int16_t>) f.kind = Kind::I16;
  else if constexpr (std::is_same_v<U, int32_t>) f.kind = Kind::I32;
  else if constexpr (std::is_same_v<U, uint32_t>) f.kind = Kind::U32;
  else if constexpr (std::is_same_v<U, int64_t>) f.kind = Kind::I64;
  else if constexpr (std::is_same_v<U, double>) f.kind = Kind::F64;
  else if constexpr (std::is_same_v<U, API_Coord>) f.kind = Kind::Coord;
  else if constexpr (std::is_same_v<U, API_Coord3D>) f.kind = Kind::Coord3D;
  else if constexpr (std::is_same_v<U, API_Guid>) f.kind = Kind::Guid;
  else if constexpr (std::is_same_v<U, API_Box>) f.kind = Kind::Box;
  else if constexpr (std::is_same_v<U, API_PolyCounts>) { f.kind = Kind::I32Array; f.count = 3; }
  else if constexpr (std::is_array_v<U>) {
    using E = std::remove_extent_t<U>;
    // Entries, not bytes: a char16_t[16] gives count 16 while size stays 32.
    f.count = std::extent_v<U>;
    if constexpr (std::is_same_v<E, char>) f.kind = Kind::Text;
    else if constexpr (std::is_same_v<E, char16_t>) f.kind = Kind::UText;
    else if constexpr (std::is_same_v<E, int32_t>) f.kind = Kind::I32Array;
    else if constexpr (std::is_same_v<E, uint8_t>) f.kind = Kind::U8Array;
    else static_assert(sizeof(E) == 0, "field kind not described");
  } else {
    // The condition depends on U so that the assertion fires only when this branch is
    // instantiated; a plain false may be rejected by compilers even for types that are described.
    static_assert(sizeof(U) == 0, "field kind not described");
  }
  return f;
}

// #field turns the member's name into its key in the project file, so renaming a header member
// changes the file format.
#define HEAD(field) Describe<decltype(API_Elem_Head::field)>(#field, offsetof(API_Element, header) + offsetof(API_Elem_Head, field))
// Type must be the struct type of the named part. The two offsets are added without any check that
// they belong together, so a mismatched pair compiles and addresses the wrong bytes.
#define PART(part, Type, field) Describe<decltype(Type::field)>(#field, offsetof(API_Element, part) + offsetof(Type, field))

// Header fields a caller may set; type, index, GUID, stamp and number belong to the host.
const std::vector<Field>& HeadFields() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Field> fields = {
      HEAD(variationID), HEAD(groupGuid),    HEAD(hotlinkGuid),  HEAD(story),        HEAD(layer),
      HEAD(flagAfterLayer), HEAD(headerByte77), HEAD(headerWord78), HEAD(headerWord80), HEAD(headerWord82)};
  return fields;
}

// These shorthands stay defined to the end of the file. Being function-like, they expand only
// before an opening parenthesis, which is why the template parameter T further down is left alone;
// writing T(...) there would expand the text macro instead.
#define W(f) PART(wall, API_WallType, f)
#define C(f) PART(column, API_ColumnBeamType, f)
#define O(f) PART(object, API_ObjectType, f)
#define S(f) PART(slab, API_SlabType, f)
#define M(f) PART(mesh, API_MeshType, f)
#define T(f) PART(text, API_TextType, f)
#define H(f) PART(hatch, API_HatchType, f)
#define L(f) PART(line, API_LineType, f)
#define P(f) PART(polyLine, API_PolyLineType, f)
#define A(f) PART(arc, API_ArcType, f)
#define SP(f) PART(spline, API_SplineType, f)
#define HS(f) PART(hotspot, API_HotspotType, f)
#define MK(f) PART(marker, API_MarkerType, f)
#define G(f) PART(group, API_GroupType, f)
#define SE(f) PART(sectElem, API_SectElemType, f)
#define PI(f) PART(picture, API_PictureType, f)
#define CW(f) PART(curtainWall, API_CurtainWallType, f)
#define CM(f) PART(cwMember, API_CWMemberType, f)

// Types that keep their data in the same part of the record share one table. A name must not
// repeat within a table or match a header field's name, because saving and loading identify a
// field by name alone and loading takes the first match.
const std::vector<Field>& PartFields(int32_t typeID) {
  static const std::vector<Field> none;
  // The poly row covers all three polygon counts as one field, so a mask copies them together and
  // the file holds them as one array of three numbers.
  static const std::vector<Field> wall = {W(pen), W(ltypeInd), W(wallKind), W(profileType), W(profileIndex),
      W(sectionFill), W(referenceSide), W(thickness), W(endThickness), W(height), W(bottomOffset), W(begC),
      W(endC), W(setting1), W(setting2), W(poly), W(idText)};
  static const std::vector<Field> column = {C(pen), C(ltypeInd), C(profileIndex), C(sectionFill), C(begC),
      C(endC), C(height), C(width), C(level), C(idText)};
  static const std::vector<Field> object = {O(pen), O(ltypeInd), O(attribute108), O(sectFill), O(sectPen1),
      O(sectPen2), O(sectPen0), O(switch120), O(switch121), O(switch122), O(reflected), O(switch124),
      O(useObjPens), O(word126), O(angle), O(level), O(xRatio), O(yRatio), O(afterRatio1), O(afterRatio2),
      O(idText), O(setting192), O(value216), O(value224), O(byte232), O(libInd), O(pos), O(offset), O(word308),
      O(bottomLevel), O(height), O(poly), O(owner)};
  static const std::vector<Field> slab = {S(pen), S(ltypeInd), S(attribute108), S(sectFill), S(topMat),
      S(bottomMat), S(sideMat), S(thickness), S(level), S(idText), S(poly)};
  static const std::vector<Field> mesh = {M(ltypeInd), M(contPen), M(levelPen), M(planTriangleDisplay),
      M(sectFill), M(sectFillPen), M(sectBkgPen), M(sectContPen), M(topMat), M(sideMat), M(bottomMat),
      M(modelFlag), M(modelTriangles), M(idText), M(afterIdGuid), M(level), M(skirtLevel), M(skirtShown),
      M(skirtMat), M(poly), M(nLevelLines)};
  static const std::vector<Field> text = {T(pen), T(faceBits), T(font), T(anchor), T(just), T(charCode),
      T(size), T(angle), T(loc), T(linkGuid), T(width)};
  static const std::vector<Field> hatch = {H(contPen), H(fillPen), H(fillBkgPen), H(fillInd), H(ltypeInd),
      H(flags), H(idText), H(word192), H(poly)};
  static const std::vector<Field> line = {L(pen), L(ltypeInd), L(begC), L(endC)};
  static const std::vector<Field> polyLine = {P(pen), P(ltypeInd), P(closed), P(poly)};
  static const std::vector<Field> arc = {A(pen), A(ltypeInd), A(origC), A(r), A(mainAxisDir), A(ratio),
      A(begAng), A(endAng), A(whole)};
  static const std::vector<Field> spline = {SP(pen), SP(ltypeInd), SP(closed), SP(nFit)};
  static const std::vector<Field> hotspot = {HS(pen), HS(pos), HS(height)};
  static const std::vector<Field> marker = {MK(name), MK(begC), MK(endC), MK(databaseId)};
  static const std::vector<Field> group = {G(name)};
  static const std::vector<Field> sectElem = {SE(parentType), SE(parentGuid)};
  static const std::vector<Field> picture = {PI(destBox), PI(origBox), PI(mirrored), PI(rotAngle),
      PI(storedKind), PI(pixelSizeX), PI(pixelSizeY), PI(name), PI(frameValue), PI(afterFrame1), PI(afterFrame2)};
  static const std::vector<Field> curtainWall = {CW(begC), CW(endC), CW(height), CW(level), CW(idText)};
  static const std::vector<Field> cwMember = {CM(owner), CM(frameClass), CM(begC), CM(endC), CM(width),
      CM(depth), CM(idText)};
  switch (typeID) {
    case APIElem::Wall: return wall;
    case APIElem::Column: case APIElem::Beam: return column;
    case APIElem::Window: case APIElem::Door: case APIElem::Object: case APIElem::Lamp: case APIElem::Zone:
      return object;
    case APIElem::Slab: case APIElem::Roof: return slab;
    case APIElem::Mesh: return mesh;
    case APIElem::Text: return text;
    case APIElem::Fill: return hatch;
    case APIElem::Line: return line;
    case APIElem::PolyLine: return polyLine;
    case APIElem::Arc: case APIElem::Circle: return arc;
    case APIElem::Spline: return spline;
    case APIElem::Hotspot: return hotspot;
    case APIElem::SectionMarker: case APIElem::ElevationMarker: case APIElem::InteriorElevationMarker: return marker;
    case APIElem::Group: return group;
    case APIElem::SectionElement: return sectElem;
    case APIElem::Picture: return picture;
    case APIElem::CurtainWall: return curtainWall;
    case APIElem::CurtainWallFrame: case APIElem::CurtainWallPanel: case APIElem::CurtainWallJunction:
    case APIElem::CurtainWallAccessory:
      return cwMember;
    // A type without a table still has its header fields masked, saved and checked; a key for
    // anything else is refused on loading.
    default: return none;
  }
}

// Viewing a record through unsigned char is allowed by the language's aliasing rules; a pointer to
// another type would not be.
const unsigned char* BytesOf(const API_Element& e) { return reinterpret_cast<const unsigned char*>(&e); }
unsigned char* BytesOf(API_Element& e) { return reinterpret_cast<unsigned char*>(&e); }

bool AllZero(const unsigned char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != 0)
      return false;
  return true;
}

// Copying the bytes out puts no alignment demand on p and keeps within the aliasing rules. T has
// to be trivially copyable, and the same holds for Write.
template <typename T>
T Read(const unsigned char* p) {
  T value;
  std::memcpy(&value, p, sizeof(T));
  return value;
}

template <typename T>
void Write(unsigned char* p, const T& value) {
  std::memcpy(p, &value, sizeof(T));
}

}  // namespace

std::string GuidText(const API_Guid& g) { return APIGuidToGSGuid(g).ToString(); }


namespace {

// Counterpart of FieldFromJson: the order of the numbers in a list must be the same in both. p
// points at the field itself, not at the record.
JsonValue FieldToJson(const Field& f, const unsigned char* p) {
  switch (f.kind) {
    case Kind::Bool: return *p != 0;
    case Kind::U8: return unsigned{*p};
    case Kind::I16: return Read<int16_t>(p);
    case Kind::I32: return Read<int32_t>(p);
    case Kind::U32: return Read<uint32_t>(p);
    case Kind::I64: return Read<int64_t>(p);
    case Kind::F64: return Read<double>(p);
    case Kind::Coord: { auto c = Read<API_Coord>(p); return JsonValue::List({c.x, c.y}); }
    case Kind::Coord3D: { auto c = Read<API_Coord3D>(p); return JsonValue::List({c.x, c.y, c.z}); }
    case Kind::Guid: return GuidText(Read<API_Guid>(p));
    case Kind::Box: { auto b = Read<API_Box>(p); return JsonValue::List({b.xMin, b.yMin, b.xMax, b.yMax}); }
    case Kind::Text: {
      // The bound of count - 1 keeps the read inside the field even when the text has no
      // terminating zero.
      std::string text(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), f.count - 1));
      return GS::UniString(text.c_str()).ToUtf8();
    }
    case Kind::UText: {
      std::u16string units;
      // Stops before the last entry, so 16 entries give at most 15 units, with or without a
      // terminating zero.
      for (std::size_t i = 0; i + 1 < f.count; ++i) {
        char16_t u = Read<char16_t>(p + 2 * i);
        if (u == 0) break;
        units.push_back(u);
      }
      return GS::UniString(units).ToUtf8();
    }
    case Kind::I32Array: {
      JsonValue a = JsonValue::EmptyArray();
      for (std::size_t i = 0; i < f.count; ++i) a.Append(Read<int32_t>(p + 4 * i));
      return a;
    }
    case Kind::U8Array: {
      JsonValue a = JsonValue::EmptyArray();
      for (std::size_t i = 0; i < f.count; ++i) a.Append(unsigned{p[i]});
      return a;
    }
  }
  // Every kind returns above; this is reached only by a value outside the enumeration.
  return JsonValue();
}

// Strict: a value of the wrong kind, a number beyond the field's width or a text longer than the
// field is refused, never cut.
void FieldFromJson(const Field& f, const ProjectValue& j, unsigned char* p) {
  // Clearing first gives a text shorter than its field its terminating zero and an all-zero tail.
  // It also means the old value is gone even when the new one is then refused.
  std::memset(p, 0, f.size);
  // Passes the expected number of entries to Items before any entry is read; the integer and byte
  // arrays use it as well as the coordinates.
  auto coords = [&](std::size_t n) { j.Items(n); };
  switch (f.kind) {
    case Kind::Bool: *p = j.Bool() ? 1 : 0; break;
    case Kind::U8: *p = j.Int<uint8_t>(); break;
    case Kind::I16: Write(p, j.Int<int16_t>()); break;
    case Kind::I32: Write(p, j.Int<int32_t>()); break;
    case Kind::U32: Write(p, j.Int<uint32_t>()); break;
    case Kind::I64: Write(p, j.Int<int64_t>()); break;
    case Kind::F64: Write(p, j.Real()); break;
    case Kind::Coord: coords(2); Write(p, API_Coord{j[0].Real(), j[1].Real()}); break;
    case Kind::Coord3D: coords(3); Write(p, API_Coord3D{j[0].Real(), j[1].Real(), j[2].Real()}); break;
    case Kind::Guid: Write(p, j.Guid()); break;
    case Kind::Box: coords(4); Write(p, API_Box{j[0].Real(), j[1].Real(), j[2].Real(), j[3].Real()}); break;
    case Kind::Text: {
      // The length is measured after conversion to the record's char form, so the number of UTF-8
      // bytes in the file does not decide whether the text fits.
      std::string text = GS::UniString::FromUtf8(j.Text()).ToCStr();
      // With count 32, 31 characters pass and 32 are refused. The copy below has no bound of its
      // own and depends on Refuse not returning.
      if (text.size() > f.count - 1)
        j.Refuse("the text is longer than the field's " + std::to_string(f.count - 1) + " characters");
      std::memcpy(p, text.data(), text.size());
      break;
    }
    case Kind::UText: {
      const std::u16string units = GS::UniString::FromUtf8(j.Text()).Units();
      // Counts UTF-16 units, so a character outside the basic plane takes two places.
      if (units.size() > f.count - 1)
        j.Refuse("the text is longer than the field's " + std::to_string(f.count - 1) + " characters");
      for (std::size_t i = 0; i < units.size(); ++i) Write(p + 2 * i, units[i]);
      break;
    }
    case Kind::I32Array:
      coords(f.count);
      for (std::size_t i = 0; i < f.count; ++i) Write(p + 4 * i, j[i].Int<int32_t>());
      break;
    case Kind::U8Array:
      coords(f.count);
      for (std::size_t i = 0; i < f.count; ++i) p[i] = j[i].Int<uint8_t>();
      break;
  }
}

bool FieldRealsInRange(const Field& f, const unsigned char* p) {
  // The limit itself is still accepted, with either sign; infinities and NaN are not.
  auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) <= kProjectRealLimit; };
  switch (f.kind) {
    case Kind::F64: return ok(Read<double>(p));
    case Kind::Coord: { auto c = Read<API_Coord>(p); return ok(c.x) && ok(c.y); }
    case Kind::Coord3D: { auto c = Read<API_Coord3D>(p); return ok(c.x) && ok(c.y) && ok(c.z); }
    case Kind::Box: { auto b = Read<API_Box>(p); return ok(b.xMin) && ok(b.yMin) && ok(b.xMax) && ok(b.yMax); }
    default: return true;
  }
}

// Masking, saving, loading and the range check all walk the fields through here, so a row added to
// a table takes part in all four. There is no early exit: a caller that is finished has to ignore
// the remaining calls.
template <typename Fn>
void ForEachField(int32_t typeID, Fn fn) {
  for (const Field& f : HeadFields()) fn(f);
  for (const Field& f : PartFields(typeID)) fn(f);
}

}  // namespace

// The type of `to` selects the table, and `from` is read at the same offsets whatever its own type
// says. Masks should be filled with 0xFF bytes, not with values: a double 1.0 starts with a zero
// byte on a little-endian machine and would leave its field unmarked.
void ApplyMask(API_Element& to, const API_Element& from, const API_Element& mask) {
  ForEachField(to.header.typeID, [&](const Field& f) {
    if (BytesOf(mask)[f.offset] != 0)
      std::memcpy(BytesOf(to) + f.offset, BytesOf(from) + f.offset, f.size);
  });
}

// Looks at the whole record, padding and parts of other types included, so a mask with each field
// of one type marked separately does not count as full.
bool MaskIsFull(const API_Element& mask) {
  for (std::size_t i = 0; i < sizeof(API_Element); ++i)
    if (BytesOf(mask)[i] != 0xFF)
      return false;
  return true;
}

// One non-zero byte anywhere makes this false, even where the element's type has no field and
// ApplyMask would copy nothing.
bool MaskIsEmpty(const API_Element& mask) { return AllZero(BytesOf(mask), sizeof(API_Element)); }

// Fields whose bytes are all zero are left out, so an absent key means zero. The type is not among
// the fields and has to be saved separately. A real of -0.0 has its sign bit set and is therefore
// written.
JsonValue ToJson(const API_Element& element) {
  JsonValue out = JsonValue::EmptyObject();
  ForEachField(element.header.typeID, [&](const Field& f) {
    if (!AllZero(BytesOf(element) + f.offset, f.size))
      out.Set(f.name, FieldToJson(f, BytesOf(element) + f.offset));
  });
  return out;
}

// The caller sets the type first, since it selects the table, and clears the other fields, since
// absent keys leave them as they are. Values go straight into the element, so those read before a
// refusal stay in it.
void FromJson(const ProjectValue& json, API_Element& element) {
  json.EachMember([&](std::string_view key, const ProjectValue& value) {
    bool known = false;
    ForEachField(element.header.typeID, [&](const Field& f) {
      if (!known && key == f.name) {
        FieldFromJson(f, value, BytesOf(element) + f.offset);
        known = true;
      }
    });
    // Because an unknown key is refused, a project saved under a field's former name no longer
    // loads once the field is renamed.
    if (!known)
      json.Refuse("element type " + std::to_string(element.header.typeID) + " has no field \"" + std::string(key) +
                  "\"");
  });
}

bool RealsInRange(const API_Element& element) {
  bool ok = true;
  // After the first failure the walk goes on, but `ok &&` skips the remaining checks and keeps the
  // result false.
  ForEachField(element.header.typeID, [&](const Field& f) { ok = ok && FieldRealsInRange(f, BytesOf(element) + f.offset); });
  return ok;
}

}  // namespace HostCore::ElementFields
