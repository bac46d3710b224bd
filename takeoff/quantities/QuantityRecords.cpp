/*
 * Keeps the measured quantities of one element and works out the components linked to it. Set
 * copies the host's record for the element's type into a cleared slot, and a quantity name is
 * resolved to a packed slot number through which its value is read back. EvaluateComponents runs
 * each formula against the record, which answers through RecordOperands for quantities, parameters
 * and skins, and appends value, state and text to lists parallel to the components. CQuantityReal
 * turns such lists into CQntComp entries, while MergeRows and MergeComponentsByCode add up what
 * shares a key or a code.
 */
#include "takeoff/quantities/QuantityRecords.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/glue/HostCalls.h"
#include "takeoff/database/Units.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/QuantityCatalogue.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/quantities/TextSlots.h"

namespace {

// Main-list entry of the skin word of skin operands ("Skin").
constexpr int32_t kSkinWordEntry = 141;

// The record's bytes and size of a kind, by host type.
struct SlotView {
  const uint8_t* bytes;
  std::size_t size;
};

// The formula operands of one quantity record.
class RecordOperands : public FormulaOperands {
public:
  // Keeps only a reference, so the record must outlive this object. Here each one lives no longer
  // than a single call on its record.
  explicit RecordOperands(const CQuantity& record) : record_(record) {}
  // Whether the field is an integer is dropped, since formulas reckon in doubles throughout.
  double QuantityValue(const ZR_String& name, bool& found) const override {
    bool isReal = true;
    return record_.GetValue(name, isReal, &found);
  }
  double ParameterValue(const ZR_String& name) const override { return record_.GetParameterValue(name); }
  double SkinValue(const ZR_String& text) const override { return record_.GetSkinValue(text); }
  // Records of one element type resolve a name alike.
  int32_t SlotKey() const override { return record_.elementType; }
  // A slot number may be used again only for records with the same SlotKey, because both the
  // name's position and the record it points into depend on the element type.
  int32_t QuantitySlot(const ZR_String& name) const override { return record_.QuantitySlotOf(name); }
  double QuantityAt(int32_t slot, bool& found) const override {
    bool isReal = true;
    return record_.ValueAtSlot(slot, isReal, &found);
  }

private:
  const CQuantity& record_;
};

// The formula code hands the unit through untyped, so callers must pass the address of a
// ZR_String.
double ConvertForUnit(double value, const void* unit) {
  return TakeoffModel.ConvertToUnit(value, *static_cast<const ZR_String*>(unit));
}

// A null record leaves the slot as it was, which after ClearRecords means all zeros. The size is
// that of the slot, so the host's record must be at least as long.
void CopyInto(void* slot, std::size_t size, const void* record) {
  if (record != nullptr)
    std::memcpy(slot, record, size);
}

}  // namespace

// The six lists are parallel, entry i of each belonging to the same link, so they are emptied
// together.
void ComponentLinkLists::Clear() {
  components.Clear();
  missing.Clear();
  formulas.Clear();
  operators.Clear();
  subjects.Clear();
  thresholds.Clear();
}

CQuantity::CQuantity() { ClearRecords(); }

CQuantity::CQuantity(const API_Element& element, const MeasuredElement& measured) { Set(element, measured); }

// The cache lives only for this one element. With many elements, the overload taking a cache lets
// them share one.
CQuantity::CQuantity(const API_Element& element, const MeasuredElement& measured, const ComponentLinkLists& links) {
  ParsedFormulaCache parsed;
  SetWithLinks(element, measured, links, parsed);
}

CQuantity::CQuantity(const API_Element& element, const MeasuredElement& measured, const ComponentLinkLists& links,
                     ParsedFormulaCache& parsed) {
  SetWithLinks(element, measured, links, parsed);
}

void CQuantity::SetWithLinks(const API_Element& element, const MeasuredElement& measured,
                             const ComponentLinkLists& links, ParsedFormulaCache& parsed) {
  // The measured record must be in place before the formulas are evaluated at the end, as their
  // operands are read from it.
  Set(element, measured);
  components = links.components;
  flags = links.missing;
  formulas = links.formulas;
  conditionOperators = links.operators;
  conditionQuantities = links.subjects;
  conditionThresholds = links.thresholds;
  EvaluateComponents(parsed);
}

void CQuantity::ClearRecords() { std::memset(static_cast<void*>(&slots), 0, sizeof slots); }

// Replaces the element's identity, measurements and skins, but does not touch the component and
// result lists.
void CQuantity::Set(const API_Element& element, const MeasuredElement& measured) {
  ClearRecords();
  guid = element.header.guid;
  internalId = ZR_GuidToString(element.header.guid);
  id = "";
  elementType = element.header.typeID;
  variation = element.header.variationID;
  // Copied as raw bytes from a fixed offset, so this depends on the exact layout of the host's
  // header.
  std::memcpy(&headerValue, reinterpret_cast<const uint8_t*>(&element.header) + 72, sizeof headerValue);
  unmeasured = measured.failed;
  skinCount = 0;
  skinNumbers.Clear();
  skinValues.Clear();
  // The count is taken even when the arrays are null, and the lists then stay empty. That is why
  // GetSkinValue checks against both.
  auto takeSkins = [&] {
    skinCount = measured.skinCount;
    for (int32_t k = 0; k < measured.skinCount && measured.skinNumbers != nullptr && measured.skinValues != nullptr; ++k) {
      skinNumbers.Insert(measured.skinNumbers[k], -1);
      skinValues.Insert(measured.skinValues[k], -1);
    }
  };
  // The length is bounded by the field's 256 bytes, so a text that fills it without a terminating
  // zero is not read beyond its end.
  auto idOf = [](const char (&text)[256]) { return ZR_String(text, static_cast<int32_t>(strnlen(text, sizeof text))); };
  switch (elementType) {
    case APIElem::Wall: CopyInto(&slots.wall, sizeof slots.wall, measured.record); takeSkins(); id = idOf(element.wall.idText); break;
    case APIElem::Slab: CopyInto(&slots.slab, sizeof slots.slab, measured.record); takeSkins(); id = idOf(element.slab.idText); break;
    case APIElem::Roof: CopyInto(&slots.roof, sizeof slots.roof, measured.record); takeSkins(); id = idOf(element.roof.idText); break;
    case APIElem::Column: CopyInto(&slots.column, sizeof slots.column, measured.record); id = idOf(element.column.idText); break;
    case APIElem::Beam: CopyInto(&slots.beam, sizeof slots.beam, measured.record); id = idOf(element.beam.idText); break;
    case APIElem::Mesh: CopyInto(&slots.mesh, sizeof slots.mesh, measured.record); id = idOf(element.mesh.idText); break;
    case APIElem::Zone: CopyInto(&slots.zone, sizeof slots.zone, measured.record); id = idOf(element.zone.idText); break;
    case APIElem::Fill: CopyInto(&slots.fill, sizeof slots.fill, measured.record); id = idOf(element.hatch.idText); break;
    case APIElem::Object: CopyInto(&slots.object, sizeof slots.object, measured.record); id = idOf(element.object.idText); break;
    case APIElem::Lamp: CopyInto(&slots.lamp, sizeof slots.lamp, measured.record); id = idOf(element.lamp.idText); break;
    case APIElem::Window:
    case APIElem::Door:
      if (elementType == APIElem::Window)
        CopyInto(&slots.window, sizeof slots.window, measured.record);
      else
        CopyInto(&slots.door, sizeof slots.door, measured.record);
      // Windows and doors are measured in two records; the second goes to a slot both types share,
      // which SlotOf returns for record 1.
      CopyInto(&slots.second, sizeof slots.second, measured.second);
      id = idOf(element.object.idText);
      break;
    // The line kinds have no record, only a length, each in an entry of its own that ValueAtSlot
    // picks again by type. Their id stays empty.
    case APIElem::Line: slots.lengths[0] = measured.length; break;
    case APIElem::PolyLine: slots.lengths[1] = measured.length; break;
    case 21: slots.lengths[2] = measured.length; break;
    case APIElem::Spline: slots.lengths[3] = measured.length; break;
    case APIElem::CurtainWall: CopyInto(&slots.curtainWall, sizeof slots.curtainWall, measured.record); takeSkins(); id = idOf(element.curtainWall.idText); break;
    case APIElem::CurtainWallFrame: CopyInto(&slots.frame, sizeof slots.frame, measured.record); takeSkins(); id = idOf(element.cwMember.idText); break;
    case APIElem::CurtainWallPanel: CopyInto(&slots.panel, sizeof slots.panel, measured.record); takeSkins(); id = idOf(element.cwMember.idText); break;
    case APIElem::CurtainWallJunction: CopyInto(&slots.junction, sizeof slots.junction, measured.record); takeSkins(); id = idOf(element.cwMember.idText); break;
    case APIElem::CurtainWallAccessory: CopyInto(&slots.accessory, sizeof slots.accessory, measured.record); takeSkins(); id = idOf(element.cwMember.idText); break;
    default: break;
  }
}

// Gives the start of the slot that Set filled for this type; both switches must be extended
// together for a new type. Null comes back for the line kinds and unknown types, which have no
// record.
const uint8_t* CQuantity::SlotOf(int32_t record) const {
  auto bytes = [](const auto& slot) { return reinterpret_cast<const uint8_t*>(&slot); };
  if (record == 1)
    return bytes(slots.second);
  switch (elementType) {
    case APIElem::Wall: return bytes(slots.wall);
    case APIElem::Column: return bytes(slots.column);
    case APIElem::Beam: return bytes(slots.beam);
    case APIElem::Window: return bytes(slots.window);
    case APIElem::Door: return bytes(slots.door);
    case APIElem::Object: return bytes(slots.object);
    case APIElem::Lamp: return bytes(slots.lamp);
    case APIElem::Slab: return bytes(slots.slab);
    case APIElem::Roof: return bytes(slots.roof);
    case APIElem::Mesh: return bytes(slots.mesh);
    case APIElem::Zone: return bytes(slots.zone);
    case APIElem::Fill: return bytes(slots.fill);
    case APIElem::CurtainWall: return bytes(slots.curtainWall);
    case APIElem::CurtainWallFrame: return bytes(slots.frame);
    case APIElem::CurtainWallPanel: return bytes(slots.panel);
    case APIElem::CurtainWallJunction: return bytes(slots.junction);
    case APIElem::CurtainWallAccessory: return bytes(slots.accessory);
    default: return nullptr;
  }
}

namespace {

// A quantity name resolved for an element kind (CQuantity::QuantitySlotOf): the field's place packed as
// offset, record and kind, or one of the answers that need no field.
constexpr int32_t kSlotNotMeasured = -1;  // a name the kind does not measure
constexpr int32_t kSlotLength = -2;       // a line kind: its length whatever the name
constexpr int32_t kSlotNoList = -3;       // a type without quantities
// Offsets have to stay below this bit. The longest list, that of the walls, ends at 8 * 41 = 328,
// far from 65536.
constexpr int32_t kSlotRecordBit = 1 << 16;
// The kind sits above the record bit, so shifting the slot right by 20 leaves the kind alone.
// Packed slots are never negative and cannot be mistaken for the answers above.
constexpr int32_t kSlotKindShift = 20;

}  // namespace

// Resolves by element type only and never looks at measured values, so the result can be used for
// another record of the same type. Line kinds are answered first because their length is given for
// every name, even one that is not in their list.
int32_t CQuantity::QuantitySlotOf(const ZR_String& name) const {
  switch (elementType) {
    case APIElem::Line:
    case APIElem::PolyLine:
    case 21:
    case APIElem::Spline:
      return kSlotLength;
    default:
      break;
  }
  const int32_t list = QuantityListOfType(elementType);
  if (list < 0)
    return kSlotNoList;
  int32_t position = -1;
  // The name table is filled at run time and the catalogue is fixed, so a position beyond the
  // catalogue's size is refused before an offset is computed from it.
  if (!TakeoffModel.quantityNames.Find(name, elementType, position) || position >= QuantityListSize(list))
    return kSlotNotMeasured;
  const QuantityField field = QuantityFieldAt(list, position);
  // For a wall, columnsNumber gives offset 72 and kind 1: 72 + 1048576 = 1048648. For a window,
  // openingVolume at position 20 lies at byte 96 of the second record: 96 + 65536 = 65632.
  return field.offset | (field.record != 0 ? kSlotRecordBit : 0) | (static_cast<int32_t>(field.kind) << kSlotKindShift);
}

// The slot must have been resolved for this element type, as nothing here checks it. The found
// pointer may be null; isReal turns false only for the two integer kinds.
double CQuantity::ValueAtSlot(int32_t slot, bool& isReal, bool* found) const {
  isReal = true;
  if (found != nullptr)
    *found = true;
  switch (slot) {
    case kSlotLength:
      switch (elementType) {
        case APIElem::Line: return slots.lengths[0];
        case APIElem::PolyLine: return slots.lengths[1];
        case 21: return slots.lengths[2];
        default: return slots.lengths[3];
      }
    // A type without quantities yields 0 and still counts as found, unlike an unknown name.
    case kSlotNoList:
      return 0.0;
    // An unknown name yields 1, so a caller who must tell it from a measured 1 has to pass found.
    case kSlotNotMeasured:
      if (found != nullptr)
        *found = false;
      return 1.0;
    default:
      break;
  }
  const uint8_t* at = SlotOf((slot & kSlotRecordBit) != 0 ? 1 : 0);
  if (at == nullptr)
    return 0.0;
  // The mask keeps the low 16 bits, the byte offset, and drops record bit and kind.
  at += slot & (kSlotRecordBit - 1);
  switch (static_cast<QuantityFieldKind>(slot >> kSlotKindShift)) {
    case FieldInt: {
      int32_t count = 0;
      // The slot is only a byte pointer here; copying the bytes out avoids any demand on its
      // alignment or type.
      std::memcpy(&count, at, sizeof count);
      isReal = false;
      return static_cast<double>(count);
    }
    case FieldUnsigned: {
      uint32_t count = 0;
      std::memcpy(&count, at, sizeof count);
      isReal = false;
      return static_cast<double>(count);
    }
    default: {
      double value = 0.0;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
  }
}

double CQuantity::GetValue(const ZR_String& name, bool& isReal, bool* found) const {
  return ValueAtSlot(QuantitySlotOf(name), isReal, found);
}

// Asks the host for the element as it is now instead of reading the stored record, so each call
// costs two host requests and can differ from the measured state. Failed requests, an unknown name
// and a parameter that is neither integer, length nor real number all give 0.
double CQuantity::GetParameterValue(const ZR_String& name) const {
  API_Element element{};
  element.header.typeID = elementType;
  element.header.guid = guid;
  if (HostElementGet(&element) != NoError)
    return 0.0;
  API_ElementMemo memo{};
  if (HostElementMemoGet(&guid, &memo, 0xEFFFFFFFu) != NoError)
    return 0.0;
  double value = 0.0;
  ZR_ParamAccessor accessor(memo.params, true, true);
  const int32_t index = memo.params != nullptr ? accessor.Find(name.GetText()) : -1;
  if (index >= 0) {
    const API_AddParType* record = accessor.RecordAt(index);
    if (record != nullptr) {
      // Integer parameters are read from the real field too, and a fraction is cut off, not
      // rounded: 2.7 becomes 2.
      if (record->typeID == API_ParT_Integer)
        value = std::trunc(record->value.real);
      else if (record->typeID == API_ParT_Length || record->typeID == API_ParT_RealNum)
        value = record->value.real;
    }
  }
  // Every path after the memo was fetched has to pass here; the value is a plain copy by now.
  HostElementMemoFree(&memo);
  return value;
}

// Skips as many characters as the skin word of the current texts has, without comparing them. With
// the word "Skin", "Skin3" leaves "3" and gives 3.
int32_t SkinNumber(const ZR_String& text) {
  const int32_t prefix = TakeoffString(TakeoffMainList, kSkinWordEntry).GetLength();
  const ZR_String rest = text.Tail(prefix > 0 ? prefix : 0);
  return ZR_String::ToLong(rest.GetText());
}

// Skins count from 1 in formulas and from 0 in the list. Curtain-wall types may carry skins as
// well, but only walls, slabs and roofs are answered here.
double CQuantity::GetSkinValue(const ZR_String& text) const {
  if (elementType != APIElem::Wall && elementType != APIElem::Slab && elementType != APIElem::Roof)
    return 0.0;
  const int32_t n = SkinNumber(text);
  if (n < 1 || n > skinCount || n > skinValues.GetCount())
    return 0.0;
  return skinValues[n - 1];
}

// The qualified name reaches the free function; unqualified, the call would find this member
// instead.
double CQuantity::EvaluateFormula(ZR_List<CFormula>& tokens, CFormulaNumEnum& state) const {
  return ::EvaluateFormula(RecordOperands(*this), tokens, state);
}

ZR_String CQuantity::FormulaValueText(const ZR_List<CFormula>& tokens, const ZR_String& unit) const {
  return ::FormulaValueText(RecordOperands(*this), tokens, TakeoffSettings.quantityDecimals, ConvertForUnit, &unit);
}

// Sets the result to 0 and returns true when the component's condition holds. With operator Minor
// and threshold 0.5, a result of 0.3 becomes 0, while 0.5 stays. No operator means no condition,
// an operator not listed never holds, and an absent or empty threshold counts as 0.
bool CQuantity::ApplySkipCondition(int32_t index, double& result) const {
  if (index < 0 || index >= conditionOperators.GetCount() || conditionOperators[index].GetLength() <= 0)
    return false;
  const double threshold = index < conditionThresholds.GetCount()
                               ? (conditionThresholds[index].GetLength() > 0 ? ZR_String::ToDouble(conditionThresholds[index].GetText()) : 0.0)
                               : 0.0;
  // The formula's own result is compared for the subject "Formula_Result" and also when the
  // subject list is too short; any other subject is read from the record as a quantity.
  double compared = result;
  if (index < conditionQuantities.GetCount() && !ZR_String::Equal(conditionQuantities[index].GetText(), "Formula_Result")) {
    bool isReal = true;
    compared = GetValue(conditionQuantities[index], isReal);
  }
  const char* op = conditionOperators[index].GetText();
  bool holds = false;
  if (ZR_String::Equal(op, "Minor"))
    holds = compared < threshold;
  else if (ZR_String::Equal(op, "Major"))
    holds = compared > threshold;
  else if (ZR_String::Equal(op, "MinorEq"))
    holds = compared <= threshold;
  else if (ZR_String::Equal(op, "MajorEq"))
    holds = compared >= threshold;
  if (holds)
    result = 0.0;
  return holds;
}

// Appends one entry per component to four lists without clearing them, so it must run once on a
// fresh record; a second run would break the match between index and component.
void CQuantity::EvaluateComponents(ParsedFormulaCache& parsed) {
  const RecordOperands operands(*this);
  for (int32_t i = 0; i < components.GetCount(); ++i) {
    // A component beyond the end of the formula list is evaluated with an empty formula, so that
    // it still gets its entry.
    const ParsedFormula& formula = parsed.Get(i < formulas.GetCount() ? formulas[i] : ZR_String(""));
    const ZR_String written =
        formula.ValueText(operands, TakeoffSettings.quantityDecimals, ConvertForUnit, &components[i].unit);
    CFormulaNumEnum state = NumValid;
    double value = 0.0;
    bool skipped = false;
    // For an element whose measuring failed, the slots may hold only zeros. The state marks the
    // value as undefined, and neither the formula's result nor the condition is worked out.
    if (unmeasured) {
      state = NumUndefined;
    } else {
      // Rounding comes before the condition, which therefore judges the rounded figure: with two
      // decimals 0.499 becomes 0.50, and Minor with threshold 0.5 does not hold.
      value = RoundViaText(formula.Evaluate(operands, state), TakeoffSettings.quantityDecimals);
      skipped = ApplySkipCondition(i, value);
    }
    // A skipped component keeps its place in the lists with value 0 and an empty text.
    descriptions.Insert(skipped ? ZR_String("") : written, -1);
    results.Insert(value, -1);
    states.Insert(state, -1);
    secondResults.Insert(0.0, -1);
  }
}

CQntComp::CQntComp(const Comp& component, bool missing, double quantity, CFormulaNumEnum status, double secondValue,
                   const ZR_String& formulaText)
    : component(component), missing(missing), quantity(quantity), status(status), secondValue(secondValue),
      formulaText(formulaText) {}

CQntComp::CQntComp(const Comp& component, bool missing, double quantity, CFormulaNumEnum status, double secondValue,
                   const ZR_String& formulaText, const ZR_String& text1, const ZR_String& text2,
                   const ZR_String& text3, int16_t number)
    : component(component), missing(missing), quantity(quantity), status(status), secondValue(secondValue),
      text1(text1), text2(text2), text3(text3), number(number), formulaText(formulaText) {}

// The quantity is taken as passed and not added up from the row, so the caller has to keep the two
// in agreement.
CQntComp::CQntComp(const CQntCompData& firstRow, const Comp& component, bool missing, double quantity,
                   CFormulaNumEnum status, double secondValue, const ZR_String& formulaText)
    : CQntComp(component, missing, quantity, status, secondValue, formulaText) {
  rows.Insert(firstRow, -1);
}

void CQntComp::Reset() {
  component = Comp();
  missing = false;
  quantity = 0.0;
  status = NumValid;
  secondValue = 0.0;
  rows.Clear();
  text1 = text2 = text3 = "";
  number = 0;
  formulaText = "";
}

// Adds up rows with equal keys, keeping the order in which keys first appear. Rows A 2, A 3, B 4:
// the second A raises row 0 to 5, B moves from index 2 to 1, and the list is cut to two rows.
void CQntComp::MergeRows() {
  const int32_t n = rows.GetCount();
  if (n < 2)
    return;
  // One pass in place, the kept rows found through an open-addressing table of key hashes and row
  // indices: a component measured by many elements has as many rows, and neither a search per row nor
  // a block per indexed key pays. A move into an earlier slot hands a kept row's key text over without
  // moving it.
  TextSlots kept(static_cast<std::size_t>(n));
  const auto keyAt = [this](int32_t row) { return std::string_view(rows[row].key.GetText()); };
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t found = kept.Find(std::string_view(rows[i].key.GetText()), keyAt);
    if (found < 0) {
      // Add is given only the row index, so it has to follow the failed Find for the same key. The
      // index is the row's final place, where the move below puts it.
      kept.Add(count);
      if (i != count)
        rows[count] = std::move(rows[i]);
      ++count;
      continue;
    }
    CQntCompData& into = rows[found];
    into.quantity += rows[i].quantity;
    // A later row's number replaces the earlier one unless it is 0, so the last non-zero number
    // remains.
    if (rows[i].number != 0)
      into.number = rows[i].number;
  }
  // Cuts off the tail, whose rows have been added to others or moved forward.
  rows.SetSize(count);
}

void CQntComp::SortRows() {
  ZR_SortList(rows, [](const void* a, const void* b, void*) {
    return ZR_String::SortsBefore(static_cast<const CQntCompData*>(a)->key, static_cast<const CQntCompData*>(b)->key);
  }, nullptr);
}

// Here and in the next two constructors the arguments do not follow the field order: t1 goes to
// fourthText and t2 to secondText.
CQuantityReal::CQuantityReal(const ZR_String& t1, const ZR_String& t2, const ZR_String& t3)
    : secondText(t2), thirdText(t3), fourthText(t1) {}

CQuantityReal::CQuantityReal(const IntPair& pair, const ZR_String& t1, const ZR_String& t2)
    : pair(pair), secondText(t2), fourthText(t1) {}

// The tag argument only selects this constructor, as the one above also takes three texts but
// stores them differently.
CQuantityReal::CQuantityReal(WithFirst, const ZR_String& t0, const ZR_String& t1, const ZR_String& t2)
    : firstText(t0), secondText(t2), fourthText(t1) {}

CQuantityReal::CQuantityReal(const IntPair& pair, const ZR_List<Comp>& components, const ZR_List<bool>& missing,
                             const ZR_List<double>& results, const ZR_List<CFormulaNumEnum>& states,
                             const ZR_List<double>& secondResults, const ZR_List<ZR_String>& descriptions)
    : CQuantityReal(pair, components, missing, results, states, secondResults, descriptions, "", "", "", 0) {}

// Builds one entry per component, and all of them receive the same three texts and number.
CQuantityReal::CQuantityReal(const IntPair& pair, const ZR_List<Comp>& components, const ZR_List<bool>& missing,
                             const ZR_List<double>& results, const ZR_List<CFormulaNumEnum>& states,
                             const ZR_List<double>& secondResults, const ZR_List<ZR_String>& descriptions,
                             const ZR_String& text1, const ZR_String& text2, const ZR_String& text3, int16_t number)
    : pair(pair) {
  for (int32_t i = 0; i < components.GetCount(); ++i) {
    // The lists are parallel; an entry a shorter list lacks counts as empty.
    this->components.Insert(
        CQntComp(components[i], i < missing.GetCount() && missing[i], i < results.GetCount() ? results[i] : 0.0,
                 i < states.GetCount() ? states[i] : NumValid, i < secondResults.GetCount() ? secondResults[i] : 0.0,
                 i < descriptions.GetCount() ? descriptions[i] : ZR_String(""), text1, text2, text3, number),
        -1);
  }
}

namespace {

// Undefined outranks infinite, which outranks a number.
int32_t StateRank(CFormulaNumEnum state) {
  // Any further state ranks 0 beside NumValid. MergeComponentsByCode therefore tests for it
  // separately, so that it still replaces a valid state.
  return state == NumUndefined ? 2 : state == NumInfinite ? 1 : 0;
}

}  // namespace

// Joins components of equal code into the first of them, which keeps its place, its component data
// and its flag. Codes 1.1, 1.2, 1.1 with 2, 5, 3 become 1.1 with 5 and 1.2 with 5. Each code is
// compared with all later ones, so the time grows with the square of the count.
void MergeComponentsByCode(ZR_List<Comp>& components, ZR_List<bool>& flags, ZR_List<double>& quantities,
                           ZR_List<CFormulaNumEnum>& states, ZR_List<double>& seconds,
                           ZR_List<ZR_String>& descriptions) {
  const int32_t n = components.GetCount();
  // The lists are read by one common index, so if any is shorter than the components, nothing is
  // changed at all.
  if (n < 2 || flags.GetCount() < n || quantities.GetCount() < n || states.GetCount() < n || seconds.GetCount() < n ||
      descriptions.GetCount() < n)
    return;
  ZR_List<Comp> outComponents;
  ZR_List<bool> outFlags;
  ZR_List<double> outQuantities;
  ZR_List<CFormulaNumEnum> outStates;
  ZR_List<double> outSeconds;
  ZR_List<ZR_String> outDescriptions;
  ZR_List<bool> taken;
  // Marks entries already joined to an earlier one; the loop relies on all of them starting out
  // false.
  taken.SetSize(n);
  for (int32_t i = 0; i < n; ++i) {
    if (taken[i])
      continue;
    double quantity = quantities[i];
    double second = seconds[i];
    CFormulaNumEnum state = states[i];
    ZR_String description = descriptions[i];
    for (int32_t k = i + 1; k < n; ++k) {
      if (taken[k] || !ZR_String::Equal(components[k].code.GetText(), components[i].code.GetText()))
        continue;
      taken[k] = true;
      quantity += quantities[k];
      second += seconds[k];
      // Each joined entry adds a line, even with an empty description, so the lines still match
      // the joined entries in number and order.
      description += "\r\n";
      description += descriptions[k];
      // A merged value is only as good as its worst part: "****" or "INF" is never turned into a number.
      if (StateRank(states[k]) > StateRank(state) || (StateRank(state) == 0 && states[k] != NumValid))
        state = states[k];
    }
    outComponents.Insert(components[i], -1);
    outFlags.Insert(flags[i], -1);
    outQuantities.Insert(quantity, -1);
    outStates.Insert(state, -1);
    outSeconds.Insert(second, -1);
    outDescriptions.Insert(description, -1);
  }
  // Assigned only after the loop, which reads the original lists to the end; all six change
  // together and stay parallel.
  components = outComponents;
  flags = outFlags;
  quantities = outQuantities;
  states = outStates;
  seconds = outSeconds;
  descriptions = outDescriptions;
}

bool IsTextEmpty(const ZR_String& text) { return text.GetLength() <= 0; }
