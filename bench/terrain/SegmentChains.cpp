// Drawn contour lines joined into chains (OrderSegmentChains: the segments reordered and turned so that
// those sharing end points follow one another) against GEOS's line merger (GEOSLineMerge_r on the
// segments as one multi-line geometry, built from the same segments, as a user of the C API would).
// Families: wandering polylines and closed contour rings, their segments shuffled and half of them
// turned, and a street grid whose every crossing is a branch of four; 10^3 to 10^6 segments.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "common/text/ZR_List.h"
#include "terrain/tools/ContourLines.h"

namespace {

std::vector<ZR_Segment2D> Segments(int family, int count) {
  static std::map<std::pair<int, int>, std::vector<ZR_Segment2D>> made;
  auto [it, added] = made.try_emplace({family, count});
  std::vector<ZR_Segment2D>& out = it->second;
  if (!added)
    return out;
  std::mt19937 random(static_cast<unsigned>(3 + family));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double side = std::sqrt(static_cast<double>(count)) * 10.0;
  if (family == 0) {
    // Polylines of 50 segments, each step about 3 long in a slowly turning direction.
    while (static_cast<int>(out.size()) < count) {
      API_Coord p{unit(random) * side, unit(random) * side};
      double heading = unit(random) * 2 * M_PI;
      for (int k = 0; k < 50 && static_cast<int>(out.size()) < count; ++k) {
        heading += (unit(random) - 0.5) * 0.6;
        const API_Coord q{p.x + 3 * std::cos(heading), p.y + 3 * std::sin(heading)};
        out.push_back({p, q});
        p = q;
      }
    }
  } else if (family == 1) {
    // Closed wavy rings of 200 segments round scattered centres.
    while (static_cast<int>(out.size()) < count) {
      const double cx = unit(random) * side, cy = unit(random) * side, r = 20 + 20 * unit(random);
      const int n = std::min(200, count - static_cast<int>(out.size()));
      auto at = [&](int i) {
        const double a = 2 * M_PI * i / n;
        const double rr = r * (1 + 0.1 * std::sin(5 * a));
        return API_Coord{cx + rr * std::cos(a), cy + rr * std::sin(a)};
      };
      for (int i = 0; i < n; ++i)
        out.push_back({at(i), at((i + 1) % n)});
    }
  } else {
    // A grid of unit streets: every inner crossing joins four segments.
    const int n = static_cast<int>(std::sqrt(count / 2.0)) + 1;
    for (int j = 0; j <= n && static_cast<int>(out.size()) < count; ++j)
      for (int i = 0; i < n && static_cast<int>(out.size()) < count; ++i) {
        out.push_back({{1.0 * i, 1.0 * j}, {1.0 * i + 1, 1.0 * j}});
        if (static_cast<int>(out.size()) < count)
          out.push_back({{1.0 * j, 1.0 * i}, {1.0 * j, 1.0 * i + 1}});
      }
  }
  std::shuffle(out.begin(), out.end(), random);
  for (ZR_Segment2D& s : out)
    if (unit(random) < 0.5)
      std::swap(s.begin, s.end);
  return out;
}

void BM_OrderSegmentChains(benchmark::State& state) {
  const std::vector<ZR_Segment2D>& segments = Segments(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    ZR_List<ZR_Segment2D> list;
    list.SetSize(static_cast<int32_t>(segments.size()));
    for (std::size_t i = 0; i < segments.size(); ++i)
      list[static_cast<int32_t>(i)] = segments[i];
    OrderSegmentChains(list);
    benchmark::DoNotOptimize(list[0].begin.x);
  }
}

void BM_GeosLineMerge(benchmark::State& state) {
  const std::vector<ZR_Segment2D>& segments = Segments(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  GEOSContextHandle_t geos = GEOS_init_r();
  std::size_t lines = 0;
  for (auto _ : state) {
    std::vector<GEOSGeometry*> parts;
    parts.reserve(segments.size());
    for (const ZR_Segment2D& s : segments) {
      GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, 2, 2);
      GEOSCoordSeq_setXY_r(geos, sequence, 0, s.begin.x, s.begin.y);
      GEOSCoordSeq_setXY_r(geos, sequence, 1, s.end.x, s.end.y);
      parts.push_back(GEOSGeom_createLineString_r(geos, sequence));
    }
    GEOSGeometry* all = GEOSGeom_createCollection_r(geos, GEOS_MULTILINESTRING, parts.data(),
                                                    static_cast<unsigned>(parts.size()));
    GEOSGeometry* merged = GEOSLineMerge_r(geos, all);
    lines = static_cast<std::size_t>(GEOSGetNumGeometries_r(geos, merged));
    GEOSGeom_destroy_r(geos, merged);
    GEOSGeom_destroy_r(geos, all);
  }
  state.counters["lines"] = static_cast<double>(lines);
  GEOS_finish_r(geos);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"family", "segments"});
  for (int family : {0, 1, 2})
    for (int count : {1000, 10000, 100000, 1000000})
      b->Args({family, count});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OrderSegmentChains)->Apply(Sizes);
BENCHMARK(BM_GeosLineMerge)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
