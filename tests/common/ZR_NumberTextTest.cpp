// Numbers read whole from file fields: every form a survey instrument, a drawing program or a price
// list writes is read to its exact value, and a field with anything more than one number is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/text/ZR_NumberText.h"

namespace {

TEST(NumberText, CompleteNumbersReadToTheirValue) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},          {"-3.25", -3.25},    {"+7", 7},           {"1,5", 1.5},       {".5", 0.5},
      {"5.", 5},           {"-,25", -0.25},     {"1.25E-05", 1.25e-5}, {"1.5e3", 1500},  {"1.5e+3", 1500},
      {"2E2", 200},        {"-4.5e-1", -0.45},  {"  42\t", 42},      {"1523.456", 1523.456},
      {"0.1", 0.1},        {"1e-400", 0.0},     {"007", 7},          {"1,25e2", 125},
  };
  for (const Case& c : cases) {
    double value = -1.0;
    EXPECT_TRUE(ZR_ReadNumberText(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;  // correctly rounded: the same double as the literal
  }
}

TEST(NumberText, AnythingLeftOverRefusesTheField) {
  for (const char* text : {"", " ", "1.234,56", "12.5m", "1e", "1E+", "e5", ".", "-", "+", "--1", "+-1", "1..2",
                           "1,2,3", "1 2", "0x10", "1e5.5", "inf", "nan", "1e999", "-1e400000", "12,5 m", "1.5e 3",
                           "١٢"}) {
    double value = 99.0;
    EXPECT_FALSE(ZR_ReadNumberText(text, value)) << "\"" << text << "\"";
    EXPECT_EQ(value, 99.0) << "\"" << text << "\"";
  }
}

TEST(NumberText, IntegersAreDigitsWithASignOnly) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"70", true, 70},        {"  -1 ", true, -1},      {"+8", true, 8},
               {"2147483647", true, 2147483647}, {"-2147483648", true, std::numeric_limits<int32_t>::min()},
               {"2147483648", false, 0}, {"1.0", false, 0},       {"1e2", false, 0},
               {"", false, 0},          {"-", false, 0},          {"+-1", false, 0},
               {"12 3", false, 0},      {"0x10", false, 0},       {"8a", false, 0}};
  for (const Case& c : cases) {
    int32_t value = -99;
    EXPECT_EQ(ZR_ReadIntegerText(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
  }
}

}  // namespace
