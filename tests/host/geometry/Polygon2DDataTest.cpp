#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "host/geometry/Polygon2DData.h"
#include "host/gsroot/MemoryManager.h"

namespace {

using Geometry::PolyArcRec;
using Geometry::Polygon2DData;

// A polygon record of the given contours (each closed implicitly) and arcs, built as an add-on does.
class PolygonRecord {
public:
  PolygonRecord(const std::vector<std::vector<API_Coord>>& contours, const std::vector<PolyArcRec>& arcs) {
    Geometry::InitPolygon2DData(&poly, 4, 4, 4);
    std::vector<API_Coord> vertices(1, API_Coord{0, 0});
    std::vector<int32_t> ends(1, 0);
    for (const auto& contour : contours) {
      vertices.insert(vertices.end(), contour.begin(), contour.end());
      ends.push_back(static_cast<int32_t>(vertices.size() - 1));
    }
    std::vector<PolyArcRec> arcSlots(1, PolyArcRec{0, 0, 0});
    arcSlots.insert(arcSlots.end(), arcs.begin(), arcs.end());
    poly.nVertices = static_cast<int32_t>(vertices.size() - 1);
    poly.nContours = static_cast<int32_t>(contours.size());
    poly.nArcs = static_cast<int32_t>(arcs.size());
    poly.vertices = Copy(vertices.data(), vertices.size() * sizeof(API_Coord));
    poly.contourEnds = Copy(ends.data(), ends.size() * sizeof(int32_t));
    poly.arcs = Copy(arcSlots.data(), arcSlots.size() * sizeof(PolyArcRec));
  }
  ~PolygonRecord() { Geometry::FreePolygon2DData(&poly); }

  API_Coord Vertex(int32_t i) const { return Geometry::VertexArray(poly)[i]; }
  PolyArcRec Arc(int32_t i) const { return Geometry::ArcArray(poly)[i]; }

  Polygon2DData poly;

private:
  static GSHandle Copy(const void* data, std::size_t bytes) {
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(bytes), 0, 0);
    std::memcpy(*handle, data, bytes);
    return handle;
  }
};

TEST(Polygon2DData, BoxIncludesArcBulges) {
  // The unit square whose right edge bulges outwards by a half circle.
  PolygonRecord record({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, {{2, 3, M_PI}});
  ASSERT_EQ(Geometry::GetPolygon2DDataBoundBox(&record.poly), NoError);
  EXPECT_TRUE(record.poly.status & Geometry::Polygon2DBoxValid);
  EXPECT_NEAR(record.poly.boundBox.xMax, 1.5, 1e-12);
  EXPECT_NEAR(record.poly.boundBox.yMax, 1.0, 1e-12);
  EXPECT_NEAR(record.poly.boundBox.xMin, 0.0, 1e-12);
}

TEST(Polygon2DData, OrientTurnsTheOuterContourCounterClockwiseAndHolesClockwise) {
  // Outer contour clockwise with an arc on its closing edge; hole counter-clockwise.
  PolygonRecord record({{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{1, 1}, {2, 1}, {2, 2}}}, {{4, 1, M_PI / 2}});
  ASSERT_EQ(Geometry::OrientPolygon2DData(&record.poly), NoError);
  EXPECT_TRUE(record.poly.status & Geometry::Polygon2DOriented);
  // Reversed in place: (4, 0), (4, 4), (0, 4), (0, 0), and the arc now runs from vertex 1 to 4... of
  // the reversed order, turning the other way.
  EXPECT_EQ(record.Vertex(1).x, 4.0);
  EXPECT_EQ(record.Vertex(1).y, 0.0);
  EXPECT_EQ(record.Vertex(4).x, 0.0);
  EXPECT_EQ(record.Arc(1).begIndex, 4);
  EXPECT_EQ(record.Arc(1).endIndex, 1);
  EXPECT_DOUBLE_EQ(record.Arc(1).arcAngle, -M_PI / 2);
  EXPECT_EQ(record.Vertex(5).x, 2.0);  // the hole, reversed
  EXPECT_EQ(record.Vertex(5).y, 2.0);
  EXPECT_EQ(Geometry::FindArc(Geometry::ArcArray(record.poly), record.poly.nArcs, 4), 1);
  EXPECT_EQ(Geometry::FindArc(Geometry::ArcArray(record.poly), record.poly.nArcs, 1), -1);
  EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(&record.poly), NoError);
}

TEST(Polygon2DData, IntegrityCheckRejectsMalformedRecords) {
  {
    PolygonRecord record({{{0, 0}, {1, 0}}}, {});  // two vertices, no arc: encloses nothing
    EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(&record.poly), Geometry::ErrIrregularPolygon);
  }
  {
    PolygonRecord record({{{0, 0}, {1, 0}}}, {{1, 2, 1.0}});  // a lens: two vertices and an arc
    EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(&record.poly), NoError);
  }
  {
    PolygonRecord record({{{0, 0}, {1, 0}, {1, 1}}}, {{1, 3, 1.0}});  // an arc that is no edge
    EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(&record.poly), Geometry::ErrIrregularPolygon);
  }
  {
    PolygonRecord record({{{0, 0}, {1, 0}, {1, 1}}}, {});
    Geometry::ContourEndArray(record.poly)[1] = 2;  // the contour does not end at the last vertex
    EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(&record.poly), Geometry::ErrIrregularPolygon);
    EXPECT_EQ(Geometry::GetPolygon2DDataBoundBox(&record.poly), Geometry::ErrIrregularPolygon);
  }
  {
    PolygonRecord record({{{0, 0}, {1, 0}, {1, NAN}}}, {});
    EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(&record.poly), Geometry::ErrIrregularPolygon);
  }
}

TEST(Polygon2DData, FreeReleasesEverything) {
  const int64_t before = GSRootTesting::LiveBlockCount();
  {
    PolygonRecord record({{{0, 0}, {1, 0}, {1, 1}}}, {});
    const char defaults[4] = {'a', 'b', 'c', 'd'};
    Geometry::FreePolygon2DData(&record.poly);
    Geometry::InitPolygon2DData(&record.poly, 4, 0, 4, defaults, nullptr, defaults);
    EXPECT_EQ(std::memcmp(record.poly.defaultVertexInfo, defaults, 4), 0);
    EXPECT_EQ(record.poly.defaultEdgeInfo, nullptr);
  }
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
}

}  // namespace
