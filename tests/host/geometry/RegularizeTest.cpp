#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "PolygonRecords.h"
#include "host/geometry/Regularize.h"
#include "host/gsroot/MemoryManager.h"

namespace {

using Geometry::PolyArcRec;
using Geometry::Polygon2DData;
using polygon_records::Area;
using polygon_records::Record;

TEST(Regularize, ACrossingContourBecomesSimplePolygonsAndArcsStayArcs) {
  // A bow tie: two triangles, each counter-clockwise.
  Polygon2DData bow = Record({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {});
  std::vector<Polygon2DData> parts;
  ASSERT_EQ(Geometry::RegularizePolygon2DData(bow, parts, true, 1), NoError);
  ASSERT_EQ(parts.size(), 2u);
  for (Polygon2DData& part : parts) {
    EXPECT_NEAR(Area(part), 1.0, 1e-9);
    Geometry::FreePolygon2DData(&part);
  }
  Geometry::FreePolygon2DData(&bow);

  // A square whose top edge is a half circle bulging up: one polygon, the arc kept with its centre.
  Polygon2DData bulge = Record({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{3, 4, M_PI}});
  ASSERT_EQ(Geometry::RegularizePolygon2DData(bulge, parts, true, 1), NoError);
  ASSERT_EQ(parts.size(), 1u);
  ASSERT_EQ(parts[0].nArcs, 1);
  const PolyArcRec arc = Geometry::ArcArray(parts[0])[1];
  const API_Coord* v = Geometry::VertexArray(parts[0]);
  EXPECT_NEAR(std::fabs(arc.arcAngle), M_PI, 1e-9);
  const API_Coord& from = v[arc.begIndex];
  const API_Coord& to = v[arc.endIndex];
  EXPECT_NEAR((from.x + to.x) / 2, 1, 1e-9);  // the chord's middle is the centre of a half circle
  EXPECT_NEAR((from.y + to.y) / 2, 2, 1e-9);
  Geometry::FreePolygon2DData(&parts[0]);
  Geometry::FreePolygon2DData(&bulge);

  Polygon2DData line = Record({{0, 0}, {1, 1}}, {});
  EXPECT_NE(Geometry::RegularizePolygon2DData(line, parts, true, 1), NoError);
  EXPECT_TRUE(parts.empty());
  Geometry::FreePolygon2DData(&line);
}

}  // namespace
