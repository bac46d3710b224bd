// The Delete command's per-pixel work: every pixel centre classed exactly as the point-in-polygon test
// classes it, and the pixels inside (or outside) whitened.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/geometry/ZR_Geometry.h"
#include "facade/raster/PixelMask.h"
#include "facade/raster/Rectification.h"
#include "tests/facade/RasterTestSupport.h"
#include "tests/facade/geometry/ReferencePointInPolygon.h"

using namespace FacadeTest;

namespace {

PolygonBox BoxOf(const std::vector<API_Coord>& nodes) {
  PolygonBox box{1e300, 1e300, -1e300, -1e300};
  for (const API_Coord& p : nodes) {
    box.minX = std::min(box.minX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxX = std::max(box.maxX, p.x);
    box.maxY = std::max(box.maxY, p.y);
  }
  return box;
}

// Compares every pixel's class with the reference routine; answers how many centres differed.
int CountDifferences(const PictureFrame& frame, const std::vector<API_Coord>& nodes) {
  const PolygonBox box = BoxOf(nodes);
  const int32_t last = static_cast<int32_t>(nodes.size()) - 1;
  PixelCentreClassifier classifier(frame, nodes.data(), last, box);
  std::vector<uint8_t> column(static_cast<std::size_t>(frame.rows));
  int differences = 0;
  for (int32_t x = 0; x < frame.columns; ++x) {
    classifier.ClassifyColumn(x, column.data());
    for (int32_t y = 0; y < frame.rows; ++y) {
      API_Coord p{};
      PixelCentreToPlan(frame, p, x, y);
      const bool expected = FacadeReference::PointInPolygonClass(p, 0, last, nodes.data(), box) == 4;
      differences += (column[y] != 0) != expected ? 1 : 0;
    }
  }
  return differences;
}

// A star-shaped (concave) polygon of n nodes round a centre, radii drawn between r1 and r2.
std::vector<API_Coord> Star(std::mt19937& random, int n, double cx, double cy, double r1, double r2) {
  std::uniform_real_distribution<double> radius(r1, r2);
  std::vector<API_Coord> nodes;
  for (int k = 0; k < n; ++k) {
    const double angle = ZR_TWO_PI * k / n;
    const double r = radius(random);
    nodes.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return nodes;
}

// The circle of the Delete command: four quarter arcs of ten chords, without the closing node.
std::vector<API_Coord> ChordedCircle(double cx, double cy, double r) {
  std::vector<API_Coord> nodes;
  for (int k = 0; k < 40; ++k) {
    const int quarter = k / 10, step = k % 10;
    const double angle = quarter * ZR_HALF_PI + step * ZR_HALF_PI / 10;
    nodes.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return nodes;
}

}  // namespace

TEST(PixelCentres, CentresOfTheBitmapsPixels) {
  const PictureFrame frame{10, 20, 14, 23, 8, 6};
  API_Coord p{};
  ASSERT_EQ(PixelCentreToPlan(frame, p, 0, 0), 0);
  EXPECT_DOUBLE_EQ(p.x, 10.25);
  EXPECT_DOUBLE_EQ(p.y, 20.25);
  ASSERT_EQ(PixelCentreToPlan(frame, p, 7, 5), 0);
  EXPECT_DOUBLE_EQ(p.x, 13.75);
  EXPECT_DOUBLE_EQ(p.y, 22.75);
  API_Coord untouched{-1, -1};
  EXPECT_EQ(PixelCentreToPlan({0, 0, 1, 1, 0, 5}, untouched, 0, 0), -1);
  EXPECT_EQ(untouched.x, -1);
}

TEST(PixelCentres, ClassesEqualThePointInPolygonTestEverywhere) {
  std::mt19937 random(20261216);
  // A picture of 2 m x 1.5 m at 120 x 90 pixels, off the origin.
  const PictureFrame frame{100.0, 50.0, 102.0, 51.5, 120, 90};
  struct Case {
    std::string name;
    std::vector<API_Coord> nodes;
  };
  std::vector<Case> cases;
  for (int k = 0; k < 12; ++k)
    cases.push_back({"concave star " + std::to_string(k), Star(random, 5 + 7 * k, 101.0, 50.75, 0.2, 0.7)});
  for (int k = 0; k < 4; ++k)
    cases.push_back({"star over the picture's edge " + std::to_string(k), Star(random, 9 + 5 * k, 101.8, 50.2, 0.3, 1.2)});
  cases.push_back({"chorded circle", ChordedCircle(101.0, 50.75, 0.6)});
  cases.push_back({"chorded circle larger than the picture", ChordedCircle(101.0, 50.75, 1.1)});
  // Edges under a millimetre: their on-edge band (1e-5 / length) is a few pixels wide.
  cases.push_back({"short edges", {{100.5, 50.3}, {100.5004, 50.3}, {101.5, 50.3}, {101.5, 50.3003}, {101.5, 51.2},
                                   {100.9, 51.2}, {100.9, 51.1995}, {100.5, 51.2}}});
  // Nodes on pixel centres and edges through rows and columns of centres.
  auto centre = [&](int x, int y) {
    API_Coord p{};
    PixelCentreToPlan(frame, p, x, y);
    return p;
  };
  cases.push_back({"nodes and edges on centres", {centre(10, 10), centre(60, 10), centre(60, 40), centre(90, 40),
                                                   centre(90, 80), centre(10, 80), centre(35, 45)}});
  cases.push_back({"diagonal through centres", {centre(5, 5), centre(85, 85), centre(5, 85)}});
  for (const Case& c : cases)
    EXPECT_EQ(CountDifferences(frame, c.nodes), 0) << c.name;
}

TEST(PixelCentres, FarCentresAreNotSentToTheExactTest) {
  const PictureFrame frame{0, 0, 4, 3, 400, 300};
  const std::vector<API_Coord> circle = ChordedCircle(2, 1.5, 1.2);
  PixelCentreClassifier classifier(frame, circle.data(), 39, BoxOf(circle));
  std::vector<uint8_t> column(300);
  int inside = 0;
  for (int32_t x = 0; x < 400; ++x) {
    classifier.ClassifyColumn(x, column.data());
    for (uint8_t v : column)
      inside += v;
  }
  EXPECT_NEAR(inside, ZR_PI * 120 * 120, 0.02 * ZR_PI * 120 * 120);
  EXPECT_LT(classifier.ExactTests(), 400 * 6);  // a few centres per column near the two crossings
}

TEST(PixelMask, WhitensInsideOrOutsideAndKeepsCentresOnTheBoundary) {
  // 24 bits, 10 x 10 grey pixels over (0, 0)-(10, 10); the square's edges run through centres of row 2.
  cv::Mat picture(10, 10, CV_8UC3, cv::Scalar(90, 90, 90));
  RasterHeader header;
  const std::vector<unsigned char> source = MatToRows(picture, header);
  const PictureFrame frame{0, 0, 10, 10, 10, 10};
  const std::vector<API_Coord> square = {{2.5, 2.5}, {7.2, 2.5}, {7.2, 7.2}, {2.5, 7.2}};
  std::vector<unsigned char> target(source.size());
  for (bool outside : {false, true}) {
    MaskRasterByPolygon(header, source.data(), target.data(), frame, square.data(), 3, BoxOf(square), outside,
                        0xFFFFFF);
    for (int32_t y = 0; y < 10; ++y)
      for (int32_t x = 0; x < 10; ++x) {
        const bool inside = x >= 3 && x <= 6 && y >= 3 && y <= 6;  // centres on the edges are not inside
        const bool white = inside != outside;
        EXPECT_EQ(RasterGetPixel(header, target.data(), x, y), white ? 0xFFFFFF : 0x5A5A5A)
            << outside << " " << x << "," << y;
      }
  }
  // An indexed picture takes the white index.
  header.bitsPerPixel = 8;
  header.width = 4;
  header.height = 1;
  std::vector<unsigned char> indices = {1, 1, 1, 1}, out(4);
  const std::vector<API_Coord> left = {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}};
  MaskRasterByPolygon(header, indices.data(), out.data(), {0, 0, 4, 1, 4, 1}, left.data(), 3, BoxOf(left), false, 7);
  EXPECT_EQ(out, (std::vector<unsigned char>{7, 7, 1, 1}));
}
