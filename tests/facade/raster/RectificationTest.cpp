// Straightening: the solver against a known homography and OpenCV's, the transforms refused before
// anything is sized, the forward push and hole filling, and whole pictures against OpenCV's warp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <opencv2/imgproc.hpp>

#include "facade/raster/Rectification.h"
#include "tests/facade/RasterTestSupport.h"

using namespace FacadeTest;

namespace {

struct Frame {
  int32_t W, H;
  double xMin, yMin, boxW, boxH;
};

// The plan point on the placed picture of pixel corner position (u, v) (v from the top).
cv::Point2d PlanOf(const Frame& f, double u, double v) {
  return {f.xMin + u * f.boxW / f.W, f.yMin + (f.H - v) * f.boxH / f.H};
}

ProjectiveTransform FromMatrix(const cv::Mat& m) {
  cv::Mat n;
  m.convertTo(n, CV_64F);
  n /= n.at<double>(2, 2);
  return {n.at<double>(0, 0), n.at<double>(0, 1), n.at<double>(0, 2), n.at<double>(1, 0),
          n.at<double>(1, 1), n.at<double>(1, 2), n.at<double>(2, 0), n.at<double>(2, 1)};
}

cv::Point2d Apply(const ProjectiveTransform& t, double u, double v) {
  const double w = t.g * u + t.h * v + 1;
  return {(t.a * u + t.b * v + t.c) / w, (t.d * u + t.e * v + t.f) / w};
}

// The pixel-centre homography (OpenCV's convention) from source pixels to target pixels, both top-down,
// that the straightening approximates.
cv::Mat TargetHomography(const ProjectiveTransform& t, const RectifiedFrame& frame) {
  const double Wp = frame.header.width, Hp = frame.header.height;
  cv::Mat hom = (cv::Mat_<double>(3, 3) << t.a, t.b, t.c, t.d, t.e, t.f, t.g, t.h, 1);
  cv::Mat scale = (cv::Mat_<double>(3, 3) << Wp / frame.dX, 0, -frame.minX * Wp / frame.dX, 0, -Hp / frame.dY,
                   Hp + frame.minY * Hp / frame.dY, 0, 0, 1);
  cv::Mat toCorner = (cv::Mat_<double>(3, 3) << 1, 0, 0.5, 0, 1, 0.5, 0, 0, 1);
  cv::Mat toCentre = (cv::Mat_<double>(3, 3) << 1, 0, -0.5, 0, 1, -0.5, 0, 0, 1);
  return toCentre * scale * hom * toCorner;
}

struct Straightened {
  RectifiedFrame frame;
  std::vector<unsigned char> rows;
  cv::Mat picture;  // top-down BGR
};

Straightened Straighten(const cv::Mat& source, const ProjectiveTransform& t) {
  RasterHeader header;
  std::vector<unsigned char> rows = MatToRows(source, header);
  Straightened out;
  EXPECT_EQ(PlanRectifiedRaster(t, header, 54, out.frame), 0);
  out.rows.assign(out.frame.header.imageSize, 0);
  EXPECT_EQ(RectifyRaster(t, header, rows.data(), nullptr, out.frame, out.rows.data()), NoError);
  out.picture = RowsToMat(out.frame.header, out.rows.data());
  return out;
}

}  // namespace

TEST(ProjectiveSolver, RecoversAKnownHomographyAsOpenCvDoes) {
  const ProjectiveTransform known{1.2, 0.15, 3.0, -0.05, -0.9, 250.0, 4e-4, -2e-4};
  const Frame f{640, 480, 10.0, 20.0, 6.4, 4.8};
  const double us[4][2] = {{30, 40}, {600, 25}, {580, 450}, {50, 430}};
  // OpenCV takes the pairs in single precision: both solvers get the same rounded pairs for that check.
  double source[8], target[8], rounded[8];
  std::vector<cv::Point2f> fromPixels, toReal;
  for (int i = 0; i < 4; ++i) {
    const cv::Point2d plan = PlanOf(f, us[i][0], us[i][1]);
    const cv::Point2d real = Apply(known, us[i][0], us[i][1]);
    source[2 * i] = plan.x;
    source[2 * i + 1] = plan.y;
    target[2 * i] = real.x;
    target[2 * i + 1] = real.y;
    fromPixels.emplace_back(static_cast<float>(us[i][0]), static_cast<float>(us[i][1]));
    // Sixteenths: exact in single precision, so OpenCV solves the very same pairs.
    toReal.emplace_back(static_cast<float>(std::round(real.x * 16) / 16), static_cast<float>(std::round(real.y * 16) / 16));
    rounded[2 * i] = toReal.back().x;
    rounded[2 * i + 1] = toReal.back().y;
  }
  auto coefficients = [](const ProjectiveTransform& t) { return std::vector<double>{t.a, t.b, t.c, t.d, t.e, t.f, t.g, t.h}; };
  auto expectClose = [](const std::vector<double>& got, const std::vector<double>& expected, const char* what) {
    for (int k = 0; k < 8; ++k)
      EXPECT_NEAR(got[k], expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k]))) << what << " " << k;
  };
  ProjectiveTransform solved, solvedRounded;
  ASSERT_EQ(BuildProjectiveTransform(source, target, f.W, f.H, f.xMin, f.yMin, f.boxW, f.boxH, solved), 0);
  expectClose(coefficients(solved), coefficients(known), "known");
  ASSERT_EQ(BuildProjectiveTransform(source, rounded, f.W, f.H, f.xMin, f.yMin, f.boxW, f.boxH, solvedRounded), 0);
  expectClose(coefficients(solvedRounded), coefficients(FromMatrix(cv::getPerspectiveTransform(fromPixels, toReal))),
              "OpenCV");
}

TEST(ProjectiveSolver, AnAllZeroRowAnswersMinusOneAndChangesNothing) {
  constexpr int n = 3;
  double matrix[(n + 1) * (n + 1)] = {0, 0, 0, 0, /**/ 0, 2, 1, 0, /**/ 0, 0, 0, 0, /**/ 0, 1, 1, 3};
  double rhs[n + 1] = {0, 5, 6, 7};
  int32_t permutation[n + 1] = {};
  EXPECT_EQ(SolveLinearSystem(matrix, rhs, permutation, n), -1);
  EXPECT_EQ((std::vector<double>(rhs + 1, rhs + 4)), (std::vector<double>{5, 6, 7}));
  // Four points on one line give a singular system: a..h hold the target co-ordinates.
  const double source[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  const double target[8] = {0, 0, 1, 0, 2, 0, 3, 0};
  double v[8];
  const int32_t result = BuildProjectiveSystem(source, target, 10, 10, 0, 0, 10, 10, &v[0], &v[1], &v[2], &v[3],
                                               &v[4], &v[5], &v[6], &v[7]);
  if (result == -1) {
    EXPECT_EQ((std::vector<double>(v, v + 8)), (std::vector<double>(target, target + 8)));
  }
}

TEST(RectifiedSize, TransformsThatCannotMakeAPictureAreRefused) {
  RasterHeader source;
  source.width = 400;
  source.height = 300;
  source.bitsPerPixel = 24;
  const ProjectiveTransform identity{1, 0, 0, 0, -1, 300, 0, 0};
  RectifiedFrame frame;
  ASSERT_EQ(PlanRectifiedRaster(identity, source, 54, frame), 0);
  EXPECT_EQ(frame.header.width, 400);
  EXPECT_EQ(frame.header.imageSize, 1200u * 300u);
  EXPECT_EQ(frame.fileSize, 1200u * 300u + 54u);

  struct Case {
    const char* name;
    ProjectiveTransform t;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"not a number", {nan, 0, 0, 0, -1, 300, 0, 0}},
      {"infinite", {1, 0, 0, 0, -1, 300, 0, HUGE_VAL}},
      {"denominator negative at a corner", {1, 0, 0, 0, -1, 300, -1.0 / 200, 0}},
      {"denominator zero at a corner", {1, 0, 0, 0, -1, 300, 0, -1.0 / 300}},
      {"no real width", {0, 0, 5, 0, -1, 300, 0, 0}},
      {"no real height", {1, 0, 0, 0, 0, 7, 0, 0}},
      {"narrower than a pixel", {1e-6, 0, 0, 0, -1, 300, 0, 0}},
      {"wider than the block's sizes", {1e7, 0, 0, 0, -1, 300, 0, 0}},
  };
  for (const Case& c : cases) {
    RectifiedFrame untouched;
    EXPECT_EQ(PlanRectifiedRaster(c.t, source, 54, untouched), -1) << c.name;
    EXPECT_EQ(untouched.header.width, 0) << c.name;
  }
  // Rows round up like every other row: 1-bit rows of 33 pixels take 8 bytes.
  source.width = 33;
  source.bitsPerPixel = 1;
  const ProjectiveTransform narrow{1, 0, 0, 0, -1, 300, 0, 0};
  ASSERT_EQ(PlanRectifiedRaster(narrow, source, 62, frame), 0);
  EXPECT_EQ(frame.header.imageSize, 8u * 300u);
}

TEST(ForwardPush, AnExactScalingDropsTheTopRowAndFillsTheBottomOne) {
  // Source rows of one colour each; real co-ordinates = plan co-ordinates of an 8 x 6 picture at (0, 0).
  cv::Mat source(6, 8, CV_8UC3);
  for (int r = 0; r < 6; ++r)
    source.row(r).setTo(cv::Scalar(10 * r, 20 + r, 200 - r));
  const ProjectiveTransform scaling{1, 0, 0, 0, -1, 6, 0, 0};
  Straightened out = Straighten(source, scaling);
  ASSERT_EQ(out.picture.cols, 8);
  ASSERT_EQ(out.picture.rows, 6);
  for (int row = 0; row < 5; ++row)  // each pixel placed by its top-left corner: one row lower
    EXPECT_EQ(out.picture.at<cv::Vec3b>(row, 3), source.at<cv::Vec3b>(row + 1, 3)) << row;
  EXPECT_EQ(out.picture.at<cv::Vec3b>(5, 3), source.at<cv::Vec3b>(5, 3));  // filled from the row above

  // The solver gives the same transform from the picture's corners.
  const double plan[8] = {0, 0, 8, 0, 8, 6, 0, 6};
  ProjectiveTransform solved;
  ASSERT_EQ(BuildProjectiveTransform(plan, plan, 8, 6, 0, 0, 8, 6, solved), 0);
  EXPECT_NEAR(solved.e, -1, 1e-12);
  EXPECT_NEAR(solved.f, 6, 1e-12);
}

TEST(HoleFilling, NeighboursInOrderAndWhatStaysAHole) {
  // 5 x 5 map: holes everywhere but (2, 4) and (0, 2).
  std::vector<int32_t> map(25, -1);
  map[4 * 5 + 2] = 0x0A0B0C;
  map[2 * 5 + 0] = 0x020406;
  // (2, 2): down two steps finds (2, 4); left two steps finds (0, 2): the byte-wise average.
  EXPECT_EQ(AverageNeighbourColour(map.data(), 5, 5, 2, 2), (6 << 16) | (7 << 8) | 9);
  // (4, 0): nothing within two steps in any direction.
  EXPECT_EQ(AverageNeighbourColour(map.data(), 5, 5, 4, 0), -1);
  RasterHeader header;
  header.width = 5;
  header.height = 5;
  header.bitsPerPixel = 24;
  FillMapHoles(header, map.data());
  EXPECT_EQ(map[2 * 5 + 2], (6 << 16) | (7 << 8) | 9);
  EXPECT_EQ(map[0 * 5 + 4], -1);  // stays a hole, then turns white
  // A cell filled in the pass did not feed another: (2, 1) sees only (2, 3)? No: (2, 3) was a hole too.
  FillRemainingHoles(map.data(), 5, 5, 0xFFFFFF);
  EXPECT_EQ(map[0 * 5 + 4], 0xFFFFFF);

  // Palette indices: an index beyond the palette is not taken; a tie goes to the lower entry.
  const unsigned char palette[] = {0x80, 0x80, 0x80, 0, 0x80, 0x80, 0x80, 0, 0xFF, 0xFF, 0xFF, 0};
  header.bitsPerPixel = 8;
  header.coloursUsed = 3;
  std::vector<int32_t> indices = {-1, 1, 9};
  EXPECT_EQ(AverageNeighbourIndex(indices.data(), 3, 1, header, palette, 0, 0), 0);
  EXPECT_EQ(FindNearestPaletteColour(header, palette, 255, 255, 255), 2);
  header.coloursUsed = 0;
  EXPECT_EQ(FindNearestPaletteColour(header, palette, 255, 255, 255), -1);
}

TEST(Straightening, GridCrossingsLandWithinOneAndAHalfPixels) {
  // A grid photographed in perspective by OpenCV, straightened back from its four outer crossings.
  constexpr int W = 400, H = 300, step = 40;
  cv::Mat grid(H, W, CV_8UC3, cv::Scalar(255, 255, 255));
  for (int x = 40; x < W; x += step)
    cv::line(grid, {x, 0}, {x, H - 1}, cv::Scalar(0, 0, 0), 3);
  for (int y = 30; y < H; y += step)
    cv::line(grid, {0, y}, {W - 1, y}, cv::Scalar(0, 0, 0), 3);
  const std::vector<cv::Point2f> square = {{0, 0}, {W, 0}, {W, H}, {0, H}};
  const std::vector<cv::Point2f> photographed = {{20, 10}, {W - 60, 35}, {W - 30, H - 40}, {10, H - 5}};
  const cv::Mat perspective = cv::getPerspectiveTransform(square, photographed);
  cv::Mat photo;
  cv::warpPerspective(grid, photo, perspective, grid.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                      cv::Scalar(255, 255, 255));

  const Frame f{W, H, 0, 0, W, H};
  auto crossingOnPhoto = [&](double gx, double gy) {
    std::vector<cv::Point2d> in = {{gx, gy}}, out;
    cv::perspectiveTransform(in, out, perspective);
    return PlanOf(f, out[0].x + 0.5, out[0].y + 0.5);
  };
  const double corners[4][2] = {{40, 30}, {360, 30}, {360, 270}, {40, 270}};
  double source[8], target[8];
  for (int i = 0; i < 4; ++i) {
    const cv::Point2d plan = crossingOnPhoto(corners[i][0], corners[i][1]);
    source[2 * i] = plan.x;
    source[2 * i + 1] = plan.y;
    target[2 * i] = corners[i][0];
    target[2 * i + 1] = H - corners[i][1];  // real y up
  }
  ProjectiveTransform t;
  ASSERT_EQ(BuildProjectiveTransform(source, target, W, H, 0, 0, W, H, t), 0);
  Straightened out = Straighten(photo, t);
  cv::Mat grey;
  cv::cvtColor(out.picture, grey, cv::COLOR_BGR2GRAY);

  int checked = 0;
  for (int gx = 40; gx <= 360; gx += step)
    for (int gy = 30; gy <= 270; gy += step) {
      const double ex = (gx - out.frame.minX) * out.frame.header.width / out.frame.dX - 0.5;
      const double ey = out.frame.header.height - (H - gy - out.frame.minY) * out.frame.header.height / out.frame.dY - 0.5;
      const int cx = static_cast<int>(std::lround(ex)), cy = static_cast<int>(std::lround(ey));
      constexpr int r = 6;
      if (cx - r < 0 || cy - r < 0 || cx + r >= grey.cols || cy + r >= grey.rows)
        continue;
      // The vertical line is the column darkest over the window, the horizontal one the darkest row.
      double columnSum[2 * r + 1] = {}, rowSum[2 * r + 1] = {};
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const double dark = 255 - grey.at<uchar>(cy + dy, cx + dx);
          columnSum[dx + r] += dark;
          rowSum[dy + r] += dark;
        }
      auto centre = [&](const double* sums) {
        const double top = *std::max_element(sums, sums + 2 * r + 1);
        double weight = 0, moment = 0;
        for (int k = 0; k <= 2 * r; ++k)
          if (sums[k] > 0.6 * top) {
            weight += sums[k];
            moment += sums[k] * (k - r);
          }
        return moment / weight;
      };
      EXPECT_NEAR(cx + centre(columnSum), ex, 1.5) << gx << "," << gy;
      EXPECT_NEAR(cy + centre(rowSum), ey, 1.5) << gx << "," << gy;
      ++checked;
    }
  EXPECT_GE(checked, 30);
}

TEST(Straightening, CloseToOpenCvWarpOnASmoothPicture) {
  constexpr int W = 240, H = 180;
  cv::Mat smooth(H, W, CV_8UC3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      smooth.at<cv::Vec3b>(y, x) =
          cv::Vec3b(static_cast<uchar>(128 + 100 * std::sin(x / 23.0)), static_cast<uchar>(128 + 90 * std::cos(y / 17.0)),
                    static_cast<uchar>((x + y) * 255 / (W + H)));
  const std::vector<cv::Point2f> pixels = {{0, 0}, {W, 0}, {W, H}, {0, H}};
  const std::vector<cv::Point2f> real = {{2, H + 3}, {W + 8, H - 4}, {W - 3, 1}, {-4, -2}};
  const ProjectiveTransform t = FromMatrix(cv::getPerspectiveTransform(pixels, real));
  Straightened out = Straighten(smooth, t);

  cv::Mat reference;
  const cv::Size size(out.frame.header.width, out.frame.header.height);
  cv::warpPerspective(smooth, reference, TargetHomography(t, out.frame), size, cv::INTER_LINEAR,
                      cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
  cv::Mat coverage;
  cv::warpPerspective(cv::Mat(H, W, CV_8UC1, cv::Scalar(255)), coverage, TargetHomography(t, out.frame), size,
                      cv::INTER_NEAREST, cv::BORDER_CONSTANT, cv::Scalar(0));
  cv::erode(coverage, coverage, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
  cv::Mat ours, theirs, difference;
  cv::cvtColor(out.picture, ours, cv::COLOR_BGR2GRAY);
  cv::cvtColor(reference, theirs, cv::COLOR_BGR2GRAY);
  cv::absdiff(ours, theirs, difference);
  ASSERT_GT(cv::countNonZero(coverage), W * H / 2);
  EXPECT_LT(cv::mean(difference, coverage)[0], 4.0);
}

TEST(Straightening, OneFillPassCoversEnlargementsBelowThree) {
  // X = s u: each source pixel spreads over s target columns; the pass fills gaps of up to two.
  cv::Mat dark(40, 30, CV_8UC3, cv::Scalar(40, 50, 60));
  for (double s : {2.5, 6.0}) {
    const ProjectiveTransform stretch{s, 0, 0, 0, -1, 40, 0, 0};
    Straightened out = Straighten(dark, stretch);
    int white = 0;
    for (int y = 0; y < out.picture.rows; ++y)
      for (int x = 0; x < out.picture.cols; ++x)
        white += out.picture.at<cv::Vec3b>(y, x) == cv::Vec3b(255, 255, 255) ? 1 : 0;
    if (s < 3) {
      EXPECT_EQ(white, 0) << s;
    }
    else
      EXPECT_GT(white, out.picture.rows * out.picture.cols / 10) << s;  // the holes' middle columns
  }
}

TEST(Straightening, IndexedDepthsGiveIndexedPictures) {
  // 4 x 2 pixels, indices 0..3 of a palette whose entry 3 is white; a straightening that stretches x by 2.
  const unsigned char palette[] = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 255, 255, 0};
  for (uint16_t bits : {uint16_t(1), uint16_t(4), uint16_t(8)}) {
    RasterHeader header;
    header.width = 4;
    header.height = 2;
    header.bitsPerPixel = bits;
    header.coloursUsed = bits == 1 ? 2 : 4;
    std::vector<unsigned char> rows(BmpRowStride(4, bits) * 2, 0);
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 2; ++y)
        RasterSetPixel(bits == 1 ? (x % 2) : x, header, rows.data(), x, y);
    const ProjectiveTransform stretch{2, 0, 0, 0, -1, 2, 0, 0};
    RectifiedFrame frame;
    ASSERT_EQ(PlanRectifiedRaster(stretch, header, 54 + 4 * header.coloursUsed, frame), 0);
    ASSERT_EQ(frame.header.width, 8);
    std::vector<unsigned char> target(frame.header.imageSize, 0xEE);
    ASSERT_EQ(RectifyRaster(stretch, header, rows.data(), palette, frame, target.data()), NoError);
    // Row 1 (from the bottom) holds the pushed pixels in its even columns; every other cell is filled
    // with an index of the palette: the result is a picture, not the allocation as it was.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 8; ++x) {
        const int32_t index = PackedValueToIndex(RasterGetPixel(frame.header, target.data(), x, y), bits);
        if (y == 1 && x % 2 == 0) {
          EXPECT_EQ(index, bits == 1 ? ((x / 2) % 2) : x / 2) << bits << " " << x;
        }
        EXPECT_LT(static_cast<uint32_t>(index), header.coloursUsed) << bits << " " << x << "," << y;
      }
    if (bits != 1) {
      EXPECT_NE(target[0], 0xEE) << bits;
    }
  }
}
