// The two costs of reading survey points from files.
// 1. The distance filter: every offered point is refused when an accepted one lies nearer than the
//    filter distance. The readers' uniform grid (PointFileReader::NearAccepted/Accept) against the scan
//    of every accepted point and against nanoflann's dynamic k-d tree (nearest neighbour, then the
//    distance test). N = 3000 (the readers' limit) and 30,000 (the limit lifted, here only), on uniform
//    points, clustered points and a survey grid offered twice (half of them refused).
// 2. Reading a DXF file of about 50 MB (POINT entities, written here): the DXF reader's groups through
//    its buffer over the file layer, the same lines read byte by byte through the file layer (one call
//    per byte, as the reading was first described), std::ifstream with std::getline alone, and the same
//    with the groups' codes and coordinates parsed by strtol and strtod.
#include <benchmark/benchmark.h>
// nanoflann's dynamic index leaves its bounding box to be filled in later, which GCC cannot follow.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <nanoflann.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/files/ZR_File.h"
#include "terrain/tools/imports/DxfReader.h"
#include "terrain/tools/imports/PointFileReader.h"

namespace {

constexpr double kFilter = 0.1;

// --- The distance filter ------------------------------------------------------------------------------

enum Kind { Uniform = 0, Clustered = 1, GridTwice = 2 };

std::vector<std::pair<double, double>> Offered(int n, int kind) {
  std::mt19937_64 random(42);
  std::vector<std::pair<double, double>> points;
  points.reserve(static_cast<std::size_t>(n));
  // A site of about 1 point per 4 m^2, in survey coordinates far from the origin.
  const double side = std::sqrt(4.0 * n);
  std::uniform_real_distribution<double> along(0.0, side);
  if (kind == Uniform) {
    for (int i = 0; i < n; ++i)
      points.emplace_back(100000.0 + along(random), 200000.0 + along(random));
  } else if (kind == Clustered) {
    std::normal_distribution<double> spread(0.0, 0.3);
    for (int i = 0; i < n; ++i) {
      const double cx = 100000.0 + std::floor(i / 50) * 7.0, cy = 200000.0 + (i / 50 % 9) * 5.0;
      points.emplace_back(cx + spread(random), cy + spread(random));
    }
  } else {
    const int row = static_cast<int>(std::sqrt(n / 2.0)) + 1;
    for (int i = 0; i < n; ++i) {
      const int k = i % (n / 2);
      points.emplace_back(100000.0 + (k % row) * 2.0 + (i >= n / 2 ? 0.01 : 0.0), 200000.0 + (k / row) * 2.0);
    }
  }
  return points;
}

void FilterGrid(benchmark::State& state) {
  const auto points = Offered(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int64_t accepted = 0;
  for (auto _ : state) {
    PointFileReader reader;
    reader.filterDistance = kFilter;
    reader.ResetAccepted();
    accepted = 0;
    for (const auto& [x, y] : points)
      if (!reader.NearAccepted(x, y)) {
        reader.Accept(x, y);
        ++accepted;
      }
    benchmark::DoNotOptimize(accepted);
  }
  state.counters["accepted"] = static_cast<double>(accepted);
}

void FilterScan(benchmark::State& state) {
  const auto points = Offered(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int64_t accepted = 0;
  for (auto _ : state) {
    std::vector<std::pair<double, double>> kept;
    for (const auto& [x, y] : points) {
      bool near = false;
      for (const auto& [ax, ay] : kept) {
        const double dx = ax - x;
        if (std::fabs(dx) >= kFilter)
          continue;
        const double dy = ay - y;
        if (dx * dx + dy * dy < kFilter * kFilter) {
          near = true;
          break;
        }
      }
      if (!near)
        kept.emplace_back(x, y);
    }
    accepted = static_cast<int64_t>(kept.size());
    benchmark::DoNotOptimize(accepted);
  }
  state.counters["accepted"] = static_cast<double>(accepted);
}

struct Cloud {
  std::vector<std::pair<double, double>> pts;
  std::size_t kdtree_get_point_count() const { return pts.size(); }
  double kdtree_get_pt(std::size_t i, std::size_t dim) const { return dim == 0 ? pts[i].first : pts[i].second; }
  template <class Box>
  bool kdtree_get_bbox(Box&) const {
    return false;
  }
};
using DynamicTree =
    nanoflann::KDTreeSingleIndexDynamicAdaptor<nanoflann::L2_Simple_Adaptor<double, Cloud>, Cloud, 2, std::size_t>;

void FilterNanoflann(benchmark::State& state) {
  const auto points = Offered(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int64_t accepted = 0;
  for (auto _ : state) {
    Cloud cloud;
    cloud.pts.reserve(points.size());
    DynamicTree tree(2, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10), points.size() + 1);
    for (const auto& [x, y] : points) {
      bool near = false;
      if (!cloud.pts.empty()) {
        std::size_t index = 0;
        double distance = 0.0;
        nanoflann::KNNResultSet<double, std::size_t> result(1);
        result.init(&index, &distance);
        const double query[2] = {x, y};
        tree.findNeighbors(result, query, nanoflann::SearchParams());
        near = distance < kFilter * kFilter;
      }
      if (!near) {
        cloud.pts.emplace_back(x, y);
        tree.addPoints(cloud.pts.size() - 1, cloud.pts.size() - 1);
      }
    }
    accepted = static_cast<int64_t>(cloud.pts.size());
    benchmark::DoNotOptimize(accepted);
  }
  state.counters["accepted"] = static_cast<double>(accepted);
}

void FilterArgs(benchmark::internal::Benchmark* b) {
  for (int n : {3000, 30000})
    for (int kind : {Uniform, Clustered, GridTwice})
      b->Args({n, kind});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(FilterGrid)->Apply(FilterArgs);
BENCHMARK(FilterScan)->Apply(FilterArgs);
BENCHMARK(FilterNanoflann)->Apply(FilterArgs);

// --- Reading a large DXF file -------------------------------------------------------------------------

// The written file, removed when the run ends.
struct LargeFile {
  std::string path;
  ~LargeFile() {
    std::error_code ignored;
    if (!path.empty())
      std::filesystem::remove(path, ignored);
  }
};
LargeFile largeFile;

const std::string& LargeDxf() {
  if (!largeFile.path.empty())
    return largeFile.path;
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("selvo_bench_survey_" + std::to_string(::getpid()) + ".dxf")).string();
  largeFile.path = file;
  std::ofstream out(file, std::ios::binary);
  out << "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> along(0.0, 5000.0);
  char buffer[256];
  std::size_t written = 0;
  for (int i = 0; written < 50u * 1024 * 1024; ++i) {
    const int n = std::snprintf(buffer, sizeof buffer,
                                "  0\r\nPOINT\r\n  5\r\n%X\r\n  8\r\nSURVEY\r\n 10\r\n%.4f\r\n 20\r\n%.4f\r\n 30\r\n%.3f\r\n",
                                i + 256, 100000.0 + along(random), 200000.0 + along(random), along(random) / 50.0);
    out.write(buffer, n);
    written += static_cast<std::size_t>(n);
  }
  out << "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  return largeFile.path;
}

void ReadDxfReaderGroups(benchmark::State& state) {
  const std::string& path = LargeDxf();
  int64_t groups = 0;
  for (auto _ : state) {
    DxfReader reader;
    reader.path = path.c_str();
    if (!reader.OpenFile()) {
      state.SkipWithError("cannot open");
      return;
    }
    groups = 0;
    while (!reader.AtEnd()) {
      reader.ReadGroup();
      ++groups;
    }
    reader.CloseFile();
    benchmark::DoNotOptimize(groups);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
  state.counters["groups"] = static_cast<double>(groups);
}

void ReadBytewiseThroughFileLayer(benchmark::State& state) {
  const std::string& path = LargeDxf();
  int64_t lines = 0;
  for (auto _ : state) {
    ZR_File file(path.c_str());
    int32_t length = 0;
    if (file.Open(0) != 0 || file.GetLength(length) != 0) {
      state.SkipWithError("cannot open");
      return;
    }
    std::string line;
    lines = 0;
    for (int32_t position = 0; position < length; ++position) {
      char c = 0;
      int32_t got = 0;
      if (file.Read(&c, 1, &got) != 0 || got != 1)
        break;
      if (c == '\n') {
        ++lines;
        line.clear();
      } else if (c != '\r') {
        line.push_back(c);
      }
    }
    file.Close();
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
  state.counters["lines"] = static_cast<double>(lines);
}

void ReadIfstreamGetline(benchmark::State& state) {
  const std::string& path = LargeDxf();
  int64_t lines = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    lines = 0;
    while (std::getline(in, line))
      ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
  state.counters["lines"] = static_cast<double>(lines);
}

// The same groups as the DXF reader makes of them (code, then a number for the coordinate codes), from
// std::ifstream lines and the C library's number parsers.
void ReadIfstreamGroups(benchmark::State& state) {
  const std::string& path = LargeDxf();
  int64_t groups = 0;
  double sum = 0.0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string code, value;
    groups = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
      const long number = std::strtol(code.c_str(), nullptr, 10);
      if (number >= 10 && number <= 59)
        sum += std::strtod(value.c_str(), nullptr);
      ++groups;
    }
    benchmark::DoNotOptimize(groups);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
  state.counters["groups"] = static_cast<double>(groups);
}

BENCHMARK(ReadDxfReaderGroups)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadIfstreamGetline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadIfstreamGroups)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadBytewiseThroughFileLayer)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
