// The node status marks of blocked rooms (every side and n - 3 primary diagonals measured, 2n - 3
// lengths), 10, 30 and 100 nodes, the diagonals as a fan from node 0 or as a zigzag across the room:
// times and their growth with the room. Also the redundancy test of a new diagonal on the same rooms
// less their last diagonal, asked for that diagonal: not yet fixed, so every start of the chain is tried.
#include <benchmark/benchmark.h>

#include <cmath>

#include "survey/commands/Diagonals.h"
#include "survey/model/RoomGeometry.h"

namespace {

RoomRecord BlockedRoom(int32_t n, bool zigzag) {
  RoomRecord room{};
  room.counts[CountNodes] = n;
  room.counts[CountSides] = n;
  for (int32_t i = 0; i < n; ++i) {
    const double t = 2.0 * 3.141592653589793 * i / n;
    room.nodes[i].x = 10.0 * std::cos(t);
    room.nodes[i].y = 10.0 * std::sin(t);
    room.sides[i].firstNode = i + 1;
    room.sides[i].secondNode = i + 1 < n ? i + 2 : 1;
    room.sides[i].measured = 1.0;
  }
  auto diagonal = [&](int32_t a, int32_t b) {
    RoomDiagonal& entry = room.diagonals[room.counts[CountDiagonals]++];
    entry.firstNode = std::min(a, b) + 1;
    entry.secondNode = std::max(a, b) + 1;
    entry.kind = 1.0;
  };
  if (!zigzag) {
    for (int32_t k = 2; k <= n - 2; ++k)
      diagonal(0, k);
  } else {
    // A strip: 1-(n-1), (n-1)-2, 2-(n-2), (n-2)-3 ...
    int32_t low = 1, high = n - 1;
    bool fromLow = true;
    while (room.counts[CountDiagonals] < n - 3) {
      if (fromLow)
        diagonal(low, high), ++low;
      else
        diagonal(high, low), --high;
      fromLow = !fromLow;
    }
  }
  RecomputeRoomLengths(room);
  return room;
}

void MarkStatus(benchmark::State& state) {
  RoomRecord room = BlockedRoom(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    MarkRoomNodeStatus(room);
    benchmark::ClobberMemory();
  }
  int32_t fixed = 0;
  for (int32_t i = 0; i < room.counts[CountNodes]; ++i)
    fixed += room.nodes[i].status == 1.0 ? 1 : 0;
  state.counters["fixed"] = fixed;
  state.SetComplexityN(state.range(0));
}

void DiagonalRedundant(benchmark::State& state) {
  RoomRecord room = BlockedRoom(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
  const RoomDiagonal last = room.diagonals[--room.counts[CountDiagonals]];
  room.diagonals[room.counts[CountDiagonals]] = RoomDiagonal{};
  const auto a = static_cast<int32_t>(last.firstNode) - 1, b = static_cast<int32_t>(last.secondNode) - 1;
  bool redundant = false;
  for (auto _ : state) {
    redundant = IsDiagonalRedundant(room, a, b);
    benchmark::DoNotOptimize(redundant);
  }
  state.counters["redundant"] = redundant ? 1 : 0;
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(DiagonalRedundant)->ArgNames({"nodes", "zigzag"})->ArgsProduct({{10, 30, 100}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(MarkStatus)->ArgNames({"nodes", "zigzag"})->ArgsProduct({{10, 30, 100}, {0, 1}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
