// The independent check of generated stairs (StairChecks.h) on random valid settings of every type.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/geometry/ZR_Geometry.h"
#include "stairs/engine/StairEngine.h"
#include "tests/stairs/StairSession.h"
#include "tests/stairs/engine/StairChecks.h"

namespace {

using stair_check::CheckStair;

// Draws random valid settings, runs the stair generation on them and holds the result against the
// rules in CheckStair. Each trial clears the global StairTypeSettings, fills in the drawn values,
// calls Generate and then checks, in that order, because CheckStair compares the written
// parameters with the StairElementList of the latest generation. The trace carries the type and
// trial number, and a test stops at its first failing trial.
class StairCheck : public StairSession {
protected:
  void SetUp() override {
    StairSession::SetUp();
    // A fatal assertion only leaves the function it stands in, so a failed base SetUp still
    // returns here and has to be asked for.
    if (HasFatalFailure())
      return;
    part = AddStairLibrary();
    ASSERT_GT(part, 0);
  }
  void TearDown() override {
    // Both switches are globals that outlive the fixture; the next test must not inherit a change
    // to them.
    snap_to_corners = true;
    merge_flights = false;
    StairSession::TearDown();
  }

  // Uses EXPECT because gtest's ASSERT needs a function returning void. A failed generation
  // therefore still returns an accessor, and the callers test HasFailure before they read it.
  ZR_ParamAccessor Generate() {
    ZR_ParamAccessor p = Defaults(part);
    p.Attach(p.params, true, false);
    EXPECT_EQ(StairGenerateParams(p), 0);
    return p;
  }

  int32_t part = -1;
  // gtest builds a new fixture for each test, so every test starts again from this seed, whether
  // it runs alone or with the others.
  std::mt19937 random{78};
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
  int32_t Count(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); }
};

TEST_F(StairCheck, StraightStairsAndLandings) {
  for (int trial = 0; trial < 300; ++trial) {
    const int32_t types[] = {1, 2, 5, 8, 9};
    const int32_t type = types[trial % 5];
    SCOPED_TRACE("type " + std::to_string(type) + " trial " + std::to_string(trial));
    StairTypeSettingsData& s = StairTypeSettings;
    s = StairTypeSettingsData{};
    s.stair_type = type;
    const double g = Uniform(0.25, 0.32);
    const double width = Uniform(0.8, 1.6);
    s.riser_height = Uniform(0.15, 0.19);
    s.interi[3] = Count(3, 40);
    s.interi[4] = Count(3, 15);
    s.interi[6] = Count(3, 15);
    s.interi[8] = Count(3, 15);
    s.interi[11] = Count(3, 15);
    s.lunghezze[3] = width;
    // Each run is its tread count times g, so that CheckStair can ask for exactly g on the walking
    // line: 10 treads of 0.3 make a run of 3.0.
    s.lunghezze[4] = s.interi[3] * g;
    s.lunghezze[5] = s.interi[4] * g;
    s.lunghezze[6] = width + Uniform(0, 0.6);
    s.lunghezze[7] = s.interi[6] * g;
    s.lunghezze[9] = width + Uniform(0, 0.6);
    s.lunghezze[10] = s.interi[8] * g;
    s.lunghezze[11] = width + Uniform(0, 0.6);
    s.lunghezze[12] = width;
    s.lunghezze[14] = width + Uniform(0, 0.6);
    s.lunghezze[15] = s.interi[11] * g;
    s.lunghezze[16] = width;
    if (type == 8) {
      // The landing between the flights is no deeper than the landing above either flight.
      s.lunghezze[8] = 2 * width + Uniform(0.1, 1.0);
      // Both landing lengths are at least the width, itself at least 0.8, so the range cannot turn
      // round.
      s.lunghezze[12] = Uniform(0.8, std::fmin(s.lunghezze[6], s.lunghezze[14]));
    }
    s.stair_height = s.riser_height * 20;
    ZR_ParamAccessor p = Generate();
    if (HasFailure())
      return;
    if (type == 1)
      EXPECT_NEAR(p.GetArrayDouble("dislivello", 0, -1), s.stair_height, 1e-12) << "the whole height";
    CheckStair(p, g);
    if (HasFailure())
      return;
  }
}

TEST_F(StairCheck, TurningStairs) {
  for (int trial = 0; trial < 400; ++trial) {
    const int32_t types[] = {4, 6, 7, 10, 11};
    const int32_t type = types[trial % 5];
    SCOPED_TRACE("type " + std::to_string(type) + " trial " + std::to_string(trial));
    StairTypeSettingsData& s = StairTypeSettings;
    s = StairTypeSettingsData{};
    s.stair_type = type;
    const double g = Uniform(0.25, 0.32);
    const double width = Uniform(0.8, 1.4);
    s.riser_height = Uniform(0.15, 0.19);
    s.lunghezze[3] = s.lunghezze[12] = s.lunghezze[16] = width;
    s.interi[4] = Count(3, 12);
    s.interi[8] = Count(3, 12);
    s.interi[11] = Count(3, 12);
    s.lunghezze[5] = s.interi[4] * g;
    s.lunghezze[10] = s.interi[8] * g;
    s.lunghezze[15] = s.interi[11] * g;
    s.lunghezze[6] = width + Uniform(0, 0.8);
    s.lunghezze[9] = width + Uniform(0, 0.8);
    s.lunghezze[11] = width + Uniform(0, 0.8);
    s.lunghezze[14] = width + Uniform(0, 0.8);
    // Walking-line radii within what the pages allow.
    s.lunghezze[1] = Uniform(width / 2, std::fmin(s.lunghezze[6], s.lunghezze[9]) - width / 2);
    // Each length is at least the width, so the upper limit does not fall below width / 2. A width
    // of 1.0 with lengths 1.3 and 1.5 gives 0.5 to 0.8.
    s.lunghezze[2] = Uniform(width / 2, std::fmin(s.lunghezze[11], s.lunghezze[14]) - width / 2);
    // Type 10 has its winders in the second turn, so this radius follows the lengths of that
    // corner instead.
    if (type == 10)
      s.lunghezze[1] = Uniform(width / 2, std::fmin(s.lunghezze[11], s.lunghezze[14]) - width / 2);
    s.interi[1] = Count(0, 1);
    s.interi[2] = Count(0, 1);
    for (int i : {5, 7, 9, 10})
      s.interi[i] = Count(1, 4);
    s.stair_height = 3.0;
    ZR_ParamAccessor p = Generate();
    if (HasFailure())
      return;
    // Zero leaves out the tread depth test, since winders do not keep to g; outlines, masks,
    // joints and rises are still checked.
    CheckStair(p, 0);
    if (HasFailure())
      return;
  }
}

TEST_F(StairCheck, CircularAndEllipticalStairs) {
  for (int trial = 0; trial < 300; ++trial) {
    const int32_t types[] = {12, 13, 14};
    const int32_t type = types[trial % 3];
    SCOPED_TRACE("type " + std::to_string(type) + " trial " + std::to_string(trial));
    StairTypeSettingsData& s = StairTypeSettings;
    s = StairTypeSettingsData{};
    s.stair_type = type;
    s.riser_height = Uniform(0.15, 0.19);
    s.stair_height = 3.0;
    s.lunghezze[3] = Uniform(0.8, 1.4);
    s.lunghezze[4] = Uniform(0.2, 1.5);
    s.lunghezze[5] = Uniform(0.5, 2.0);
    s.lunghezze[6] = Uniform(0.5, 2.0);
    s.angoli[0] = Uniform(30, 300);
    s.angoli[1] = Uniform(30, 120);
    s.angoli[2] = Uniform(30, 150);
    s.interi[3] = Count(3, 40);
    s.interi[7] = Count(3, 15);
    s.interi[9] = Count(3, 15);
    ZR_ParamAccessor p = Generate();
    if (HasFailure())
      return;
    if (type == 14) {
      CheckStair(p, 0);
    } else {
      const double walk = s.lunghezze[4] + s.lunghezze[3] / 2;
      CheckStair(p, 0, walk, {s.lunghezze[3] + s.lunghezze[4], 0});
    }
    if (type == 12) {
      EXPECT_NEAR(p.GetArrayDouble("dislivello", 0, -1), 3.0, 1e-12) << "the whole height";
      // Each tread takes its share of the sweep on the walking line.
      const double walk = s.lunghezze[4] + s.lunghezze[3] / 2, cx = s.lunghezze[3] + s.lunghezze[4];
      double angles[2];
      for (int32_t r = 0; r < 2; ++r)
        angles[r] = std::atan2((p.GetArrayDouble("nodes", r, 1) + p.GetArrayDouble("nodes", r, 3)) / 2,
                               (p.GetArrayDouble("nodes", r, 0) + p.GetArrayDouble("nodes", r, 2)) / 2 - cx);
      // CheckStair only asks that the treads be equal; this fixes their size. A tread turns by at
      // most 300 / 3 = 100 degrees, so remainder gives the short way round. Radius 1.8, a sweep of
      // 180 degrees and 18 treads give 0.314.
      EXPECT_NEAR(std::fabs(std::remainder(angles[1] - angles[0], 2 * ZR_PI)) * walk,
                  walk * s.angoli[0] * kStairDegreesToRadians / s.interi[3], 1e-9);
    }
    if (HasFailure())
      return;
  }
}

}  // namespace
