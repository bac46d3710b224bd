/*
 * Checks how a list of coordinate records becomes the host's polygon record, and what a failed
 * conversion leaves behind. Points builds the input in the order given; a record's third number
 * marks a vertex (0) or one of the two records (1, then 2) that bend the edge to the next vertex.
 * The vertex and arc arrays count from 1. A test frees the record after a successful call, while a
 * failing call has to free what it took itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "common/geometry/ZR_HostPolygon.h"
#include "host/gsroot/MemoryManager.h"

namespace {

ZR_List<ZR_CoordLong> Points(std::initializer_list<ZR_CoordLong> records) {
  ZR_List<ZR_CoordLong> list;
  for (const ZR_CoordLong& r : records)
    list.Insert(r, -1);
  return list;
}

TEST(PointsToPolygon2DData, OneOrientedContourWithSpacesAsUserData) {
  Geometry::Polygon2DData poly{};
  // A clockwise triangle: the host turns it counter-clockwise.
  ASSERT_TRUE(ZR_PointsToPolygon2DData(poly, Points({{0, 0, 0}, {0, 3, 0}, {4, 0, 0}})));
  EXPECT_EQ(poly.nVertices, 3);
  EXPECT_EQ(poly.nContours, 1);
  EXPECT_EQ(poly.nArcs, 0);
  EXPECT_EQ(Geometry::ContourEndArray(poly)[0], 0);
  EXPECT_EQ(Geometry::ContourEndArray(poly)[1], 3);
  const API_Coord* v = Geometry::VertexArray(poly);
  EXPECT_EQ(v[0].x, 0.0);  // slot 0 is no vertex
  double twiceArea = 0.0;
  // Shoelace sum over vertices 1 to 3, where i % 3 + 1 leads from 3 back to 1. The input order
  // gives -12, so a positive sum shows that the order was reversed.
  for (int32_t i = 1; i <= 3; ++i)
    twiceArea += v[i].x * v[i % 3 + 1].y - v[i % 3 + 1].x * v[i].y;
  EXPECT_GT(twiceArea, 0.0);
  EXPECT_EQ(poly.vertexInfoSize, 4);
  // Four slots of four bytes each, slot 0 included, make 16 spaces.
  EXPECT_EQ(std::memcmp(*poly.vertexInfos, "                ", 16), 0);
  EXPECT_EQ(std::memcmp(*poly.contourInfos, "        ", 8), 0);
  EXPECT_DOUBLE_EQ(poly.boundBox.xMax, 4.0);
  EXPECT_DOUBLE_EQ(poly.boundBox.yMax, 3.0);
  Geometry::FreePolygon2DData(&poly);
}

TEST(PointsToPolygon2DData, ArcRecordsBendTheEdgeToTheNextVertex) {
  Geometry::Polygon2DData poly{};
  // From (0, 0) to (2, 0) through (1, -1): a half circle below; then back over (1, 1).
  ASSERT_TRUE(ZR_PointsToPolygon2DData(poly, Points({{0, 0, 0}, {99, 99, 1}, {1, -1, 2}, {2, 0, 0}, {1, 1, 0}})));
  EXPECT_EQ(poly.nVertices, 3);
  ASSERT_EQ(poly.nArcs, 1);
  const Geometry::PolyArcRec arc = Geometry::ArcArray(poly)[1];
  EXPECT_EQ(arc.begIndex, 1);
  EXPECT_EQ(arc.endIndex, 2);
  EXPECT_NEAR(arc.arcAngle, M_PI, 1e-12);  // counter-clockwise below the chord
  EXPECT_NEAR(poly.boundBox.yMin, -1.0, 1e-12);
  Geometry::FreePolygon2DData(&poly);
}

TEST(PointsToPolygon2DData, FailuresFreeTheRecord) {
  const int64_t before = GSRootTesting::LiveBlockCount();
  // One record serves all the failing calls without being freed here, so a block kept by any of
  // them shows in the final count.
  Geometry::Polygon2DData poly{};
  // An arc with nothing before it, an arc cut short, and too few vertices.
  EXPECT_FALSE(ZR_PointsToPolygon2DData(poly, Points({{0, 0, 1}, {1, 1, 2}, {2, 0, 0}, {1, 3, 0}})));
  EXPECT_EQ(poly.vertices, nullptr);
  EXPECT_FALSE(ZR_PointsToPolygon2DData(poly, Points({{0, 0, 0}, {3, 0, 0}, {9, 9, 1}, {1, 1, 2}})));
  EXPECT_FALSE(ZR_PointsToPolygon2DData(poly, Points({{0, 0, 0}, {3, 0, 0}})));
  EXPECT_EQ(poly.nVertices, 0);
  {
    // Lets one allocation through and fails the second, so the call must give back what it already
    // holds.
    GSRootTesting::AllocationFailure failure(1, 1);
    EXPECT_FALSE(ZR_PointsToPolygon2DData(poly, Points({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}})));
  }
  EXPECT_EQ(poly.vertices, nullptr);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
}

}  // namespace
