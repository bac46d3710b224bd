// Whole-text comparison in both case modes and truncation to a buffer's size.
#include <gtest/gtest.h>

#include <cstring>

#include "host/gsroot/CHText.h"

namespace {

TEST(CHText, CompareTable) {
  struct Case {
    const char* a;
    const char* b;
    int32_t mode;
    bool equal;
  } const cases[] = {
      {"perimetro_base", "perimetro_base", CHCaseSensitive, true},
      {"ZZYZX", "zzyzx", CHCaseSensitive, false},
      {"ZZYZX", "zzyzx", CHCaseInsensitive, true},
      {"enne", "enne_base", CHCaseSensitive, false},  // a prefix is not the whole text
      {"", nullptr, CHCaseSensitive, true},
      {"\xC9t\xE9", "\xE9T\xC9", CHCaseInsensitive, true},  // the code page's accented letters
  };
  for (const Case& c : cases)
    EXPECT_EQ(CHCompareTexts(c.a, c.b, c.mode) == 0, c.equal) << c.a << " / " << (c.b ? c.b : "(null)");
  EXPECT_LT(CHCompareTexts("a", "b", CHCaseSensitive), 0);
  EXPECT_GT(CHCompareTexts("ab", "a", CHCaseSensitive), 0);
}

TEST(CHText, TruncateKeepsRoomForTheNul) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof(buffer));
  CHTruncate("abcdefghijk", buffer, 4);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'x');
  CHTruncate("ab", buffer, 8);
  EXPECT_STREQ(buffer, "ab");
  CHTruncate("ab", buffer, 0);  // nothing written
  EXPECT_STREQ(buffer, "ab");
}

}  // namespace
