// The settings pages' computations beside the libraries a user would otherwise pick:
// - the accessory list's order (StairSortAccessoryEntries) beside std::stable_sort with the same
//   comparison, on 200 and 2,000 names: both must give the same order (checked before timing);
// - StairOvalArcLength beside Boost.Math's complete elliptic integral of the second kind for b/a = 1,
//   0.75, 0.5 and 0.25 over a quarter and a whole turn: the relative error of the approximation is
//   reported as a counter (it stays as it is: the pages' angles depend on it), and so are the
//   corrections StairOvalAngleForLength makes at the pages' tolerance 0.0001.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/math/special_functions/ellint_2.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/gsroot/CHText.h"
#include "stairs/dialogs/StairCurves.h"
#include "stairs/dialogs/StairPageServices.h"

namespace {

using Entries = std::vector<std::pair<std::string, DGUserData>>;

// Names as a library folder has them: a few prefixes, numbers, repeats.
Entries Names(int64_t count) {
  std::mt19937 random(7);
  const char* const prefixes[] = {"post_", "newel_", "Post_", "rod_", "knob"};
  Entries entries;
  for (int64_t i = 0; i < count; ++i) {
    const std::string name = std::string(prefixes[random() % 5]) + std::to_string(random() % (count / 2 + 1));
    entries.emplace_back(name, static_cast<DGUserData>(i));
  }
  return entries;
}

void HostOrder(Entries& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return CHCompareTexts(a.first.c_str(), b.first.c_str(), CHCaseSensitive) < 0;
  });
}

void BM_AccessoryList(benchmark::State& state) {
  const Entries names = Names(state.range(0));
  Entries expected = names;
  HostOrder(expected);
  Entries check = names;
  StairSortAccessoryEntries(check);
  if (check != expected) {
    state.SkipWithError("the accessory list's order differs from std::stable_sort's");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Entries entries = names;
    state.ResumeTiming();
    StairSortAccessoryEntries(entries);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AccessoryList)->Arg(200)->Arg(2000)->Complexity();

void BM_StdStableSort(benchmark::State& state) {
  const Entries names = Names(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Entries entries = names;
    state.ResumeTiming();
    HostOrder(entries);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StdStableSort)->Arg(200)->Arg(2000)->Complexity();

constexpr double kPi = std::numbers::pi;

// range(0): b/a in hundredths; range(1): 1 a quarter, 4 a whole turn. a = 1.
void BM_OvalArcLength(benchmark::State& state) {
  const double a = 1.0, b = state.range(0) / 100.0;
  const double turns = state.range(1) / 4.0;
  const double k = std::sqrt(1.0 - (b * b) / (a * a));
  const double exact = 4.0 * turns * a * boost::math::ellint_2(k);
  double length = 0.0;
  for (auto _ : state) {
    length = StairOvalArcLength(a, b, 0.0, turns * 2.0 * kPi);
    benchmark::DoNotOptimize(length);
  }
  state.counters["relative_error"] = std::fabs(length - exact) / exact;
  int32_t corrections = 0;
  StairOvalAngleForLength(a, b, length * 0.9, 0.0001, &corrections);
  state.counters["corrections"] = corrections;
}
BENCHMARK(BM_OvalArcLength)->ArgsProduct({{100, 75, 50, 25}, {1, 4}});

void BM_BoostEllint2(benchmark::State& state) {
  const double a = 1.0, b = state.range(0) / 100.0;
  const double turns = state.range(1) / 4.0;
  for (auto _ : state) {
    const double k = std::sqrt(1.0 - (b * b) / (a * a));
    double length = 4.0 * turns * a * boost::math::ellint_2(k);
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_BoostEllint2)->ArgsProduct({{100, 75, 50, 25}, {1, 4}});

}  // namespace

BENCHMARK_MAIN();
