// Volumes of terrain meshes under the terrain add-on's plateau and road objects (a cut body subtracted
// with upward extrusion, a fill body added; host/parts/terrain/EarthworkBodies.cpp), as the host's
// element quantities answer them.
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>

#include "tests/host/core/ElementFixture.h"
#include "host/api/APIParameters.h"
#include "host/api/APIQuantities.h"
#include "host/core/HostCore.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/library/Library.h"
#include "host/geometry/Solid3D.h"
#include "tests/support/BodyPlan.h"

namespace {

constexpr double kRight = std::numbers::pi / 2;
constexpr double kSixty = std::numbers::pi / 3;

API_AddParType NumberPar(const char* name, double value) {
  API_AddParType p{};
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.typeID = API_ParT_RealNum;
  p.value.real = value;
  return p;
}

API_AddParType TextPar(const char* name, const std::u16string& value) {
  API_AddParType p{};
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.typeID = API_ParT_CString;
  for (std::size_t i = 0; i < value.size(); ++i)
    p.value.uStr[i] = value[i];
  return p;
}

// Rows of x, y, z and a node code, as the add-on stores an outline.
API_AddParType OutlinePar(const std::vector<API_Coord>& points) {
  API_AddParType p{};
  std::snprintf(p.name, sizeof p.name, "%s", "perimetro_base");
  p.typeID = API_ParT_RealNum;
  p.dim1 = static_cast<int32_t>(points.size());
  p.dim2 = 4;
  p.value.array = BMAllocateHandle(static_cast<GSSize>(points.size() * 4 * sizeof(double)), ALLCLEAR, 0);
  auto* cells = reinterpret_cast<double*>(*p.value.array);
  for (std::size_t i = 0; i < points.size(); ++i) {
    cells[i * 4] = points[i].x;
    cells[i * 4 + 1] = points[i].y;
  }
  return p;
}

struct Plateau {
  std::vector<API_Coord> outline;  // in plan coordinates
  double level = 10.0;
  double slope = kRight;
  // A sloped plateau: its plane rises by this angle towards the direction, through the origin point.
  bool sloped = false;
  double rise = 0.0, direction = 0.0;
  API_Coord origin{};
};

class EarthworkVolumes : public ElementTest {
protected:
  // The terrain add-on's part of that name, its library added to the session when it is not in it yet:
  // an object acts on the mesh with the bodies its part's row of the part table builds.
  static int32_t TerrainPart(const char* name) {
    if (HostCore::FindLibraryPart(name) == 0) {
      std::string error;
      EXPECT_TRUE(HostCore::AddLibraryFolder(std::string(std::getenv("SELVO_SOURCE_DIR")) + "/resources/terrain/library",
                                             error))
          << error;
    }
    return HostCore::FindLibraryPart(name);
  }

  // A mesh over the outline corners with level points, at mesh level 0 and the given skirt depth.
  static API_Element Mesh(const std::vector<API_Coord3D>& corners, const std::vector<API_Coord3D>& points, double skirt) {
    std::vector<API_Coord> plan;
    for (const API_Coord3D& p : corners)
      plan.push_back({p.x, p.y});
    API_ElementMemo memo = PolygonMemo(plan);
    std::vector<double> z{0};
    for (const API_Coord3D& p : corners)
      z.push_back(p.z);
    z.push_back(corners.front().z);
    memo.meshPolyZ = reinterpret_cast<double**>(HandleOf(z));
    std::vector<API_MeshLevelCoord> coords{{}};
    std::vector<int32_t> ends{0};
    for (const API_Coord3D& p : points) {
      coords.push_back({p, 0, 0});
      ends.push_back(static_cast<int32_t>(coords.size()) - 1);
    }
    memo.meshLevelCoords = reinterpret_cast<API_MeshLevelCoord**>(HandleOf(coords));
    memo.meshLevelEnds = reinterpret_cast<int32_t**>(HandleOf(ends));
    API_Element e{};
    e.header.typeID = APIElem::Mesh;
    e.mesh.skirtLevel = skirt;
    API_Element made = Create(e, &memo);
    HostElementMemoFree(&memo);
    return made;
  }

  // One plateau object of the role, placed at the outline's first node with its geometry relative to it.
  static API_Element PlateauObject(const Plateau& plateau, const char16_t* role) {
    const API_Coord at = plateau.outline.front();
    std::vector<API_Coord> local;
    for (const API_Coord& p : plateau.outline)
      local.push_back({p.x - at.x, p.y - at.y});
    std::vector<API_AddParType> pars{OutlinePar(local), TextPar("operatore", role), NumberPar("livello", plateau.level),
                                     NumberPar("slope_angle_cut", plateau.slope),
                                     NumberPar("slope_angle_fill", plateau.slope)};
    if (plateau.sloped) {
      pars.push_back(NumberPar("X_origo", plateau.origin.x - at.x));
      pars.push_back(NumberPar("Y_origo", plateau.origin.y - at.y));
      pars.push_back(NumberPar("slope", plateau.rise));
      pars.push_back(NumberPar("slope_direction", plateau.direction));
    }
    API_ElementMemo memo{};
    memo.params = HandleOf(pars);
    API_Element made =
        Create(Object(at.x, at.y, TerrainPart(plateau.sloped ? "GD3_SLOPED_PLATEAU" : "GD3_PLATEAU")), &memo);
    HostElementMemoFree(&memo);
    return made;
  }

  static double Volume(const API_Element& mesh) {
    API_QuantityPars pars{};
    API_MeshQuantity q{};
    int32_t skins = -1;
    int16_t** numbers = nullptr;
    double** values = nullptr;
    EXPECT_EQ(HostElementGetQuantities(APIElem::Mesh, mesh.header.index, &pars, &q, &skins, &numbers, &values, nullptr,
                                       nullptr),
              NoError);
    return q.volume;
  }

  struct CutFill {
    double cut, fill;
  };

  // Links the cut and then the fill object and measures as the calculation does: the fill's share is
  // what removing it takes away, the cut's what removing it then gives back.
  static CutFill Measure(const API_Element& mesh, const Plateau& plateau) {
    const double untouched = Volume(mesh);
    API_Element cut = PlateauObject(plateau, u"cut");
    API_Element fill = PlateauObject(plateau, u"fill");
    EXPECT_EQ(HostSolidLinkCreate(&mesh.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 0), NoError);
    const double cutOnly = Volume(mesh);
    EXPECT_EQ(HostSolidLinkCreate(&mesh.header.guid, &fill.header.guid, HostOps::FourCC("SADD"), 0), NoError);
    const double both = Volume(mesh);
    return {untouched - cutOnly, both - cutOnly};
  }
};

std::vector<API_Coord3D> Flat(double size, double z) { return {{0, 0, z}, {size, 0, z}, {size, size, z}, {0, size, z}}; }

std::vector<API_Coord> Rectangle(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A mitred frustum over an a x b rectangle, h high, its sides at the angle: the sum of the widening
// rectangles' areas.
double Frustum(double a, double b, double h, double angle) {
  const double t = 1.0 / std::tan(angle);
  return a * b * h + (a + b) * t * h * h + 4.0 * t * t * h * h * h / 3.0;
}

TEST_F(EarthworkVolumes, FlatTerrainGivesPrismAndFrustumVolumes) {
  struct Case {
    const char* name;
    std::vector<API_Coord> outline;
    double level, slope, skirt;
    double cut, fill;
  };
  const std::vector<API_Coord> box = Rectangle(8, 7, 12, 12);  // 4 x 5
  const std::vector<API_Coord> ell{{4, 4}, {12, 4}, {12, 8}, {8, 8}, {8, 14}, {4, 14}};  // area 56
  const Case cases[] = {
      {"cut down by 2", box, 8, kRight, 5, 40, 0},
      {"filled up by 2", box, 12, kRight, 5, 0, 40},
      {"at the surface", box, 10, kRight, 5, 0, 0},
      {"5 below the lowest point, skirt deep enough", box, 5, kRight, 10, 100, 0},
      {"cut with 60 degree slopes", box, 5, kSixty, 10, Frustum(4, 5, 5, kSixty), 0},
      {"fill with 60 degree slopes", box, 12, kSixty, 5, 0, Frustum(4, 5, 2, kSixty)},
      {"an L-shaped outline", ell, 7, kRight, 5, 56 * 3, 0},
  };
  for (const Case& c : cases) {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    API_Element mesh = Mesh(Flat(20, 10), {}, c.skirt);
    ASSERT_NEAR(Volume(mesh), 400 * (10 + c.skirt), 1e-9) << c.name;  // down to the mesh level 0 minus the skirt
    const CutFill v = Measure(mesh, Plateau{c.outline, c.level, c.slope});
    EXPECT_NEAR(v.cut, c.cut, 1e-9 * std::max(1.0, c.cut)) << c.name;
    EXPECT_NEAR(v.fill, c.fill, 1e-9 * std::max(1.0, c.fill)) << c.name;
  }
}

TEST_F(EarthworkVolumes, InclinedTerrainGivesTheExactPrismsAboveAndBelowTheLevel) {
  // z = 10 + 0.1 x; the plateau 2..8 x 5..10 at 10.5 cuts 5 * (integral of 0.1x - 0.5 over 5..8) and
  // fills as much over 2..5.
  std::vector<API_Coord3D> corners{{0, 0, 10}, {20, 0, 12}, {20, 20, 12}, {0, 20, 10}};
  API_Element mesh = Mesh(corners, {}, 5);
  const CutFill v = Measure(mesh, Plateau{Rectangle(2, 5, 8, 10), 10.5, kRight});
  EXPECT_NEAR(v.cut, 2.25, 1e-9);
  EXPECT_NEAR(v.fill, 2.25, 1e-9);
}

TEST_F(EarthworkVolumes, SlopedPlateauFollowsItsPlaneInTheObjectsSystem) {
  // Flat ground at 10; a plateau on the plane rising 0.1 per metre towards +y through (10, 5) at 10:
  // over 8..12 x 5..10 it fills 4 * (integral of 0.1 (y - 5) over 5..10) = 5.
  API_Element mesh = Mesh(Flat(20, 10), {}, 5);
  Plateau plateau{Rectangle(8, 5, 12, 10), 10.0, kRight};
  plateau.sloped = true;
  plateau.rise = std::atan(0.1);
  plateau.direction = kRight;
  plateau.origin = {10, 5};
  const CutFill v = Measure(mesh, plateau);
  EXPECT_NEAR(v.cut, 0.0, 1e-9);
  EXPECT_NEAR(v.fill, 5.0, 1e-9);
}

// --- An independent computation for any terrain ------------------------------------------------------

using Poly = std::vector<API_Coord>;

// The part of a convex polygon where a x + b y + c >= 0.
Poly KeepWhere(const Poly& polygon, double a, double b, double c) {
  Poly out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const API_Coord& p = polygon[i];
    const API_Coord& q = polygon[(i + 1) % polygon.size()];
    const double fp = a * p.x + b * p.y + c, fq = a * q.x + b * q.y + c;
    if (fp >= 0)
      out.push_back(p);
    if ((fp >= 0) != (fq >= 0))
      out.push_back({p.x + fp / (fp - fq) * (q.x - p.x), p.y + fp / (fp - fq) * (q.y - p.y)});
  }
  return out.size() >= 3 ? out : Poly{};
}

// The integral of the linear function a x + b y + c over a convex polygon.
double Integral(const Poly& polygon, double a, double b, double c) {
  double sum = 0;
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
    const API_Coord &p = polygon[0], &q = polygon[i], &r = polygon[i + 1];
    const double area = ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
    const double mx = (p.x + q.x + r.x) / 3, my = (p.y + q.y + r.y) / 3;
    sum += area * (a * mx + b * my + c);
  }
  return sum;
}

struct Lin {
  double a, b, c;
};

// Cut: the integral of max(0, terrain - (level + tan(slope) * mitred distance)); fill: of
// max(0, (level - tan(slope) * mitred distance) - terrain). The widened surface of a convex
// counter-clockwise outline is the highest (cut) or lowest (fill) of the level and one plane per edge.
double Earthwork(const std::vector<std::array<API_Coord3D, 3>>& terrain, const Poly& outline, double level,
                 double slope, bool cut) {
  const double k = (cut ? 1 : -1) * std::tan(slope);
  std::vector<Lin> planes{{0, 0, level}};
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const API_Coord& a = outline[i];
    const API_Coord& b = outline[(i + 1) % outline.size()];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    const double nx = (b.y - a.y) / l, ny = -(b.x - a.x) / l;
    planes.push_back({k * nx, k * ny, level - k * (nx * a.x + ny * a.y)});
  }
  const double s = cut ? 1 : -1;
  double total = 0;
  for (const auto& t : terrain) {
    const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, uz = t[1].z - t[0].z;
    const double vx = t[2].x - t[0].x, vy = t[2].y - t[0].y, vz = t[2].z - t[0].z;
    const double det = ux * vy - uy * vx;
    const Lin g{(uz * vy - uy * vz) / det, (ux * vz - uz * vx) / det, 0};
    const Lin ground{g.a, g.b, t[0].z - g.a * t[0].x - g.b * t[0].y};
    for (std::size_t j = 0; j < planes.size(); ++j) {
      Poly piece{{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
      for (std::size_t m = 0; m < planes.size() && !piece.empty(); ++m)
        if (m != j)
          piece = KeepWhere(piece, s * (planes[j].a - planes[m].a), s * (planes[j].b - planes[m].b),
                            s * (planes[j].c - planes[m].c));
      // Where the ground stands above (cut) or below (fill) this face.
      const Lin d{s * (ground.a - planes[j].a), s * (ground.b - planes[j].b), s * (ground.c - planes[j].c)};
      if (!piece.empty())
        piece = KeepWhere(piece, d.a, d.b, d.c);
      if (!piece.empty())
        total += Integral(piece, d.a, d.b, d.c);
    }
  }
  return total;
}

TEST_F(EarthworkVolumes, RandomTerrainAgreesWithAPlainIntegration) {
  std::mt19937 random(20);
  std::uniform_real_distribution<double> at(1.0, 99.0), height(10.0, 20.0);
  const std::vector<API_Coord3D> corners{{0, 0, 15}, {100, 0, 12}, {100, 100, 18}, {0, 100, 14}};
  std::vector<API_Coord3D> points;
  for (int i = 0; i < 496; ++i)
    points.push_back({at(random), at(random), height(random)});
  API_Element mesh = Mesh(corners, points, 10);
  const Poly outline{{35, 30}, {70, 38}, {66, 65}, {40, 70}, {30, 50}};  // convex, counter-clockwise
  const CutFill v = Measure(mesh, Plateau{outline, 15.0, kSixty});

  Geometry::MeshSurface surface;
  surface.contours = {corners};
  for (const API_Coord3D& p : points)
    surface.levelLines.push_back({p});
  surface.bottom = -10;
  std::vector<std::array<API_Coord3D, 3>> triangles;
  std::string error;
  ASSERT_TRUE(Geometry::MeshSurfaceTriangles(surface, triangles, error)) << error;
  const double cut = Earthwork(triangles, outline, 15.0, kSixty, true);
  const double fill = Earthwork(triangles, outline, 15.0, kSixty, false);
  ASSERT_GT(cut, 100.0);
  ASSERT_GT(fill, 100.0);
  EXPECT_NEAR(v.cut, cut, 1e-6 * cut);
  EXPECT_NEAR(v.fill, fill, 1e-6 * fill);
}

// Four cut faces of a road (two triangles of its band, two slope faces at its end) over a small surface,
// with every number as a road on a surveyed site gave it: the first faces leave a column that is a
// sliver whose corners lie almost on one line, and a later face meets it. What the sliver is cut into
// stays inside it: the body still stands on the surface's plan, and the volume removed is the integral
// of the ground above each face (the faces do not overlap).
TEST_F(EarthworkVolumes, ACutFaceMeetingASliverLeftByEarlierFacesKeepsThePlanArea) {
  Geometry::MeshSurface surface;
  surface.contours = {{{60, 40, 106.8}, {40, 0, 103.064}, {10, 0, 100.799}}};
  surface.levelLines = {{{40, 10, 102.509}}, {{35, 18, 101.2}}, {{30, 14, 101.324}}};
  surface.bottom = 99;
  const std::vector<Geometry::SurfacePiece> faces{
      {{{28.93672648577159, 17.039856040929742},
        {30.87345297154318, 18.699907314448247},
        {36.126547028456812, 15.30009268555175}},
       {0.0048433403974039915, -0.058521594474096071, 102.32251101319815}},
      {{{28.93672648577159, 17.039856040929742},
        {36.126547028456812, 15.30009268555175},
        {34.563273514228406, 13.960143959070258}},
       {0.0078581834192448137, -0.04606232510024906, 102.0229671687721}},
      {{{37.689820542685219, 16.640041412033241},
        {36.126547028456812, 15.30009268555175},
        {38.455312965537821, 12.583199092290576},
        {40.018586479766228, 13.923147818772067}},
       {1.209077926321253, -1.2448931235348262, 76.969267965654936}},
      {{{36.126547028456812, 15.30009268555175},
        {34.563273514228406, 13.960143959070258},
        {36.892039451309415, 11.243250365809084},
        {38.455312965537821, 12.583199092290576}},
       {1.1089735278748281, -1.330696893631762, 81.898499859137985}},
  };
  std::vector<Geometry::SolidOperator> operators;
  for (const Geometry::SurfacePiece& face : faces) {
    Geometry::SolidOperator op;
    op.operation = Geometry::SolidOperation::SubtractUpward;
    op.bottom = surface.bottom;
    op.surface = {face};
    operators.push_back(op);
  }
  std::vector<Geometry::Body3D> bodies;
  std::string error;
  ASSERT_TRUE(Geometry::MeshBodies(surface, operators, bodies, error)) << error;
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NEAR(BodyPlan::AreaAtBottom(bodies[0], surface.bottom), 600.0, 1e-9) << "the surface's triangle, 30 x 40 / 2";

  std::vector<std::array<API_Coord3D, 3>> ground;
  ASSERT_TRUE(Geometry::MeshSurfaceTriangles(surface, ground, error)) << error;
  double removed = 0;
  for (const auto& t : ground) {
    const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, uz = t[1].z - t[0].z;
    const double vx = t[2].x - t[0].x, vy = t[2].y - t[0].y, vz = t[2].z - t[0].z;
    const double det = ux * vy - uy * vx;
    const Lin g{(uz * vy - uy * vz) / det, (ux * vz - uz * vx) / det, 0};
    for (const Geometry::SurfacePiece& face : faces) {
      Poly piece{{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
      // Inside the face (on the left of its edges when they run counter-clockwise), where the ground
      // stands above its plane.
      const double turn = Integral(face.plan, 0, 0, 1) > 0 ? 1.0 : -1.0;
      for (std::size_t i = 0; i < face.plan.size() && !piece.empty(); ++i) {
        const API_Coord& a = face.plan[i];
        const API_Coord& b = face.plan[(i + 1) % face.plan.size()];
        piece = KeepWhere(piece, -turn * (b.y - a.y), turn * (b.x - a.x), turn * ((b.y - a.y) * a.x - (b.x - a.x) * a.y));
      }
      const Lin d{g.a - face.plane.a, g.b - face.plane.b, t[0].z - g.a * t[0].x - g.b * t[0].y - face.plane.c};
      if (!piece.empty())
        piece = KeepWhere(piece, d.a, d.b, d.c);
      if (!piece.empty())
        removed += Integral(piece, d.a, d.b, d.c);
    }
  }
  double untouched = 0, cut = 0;
  ASSERT_TRUE(Geometry::MeshVolume(surface, {}, untouched, error)) << error;
  ASSERT_TRUE(Geometry::MeshVolume(surface, operators, cut, error)) << error;
  ASSERT_GT(removed, 2.0);
  EXPECT_NEAR(untouched - cut, removed, 1e-9);
}

// --- Roads ---------------------------------------------------------------------------------------------

// Rows of x, y and z, as the add-on stores a road's densified edge.
API_AddParType EdgePar(const char* name, const std::vector<API_Coord3D>& points) {
  API_AddParType p{};
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.typeID = API_ParT_RealNum;
  p.dim1 = static_cast<int32_t>(points.size());
  p.dim2 = 3;
  p.value.array = BMAllocateHandle(static_cast<GSSize>(points.size() * 3 * sizeof(double)), ALLCLEAR, 0);
  auto* cells = reinterpret_cast<double*>(*p.value.array);
  for (std::size_t i = 0; i < points.size(); ++i) {
    cells[i * 3] = points[i].x;
    cells[i * 3 + 1] = points[i].y;
    cells[i * 3 + 2] = points[i].z;
  }
  return p;
}

struct Road {
  std::vector<API_Coord3D> left, right;  // plan coordinates; right from the road's end back to its start
  double leftCut = kRight, rightCut = kRight, leftFill = kRight, rightFill = kRight;
};

// A straight road along y = y0 from x0 to x1, of the width, its edges at the level, densified in
// eight steps as the add-on densifies them.
Road StraightRoad(double x0, double x1, double y0, double width, double level) {
  Road road;
  for (int k = 0; k <= 8; ++k) {
    const double x = x0 + (x1 - x0) * k / 8;
    road.left.push_back({x, y0 + width / 2, level});
    road.right.insert(road.right.begin(), API_Coord3D{x, y0 - width / 2, level});
  }
  return road;
}

class RoadVolumes : public EarthworkVolumes {
protected:
  static API_Element RoadObject(const Road& road, const char16_t* role) {
    const API_Coord at{road.left.front().x, road.left.front().y};
    auto local = [&](std::vector<API_Coord3D> points) {
      for (API_Coord3D& p : points)
        p = {p.x - at.x, p.y - at.y, p.z};
      return points;
    };
    std::vector<API_AddParType> pars{EdgePar("road_SX", local(road.left)), EdgePar("road_DX", local(road.right)),
                                     TextPar("operatore", role),           NumberPar("slope_SX_cut", road.leftCut),
                                     NumberPar("slope_DX_cut", road.rightCut), NumberPar("slope_SX_fill", road.leftFill),
                                     NumberPar("slope_DX_fill", road.rightFill)};
    API_ElementMemo memo{};
    memo.params = HandleOf(pars);
    API_Element made = Create(Object(at.x, at.y, TerrainPart("GD3_ROAD")), &memo);
    HostElementMemoFree(&memo);
    return made;
  }
  static CutFill MeasureRoad(const API_Element& mesh, const Road& road) {
    const double untouched = Volume(mesh);
    API_Element cut = RoadObject(road, u"cut");
    API_Element fill = RoadObject(road, u"fill");
    EXPECT_EQ(HostSolidLinkCreate(&mesh.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 0), NoError);
    const double cutOnly = Volume(mesh);
    EXPECT_EQ(HostSolidLinkCreate(&mesh.header.guid, &fill.header.guid, HostOps::FourCC("SADD"), 0), NoError);
    const double both = Volume(mesh);
    return {untouched - cutOnly, both - cutOnly};
  }
};

TEST_F(RoadVolumes, AStraightRoadOnFlatGroundMeasuresItsBandAndSlopes) {
  struct Case {
    const char* name;
    double level, slope;
    double cut, fill;
  };
  // 16 long, 4 wide, on ground at 10: the band alone with walls, else a mitred frustum as a plateau's.
  const Case cases[] = {
      {"1 m below, vertical slopes", 9, kRight, 16 * 4 * 1, 0},
      {"1 m above, vertical slopes", 11, kRight, 0, 16 * 4 * 1},
      {"1 m below, 45 degree slopes", 9, std::numbers::pi / 4, Frustum(16, 4, 1, std::numbers::pi / 4), 0},
      {"2 m above, 60 degree slopes", 12, kSixty, 0, Frustum(16, 4, 2, kSixty)},
  };
  for (const Case& c : cases) {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    API_Element mesh = Mesh(Flat(30, 10), {}, 5);
    Road road = StraightRoad(7, 23, 15, 4, c.level);
    road.leftCut = road.rightCut = road.leftFill = road.rightFill = c.slope;
    const CutFill v = MeasureRoad(mesh, road);
    EXPECT_NEAR(v.cut, c.cut, 1e-9 * std::max(1.0, c.cut)) << c.name;
    EXPECT_NEAR(v.fill, c.fill, 1e-9 * std::max(1.0, c.fill)) << c.name;
  }
}

TEST_F(RoadVolumes, EachSideTakesItsOwnSlope) {
  // Vertical on the left, 45 degrees on the right: one triangular prism of 0.5 x 1 x 1 per metre on the
  // right; the ends (the mean, 67.5 degrees) and their corners come on top, measured against a wall-only
  // right side.
  API_Element mesh = Mesh(Flat(30, 10), {}, 5);
  Road road = StraightRoad(7, 23, 15, 4, 9);
  road.rightCut = std::numbers::pi / 4;
  const double oneSide = MeasureRoad(mesh, road).cut;
  const double t = 1.0 / std::tan(3 * std::numbers::pi / 8);
  const double ends = 2 * (4 * 0.5 * t);  // two end faces over the band's width
  EXPECT_GT(oneSide, 64 + 8 + ends);
  EXPECT_LT(oneSide, 64 + 8 + ends + 2 * 0.5);  // the two corners on the right add less than their squares
}

// The edges of a road round a bend carry node counts of their own: the band is zipped along their
// lengths and measures as the evenly noded band does.
TEST_F(RoadVolumes, EdgesOfUnequalNodeCountsAreZippedAlongTheirLengths) {
  struct Case {
    const char* name;
    std::size_t keepRight;  // nodes of the right edge kept, evenly spread
  } cases[] = {{"9 and 3 nodes", 3}, {"9 and 2 nodes", 2}, {"9 and 5 nodes", 5}};
  for (const Case& c : cases) {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    API_Element mesh = Mesh(Flat(30, 10), {}, 5);
    Road road = StraightRoad(7, 23, 15, 4, 9);
    std::vector<API_Coord3D> right;
    for (std::size_t k = 0; k < c.keepRight; ++k)
      right.push_back(road.right[k * 8 / (c.keepRight - 1)]);
    road.right = right;
    const CutFill v = MeasureRoad(mesh, road);
    EXPECT_NEAR(v.cut, 16 * 4 * 1, 1e-9 * 64) << c.name;
    EXPECT_NEAR(v.fill, 0, 1e-9) << c.name;
    EXPECT_FALSE(HostCore::JournalContains("left out")) << c.name;
  }
}

// An operator whose body cannot be built (a road edge of one point, a slope outside (0, 90] degrees)
// is named in the journal and left out; the plateau beside it still cuts and fills the terrain.
TEST_F(RoadVolumes, AnUnusableOperatorIsLeftOutAndTheOthersStillAct) {
  struct Case {
    const char* name;
    void (*spoil)(Road&);
  } cases[] = {{"a one-point edge", [](Road& r) { r.right.resize(1); }},
               {"a slope past 90 degrees", [](Road& r) { r.leftCut = 2.0; }}};
  for (const Case& c : cases) {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    API_Element mesh = Mesh(Flat(30, 10), {}, 5);
    Road road = StraightRoad(7, 23, 25, 4, 9);
    c.spoil(road);
    API_Element broken = RoadObject(road, u"cut");
    ASSERT_EQ(HostSolidLinkCreate(&mesh.header.guid, &broken.header.guid, HostOps::FourCC("SSUU"), 0), NoError);
    Plateau plateau;
    plateau.outline = Rectangle(5, 5, 15, 10);
    plateau.level = 11;
    const CutFill v = Measure(mesh, plateau);
    EXPECT_NEAR(v.cut, 0.0, 1e-9) << c.name;
    EXPECT_NEAR(v.fill, 10 * 5 * 1, 1e-9 * 50) << c.name;
    EXPECT_TRUE(HostCore::JournalContains("operator \"GD3_ROAD\" " + HostCore::ElementFields::GuidText(broken.header.guid)))
        << c.name;
  }
}

}  // namespace
