/*
 * Edits a formula held as text plus a cursor, and decides whether a finished formula may be
 * accepted. The cursor counts from 1; the editing functions turn it into a character offset,
 * change the text or move, and store it back in the same form. An operand between two equal
 * delimiters is passed or deleted whole, which rests on counting that delimiter from the start of
 * the text. ValidateFormula takes the plain text, without the mark, through counts, operand names,
 * decimal points and neighbouring units, and rewrites it once these have passed.
 */
#include "takeoff/components/formula/FormulaEditing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/api/APIParameters.h"
#include "takeoff/quantities/Formula.h"
#include "takeoff/quantities/QuantityRecords.h"

namespace {

// Quotes enclose a catalogue quantity, ampersands a library part parameter and question marks a
// skin number; ValidateFormula looks each kind up in a different place.
bool IsDelimiter(char c) { return c == '"' || c == '&' || c == '?'; }

// A delimiter closes an operand when an odd number of its kind stands before it.
bool Closes(const std::string& text, std::size_t at) {
  // In 2*"A" the quote at index 4 has one quote before it and closes; the quote at index 2 has
  // none and opens. Delimiters of another kind are not counted.
  std::size_t before = 0;
  for (std::size_t i = 0; i < at; ++i)
    before += text[i] == text[at];
  return before % 2 == 1;
}

std::string Plain(const ZR_String& s) { return std::string(s.GetText()); }

void Store(FormulaCursor& state, const std::string& text, int32_t cursor) {
  state.formula = ZR_String(text.c_str(), static_cast<int32_t>(text.size()));
  state.cursor = cursor;
}

// The name field is read up to its size at most, so a name that fills it without a terminating
// zero still compares correctly. The match is exact, including case.
bool HasParameter(GSHandle parameters, const std::string& name) {
  const int32_t n = API_AddParCount(parameters);
  const API_AddParType* records = API_AddParRecords(parameters);
  for (int32_t i = 0; i < n; ++i)
    if (name == std::string(records[i].name, strnlen(records[i].name, sizeof records[i].name)))
      return true;
  return false;
}

// The class that may follow each class (quoted operands are checked apart).
bool MayFollow(int32_t before, int32_t next) {
  // A unary minus is listed under ClassOpen alone, so except at the start of a formula it needs an
  // opening parenthesis before it. A point may follow neither a parenthesis nor a unary minus,
  // which is why ValidateFormula adds its zeros just at the start and after operators.
  switch (before) {
    case ClassDigit: return next == ClassDigit || next == ClassOperator || next == ClassClose || next == ClassPoint;
    case ClassOperator:
      return next == ClassDigit || next == ClassOpen || next == ClassQuote || next == ClassAmpersand ||
             next == ClassQuestion || next == ClassPoint;
    case ClassOpen:
      return next == ClassDigit || next == ClassOpen || next == ClassQuote || next == ClassAmpersand ||
             next == ClassQuestion || next == ClassUnaryMinus;
    case ClassClose: return next == ClassClose || next == ClassOperator;
    case ClassPoint: return next == ClassDigit;
    case ClassUnaryMinus:
      return next == ClassDigit || next == ClassOpen || next == ClassQuote || next == ClassAmpersand ||
             next == ClassQuestion;
    default: return false;
  }
}

}  // namespace

ZR_String FormulaWithMark(const FormulaCursor& state) {
  std::string text = Plain(state.formula);
  // Cursor 3 in 2*5 gives offset 2 and shows 2*|5. A cursor outside the text is clamped to its
  // nearer end.
  const std::size_t at = state.cursor < 1 ? 0 : std::min(text.size(), static_cast<std::size_t>(state.cursor - 1));
  text.insert(at, "|");
  return ZR_String(text.c_str(), static_cast<int32_t>(text.size()));
}

ZR_String FormulaWithoutMark(const ZR_String& displayed, int32_t cursor) {
  std::string text = Plain(displayed);
  if (text.size() <= 1)
    return ZR_String("");
  // The character at this place is removed without a look at what it is, so the cursor must be the
  // one the text was displayed with. The limit, size - 1, is the length of the plain text and so
  // the same clamp as in FormulaWithMark.
  const std::size_t at = cursor < 1 ? 0 : std::min(text.size() - 1, static_cast<std::size_t>(cursor - 1));
  text.erase(at, 1);
  return ZR_String(text.c_str(), static_cast<int32_t>(text.size()));
}

void FormulaInsert(FormulaCursor& state, const ZR_String& piece) {
  std::string text = Plain(state.formula);
  const std::string add = Plain(piece);
  const std::size_t at = std::min(text.size(), static_cast<std::size_t>(std::max(state.cursor, 1) - 1));
  text.insert(at, add);
  // The cursor lands behind the new piece: "A" with its quotes inserted at cursor 3 of 2* has
  // offset 2 and length 3, which gives cursor 6.
  Store(state, text, static_cast<int32_t>(at + add.size()) + 1);
}

void FormulaCursorLeft(FormulaCursor& state) {
  const std::string text = Plain(state.formula);
  int32_t at = std::min(static_cast<int32_t>(text.size()), state.cursor - 1);  // characters before the mark
  if (at <= 0)
    return;
  const char passed = text[static_cast<std::size_t>(--at)];
  // A closing delimiter sends the cursor before its opening partner: in 2*"A" cursor 6 passes
  // index 4, the search finds index 2 and the cursor becomes 3. Closes has already shown that an
  // earlier one exists, so the search succeeds.
  if (IsDelimiter(passed) && Closes(text, static_cast<std::size_t>(at)))
    at = static_cast<int32_t>(text.rfind(passed, static_cast<std::size_t>(at - 1)));
  state.cursor = at + 1;
}

void FormulaCursorRight(FormulaCursor& state) {
  const std::string text = Plain(state.formula);
  const int32_t at = state.cursor - 1;
  if (at >= static_cast<int32_t>(text.size()))
    return;
  const char next = text[static_cast<std::size_t>(at)];
  if (IsDelimiter(next) && !Closes(text, static_cast<std::size_t>(at))) {
    // The reverse of the step left: from cursor 3 in 2*"A" the partner is found at index 4 and the
    // cursor becomes 6, just behind it. Without a partner the step is a single character.
    const std::size_t close = text.find(next, static_cast<std::size_t>(at) + 1);
    if (close != std::string::npos) {
      state.cursor = static_cast<int32_t>(close) + 2;
      return;
    }
  }
  state.cursor = at + 2;
}

void FormulaDeleteBack(FormulaCursor& state) {
  std::string text = Plain(state.formula);
  const int32_t at = std::min(static_cast<int32_t>(text.size()), state.cursor - 1);
  if (at <= 0)
    return;
  int32_t from = at - 1;
  const char removed = text[static_cast<std::size_t>(from)];
  // Deleting a closing delimiter takes the whole operand, so no unpaired one is left behind: at
  // cursor 6 in 2*"A" the characters 2 to 4 go, leaving 2* with cursor 3.
  if (IsDelimiter(removed) && Closes(text, static_cast<std::size_t>(from)))
    from = static_cast<int32_t>(text.rfind(removed, static_cast<std::size_t>(from - 1)));
  text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(at - from));
  Store(state, text, from + 1);
}

bool ValidateFormula(const ZR_String& formula, const FormulaContext& context, ZR_String& normalised) {
  const std::string text = Plain(formula);
  // Set before any check, so a rejected formula comes back unchanged.
  normalised = formula;
  if (text.empty())
    return true;
  const int32_t n = static_cast<int32_t>(text.size());
  auto cls = [&](int32_t i) { return FormulaCharClass(formula, i); };

  const int32_t first = cls(0), last = cls(n - 1);
  // The pair rule further down compares neighbours and has nothing to say about the two ends;
  // without this test 2+ would pass it.
  if (first == ClassClose || first == ClassOperator || last == ClassPoint || last == ClassOpen || last == ClassOperator)
    return false;

  int32_t opens = 0, closes = 0, quotes = 0, ampersands = 0, questions = 0;
  for (char c : text) {
    opens += c == '(';
    closes += c == ')';
    quotes += c == '"';
    ampersands += c == '&';
    questions += c == '?';
  }
  if (opens != closes || quotes % 2 != 0 || ampersands % 2 != 0 || questions % 2 != 0)
    return false;

  // Every operand names something the element has.
  for (int32_t i = 0; i < n; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (!IsDelimiter(c))
      continue;
    const std::size_t close = text.find(c, static_cast<std::size_t>(i) + 1);
    const std::string name = text.substr(static_cast<std::size_t>(i) + 1, close - static_cast<std::size_t>(i) - 1);
    const ZR_String zname(name.c_str(), static_cast<int32_t>(name.size()));
    if (c == '"' && (context.catalogue == nullptr || !context.catalogue->Contains(zname, context.elementType)))
      return false;
    if (c == '&' && (context.parameters == nullptr || !HasParameter(context.parameters, name)))
      return false;
    if (c == '?') {
      // Skins count from 1, and a skinCount of -1 turns down any skin operand.
      const int32_t skin = SkinNumber(zname);
      if (context.skinCount < 0 || skin < 1 || skin > context.skinCount)
        return false;
    }
    // Continues behind the closing delimiter, which would otherwise be taken for the start of
    // another operand.
    i = static_cast<int32_t>(close);
  }

  // No number with two points: an operator stands between any two points (operands are names, not numbers).
  int32_t lastPoint = -1;
  bool operatorSince = false;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = cls(i);
    if (k == ClassOperator)
      operatorSince = true;
    if (k == ClassPoint) {
      if (lastPoint >= 0 && !operatorSince)
        return false;
      lastPoint = i;
      operatorSince = false;
    }
  }

  // Unit by unit, a quoted operand counting as one.
  int32_t previous = -1;  // the class of the unit before; ClassQuote for any quoted operand
  for (int32_t i = 0; i < n; ++i) {
    int32_t k = cls(i);
    if (k == ClassOther)
      return false;
    if (previous != -1) {
      const bool ok = previous == ClassQuote ? (k == ClassOperator || k == ClassClose) : MayFollow(previous, k);
      if (!ok)
        return false;
    }
    if (k == ClassQuote || k == ClassAmpersand || k == ClassQuestion) {
      // Jumps over the name, whose characters are not subject to the pair rule. All three operand
      // kinds are remembered as ClassQuote, so an operator or a closing parenthesis must come
      // next.
      i = static_cast<int32_t>(text.find(text[static_cast<std::size_t>(i)], static_cast<std::size_t>(i) + 1));
      k = ClassQuote;
    }
    previous = k;
  }

  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    // .5+.25 becomes 0.5+0.25. A point behind a digit, as in 1.5, is left alone.
    if (cls(i) == ClassPoint && (i == 0 || cls(i - 1) == ClassOperator))
      out += '0';
    out += text[static_cast<std::size_t>(i)];
  }
  normalised = ZR_String(out.c_str(), static_cast<int32_t>(out.size()));
  return true;
}

ZR_String LinkThresholdText(double threshold) {
  constexpr std::size_t kRoom = 9;  // the record's 10-byte field with its terminating zero
  const ZR_String general = ZR_String::FromDouble(threshold, 0, 0);
  if (general.GetLength() >= 0 && static_cast<std::size_t>(general.GetLength()) <= kRoom)
    return general;
  char text[64];
  // Gives up one significant digit at a time until the text fits: -0.123456789 takes 12 characters
  // with nine digits and still 10 with seven, so six digits give -0.123457. snprintf returns the
  // full length.
  for (int digits = 9; digits >= 1; --digits) {
    const int n = std::snprintf(text, sizeof text, "%.*g", digits, threshold);
    if (n > 0 && static_cast<std::size_t>(n) <= kRoom)
      return ZR_String(text);
  }
  return general;  // no number text fits (not reachable within the dialog's limits)
}
