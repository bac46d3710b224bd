#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "takeoff/quantities/Formula.h"

namespace {

// Operands of a made-up wall: a few quantities, parameter A and three skins.
class FakeOperands : public FormulaOperands {
public:
  double QuantityValue(const ZR_String& name, bool& found) const override {
    const std::map<std::string, double> values = {{"volume", 12.5}, {"area", 4.0}, {"tiny", 5e-8}};
    auto it = values.find(name.GetText());
    found = it != values.end();
    return found ? it->second : 1.0;
  }
  double ParameterValue(const ZR_String& name) const override { return ZR_String::Equal(name.GetText(), "A") ? 1.5 : 0.0; }
  double SkinValue(const ZR_String& text) const override {
    const std::map<std::string, double> skins = {{"Skin1", 0.3}, {"Skin2", 7.25}, {"Skin3", 0.1}};
    auto it = skins.find(text.GetText());
    return it != skins.end() ? it->second : 0.0;
  }
};

struct Case {
  const char* formula;
  double value;
  CFormulaNumEnum state;
};

void Check(const Case& c) {
  FakeOperands operands;
  ZR_List<CFormula> tokens;
  FormulaTokenize(ZR_String(c.formula), tokens);
  CFormulaNumEnum state = NumValid;
  const double value = EvaluateFormula(operands, tokens, state);
  EXPECT_DOUBLE_EQ(value, c.value) << c.formula;
  EXPECT_EQ(state, c.state) << c.formula;
  // Reduced in place to its result: one number token, none for an empty formula.
  ASSERT_EQ(tokens.GetCount(), c.formula[0] != '\0' ? 1 : 0) << c.formula;
  if (tokens.GetCount() == 1) {
    EXPECT_EQ(tokens[0].kind, TokNumber);
  }
}

TEST(Formula, Evaluation) {
  const Case cases[] = {
      {"", 0, NumValid},
      {"0", 0, NumZero},
      {"-(2+3)*2", -10, NumValid},
      {"8/2/2", 2, NumValid},
      {"8-2-2", 4, NumValid},
      {"2+3*4", 14, NumValid},
      {"2*(3+4)-1", 13, NumValid},
      {"1.5+.5", 6.5, NumValid},  // a point outside a number is passed over
      {"5/0", 0, NumInfinite},
      {"0/0", 0, NumUndefined},
      {"(5/0)*0", 0, NumUndefined},
      {"(5/0)-(5/0)", 0, NumUndefined},
      {"(5/0)+1", 0, NumInfinite},
      {"(5/0)+(5/0)", 0, NumInfinite},
      {"\"volume\"*2", 25, NumValid},
      {"-\"volume\"", -12.5, NumValid},
      {"&A&*2", 3, NumValid},
      {"&missing&", 0, NumZero},
      {"?Skin2?", 7.25, NumValid},
      {"?Skin9?*3", 0, NumValid},
      {"\"tiny\"", 5e-8, NumZero},
      {"\"tiny\"*1", 5e-8, NumValid},
      {"(\"tiny\")*1", 0, NumValid},  // a reduced group in the zero state carries no value
  };
  for (const Case& c : cases)
    Check(c);
}

// Infinity and undefined follow arithmetic: no operation turns them into a number by accident.
TEST(Formula, InfiniteAndUndefinedOperands) {
  const Case cases[] = {
      {"(5/0)*(5/0)", 0, NumInfinite}, {"(5/0)*3", 0, NumInfinite},  {"(0/0)*3", 0, NumUndefined},
      {"3*(0/0)", 0, NumUndefined},    {"(5/0)/5", 0, NumInfinite},  {"5/(5/0)", 0, NumValid},
      {"0/(5/0)", 0, NumValid},        {"(5/0)/(5/0)", 0, NumUndefined}, {"5/(0/0)", 0, NumUndefined},
      {"(0/0)/5", 0, NumUndefined},    {"(0/0)+(5/0)", 0, NumUndefined}, {"(5/0)+(0/0)", 0, NumUndefined},
      {"1-(5/0)", 0, NumInfinite},
  };
  for (const Case& c : cases)
    Check(c);
  // A number written beyond the doubles is no number: the formula is invalid. A product beyond them is
  // infinite, never an IEEE infinity in a valid result.
  Check({(std::string(400, '9')).c_str(), 0, NumUndefined});
  Check({("1" + std::string(200, '0') + "*1" + std::string(200, '0')).c_str(), 0, NumInfinite});
}

// Texts outside the formula grammar end, read nothing outside the text, and answer undefined.
TEST(Formula, TextsOutsideTheGrammar) {
  const std::string deep(500, '(');
  const std::string deepWithOperand = deep + "1";
  const std::string balanced = std::string(300, '(') + "1" + std::string(300, ')');
  const Case cases[] = {
      {"\"volume*2", 0, NumUndefined}, {"2*", 0, NumUndefined},      {"*2", 0, NumUndefined},
      {"(2+3", 0, NumUndefined},       {"2+3)", 0, NumUndefined},     {"()", 0, NumUndefined},
      {"2 3", 0, NumUndefined},        {"2**3", 0, NumUndefined},     {")(", 0, NumUndefined},
      {"\"Volume\"*2", 0, NumUndefined},  // a name the kind does not measure
      {deep.c_str(), 0, NumUndefined},  {deepWithOperand.c_str(), 0, NumUndefined},
      {balanced.c_str(), 1, NumValid},
      // Numbers in forms the grammar lacks are invalid, never read as their pieces (1 + 300*1 + 300).
      {"1e+300*1e+300", 0, NumUndefined}, {"2E3", 0, NumUndefined}, {"1.2.3*2", 0, NumUndefined},
      {"3m*2", 0, NumUndefined},
  };
  for (const Case& c : cases)
    Check(c);
}

TEST(Formula, Tokens) {
  ZR_List<CFormula> tokens;
  FormulaTokenize(ZR_String("-(2.5+\"area\")*&A&/?Skin1?"), tokens);
  const int32_t kinds[] = {TokOpen, TokNumber, TokOperator, TokQuantity, TokClose, TokOperator, TokParameter,
                           TokOperator, TokSkin};
  ASSERT_EQ(tokens.GetCount(), 9);
  for (int32_t i = 0; i < 9; ++i)
    EXPECT_EQ(tokens[i].kind, kinds[i]) << i;
  EXPECT_TRUE(tokens[0].negate);
  EXPECT_EQ(tokens[1].value, 2.5);
  EXPECT_EQ(tokens[2].op, OpPlus);
  EXPECT_STREQ(tokens[3].quantityName.GetText(), "area");
  EXPECT_EQ(tokens[5].op, OpTimes);
  EXPECT_STREQ(tokens[6].parameterName.GetText(), "A");
  EXPECT_EQ(tokens[7].op, OpDivide);
  EXPECT_STREQ(tokens[8].skinName.GetText(), "Skin1");
  ZR_List<int32_t> opens, closes;
  CollectParenthesisPositions(tokens, opens, closes);
  ASSERT_EQ(opens.GetCount(), 1);
  EXPECT_EQ(opens[0], 0);
  ASSERT_EQ(closes.GetCount(), 1);
  EXPECT_EQ(closes[0], 4);
  const std::pair<const char*, int32_t> classes[] = {{"-1", ClassUnaryMinus}, {"(-1", ClassOpen}, {"1-1", ClassDigit}};
  for (const auto& [text, cls] : classes)
    EXPECT_EQ(FormulaCharClass(ZR_String(text), 0), cls) << text;
  EXPECT_EQ(FormulaCharClass(ZR_String("(-1"), 1), ClassUnaryMinus);
  EXPECT_EQ(FormulaCharClass(ZR_String("1-1"), 1), ClassOperator);
  EXPECT_EQ(FormulaCharClass(ZR_String("a"), 5), ClassOther);
}

// A wall twice the size of FakeOperands' one.
class LargerOperands : public FakeOperands {
public:
  double QuantityValue(const ZR_String& name, bool& found) const override {
    return 2 * FakeOperands::QuantityValue(name, found);
  }
};

// A formula parsed once answers every element with that element's values, as parsing it for each would.
TEST(Formula, ParsedOnceEvaluatedPerElement) {
  std::string chain = "1";  // nested to the right: a stack deeper than everyday formulas need
  for (int i = 0; i < 60; ++i)
    chain = "\"volume\"-(" + chain + ")";
  const char* formulas[] = {"-(\"volume\"-1)*\"area\"+&A&/?Skin2?", "\"tiny\"*1", "\"area\"/(\"tiny\"-\"tiny\")",
                            "\"Volume\"*2", "2*", "", chain.c_str()};
  const FakeOperands small;
  const LargerOperands large;
  ParsedFormulaCache cache;
  for (const char* text : formulas) {
    const ParsedFormula& parsed = cache.Get(ZR_String(text));
    EXPECT_EQ(&parsed, &cache.Get(ZR_String(text))) << text;
    const FormulaOperands* elements[] = {&small, &large, &small};
    for (const FormulaOperands* operands : elements) {
      ZR_List<CFormula> tokens;
      FormulaTokenize(ZR_String(text), tokens);
      CFormulaNumEnum expectedState = NumValid, state = NumValid;
      const double expected = EvaluateFormula(*operands, tokens, expectedState);
      EXPECT_EQ(parsed.Evaluate(*operands, state), expected) << text;
      EXPECT_EQ(state, expectedState) << text;
    }
  }
  CFormulaNumEnum state = NumValid;
  EXPECT_DOUBLE_EQ(cache.Get(ZR_String(formulas[0])).Evaluate(large, state), -24 * 8 + 1.5 / 7.25);
  EXPECT_DOUBLE_EQ(cache.Get(ZR_String(chain.c_str())).Evaluate(small, state), 1);
  EXPECT_DOUBLE_EQ(cache.Get(ZR_String(chain.c_str())).Evaluate(large, state), 1);
}

// Operands that resolve each name once per kind: a kind of element measures its own names, in slots of
// its own (a slab here has no "area" and keeps "volume" in another slot than the wall).
class KindOperands : public FormulaOperands {
public:
  KindOperands(int32_t kind, double scale) : kind_(kind), scale_(scale) {}
  double QuantityValue(const ZR_String& name, bool& found) const override {
    return QuantityAt(QuantitySlot(name), found);
  }
  double ParameterValue(const ZR_String& name) const override { return ZR_String::Equal(name.GetText(), "A") ? 1.5 : 0.0; }
  double SkinValue(const ZR_String&) const override { return 0.25; }
  int32_t SlotKey() const override { return kind_; }
  int32_t QuantitySlot(const ZR_String& name) const override {
    const char* wall[] = {"volume", "area", "tiny", "zero"};
    const char* slab[] = {"zero", "tiny", "volume"};
    const char** names = kind_ == 0 ? wall : slab;
    const int32_t count = kind_ == 0 ? 4 : 3;
    for (int32_t slot = 0; slot < count; ++slot)
      if (ZR_String::Equal(names[slot], name.GetText()))
        return slot;
    return -1;
  }
  double QuantityAt(int32_t slot, bool& found) const override {
    const double wall[] = {12.5, 4.0, 5e-8, 0.0};
    const double slab[] = {0.0, 5e-8, 30.0};
    found = slot >= 0 && slot < (kind_ == 0 ? 4 : 3);
    return found ? scale_ * (kind_ == 0 ? wall : slab)[slot] : 1.0;
  }

private:
  int32_t kind_;
  double scale_;
};

// The same operands asked for every value by name.
class ByName : public FormulaOperands {
public:
  explicit ByName(const FormulaOperands& operands) : operands_(operands) {}
  double QuantityValue(const ZR_String& name, bool& found) const override { return operands_.QuantityValue(name, found); }
  double ParameterValue(const ZR_String& name) const override { return operands_.ParameterValue(name); }
  double SkinValue(const ZR_String& text) const override { return operands_.SkinValue(text); }

private:
  const FormulaOperands& operands_;
};

// A formula read by slots answers each element, of whichever kind comes, what it answers read by names.
TEST(Formula, NamesResolvedOncePerKind) {
  std::string chain = "\"volume\"";  // more operands than a formula of everyday length reads
  for (int i = 0; i < 40; ++i)
    chain += i % 2 == 0 ? "+\"volume\"/2" : "-&A&*(\"tiny\"+1)";
  const char* formulas[] = {"\"volume\"*2", "-(\"volume\"-1)*\"area\"+&A&/?Skin1?", "\"area\"/(\"tiny\"-\"tiny\")",
                            "\"volume\"/\"zero\"", "-(\"tiny\")*3", "\"Volume\"+1", "2*", "\"area\"*(", "-1/(\"volume\"*\"volume\")", chain.c_str()};
  const KindOperands elements[] = {{0, 1.0}, {1, 1.0}, {0, -3.0}, {0, 1e300}, {1, 2.0}, {0, 0.0}};
  for (const char* text : formulas) {
    const ParsedFormula parsed{ZR_String(text)};
    for (const KindOperands& operands : elements) {
      ZR_List<CFormula> tokens;
      FormulaTokenize(ZR_String(text), tokens);
      CFormulaNumEnum expectedState = NumValid, state = NumValid;
      // The formula with the values in place reads the same values.
      EXPECT_STREQ(parsed.ValueText(operands, 3, nullptr, nullptr).GetText(),
                   FormulaValueText(ByName(operands), tokens, 3, nullptr, nullptr).GetText())
          << text;
      const double expected = EvaluateFormula(ByName(operands), tokens, expectedState);
      const double value = parsed.Evaluate(operands, state);
      EXPECT_EQ(value, expected) << text;
      EXPECT_EQ(state, expectedState) << text;
    }
  }
  CFormulaNumEnum state = NumValid;
  const ParsedFormula area{ZR_String("\"area\"*2")};
  EXPECT_EQ(area.Evaluate(elements[0], state), 8.0);
  EXPECT_EQ(state, NumValid);
  EXPECT_EQ(area.Evaluate(elements[1], state), 0.0);  // a slab measures no area
  EXPECT_EQ(state, NumUndefined);
  EXPECT_EQ(area.Evaluate(elements[2], state), -24.0);
  EXPECT_EQ(state, NumValid);
  // A quotient by a product beyond the doubles is a plain 0, never a negative zero.
  const double overflowed = ParsedFormula(ZR_String("-1/(\"volume\"*\"volume\")")).Evaluate(elements[3], state);
  EXPECT_EQ(overflowed, 0.0);
  EXPECT_FALSE(std::signbit(overflowed));
  EXPECT_EQ(state, NumValid);
}

TEST(Formula, ValueText) {
  FakeOperands operands;
  ZR_List<CFormula> tokens;
  FormulaTokenize(ZR_String("-(\"volume\"*2)/&A&"), tokens);
  auto half = [](double value, const void*) { return value / 2; };
  EXPECT_STREQ(FormulaValueText(operands, tokens, 2, nullptr, nullptr).GetText(), "-(12.50*2.00)/1.50");
  EXPECT_STREQ(FormulaValueText(operands, tokens, 1, half, nullptr).GetText(), "-(6.2*2.0)/0.8");
}

}  // namespace
