#pragma once
// The records of the take-off's quantities: the quantity record of one element with its evaluated
// components, a measurement row and a component with its rows, the nodes of the component tree, a list
// row of the group builders, and a section or elevation database chosen for listing.
#include <cstdint>
#include <utility>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIElements.h"
#include "host/api/APIQuantities.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/database/ListRows.h"
#include "takeoff/quantities/Formula.h"
#include "takeoff/quantities/ListAmount.h"

// The slot of every kind's host quantity record; only the element's own is filled.
struct QuantitySlots {
  API_WallQuantity wall;
  API_ColumnQuantity column;
  API_BeamQuantity beam;
  API_ObjectQuantity object;
  API_SlabQuantity slab;
  API_DoorQuantity door;
  API_FillQuantity fill;
  API_LampQuantity lamp;
  API_MeshQuantity mesh;
  API_RoofQuantity roof;
  API_WindowQuantity window;
  API_ZoneQuantity zone;
  double lengths[4];  // line, polyline, arc, spline
  API_CurtainWallQuantity curtainWall;
  API_CWFrameQuantity frame;
  API_CWPanelQuantity panel;
  API_CWJunctionQuantity junction;
  API_CWAccessoryQuantity accessory;
  API_OpeningSecondQuantity second;  // windows and doors
};

// What one element measured: its kind's record (and the second record of windows and doors), the length
// of a line kind, and the skins of walls, slabs and roofs.
struct MeasuredElement {
  const void* record = nullptr;
  const API_OpeningSecondQuantity* second = nullptr;
  double length = 0.0;
  int32_t skinCount = 0;
  const int16_t* skinNumbers = nullptr;
  const double* skinValues = nullptr;
  // The host could not measure the element: its components' values are unknown, not zero.
  bool failed = false;
};

// The links of one element as read from its user data, index i of each list belonging to one link.
struct ComponentLinkLists {
  ZR_List<Comp> components;
  ZR_List<bool> missing;
  ZR_List<ZR_String> formulas;
  ZR_List<ZR_String> operators;
  ZR_List<ZR_String> subjects;
  ZR_List<ZR_String> thresholds;

  void Clear();
};

class CQuantity {
public:
  CQuantity();
  // The record without links: every list empty, then the element data.
  CQuantity(const API_Element& element, const MeasuredElement& measured);
  // The record with the element's links: their components evaluated.
  CQuantity(const API_Element& element, const MeasuredElement& measured, const ComponentLinkLists& links);
  // The same, each formula taken from (or parsed into) the run's parsed formulas.
  CQuantity(const API_Element& element, const MeasuredElement& measured, const ComponentLinkLists& links,
            ParsedFormulaCache& parsed);

  // Fills the identity, the kind's slot and the skins from the element.
  void Set(const API_Element& element, const MeasuredElement& measured);
  void ClearRecords();
  ZR_List<Comp> GetComponents() const { return components; }

  // The value of a quantity name: the length for the line kinds whatever the name; 1.0 for a name the
  // kind does not measure (found false); 0.0 for a type without quantities. isReal is cleared for counts.
  double GetValue(const ZR_String& name, bool& isReal, bool* found = nullptr) const;
  // GetValue in two halves: the name resolved for the element's type (the same for every record of the
  // type), and the value of the resolved name read from this record.
  int32_t QuantitySlotOf(const ZR_String& name) const;
  double ValueAtSlot(int32_t slot, bool& isReal, bool* found = nullptr) const;
  // The value of a library-part parameter of the element (read from the host); 0.0 when absent.
  double GetParameterValue(const ZR_String& name) const;
  // The value of skin "<skin word><n>" of a wall, slab or roof; 0.0 otherwise.
  double GetSkinValue(const ZR_String& text) const;
  // Evaluates a token list against this record.
  double EvaluateFormula(ZR_List<CFormula>& tokens, CFormulaNumEnum& state) const;
  // True when the skip condition of component i holds; the result is then 0.
  bool ApplySkipCondition(int32_t index, double& result) const;
  // The formula with the values in place of the operands, converted for the unit.
  ZR_String FormulaValueText(const ZR_List<CFormula>& tokens, const ZR_String& unit) const;

  API_Guid guid{};
  ZR_String internalId{""};
  ZR_String id{""};
  int32_t elementType = 0;
  int32_t variation = 0;
  int32_t headerValue = 0;
  QuantitySlots slots{};
  bool unmeasured = false;  // the host's measuring failed: every component is undefined
  int32_t skinCount = 0;
  ZR_List<short> skinNumbers;
  ZR_List<double> skinValues;
  ZR_List<Comp> components;
  ZR_List<bool> flags;
  ZR_List<ZR_String> formulas;
  ZR_List<double> results;
  ZR_List<CFormulaNumEnum> states;
  ZR_List<double> secondResults;
  ZR_List<ZR_String> conditionOperators;
  ZR_List<ZR_String> conditionQuantities;
  ZR_List<ZR_String> conditionThresholds;
  ZR_List<ZR_String> descriptions;

private:
  // The bytes of the slot of the element's kind: record 0 its own, 1 the second record.
  const uint8_t* SlotOf(int32_t record) const;
  void SetWithLinks(const API_Element& element, const MeasuredElement& measured, const ComponentLinkLists& links,
                    ParsedFormulaCache& parsed);
  void EvaluateComponents(ParsedFormulaCache& parsed);
};

// The number of a skin token: the text after as many characters as the current language's skin word has.
int32_t SkinNumber(const ZR_String& text);

// One measurement row of a component.
class CQntCompData {
public:
  CQntCompData() = default;
  // The texts are taken by value: a shared text (ZR_String::Shared) moves in as it is.
  CQntCompData(ZR_String key, double quantity, int32_t number, ZR_String internalId, ZR_String id,
               ZR_String typeName, int16_t story, ZR_String formula)
      : key(std::move(key)), quantity(quantity), number(number), internalId(std::move(internalId)),
        id(std::move(id)), typeName(std::move(typeName)), story(story), formula(std::move(formula)) {}

  ZR_String key{""};
  double quantity = 0.0;
  int32_t number = 0;
  ZR_String internalId{""};
  ZR_String id{""};
  ZR_String typeName{""};
  int16_t story = 0;
  ZR_String formula{""};
};

// A component with its summed quantity and its measurement rows.
class CQntComp {
public:
  CQntComp() = default;
  CQntComp(const Comp& component, bool missing, double quantity, CFormulaNumEnum status, double secondValue,
           const ZR_String& formulaText);
  CQntComp(const Comp& component, bool missing, double quantity, CFormulaNumEnum status, double secondValue,
           const ZR_String& formulaText, const ZR_String& text1, const ZR_String& text2, const ZR_String& text3,
           int16_t number);
  CQntComp(const CQntCompData& firstRow, const Comp& component, bool missing, double quantity,
           CFormulaNumEnum status, double secondValue, const ZR_String& formulaText);

  // Every text empty, numbers 0, rows emptied.
  void Reset();
  // One row per key (case-sensitive), in first-seen order, quantities summed; a later row's non-zero
  // number replaces the kept one's.
  void MergeRows();
  // Rows sorted by key in the byte order of texts.
  void SortRows();

  Comp component;
  bool missing = false;
  double quantity = 0.0;
  CFormulaNumEnum status = NumValid;
  double secondValue = 0.0;
  // The cost as the list prints it: secondValue rounded once to the currency decimals.
  ListAmount listAmount;
  ZR_List<CQntCompData> rows;
  ZR_String text1{""};
  ZR_String text2{""};
  ZR_String text3{""};
  int16_t number = 0;
  ZR_String formulaText{""};
};

// One node of the component tree: the code parts above it joined (its parent's code), the part just
// above, its own part. The parent's code is kept as the first characters of a text that may run on (the
// code of the component the node was made for), and the nodes made for one code share that text's
// block: a code of many parts holds one text for all its nodes rather than a parent code per node.
class CLeave {
public:
  CLeave() = default;
  // A node holding its parent's code on its own.
  CLeave(const ZR_String& parentPath, const ZR_String& parentPart, const ZR_String& ownPart, bool branch);
  // A node whose parent's code is the first parentLength characters of code, kept as given (a shared
  // text stays shared).
  CLeave(ZR_String code, int32_t parentLength, const ZR_String& parentPart, const ZR_String& ownPart, bool branch);

  // The parent's code; "" on the top level.
  ZR_String ParentPath() const;
  // Whether the parent's code is that text (false when it has none), compared in place.
  bool HasParent(const ZR_String& code) const;
  bool HasSameParent(const CLeave& other) const;
  // The parent's code, "." and the own part; the own part alone on the top level.
  ZR_String FullCode() const;

  ZR_String parentPart{""};
  ZR_String ownPart{""};
  bool branch = false;

private:
  ZR_String code_{""};
  int32_t parentLength_ = 0;
};

// One level of the tree.
class CBranch {
public:
  ZR_List<CLeave> leaves;
};

// A row of a finished list, made by the list builders from the quantity records.
class CQuantityReal {
public:
  CQuantityReal() = default;
  CQuantityReal(const ZR_String& t1, const ZR_String& t2, const ZR_String& t3 = ZR_String(""));
  CQuantityReal(const IntPair& pair, const ZR_String& t1, const ZR_String& t2);
  // first := t0, fourth := t1, second := t2 (the tag keeps it apart from the form above).
  struct WithFirst {};
  CQuantityReal(WithFirst, const ZR_String& t0, const ZR_String& t1, const ZR_String& t2);
  // One component row per entry of the parallel lists of a quantity record.
  CQuantityReal(const IntPair& pair, const ZR_List<Comp>& components, const ZR_List<bool>& missing,
                const ZR_List<double>& results, const ZR_List<CFormulaNumEnum>& states,
                const ZR_List<double>& secondResults, const ZR_List<ZR_String>& descriptions);
  CQuantityReal(const IntPair& pair, const ZR_List<Comp>& components, const ZR_List<bool>& missing,
                const ZR_List<double>& results, const ZR_List<CFormulaNumEnum>& states,
                const ZR_List<double>& secondResults, const ZR_List<ZR_String>& descriptions,
                const ZR_String& text1, const ZR_String& text2, const ZR_String& text3, int16_t number);

  ZR_String firstText{""};
  IntPair pair;
  ZR_String secondText{""};
  ZR_String thirdText{""};
  ZR_String fourthText{""};
  ZR_String fifthText{""};
  int32_t number = 0;
  double amount = 0.0;
  // The printed totals: of the record (its components, or with chapters every record up to its last
  // one), and on the record that opens a key group of the chapter orders, that whole group's.
  ListAmount listAmount;
  ListAmount keyAmount;
  ZR_List<CQntComp> components;
};

// A section or elevation database chosen for listing: the host's record, then its name.
class CDatabase {
public:
  CDatabase() = default;
  CDatabase(const API_DatabaseInfo& record, const ZR_String& text) : info(record), name(text) {}

  // Same kind, same second ID value and same upper 16 bits of the first: the lower 16 bits of the first
  // value are not compared, as the choices already stored were matched that way.
  bool SameDatabase(const CDatabase& other) const {
    return info.typeID == other.info.typeID &&
           (static_cast<uint32_t>(info.databaseId[0]) >> 16) == (static_cast<uint32_t>(other.info.databaseId[0]) >> 16) &&
           info.databaseId[1] == other.info.databaseId[1];
  }

  API_DatabaseInfo info{};
  ZR_String name{""};
};

// Merges the entries of six parallel lists with equal component code: one entry per code in the order of
// first occurrence, quantities and second quantities summed, descriptions joined by CR LF, the first
// occurrence's flag and record kept. The state is the strongest of the merged ones: undefined over
// infinite over a number.
void MergeComponentsByCode(ZR_List<Comp>& components, ZR_List<bool>& flags, ZR_List<double>& quantities,
                           ZR_List<CFormulaNumEnum>& states, ZR_List<double>& seconds,
                           ZR_List<ZR_String>& descriptions);

// True when the text is "" (or has no text).
bool IsTextEmpty(const ZR_String& text);
