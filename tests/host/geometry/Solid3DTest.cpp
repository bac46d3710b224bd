#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "host/geometry/Solid3D.h"
#include "tests/support/BodyPlan.h"

namespace {

using Geometry::Body3D;
using Geometry::MeshSurface;
using Geometry::SolidOperation;
using Geometry::SolidOperator;

double Plane(double x, double y) { return 0.1 * x + 0.2 * y + 3; }

API_Coord3D OnPlane(double x, double y) { return {x, y, Plane(x, y)}; }

// The height of the surface at a plan point: the triangle that holds it, interpolated.
double SurfaceAt(const std::vector<std::array<API_Coord3D, 3>>& triangles, double x, double y) {
  for (const auto& t : triangles) {
    auto cross = [&](const API_Coord3D& a, const API_Coord3D& b) {
      return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    const double w0 = cross(t[1], t[2]), w1 = cross(t[2], t[0]), w2 = cross(t[0], t[1]);
    if (w0 >= -1e-12 && w1 >= -1e-12 && w2 >= -1e-12)
      return (w0 * t[0].z + w1 * t[1].z + w2 * t[2].z) / (w0 + w1 + w2);
  }
  return NAN;
}

TEST(Solid3D, SurfaceOfPointsOnAPlaneIsThatPlane) {
  MeshSurface mesh;
  mesh.contours = {{OnPlane(0, 0), OnPlane(30, -2), OnPlane(34, 18), OnPlane(12, 25), OnPlane(-3, 14)}};
  mesh.levelLines = {{OnPlane(10, 8)}, {OnPlane(20, 5), OnPlane(24, 12), OnPlane(15, 16)}};
  mesh.bottom = -4;
  std::vector<std::array<API_Coord3D, 3>> triangles;
  std::string error;
  ASSERT_TRUE(Geometry::MeshSurfaceTriangles(mesh, triangles, error)) << error;
  EXPECT_EQ(triangles.size(), 11u);  // 2n - h - 2 for n = 9 points, h = 5 of them on the hull
  for (double x = 0.5; x < 30; x += 1.7)
    for (double y = 0.5; y < 15; y += 1.3) {
      const double z = SurfaceAt(triangles, x, y);
      if (!std::isnan(z)) {
        EXPECT_NEAR(z, Plane(x, y), 1e-9) << x << " " << y;
      }
    }

  std::vector<Body3D> bodies;
  ASSERT_TRUE(Geometry::MeshBodies(mesh, {}, bodies, error)) << error;
  ASSERT_EQ(bodies.size(), 1u);
  std::set<std::pair<double, double>> tops;
  for (const API_Coord3D& v : bodies[0].vertices) {
    if (v.z == -4)
      continue;
    tops.insert({v.x, v.y});
    EXPECT_EQ(v.z, Plane(v.x, v.y)) << "a vertex of the surface keeps its point's own height";
  }
  EXPECT_EQ(tops.size(), 9u);
  // Closed: every edge is used by exactly two triangles, once in each direction.
  std::multiset<std::pair<int32_t, int32_t>> edges;
  for (const auto& t : bodies[0].triangles)
    for (int i = 0; i < 3; ++i)
      edges.insert({t[static_cast<std::size_t>(i)], t[static_cast<std::size_t>((i + 1) % 3)]});
  for (const auto& e : edges)
    EXPECT_EQ(edges.count({e.second, e.first}), 1u);
}

TEST(Solid3D, LevelLineIsAnEdgeOfTheTriangulation) {
  // A thin diamond whose short diagonal a plain Delaunay triangulation would take, crossed lengthwise
  // by a level line at height 5.
  MeshSurface mesh;
  mesh.contours = {{{0, 0, 0}, {10, -1, 0}, {20, 0, 0}, {10, 1, 0}}};
  mesh.levelLines = {{{1, 0, 5}, {19, 0, 5}}};
  std::vector<std::array<API_Coord3D, 3>> constrained, plain;
  std::string error;
  ASSERT_TRUE(Geometry::MeshSurfaceTriangles(mesh, constrained, error)) << error;
  EXPECT_NEAR(SurfaceAt(constrained, 10, 0), 5.0, 1e-12);
  mesh.levelLines = {{{1, 0, 5}}, {{19, 0, 5}}};
  ASSERT_TRUE(Geometry::MeshSurfaceTriangles(mesh, plain, error)) << error;
  EXPECT_LT(SurfaceAt(plain, 10, 0), 4.0);
}

TEST(Solid3D, CrossingLevelLinesMeetAtAVertexOnBoth) {
  MeshSurface mesh;
  mesh.contours = {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}};
  mesh.levelLines = {{{2, 5, 4}, {8, 5, 4}}, {{5, 2, 4}, {5, 8, 4}}};
  std::vector<std::array<API_Coord3D, 3>> triangles;
  std::string error;
  ASSERT_TRUE(Geometry::MeshSurfaceTriangles(mesh, triangles, error)) << error;
  EXPECT_NEAR(SurfaceAt(triangles, 5, 5), 4.0, 1e-12);
}

std::vector<API_Coord3D> SquareRing(double x0, double y0, double side, double z) {
  return {{x0, y0, z}, {x0 + side, y0, z}, {x0 + side, y0 + side, z}, {x0, y0 + side, z}, {x0, y0, z}};
}

double PlanArea(const std::vector<std::array<API_Coord3D, 3>>& triangles) {
  double area = 0.0;
  for (const auto& t : triangles)
    area += ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x)) / 2.0;
  return area;
}

// A level line constrains the surface but never bounds it: however its lines close, the surface covers
// the outline and nothing beyond it.
TEST(Solid3D, ClosedLevelLinesNeitherPunchHolesNorReachPastTheOutline) {
  struct Case {
    const char* name;
    std::vector<std::vector<API_Coord3D>> lines;
    API_Coord inside;  // a point inside the innermost ring, where the surface has that ring's height
    double level;
  };
  const std::vector<Case> cases{
      {"one ring", {SquareRing(40, 40, 20, 104)}, {50, 50}, 104},
      {"two nested rings", {SquareRing(20, 20, 60, 102), SquareRing(40, 40, 20, 104)}, {50, 50}, 104},
      {"a ring touching the outline", {{{0, 50, 104}, {10, 40, 104}, {20, 50, 104}, {10, 60, 104}, {0, 50, 104}}},
       {10, 50}, 104},
      {"a ring along a stretch of the outline", {SquareRing(40, 0, 20, 104)}, {50, 10}, 104},
      {"a ring reaching past the outline", {SquareRing(90, 40, 20, 104)}, {90, 50}, 104},
      {"a ring round a level point", {SquareRing(40, 40, 20, 104), {{50, 50, 110}}}, {50, 50}, 110},
  };
  for (const Case& c : cases) {
    MeshSurface mesh;
    mesh.contours = {SquareRing(0, 0, 100, 100)};
    mesh.contours[0].pop_back();
    mesh.levelLines = c.lines;
    mesh.bottom = 90;
    std::vector<std::array<API_Coord3D, 3>> triangles;
    std::string error;
    ASSERT_TRUE(Geometry::MeshSurfaceTriangles(mesh, triangles, error)) << c.name << ": " << error;
    EXPECT_NEAR(PlanArea(triangles), 10000.0, 1e-9) << c.name;
    for (const auto& t : triangles)
      for (const API_Coord3D& p : t) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100) << c.name << ": " << p.x << " " << p.y;
      }
    EXPECT_NEAR(SurfaceAt(triangles, c.inside.x, c.inside.y), c.level, 1e-9) << c.name;
    double volume = 0.0;
    ASSERT_TRUE(Geometry::MeshVolume(mesh, {}, volume, error)) << c.name << ": " << error;
    EXPECT_GT(volume, 10000.0 * 10.0) << c.name << ": the ring's inside stands above the outline's height";
  }
}

std::set<double> Heights(const Body3D& body) {
  std::set<double> heights;
  for (const API_Coord3D& v : body.vertices)
    heights.insert(v.z);
  return heights;
}

MeshSurface FlatSquare(double z, double bottom) {
  MeshSurface mesh;
  mesh.contours = {{{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}}};
  mesh.bottom = bottom;
  return mesh;
}

TEST(Solid3D, SubtractionWithDownwardExtrusionKeepsOnlyTheHoles) {
  MeshSurface mesh;
  mesh.contours = {{OnPlane(0, 0), OnPlane(10, 0), OnPlane(10, 10), OnPlane(0, 10)}};
  mesh.bottom = -1;
  SolidOperator slab;
  slab.operation = SolidOperation::SubtractDownward;
  slab.rings = {{{-200, -200}, {-200, 210}, {210, 210}, {210, -200}}, {{2, 2}, {2, 6}, {7, 6}}};
  slab.top = 100;
  slab.bottom = -100;
  std::vector<Body3D> bodies;
  std::string error;
  ASSERT_TRUE(Geometry::MeshBodies(mesh, {slab}, bodies, error)) << error;
  ASSERT_EQ(bodies.size(), 1u);
  std::set<std::pair<double, double>> plan;
  for (const API_Coord3D& v : bodies[0].vertices) {
    plan.insert({v.x, v.y});
    if (v.z != -1) {
      EXPECT_NEAR(v.z, Plane(v.x, v.y), 1e-9);
    }
  }
  for (const auto& corner : std::vector<std::pair<double, double>>{{2, 2}, {2, 6}, {7, 6}})
    EXPECT_EQ(plan.count(corner), 1u);
  for (const auto& [x, y] : plan) {
    EXPECT_GE(x, 2 - 1e-9);
    EXPECT_LE(x, 7 + 1e-9);
    EXPECT_GE(y, 2 - 1e-9);
    EXPECT_LE(y, 6 + 1e-9);
  }

  // A slab below part of the terrain removes it below its top only.
  slab.rings = {{{-1, -1}, {5, -1}, {5, 11}, {-1, 11}}};
  slab.top = 2;
  ASSERT_TRUE(Geometry::MeshBodies(FlatSquare(3, 0), {slab}, bodies, error)) << error;
  EXPECT_EQ(Heights(bodies[0]), (std::set<double>{0, 2, 3}));

  // A slab over the whole plan, its top above everything, leaves nothing.
  slab.rings = {{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}};
  slab.top = 50;
  ASSERT_TRUE(Geometry::MeshBodies(FlatSquare(3, 0), {slab}, bodies, error)) << error;
  EXPECT_TRUE(bodies.empty());
}

// A level read through a cutting outline is read at the outline's corners, so every corner of the hole
// is a vertex of what is left, also one lying inside a stretch where the hole runs along a triangle's
// edge (or a column's edge left by an earlier cut).
TEST(Solid3D, AHolesCornerOnAStretchAlongAnEdgeIsStillAVertex) {
  MeshSurface mesh;
  mesh.contours = {{OnPlane(0, 0), OnPlane(10, 0), OnPlane(10, 10), OnPlane(0, 10)}};
  mesh.levelLines = {{OnPlane(5, 5)}};  // edges from every corner to the middle
  mesh.bottom = -1;
  SolidOperator slab;
  slab.operation = SolidOperation::SubtractDownward;
  slab.top = 100;
  slab.bottom = -100;
  const std::vector<API_Coord> box{{-200, -200}, {-200, 210}, {210, 210}, {210, -200}};
  struct Case {
    const char* what;
    std::vector<API_Coord> hole;
    std::vector<API_Coord> corners;
  } cases[] = {
      {"along the diagonal", {{1, 1}, {3, 1}, {3, 3}, {2, 2}}, {{2, 2}}},
      {"along the outline", {{3, 0}, {4, 0}, {6, 0}, {6, 2}, {3, 2}}, {{4, 0}}},
      {"several on one stretch", {{1, 1}, {4, 1}, {4, 4}, {3, 3}, {2.5, 2.5}, {2, 2}}, {{3, 3}, {2.5, 2.5}, {2, 2}}},
  };
  for (const Case& c : cases) {
    slab.rings = {box, c.hole};
    // The same hole through a terrain already cut along the hole's edges by a first slab.
    SolidOperator earlier = slab;
    earlier.rings = {box, {{0, 0}, {9.5, 0}, {9.5, 9.5}}};
    for (const std::vector<SolidOperator>& ops : {std::vector<SolidOperator>{slab}, std::vector<SolidOperator>{earlier, slab}}) {
      std::vector<Body3D> bodies;
      std::string error;
      ASSERT_TRUE(Geometry::MeshBodies(mesh, ops, bodies, error)) << error;
      ASSERT_EQ(bodies.size(), 1u) << c.what;
      for (const API_Coord& corner : c.corners) {
        bool top = false;
        for (const API_Coord3D& v : bodies[0].vertices)
          top = top || (v.x == corner.x && v.y == corner.y && std::fabs(v.z - Plane(v.x, v.y)) < 1e-9);
        EXPECT_TRUE(top) << c.what << " " << corner.x << " " << corner.y << " after " << ops.size();
      }
    }
  }
}

// A level-reading cut as the host makes it (a prism removing everything below its top outside a road's
// outline, which is its hole) after the cut and fill faces of two plateaus, with every number as a site
// with ten plateaus gave them: the faces leave a column that is a sliver of rounding, and general
// clipping answered its part outside the prism with the whole outline, so the road read levels hundreds
// of metres above the ground. The body must stand on the outline alone, no higher than its faces.
TEST(Solid3D, ASliverColumnUnderAPrismWithAHoleAddsNothing) {
  MeshSurface mesh;
  mesh.contours = {{{0, 0, 103}, {400, 0, 103.06808107693278}, {400, 400, 100.40500302343843}, {0, 400, 100.33692194650564}}};
  mesh.bottom = 80;
  auto Faces = [](SolidOperation operation, std::vector<Geometry::SurfacePiece> pieces) {
    SolidOperator op;
    op.operation = operation;
    op.bottom = 80;
    op.surface = std::move(pieces);
    return op;
  };
  std::vector<SolidOperator> operators;
  operators.push_back(Faces(SolidOperation::SubtractUpward, {{{{200.21270468948595, 184.013508223286}, {207.0, 190.73437157337085}, {208.00000000000003, 206.73437157337082}, {202.0539380378517, 213.47324179713888}},
        {-1.7286777745574868, 0.10804236090984293, 437.13595633299127}}}));
  operators.push_back(Faces(SolidOperation::SubtractUpward, {{{{335.0, 327.96609633732}, {353.99999999999994, 328.96609633732}, {351.99999999999994, 342.96609633732004}, {336.0, 343.96609633732}},
        {0.0, 0.0, 104.20727339266028}},
       {{{358.4320177065244, 325.3218952800026}, {355.38742511339524, 346.634043431907}, {351.99999999999994, 342.96609633732004}, {353.99999999999994, 328.9660963373199}},
        {1.714642819948224, 0.24494897427831774, -583.3561927391797}},
       {{{355.38742511339524, 346.634043431907}, {332.3769701190592, 348.072196869053}, {335.99999999999994, 343.96609633732}, {351.9999999999999, 342.96609633732}},
        {0.10804236090984293, 1.7286777745574868, -526.7015058126715}}}));
  operators.push_back(Faces(SolidOperation::Add, {{{{368.9760758095993, 316.6521041753605}, {368.9760758095993, 322.95934546357455}, {364.22665709060834, 356.205276496511}, {352.0000000000001, 342.96609633732004}, {354.0000000000001, 328.96609633732}},
        {-1.714642819948224, -0.24494897427831774, 791.7707395245004}},
       {{{364.22665709060834, 356.205276496511}, {322.92294515733477, 358.7867584923406}, {336.0, 343.96609633732004}, {352.00000000000006, 342.96609633732004}},
        {-0.10804236090984293, -1.7286777745574868, 735.1160525979919}}}));
  double highest = 103.06808107693278;
  for (const SolidOperator& op : operators)
    for (const Geometry::SurfacePiece& piece : op.surface)
      for (const API_Coord& c : piece.plan)
        highest = std::max(highest, piece.plane.At(c.x, c.y));
  const std::vector<API_Coord> outline{
      {37.552498709808546, 61.734859485523586}, {53.57193744669521, 84.33472841083912},
      {69.63321632198526, 105.95019527023572}, {85.74479569725186, 125.66687995519882},
      {101.9180363284651, 142.80107653318584}, {118.1587394417226, 156.9745466526219},
      {134.45077787496604, 168.15555420848742}, {150.74261272575188, 176.6719921368952},
      {166.95893788750104, 183.18952193742837}, {183.03622484754715, 188.63079436068975},
      {198.95134644126745, 194.04253300894501}, {214.7297009737768, 200.45638705327843},
      {230.43620240249874, 208.77713600688344}, {246.1457437950251, 219.6935960227456},
      {261.90816264690926, 233.59386354443274}, {277.73811441577135, 250.50020551325107},
      {293.62920821429077, 270.0578676612068}, {309.5700933997586, 291.5833386712194},
      {325.5525430005489, 314.15527021634693}, {341.5738769632684, 336.7310809268595},
      {357.59495643166525, 358.21792050871414}, {362.4050435683351, 354.6314094272251},
      {346.42612303673985, 333.20111174779134}, {330.44745699909953, 310.6854248073739},
      {314.4299066002123, 288.06392058525347}, {298.3707917857194, 266.37880044519034},
      {282.2618855842289, 246.55306981541995}, {266.0918373530888, 229.28350582434894},
      {249.85425620497531, 214.96421105209305}, {233.56379759749464, 203.64407537243312},
      {217.27029902623184, 195.01235609346745}, {201.04865355873122, 188.41830560657417},
      {184.96377515192702, 182.9488432707745}, {169.04106211248964, 177.55988557036326},
      {153.25738727425068, 171.2162429698314}, {137.54922212503283, 163.00491412395596},
      {121.84126055828058, 152.22475069107736}, {106.08196367153275, 138.47140996623494},
      {90.25520430274996, 121.70428132450414}, {74.36678367801326, 102.26068909164687},
      {58.42806255330465, 80.81016196193332}, {42.44750129019146, 58.26514051447642}};
  SolidOperator cut;
  cut.operation = SolidOperation::SubtractDownward;
  cut.bottom = 93.733737086648802;
  cut.top = 110.913957419982;
  cut.rings = {{{-200, -200}, {-200, 600}, {600, 600}, {600, -200}}, outline};
  operators.push_back(cut);
  std::vector<Body3D> bodies;
  std::string error;
  ASSERT_TRUE(Geometry::MeshBodies(mesh, operators, bodies, error)) << error;
  ASSERT_EQ(bodies.size(), 1u);
  double area = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const API_Coord& a = outline[i];
    const API_Coord& b = outline[(i + 1) % outline.size()];
    area += (a.x * b.y - b.x * a.y) / 2;
  }
  // General clipping of the other columns loses a few square centimetres at most.
  EXPECT_NEAR(BodyPlan::AreaAtBottom(bodies[0], 80), std::fabs(area), 1e-3);
  for (const API_Coord3D& v : bodies[0].vertices)
    EXPECT_LE(v.z, highest + 1e-9) << v.x << " " << v.y;
}

// A band like a road's outline: corners on the surface's vertices and a stretch along its triangles'
// edges, straight runs densified into many corners (some at coordinates that are not exact in binary).
std::vector<API_Coord> Band() {
  std::vector<API_Coord> band;
  auto run = [&](API_Coord from, API_Coord to, int steps) {
    for (int k = 0; k < steps; ++k)
      band.push_back({from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps});
  };
  run({10, 30}, {40, 30}, 12);
  run({40, 30}, {70, 60}, 7);
  run({70, 60}, {95, 60}, 5);
  run({95, 66}, {68, 66}, 9);
  run({68, 66}, {38, 36}, 7);
  run({38, 36}, {10, 36}, 4);
  return band;
}

double AreaOf(const std::vector<API_Coord>& ring) {
  double area = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const API_Coord& a = ring[i];
    const API_Coord& b = ring[(i + 1) % ring.size()];
    area += (a.x * b.y - b.x * a.y) / 2;
  }
  return std::fabs(area);
}

const std::vector<API_Coord> kFarBox{{-200, -200}, {-200, 600}, {600, 600}, {600, -200}};

// A level-reading cut (everything below the prism's top outside the outline goes) leaves the body on the
// outline exactly, every corner of the outline a vertex at the surface's height.
SolidOperator LevelReadingCut(const std::vector<API_Coord>& outline) {
  SolidOperator cut;
  cut.operation = SolidOperation::SubtractDownward;
  cut.rings = {kFarBox, outline};
  cut.top = 50;
  cut.bottom = -50;
  return cut;
}

void ExpectCutExactlyAlong(const MeshSurface& mesh, const std::vector<API_Coord>& outline) {
  std::vector<std::array<API_Coord3D, 3>> surface;
  std::string error;
  ASSERT_TRUE(Geometry::MeshSurfaceTriangles(mesh, surface, error)) << error;
  std::vector<Body3D> bodies;
  ASSERT_TRUE(Geometry::MeshBodies(mesh, {LevelReadingCut(outline)}, bodies, error)) << error;
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NEAR(BodyPlan::AreaAtBottom(bodies[0], mesh.bottom), AreaOf(outline), 1e-9);
  for (const API_Coord& corner : outline) {
    double top = -1;
    for (const API_Coord3D& v : bodies[0].vertices)
      if (v.x == corner.x && v.y == corner.y)
        top = std::max(top, v.z);
    EXPECT_NEAR(top, SurfaceAt(surface, corner.x, corner.y), 1e-9) << corner.x << " " << corner.y;
  }
}

// A prism with a many-cornered outline over an uneven surface of many triangles: what it leaves is cut
// exactly along the outline, whether the outline is a hole of the prism, the prism itself, or cuts a
// dented slab.
TEST(Solid3D, AManyCorneredOutlineCutsExactlyAlongItsEdges) {
  MeshSurface mesh;
  auto height = [](double x, double y) { return 10 + 2 * std::sin(x / 13) + 1.5 * std::cos(y / 11); };
  mesh.contours = {{{0, 0, height(0, 0)}, {100, 0, height(100, 0)}, {100, 100, height(100, 100)}, {0, 100, height(0, 100)}}};
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j)
      mesh.levelLines.push_back({{10.0 * i, 10.0 * j, height(10.0 * i, 10.0 * j)}});
  mesh.bottom = 0;
  const std::vector<API_Coord> band = Band();
  const double area = AreaOf(band);
  ExpectCutExactlyAlong(mesh, band);
  std::string error;

  // The band itself as a prism between 2 and 5 takes its own volume out of the terrain.
  SolidOperator through;
  through.operation = SolidOperation::Subtract;
  through.rings = {band};
  through.bottom = 2;
  through.top = 5;
  double whole = 0, left = 0;
  ASSERT_TRUE(Geometry::MeshVolume(mesh, {}, whole, error)) << error;
  ASSERT_TRUE(Geometry::MeshVolume(mesh, {through}, left, error)) << error;
  EXPECT_NEAR(whole - left, 3 * area, 1e-8);

  // A dented slab (the band lies wholly on it) keeps the band alone.
  std::vector<Body3D> bodies;
  const std::vector<API_Coord> dented{{0, 0}, {100, 0}, {100, 100}, {30, 100}, {30, 70}, {0, 70}};
  ASSERT_TRUE(Geometry::PrismBodies({dented}, 0, 1, {LevelReadingCut(band)}, bodies, error)) << error;
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NEAR(BodyPlan::AreaAtBottom(bodies[0], 0), area, 1e-9);
}

// Few large triangles under a finely drawn outline: each of them meets thousands of its edges.
TEST(Solid3D, AFinelyDrawnOutlineOverLargeTrianglesCutsExactlyAlongItsEdges) {
  MeshSurface mesh;
  mesh.contours = {{{0, 0, 10}, {400, 0, 11}, {400, 400, 12}, {0, 400, 13}}};
  mesh.bottom = 0;
  std::vector<API_Coord> road;
  constexpr int kSide = 2000;
  for (int k = 0; k < kSide; ++k) {
    const double x = 5 + 390.0 * k / kSide;
    road.push_back({x, 200 + 50 * std::sin(x / 40)});
  }
  for (int k = kSide - 1; k >= 0; --k) {
    const double x = 5 + 390.0 * k / kSide;
    road.push_back({x, 206 + 50 * std::sin(x / 40)});
  }
  ExpectCutExactlyAlong(mesh, road);
}

TEST(Solid3D, PlainSubtractionRemovesTheSlabsOwnVolume) {
  struct Case {
    const char* name;
    double bottom, top;
    std::set<double> heights;
  } cases[] = {
      {"through the middle", 4, 6, {0, 4, 6, 10}},
      {"above the terrain", 12, 15, {0, 10}},
      {"below the bottom", -5, -2, {0, 10}},
      {"from inside through the top", 7, 20, {0, 7, 10}},
  };
  for (const Case& c : cases) {
    SolidOperator slab;
    slab.operation = SolidOperation::Subtract;
    slab.rings = {{{5, -1}, {11, -1}, {11, 11}, {5, 11}}};
    slab.bottom = c.bottom;
    slab.top = c.top;
    std::vector<Body3D> bodies;
    std::string error;
    ASSERT_TRUE(Geometry::MeshBodies(FlatSquare(10, 0), {slab}, bodies, error)) << error;
    ASSERT_EQ(bodies.size(), 1u) << c.name;
    EXPECT_EQ(Heights(bodies[0]), c.heights) << c.name;
    for (const API_Coord3D& v : bodies[0].vertices)
      if (v.z != 0 && v.z != 10) {
        EXPECT_GE(v.x, 5.0) << c.name << ": the cut stays inside the slab's plan";
      }
  }
}

TEST(Solid3D, SurfaceBelowTheSkirtsBottomLeavesNoInvertedBody) {
  MeshSurface mesh;
  mesh.contours = {{{0, 0, -2}, {10, 0, 2}, {10, 10, 2}, {0, 10, -2}}};
  mesh.bottom = 0;
  std::vector<Body3D> bodies;
  std::string error;
  ASSERT_TRUE(Geometry::MeshBodies(mesh, {}, bodies, error)) << error;
  ASSERT_EQ(bodies.size(), 1u);
  for (const API_Coord3D& v : bodies[0].vertices) {
    EXPECT_GE(v.z, 0.0);
    EXPECT_GE(v.x, 5.0 - 1e-9);
  }
}

// A level-reading cut (a rectangle past the whole terrain, its holes the outline read) is answered from
// the columns near its holes only: the body is exactly the one the same region gives when its rectangle
// has one more corner on an edge, which every column is cut by in full. Rows of teeth as a spot-height
// map reads them, over a surface of random points, alone and after an upward cut by a sloping face.
TEST(Solid3D, ALevelReadingCutGivesTheBodyOfTheWholeCut) {
  MeshSurface mesh;
  mesh.contours = {{{0, 0, 5}, {100, 0, 6}, {100, 100, 9}, {0, 100, 7}}};
  uint32_t seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) / 65536u % 10000u / 100.0; };
  for (int i = 0; i < 400; ++i) {
    const double x = 0.5 + next() * 0.99, y = 0.5 + next() * 0.99;
    mesh.levelLines.push_back({{x, y, 5 + 0.03 * x + 0.02 * y + 0.5 * std::sin(x / 7.0)}});
  }
  mesh.bottom = -10;
  SolidOperator face;
  face.operation = SolidOperation::SubtractUpward;
  face.surface = {{{{20, 20}, {60, 25}, {40, 70}}, {0.01, -0.02, 7.0}}};
  for (double row : {3.0, 37.5, 81.25}) {
    std::vector<API_Coord> teeth;
    for (double x = 2; x < 98; x += 4.5) {
      teeth.push_back({x, row});
      teeth.push_back({x + 1.0, row - 1.0});
    }
    teeth.push_back({teeth.back().x, row + 1.0});
    teeth.push_back({2 - 1.0, row + 1.0});
    std::reverse(teeth.begin(), teeth.end());
    SolidOperator cut;
    cut.operation = SolidOperation::SubtractDownward;
    cut.rings = {{{-200, -200}, {-200, 300}, {300, 300}, {300, -200}}, teeth};
    cut.top = 50;
    cut.bottom = -60;
    SolidOperator whole = cut;
    whole.rings[0].insert(whole.rings[0].begin() + 1, API_Coord{-200, 50});
    for (bool faceFirst : {false, true}) {
      std::vector<SolidOperator> fast{cut}, general{whole};
      if (faceFirst) {
        fast.insert(fast.begin(), face);
        general.insert(general.begin(), face);
      }
      std::vector<Body3D> read, expected;
      std::string error;
      ASSERT_TRUE(Geometry::MeshBodies(mesh, fast, read, error)) << error;
      ASSERT_TRUE(Geometry::MeshBodies(mesh, general, expected, error)) << error;
      ASSERT_EQ(read.size(), 1u) << row;
      ASSERT_EQ(expected.size(), 1u) << row;
      ASSERT_EQ(read[0].vertices.size(), expected[0].vertices.size()) << row << " " << faceFirst;
      for (std::size_t i = 0; i < read[0].vertices.size(); ++i) {
        const API_Coord3D &a = read[0].vertices[i], &b = expected[0].vertices[i];
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << row << " vertex " << i;
      }
      EXPECT_EQ(read[0].triangles, expected[0].triangles) << row << " " << faceFirst;
    }
  }
}

TEST(Solid3D, RefusesWhatCannotBeBuilt) {
  std::vector<Body3D> bodies;
  std::string error;
  MeshSurface line;
  line.contours = {{{0, 0, 0}, {1, 1, 0}}};
  EXPECT_FALSE(Geometry::MeshBodies(line, {}, bodies, error));
  MeshSurface nan = FlatSquare(1, 0);
  nan.contours[0][1].z = NAN;
  EXPECT_FALSE(Geometry::MeshBodies(nan, {}, bodies, error));
  SolidOperator bowTie;
  bowTie.rings = {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}};
  bowTie.top = 1;
  EXPECT_FALSE(Geometry::MeshBodies(FlatSquare(1, 0), {bowTie}, bodies, error));
  EXPECT_NE(error.find("operator"), std::string::npos);
}

}  // namespace
