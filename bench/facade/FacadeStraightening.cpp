// Straightening a 24-bit facade photograph of 1, 4, 12 and 24 megapixels (4:3) against OpenCV's
// warpPerspective with bilinear and nearest-neighbour sampling, same transform and target size.
// The add-on runs on one thread, so OpenCV is measured on one thread and, for reference, on its default
// thread count. Three kinds of transform: a mild perspective (kind 0, a photograph taken from across the
// street), a strong one (kind 1, from the foot of the facade, the top row stretched to three times its
// width) and a turn by 30 degrees (kind 2, a photograph held askew).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "facade/raster/Rectification.h"

namespace {

struct Input {
  RasterHeader header;
  std::vector<unsigned char> rows;  // bottom-up
  cv::Mat picture;                  // the same pixels top-down
  ProjectiveTransform transform;
  RectifiedFrame frame;
  cv::Mat homography;  // OpenCV's pixel-centre form of the same mapping
};

// Sizes by megapixels, 4:3.
cv::Size SizeOf(int megapixels) {
  const double height = std::sqrt(megapixels * 1e6 * 3.0 / 4.0);
  return {static_cast<int>(height * 4 / 3), static_cast<int>(height)};
}

const Input& Prepared(int megapixels, int kind) {
  static std::map<std::pair<int, int>, Input> inputs;
  auto found = inputs.find({megapixels, kind});
  if (found != inputs.end())
    return found->second;
  Input& in = inputs[{megapixels, kind}];
  const cv::Size size = SizeOf(megapixels);
  const float W = static_cast<float>(size.width), H = static_cast<float>(size.height);
  // A facade-like picture: smooth shading with a window grid.
  in.picture.create(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y) {
    auto* row = in.picture.ptr<cv::Vec3b>(y);
    for (int x = 0; x < size.width; ++x) {
      const bool window = (x / 37) % 3 == 1 && (y / 53) % 2 == 1;
      const auto shade = static_cast<uchar>(120 + 60 * std::sin(x * 0.01) * std::cos(y * 0.013));
      row[x] = window ? cv::Vec3b(40, 50, 60) : cv::Vec3b(shade, static_cast<uchar>(shade + 20), static_cast<uchar>(shade + 30));
    }
  }
  in.header.width = size.width;
  in.header.height = size.height;
  in.header.bitsPerPixel = 24;
  const std::size_t stride = BmpRowStride(static_cast<uint32_t>(size.width), 24);
  in.header.imageSize = static_cast<uint32_t>(stride * size.height);
  in.rows.assign(stride * size.height, 0);
  for (int y = 0; y < size.height; ++y)
    std::memcpy(&in.rows[stride * (size.height - 1 - y)], in.picture.ptr(y), 3 * static_cast<std::size_t>(size.width));
  // Real co-ordinates of the picture's corners: the facade seen in perspective is a rectangle.
  const std::vector<cv::Point2f> pixels = {{0, 0}, {W, 0}, {W, H}, {0, H}};
  const std::vector<cv::Point2f> real =
      kind == 0   ? std::vector<cv::Point2f>{{0.02f * W, 1.05f * H}, {1.1f * W, 0.98f * H}, {W, -0.03f * H}, {0, 0}}
      : kind == 1 ? std::vector<cv::Point2f>{{-W, 1.6f * H}, {2 * W, 1.6f * H}, {W, 0}, {0, 0}}
                  // turned by 30 degrees: the target is the turned picture's box, a third of it empty
                  : std::vector<cv::Point2f>{{-0.5f * H, 0.866f * H}, {0.866f * W - 0.5f * H, 0.5f * W + 0.866f * H},
                                             {0.866f * W, 0.5f * W}, {0, 0}};
  cv::Mat m = cv::getPerspectiveTransform(pixels, real);
  m /= m.at<double>(2, 2);
  in.transform = {m.at<double>(0, 0), m.at<double>(0, 1), m.at<double>(0, 2), m.at<double>(1, 0),
                  m.at<double>(1, 1), m.at<double>(1, 2), m.at<double>(2, 0), m.at<double>(2, 1)};
  PlanRectifiedRaster(in.transform, in.header, 54, in.frame);
  const double Wp = in.frame.header.width, Hp = in.frame.header.height;
  cv::Mat scale = (cv::Mat_<double>(3, 3) << Wp / in.frame.dX, 0, -in.frame.minX * Wp / in.frame.dX, 0,
                   -Hp / in.frame.dY, Hp + in.frame.minY * Hp / in.frame.dY, 0, 0, 1);
  cv::Mat toCorner = (cv::Mat_<double>(3, 3) << 1, 0, 0.5, 0, 1, 0.5, 0, 0, 1);
  cv::Mat toCentre = (cv::Mat_<double>(3, 3) << 1, 0, -0.5, 0, 1, -0.5, 0, 0, 1);
  in.homography = toCentre * scale * m * toCorner;
  return in;
}

void Ours(benchmark::State& state) {
  const Input& in = Prepared(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<unsigned char> target(in.frame.header.imageSize);
  for (auto _ : state) {
    RectifiedFrame frame;
    PlanRectifiedRaster(in.transform, in.header, 54, frame);
    RectifyRaster(in.transform, in.header, in.rows.data(), nullptr, frame, target.data());
    benchmark::DoNotOptimize(target.data());
  }
  state.counters["target_MP"] = in.frame.header.width * static_cast<double>(in.frame.header.height) / 1e6;
}

void OpenCv(benchmark::State& state, int interpolation, int threads) {
  const Input& in = Prepared(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int before = cv::getNumThreads();
  if (threads > 0)
    cv::setNumThreads(threads);
  // The target is made once before timing, as ours writes into a raster that exists already.
  cv::Mat target;
  cv::warpPerspective(in.picture, target, in.homography, {in.frame.header.width, in.frame.header.height},
                      interpolation, cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
  for (auto _ : state) {
    cv::warpPerspective(in.picture, target, in.homography, {in.frame.header.width, in.frame.header.height},
                        interpolation, cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
    benchmark::DoNotOptimize(target.data);
  }
  cv::setNumThreads(before);
}

void Arguments(benchmark::internal::Benchmark* b) {
  for (int kind : {0, 1, 2})
    for (int megapixels : {1, 4, 12, 24})
      b->Args({megapixels, kind});
  b->ArgNames({"MP", "kind"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(Ours)->Apply(Arguments);
BENCHMARK_CAPTURE(OpenCv, linear_1thread, cv::INTER_LINEAR, 1)->Apply(Arguments);
BENCHMARK_CAPTURE(OpenCv, nearest_1thread, cv::INTER_NEAREST, 1)->Apply(Arguments);
BENCHMARK_CAPTURE(OpenCv, linear_default_threads, cv::INTER_LINEAR, 0)->Apply(Arguments);

BENCHMARK_MAIN();
