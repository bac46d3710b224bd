// The length solver: the whole solve of a blocked room (every side and the n - 3 diagonals of a fan,
// 2n - 3 lengths) from a sketch with 1 % noise, convex, star-shaped and zigzag rooms of 4, 10, 30 and 100
// nodes, printing the largest length residual; and the local adaptation of rooms of up to 100 nodes
// with many primary diagonals (all of a fan but the last): times and their growth with the room.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "survey/model/RoomGeometry.h"
#include "survey/solver/LengthSolver.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Family 0 convex, 1 star-shaped (radii 7..10), 2 zigzag (a comb of teeth along a line).
std::vector<API_Coord> Polygon(int32_t family, int32_t n) {
  std::mt19937 rng(static_cast<unsigned>(n * 7 + family));
  std::uniform_real_distribution<double> radius(7.0, 10.0);
  std::vector<API_Coord> points;
  for (int32_t i = 0; i < n; ++i) {
    const double t = 2.0 * kPi * i / n;
    const double r = family == 1 ? radius(rng) : 10.0;
    if (family == 2)
      points.push_back(API_Coord{static_cast<double>(i), i % 2 == 0 ? 0.0 : 1.0 + 0.1 * (i % 3)});
    else
      points.push_back(API_Coord{r * std::cos(t), r * std::sin(t)});
  }
  if (family == 2) {
    // The comb closed below: the last node far under the middle.
    points.back() = API_Coord{(n - 2) / 2.0, -5.0};
  }
  return points;
}

// The room measured from the polygon (its sides and a fan of n - 3 diagonals from node 0, every one
// measured with the polygon's length), its nodes a noisy sketch.
RoomRecord Measured(const std::vector<API_Coord>& truth, double noise, int32_t diagonals) {
  const int32_t n = static_cast<int32_t>(truth.size());
  std::mt19937 rng(static_cast<unsigned>(n));
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  RoomRecord room{};
  room.counts[CountNodes] = n;
  room.counts[CountSides] = n;
  for (int32_t i = 0; i < n; ++i) {
    room.nodes[i].x = truth[i].x + (i > 1 ? noise * unit(rng) : 0.0);
    room.nodes[i].y = truth[i].y + (i > 1 ? noise * unit(rng) : 0.0);
    room.sides[i].firstNode = i + 1;
    room.sides[i].secondNode = i + 1 < n ? i + 2 : 1;
    room.sides[i].measured = 1.0;
  }
  RecomputeRoomLengths(room);
  for (int32_t i = 0; i < n; ++i) {
    const API_Coord& a = truth[i];
    const API_Coord& b = truth[(i + 1) % n];
    room.sides[i].length = std::hypot(a.x - b.x, a.y - b.y);
  }
  for (int32_t k = 2; k <= n - 2 && room.counts[CountDiagonals] < diagonals; ++k) {
    RoomDiagonal& entry = room.diagonals[room.counts[CountDiagonals]++];
    entry.firstNode = 1;
    entry.secondNode = k + 1;
    entry.kind = 1.0;
    entry.length = std::hypot(truth[k].x - truth[0].x, truth[k].y - truth[0].y);
  }
  return room;
}

double LargestResidual(const RoomRecord& room, const std::vector<API_Coord>& truth) {
  double worst = 0.0;
  const int32_t n = static_cast<int32_t>(truth.size());
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      worst = std::max(worst, std::fabs(CalcNodeDistance(room, i, j) -
                                        std::hypot(truth[i].x - truth[j].x, truth[i].y - truth[j].y)));
  return worst;
}

void BM_WholeSolve(benchmark::State& state) {
  const auto family = static_cast<int32_t>(state.range(0));
  const auto n = static_cast<int32_t>(state.range(1));
  const std::vector<API_Coord> truth = Polygon(family, n);
  const RoomRecord sketch = Measured(truth, family == 2 ? 0.005 : 0.01, n - 3);
  RoomRecord room{};
  for (auto _ : state) {
    room = sketch;
    benchmark::DoNotOptimize(SolveRoomFromLengths(room, n - 4, SolverEntry, sketch.diagonals[n - 4].length));
  }
  state.counters["residual"] = LargestResidual(room, truth);
}

void BM_LocalAdaptation(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const std::vector<API_Coord> truth = Polygon(0, n);
  RoomRecord sketch = Measured(truth, 0.0, n - 4);
  RoomRecord room{};
  for (auto _ : state) {
    room = sketch;
    benchmark::DoNotOptimize(AdaptRoomToLength(room, 0, SolverSide, sketch.sides[0].length * 1.001));
  }
}

}  // namespace

BENCHMARK(BM_WholeSolve)->ArgsProduct({{0, 1, 2}, {4, 10, 30, 100}})->ArgNames({"family", "nodes"});
BENCHMARK(BM_LocalAdaptation)->Arg(10)->Arg(30)->Arg(60)->Arg(100)->ArgName("nodes");
BENCHMARK_MAIN();
