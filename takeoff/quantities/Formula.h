#pragma once
// Component formulas: the token record, the tokenizer and the evaluator with the state of every value.
// This core makes no host call: the operands' values come from a FormulaOperands. The only state it keeps
// is a parsed formula's slots resolved per key of operands (filled as elements come, on the host's one
// thread).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

// The state of a computed value.
enum CFormulaNumEnum : int32_t { NumValid = 0, NumUndefined = 1, NumInfinite = 2, NumZero = 3 };

enum FormulaTokenKind : int32_t {
  TokNumber = 1, TokOperator = 2, TokOpen = 3, TokClose = 4, TokQuantity = 5, TokParameter = 8, TokSkin = 9
};
enum FormulaOperator : int32_t { OpNone = 0, OpPlus = 1, OpMinus = 2, OpTimes = 3, OpDivide = 4 };

enum FormulaCharClassValue : int32_t {
  ClassOther = 0, ClassDigit, ClassOperator, ClassOpen, ClassClose, ClassQuote, ClassPoint, ClassUnaryMinus,
  ClassAmpersand, ClassQuestion
};

class CFormula {
public:
  int32_t kind = TokNumber;
  double value = 0.0;
  int32_t op = OpNone;
  ZR_String quantityName{""};
  ZR_String parameterName{""};
  ZR_String skinName{""};
  bool negate = false;
  CFormulaNumEnum status = NumValid;
};

// Where the operands of a formula get their values.
class FormulaOperands {
public:
  // The key of operands that resolve no quantity name ahead: every value is asked for by name.
  static constexpr int32_t kNoSlotKey = INT32_MIN;

  virtual ~FormulaOperands() = default;
  // The value of a quantity name; found false when the element's kind has no quantity of that name.
  virtual double QuantityValue(const ZR_String& name, bool& found) const = 0;
  virtual double ParameterValue(const ZR_String& name) const = 0;
  virtual double SkinValue(const ZR_String& text) const = 0;

  // Operands that can resolve a quantity name once and then read its value for many elements answer a
  // key other than kNoSlotKey. Operands with the same key resolve every name to the same slot for as
  // long as a parsed formula is in use (one list or measurement run), and QuantityAt(QuantitySlot(name))
  // answers exactly what QuantityValue(name) answers.
  virtual int32_t SlotKey() const { return kNoSlotKey; }
  virtual int32_t QuantitySlot(const ZR_String& name) const;
  virtual double QuantityAt(int32_t slot, bool& found) const;
};

// The class of the character at a position ("-" is a unary minus at position 0 or right after "(").
int32_t FormulaCharClass(const ZR_String& text, int32_t position);
// Empties the list and fills it with the tokens of the text, left to right.
void FormulaTokenize(const ZR_String& text, ZR_List<CFormula>& tokens);
// The positions of every "(" and every ")" token, in token order.
void CollectParenthesisPositions(const ZR_List<CFormula>& tokens, ZR_List<int32_t>& opens, ZR_List<int32_t>& closes);
// The value and state of one operand token.
void FormulaTokenValue(const FormulaOperands& operands, const CFormula& token, double& value, CFormulaNumEnum& state);
// Evaluates a token list (which is consumed). A list outside the formula grammar (an operand or operator
// missing, unbalanced parentheses) answers 0 in state undefined. No infinity or NaN ever comes out.
double EvaluateFormula(const FormulaOperands& operands, ZR_List<CFormula>& tokens, CFormulaNumEnum& state);
// The formula written with the values in place of the operands, every number with decimals digits; the
// operand values pass through convert (the unit conversion of the component's unit) first.
ZR_String FormulaValueText(const FormulaOperands& operands, const ZR_List<CFormula>& tokens, int32_t decimals,
                           double (*convert)(double value, const void* context), const void* context);

// A formula read once: its tokens (for the value text) and the order its operations run in, so that each
// element evaluates it without reading the text again. Values and states are EvaluateFormula's.
class ParsedFormula {
public:
  // The empty formula.
  ParsedFormula() = default;
  explicit ParsedFormula(const ZR_String& text);
  explicit ParsedFormula(const ZR_List<CFormula>& tokens);

  const ZR_List<CFormula>& Tokens() const { return tokens_; }
  // The formula's value and state for one element's operands.
  double Evaluate(const FormulaOperands& operands, CFormulaNumEnum& state) const;
  // FormulaValueText of the formula's tokens for one element's operands.
  ZR_String ValueText(const FormulaOperands& operands, int32_t decimals,
                      double (*convert)(double value, const void* context), const void* context) const;

  // One step of the evaluation: push an operand (a token's value, or a number known when parsed), apply
  // an operator to the two values on top, or close a group (negated or not).
  struct Step {
    int32_t code = 0;
    int32_t argument = 0;  // the token's position, the operator, or the group's negation
    double value = 0.0;    // a number's value as an operand reads it
    CFormulaNumEnum state = NumValid;
    int32_t read = 0;      // an operand read from the element: its place among the formula's reads
  };
  // One step of the evaluation on plain values (every value finite, none in the zero state: the case of
  // nearly every element): the same operations, each fused with an operand pushed right before it, and
  // the groups closed one after the other as one.
  struct PlainStep {
    int32_t code = 0;
    int32_t read = 0;       // the operand read from the element
    double constant = 0.0;  // the number
    double sign = 1.0;      // a group: -1 when the groups it closes negate
  };
  // An operand read from the element.
  struct Read {
    int32_t code = 0;   // the step code: a quantity, a parameter or a skin
    int32_t token = 0;  // the token's position
    bool negate = false;
  };

private:
  void Compile();
  // The slots of the formula's quantity tokens (indexed by token) for operands of the given key,
  // resolved the first time the key comes.
  const int32_t* SlotsFor(const FormulaOperands& operands, int32_t key) const;
  // The same for the operands' key; null for operands that resolve no names.
  const int32_t* SlotsOf(const FormulaOperands& operands) const {
    const int32_t key = operands.SlotKey();
    if (key == FormulaOperands::kNoSlotKey)
      return nullptr;
    if (lastBinding_ < bindings_.size() && bindings_[lastBinding_].key == key)
      return bindings_[lastBinding_].slots.data();
    return SlotsFor(operands, key);
  }
  // Reads every operand from the element once, left to right, into reads (negated where the token says)
  // and found; true when every value read is plain.
  bool ReadOperands(const FormulaOperands& operands, const int32_t* slots, double* reads, bool* found) const;
  // The value and state from the operands read, with every value's state (values that are not plain).
  double EvaluateWithStates(const double* reads, const bool* found, CFormulaNumEnum& state) const;
  // Evaluate for formulas too long or deep for the machine stack.
  double EvaluateOnHeap(const FormulaOperands& operands, const int32_t* slots, CFormulaNumEnum& state) const;

  ZR_List<CFormula> tokens_;
  std::vector<Step> steps_;
  std::vector<Read> reads_;
  std::vector<PlainStep> plainSteps_;
  int32_t stackSize_ = 0;
  bool wellFormed_ = true;
  bool plainNumbers_ = true;  // every number written in the formula is plain

  // The quantity names resolved per key of operands; a run meets few keys (one per element kind).
  struct Binding {
    int32_t key;
    std::vector<int32_t> slots;
  };
  mutable std::vector<Binding> bindings_;
  mutable std::size_t lastBinding_ = 0;
};

// The formulas of one list or measurement run, each parsed the first time its text comes.
class ParsedFormulaCache {
public:
  const ParsedFormula& Get(const ZR_String& text);
  void Clear() { parsed_.clear(); }

private:
  std::unordered_map<std::string, ParsedFormula> parsed_;
};
