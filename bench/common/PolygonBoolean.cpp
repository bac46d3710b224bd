// The four polygon boolean operations on pairs of outlines of 10^2 to 10^5 vertices, ours against
// Clipper (libpolyclipping), Boost.Geometry and GEOS, each on the same coordinates in its own input form
// prepared outside the timing. Each benchmark's label holds the result's area, so that a fast wrong
// answer shows beside its time.
//
// Six kinds of outline, subject and clip alike, overlapping with their centres apart:
// - jittered stars: sorted random angles, a radius that wanders smoothly (three random harmonics) and
//   jitters at the scale of the vertex spacing;
// - clean stars: the same without the jitter, evenly spaced, as outlines drawn in a plan are;
// - bands: x-monotone strips whose lower and upper edges are random walks, as survey outlines are;
// - spiky stars: a random radius at every vertex, so that every vertex is a spike;
// - random walks: stars whose radius is a random walk with steps larger than the vertex spacing, so
//   that every step goes up or down at random and about a quarter of the vertices are local minima in
//   y, as digitised contours and coastlines are;
// - crossing bands: a band as above and the same kind of band turned a right angle, crossing it.
#include <benchmark/benchmark.h>

#include <geos_c.h>
#include <polyclipping/clipper.hpp>

// Boost 1.74's envelope and rescaling code trips GCC's uninitialised-value analysis when inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "common/geometry/clipping/ZR_PolygonClip.h"
#include "panels/geometry/PolygonClipper.h"
#include "tests/support/GeosContext.h"
#include "tests/support/SplitMix.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;  // counter-clockwise, closed
using BMulti = bg::model::multi_polygon<BPolygon>;

using Random = SplitMix;

constexpr double kRadius = 1000.0;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kClipperScale = 1e5;  // keeps Clipper within its fast 62-bit range

enum Family { kJitteredStars, kCleanStars, kBands, kSpikyStars, kRandomWalks, kCrossingBands, kFamilyCount };
const char* const kFamilies[] = {"jittered-stars", "clean-stars",  "bands",
                                 "spiky-stars",    "random-walks", "crossing-bands"};

using Outline = std::vector<API_Coord>;

Outline Star(Random& r, int n, double cx, double cy, bool jitter) {
  double phase[3], amplitude[3];
  const int frequency[3] = {2, 3, 7};
  for (int k = 0; k < 3; ++k) {
    phase[k] = r.Unit() * kTwoPi;
    amplitude[k] = 0.04 + 0.06 * r.Unit();
  }
  const double spacing = kTwoPi * kRadius / n;
  Outline points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double angle = kTwoPi * (i + (jitter ? 0.8 * r.Unit() : 0.0)) / n;
    double radius = kRadius;
    for (int k = 0; k < 3; ++k)
      radius += kRadius * amplitude[k] * std::sin(frequency[k] * angle + phase[k]);
    if (jitter)
      radius += spacing * (r.Unit() - 0.5);
    points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
  }
  return points;
}

Outline SpikyStar(Random& r, int n, double cx, double cy) {
  Outline points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double angle = kTwoPi * (i + 0.5 * r.Unit()) / n;
    const double radius = kRadius * (0.3 + 0.7 * r.Unit());
    points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
  }
  return points;
}

// A star whose radius walks: each step is a few vertex spacings up or down, pulled back towards the
// mean radius so that the outline stays a star (and so simple) at every size.
Outline RandomWalk(Random& r, int n, double cx, double cy) {
  const double spacing = kTwoPi * kRadius / n;
  const double step = 4.0 * spacing;
  Outline points;
  points.reserve(static_cast<std::size_t>(n));
  double radius = kRadius;
  for (int i = 0; i < n; ++i) {
    const double angle = kTwoPi * (i + 0.5 * r.Unit()) / n;
    radius += step * (r.Unit() - 0.5) + 0.01 * (kRadius - radius);
    radius = std::clamp(radius, 0.5 * kRadius, 1.5 * kRadius);
    points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
  }
  return points;
}

// A strip over x from 0 to 2 radii: its lower edge left to right, then its upper edge back, each a random
// walk pulled towards its own level, half a radius apart, so that the strip stays a strip at every size.
Outline Band(Random& r, int n, double level, double shift) {
  const int half = n / 2;
  const double step = 2.0 * kRadius / half;
  constexpr double kWalk = 0.035 * kRadius;  // step of the walk: wanders about 0.05 radii off its level
  std::vector<double> lower(static_cast<std::size_t>(half)), upper(static_cast<std::size_t>(half));
  const double lowLevel = level - 0.25 * kRadius, highLevel = level + 0.25 * kRadius;
  double lo = lowLevel, hi = highLevel;
  for (int i = 0; i < half; ++i) {
    lo += kWalk * (r.Unit() - 0.5) + 0.02 * (lowLevel - lo);
    hi += kWalk * (r.Unit() - 0.5) + 0.02 * (highLevel - hi);
    lower[static_cast<std::size_t>(i)] = lo;
    upper[static_cast<std::size_t>(i)] = hi;
  }
  Outline points;
  points.reserve(static_cast<std::size_t>(2 * half));
  for (int i = 0; i < half; ++i)
    points.push_back({(i + shift) * step, lower[static_cast<std::size_t>(i)]});
  for (int i = half - 1; i >= 0; --i)
    points.push_back({(i + shift + 0.37) * step, upper[static_cast<std::size_t>(i)]});
  return points;
}

// One pair of inputs in every library's form.
struct Inputs {
  ZR_HPoly subject, clip;
  ZR_List<Poly2D> coveringSubject, coveringClip;
  ClipperLib::Paths clipperSubject, clipperClip;
  BMulti boostSubject, boostClip;
  GEOSGeometry* geosSubject = nullptr;
  GEOSGeometry* geosClip = nullptr;
};


ZR_HPoly ToHPoly(const Outline& points) {
  ZR_List<API_Coord> list;
  list.SetSize(static_cast<int32_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    list[static_cast<int32_t>(i)] = points[i];
  ZR_HPoly polygon;
  polygon[0].SetFromCoords(list, true);
  return polygon;
}

ZR_List<Poly2D> ToPoly2D(const Outline& points) {
  Poly2D poly;
  poly.closed = true;
  poly.vertices.SetSize(static_cast<int32_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    poly.vertices[static_cast<int32_t>(i)] = points[i];
  poly.count = static_cast<int32_t>(points.size());
  ZR_List<Poly2D> list;
  list.Insert(poly, -1);
  return list;
}

ClipperLib::Paths ToClipper(const Outline& points) {
  ClipperLib::Path path;
  for (const API_Coord& p : points)
    path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.x * kClipperScale)),
                      static_cast<ClipperLib::cInt>(std::llround(p.y * kClipperScale)));
  return {path};
}

BMulti ToBoost(const Outline& points) {
  BPolygon polygon;
  for (const API_Coord& p : points)
    bg::append(polygon.outer(), BPoint(p.x, p.y));
  bg::correct(polygon);
  return {polygon};
}

GEOSGeometry* ToGeos(const Outline& points) {
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(Geos(), static_cast<unsigned>(points.size() + 1), 2);
  for (std::size_t i = 0; i <= points.size(); ++i) {
    const API_Coord& p = points[i % points.size()];
    GEOSCoordSeq_setXY_r(Geos(), sequence, static_cast<unsigned>(i), p.x, p.y);
  }
  return GEOSGeom_createPolygon_r(Geos(), GEOSGeom_createLinearRing_r(Geos(), sequence), nullptr, 0);
}

const Inputs& InputsOf(int family, int n) {
  static std::map<std::pair<int, int>, Inputs> cache;
  auto found = cache.find({family, n});
  if (found != cache.end())
    return found->second;
  Random r(static_cast<uint64_t>(n) * 7919u + static_cast<uint64_t>(family));
  Outline a, b;
  switch (family) {
    case kJitteredStars:
    case kCleanStars:
      a = Star(r, n, 0.0, 0.0, family == kJitteredStars);
      b = Star(r, n, 0.3 * kRadius, 0.2 * kRadius, family == kJitteredStars);
      break;
    case kRandomWalks:
      a = RandomWalk(r, n, 0.0, 0.0);
      b = RandomWalk(r, n, 0.3 * kRadius, 0.2 * kRadius);
      break;
    case kCrossingBands:
      // The second band turned a right angle about the first one's middle (counter-clockwise, so that
      // it keeps its orientation).
      a = Band(r, n, 0.0, 0.0);
      b = Band(r, n, 0.0, 0.5);
      for (API_Coord& p : b)
        p = {kRadius - p.y, p.x - kRadius};
      break;
    case kBands:
      // Levels close enough for the walks of the two lower edges, and of the two upper ones, to cross
      // again and again.
      a = Band(r, n, 0.0, 0.0);
      b = Band(r, n, 0.02 * kRadius, 0.5);
      break;
    default:
      a = SpikyStar(r, n, 0.0, 0.0);
      b = SpikyStar(r, n, 0.3 * kRadius, 0.2 * kRadius);
      break;
  }
  Inputs& inputs = cache[{family, n}];
  inputs.subject = ToHPoly(a);
  inputs.clip = ToHPoly(b);
  inputs.coveringSubject = ToPoly2D(a);
  inputs.coveringClip = ToPoly2D(b);
  inputs.clipperSubject = ToClipper(a);
  inputs.clipperClip = ToClipper(b);
  inputs.boostSubject = ToBoost(a);
  inputs.boostClip = ToBoost(b);
  inputs.geosSubject = ToGeos(a);
  inputs.geosClip = ToGeos(b);
  return inputs;
}

const char* const kOperations[] = {"difference", "intersection", "xor", "union"};

void Label(benchmark::State& state, double area) {
  char text[128];
  std::snprintf(text, sizeof text, "%s %s area=%.6f", kFamilies[state.range(0)], kOperations[state.range(1)], area);
  state.SetLabel(text);
}

double AreaOf(const ZR_List<ZR_HPoly>& result) {
  double area = 0.0;
  for (int32_t p = 0; p < result.GetCount(); ++p) {
    for (int32_t c = 0; c < result[p].GetCount(); ++c) {
      ZR_Poly contour = result[p][c];
      area -= contour.GetSignedArea();
    }
  }
  return area;
}

void BM_Selvo(benchmark::State& state) {
  const int32_t operation = static_cast<int32_t>(state.range(1));
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
  for (auto _ : state) {
    ZR_List<ZR_HPoly> result;
    inputs.subject.Clip(operation, inputs.clip, result);
    benchmark::DoNotOptimize(result.GetCount());
  }
  ZR_List<ZR_HPoly> result;
  inputs.subject.Clip(operation, inputs.clip, result);
  Label(state, AreaOf(result));
}

// The covering add-on's clipper: the same sweep, its raw chains as contours.
void BM_CoveringClip(benchmark::State& state) {
  const int32_t operation = static_cast<int32_t>(state.range(1));
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
  for (auto _ : state) {
    ZR_List<Poly2D> result;
    ClipPolygons(operation, inputs.coveringSubject, inputs.coveringClip, result);
    benchmark::DoNotOptimize(result.GetCount());
  }
  ZR_List<Poly2D> result;
  ClipPolygons(operation, inputs.coveringSubject, inputs.coveringClip, result);
  double area = 0.0;
  for (int32_t c = 0; c < result.GetCount(); ++c) {
    const Poly2D& poly = result[c];
    for (int32_t i = 0; i < poly.count; ++i) {
      const API_Coord& a = poly.vertices[i];
      const API_Coord& b = poly.vertices[(i + 1) % poly.count];
      area += (a.x * b.y - b.x * a.y) / 2.0;
    }
  }
  Label(state, area);
}

void BM_Clipper(benchmark::State& state) {
  static const ClipperLib::ClipType kTypes[] = {ClipperLib::ctDifference, ClipperLib::ctIntersection,
                                                ClipperLib::ctXor, ClipperLib::ctUnion};
  const int32_t operation = static_cast<int32_t>(state.range(1));
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
  auto run = [&](ClipperLib::Paths& solution) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(inputs.clipperSubject, ClipperLib::ptSubject, true);
    clipper.AddPaths(inputs.clipperClip, ClipperLib::ptClip, true);
    clipper.Execute(kTypes[operation], solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  };
  for (auto _ : state) {
    ClipperLib::Paths solution;
    run(solution);
    benchmark::DoNotOptimize(solution.size());
  }
  ClipperLib::Paths solution;
  run(solution);
  double area = 0.0;
  for (const ClipperLib::Path& path : solution)
    area += ClipperLib::Area(path) / (kClipperScale * kClipperScale);
  Label(state, area);
}

void BM_BoostGeometry(benchmark::State& state) {
  const int32_t operation = static_cast<int32_t>(state.range(1));
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
  auto run = [&](BMulti& out) {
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
  };
  for (auto _ : state) {
    BMulti out;
    run(out);
    benchmark::DoNotOptimize(out.size());
  }
  BMulti out;
  run(out);
  Label(state, bg::area(out));
}

void BM_Geos(benchmark::State& state) {
  const int32_t operation = static_cast<int32_t>(state.range(1));
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
  auto run = [&]() {
    switch (operation) {
      case 0:
        return GEOSDifference_r(Geos(), inputs.geosSubject, inputs.geosClip);
      case 1:
        return GEOSIntersection_r(Geos(), inputs.geosSubject, inputs.geosClip);
      case 2:
        return GEOSSymDifference_r(Geos(), inputs.geosSubject, inputs.geosClip);
      default:
        return GEOSUnion_r(Geos(), inputs.geosSubject, inputs.geosClip);
    }
  };
  for (auto _ : state) {
    GEOSGeometry* out = run();
    benchmark::DoNotOptimize(out);
    GEOSGeom_destroy_r(Geos(), out);
  }
  GEOSGeometry* out = run();
  double area = -1.0;  // GEOS gives up on some inputs: no result
  if (out != nullptr) {
    GEOSArea_r(Geos(), out, &area);
    GEOSGeom_destroy_r(Geos(), out);
  }
  Label(state, area);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int family = 0; family < kFamilyCount; ++family)
    for (int operation = 0; operation < 4; ++operation)
      for (int n : {100, 1000, 10000, 100000})
        b->Args({family, operation, n});
  b->ArgNames({"family", "operation", "n"});
  b->Unit(benchmark::kMicrosecond);
  // The first call of a large case pays for the fresh pages of every table it builds (on a virtual
  // machine a page fault costs microseconds); when that one call already fills the minimum time it
  // would be the only one measured.
  b->MinWarmUpTime(0.1);
}

BENCHMARK(BM_Selvo)->Apply(Sizes);
BENCHMARK(BM_CoveringClip)->Apply(Sizes);
BENCHMARK(BM_Clipper)->Apply(Sizes);
BENCHMARK(BM_BoostGeometry)->Apply(Sizes);
BENCHMARK(BM_Geos)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  // glibc serves large blocks by mmap and raises that threshold only after freeing one, so whichever
  // library ran first would pay fresh pages on every call. Every library runs with blocks kept instead.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  for (int family = 0; family < kFamilyCount; ++family)
    for (int n : {100, 1000, 10000, 100000})
      InputsOf(family, n);
  // google-benchmark 1.7 applies a benchmark's own warm-up time only when it also has its own minimum
  // time; otherwise the flag's (none by default) holds. The flag goes first, so that one given on the
  // command line still wins.
  std::vector<char*> args(argv, argv + argc);
  static char warmUp[] = "--benchmark_min_warmup_time=0.1";
  args.insert(args.begin() + 1, warmUp);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data()))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
