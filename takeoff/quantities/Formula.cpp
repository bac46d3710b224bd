#include "takeoff/quantities/Formula.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>
#include <utility>

namespace {

constexpr double kZeroBelow = 1e-7;
// Operands and stack places a formula of everyday length needs: these evaluate on the machine stack.
constexpr std::size_t kLocalRoom = 32;
// Deeper nesting than any formula field can hold is refused rather than recursed into.
constexpr int32_t kMaxDepth = 512;

bool IsOperand(int32_t kind) {
  return kind == TokNumber || kind == TokQuantity || kind == TokParameter || kind == TokSkin;
}

// A value as an operand reads it: a state other than valid carries no value (a number in the zero state
// keeps its small value only where it was measured); a magnitude below 1e-7 is the zero state.
struct Term {
  double value = 0.0;
  CFormulaNumEnum state = NumValid;
};

Term AsOperand(double value, CFormulaNumEnum status) {
  if (status != NumValid)
    return {0.0, status};
  return {value, std::fabs(value) < kZeroBelow ? NumZero : NumValid};
}

// The outcome of one operation. Undefined absorbs everything; infinity follows arithmetic where it has an
// answer and is undefined where it has none; a finite result that overflows is infinite.
inline Term Apply(int32_t op, const Term& l, const Term& r) {
  if (l.state == NumUndefined || r.state == NumUndefined)
    return {0.0, NumUndefined};
  const bool li = l.state == NumInfinite, ri = r.state == NumInfinite;
  Term out;
  switch (op) {
    case OpTimes:
      if (li || ri) {
        // Infinity times a (near) zero has no answer; times anything else it stays infinite.
        if ((li && r.state == NumZero) || (ri && l.state == NumZero))
          return {0.0, NumUndefined};
        return {0.0, NumInfinite};
      }
      out = {l.value * r.value, NumValid};
      break;
    case OpDivide:
      if (li && ri)
        return {0.0, NumUndefined};
      if (li)
        return {0.0, NumInfinite};
      if (ri)
        return {0.0, NumValid};
      if (r.state == NumZero)
        return {0.0, l.state == NumZero ? NumUndefined : NumInfinite};
      out = {l.value / r.value, NumValid};
      break;
    case OpPlus:
    case OpMinus:
      if (li || ri) {
        if (li && ri)
          return {0.0, op == OpPlus ? NumInfinite : NumUndefined};
        return {0.0, NumInfinite};
      }
      out = {op == OpPlus ? l.value + r.value : l.value - r.value, NumValid};
      break;
    default:
      return {0.0, NumUndefined};
  }
  if (!std::isfinite(out.value))
    return {0.0, std::isnan(out.value) ? NumUndefined : NumInfinite};
  return out;
}

// True when the tokens form a formula: operands and operators alternate, every group is closed and holds
// something, and the text neither begins nor ends with an operator.
bool WellFormed(const ZR_List<CFormula>& tokens) {
  bool expectOperand = true;
  int32_t depth = 0;
  for (int32_t i = 0; i < tokens.GetCount(); ++i) {
    const int32_t kind = tokens[i].kind;
    if (expectOperand) {
      if (IsOperand(kind))
        expectOperand = false;
      else if (kind == TokOpen && depth < kMaxDepth)
        ++depth;
      else
        return false;
    } else {
      if (kind == TokOperator && tokens[i].op >= OpPlus && tokens[i].op <= OpDivide)
        expectOperand = true;
      else if (kind == TokClose && depth > 0)
        --depth;
      else
        return false;
    }
  }
  return !expectOperand && depth == 0;
}

// The steps of a parsed formula: an operand pushed (a number known when parsed, or a token's value read
// from the element), an operation on the two values on top, a group closed.
enum StepCode : int32_t {
  StepConstant = 0, StepQuantity, StepParameter, StepSkin, StepPlus, StepMinus, StepTimes, StepDivide, StepGroup
};

// A value on the evaluation stack. `reduced` tells whether it came from an operation (kept as computed,
// read again as a number token by the next operation) or is a single operand (read as it was). Left
// without initial values: the stack is written before it is read.
struct Slot {
  double value;
  CFormulaNumEnum state;
  bool reduced;
  Term Read() const { return reduced ? AsOperand(value, state) : Term{value, state}; }
  void Set(const Term& term, bool fromOperation) {
    value = term.value;
    state = term.state;
    reduced = fromOperation;
  }
};

// Turns a well-formed list into steps in the order the grammar evaluates it: products before sums, each
// left to right, groups first; every operand is read once, left to right.
class StepWriter {
public:
  StepWriter(const ZR_List<CFormula>& tokens, std::vector<ParsedFormula::Step>& steps) : tokens_(tokens), steps_(steps) {}

  void Level() {
    Operand();
    int32_t pendingSum = OpNone;
    while (at_ < tokens_.GetCount() && tokens_[at_].kind == TokOperator) {
      const int32_t op = tokens_[at_++].op;
      if (op == OpTimes || op == OpDivide) {
        Operand();
        Emit(OperationStep(op), 0);
        continue;
      }
      if (pendingSum != OpNone)
        Emit(OperationStep(pendingSum), 0);
      pendingSum = op;
      Operand();
    }
    if (pendingSum != OpNone)
      Emit(OperationStep(pendingSum), 0);
  }

  int32_t StackSize() const { return most_; }
  int32_t Reads() const { return reads_; }

private:
  void Operand() {
    const int32_t position = at_++;
    const CFormula& token = tokens_[position];
    if (token.kind == TokOpen) {
      Level();
      ++at_;  // the ")"
      Emit(StepGroup, token.negate ? 1 : 0);
      return;
    }
    if (token.kind != TokNumber) {
      ParsedFormula::Step step;
      step.code = token.kind == TokQuantity ? StepQuantity : token.kind == TokParameter ? StepParameter : StepSkin;
      step.argument = position;
      step.read = reads_++;
      Push(step);
      return;
    }
    // A number's value needs no element.
    ParsedFormula::Step step;
    step.code = StepConstant;
    FormulaTokenValue(NoOperands(), token, step.value, step.state);
    Push(step);
  }

  void Emit(int32_t code, int32_t argument) {
    ParsedFormula::Step step;
    step.code = code;
    step.argument = argument;
    Push(step);
  }

  static int32_t OperationStep(int32_t op) {
    return op == OpPlus ? StepPlus : op == OpMinus ? StepMinus : op == OpTimes ? StepTimes : StepDivide;
  }

  void Push(const ParsedFormula::Step& step) {
    if (step.code < StepPlus)
      most_ = std::max(most_, ++depth_);
    else if (step.code < StepGroup)
      --depth_;
    steps_.push_back(step);
  }

  // Numbers read no operand.
  class NoOperands : public FormulaOperands {
  public:
    double QuantityValue(const ZR_String&, bool& found) const override {
      found = false;
      return 0.0;
    }
    double ParameterValue(const ZR_String&) const override { return 0.0; }
    double SkinValue(const ZR_String&) const override { return 0.0; }
  };

  const ZR_List<CFormula>& tokens_;
  std::vector<ParsedFormula::Step>& steps_;
  int32_t at_ = 0;
  int32_t depth_ = 0;
  int32_t most_ = 0;
  int32_t reads_ = 0;
};

// An element's value of an operand token as the operand reads it (FormulaTokenValue's answer).
inline Term ElementOperand(double value, bool negate) {
  if (!std::isfinite(value))
    return {0.0, std::isnan(value) ? NumUndefined : NumInfinite};
  if (negate)
    value = -value;
  return {value, std::fabs(value) < kZeroBelow ? NumZero : NumValid};
}

// True for a value an operand passes on as it is: finite and not in the zero state.
inline bool Plain(double value) {
  const double magnitude = std::fabs(value);
  return magnitude >= kZeroBelow && magnitude <= std::numeric_limits<double>::max();
}

enum PlainCode : int32_t {
  PlainConstant = 0, PlainRead, PlainPlus, PlainMinus, PlainTimes, PlainDivide, PlainPlusConstant,
  PlainMinusConstant, PlainTimesConstant, PlainDivideConstant, PlainPlusRead, PlainMinusRead, PlainTimesRead,
  PlainDivideRead, PlainGroup
};

// The plain program of a formula's steps: an operation right after an operand pushed takes the operand
// itself, saving the push, and the groups closed right after a step go with it.
std::vector<ParsedFormula::PlainStep> PlainProgram(const std::vector<ParsedFormula::Step>& steps) {
  std::vector<ParsedFormula::PlainStep> program;
  program.reserve(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const ParsedFormula::Step& step = steps[i];
    if (step.code == StepGroup) {
      // Groups closed one right after the other are one step: each reads the same value, negated or not.
      if (program.back().code == PlainGroup) {
        program.back().sign = step.argument != 0 ? -program.back().sign : program.back().sign;
      } else {
        ParsedFormula::PlainStep group;
        group.code = PlainGroup;
        group.sign = step.argument != 0 ? -1.0 : 1.0;
        program.push_back(group);
      }
      continue;
    }
    ParsedFormula::PlainStep plain;
    plain.read = step.read;
    plain.constant = step.value;
    if (step.code <= StepSkin) {
      const bool constant = step.code == StepConstant;
      const int32_t next = i + 1 < steps.size() ? steps[i + 1].code : StepGroup;
      if (next >= StepPlus && next <= StepDivide) {
        plain.code = (constant ? PlainPlusConstant : PlainPlusRead) + (next - StepPlus);
        ++i;
      } else {
        plain.code = constant ? PlainConstant : PlainRead;
      }
    } else {
      plain.code = PlainPlus + (step.code - StepPlus);
    }
    program.push_back(plain);
  }
  return program;
}

// Runs a plain program on the operands read (each negated where its token says). Answers false when a
// value left the plain case: a divisor or a group in the zero state, or a result beyond the doubles (an
// infinity or a NaN stays one up to the end, but for a quotient by it, which is a divisor not plain).
// Otherwise the value is the one the steps with states give, every step being the same arithmetic on
// the same values, and the state is valid: every operand and number was plain.
bool RunPlain(const std::vector<ParsedFormula::PlainStep>& program, const double* reads, double* stack,
              double& result) {
  double* top = stack - 1;
  bool plain = true;
  for (const ParsedFormula::PlainStep& step : program) {
    switch (step.code) {
      case PlainConstant: *++top = step.constant; break;
      case PlainRead: *++top = reads[step.read]; break;
      case PlainPlus: --top; top[0] += top[1]; break;
      case PlainMinus: --top; top[0] -= top[1]; break;
      case PlainTimes: --top; top[0] *= top[1]; break;
      case PlainDivide:
        --top;
        plain &= Plain(top[1]);
        top[0] /= top[1];
        break;
      case PlainPlusConstant: top[0] += step.constant; break;
      case PlainMinusConstant: top[0] -= step.constant; break;
      case PlainTimesConstant: top[0] *= step.constant; break;
      case PlainDivideConstant: top[0] /= step.constant; break;
      case PlainPlusRead: top[0] += reads[step.read]; break;
      case PlainMinusRead: top[0] -= reads[step.read]; break;
      case PlainTimesRead: top[0] *= reads[step.read]; break;
      case PlainDivideRead: top[0] /= reads[step.read]; break;
      default:
        // Closing a group reads its value as an operand: negated where a "(" had a minus; the zero state
        // drops a group's value.
        top[0] *= step.sign;
        plain &= std::fabs(top[0]) >= kZeroBelow;
        break;
    }
  }
  result = stack[0];
  return plain && std::fabs(result) <= std::numeric_limits<double>::max();
}

// Runs the steps with every value's state, on the operands read (negated where their tokens say; found
// false for a name the element's kind does not measure), on a stack of at least the size they need.
Term RunStates(const std::vector<ParsedFormula::Step>& steps, const double* reads, const bool* found, Slot* stack) {
  Slot* top = stack - 1;
  for (const ParsedFormula::Step& step : steps) {
    switch (step.code) {
      case StepConstant:
        (++top)->Set({step.value, step.state}, false);
        break;
      case StepQuantity:
      case StepParameter:
      case StepSkin: {
        // A name the element's kind does not measure is no factor of one: the result is undefined. (The
        // value read was negated already: negating first reads the same.)
        (++top)->Set(found[step.read] ? ElementOperand(reads[step.read], false) : Term{0.0, NumUndefined}, false);
        break;
      }
      case StepPlus:
        --top;
        top->Set(Apply(OpPlus, top[0].Read(), top[1].Read()), true);
        break;
      case StepMinus:
        --top;
        top->Set(Apply(OpMinus, top[0].Read(), top[1].Read()), true);
        break;
      case StepTimes:
        --top;
        top->Set(Apply(OpTimes, top[0].Read(), top[1].Read()), true);
        break;
      case StepDivide:
        --top;
        top->Set(Apply(OpDivide, top[0].Read(), top[1].Read()), true);
        break;
      default:
        // A group is read as an operand: its result as computed, negated when the "(" had a minus.
        top->Set(AsOperand(step.argument != 0 ? -top->value : top->value, top->state), false);
        break;
    }
  }
  return {stack[0].value, stack[0].state};
}

}  // namespace

int32_t FormulaOperands::QuantitySlot(const ZR_String&) const { return 0; }

double FormulaOperands::QuantityAt(int32_t, bool& found) const {
  // Only operands that answer a slot key are read by slot.
  found = false;
  return 1.0;
}

int32_t FormulaCharClass(const ZR_String& text, int32_t position) {
  const char c = text.CharAt(position);
  switch (c) {
    case '+': case '*': case '/': return ClassOperator;
    case '-': return position == 0 || text.CharAt(position - 1) == '(' ? ClassUnaryMinus : ClassOperator;
    case '(': return ClassOpen;
    case ')': return ClassClose;
    case '"': return ClassQuote;
    case '.': return ClassPoint;
    case '&': return ClassAmpersand;
    case '?': return ClassQuestion;
    default: return c >= '0' && c <= '9' ? ClassDigit : ClassOther;
  }
}

void FormulaTokenize(const ZR_String& text, ZR_List<CFormula>& tokens) {
  tokens.Clear();
  const int32_t length = text.GetLength();
  bool pendingMinus = false;
  for (int32_t at = 0; at < length;) {
    const int32_t cls = FormulaCharClass(text, at);
    CFormula token;
    switch (cls) {
      case ClassDigit: {
        int32_t end = at;
        while (end < length && (FormulaCharClass(text, end) == ClassDigit || FormulaCharClass(text, end) == ClassPoint))
          ++end;
        token.kind = TokNumber;
        token.value = ZR_String::ToDouble(text.Mid(at, end - at).GetText());
        // A number with a second point, one run on into an exponent or a name ("1e+300", "2.5.1",
        // "3m"), or one beyond the doubles, is no number of a formula: the formula is invalid, never
        // read as its pieces.
        {
          int32_t points = 0;
          for (int32_t k = at; k < end; ++k)
            points += FormulaCharClass(text, k) == ClassPoint ? 1 : 0;
          const char next = end < length ? text.CharAt(end) : '\0';
          const bool runOn = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '_';
          if (points > 1 || runOn || !std::isfinite(token.value))
            token.status = NumUndefined;
        }
        token.negate = pendingMinus;
        pendingMinus = false;
        tokens.Insert(token, -1);
        at = end;
        continue;
      }
      case ClassOperator: {
        const char c = text.CharAt(at);
        token.kind = TokOperator;
        token.op = c == '+' ? OpPlus : c == '-' ? OpMinus : c == '*' ? OpTimes : OpDivide;
        tokens.Insert(token, -1);
        break;
      }
      case ClassOpen:
        token.kind = TokOpen;
        token.negate = pendingMinus;
        pendingMinus = false;
        tokens.Insert(token, -1);
        break;
      case ClassClose:
        token.kind = TokClose;
        tokens.Insert(token, -1);
        break;
      case ClassQuote:
      case ClassAmpersand:
      case ClassQuestion: {
        const char delimiter = text.CharAt(at);
        int32_t end = text.FindChar(delimiter, at + 1);
        if (end < 0)
          end = length;  // an unmatched delimiter takes the rest of the text
        const ZR_String name = text.Mid(at + 1, end - at - 1);
        token.kind = cls == ClassQuote ? TokQuantity : cls == ClassAmpersand ? TokParameter : TokSkin;
        (cls == ClassQuote ? token.quantityName : cls == ClassAmpersand ? token.parameterName : token.skinName) = name;
        token.negate = pendingMinus;
        pendingMinus = false;
        tokens.Insert(token, -1);
        at = end + 1;
        continue;
      }
      case ClassUnaryMinus:
        pendingMinus = true;
        break;
      default:
        break;
    }
    ++at;
  }
}

void CollectParenthesisPositions(const ZR_List<CFormula>& tokens, ZR_List<int32_t>& opens, ZR_List<int32_t>& closes) {
  opens.Clear();
  closes.Clear();
  for (int32_t i = 0; i < tokens.GetCount(); ++i) {
    if (tokens[i].kind == TokOpen)
      opens.Insert(i, -1);
    else if (tokens[i].kind == TokClose)
      closes.Insert(i, -1);
  }
}

namespace {

// FormulaTokenValue, a quantity read by its slot when one is given.
void TokenValue(const FormulaOperands& operands, const CFormula& token, const int32_t* slot, double& value,
                CFormulaNumEnum& state) {
  value = 0.0;
  state = NumValid;
  switch (token.kind) {
    case TokNumber:
      state = token.status;
      if (state != NumValid)
        return;
      value = token.value;
      break;
    case TokQuantity: {
      bool found = true;
      value = slot != nullptr ? operands.QuantityAt(*slot, found) : operands.QuantityValue(token.quantityName, found);
      if (!found) {
        // A name the element's kind does not measure is no factor of one: the result is undefined.
        value = 0.0;
        state = NumUndefined;
        return;
      }
      break;
    }
    case TokParameter: value = operands.ParameterValue(token.parameterName); break;
    case TokSkin: value = operands.SkinValue(token.skinName); break;
    default:
      state = NumUndefined;
      return;
  }
  if (!std::isfinite(value)) {
    state = std::isnan(value) ? NumUndefined : NumInfinite;
    value = 0.0;
    return;
  }
  if (token.negate)
    value = -value;
  if (std::fabs(value) < kZeroBelow)
    state = NumZero;
}

// The formula written with the values in place of the operands (FormulaValueText), each operand token's
// slot taken from slots when given (indexed by token).
ZR_String ValueTextOf(const FormulaOperands& operands, const ZR_List<CFormula>& tokens, const int32_t* slots,
                      int32_t decimals, double (*convert)(double value, const void* context), const void* context) {
  ZR_String text = "";
  for (int32_t i = 0; i < tokens.GetCount(); ++i) {
    const CFormula& token = tokens[i];
    switch (token.kind) {
      case TokNumber:
        text += ZR_String::FormatDouble(token.negate ? -token.value : token.value, decimals);
        break;
      case TokOperator: {
        const char* ops[] = {"", "+", "-", "*", "/"};
        text += ops[token.op >= OpPlus && token.op <= OpDivide ? token.op : 0];
        break;
      }
      case TokOpen: text += token.negate ? "-(" : "("; break;
      case TokClose: text += ")"; break;
      default: {
        double value = 0.0;
        CFormulaNumEnum state = NumValid;
        TokenValue(operands, token, slots != nullptr ? slots + i : nullptr, value, state);
        if (convert != nullptr)
          value = convert(value, context);
        text += ZR_String::FormatDouble(value, decimals);
        break;
      }
    }
  }
  return text;
}

}  // namespace

void FormulaTokenValue(const FormulaOperands& operands, const CFormula& token, double& value, CFormulaNumEnum& state) {
  TokenValue(operands, token, nullptr, value, state);
}

double EvaluateFormula(const FormulaOperands& operands, ZR_List<CFormula>& tokens, CFormulaNumEnum& state) {
  state = NumValid;
  if (tokens.GetCount() == 0)
    return 0.0;
  const double value = ParsedFormula(tokens).Evaluate(operands, state);
  // The list is reduced to its result, as the reduction in place leaves it.
  tokens.Clear();
  CFormula number;
  number.value = value;
  number.status = state;
  tokens.Insert(number, -1);
  return value;
}

ZR_String FormulaValueText(const FormulaOperands& operands, const ZR_List<CFormula>& tokens, int32_t decimals,
                           double (*convert)(double value, const void* context), const void* context) {
  return ValueTextOf(operands, tokens, nullptr, decimals, convert, context);
}

ParsedFormula::ParsedFormula(const ZR_String& text) {
  FormulaTokenize(text, tokens_);
  Compile();
}

ParsedFormula::ParsedFormula(const ZR_List<CFormula>& tokens) : tokens_(tokens) { Compile(); }

void ParsedFormula::Compile() {
  steps_.clear();
  reads_.clear();
  plainSteps_.clear();
  plainNumbers_ = true;
  bindings_.clear();
  lastBinding_ = 0;
  stackSize_ = 0;
  wellFormed_ = tokens_.GetCount() == 0 || WellFormed(tokens_);
  if (tokens_.GetCount() == 0 || !wellFormed_)
    return;
  StepWriter writer(tokens_, steps_);
  writer.Level();
  stackSize_ = writer.StackSize();
  for (const Step& step : steps_) {
    if (step.code == StepConstant) {
      plainNumbers_ = plainNumbers_ && step.state == NumValid;
    } else if (step.code <= StepSkin) {
      Read read;
      read.code = step.code;
      read.token = step.argument;
      read.negate = tokens_[step.argument].negate;
      reads_.push_back(read);
    }
  }
  plainSteps_ = PlainProgram(steps_);
}

const int32_t* ParsedFormula::SlotsFor(const FormulaOperands& operands, int32_t key) const {
  if (lastBinding_ < bindings_.size() && bindings_[lastBinding_].key == key)
    return bindings_[lastBinding_].slots.data();
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].key == key) {
      lastBinding_ = i;
      return bindings_[i].slots.data();
    }
  }
  Binding binding{key, std::vector<int32_t>(static_cast<std::size_t>(tokens_.GetCount()), 0)};
  for (int32_t i = 0; i < tokens_.GetCount(); ++i) {
    if (tokens_[i].kind == TokQuantity)
      binding.slots[static_cast<std::size_t>(i)] = operands.QuantitySlot(tokens_[i].quantityName);
  }
  bindings_.push_back(std::move(binding));
  lastBinding_ = bindings_.size() - 1;
  return bindings_.back().slots.data();
}

ZR_String ParsedFormula::ValueText(const FormulaOperands& operands, int32_t decimals,
                                   double (*convert)(double value, const void* context), const void* context) const {
  return ValueTextOf(operands, tokens_, SlotsOf(operands), decimals, convert, context);
}

double ParsedFormula::Evaluate(const FormulaOperands& operands, CFormulaNumEnum& state) const {
  state = NumValid;
  if (!wellFormed_) {
    state = NumUndefined;
    return 0.0;
  }
  if (steps_.empty())
    return 0.0;
  const int32_t* slots = reads_.empty() ? nullptr : SlotsOf(operands);
  // Formulas of everyday length fit on the machine stack.
  if (reads_.size() > kLocalRoom || static_cast<std::size_t>(stackSize_) > kLocalRoom)
    return EvaluateOnHeap(operands, slots, state);
  double reads[kLocalRoom], stack[kLocalRoom];
  bool found[kLocalRoom];
  double value = 0.0;
  if (ReadOperands(operands, slots, reads, found) && RunPlain(plainSteps_, reads, stack, value))
    return value;
  return EvaluateWithStates(reads, found, state);
}

bool ParsedFormula::ReadOperands(const FormulaOperands& operands, const int32_t* slots, double* reads,
                                 bool* found) const {
  bool plain = plainNumbers_;
  for (std::size_t r = 0; r < reads_.size(); ++r) {
    const Read& read = reads_[r];
    double value = 0.0;
    found[r] = true;
    if (read.code == StepQuantity)
      value = slots != nullptr ? operands.QuantityAt(slots[read.token], found[r])
                               : operands.QuantityValue(tokens_[read.token].quantityName, found[r]);
    else if (read.code == StepParameter)
      value = operands.ParameterValue(tokens_[read.token].parameterName);
    else
      value = operands.SkinValue(tokens_[read.token].skinName);
    reads[r] = read.negate ? -value : value;
    plain &= found[r] && Plain(reads[r]);
  }
  return plain;
}

double ParsedFormula::EvaluateWithStates(const double* reads, const bool* found, CFormulaNumEnum& state) const {
  Term result;
  if (static_cast<std::size_t>(stackSize_) <= kLocalRoom) {
    Slot stack[kLocalRoom];
    result = RunStates(steps_, reads, found, stack);
  } else {
    std::vector<Slot> stack(static_cast<std::size_t>(stackSize_));
    result = RunStates(steps_, reads, found, stack.data());
  }
  state = result.state;
  return result.state == NumUndefined || result.state == NumInfinite ? 0.0 : result.value;
}

double ParsedFormula::EvaluateOnHeap(const FormulaOperands& operands, const int32_t* slots,
                                     CFormulaNumEnum& state) const {
  std::vector<double> reads(reads_.size()), stack(static_cast<std::size_t>(stackSize_));
  std::unique_ptr<bool[]> found(new bool[reads_.size() + 1]);
  double value = 0.0;
  if (ReadOperands(operands, slots, reads.data(), found.get()) && RunPlain(plainSteps_, reads.data(), stack.data(), value))
    return value;
  return EvaluateWithStates(reads.data(), found.get(), state);
}

const ParsedFormula& ParsedFormulaCache::Get(const ZR_String& text) {
  auto found = parsed_.find(text.GetText());
  if (found != parsed_.end())
    return found->second;
  return parsed_.try_emplace(text.GetText(), text).first->second;
}
