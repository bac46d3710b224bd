// The terrain points of a retaining wall: MergeNearPoints over 10^4 terrain points (our sorted 0.01 grid)
// against a hashed grid (std::unordered_map of cells) and the plain pairwise rule; and the level
// insertion of a 2,000-node base line (FindPrimPolysOfPoints + InsertPointsIntoPolyline) against
// finding each point's piece through a Boost.Geometry R-tree of the pieces' boxes.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "terrain/tools/objects/RetainingWalls.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoxPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<BoxPoint>;

// Terrain points over 100 x 100 m; with dense, one in five sits within 0.01 of another.
std::vector<API_Coord3D> TerrainPoints(int n, bool dense) {
  // The fixed seed gives every merge benchmark the same points for the same arguments, so their
  // times can be compared.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> c(0.0, 100.0), z(0.0, 10.0), jitter(-0.004, 0.004);
  std::vector<API_Coord3D> points;
  for (int i = 0; i < n; ++i) {
    // The first such i is 4, so a predecessor exists. It is itself a scattered point, so this
    // makes close pairs and not growing chains, with a jitter of at most 0.004 per axis, well
    // under 0.01.
    if (dense && i % 5 == 4)
      points.push_back({points[static_cast<std::size_t>(i - 1)].x + jitter(random),
                        points[static_cast<std::size_t>(i - 1)].y + jitter(random), z(random)});
    else
      points.push_back({c(random), c(random), z(random)});
  }
  return points;
}

ZR_List<API_Coord3D> AsList(const std::vector<API_Coord3D>& v) {
  ZR_List<API_Coord3D> list;
  for (const API_Coord3D& p : v)
    list.Insert(p, -1);
  return list;
}

void BM_MergeOurs(benchmark::State& state) {
  const ZR_List<API_Coord3D> points = AsList(TerrainPoints(static_cast<int>(state.range(0)), state.range(1) != 0));
  // The merge shortens the list in place; without a fresh copy, later iterations would find
  // nothing left to merge.
  for (auto _ : state) {
    ZR_List<API_Coord3D> list = points;  // a copy, as the others copy their vector
    MergeNearPoints(list);
    benchmark::DoNotOptimize(list.GetCount());
  }
}

// The same rule over a hashed grid: cells in an unordered_map of index lists.
void BM_MergeHashedGrid(benchmark::State& state) {
  const std::vector<API_Coord3D> points = TerrainPoints(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    std::vector<API_Coord3D> p = points;
    std::unordered_map<uint64_t, std::vector<int32_t>> grid;
    grid.reserve(p.size());
    // x fills the upper half and y the lower. Casting y to 32 bits stops a negative y from
    // spreading its sign into the x half: cell (3, -1) becomes 0x3FFFFFFFF.
    auto key = [](int64_t x, int64_t y) { return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y); };
    // A cell is as wide as the merge distance, so points closer than 0.01 lie in the same or
    // adjoining cells: 0.019 falls in cell 1 and 0.021 in cell 2. Jitter can push a coordinate
    // below zero, where floor still gives the cell to the left.
    for (std::size_t i = 0; i < p.size(); ++i)
      grid[key(static_cast<int64_t>(std::floor(p[i].x / 0.01)), static_cast<int64_t>(std::floor(p[i].y / 0.01)))]
          .push_back(static_cast<int32_t>(i));
    // Points are flagged and not erased, because the grid holds indices into p.
    std::vector<bool> removed(p.size(), false);
    for (std::size_t i = 0; i < p.size(); ++i) {
      // An absorbed point absorbs nothing further. With x at 0.000, 0.008 and 0.016 and equal y,
      // the first takes the second and the third stays.
      if (removed[i])
        continue;
      const int64_t cx = static_cast<int64_t>(std::floor(p[i].x / 0.01)), cy = static_cast<int64_t>(std::floor(p[i].y / 0.01));
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
          // find, unlike operator[], adds no empty cells while the neighbours are probed.
          auto cell = grid.find(key(cx + dx, cy + dy));
          if (cell == grid.end())
            continue;
          for (int32_t j : cell->second)
            if (static_cast<std::size_t>(j) > i && !removed[static_cast<std::size_t>(j)] &&
                std::fabs(p[i].x - p[static_cast<std::size_t>(j)].x) < 0.01 &&
                std::fabs(p[i].y - p[static_cast<std::size_t>(j)].y) < 0.01) {
              // The earlier point keeps its x and y and takes the higher z, so the order in which
              // cells are visited does not change the result.
              p[i].z = std::max(p[i].z, p[static_cast<std::size_t>(j)].z);
              removed[static_cast<std::size_t>(j)] = true;
            }
        }
    }
    std::vector<API_Coord3D> kept;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (!removed[i])
        kept.push_back(p[i]);
    benchmark::DoNotOptimize(kept.size());
  }
}

void BM_MergePairwise(benchmark::State& state) {
  const std::vector<API_Coord3D> points = TerrainPoints(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    std::vector<API_Coord3D> p = points;
    // Each survivor is compared with every later one, nearly 50 million tests for 10,000 points
    // when nothing merges.
    for (std::size_t i = 0; i < p.size(); ++i)
      for (std::size_t j = i + 1; j < p.size();)
        if (std::fabs(p[i].x - p[j].x) < 0.01 && std::fabs(p[i].y - p[j].y) < 0.01) {
          p[i].z = std::max(p[i].z, p[j].z);
          // Erasing moves the next point into position j, so j must not advance here or that point
          // would be skipped.
          p.erase(p.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
          ++j;
        }
    benchmark::DoNotOptimize(p.size());
  }
}

// A 2,000-node base line zigzagging across the site, and 10^4 points of which one in five lies on it.
struct Wall {
  ZR_List<ZR_Coord3DLong> nodes;
  // Derived from nodes; the insertion takes both, so they have to be copied as a pair.
  ZR_List<PrimPoly> pieces;
  ZR_List<API_Coord3D> points;
};

Wall MakeWall() {
  Wall w;
  std::mt19937 random(5);
  // t stays within 0.05 to 0.95, which keeps the points on the line away from the nodes where two
  // pieces meet.
  std::uniform_real_distribution<double> y(0.0, 100.0), t(0.05, 0.95), c(0.0, 100.0);
  for (int i = 0; i < 2000; ++i)
    w.nodes.Insert({i * 0.05, y(random), 0.0, 0}, -1);
  PrimPolysFromPolyline(w.nodes, w.pieces);
  for (int i = 0; i < 10000; ++i) {
    if (i % 5 == 0) {
      // Points 0, 5, 10 go to pieces 0, 1, 2 and so on, wrapping round when the pieces run out.
      const PrimPoly& piece = w.pieces[(i / 5) % w.pieces.GetCount()];
      const double s = t(random);
      w.points.Insert({piece.begin.x + s * (piece.end.x - piece.begin.x), piece.begin.y + s * (piece.end.y - piece.begin.y), 3.0},
                      -1);
    } else {
      w.points.Insert({c(random), c(random), 1.0}, -1);
    }
  }
  return w;
}

void BM_LevelInsertionOurs(benchmark::State& state) {
  const Wall wall = MakeWall();
  for (auto _ : state) {
    // Nodes and pieces are copied in each run so that every insertion starts from the same
    // undivided line.
    ZR_List<ZR_Coord3DLong> nodes = wall.nodes;
    ZR_List<PrimPoly> pieces = wall.pieces;
    ZR_List<int32_t> pieceOf;
    FindPrimPolysOfPoints(wall.points, pieces, pieceOf);
    InsertPointsIntoPolyline(wall.points, nodes, pieces, pieceOf);
    benchmark::DoNotOptimize(nodes.GetCount());
  }
}

// The pieces of the points through an R-tree of the pieces' boxes, then the same insertion.
void BM_LevelInsertionRtree(benchmark::State& state) {
  const Wall wall = MakeWall();
  for (auto _ : state) {
    ZR_List<ZR_Coord3DLong> nodes = wall.nodes;
    ZR_List<PrimPoly> pieces = wall.pieces;
    std::vector<std::pair<Box, int32_t>> boxes;
    for (int32_t i = 0; i < pieces.GetCount(); ++i) {
      const PrimPoly& p = pieces[i];
      // min and max order the corners of pieces that run downwards. The 1e-7 margin keeps points
      // that rounding puts just off a piece, and gives level pieces a box with some height.
      boxes.push_back({Box(BoxPoint(std::min(p.begin.x, p.end.x) - 1e-7, std::min(p.begin.y, p.end.y) - 1e-7),
                           BoxPoint(std::max(p.begin.x, p.end.x) + 1e-7, std::max(p.begin.y, p.end.y) + 1e-7)),
                       i});
    }
    // The tree is built inside the timed loop, so its cost counts towards the result.
    bgi::rtree<std::pair<Box, int32_t>, bgi::quadratic<16>> tree(boxes.begin(), boxes.end());
    ZR_List<int32_t> pieceOf;
    std::vector<std::pair<Box, int32_t>> hits;
    for (int32_t k = 0; k < wall.points.GetCount(); ++k) {
      const API_Coord3D& q = wall.points[k];
      // The query appends through back_inserter, so hits of the previous point must go first.
      hits.clear();
      tree.query(bgi::intersects(BoxPoint(q.x, q.y)), std::back_inserter(hits));
      int32_t found = -1;
      ZR_List<API_Coord3D> one;
      one.Insert(q, -1);
      // A box hit is only a candidate, as a point can lie in the box of a slanting piece and still
      // be off the piece; the exact test decides.
      for (const auto& hit : hits) {
        ZR_List<PrimPoly> single;
        single.Insert(pieces[hit.second], -1);
        ZR_List<int32_t> at;
        // The tree promises no order of hits, so the lowest confirmed index wins: 7 and then 3
        // gives 3.
        if (FindPrimPolysOfPoints(one, single, at) && (found < 0 || hit.second < found))
          found = hit.second;
      }
      // Points on no piece get -1, so that pieceOf[k] still belongs to points[k].
      pieceOf.Insert(found, -1);
    }
    InsertPointsIntoPolyline(wall.points, nodes, pieces, pieceOf);
    benchmark::DoNotOptimize(nodes.GetCount());
  }
}

}  // namespace

// The second argument chooses scattered points (0) or the set with close pairs (1).
BENCHMARK(BM_MergeOurs)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeHashedGrid)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergePairwise)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelInsertionOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelInsertionRtree)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
