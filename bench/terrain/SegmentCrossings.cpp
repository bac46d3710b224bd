// Adding 1,000 and 10,000 random short segments one by one, each left out when it crosses one already
// listed: the grid of SegmentCrossings, the plain scan of SegmentCrossesList, and a Boost.Geometry R-tree
// of the listed segments' boxes with the same crossing test.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "terrain/model/geometry/PlanSegments.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;

// The fixed seed gives every benchmark here the same segments for a given count, so their times
// compare like with like. Each step is at most 4 along either axis, which keeps a segment under
// about 5.7 long on a square of side 1000.
std::vector<ZR_Segment2D> Segments(int count) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> at(0, 1000), step(-4, 4);
  std::vector<ZR_Segment2D> out;
  for (int i = 0; i < count; ++i) {
    API_Coord a{at(random), at(random)};
    out.push_back({a, {a.x + step(random), a.y + step(random)}});
  }
  return out;
}

// The test SegmentCrossesList makes of one listed segment: an end shared within 1e-7 is no crossing.
bool Crosses(const ZR_Segment2D& s, const ZR_Segment2D& t) {
  // Compared axis by axis, and in all four pairings below because either segment may run in either
  // direction.
  auto near = [](const API_Coord& a, const API_Coord& b) { return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7; };
  if (near(t.begin, s.begin) || near(t.begin, s.end) || near(t.end, s.begin) || near(t.end, s.end))
    return false;
  API_Coord at{};
  return s.IntersectSegment(t, at);
}

void BM_SegmentCrossingsGrid(benchmark::State& state) {
  std::vector<ZR_Segment2D> input = Segments(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ZR_List<ZR_Segment2D> list;
    SegmentCrossings crossings(list);
    // Testing comes before appending, so the result depends on input order: a segment left out
    // cannot block a later one.
    for (const ZR_Segment2D& s : input)
      if (!crossings.Crosses(s))
        crossings.Append(s);
    benchmark::DoNotOptimize(list.GetCount());
  }
}

// Every candidate is tested against the growing list, at most 499,500 pairs for 1,000 segments and
// 49,995,000 for 10,000.
void BM_SegmentCrossesListScan(benchmark::State& state) {
  std::vector<ZR_Segment2D> input = Segments(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ZR_List<ZR_Segment2D> list;
    for (const ZR_Segment2D& s : input)
      if (!SegmentCrossesList(s, list))
        list.Insert(s, -1);
    benchmark::DoNotOptimize(list.GetCount());
  }
}

void BM_BoostRtree(benchmark::State& state) {
  std::vector<ZR_Segment2D> input = Segments(static_cast<int>(state.range(0)));
  // A segment may run in any direction, so the corners are sorted per axis: (5,2) to (3,6) gives
  // the box (3,2) to (5,6).
  auto box = [](const ZR_Segment2D& s) {
    return Box(Point(std::min(s.begin.x, s.end.x), std::min(s.begin.y, s.end.y)),
               Point(std::max(s.begin.x, s.end.x), std::max(s.begin.y, s.end.y)));
  };
  for (auto _ : state) {
    std::vector<ZR_Segment2D> kept;
    bgi::rtree<std::pair<Box, std::size_t>, bgi::rstar<16>> tree;
    std::vector<std::pair<Box, std::size_t>> near;
    for (const ZR_Segment2D& s : input) {
      // The query appends through the back inserter, so hits of the previous segment must be
      // dropped first; the capacity is reused.
      near.clear();
      tree.query(bgi::intersects(box(s)), std::back_inserter(near));
      bool crosses = false;
      // Overlapping boxes only make a candidate; the exact test decides, and is skipped once one
      // crossing is found.
      for (const auto& [b, i] : near)
        crosses = crosses || Crosses(s, kept[i]);
      if (!crosses) {
        // The size before push_back is the index this segment is about to take in kept; inserting
        // after it would store an index one too high.
        tree.insert({box(s), kept.size()});
        kept.push_back(s);
      }
    }
    benchmark::DoNotOptimize(kept.size());
  }
}

BENCHMARK(BM_SegmentCrossingsGrid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentCrossesListScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostRtree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
