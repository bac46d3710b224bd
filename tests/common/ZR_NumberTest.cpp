/*
 * Pins down which texts are read as one complete number and which double each gives. Blanks around
 * the number are accepted, while a decimal comma, hexadecimal digits, the words inf and nan, or an
 * exponent without digits refuse the text. Numbers too large or too small for a double are still
 * read successfully.
 */
#include "common/text/ZR_Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A number is the whole text or nothing: a reader of leading digits took "1e308" for 1.
TEST(ZR_Number, TheWholeTextOrNothing) {
  struct Case {
    const char* text;
    bool read;
    double value;
  };
  const Case cases[] = {
      {"1e308", true, 1e308},   {"1E+3", true, 1000.0},   {" -2.5e-3 ", true, -0.0025}, {"+7", true, 7.0},
      {".5", true, 0.5},        {"5.", true, 5.0},        {"0", true, 0.0},             {"\t12\t", true, 12.0},
      {"", false, 0},           {"  ", false, 0},         {"12abc", false, 0},          {"1.2.3", false, 0},
      {"1e", false, 0},         {"1e+", false, 0},        {"e5", false, 0},             {".", false, 0},
      {"-", false, 0},          {"1 2", false, 0},        {"12,5", false, 0},           {"0x10", false, 0},
      {"inf", false, 0},        {"nan", false, 0},
  };
  for (const Case& c : cases) {
    // No case yields -99, so a refused text must be seen to leave the output untouched.
    double value = -99.0;
    EXPECT_EQ(ZR_ReadCompleteNumber(c.text, value), c.read) << c.text;
    EXPECT_DOUBLE_EQ(value, c.read ? c.value : -99.0) << c.text;
  }
  // Beyond the doubles: infinity of its sign, or zero.
  double value = 0.0;
  ASSERT_TRUE(ZR_ReadCompleteNumber("1e+400", value));
  EXPECT_TRUE(std::isinf(value) && value > 0);
  ASSERT_TRUE(ZR_ReadCompleteNumber("-0.0001e400", value));
  EXPECT_TRUE(std::isinf(value) && value < 0);
  ASSERT_TRUE(ZR_ReadCompleteNumber("1e-400", value));
  EXPECT_EQ(value, 0.0);
  // Overflow does not need an exponent: 400 nines are almost 1e400, and the largest double is
  // about 1.8e308.
  ASSERT_TRUE(ZR_ReadCompleteNumber(std::string(400, '9'), value));
  EXPECT_TRUE(std::isinf(value));
  // The 1 stands at decimal place 401, so the value is 1e-401, far below the smallest double above
  // zero.
  ASSERT_TRUE(ZR_ReadCompleteNumber("0." + std::string(400, '0') + "1", value));
  EXPECT_EQ(value, 0.0);
}

}  // namespace
