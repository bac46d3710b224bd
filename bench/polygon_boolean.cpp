// The four polygon boolean operations on random polygons of 10^2 to 10^5 vertices, against Clipper
// (libpolyclipping) and Boost.Geometry, each on its own input form prepared outside the timing.
//
// A polygon is a random star around its centre: sorted random angles, a radius that wanders smoothly
// (three random harmonics) and jitters at the scale of the vertex spacing. It is simple, and a
// horizontal line crosses it a few times except near its top and bottom, as outlines in a plan do.
// Subject and clip overlap, with their centres apart.
#include <benchmark/benchmark.h>

#include <polyclipping/clipper.hpp>

// Boost 1.74's envelope and rescaling code trips GCC's uninitialised-value analysis when inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "common/geometry/ZR_PolygonClip.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;  // counter-clockwise, closed
using BMulti = bg::model::multi_polygon<BPolygon>;

class Random {
public:
  explicit Random(uint64_t seed) : state_(seed) {}
  double Unit() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
  }

private:
  uint64_t state_;
};

constexpr double kRadius = 1000.0;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kClipperScale = 1e5;  // keeps Clipper within its fast 62-bit range

std::vector<API_Coord> RandomStar(Random& r, int n, double cx, double cy) {
  double phase[3], amplitude[3];
  const int frequency[3] = {2, 3, 7};
  for (int k = 0; k < 3; ++k) {
    phase[k] = r.Unit() * kTwoPi;
    amplitude[k] = 0.04 + 0.06 * r.Unit();
  }
  const double spacing = kTwoPi * kRadius / n;
  std::vector<API_Coord> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double angle = kTwoPi * (i + 0.8 * r.Unit()) / n;
    double radius = kRadius;
    for (int k = 0; k < 3; ++k)
      radius += kRadius * amplitude[k] * std::sin(frequency[k] * angle + phase[k]);
    radius += spacing * (r.Unit() - 0.5);
    points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
  }
  return points;
}

// One pair of inputs in every library's form.
struct Inputs {
  ZR_HPoly subject, clip;
  ClipperLib::Paths clipperSubject, clipperClip;
  BMulti boostSubject, boostClip;
};

ZR_HPoly ToHPoly(const std::vector<API_Coord>& points) {
  ZR_List<API_Coord> list;
  list.SetSize(static_cast<int32_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    list[static_cast<int32_t>(i)] = points[i];
  ZR_HPoly polygon;
  polygon[0].SetFromCoords(list, true);
  return polygon;
}

ClipperLib::Paths ToClipper(const std::vector<API_Coord>& points) {
  ClipperLib::Path path;
  for (const API_Coord& p : points)
    path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.x * kClipperScale)),
                      static_cast<ClipperLib::cInt>(std::llround(p.y * kClipperScale)));
  return {path};
}

BMulti ToBoost(const std::vector<API_Coord>& points) {
  BPolygon polygon;
  for (const API_Coord& p : points)
    bg::append(polygon.outer(), BPoint(p.x, p.y));
  bg::correct(polygon);
  return {polygon};
}

const Inputs& InputsOf(int n) {
  static std::map<int, Inputs> cache;
  auto found = cache.find(n);
  if (found != cache.end())
    return found->second;
  Random r(static_cast<uint64_t>(n) * 7919u);
  const std::vector<API_Coord> a = RandomStar(r, n, 0.0, 0.0);
  const std::vector<API_Coord> b = RandomStar(r, n, 0.3 * kRadius, 0.2 * kRadius);
  Inputs& inputs = cache[n];
  inputs.subject = ToHPoly(a);
  inputs.clip = ToHPoly(b);
  inputs.clipperSubject = ToClipper(a);
  inputs.clipperClip = ToClipper(b);
  inputs.boostSubject = ToBoost(a);
  inputs.boostClip = ToBoost(b);
  return inputs;
}

const char* const kOperations[] = {"difference", "intersection", "xor", "union"};

void BM_Selvo(benchmark::State& state) {
  const int32_t operation = static_cast<int32_t>(state.range(0));
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    ZR_List<ZR_HPoly> result;
    inputs.subject.Clip(operation, inputs.clip, result);
    benchmark::DoNotOptimize(result.GetCount());
  }
  state.SetLabel(kOperations[operation]);
}

void BM_Clipper(benchmark::State& state) {
  static const ClipperLib::ClipType kTypes[] = {ClipperLib::ctDifference, ClipperLib::ctIntersection,
                                                ClipperLib::ctXor, ClipperLib::ctUnion};
  const int32_t operation = static_cast<int32_t>(state.range(0));
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(inputs.clipperSubject, ClipperLib::ptSubject, true);
    clipper.AddPaths(inputs.clipperClip, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(kTypes[operation], solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    benchmark::DoNotOptimize(solution.size());
  }
  state.SetLabel(kOperations[operation]);
}

void BM_BoostGeometry(benchmark::State& state) {
  const int32_t operation = static_cast<int32_t>(state.range(0));
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    BMulti out;
    switch (operation) {
      case 0:
        bg::difference(inputs.boostSubject, inputs.boostClip, out);
        break;
      case 1:
        bg::intersection(inputs.boostSubject, inputs.boostClip, out);
        break;
      case 2:
        bg::sym_difference(inputs.boostSubject, inputs.boostClip, out);
        break;
      default:
        bg::union_(inputs.boostSubject, inputs.boostClip, out);
        break;
    }
    benchmark::DoNotOptimize(out.size());
  }
  state.SetLabel(kOperations[operation]);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int operation = 0; operation < 4; ++operation)
    for (int n : {100, 1000, 10000, 100000})
      b->Args({operation, n});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Selvo)->Apply(Sizes);
BENCHMARK(BM_Clipper)->Apply(Sizes);
BENCHMARK(BM_BoostGeometry)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  // glibc serves large blocks by mmap and raises that threshold only after freeing one, so whichever
  // library ran first would pay fresh pages on every call. Every library runs with blocks kept instead.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  for (int n : {100, 1000, 10000, 100000})
    InputsOf(n);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
