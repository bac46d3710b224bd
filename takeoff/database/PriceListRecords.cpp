/*
 * Keeps price list components and chapters consistent and cleans the texts that imports read into
 * them. Both record types hold a dotted code together with the list of its parts, and their
 * constructors, SetCode and the chapter assignment split the code again whenever it changes. The
 * comparisons between records answer with bit flags, one for each field that differs. The untyped
 * comparison functions read records through plain pointers and rely on the texts standing first in
 * the record. Import fields pass through the quote, blank and line helpers, and ReadPriceField
 * chains two of them before it reads a number.
 */
#include "takeoff/database/PriceList.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "common/text/ZR_Number.h"
#include "host/api/APIElements.h"
#include "host/api/HostOperations.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/MepVariations.h"

Comp::Comp(const ZR_String& code, const ZR_String& description, const ZR_String& brief, const ZR_String& unit,
           double price)
    : code(code), description(description), brief(brief), unit(unit), price(price) {
  SplitCodeAtDots(this->code, codeParts);
}

// Changes the code and its parts together. Writing to code directly would leave codeParts
// describing the old one.
void Comp::SetCode(const ZR_String& newCode) {
  code = newCode;
  SplitCodeAtDots(code, codeParts);
}

// Sets one bit per differing field, so 0 means no difference was found. The placeholder mark,
// which SetFrom does copy, takes no part here.
uint32_t Comp::Compare(const Comp& other) const {
  uint32_t flags = 0;
  if (!ZR_String::Equal(code.GetText(), other.code.GetText())) flags |= CompareCode;
  if (!ZR_String::Equal(description.GetText(), other.description.GetText())) flags |= CompareDescription;
  if (!ZR_String::Equal(brief.GetText(), other.brief.GetText())) flags |= CompareBrief;
  if (!ZR_String::Equal(unit.GetText(), other.unit.GetText())) flags |= CompareUnit;
  // Prices up to 1e-7 apart count as equal, so rounding noise in the doubles does not show up as a
  // change.
  if (std::fabs(price - other.price) > 1e-7) flags |= ComparePrice;
  return flags;
}

void Comp::SetFrom(const Comp& other) {
  if (this == &other)
    return;
  // Goes through SetCode so that the parts are rebuilt from the copied code.
  SetCode(other.code);
  description = other.description;
  brief = other.brief;
  unit = other.unit;
  price = other.price;
  placeholder = other.placeholder;
}

ZR_String Comp::GetPriceShortText() const { return ZR_String::FromDoubleExact(price); }

// Follows the currency decimals of the settings, unlike GetPriceShortText, which takes no account
// of them.
ZR_String Comp::GetPriceText() const { return ZR_String::FormatDouble(price, TakeoffSettings.currencyDecimals); }

CFather::CFather(const ZR_String& code, const ZR_String& description) : code(code), description(description) {
  SplitCodeAtDots(this->code, codeParts);
}

CFather& CFather::operator=(const CFather& other) {
  if (this != &other) {
    code = other.code;
    description = other.description;
    empty = other.empty;
    exactCode = other.exactCode;
    // The parts are split anew from the copied code, not copied, so they match it whatever state
    // the source's parts were in.
    SplitCodeAtDots(code, codeParts);
  }
  return *this;
}

uint32_t CFather::Compare(const ZR_String& otherCode, const ZR_String& otherDescription) const {
  uint32_t flags = 0;
  if (!ZR_String::Equal(code.GetText(), otherCode.GetText())) flags |= CompareCode;
  if (!ZR_String::Equal(description.GetText(), otherDescription.GetText())) flags |= CompareDescription;
  return flags;
}

// "A..B" gives "A", "" and "B", while "A." gives just "A". A null text leaves the list empty. The
// code must not be an element of parts, because the list is cleared before the text is read.
void SplitCodeAtDots(const ZR_String& code, ZR_List<ZR_String>& parts) {
  parts.Clear();
  const char* text = code.GetText();
  if (text == nullptr)
    return;
  // One walk over the code: every part before a dot (an empty one too), then the rest unless empty.
  const char* start = text;
  for (const char* dot = std::strchr(start, '.'); dot != nullptr; dot = std::strchr(start, '.')) {
    // The temporary string supplies the terminating zero that the part lacks inside the code; it
    // lives until the insertion is done.
    parts.Insert(ZR_String(std::string(start, static_cast<std::size_t>(dot - start)).c_str()), -1);
    start = dot + 1;
  }
  if (*start != '\0')
    parts.Insert(ZR_String(start), -1);
}

// "01.A 2" passes, "01 .A" fails on the blank before the dot, and a blank at the start of a part
// is allowed. An empty code is invalid.
bool IsValidCode(const ZR_String& code) {
  const int32_t length = code.GetLength();
  const char* text = code.GetText();
  // The length is tested first because the two index reads need at least one character.
  if (length <= 0 || text[0] == '.' || text[length - 1] == '.')
    return false;
  // No two dots in a row, and no part that ends with a blank.
  for (int32_t i = 0; i < length; ++i) {
    const bool partEnds = i + 1 == length || text[i + 1] == '.';
    if ((text[i] == '.' && text[i + 1] == '.') || (partEnds && text[i] == ' '))
      return false;
  }
  return true;
}

namespace {

// The k-th text of a record whose first members are texts.
const ZR_String& TextAt(const void* record, int k) { return static_cast<const ZR_String*>(record)[k]; }

}  // namespace

// The key is a bare text, not a record; the element must have its code as its first member.
bool CodeEquals(const void* element, const void* key) {
  return ZR_String::Equal(TextAt(element, 0).GetText(), static_cast<const ZR_String*>(key)->GetText());
}

// Here both sides are records, unlike in CodeEquals, where the second is a text.
bool CodeLess(const void* a, const void* b, void*) { return ZR_String::SortsBefore(TextAt(a, 0), TextAt(b, 0)); }

bool NameEqualsNoCase(const void* element, const void* key) {
  return ZR_String::EqualNoCase(TextAt(element, 0).GetText(), static_cast<const ZR_String*>(key)->GetText());
}

bool ShortEquals(const void* element, const void* key) {
  return *static_cast<const int16_t*>(element) == *static_cast<const int16_t*>(key);
}

// Compares the listed fields one by one, so anything else in the header, padding included, cannot
// make two equal heads differ.
bool ElementHeadEquals(const void* element, const void* key) {
  const auto& a = *static_cast<const API_Elem_Head*>(element);
  const auto& b = *static_cast<const API_Elem_Head*>(key);
  return a.typeID == b.typeID && a.variationID == b.variationID && a.index == b.index &&
         std::memcmp(&a.guid, &b.guid, sizeof a.guid) == 0 && a.story == b.story && a.layer == b.layer;
}

// The type alone decides the index, except for objects, which are split by their variation into 7,
// 9, 11 and 23. A type without an index gives -1, which callers must not use as a position.
int32_t ElementKindIndex(int32_t elementType, int32_t variation) {
  using HostOps::FourCC;
  switch (elementType) {
    case APIElem::Wall: return 0;
    case APIElem::Column: return 1;
    case APIElem::Beam: return 2;
    case APIElem::Slab: return 3;
    case APIElem::Roof: return 4;
    case APIElem::Mesh: return 5;
    case APIElem::Window: return 6;
    case APIElem::Door: return 8;
    case APIElem::Lamp: return 10;
    case APIElem::Zone: return 12;
    case APIElem::Fill: return 13;
    case APIElem::Line: return 14;
    case 21: return 15;  // circles and arcs
    case APIElem::PolyLine: return 16;
    case APIElem::Spline: return 17;
    case APIElem::CurtainWall: return 18;
    case APIElem::CurtainWallFrame: return 19;
    case APIElem::CurtainWallPanel: return 20;
    case APIElem::CurtainWallJunction: return 21;
    case APIElem::CurtainWallAccessory: return 22;
    case APIElem::Object:
      // The two exact variations are tested ahead of the MEP group, so they keep 7 and 11 whatever
      // the group test would answer.
      if (variation == FourCC("SKLT"))
        return 7;
      if (variation == FourCC("SYST"))
        return 11;
      if (IsMepObjectVariation(variation))
        return 23;
      return 9;
    default: return -1;
  }
}

// Takes off at most one quote at each end, and each end on its own; quotes inside the text stay. A
// text of negative length is treated as empty.
ZR_String StripQuotes(const ZR_String& text) {
  ZR_String result = text.GetLength() < 0 ? ZR_String("") : text;
  if (result.CharAt(0) == '"')
    result = result.Tail(1);
  // The length is read after the opening quote is gone, so a lone quote ends as an empty text and
  // is not cut twice.
  const int32_t n = result.GetLength();
  if (n > 0 && result.CharAt(n - 1) == '"')
    result = result.Mid(0, n - 1);
  return result;
}

// Only spaces count as blank, so a tab keeps the text. A text with anything else in it comes back
// whole, leading spaces included.
ZR_String ClearIfBlank(const ZR_String& text) {
  const char* p = text.GetText();
  while (*p == ' ')
    ++p;
  return *p == '\0' ? ZR_String("") : text;
}

// The limit n leaves room for a terminator: with n = 32 a text of 32 or more is cut to 31. Zero or
// a negative n sets no limit.
ZR_String ClipToFirstLine(const ZR_String& text, int32_t n) {
  ZR_String result = text.GetLength() < 0 ? ZR_String("") : text;
  if (n > 0 && result.GetLength() >= n)
    result = result.Mid(0, n - 1);
  int32_t end = result.FindChar('\r', 0);
  if (end < 0)
    end = result.FindChar('\n', 0);
  if (end >= 0)
    result = result.Mid(0, end);
  return result;
}

// Inner empty lines are kept and a final break adds none: "a\r\n\r\nb" gives "a", "" and "b",
// while "a\n" gives only "a".
void SplitTextLines(const ZR_String& text, ZR_List<ZR_String>& lines) {
  lines.Clear();
  const char* p = text.GetText();
  while (*p != '\0') {
    const char* end = p;
    while (*end != '\0' && *end != '\r' && *end != '\n' && *end != '\v')
      ++end;
    lines.Insert(ZR_String(p, static_cast<int32_t>(end - p)).Trim(false), -1);
    if (*end == '\0')
      break;
    // A carriage return with a line feed is one break and is skipped as a pair. Reading end[1] is
    // within the text because end[0] is not the terminator.
    p = (end[0] == '\r' && end[1] == '\n') ? end + 2 : end + 1;
  }
}

// A comma serves as decimal point, so a quoted "12,50" reads as 12.5. The caller cannot tell an
// unreadable field from a price of zero.
double ReadPriceField(const ZR_String& field) {
  ZR_String text = StripQuotes(ClearIfBlank(field)).ReplaceChar(',', '.');
  // Only a field that is one number and nothing else is a price ("1e308" whole, not its "1"); any other
  // reads as a blank one does, never as the number its first digits make.
  double value = 0.0;
  // A negative length is raised to 0 first, since converted to an unsigned size it would become
  // enormous.
  return ZR_ReadCompleteNumber(std::string_view(text.GetText(), static_cast<std::size_t>(text.GetLength() > 0 ? text.GetLength() : 0)), value)
             ? value
             : 0.0;
}

// Orders by the second text of the record, so the record must begin with two texts.
bool SecondTextLess(const void* a, const void* b, void*) { return ZR_String::SortsBefore(TextAt(a, 1), TextAt(b, 1)); }
