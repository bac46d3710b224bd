// The calendar clock: fixed by a test or by the session's environment, formatted as date, time or both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/gsroot/TimeOfDay.h"

namespace {

class TimeOfDay : public ::testing::Test {
protected:
  void TearDown() override {
    GSRootTesting::UseSystemTime();
    unsetenv("SELVO_FIXED_TIME");
  }
  static std::string Text(GSTime time, uint32_t flags, int32_t size = 64) {
    char buffer[64] = "unchanged";
    return TIGetTimeString(time, buffer, size, flags) ? std::string(buffer) : "<refused>";
  }
};

TEST_F(TimeOfDay, DateAndTimeTextsByFlags) {
  const GSTime time = 1781707805;  // 2026-06-17 14:50:05 UTC
  struct Case {
    uint32_t flags;
    int32_t size;
    const char* expected;
  };
  const Case cases[] = {
      {0x810, 64, "17/06/2026"},
      {0x180, 64, "14:50"},
      {TI_DATE | TI_TIME, 64, "17/06/2026 14:50"},
      {0x010, 64, "<refused>"},
      {0x810, 6, "17/06"},  // cut to the buffer, still terminated
      {0x810, 0, "<refused>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(Text(time, c.flags, c.size), c.expected);
  }
  EXPECT_FALSE(TIGetTimeString(time, nullptr, 10, 0x810));
}

TEST_F(TimeOfDay, TestsAndSessionsFixTheClock) {
  GSRootTesting::FixTime(86400);
  EXPECT_EQ(TIGetTime(), 86400);
  EXPECT_EQ(Text(TIGetTime(), 0x810), "02/01/1970");
  GSRootTesting::UseSystemTime();
  setenv("SELVO_FIXED_TIME", "1781707805", 1);
  EXPECT_EQ(TIGetTime(), 1781707805);
  // A value that is not a plain count of seconds leaves the system clock in charge.
  for (const char* bad : {"12x", "-5", ""}) {
    setenv("SELVO_FIXED_TIME", bad, 1);
    EXPECT_GT(TIGetTime(), 1700000000) << bad;
  }
}

}  // namespace
