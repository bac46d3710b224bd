// The Delete command's per-pixel work on a 24-bit picture of 1, 4 and 12 megapixels (4:3): every pixel
// centre classed against the boundary and the pixels inside whitened. Against OpenCV's fillPoly on a
// mask plus setTo (one thread), and, at 1 megapixel, against the point-in-polygon routine as first
// written (a buffer and a bubble sort per pixel). Boundaries: circles of 40 nodes (the 41-node circle the
// command makes of a circle), 400 and 4,000 nodes, and star-shaped (concave) polygons of 400 and 4,000.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "facade/raster/PixelMask.h"
#include "tests/facade/geometry/ReferencePointInPolygon.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Input {
  RasterHeader header;
  std::vector<unsigned char> rows;
  cv::Mat picture;
  PictureFrame frame;  // the picture placed at 4 m x 3 m
  std::vector<API_Coord> nodes;
  PolygonBox box;
  std::vector<cv::Point> pixelPolygon;  // the same boundary in OpenCV's pixel co-ordinates (top-down)
};

// boundary: 0 a circle, 1 a star; n its nodes.
const Input& Prepared(int megapixels, int boundary, int n) {
  static std::map<std::tuple<int, int, int>, Input> inputs;
  auto found = inputs.find({megapixels, boundary, n});
  if (found != inputs.end())
    return found->second;
  Input& in = inputs[{megapixels, boundary, n}];
  const int height = static_cast<int>(std::sqrt(megapixels * 1e6 * 3.0 / 4.0)), width = height * 4 / 3;
  in.picture = cv::Mat(height, width, CV_8UC3, cv::Scalar(90, 100, 110));
  in.header.width = width;
  in.header.height = height;
  in.header.bitsPerPixel = 24;
  const std::size_t stride = BmpRowStride(static_cast<uint32_t>(width), 24);
  in.header.imageSize = static_cast<uint32_t>(stride * height);
  in.rows.assign(stride * height, 90);
  in.frame = {10.0, 20.0, 14.0, 23.0, width, height};
  for (int k = 0; k < n; ++k) {
    const double angle = 2 * kPi * k / n;
    const double r = boundary == 0 ? 1.3 : 1.0 + 0.35 * std::sin(7 * angle) + 0.1 * std::cos(23 * angle);
    in.nodes.push_back({12.0 + r * std::cos(angle), 21.5 + r * std::sin(angle)});
  }
  in.box = {1e300, 1e300, -1e300, -1e300};
  for (const API_Coord& p : in.nodes) {
    in.box.minX = std::min(in.box.minX, p.x);
    in.box.minY = std::min(in.box.minY, p.y);
    in.box.maxX = std::max(in.box.maxX, p.x);
    in.box.maxY = std::max(in.box.maxY, p.y);
    in.pixelPolygon.emplace_back(static_cast<int>(std::lround((p.x - 10.0) * width / 4.0 - 0.5)),
                                 static_cast<int>(std::lround(height - (p.y - 20.0) * height / 3.0 - 0.5)));
  }
  return in;
}

void Ours(benchmark::State& state) {
  const Input& in = Prepared(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  std::vector<unsigned char> target(in.rows.size());
  const int32_t last = static_cast<int32_t>(in.nodes.size()) - 1;
  for (auto _ : state) {
    MaskRasterByPolygon(in.header, in.rows.data(), target.data(), in.frame, in.nodes.data(), last, in.box, false,
                        0xFFFFFF);
    benchmark::DoNotOptimize(target.data());
  }
}

void OpenCvFillPoly(benchmark::State& state) {
  const Input& in = Prepared(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  const int before = cv::getNumThreads();
  cv::setNumThreads(1);
  cv::Mat target, mask(in.picture.size(), CV_8UC1);
  for (auto _ : state) {
    in.picture.copyTo(target);
    mask.setTo(0);
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{in.pixelPolygon}, cv::Scalar(255));
    target.setTo(cv::Scalar(255, 255, 255), mask);
    benchmark::DoNotOptimize(target.data);
  }
  cv::setNumThreads(before);
}

// The per-pixel loop as first written: every centre through the reference routine.
void AsFirstWritten(benchmark::State& state) {
  const Input& in = Prepared(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  std::vector<unsigned char> target(in.rows.size());
  const int32_t last = static_cast<int32_t>(in.nodes.size()) - 1;
  for (auto _ : state) {
    for (int32_t x = 0; x < in.header.width; ++x)
      for (int32_t y = 0; y < in.header.height; ++y) {
        API_Coord p{};
        PixelCentreToPlan(in.frame, p, x, y);
        const bool inside = FacadeReference::PointInPolygonClass(p, 0, last, in.nodes.data(), in.box) == 4;
        RasterSetPixel(inside ? 0xFFFFFF : RasterGetPixel(in.header, in.rows.data(), x, y), in.header,
                       target.data(), x, y);
      }
    benchmark::DoNotOptimize(target.data());
  }
}

void Arguments(benchmark::internal::Benchmark* b) {
  const std::pair<int, int> boundaries[] = {{0, 40}, {0, 400}, {0, 4000}, {1, 400}, {1, 4000}};
  for (const auto& [boundary, n] : boundaries)
    for (int megapixels : {1, 4, 12})
      b->Args({megapixels, boundary, n});
  b->ArgNames({"MP", "star", "nodes"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(Ours)->Apply(Arguments);
BENCHMARK(OpenCvFillPoly)->Apply(Arguments);
BENCHMARK(AsFirstWritten)->Args({1, 0, 40})->Args({1, 1, 400})->ArgNames({"MP", "star", "nodes"})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
