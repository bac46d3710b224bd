// A basin's outline from its builder's polygons: the nearest polygon to the click, grouped with every
// polygon that touches the group, united. 200 polygons of 100 nodes each; ours (BasinCls::ComputeOutline,
// over the collector as the explode fills it) against Boost.Geometry (the same grouping with
// bg::intersects, then bg::union_ polygon by polygon into a multi-polygon), each on the same
// coordinates prepared outside the timing. The label holds the result's area.
//
// Three layouts: a chain (each polygon overlaps the next), a 20 x 10 grid of overlapping polygons, and
// scattered polygons of which some clusters overlap (only the clicked one's cluster is united).
#include <benchmark/benchmark.h>

#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <deque>
#include <vector>

#include "common/elements/ZR_Explode.h"
#include "host/api/APIPrimitives.h"
#include "terrain/tools/objects/Basins.h"
#include "tests/support/SplitMix.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;
using BMulti = bg::model::multi_polygon<BPolygon>;

constexpr int kPolygons = 200;
constexpr int kNodes = 100;
constexpr double kTwoPi = 6.283185307179586;

enum Layout { kChain, kGrid, kScattered };

struct Input {
  std::vector<std::vector<API_Coord>> rings;  // counter-clockwise, not closed
  API_Coord click{};
};

Input Make(Layout layout) {
  Input in;
  SplitMix random(7 + layout);
  for (int k = 0; k < kPolygons; ++k) {
    double cx = 0, cy = 0;
    switch (layout) {
      case kChain: cx = 1.5 * k; break;
      case kGrid: cx = 1.5 * (k % 20); cy = 1.5 * (k / 20); break;
      case kScattered: cx = 60.0 * random.Unit(); cy = 60.0 * random.Unit(); break;
    }
    std::vector<API_Coord> ring;
    const double phase = kTwoPi * random.Unit();
    for (int i = 0; i < kNodes; ++i) {
      const double a = phase + kTwoPi * i / kNodes;
      const double r = 1.0 + 0.05 * std::sin(5 * a);
      ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    in.rings.push_back(std::move(ring));
  }
  in.click = {in.rings[0][0].x - 1.0, in.rings[0][0].y};
  return in;
}

// The polygons into the collector as the host hands them: each ring closed by its first point again.
void Fill(ZR_Explode& explode, const Input& in) {
  explode.Clear();
  for (const auto& ring : in.rings) {
    std::vector<API_Coord> coords{{0, 0}};
    coords.insert(coords.end(), ring.begin(), ring.end());
    coords.push_back(ring.front());
    const int32_t ends[] = {0, static_cast<int32_t>(coords.size()) - 1};
    API_PrimPoly prim{};
    prim.nCoords = static_cast<int32_t>(coords.size()) - 1;
    prim.nSubPolys = 1;
    ZR_Explode::Callback(APIPrim::Polygon, &prim, coords.data(), ends, nullptr);
  }
}

double OutlineArea(const ZR_List<ZR_CoordLong>& outline) {
  double total = 0.0, twice = 0.0;
  int32_t start = 0;
  for (int32_t i = 0; i < outline.GetCount(); ++i) {
    const ZR_CoordLong& a = outline[i];
    const ZR_CoordLong& b = outline[outline[i].code == -1 ? start : i + 1];
    twice += a.x * b.y - b.x * a.y;
    if (outline[i].code == -1) {
      total += twice / 2.0;
      twice = 0.0;
      start = i + 1;
    }
  }
  return std::fabs(total);
}

void Ours(benchmark::State& state, Layout layout) {
  const Input in = Make(layout);
  ZR_Explode explode;
  Fill(explode, in);
  CommandSettings manager;
  BasinCls tool(manager, nullptr);
  tool.point = in.click;
  ZR_List<ZR_CoordLong> outline;
  for (auto _ : state) {
    tool.ComputeOutline(explode, outline);
    benchmark::DoNotOptimize(outline.GetCount());
  }
  state.SetLabel("area " + std::to_string(OutlineArea(outline)));
}

void Boost(benchmark::State& state, Layout layout) {
  const Input in = Make(layout);
  std::vector<BPolygon> polygons(in.rings.size());
  for (std::size_t k = 0; k < in.rings.size(); ++k) {
    for (const API_Coord& c : in.rings[k])
      polygons[k].outer().push_back({c.x, c.y});
    polygons[k].outer().push_back(polygons[k].outer().front());
  }
  BMulti result;
  for (auto _ : state) {
    // The nearest polygon by distance to its boundary, its touching group, the union.
    std::size_t nearest = 0;
    double best = 1e300;
    const BPoint click{in.click.x, in.click.y};
    for (std::size_t k = 0; k < polygons.size(); ++k) {
      const double d = bg::distance(click, polygons[k].outer());
      if (d < best) {
        best = d;
        nearest = k;
      }
    }
    std::vector<bool> marked(polygons.size(), false);
    std::deque<std::size_t> queue{nearest};
    marked[nearest] = true;
    std::vector<std::size_t> group;
    while (!queue.empty()) {
      const std::size_t h = queue.front();
      queue.pop_front();
      group.push_back(h);
      for (std::size_t j = 0; j < polygons.size(); ++j)
        if (!marked[j] && bg::intersects(polygons[j], polygons[h])) {
          marked[j] = true;
          queue.push_back(j);
        }
    }
    result.clear();
    for (std::size_t j : group) {
      BMulti united;
      bg::union_(result, polygons[j], united);
      result.swap(united);
    }
    benchmark::DoNotOptimize(result.size());
  }
  state.SetLabel("area " + std::to_string(bg::area(result)));
}

}  // namespace

BENCHMARK_CAPTURE(Ours, chain, kChain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Boost, chain, kChain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, grid, kGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Boost, grid, kGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, scattered, kScattered)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Boost, scattered, kScattered)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
