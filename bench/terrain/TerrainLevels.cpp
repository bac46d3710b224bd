// The heights of nodes from the vertices the terrain's cut 3D model gives (MeshModel::LevelRange and
// AssignNodeLevels, vertices indexed by position), against CGAL point location with barycentric
// interpolation on the same triangulation (given, or built from the vertices), and against the plain scan of every vertex for every node.
// Terrains of 10^4 and 10^5 random points with a smooth surface; 10^3 and 10^4 nodes. The vertex list
// is what the host gives: the surface, the cut's vertices at the nodes and the floor under each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "CgalLevels.h"
#include "terrain/model/geometry/MeshModel.h"

namespace {

using cgal_levels::Delaunay;

double Surface(double x, double y) { return 20 + 5 * std::sin(x / 37.0) + 3 * std::cos(y / 23.0) + 0.01 * x; }

// 0.0 outside the triangulation.
double Interpolate(const Delaunay& dt, Delaunay::Face_handle& hint, double x, double y) {
  double level = 0.0;
  cgal_levels::LevelAt(dt, hint, x, y, level);
  return level;
}

struct Fixture {
  Delaunay dt;
  std::vector<API_Coord3D> vertices;  // as read from the host
  std::vector<ZR_Coord3DLong> nodes;
};

const Fixture& Get(int nodes, int points) {
  static std::map<std::pair<int, int>, Fixture> cache;
  auto [it, added] = cache.try_emplace({nodes, points});
  Fixture& f = it->second;
  if (!added)
    return f;
  const double side = std::sqrt(static_cast<double>(points)) * 10.0;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(0.0, side);
  std::vector<std::pair<Delaunay::Point, double>> input;
  for (int i = 0; i < points; ++i) {
    const double x = coordinate(random), y = coordinate(random);
    input.push_back({Delaunay::Point(x, y), Surface(x, y)});
  }
  f.dt.insert(input.begin(), input.end());
  for (auto v = f.dt.finite_vertices_begin(); v != f.dt.finite_vertices_end(); ++v)
    f.vertices.push_back({v->point().x(), v->point().y(), v->info()});
  // The nodes along a wavy closed path inside the terrain, as a road's edges or a building's outline
  // run; the cut gives a vertex at each.
  Delaunay::Face_handle hint;
  for (int i = 0; i + 1 < nodes; ++i) {
    const double a = 2 * M_PI * i / (nodes - 1);
    const double r = side * (0.3 + 0.1 * std::sin(5 * a));
    const double x = side / 2 + r * std::cos(a), y = side / 2 + r * std::sin(a);
    f.nodes.push_back({x, y, 0.0, 15});
    f.vertices.push_back({x, y, Interpolate(f.dt, hint, x, y)});
  }
  f.nodes.push_back(f.nodes.front());
  const std::size_t surface = f.vertices.size();
  for (std::size_t i = 0; i < surface; ++i)
    f.vertices.push_back({f.vertices[i].x, f.vertices[i].y, -10.0});
  return f;
}

void Load(const Fixture& f, MeshModel& model, ZR_List<ZR_Coord3DLong>& nodes) {
  model.vertices.SetSize(static_cast<int32_t>(f.vertices.size()));
  for (std::size_t i = 0; i < f.vertices.size(); ++i)
    model.vertices[static_cast<int32_t>(i)] = f.vertices[i];
  nodes.SetSize(static_cast<int32_t>(f.nodes.size()));
  for (std::size_t i = 0; i < f.nodes.size(); ++i)
    nodes[static_cast<int32_t>(i)] = f.nodes[i];
}

// With assign clear, the floor and range step alone, which reads every vertex.
void RunMeshModel(benchmark::State& state, bool assign) {
  const Fixture& f = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  MeshModel model;
  ZR_List<ZR_Coord3DLong> nodes;
  for (auto _ : state) {
    state.PauseTiming();
    Load(f, model, nodes);
    state.ResumeTiming();
    double lowest = 0, highest = 0;
    model.LevelRange(lowest, highest);
    if (assign)
      model.AssignNodeLevels(nodes, lowest);
    benchmark::DoNotOptimize(nodes[0].z);
  }
}

void BM_MeshModel(benchmark::State& state) { RunMeshModel(state, true); }
void BM_RangeOnly(benchmark::State& state) { RunMeshModel(state, false); }

void BM_CgalLocate(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<double> z(f.nodes.size());
  for (auto _ : state) {
    Delaunay::Face_handle hint;
    for (std::size_t i = 0; i < f.nodes.size(); ++i)
      z[i] = Interpolate(f.dt, hint, f.nodes[i].x, f.nodes[i].y);
    benchmark::DoNotOptimize(z.data());
  }
}

// The same from the host's vertices alone: the surface triangulated first (the floor left out), then
// located, as one would without the cut's vertex list.
void BM_CgalBuildAndLocate(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<std::pair<Delaunay::Point, double>> input;
  for (const API_Coord3D& v : f.vertices)
    if (v.z > -10.0)
      input.push_back({Delaunay::Point(v.x, v.y), v.z});
  std::vector<double> z(f.nodes.size());
  for (auto _ : state) {
    Delaunay dt(input.begin(), input.end());
    Delaunay::Face_handle hint;
    for (std::size_t i = 0; i < f.nodes.size(); ++i)
      z[i] = Interpolate(dt, hint, f.nodes[i].x, f.nodes[i].y);
    benchmark::DoNotOptimize(z.data());
  }
}

// Every node against every vertex, as the measurement was first written (without using vertices up).
void BM_PlainScan(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<double> z(f.nodes.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < f.nodes.size(); ++i) {
      double best = -1e308;
      for (const API_Coord3D& v : f.vertices)
        if (std::fabs(v.x - f.nodes[i].x) < 1e-7 && std::fabs(v.y - f.nodes[i].y) < 1e-7)
          best = std::max(best, v.z);
      z[i] = best;
    }
    benchmark::DoNotOptimize(z.data());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int nodes : {1000, 10000})
    for (int points : {10000, 100000})
      b->Args({nodes, points});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MeshModel)->Apply(Sizes);
BENCHMARK(BM_RangeOnly)->Apply(Sizes);
BENCHMARK(BM_CgalLocate)->Apply(Sizes);
BENCHMARK(BM_CgalBuildAndLocate)->Apply(Sizes);
BENCHMARK(BM_PlainScan)->Args({1000, 10000})->Args({1000, 100000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
