// Hatch outlines made polygons (even-odd, arcs kept, one connected area only) and the outer contour of
// a polygon with holes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PolygonRecords.h"
#include "host/geometry/HatchPolygon.h"
#include "host/gsroot/MemoryManager.h"

namespace {

using Geometry::PolyArcRec;
using Geometry::Polygon2DData;

// Twice the signed area of contour c (1-based), arcs as chords.
double ContourArea(const Polygon2DData& poly, int32_t c) {
  const API_Coord* v = Geometry::VertexArray(poly);
  const int32_t* ends = Geometry::ContourEndArray(poly);
  double area = 0;
  for (int32_t i = ends[c - 1] + 1; i <= ends[c]; ++i) {
    const API_Coord& a = v[i];
    const API_Coord& b = v[i < ends[c] ? i + 1 : ends[c - 1] + 1];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

struct HatchCase {
  std::string name;
  std::vector<API_Coord> coords;
  std::vector<int32_t> ends;
  std::vector<PolyArcRec> arcs;  // 0-based vertices
  bool converts;
  int32_t contours;    // of the polygon made
  double outerArea;    // of its first contour, chords only
  double holesArea;    // of the others, signed
};

TEST(HatchPolygon, OutlinesBecomeOnePolygonOrNone) {
  const std::vector<HatchCase> cases = {
      {"a square", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {4}, {}, true, 1, 12, 0},
      {"a clockwise square turns counter-clockwise", {{0, 0}, {0, 3}, {4, 3}, {4, 0}}, {4}, {}, true, 1, 12, 0},
      {"a frame: a square inside a square is a hole",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {4, 2}, {4, 4}, {2, 4}}, {4, 8}, {}, true, 2, 100, -4},
      {"a half disc of two vertices", {{0, 0}, {2, 0}}, {2}, {{0, 1, M_PI}}, true, 1, 0, 0},
      {"a bow tie covers two areas", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {4}, {}, false, 0, 0, 0},
      {"two squares apart", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 5}, {6, 5}, {6, 6}, {5, 6}}, {4, 8}, {}, false, 0, 0, 0},
      {"two vertices without an arc", {{0, 0}, {2, 0}}, {2}, {}, false, 0, 0, 0},
      {"an arc across two contours", {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}}, {4, 7}, {{3, 4, 1.0}}, false, 0, 0, 0},
      {"no contours", {}, {}, {}, false, 0, 0, 0},
      {"contour ends past the vertices", {{0, 0}, {4, 0}, {4, 3}}, {5}, {}, false, 0, 0, 0},
      {"a vertex at infinity", {{0, 0}, {INFINITY, 0}, {4, 3}}, {3}, {}, false, 0, 0, 0},
  };
  for (const HatchCase& c : cases) {
    Polygon2DData poly{};
    const GSErrCode answer = Geometry::HatchToPolygon2DData(c.coords, c.ends, c.arcs, &poly);
    EXPECT_EQ(answer == NoError, c.converts) << c.name;
    if (!c.converts) {
      EXPECT_EQ(poly.nVertices, 0) << c.name;
      EXPECT_EQ(poly.nContours, 0) << c.name;
    } else {
      EXPECT_EQ(poly.nContours, c.contours) << c.name;
      if (c.outerArea > 0) {
        EXPECT_NEAR(ContourArea(poly, 1), c.outerArea, 1e-9) << c.name;
      }
      double holes = 0;
      for (int32_t k = 2; k <= poly.nContours; ++k)
        holes += ContourArea(poly, k);
      EXPECT_NEAR(holes, c.holesArea, 1e-9) << c.name;
    }
    Geometry::FreePolygon2DData(&poly);
  }
}

// The half disc keeps its arc, with the chord's middle as the centre.
TEST(HatchPolygon, ArcsStayArcs) {
  Polygon2DData poly{};
  ASSERT_EQ(Geometry::HatchToPolygon2DData({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {4}, {{2, 3, M_PI}}, &poly), NoError);
  ASSERT_EQ(poly.nArcs, 1);
  const PolyArcRec arc = Geometry::ArcArray(poly)[1];
  const API_Coord* v = Geometry::VertexArray(poly);
  EXPECT_NEAR(std::fabs(arc.arcAngle), M_PI, 1e-9);
  EXPECT_NEAR((v[arc.begIndex].x + v[arc.endIndex].x) / 2, 1, 1e-9);
  EXPECT_NEAR((v[arc.begIndex].y + v[arc.endIndex].y) / 2, 2, 1e-9);
  Geometry::FreePolygon2DData(&poly);
}

// Removing the holes keeps the outer contour with its own arcs, drops a hole's arc with the hole, and
// leaves a malformed record alone.
TEST(HatchPolygon, RemovingHolesKeepsTheOuterContour) {
  Polygon2DData frame{};
  ASSERT_EQ(Geometry::ContoursToPolygon2DData({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {2, 4}, {4, 4}, {4, 2}},
                                              {4, 8}, {{2, 3, 0.5}, {5, 6, -0.5}}, &frame),
            NoError);
  ASSERT_EQ(frame.nArcs, 2);
  ASSERT_EQ(Geometry::RemovePolygon2DDataHoles(&frame), NoError);
  EXPECT_EQ(frame.nContours, 1);
  EXPECT_EQ(frame.nVertices, 4);
  ASSERT_EQ(frame.nArcs, 1);
  EXPECT_EQ(Geometry::ArcArray(frame)[1].begIndex, 3);
  EXPECT_EQ(Geometry::CheckPolygon2DDataIntegrity(&frame), NoError);
  EXPECT_EQ(Geometry::RemovePolygon2DDataHoles(&frame), NoError);  // nothing left to remove
  EXPECT_EQ(frame.nVertices, 4);
  Geometry::FreePolygon2DData(&frame);

  Polygon2DData empty{};
  Geometry::InitPolygon2DData(&empty);
  EXPECT_EQ(Geometry::RemovePolygon2DDataHoles(&empty), Geometry::ErrIrregularPolygon);
  EXPECT_EQ(Geometry::RemovePolygon2DDataHoles(nullptr), Geometry::ErrIrregularPolygon);
  Geometry::FreePolygon2DData(&empty);
}

}  // namespace
