// Component formulas of any text: the tokenizer, the parentheses, the evaluation with operand values that
// come from the input too (finite, zero, huge or missing) and the text of the formula with its values.
// No crash, a value always finite whatever the operands, and a state among the four.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "takeoff/quantities/Formula.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

// Operand values from one byte of the input: ordinary, zero, negative, huge, infinite or not a number.
double ValueOf(uint8_t byte) {
  switch (byte % 8) {
    case 0: return 0.0;
    case 1: return -2.5;
    case 2: return 1e308;
    case 3: return std::numeric_limits<double>::infinity();
    case 4: return std::numeric_limits<double>::quiet_NaN();
    case 5: return 1e-308;
    default: return static_cast<double>(byte);
  }
}

class Operands : public FormulaOperands {
public:
  explicit Operands(uint8_t seed) : seed_(seed) {}
  double QuantityValue(const ZR_String& name, bool& found) const override {
    found = (Hash(name) + seed_) % 3 != 0;
    return ValueOf(static_cast<uint8_t>(Hash(name) + seed_));
  }
  double ParameterValue(const ZR_String& name) const override { return ValueOf(static_cast<uint8_t>(Hash(name) ^ seed_)); }
  double SkinValue(const ZR_String& text) const override { return ValueOf(static_cast<uint8_t>(Hash(text) * 3 + seed_)); }

private:
  static uint32_t Hash(const ZR_String& text) {
    uint32_t h = 0;
    for (const char* c = text.GetText(); c != nullptr && *c != '\0'; ++c)
      h = h * 31 + static_cast<unsigned char>(*c);
    return h;
  }
  uint8_t seed_;
};

double Identity(double value, const void*) { return value; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096)
    return 0;
  // The first byte seeds the operand values; the rest is the formula, cut at its first NUL as a text is.
  const std::string text(reinterpret_cast<const char*>(data) + 1, strnlen(reinterpret_cast<const char*>(data) + 1, size - 1));
  const ZR_String formula(text.c_str());
  const Operands operands(data[0]);
  for (int32_t i = 0; i < formula.GetLength(); ++i) {
    const int32_t cls = FormulaCharClass(formula, i);
    SELVO_FUZZ_CHECK(cls >= ClassOther && cls <= ClassQuestion, "a character class outside the classes");
  }
  ZR_List<CFormula> tokens;
  FormulaTokenize(formula, tokens);
  ZR_List<int32_t> opens, closes;
  CollectParenthesisPositions(tokens, opens, closes);
  SELVO_FUZZ_CHECK(opens.GetCount() + closes.GetCount() <= tokens.GetCount(), "more parentheses than tokens");
  const ZR_String shown = FormulaValueText(operands, tokens, data[0] % 8, Identity, nullptr);
  SELVO_FUZZ_CHECK(shown.GetLength() >= 0, "a formula text without text");
  CFormulaNumEnum state = NumValid;
  const double value = EvaluateFormula(operands, tokens, state);
  SELVO_FUZZ_CHECK(std::isfinite(value), "a value that is not finite");
  SELVO_FUZZ_CHECK(state >= NumValid && state <= NumZero, "a state outside the four");
  return 0;
}
