// One road update (RoadCls::Update) on a terrain of about 10^4 triangles that ten earlier operations (ten
// plateaus, each a cut and a fill body with 60-degree slopes) changed before the road was laid: the
// terrain copy with the earlier operators, the levels measured on it along both densified road edges
// (2 x 161 points), the road's parameters written, and the terrain's contour lines made again. Beside it
// the level path alone (copy, levels, copy deleted), and what a user would otherwise do for the same
// levels: CGAL's constrained Delaunay triangulation of the terrain's points, each edge point located and
// interpolated, and the ten plateaus' bodies applied to it point by point in their order (the
// triangulation built per update, or kept). The counter "deviation" is the largest difference between
// the levels the update wrote and CGAL's.
#include <benchmark/benchmark.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/api/HostOperations.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/project/Project.h"
#include "host/io/IOTesting.h"
#include "terrain/tools/objects/Roads.h"
#include "terrain/tools/TerrainMesh.h"
#include "terrain/shell/CommandManager.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<double, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

constexpr double kSide = 400.0;
constexpr int kPoints = 5000;  // with the four corners about 10^4 triangles
constexpr double kSlope = 1.0471975511965976;  // 60 degrees
constexpr double kWidth = 6.0;

double Ground(double x, double y) { return 100 + 4 * std::sin(x / 37.0) + 3 * std::cos(y / 23.0) + 0.01 * x; }

struct PlateauShape {
  std::vector<API_Coord> outline;  // convex, counter-clockwise
  double level = 0.0;
};

struct Site {
  std::vector<API_Coord3D> corners, points;
  std::vector<PlateauShape> plateaus;
  std::vector<API_Coord> axis;
  API_Element terrain{};
  API_Element result{};
  std::string saved;  // the project once the road stands
};

// The road dialog answered with OK and the road's width.
class RoadDialogOk : public RoadToolUi {
public:
  bool RunRoadDialog(RoadSettings&, bool, bool, bool, RoadDialogResult& result) override {
    result.width = kWidth;
    return true;
  }
};

API_Element Object(int32_t part, double x, double y, const std::function<void(ZR_ParamAccessor&)>& fill) {
  API_Element e{};
  e.header.typeID = APIElem::Object;
  HostElementGetDefaults(&e, nullptr);
  e.header.layer = 1;
  e.object.libInd = part;
  e.object.pos = {x, y};
  API_ElementMemo memo{};
  HostLibPartGetParams(part, nullptr, nullptr, nullptr, &memo.params);
  ZR_ParamAccessor p(memo.params, true, true);
  fill(p);
  HostElementCreate(&e, &memo);
  HostElementMemoFree(&memo);
  return e;
}

// The terrain, the ten plateaus linked to it one step each (cut, then fill), then the road laid by the
// road tool on the terrain as the plateaus left it.
Site& TheSite() {
  static Site site;
  if (!site.saved.empty())
    return site;
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  std::string error, made;
  HostCore::AddLibraryFolder(std::string(SELVO_SOURCE_DIR) + "/resources/terrain/library", error);
  // The contour-line object's own part is saved into the last folder.
  IOTesting::NewTestFolder().ToPath(made);
  HostCore::AddLibraryFolder(made, error);

  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(1.0, kSide - 1.0);
  site.corners = {{0, 0, Ground(0, 0)}, {kSide, 0, Ground(kSide, 0)}, {kSide, kSide, Ground(kSide, kSide)},
                  {0, kSide, Ground(0, kSide)}, {0, 0, Ground(0, 0)}};
  for (int i = 0; i < kPoints; ++i) {
    const double x = at(random), y = at(random);
    site.points.push_back({x, y, Ground(x, y)});
  }
  ZR_List<API_Coord3D> corners;
  for (const API_Coord3D& c : site.corners)
    corners.Insert(c, -1);
  ZR_List<TerrainLevelLine> lines;
  for (const API_Coord3D& p : site.points) {
    TerrainLevelLine line;
    line.Insert(p, -1);
    lines.Insert(line, -1);
  }
  API_Element& mesh = site.terrain;
  mesh.header.typeID = APIElem::Mesh;
  HostElementGetDefaults(&mesh, nullptr);
  mesh.header.layer = 1;
  mesh.mesh.skirtLevel = -80.0;
  API_ElementMemo memo{};
  HostUndoOpen("terrain");
  BuildTerrainMemo(corners, lines, mesh, memo);
  HostElementCreate(&mesh, &memo);
  HostElementMemoFree(&memo);
  WriteTerrainTag(mesh.header);
  HostUndoClose();

  // The road's axis: a wandering line of 20 segments across the site; the plateaus sit on it, every
  // other one above the ground (a cut) or below it (a fill).
  for (int s = 0; s <= 20; ++s) {
    const double t = s / 20.0;
    site.axis.push_back({40 + 320 * t, 60 + 280 * t + 25 * std::sin(7 * t)});
  }
  const int32_t plateauPart = HostCore::FindLibraryPart("GD3_PLATEAU");
  for (int i = 0; i < 10; ++i) {
    const API_Coord c = site.axis[static_cast<std::size_t>(2 * i + 1)];
    PlateauShape shape;
    shape.outline = {{c.x - 9, c.y - 7}, {c.x + 10, c.y - 6}, {c.x + 8, c.y + 8}, {c.x - 8, c.y + 9}};
    shape.level = Ground(c.x, c.y) + (i % 2 == 0 ? -1.5 : 1.5);
    site.plateaus.push_back(shape);
    const API_Coord origin = shape.outline.front();
    auto params = [&](const char* role) {
      return [&, role](ZR_ParamAccessor& p) {
        p.SetString("operatore", role);
        p.SetDouble("livello", shape.level);
        p.SetDouble("slope_angle_cut", kSlope);
        p.SetDouble("slope_angle_fill", kSlope);
        p.ResizeArray("perimetro_base", static_cast<int32_t>(shape.outline.size()), 4, true);
        for (std::size_t k = 0; k < shape.outline.size(); ++k) {
          p.SetArrayDouble("perimetro_base", static_cast<int32_t>(k), 0, shape.outline[k].x - origin.x);
          p.SetArrayDouble("perimetro_base", static_cast<int32_t>(k), 1, shape.outline[k].y - origin.y);
        }
      };
    };
    HostUndoOpen("plateau");
    const API_Element cut = Object(plateauPart, origin.x, origin.y, params("cut"));
    const API_Element fill = Object(plateauPart, origin.x, origin.y, params("fill"));
    HostSolidLinkCreate(&mesh.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 0);
    HostSolidLinkCreate(&mesh.header.guid, &fill.header.guid, HostOps::FourCC("SADD"), 0);
    HostUndoClose();
  }

  // The road: a polyline along the axis made into a road by the road tool.
  API_Element polyline{};
  polyline.header.typeID = APIElem::PolyLine;
  HostElementGetDefaults(&polyline, nullptr);
  polyline.header.layer = 1;
  std::vector<API_Coord> coords{{}};
  coords.insert(coords.end(), site.axis.begin(), site.axis.end());
  std::vector<int32_t> ends{0, static_cast<int32_t>(site.axis.size())};
  API_ElementMemo lineMemo{};
  lineMemo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(static_cast<GSSize>(coords.size() * sizeof(API_Coord)), ALLCLEAR, 0));
  std::copy(coords.begin(), coords.end(), *lineMemo.coords);
  lineMemo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(static_cast<GSSize>(ends.size() * sizeof(int32_t)), ALLCLEAR, 0));
  std::copy(ends.begin(), ends.end(), *lineMemo.pends);
  polyline.polyLine.poly = {static_cast<int32_t>(site.axis.size()), 1, 0};
  HostUndoOpen("axis");
  HostElementCreate(&polyline, &lineMemo);
  HostUndoClose();
  HostElementMemoFree(&lineMemo);
  RoadDialogOk ok;
  CommandManager& manager = TheCommandManager();
  manager.roadSettings.SetDefaults();
  manager.generalSettings.deleteSources = 0;
  RoadCls road(manager, &ok);
  if (road.CreateFromPolyline(polyline, mesh) != 0)
    return site;
  site.result = road.made[2];
  HostCore::ElementDatabase::Instance().CloseAnyStep();
  site.saved = HostCore::SaveProject();
  return site;
}

// The site as saved once the road stood, loaded afresh (without the undo history earlier runs left).
const Site& Loaded() {
  const Site& site = TheSite();
  std::string error;
  HostCore::LoadProject(site.saved, error);
  return site;
}

// The levels the update wrote along the left and the right road edge, in plan coordinates.
std::vector<API_Coord3D> RoadEdges(const API_Element& result) {
  API_Element now{};
  ZR_GetElementByGuid(&now, result.header.guid, APIElem::Object);
  API_ElementMemo memo{};
  ZR_GetElementMemo(&memo, now);
  ZR_ParamAccessor p(memo.params, true, true);
  std::vector<API_Coord3D> out;
  for (const char* name : {"road_SX", "road_DX"}) {
    int32_t rows = 0, columns = 0;
    p.GetDimensions(name, &rows, &columns);
    for (int32_t r = 0; r < rows; ++r)
      out.push_back({p.GetArrayDouble(name, r, 0) + now.object.pos.x, p.GetArrayDouble(name, r, 1) + now.object.pos.y,
                     p.GetArrayDouble(name, r, 2)});
  }
  HostElementMemoFree(&memo);
  return out;
}

// --- What a user would otherwise do -----------------------------------------------------------------

Cdt Triangulation(const Site& site) {
  Cdt cdt;
  for (std::size_t i = 0; i + 1 < site.corners.size(); ++i) {
    const API_Coord3D &a = site.corners[i], &b = site.corners[i + 1];
    Cdt::Vertex_handle va = cdt.insert(Cdt::Point(a.x, a.y)), vb = cdt.insert(Cdt::Point(b.x, b.y));
    va->info() = a.z;
    vb->info() = b.z;
    cdt.insert_constraint(va, vb);
  }
  std::vector<std::pair<Cdt::Point, double>> points;
  for (const API_Coord3D& p : site.points)
    points.push_back({Cdt::Point(p.x, p.y), p.z});
  for (const auto& point : points) {
    Cdt::Vertex_handle v = cdt.insert(point.first);
    v->info() = point.second;
  }
  return cdt;
}

double Interpolate(const Cdt& cdt, Cdt::Face_handle& hint, double x, double y) {
  const Cdt::Point p(x, y);
  hint = cdt.locate(p, hint);
  if (cdt.is_infinite(hint))
    return 0.0;
  const auto& a = hint->vertex(0)->point();
  const auto& b = hint->vertex(1)->point();
  const auto& c = hint->vertex(2)->point();
  const double w0 = CGAL::area(p, b, c), w1 = CGAL::area(a, p, c), w2 = CGAL::area(a, b, p);
  return (w0 * hint->vertex(0)->info() + w1 * hint->vertex(1)->info() + w2 * hint->vertex(2)->info()) / (w0 + w1 + w2);
}

// A plateau's cut lowers the ground to its level widened upward by the slope over the mitred distance
// from its outline; then its fill raises the ground to its level widened downward.
double ThroughPlateaus(const std::vector<PlateauShape>& plateaus, double x, double y, double z) {
  const double rise = std::tan(kSlope);
  for (const PlateauShape& p : plateaus) {
    double distance = -1e300;
    for (std::size_t i = 0; i < p.outline.size(); ++i) {
      const API_Coord& a = p.outline[i];
      const API_Coord& b = p.outline[(i + 1) % p.outline.size()];
      const double l = std::hypot(b.x - a.x, b.y - a.y);
      distance = std::max(distance, ((b.y - a.y) * (x - a.x) - (b.x - a.x) * (y - a.y)) / l);
    }
    const double outside = std::max(distance, 0.0);
    z = std::min(z, p.level + rise * outside);
    z = std::max(z, p.level - rise * outside);
  }
  return z;
}

std::vector<double> CgalLevels(const Cdt& cdt, const Site& site, const std::vector<API_Coord3D>& edges) {
  std::vector<double> z(edges.size());
  Cdt::Face_handle hint;
  for (std::size_t i = 0; i < edges.size(); ++i)
    z[i] = ThroughPlateaus(site.plateaus, edges[i].x, edges[i].y, Interpolate(cdt, hint, edges[i].x, edges[i].y));
  return z;
}

// --- Benchmarks ----------------------------------------------------------------------------------------

void BM_RoadUpdate(benchmark::State& state) {
  const Site& site = Loaded();
  if (site.saved.empty()) {
    state.SkipWithError("the road could not be laid");
    return;
  }
  for (auto _ : state) {
    RoadCls tool(TheCommandManager(), nullptr);
    benchmark::DoNotOptimize(tool.Update(site.result, true));
  }
  const std::vector<API_Coord3D> edges = RoadEdges(site.result);
  const Cdt cdt = Triangulation(site);
  const std::vector<double> z = CgalLevels(cdt, site, edges);
  double deviation = 0.0;
  for (std::size_t i = 0; i < edges.size(); ++i)
    deviation = std::max(deviation, std::fabs(edges[i].z - z[i]));
  state.counters["points"] = static_cast<double>(edges.size());
  state.counters["deviation"] = deviation;
}
BENCHMARK(BM_RoadUpdate)->Unit(benchmark::kMillisecond);

// The level path of the update alone: the copy with the earlier operators, the levels along the road
// edges measured on it, the copy deleted.
void BM_RoadLevelsOnCopy(benchmark::State& state) {
  const Site& site = Loaded();
  if (site.saved.empty()) {
    state.SkipWithError("the road could not be laid");
    return;
  }
  API_Element terrain{};
  ZR_GetElementByGuid(&terrain, site.terrain.header.guid, APIElem::Mesh);
  API_Element result{};
  ZR_GetElementByGuid(&result, site.result.header.guid, APIElem::Object);
  std::vector<API_Coord3D> stored = RoadEdges(site.result);
  for (auto _ : state) {
    RoadCls tool(TheCommandManager(), nullptr);
    HostSolidLinkGetList(&terrain.header.guid, &tool.terrainLinks, &tool.terrainLinkCount);
    tool.CollectTerrainOperators(terrain.header.guid, result.header.guid, API_Guid{}, API_Guid{});
    bool created = false;
    HostUndoOpen("levels");
    if (tool.DuplicateTerrain(terrain, created) && tool.LoadTerrain(tool.terrainCopy, false)) {
      // The edge lines' nodes are every eighth point of the road edges (the axis has no arcs).
      tool.leftEdge.Clear();
      tool.rightEdge.Clear();
      const std::size_t half = stored.size() / 2;
      for (std::size_t i = 0; i < half; i += RoadCls::kStepsPerSegment) {
        tool.leftEdge.Insert(ZR_Coord3DLong{stored[i].x, stored[i].y, stored[i].z, 0}, -1);
        const API_Coord3D& r = stored[half + i];
        tool.rightEdge.Insert(ZR_Coord3DLong{r.x, r.y, r.z, 0}, -1);
      }
      benchmark::DoNotOptimize(tool.BuildRoadEdges());
    }
    if (created)
      ZR_DeleteElement(tool.terrainCopy.header);
    HostUndoClose();
  }
  state.counters["points"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_RoadLevelsOnCopy)->Unit(benchmark::kMillisecond);

void BM_CgalBuildAndLevels(benchmark::State& state) {
  const Site& site = Loaded();
  const std::vector<API_Coord3D> edges = RoadEdges(site.result);
  for (auto _ : state) {
    const Cdt cdt = Triangulation(site);
    benchmark::DoNotOptimize(CgalLevels(cdt, site, edges).data());
  }
  state.counters["points"] = static_cast<double>(edges.size());
}
BENCHMARK(BM_CgalBuildAndLevels)->Unit(benchmark::kMillisecond);

void BM_CgalLevelsOnKeptTriangulation(benchmark::State& state) {
  const Site& site = Loaded();
  const std::vector<API_Coord3D> edges = RoadEdges(site.result);
  const Cdt cdt = Triangulation(site);
  for (auto _ : state)
    benchmark::DoNotOptimize(CgalLevels(cdt, site, edges).data());
  state.counters["points"] = static_cast<double>(edges.size());
}
BENCHMARK(BM_CgalLevelsOnKeptTriangulation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
