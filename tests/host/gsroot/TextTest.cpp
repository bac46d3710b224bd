/*
 * Checks conversions between 8-bit text, UTF-16 and UTF-8, case mapping within the code page, and
 * the text form of GS::Guid. Most checks go there and back, so a loss in either direction shows.
 */
#include <gtest/gtest.h>

#include "host/gsroot/CodePage.h"
#include "host/gsroot/Guid.h"
#include "host/gsroot/UniString.h"

TEST(CodePage, EveryByteRoundTripsThroughUtf16) {
  // Zero is left out. For the other 255 bytes to come back unchanged, no two may share a UTF-16
  // unit.
  for (int c = 1; c < 256; ++c) {
    unsigned char back = 0;
    ASSERT_TRUE(CodePage::FromUnicode(CodePage::ToUnicode(static_cast<unsigned char>(c)), back)) << c;
    EXPECT_EQ(back, c);
  }
  EXPECT_EQ(CodePage::ToUnicode(0x80), u'\u20AC');  // euro sign
  unsigned char c = 0;
  EXPECT_FALSE(CodePage::FromUnicode(u'\u4E2D', c));
}

TEST(CodePage, CaseMappingCoversAccentedLetters) {
  struct Case { unsigned char lower, upper; } cases[] = {
      {'a', 'A'}, {0xE9, 0xC9} /* e acute */, {0xFE, 0xDE} /* thorn */, {0x9A, 0x8A} /* s caron */,
      {0x9C, 0x8C} /* oe */, {0xFF, 0x9F} /* y diaeresis */};
  for (auto [lower, upper] : cases) {
    EXPECT_EQ(CodePage::ToLower(upper), lower);
    EXPECT_EQ(CodePage::ToUpper(lower), upper);
  }
  // Not letters, or letters without a one-byte partner.
  for (unsigned char c : {(unsigned char)0xD7, (unsigned char)0xF7, (unsigned char)0xDF, (unsigned char)'1'}) {
    // 0xD7 and 0xF7 are 0x20 apart like a letter pair, so case mapping by that distance alone
    // would fail here.
    EXPECT_EQ(CodePage::ToLower(c), c);
    EXPECT_EQ(CodePage::ToUpper(c), c);
  }
}

TEST(UniString, ConvertsWithTheCodePageAndMarksMissingCharacters) {
  GS::UniString s("Caf\xE9 \x80");
  EXPECT_EQ(s.Units(), u"Caf\u00E9 \u20AC");
  EXPECT_EQ(s.ToCStr(), "Caf\xE9 \x80");
  EXPECT_EQ(s.ToUtf8(), "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(GS::UniString::FromUtf8(s.ToUtf8()), s);
  EXPECT_EQ(GS::UniString(u"a\u4E2Db").ToCStr(), "a?b");
  // The arguments are a zero-based start and a length.
  EXPECT_EQ(s.ToCStr(1, 2), "af");
}

TEST(Guid, TextFormRoundTripsAndRejectsMalformedText) {
  GS::Guid g = GS::Guid::Generate();
  EXPECT_FALSE(g.IsNull());
  std::string text = g.ToString();
  ASSERT_EQ(text.size(), 36u);
  GS::Guid back;
  ASSERT_TRUE(back.ConvertFromString(text.c_str()));
  EXPECT_EQ(back, g);
  EXPECT_EQ(GS::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
  // The third text has the right 36 characters but a digit where the first hyphen belongs. Refused
  // text must leave the Guid unchanged.
  for (const char* bad : {"", "not a guid", "0000000000000-0000-0000-000000000000", "G0000000-0000-0000-0000-000000000000"}) {
    GS::Guid unchanged = g;
    EXPECT_FALSE(unchanged.ConvertFromString(bad)) << bad;
    EXPECT_EQ(unchanged, g);
  }
}
