#pragma once
// The formula dialog of one component link: the formula built through a keypad with named operands
// (the element type's quantities, the library part's parameters), its check before it is accepted, and
// the link's skip condition.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "takeoff/quantities/QuantityCatalogue.h"

constexpr int16_t FormulaDialogId = 32507;

namespace FormulaItem {
enum : int16_t {
  Ok = 1, Cancel = 2, FormulaLabel = 3, Formula = 4, ConditionFrame = 5, Skip = 6, Subject = 7, Operator = 8,
  Threshold = 9, QuantitiesLabel = 10, Picture = 11, Scroll = 12, InsertOperand = 13, InsertQuantity = 14,
  Open = 15, Close = 16, Left = 17, Right = 18, Seven = 19, Eight = 20, Nine = 21, Divide = 22, Four = 23,
  Five = 24, Six = 25, Times = 26, One = 27, Two = 28, Three = 29, Minus = 30, Zero = 31, Point = 32,
  Delete = 33, Plus = 34, Description = 35, Ids = 36
};
}

struct CFormulaDialog {
  int16_t dialogId = 0;
  ZR_List<ZR_String> descriptions;
  ZR_List<ZR_String> pictures;
  ZR_List<ZR_String> quantityIds;
  ZR_List<ZR_String> conditionEntries;
  const QuantityNameTable* catalogue = nullptr;
  ZR_String formula{""};  // while open: the displayed text with the cursor mark
  int32_t cursor = 1;
  GSHandle parameters = nullptr;
  int32_t compositeRef = 0;
  int32_t profileIndex = 0;
  API_Elem_Head elementHead{};
  ZR_String conditionOperator{""};
  ZR_String conditionQuantity{""};
  double conditionThreshold = 0.0;
};

// Runs the dialog on the link; true when closed with OK, the record then holding the plain, checked
// formula and the condition to store.
bool RunFormulaDialog(CFormulaDialog& dialog, const CUData& link, GSHandle parameters, int32_t compositeRef,
                      int32_t profileIndex, const API_Elem_Head& elementHead);

// The number of skins a skin operand may name: the hatches of the profile's drawing, or the skins of the
// composite (negative reference); -1 when the element has neither a readable profile nor a composite.
int32_t FormulaSkinCount(int32_t compositeRef, int32_t profileIndex);
