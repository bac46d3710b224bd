#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/geometry/clipping/ZR_PolygonClip.h"
#include "terrain/model/geometry/FramePolygons.h"

namespace {

struct Entry {
  double x, y;
  int32_t code;
};

void ExpectPoints(const ZR_List<ZR_CoordLong>& points, const std::vector<Entry>& expected, const char* name) {
  ASSERT_EQ(points.GetCount(), static_cast<int32_t>(expected.size())) << name;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ZR_CoordLong& p = points[static_cast<int32_t>(i)];
    EXPECT_DOUBLE_EQ(p.x, expected[i].x) << name << " point " << i;
    EXPECT_DOUBLE_EQ(p.y, expected[i].y) << name << " point " << i;
    EXPECT_EQ(p.code, expected[i].code) << name << " point " << i;
  }
}

ZR_Poly Contour(const std::vector<API_Coord>& points) {
  ZR_List<API_Coord> list;
  for (const API_Coord& p : points)
    list.Insert(p, -1);
  ZR_Poly poly;
  poly.SetFromCoords(list, true);
  return poly;
}

API_Box3D BoxOf(const ZR_Poly& poly) {
  ZR_Box box;
  poly.GetBox(box);
  return {box.xMin, box.yMin, 0.0, box.xMax, box.yMax, 0.0};
}

// The area of a polygon in point form (mode 2), arcs measured along chords.
double AreaOf(const ZR_List<ZR_CoordLong>& points) {
  ZR_Poly poly;
  poly.FromGdlPoints(points, 2);
  return std::fabs(poly.GetSignedArea());
}

ZR_HPoly PolygonOf(const ZR_List<ZR_CoordLong>& points) {
  ZR_HPoly polygon;
  polygon[0].FromGdlPoints(points, 2);
  return polygon;
}

double ResultArea(const ZR_List<ZR_HPoly>& result) {
  double area = 0.0;
  for (int32_t p = 0; p < result.GetCount(); ++p)
    for (int32_t c = 0; c < result[p].GetCount(); ++c) {
      ZR_Poly contour = result[p][c];
      area -= contour.GetSignedArea();
    }
  return area;
}

TEST(FramePolygons, SquareTerrainGivesTwoClosedPolygons) {
  // A 10 x 10 terrain, clockwise as the tools read it.
  const ZR_Poly terrain = Contour({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  FramePolygons frame;
  ASSERT_TRUE(frame.Build(BoxOf(terrain), terrain, 100.0));
  EXPECT_EQ(frame.step, 100.0);
  ExpectPoints(frame.rectangle, {{-100, -100, 15}, {-100, 110, 15}, {110, 110, 15}, {110, -100, 15}, {-100, -100, -1}},
               "rectangle");
  ExpectPoints(frame.first,
               {{-100, -100, 15}, {-100, 110, 15}, {110, 110, 15}, {10, 10, 15}, {0, 10, 15}, {0, 0, 15}, {-100, -100, -1}},
               "first");
  ExpectPoints(frame.second,
               {{110, 110, 15}, {110, -100, 15}, {-100, -100, 15}, {0, 0, 15}, {10, 0, 15}, {10, 10, 15}, {110, 110, -1}},
               "second");

  // Together they fill the rectangle outside the terrain, without overlapping.
  ZR_List<ZR_HPoly> both;
  PolygonOf(frame.first).Clip(ZR_ClipIntersection, PolygonOf(frame.second), both);
  EXPECT_NEAR(ResultArea(both), 0.0, 1e-9);
  EXPECT_NEAR(AreaOf(frame.first) + AreaOf(frame.second), 210.0 * 210.0 - 100.0, 1e-9);
}

TEST(FramePolygons, AnchorInTheMiddleOfAnArcKeepsTheArc) {
  // The corner at the origin is rounded off by a clockwise quarter circle about (3, 3); its middle point
  // is the outline point nearest to the rectangle's lower left corner.
  ZR_Poly terrain = Contour({{0, 3}, {0, 10}, {10, 10}, {10, 0}, {3, 0}});
  ZR_Arc arc{};
  arc.SetFromPoints({3, 0}, {0, 3}, {3, 3}, true);
  terrain.arcIndex[4] = 0;
  terrain.arcs.Insert(arc, -1);
  const double terrainArea = std::fabs(terrain.GetSignedArea());
  ZR_Box box;
  terrain.GetBox(box);

  FramePolygons frame;
  ASSERT_TRUE(frame.Build({box.xMin, box.yMin, 0, box.xMax, box.yMax, 0}, terrain, 100.0));
  const double r = 3.0 / std::sqrt(2.0);
  const API_Coord middle = {3 - r, 3 - r};

  // first ends on the arc's second half, from (0, 3) to the middle point.
  const int32_t n1 = frame.first.GetCount();
  ASSERT_EQ(n1, 10);
  EXPECT_EQ(frame.first[5].code, 15);  // (0, 3)
  EXPECT_EQ(frame.first[6].code, 900);
  EXPECT_DOUBLE_EQ(frame.first[6].x, 3.0);
  EXPECT_EQ(frame.first[7].code, 3015);
  EXPECT_EQ(frame.first[8].code, 3015);
  EXPECT_NEAR(frame.first[8].x, middle.x, 1e-12);
  EXPECT_NEAR(frame.first[8].y, middle.y, 1e-12);
  EXPECT_EQ(frame.first[n1 - 1].code, -1);

  // second starts at the middle point and goes round the arc's first half to (3, 0).
  ASSERT_GE(frame.second.GetCount(), 7);
  EXPECT_NEAR(frame.second[3].x, middle.x, 1e-12);
  EXPECT_EQ(frame.second[3].code, 15);
  EXPECT_EQ(frame.second[4].code, 900);
  EXPECT_EQ(frame.second[5].code, 3015);
  EXPECT_EQ(frame.second[6].code, 3015);
  EXPECT_DOUBLE_EQ(frame.second[6].x, 3.0);
  EXPECT_DOUBLE_EQ(frame.second[6].y, 0.0);

  // The arc points lie on the circle, and the two polygons still fill the frame.
  for (const ZR_List<ZR_CoordLong>* polygon : {&frame.first, &frame.second}) {
    for (int32_t i = 0; i < polygon->GetCount(); ++i) {
      if ((*polygon)[i].code == 3015) {
        EXPECT_NEAR(std::hypot((*polygon)[i].x - 3, (*polygon)[i].y - 3), 3.0, 1e-12);
      }
    }
  }
  EXPECT_NEAR(AreaOf(frame.first) + AreaOf(frame.second), 210.0 * 210.0 - terrainArea, 0.01);
}

TEST(FramePolygons, RepeatedLastPointIsDropped) {
  // An open contour whose last point repeats the one before it.
  ZR_List<API_Coord> points;
  for (const API_Coord& p : {API_Coord{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, 0}})
    points.Insert(p, -1);
  ZR_Poly terrain;
  terrain.SetFromCoords(points, false);
  FramePolygons frame;
  ASSERT_TRUE(frame.Build({0, 0, 0, 10, 10, 0}, terrain, 100.0));
  EXPECT_EQ(frame.outline.GetCount(), 4);
  EXPECT_EQ(frame.outline[3].code, -1);
}

TEST(FramePolygons, TooFewPointsHaveNoSecondAnchor) {
  ZR_Poly terrain;
  FramePolygons frame;
  EXPECT_FALSE(frame.Build({0, 0, 0, 1, 1, 0}, terrain, 100.0));
  ZR_List<API_Coord> points;
  points.Insert({0, 0}, -1);
  points.Insert({5, 5}, -1);
  terrain.SetFromCoords(points, false);  // open: two points, of which only the first may anchor
  EXPECT_FALSE(frame.Build({0, 0, 0, 5, 5, 0}, terrain, 100.0));
}

TEST(FramePolygons, EquallyNearPointsAnchorAtTheLowerIndex) {
  // Two outline points equally near the lower left corner: (0, 5) comes first.
  const ZR_Poly terrain = Contour({{0, 5}, {5, 10}, {10, 5}, {5, 0}});
  FramePolygons frame;
  ASSERT_TRUE(frame.Build({0, 0, 0, 10, 10, 0}, terrain, 100.0));
  // first ends with the outline walked back to the anchor (0, 5), which is point 0 and so read as the
  // last point.
  const int32_t n = frame.first.GetCount();
  EXPECT_DOUBLE_EQ(frame.first[n - 2].x, 0.0);
  EXPECT_DOUBLE_EQ(frame.first[n - 2].y, 5.0);
}

}  // namespace
