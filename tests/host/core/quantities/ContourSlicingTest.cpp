// The cuts of triangles by horizontal planes that the plan drawing of contour-line objects uses.
#include <gtest/gtest.h>

#include <cmath>

#include "host/parts/terrain/ContourDrawing.h"

namespace {

using Triangle = std::array<API_Coord3D, 3>;

TEST(ContourSlicing, LevelsCutTrianglesOnceEach) {
  // Two triangles of the plane z = x over the unit square, and one standing triangle.
  const std::vector<Triangle> plane{Triangle{{{0, 0, 0}, {1, 0, 1}, {1, 1, 1}}}, Triangle{{{0, 0, 0}, {1, 1, 1}, {0, 1, 0}}}};
  struct Case {
    const char* name;
    double first, last, step;
    std::size_t levels;
    std::vector<std::size_t> segments;  // per level
  };
  const Case cases[] = {
      {"inner level", 0.5, 0.5, 1.0, 1, {2}},
      // Vertices on a level count as above it: the lowest edge (z = 0, nothing below it) gives nothing,
      // the highest (z = 1) one segment, from the triangle that reaches below it along that edge only.
      {"levels on edges", 0.0, 1.0, 0.5, 3, {0, 2, 1}},
      {"range beyond the surface", -3.0, 4.0, 1.0, 8, {0, 0, 0, 0, 1, 0, 0, 0}},
      {"no step", 0.0, 1.0, 0.0, 0, {}},
      {"empty range", 1.0, 0.0, 0.1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto levels = HostCore::SliceContours(plane, c.first, c.last, c.step);
    ASSERT_EQ(levels.size(), c.levels);
    for (std::size_t k = 0; k < levels.size(); ++k)
      EXPECT_EQ(levels[k].size(), c.segments[k]) << "level " << k;
  }
  const auto middle = HostCore::SliceContours(plane, 0.25, 0.25, 1.0);
  for (const HostCore::ContourSegment& s : middle[0]) {
    EXPECT_NEAR(s.a.x, 0.25, 1e-12);
    EXPECT_NEAR(s.b.x, 0.25, 1e-12);
  }
  // A range of a million levels is cut short.
  EXPECT_EQ(HostCore::SliceContours(plane, 0.0, 1.0, 1e-6, 1000).size(), 1000u);
}

}  // namespace
