#pragma once
// The formula dialog's text work: the formula shown with a cursor mark and edited only through the
// keypad (operands in quotes, ampersands or question marks move and delete as one piece), and the
// check that a formula can be evaluated before the dialog accepts it.
#include <cstdint>

#include "common/text/ZR_String.h"
#include "host/gsroot/GSTypes.h"
#include "takeoff/quantities/QuantityCatalogue.h"

// The formula text with its cursor: the mark stands after cursor - 1 characters.
struct FormulaCursor {
  ZR_String formula{""};
  int32_t cursor = 1;
};

// The text shown in the dialog: the formula with "|" at the cursor.
ZR_String FormulaWithMark(const FormulaCursor& state);
// The plain formula of a displayed text whose mark stands after cursor - 1 characters.
ZR_String FormulaWithoutMark(const ZR_String& displayed, int32_t cursor);

void FormulaInsert(FormulaCursor& state, const ZR_String& piece);
void FormulaCursorLeft(FormulaCursor& state);
void FormulaCursorRight(FormulaCursor& state);
void FormulaDeleteBack(FormulaCursor& state);

// What a formula's operands may name.
struct FormulaContext {
  const QuantityNameTable* catalogue = nullptr;
  int32_t elementType = 0;
  GSHandle parameters = nullptr;  // the library part's additional parameters; null when it has none
  int32_t skinCount = -1;         // skins of the element's profile or composite; -1 without either
};

// True when the formula is acceptable; normalised then holds it with a "0" before every point that opens
// a number. An empty formula is acceptable.
bool ValidateFormula(const ZR_String& formula, const FormulaContext& context, ZR_String& normalised);

// A skip condition's threshold as the link record keeps it, in at most nine characters: its general form
// when that fits, else the most precise complete number text that does (1234567, never "1.23457e+").
ZR_String LinkThresholdText(double threshold);
