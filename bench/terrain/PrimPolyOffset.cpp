// Offsetting open chains of 1,000 and 10,000 straight records by one unit to the left, with the loops
// taken out: BaseCls::OffsetPrimPolys (moved records joined at their crossings, then the host's
// regularisation of the band between chain and offset) against Clipper's open-path offset, which gives the
// whole outline around the path at that distance.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <random>

#include "terrain/model/BaseCls.h"

namespace {

// A chain heading within 40 degrees of the x axis, segments six to eight units long.
void Chain(int records, BaseCls& tool, ClipperLib::Path& path) {
  std::mt19937 random(23);
  std::uniform_real_distribution<double> length(6, 8), heading(-40 * M_PI / 180, 40 * M_PI / 180);
  API_Coord at{0, 0};
  constexpr double kScale = 1000.0;  // Clipper works on integers: thousandths of a unit
  path.push_back({0, 0});
  for (int k = 0; k < records; ++k) {
    double a = heading(random), l = length(random);
    API_Coord next{at.x + l * std::cos(a), at.y + l * std::sin(a)};
    tool.primPolys.Insert(PrimPoly(at, next), -1);
    path.push_back({static_cast<ClipperLib::cInt>(next.x * kScale), static_cast<ClipperLib::cInt>(next.y * kScale)});
    at = next;
  }
}

void BM_OffsetPrimPolys(benchmark::State& state) {
  BaseCls tool;
  ClipperLib::Path path;
  Chain(static_cast<int>(state.range(0)), tool, path);
  for (auto _ : state) {
    ZR_List<PrimPoly> out;
    tool.OffsetPrimPolys(false, 1.0, out);
    benchmark::DoNotOptimize(out.GetCount());
  }
}

void BM_ClipperOpenOffset(benchmark::State& state) {
  BaseCls tool;
  ClipperLib::Path path;
  Chain(static_cast<int>(state.range(0)), tool, path);
  for (auto _ : state) {
    ClipperLib::ClipperOffset offset;
    offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etOpenButt);
    ClipperLib::Paths out;
    offset.Execute(out, 1000.0);
    benchmark::DoNotOptimize(out.size());
  }
}

BENCHMARK(BM_OffsetPrimPolys)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperOpenOffset)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
