#include "takeoff/quantities/Formula.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kZeroBelow = 1e-7;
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
Term Apply(int32_t op, const Term& l, const Term& r) {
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

// Recursive evaluation of a well-formed list: products before sums, each left to right, groups first.
// `raw` tells whether the result came from an operation (kept as computed) or is a single operand.
class Evaluator {
public:
  Evaluator(const FormulaOperands& operands, const ZR_List<CFormula>& tokens) : operands_(operands), tokens_(tokens) {}

  // One flat level up to its closing ")" or the end; answers its result as the level's last operation
  // gave it, or the single operand as an operand reads.
  Term Level() {
    std::vector<Term> terms;
    std::vector<int32_t> ops;
    terms.push_back(Operand());
    while (at_ < tokens_.GetCount() && tokens_[at_].kind == TokOperator) {
      ops.push_back(tokens_[at_++].op);
      terms.push_back(Operand());
    }
    if (ops.empty())
      return terms[0];
    // Products left to right, then sums left to right; a result that an operation left behind is read
    // again as a number token by the next operation, an operand as it was read.
    struct Slot {
      Term term;
      bool reduced;
      Term Read() const { return reduced ? Reread(term) : term; }
    };
    std::vector<Slot> sums{{terms[0], false}};
    std::vector<int32_t> sumOps;
    Term last;
    for (std::size_t k = 0; k < ops.size(); ++k) {
      if (ops[k] == OpTimes || ops[k] == OpDivide) {
        last = Apply(ops[k], sums.back().Read(), terms[k + 1]);
        sums.back() = {last, true};
      } else {
        sumOps.push_back(ops[k]);
        sums.push_back({terms[k + 1], false});
      }
    }
    if (sumOps.empty())
      return last;
    Slot result = sums[0];
    for (std::size_t k = 0; k < sumOps.size(); ++k)
      result = {Apply(sumOps[k], result.Read(), sums[k + 1].Read()), true};
    return result.term;
  }

private:
  // A reduced value read again as a number token.
  static Term Reread(const Term& t) { return AsOperand(t.value, t.state); }

  Term Operand() {
    const CFormula& token = tokens_[at_++];
    if (token.kind == TokOpen) {
      Term inner = Level();
      ++at_;  // the ")"
      double value = token.negate ? -inner.value : inner.value;
      return AsOperand(value, inner.state);
    }
    double value = 0.0;
    CFormulaNumEnum state = NumValid;
    FormulaTokenValue(operands_, token, value, state);
    return {value, state};
  }

  const FormulaOperands& operands_;
  const ZR_List<CFormula>& tokens_;
  int32_t at_ = 0;
};

}  // namespace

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

void FormulaTokenValue(const FormulaOperands& operands, const CFormula& token, double& value, CFormulaNumEnum& state) {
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
      value = operands.QuantityValue(token.quantityName, found);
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

double EvaluateFormula(const FormulaOperands& operands, ZR_List<CFormula>& tokens, CFormulaNumEnum& state) {
  state = NumValid;
  double value = 0.0;
  if (tokens.GetCount() == 0)
    return 0.0;
  if (!WellFormed(tokens)) {
    state = NumUndefined;
  } else {
    Evaluator evaluator(operands, tokens);
    Term result = evaluator.Level();
    state = result.state;
    value = result.state == NumUndefined || result.state == NumInfinite ? 0.0 : result.value;
  }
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
        FormulaTokenValue(operands, token, value, state);
        if (convert != nullptr)
          value = convert(value, context);
        text += ZR_String::FormatDouble(value, decimals);
        break;
      }
    }
  }
  return text;
}
