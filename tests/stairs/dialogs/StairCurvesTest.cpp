// The curve computations of the geometry pages as pure functions: the oval's length and its inverse, and
// the radius range of a winder turn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "stairs/dialogs/StairCurves.h"

namespace {

// Checks the curve functions against closed forms and fixed numbers, without a dialog or host
// session. Arc length is pinned on circles and whole turns first; the inverse is then fed back
// through it, so a broken length also fails the inverse's test. The winder range is a separate
// calculation.
constexpr double kPi = std::numbers::pi;

TEST(StairCurves, ACircleIsMeasuredExactlyByTurnsAndQuarters) {
  for (double a : {0.5, 1.0, 3.25}) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(StairOvalArcLength(a, a, 0.0, 2.0 * kPi), 2.0 * kPi * a, 1e-12);
    for (int q = 0; q < 4; ++q)
      EXPECT_NEAR(StairOvalArcLength(a, a, q * kPi / 2.0, (q + 1) * kPi / 2.0), kPi * a / 2.0, 1e-12) << q;
    // Any arc of a circle is its angle times the radius.
    EXPECT_NEAR(StairOvalArcLength(a, a, 0.3, 1.1), 0.8 * a, 1e-12);
  }
}

TEST(StairCurves, AnglesOutsideOneTurnCountWholeTurns) {
  // A whole turn is expected to be pi * (a + b), here about 9.42. An ellipse with these half-axes
  // measures about 9.52, so an exact elliptic integral would fail these cases.
  const double a = 1.8, b = 1.2, turn = kPi * (a + b);
  struct Case {
    const char* name;
    double t1, t2, expected;
  } const cases[] = {
      {"a whole turn", 0.0, 2.0 * kPi, turn},
      {"two turns", 0.0, 4.0 * kPi, 2.0 * turn},
      {"from below zero", -2.0 * kPi, 0.0, turn},
      {"backwards", 2.0 * kPi, 0.0, -turn},
      {"a quarter a turn on", 2.0 * kPi, 2.5 * kPi, StairOvalArcLength(a, b, 0.0, kPi / 2.0)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(StairOvalArcLength(a, b, c.t1, c.t2), c.expected, 1e-9) << c.name;
  // The quarters of an oval are alike by symmetry.
  const double quarter = StairOvalArcLength(a, b, 0.0, kPi / 2.0);
  for (int q = 1; q < 4; ++q)
    EXPECT_NEAR(StairOvalArcLength(a, b, q * kPi / 2.0, (q + 1) * kPi / 2.0), quarter, 1e-12) << q;
}

TEST(StairCurves, TheAngleForALengthMatchesTheEnginesInputs) {
  struct Case {
    double a, b, s, angle;
  } const cases[] = {{1.8, 1.2, 5.4, 3.6745985900}, {6.6, 4.6, 30.0, 5.3085335114}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    int32_t corrections = 0;
    const double angle = StairOvalAngleForLength(c.a, c.b, c.s, 0.0001, &corrections);
    // For 5.4 a half turn covers 1.5 * pi = 4.71, so the angle must lie a little past pi, as 3.67
    // does.
    EXPECT_NEAR(angle, c.angle, 5e-11);
    EXPECT_GT(corrections, 0);
    // Staying below the limit shows that the search met its tolerance instead of running out of
    // corrections.
    EXPECT_LT(corrections, kStairOvalMaxCorrections);
    // The length up to the angle is the one asked for, within the tolerance.
    EXPECT_NEAR(StairOvalArcLength(c.a, c.b, 0.0, angle), c.s, 1e-3);
  }
}

TEST(StairCurves, TheAngleSearchEndsOnLengthsItCannotSettle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double a, b, s, tolerance;
  } const cases[] = {
      {"a tolerance never met", 1.8, 1.2, 5.4, -1.0},
      {"a flat oval", 0.0, 0.0, 1.0, 0.0001},
      {"a length that is not a number", 1.8, 1.2, nan, 0.0001},
      {"an endless length", 1.8, 1.2, inf, 0.0001},
  };
  for (const Case& c : cases) {
    // Starts at -1, so a search that returns without writing its count fails the check for at
    // least 0.
    int32_t corrections = -1;
    const double angle = StairOvalAngleForLength(c.a, c.b, c.s, c.tolerance, &corrections);
    EXPECT_LE(corrections, kStairOvalMaxCorrections) << c.name;
    EXPECT_GE(corrections, 0) << c.name;
    EXPECT_TRUE(std::isfinite(angle)) << c.name << ": the last finite angle";
  }
  int32_t corrections = 0;
  // No distance is below -1, so this search must use up exactly the allowed corrections.
  StairOvalAngleForLength(1.8, 1.2, 5.4, -1.0, &corrections);
  EXPECT_EQ(corrections, kStairOvalMaxCorrections);
}

TEST(StairCurves, WinderRadiusRanges) {
  // The numbers fit a minimum of half the wider flight and a maximum of the smaller of C1 - A/2
  // and B2 - D/2. In the last row that gives 0.7 and min(0.7, 0.65) = 0.65, an empty range.
  struct Case {
    const char* name;
    double A, C1, D, B2, minimum, maximum;
    bool feasible;
  } const cases[] = {
      {"the Part's own example", 1.0, 1.25, 1.0, 1.25, 0.5, 0.75, true},
      {"type 4 at first use", 1.2, 1.25, 1.2, 1.25, 0.6, 0.65, true},
      {"a turn zone as wide as the flight", 1.2, 1.25, 1.2, 1.2, 0.6, 0.6, true},
      {"a wider first flight", 1.4, 1.4, 1.2, 1.25, 0.7, 0.65, false},
  };
  for (const Case& c : cases) {
    double maximum = 0.0, minimum = 0.0;
    // The maximum is the first output and the minimum the second. Both are written even when the
    // answer is false.
    EXPECT_EQ(StairWinderRadiusRange(maximum, minimum, c.A, c.C1, c.D, c.B2), c.feasible) << c.name;
    EXPECT_DOUBLE_EQ(minimum, c.minimum) << c.name;
    EXPECT_NEAR(maximum, c.maximum, 1e-12) << c.name;
  }
}

}  // namespace
