// The contour resize: straight edges moved with mitred corners, arcs around the same centre, contours
// that split or vanish, and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PolygonRecords.h"
#include "host/geometry/Resize.h"

namespace {

using Geometry::PolyArcRec;
using Geometry::Polygon2DData;
using polygon_records::Area;
using polygon_records::Record;

struct Results {
  GS::VAArray<Polygon2DData> polygons{50};
  ~Results() {
    for (int32_t i = 0; i < polygons.GetSize(); ++i)
      Geometry::FreePolygon2DData(&polygons[i]);
  }
};

API_Box BoxOf(Polygon2DData& poly) {
  EXPECT_EQ(Geometry::GetPolygon2DDataBoundBox(&poly), NoError);
  return poly.boundBox;
}

TEST(Resize, ARectangleGrowsAndShrinksWhateverItsOrientation) {
  struct Case {
    double distance;
    bool clockwise;
    API_Box expected;
  };
  const Case cases[] = {
      {0.5, false, {-0.5, -0.5, 4.5, 3.5}},
      {0.5, true, {-0.5, -0.5, 4.5, 3.5}},
      {-0.5, false, {0.5, 0.5, 3.5, 2.5}},
      {-0.5, true, {0.5, 0.5, 3.5, 2.5}},
  };
  for (const Case& c : cases) {
    std::vector<API_Coord> rectangle{{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    if (c.clockwise)
      rectangle = {{0, 0}, {0, 3}, {4, 3}, {4, 0}};
    Polygon2DData poly = Record(rectangle, {});
    Results results;
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(&poly, 1, c.distance, &results.polygons, 50), NoError);
    ASSERT_EQ(results.polygons.GetSize(), 1);
    Polygon2DData& moved = results.polygons[0];
    EXPECT_EQ(moved.nContours, 1);
    EXPECT_EQ(moved.nArcs, 0);
    const API_Box box = BoxOf(moved);
    EXPECT_NEAR(box.xMin, c.expected.xMin, 1e-9);
    EXPECT_NEAR(box.yMin, c.expected.yMin, 1e-9);
    EXPECT_NEAR(box.xMax, c.expected.xMax, 1e-9);
    EXPECT_NEAR(box.yMax, c.expected.yMax, 1e-9);
    // Mitred: the corners stay corners, the area is the moved rectangle's.
    EXPECT_NEAR(Area(moved), (c.expected.xMax - c.expected.xMin) * (c.expected.yMax - c.expected.yMin), 1e-9);
    Geometry::FreePolygon2DData(&poly);
  }
}

TEST(Resize, AContourThatVanishesGivesNothingOneThatSplitsGivesTwo) {
  Polygon2DData rectangle = Record({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {});
  Results none;
  EXPECT_EQ(Geometry::ResizePolygon2DDataContour(&rectangle, 1, -1.6, &none.polygons, 50), NoError);
  EXPECT_EQ(none.polygons.GetSize(), 0);
  // Moved in past its middle on both sides, a square must not come back as a smaller square turned
  // inside out; just short of it, the small square is right.
  Polygon2DData square = Record({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {});
  Results inverted, small;
  EXPECT_EQ(Geometry::ResizePolygon2DDataContour(&square, 1, -2.5, &inverted.polygons, 50), NoError);
  EXPECT_EQ(inverted.polygons.GetSize(), 0);
  ASSERT_EQ(Geometry::ResizePolygon2DDataContour(&square, 1, -1.9, &small.polygons, 50), NoError);
  ASSERT_EQ(small.polygons.GetSize(), 1);
  EXPECT_NEAR(Area(small.polygons[0]), 0.2 * 0.2, 1e-9);
  Geometry::FreePolygon2DData(&square);

  // Two 4 x 4 squares joined by a neck 1 high: shrinking by 0.6 cuts the neck.
  Polygon2DData dumbbell =
      Record({{0, 0}, {4, 0}, {4, 1.5}, {6, 1.5}, {6, 0}, {10, 0}, {10, 4}, {6, 4}, {6, 2.5}, {4, 2.5}, {4, 4}, {0, 4}}, {});
  Results two;
  ASSERT_EQ(Geometry::ResizePolygon2DDataContour(&dumbbell, 1, -0.6, &two.polygons, 50), NoError);
  ASSERT_EQ(two.polygons.GetSize(), 2);
  for (int32_t i = 0; i < 2; ++i)
    EXPECT_NEAR(Area(two.polygons[i]), 2.8 * 2.8, 1e-9);
  // Less room than results: refused, nothing kept.
  Results cramped;
  EXPECT_EQ(Geometry::ResizePolygon2DDataContour(&dumbbell, 1, -0.6, &cramped.polygons, 1), Geometry::ErrTooManyResults);
  EXPECT_EQ(cramped.polygons.GetSize(), 0);

  // A U whose arms grow into each other closes around a hole.
  Polygon2DData u = Record({{0, 0}, {5, 0}, {5, 4}, {3, 4}, {3, 1}, {2, 1}, {2, 4}, {0, 4}}, {});
  Results closed;
  ASSERT_EQ(Geometry::ResizePolygon2DDataContour(&u, 1, 0.2, &closed.polygons, 50), NoError);
  ASSERT_EQ(closed.polygons.GetSize(), 1);
  EXPECT_EQ(closed.polygons[0].nContours, 1);  // the gap of 1 is not bridged by 0.2 from each side
  Results bridged;
  ASSERT_EQ(Geometry::ResizePolygon2DDataContour(&u, 1, 0.6, &bridged.polygons, 50), NoError);
  ASSERT_EQ(bridged.polygons.GetSize(), 1);
  EXPECT_EQ(bridged.polygons[0].nContours, 1);  // the slot closes from the sides: filled, not a hole
  for (Polygon2DData* p : {&rectangle, &dumbbell, &u})
    Geometry::FreePolygon2DData(p);
}

TEST(Resize, AnArcStaysAnArcOfTheSameCentre) {
  // A half disc: the diameter from (0,0) to (4,0), then the half circle back over the top.
  Polygon2DData half = Record({{0, 0}, {4, 0}}, {{2, 1, M_PI}});
  for (double d : {0.5, -0.5}) {
    Results results;
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(&half, 1, d, &results.polygons, 50), NoError);
    ASSERT_EQ(results.polygons.GetSize(), 1);
    Polygon2DData& moved = results.polygons[0];
    ASSERT_GE(moved.nArcs, 1);
    const API_Coord* v = Geometry::VertexArray(moved);
    double turned = 0.0;
    for (int32_t a = 1; a <= moved.nArcs; ++a) {
      const PolyArcRec& arc = Geometry::ArcArray(moved)[a];
      for (int32_t end : {arc.begIndex, arc.endIndex})
        EXPECT_NEAR(std::hypot(v[end].x - 2.0, v[end].y - 0.0), 2.0 + d, 1e-9) << d;
      turned += arc.arcAngle;
    }
    // The diameter moved by d: the arc now meets it d below (above) the centre, so it turns a little
    // more (less) than half a turn.
    EXPECT_NEAR(std::fabs(turned), M_PI + 2.0 * std::asin(d / (2.0 + d)), 1e-9) << d;
    const API_Box box = BoxOf(moved);
    EXPECT_NEAR(box.yMin, -d, 1e-9);
    EXPECT_NEAR(box.yMax, 2.0 + d, 1e-9);
  }
  Geometry::FreePolygon2DData(&half);
}

TEST(Resize, MalformedInputIsRefused) {
  Polygon2DData rectangle = Record({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {});
  Results results;
  EXPECT_EQ(Geometry::ResizePolygon2DDataContour(&rectangle, 2, 0.5, &results.polygons, 50), Geometry::ErrIrregularPolygon);
  EXPECT_EQ(Geometry::ResizePolygon2DDataContour(&rectangle, 1, NAN, &results.polygons, 50), Geometry::ErrIrregularPolygon);
  EXPECT_EQ(Geometry::ResizePolygon2DDataContour(nullptr, 1, 0.5, &results.polygons, 50), Geometry::ErrIrregularPolygon);
  Polygon2DData line = Record({{0, 0}, {4, 0}}, {});
  EXPECT_EQ(Geometry::ResizePolygon2DDataContour(&line, 1, 0.5, &results.polygons, 50), Geometry::ErrIrregularPolygon);
  EXPECT_EQ(results.polygons.GetSize(), 0);
  Geometry::FreePolygon2DData(&rectangle);
  Geometry::FreePolygon2DData(&line);
}

}  // namespace
