// The host's text-line length: a fixed per-character metric in letter heights, wider for bold, in
// millimetres; bad records refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/api/APIErrors.h"
#include "host/api/APITextLine.h"
#include "host/core/InProcessHost.h"

namespace {

// Each test starts from a reset session with the host installed in process, because the lengths
// are asked for through HostUtilityRequest like any add-on's.
class TextLineLength : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
  }
  // Starts at -1, which no real length can be, so a request that succeeds without writing its
  // answer still fails the caller's comparison.
  static double Length(const char* text, double size, int16_t face = 0) {
    API_TextLinePars pars{0, 0, 1, face, M_PI / 2, size, text};
    double length = -1.0;
    EXPECT_EQ(HostUtilityRequest(HostOps::FourCC("GTLL"), &pars, &length), NoError);
    return length;
  }
};

TEST_F(TextLineLength, FixedAdvancesInLetterHeights) {
  // The expected length is the sum of the characters' advances, in letter heights, times the size.
  // "A" at 10 mm is 0.7 * 10 = 7.0, and bold makes it a tenth wider, 7.7. The byte 0xE8 counts as
  // one character of 6.0.
  struct Case {
    const char* text;
    double size;
    int16_t face;
    double expected;
  };
  const Case cases[] = {
      {"", 2.5, 0, 0.0},
      {"MMMM", 2.5, 0, 4 * 0.9 * 2.5},
      {"i", 10.0, 0, 3.0},
      {"a", 10.0, 0, 5.2},
      {"A", 10.0, 0, 7.0},
      {"7", 10.0, 0, 5.5},
      {"a b", 10.0, 0, 5.2 + 3.0 + 5.2},
      {"-", 10.0, 0, 4.5},
      {"\xE8", 10.0, 0, 6.0},
      {"A", 10.0, APIFace_Bold, 7.7},
      {"A", 10.0, 2, 7.0},  // another face bit changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Compared with a tolerance, since advances such as 0.52 have no exact binary form and their
    // sums may differ in the last digits.
    EXPECT_NEAR(Length(c.text, c.size, c.face), c.expected, 1e-9);
  }
}

TEST_F(TextLineLength, NoBeginningIsWiderThanItsTextAndLengthFollowsTheSize) {
  // The space after \xE8 matters: a hex escape takes every hex digit that follows it, so a letter
  // from a to f there would become part of the character.
  const std::string text = "Total 01.02.003 Wall, brickwork \xE8 MW il";
  double previous = 0.0;
  // Starts at one character against a previous length of 0, so even the first must have a width.
  // The comparison is strict: a character with no advance, the spaces included, would fail.
  for (std::size_t n = 1; n <= text.size(); ++n) {
    const double length = Length(text.substr(0, n).c_str(), 2.5, APIFace_Bold);
    EXPECT_GT(length, previous) << n;
    previous = length;
  }
  // Doubling the letter height from 2.5 to 5.0 must double the length, so nothing in it is a fixed
  // amount.
  EXPECT_NEAR(Length(text.c_str(), 5.0), 2.0 * Length(text.c_str(), 2.5), 1e-9);
  EXPECT_GT(Length(text.c_str(), 2.5, APIFace_Bold), Length(text.c_str(), 2.5));
}

TEST_F(TextLineLength, BadRecordsAreRefused) {
  double length = 0.0;
  // The missing text is the only fault in this record. Each call below has one fault at a time, so
  // a refusal can have just one cause.
  API_TextLinePars pars{0, 0, 1, 0, 0.0, 2.5, nullptr};
  EXPECT_EQ(HostUtilityRequest(HostOps::FourCC("GTLL"), &pars, &length), APIERR_BADPARS);
  // With a text in place the record is good, and what is refused next is the missing place for the
  // answer.
  pars.lineStr = "x";
  EXPECT_EQ(HostUtilityRequest(HostOps::FourCC("GTLL"), &pars, nullptr), APIERR_BADPARS);
  EXPECT_EQ(HostUtilityRequest(HostOps::FourCC("GTLL"), nullptr, &length), APIERR_BADPARS);
  // NaN and infinity stand beside the negative size because a plain "size < 0" lets both through.
  // A size of 0 is not tried here.
  for (double size : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    pars.size = size;
    EXPECT_EQ(HostUtilityRequest(HostOps::FourCC("GTLL"), &pars, &length), APIERR_BADPARS) << size;
  }
}

}  // namespace
