// A covering's layout classification: every cell's four footprints (panel, support, two beams) of a
// grid turned by 30 degrees, told whole, cut or outside against an outline of 500 vertices with arcs and
// two holes. Ours (the classification a placed covering runs, on the contours it converts the outline to)
// beside GEOS (the outline as prepared geometry: covers, intersects, then the intersection's area) and
// Boost.Geometry (an R-tree of the outline's edges: footprints no edge comes near are told by a ray's
// crossings, the others by the intersection's area), on the same contours and footprints. Before timing,
// the three are compared cell by cell: the label holds the cells, the footprints that differ and the
// largest difference of a cut panel's area.
//
// Also the panel matrix written into a covering object's parameters, 10^4 and 4 x 10^4 cells: its
// growth shows whether any per-cell write costs more than its own cell.
#include <benchmark/benchmark.h>

#include <geos_c.h>

#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "host/gsroot/MemoryManager.h"
#include "panels/geometry/ClipperContours.h"
#include "panels/layout/FootprintClassification.h"
#include "panels/model/PanelMatrix.h"
#include "tests/common/ParamList.h"
#include "tests/support/GeosContext.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;
using BSegment = bg::model::segment<BPoint>;
using BBox = bg::model::box<BPoint>;

constexpr double kPi = 3.141592653589793;
// The grid layout, the corners computed in MakeScene and the call to ClassifyFootprints all take
// this one angle. If one of them differed, the peers would be judging other rectangles than ours.
constexpr double kAngle = kPi / 6;
constexpr double kPanel = 0.5;
// Goes both into ClassifyFootprints and into Code, so ours and the two libraries drop slivers of a
// panel at the same threshold. A full panel is 0.25, so this is 0.4 percent of it.
constexpr double kMinimumArea = 0.001;

// An outline about (0, 0) reaching about `radius`: 448 wavy vertices, four of its edges arcs, and two
// holes of 24 vertices each, every contour clockwise as a covering's host gives it.
ZR_List<ZR_CoordLong> Outline(double radius) {
  ZR_List<ZR_CoordLong> points;
  const int n = 448;
  std::vector<API_Coord> ring;
  for (int i = 0; i < n; ++i) {
    // The negative sign makes the ring run clockwise; the holes below are traced with the same
    // sign.
    const double t = -2 * kPi * i / n;
    // The two waves together stay within 0.11, so r lies between 0.89 and 1.11 of the radius. With
    // y scaled by 0.8 the outline stays inside the box MakeScene lays cells over, and well clear
    // of both holes.
    const double r = radius * (1 + 0.08 * std::sin(5 * t) + 0.03 * std::sin(17 * t));
    ring.push_back({r * std::cos(t), 0.8 * r * std::sin(t)});
  }
  for (int i = 0; i < n; ++i) {
    points.Insert({ring[i].x, ring[i].y, 15}, -1);
    // True for i = 50, 162, 274 and 386, so the next vertex never wraps round to the first here.
    // Each hit adds a centre and one more point on the circle: 448 + 4 + 2 x 24 gives the 500
    // vertices.
    if (i % 112 == 50) {  // the edge to the next vertex bulges out as an arc
      const API_Coord a = ring[i], b = ring[(i + 1) % n];
      const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, len = std::hypot(b.x - a.x, b.y - a.y);
      const double nx = (b.y - a.y) / len, ny = -(b.x - a.x) / len;  // outward for a clockwise ring
      const API_Coord centre{mx - nx * len, my - ny * len};
      const double r = std::hypot(a.x - centre.x, a.y - centre.y);
      points.Insert({centre.x, centre.y, 900}, -1);
      points.Insert({centre.x + nx * r, centre.y + ny * r, 3015}, -1);
    }
  }
  // A contour ends by repeating its first vertex with status -1. The holes follow in the same
  // list, so this mark is what separates them from the outer ring.
  points.Insert({ring[0].x, ring[0].y, -1}, -1);
  for (const double cx : {-0.4 * radius, 0.35 * radius}) {
    const double hr = 0.12 * radius;
    for (int i = 0; i < 24; ++i) {
      const double t = -2 * kPi * i / 24;
      points.Insert({cx + hr * std::cos(t), 0.1 * radius + hr * std::sin(t), 15}, -1);
    }
    // The vertex at t = 0 again, closing this hole in the same way as the outer ring.
    points.Insert({cx + hr, 0.1 * radius, -1}, -1);
  }
  return points;
}

// The input shared by all three contenders. Contour 0 is the outer ring and the rest are holes.
// Centres and offsets hold one entry per cell for ours, while footprints spells out the same
// rectangles for the libraries: cell k, counted from 1, owns entries 4(k - 1) to 4(k - 1) + 3.
struct Scene {
  ZR_List<Poly2D> contours;
  ZR_List<API_Coord> centres, offsets;
  std::vector<std::vector<API_Coord>> footprints;  // four per cell, corners turned into the plan
  int32_t cells = 0;
};

// Cells of 0.5 m over the outline's box, turned by 30 degrees about the origin (0, 0).
Scene MakeScene(double radius) {
  Scene s;
  // The arcs are turned into contours once, here, and everyone works on the result. Differences in
  // the label therefore can't come from approximating an arc in different ways.
  PointsToPoly2DList(Outline(radius), s.contours, false, 60);
  PanelMatrixLayout layout;
  // The box is wider than the outline, which reaches at most 1.11 of the radius in x and 0.888 in
  // y, so there are cells for the outside case as well as for whole and cut ones.
  ComputePanelMatrixLayout(-1.2 * radius, -radius, 1.2 * radius, radius, 0, 0, kAngle, kPanel, kPanel, layout);
  s.cells = layout.CellCount();
  const double h = kPanel / 2, c = std::cos(kAngle), sn = std::sin(kAngle);
  for (int32_t k = 1; k <= s.cells; ++k) {
    int32_t i = 0, j = 0;
    layout.CellOf(k, i, j);
    // Cell indices count from the grid's origin in the unturned frame. Cell (0, 0) spans 0 to 0.5
    // both ways and has its centre at (0.25, 0.25); the turn comes only when the corners are made.
    const API_Coord centre{i * kPanel + h, j * kPanel + h};
    s.centres.Insert(centre, -1);
    // Shifts the support along the grid's x by 0.1, 0.2 or 0 for k = 1, 2, 3 and so on, so that
    // the offsets take part in the comparison. The support's box below has to repeat the same
    // expression.
    s.offsets.Insert({0.1 * (k % 3), 0.0}, -1);
    // Each row is centre x, centre y, half width and half height, in the unturned grid. The
    // support is a 0.025 square at the cell's lower left corner plus its offset; the beams run
    // along the lower and left sides, 0.48 long. ClassifyFootprints is given only the panel's half
    // sizes, so the support and beam sizes here must match its own for the codes to be comparable.
    const double boxes[4][4] = {{centre.x, centre.y, h, h},
                                {centre.x - h + 0.1 * (k % 3), centre.y - h, 0.0125, 0.0125},
                                {centre.x, centre.y - h, h - 0.01, 0.0125},
                                {centre.x - h, centre.y, 0.0125, h - 0.01}};
    for (const auto& b : boxes) {
      std::vector<API_Coord> corners;
      // The corners go round counter-clockwise, which puts 0 and 2 opposite each other. WithBoost
      // takes the middle of those two as the footprint's middle.
      for (const auto& [dx, dy] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
        const double x = b[0] + dx * b[2], y = b[1] + dy * b[3];
        // Turns the corner about the origin. For cell (0, 0) the panel corner (0.5, 0) becomes
        // about (0.433, 0.25).
        corners.push_back({c * x - sn * y, sn * x + c * y});
      }
      // The order panel, support, beam, beam is relied on later: Ours flattens its codes in this
      // order, and the peers recognise a panel by f % 4 == 0.
      s.footprints.push_back(corners);
    }
  }
  return s;
}

// Runs the classification and flattens its separate code arrays into four codes per cell, in the
// order of Scene::footprints, so the result can be compared index by index with the peers' lists.
// Beams are stored two to a cell, at 2i and 2i + 1.
std::vector<int32_t> Ours(const Scene& s) {
  LayoutCodes codes;
  ClassifyFootprints(s.contours, s.centres, s.offsets, kPanel / 2, kPanel / 2, {0, 0}, kAngle, kMinimumArea, codes);
  std::vector<int32_t> out;
  for (int32_t i = 0; i < s.cells; ++i)
    out.insert(out.end(), {codes.panels[i], codes.supports[i], codes.beams[2 * i], codes.beams[2 * i + 1]});
  return out;
}

// Panels cut to no more than the minimum area count as outside; an area-less touch is outside.
int32_t Code(bool whole, double area, bool panel) {
  if (whole)
    return kFootprintWhole;
  // The minimum applies to panels only. A whole support covers just 0.025 x 0.025 = 0.000625, less
  // than the minimum, so the same test would turn every cut support into an outside one.
  if (area <= 1e-12 || (panel && area <= kMinimumArea))
    return kFootprintOutside;
  return kFootprintCut;
}

// --- GEOS ---------------------------------------------------------------------------------------------
GEOSGeometry* GeosRing(const std::vector<API_Coord>& v) {
  // One coordinate more than there are vertices: the index wraps at the end and repeats the first,
  // because GEOS accepts a linear ring only when it is closed. The vertex list must not be empty,
  // since the wrap divides by its size. The ring takes ownership of the sequence.
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Geos(), static_cast<unsigned>(v.size() + 1), 2);
  for (std::size_t i = 0; i <= v.size(); ++i) {
    const API_Coord& p = v[i % v.size()];
    GEOSCoordSeq_setX_r(Geos(), seq, static_cast<unsigned>(i), p.x);
    GEOSCoordSeq_setY_r(Geos(), seq, static_cast<unsigned>(i), p.y);
  }
  return GEOSGeom_createLinearRing_r(Geos(), seq);
}

// Drops vertices that repeat the one before them, then trailing ones equal to the first. The
// result is an open ring, and its callers close it themselves by wrapping the index.
std::vector<API_Coord> Vertices(const Poly2D& p) {
  std::vector<API_Coord> v;
  for (int32_t i = 0; i < p.count; ++i)
    if (v.empty() || std::hypot(v.back().x - p.vertices[i].x, v.back().y - p.vertices[i].y) > 0)
      v.push_back(p.vertices[i]);
  while (v.size() > 1 && v.front().x == v.back().x && v.front().y == v.back().y)
    v.pop_back();
  return v;
}

// Takes contour 0 as the shell and the others as holes. The polygon takes over the rings, so they
// are not freed here; only the array of pointers remains the vector's.
GeosGeometry GeosOutline(const Scene& s) {
  std::vector<GEOSGeometry*> holes;
  for (int32_t c = 1; c < s.contours.GetCount(); ++c)
    holes.push_back(GeosRing(Vertices(s.contours[c])));
  return GeosGeometry(GEOSGeom_createPolygon_r(Geos(), GeosRing(Vertices(s.contours[0])), holes.data(),
                                               static_cast<unsigned>(holes.size())));
}

// Goes from the cheapest answer to the dearest: covered is whole, not even touching is outside,
// and only the remainder pays for an intersection. The prepared geometry serves the two tests,
// while the intersection needs the plain outline, hence both parameters. If areas is given it gets
// one entry per footprint, which stays 0 for whole and untouched ones.
std::vector<int32_t> WithGeos(const Scene& s, const GEOSGeometry* outline, const GEOSPreparedGeometry* prepared,
                              std::vector<double>* areas) {
  std::vector<int32_t> out;
  out.reserve(s.footprints.size());
  for (std::size_t f = 0; f < s.footprints.size(); ++f) {
    GeosGeometry fp(GEOSGeom_createPolygon_r(Geos(), GeosRing(s.footprints[f]), nullptr, 0));
    double area = 0.0;
    // Compared with 1 because GEOS predicates return 2 on an exception, which would otherwise pass
    // for true. Covers also accepts a footprint that touches the boundary from inside.
    const bool whole = GEOSPreparedCovers_r(Geos(), prepared, fp.get()) == 1;
    if (!whole && GEOSPreparedIntersects_r(Geos(), prepared, fp.get()) == 1) {
      GeosGeometry cut(GEOSIntersection_r(Geos(), outline, fp.get()));
      GEOSArea_r(Geos(), cut.get(), &area);
    }
    out.push_back(Code(whole, area, f % 4 == 0));
    if (areas != nullptr)
      areas->push_back(area);
  }
  return out;
}

// --- Boost.Geometry -------------------------------------------------------------------------------------
struct BoostOutline {
  BPolygon polygon;
  bgi::rtree<BSegment, bgi::quadratic<16>> edges;
  // Largest x of the contours, which tells WithBoost how far a ray must run to pass them all.
  // Starting from 0 is enough because the outline lies about the origin.
  double xMax = 0.0;
};

BoostOutline MakeBoost(const Scene& s) {
  BoostOutline b;
  std::vector<BSegment> segments;
  for (int32_t c = 0; c < s.contours.GetCount(); ++c) {
    const std::vector<API_Coord> v = Vertices(s.contours[c]);
    std::vector<BPoint> ring;
    for (std::size_t i = 0; i <= v.size(); ++i) {
      const API_Coord& p = v[i % v.size()];
      ring.emplace_back(p.x, p.y);
      // Each pass adds a point, and from the second on also the edge leading to it, so the wrapped
      // last pass yields the closing edge too. Edges of holes go into the same tree as those of
      // the outer ring.
      b.xMax = std::max(b.xMax, p.x);
      if (i > 0)
        segments.emplace_back(ring[i - 1], ring[i]);
    }
    if (c == 0)
      b.polygon.outer().assign(ring.begin(), ring.end());
    else
      b.polygon.inners().emplace_back(ring.begin(), ring.end());
  }
  // The polygon type wants its outer ring counter-clockwise and the holes the other way. Without
  // this, contours running otherwise would give areas of the wrong sign.
  bg::correct(b.polygon);
  b.edges = bgi::rtree<BSegment, bgi::quadratic<16>>(segments);
  return b;
}

std::vector<int32_t> WithBoost(const Scene& s, const BoostOutline& b) {
  std::vector<int32_t> out;
  out.reserve(s.footprints.size());
  std::vector<BSegment> near;
  for (std::size_t f = 0; f < s.footprints.size(); ++f) {
    const std::vector<API_Coord>& v = s.footprints[f];
    // An inverted box, so that the first corner expanded into it sets all four limits.
    BBox box(BPoint(HUGE_VAL, HUGE_VAL), BPoint(-HUGE_VAL, -HUGE_VAL));
    for (const API_Coord& p : v)
      bg::expand(box, BPoint(p.x, p.y));
    near.clear();
    // The box is upright while the footprint is turned: a 0.5 panel at 30 degrees has a box about
    // 0.68 wide. It may catch edges that miss the footprint, which costs an intersection but does
    // not change the answer. With no edge in the box, one point speaks for the whole footprint.
    b.edges.query(bgi::intersects(box), std::back_inserter(near));
    if (near.empty()) {
      // Whole inside or outside: the crossings of a ray from the footprint's middle.
      const double mx = (v[0].x + v[2].x) / 2, my = (v[0].y + v[2].y) / 2;
      near.clear();
      b.edges.query(bgi::intersects(BBox(BPoint(mx, my), BPoint(b.xMax + 1, my))), std::back_inserter(near));
      bool inside = false;
      for (const BSegment& e : near) {
        const BPoint& p = e.first;
        const BPoint& q = e.second;
        // One end must be above the ray and the other not, so a vertex lying on it is not counted
        // twice, and a level edge is skipped before the division by its height. Holes need no
        // special case: a point in a hole crosses the hole's edge and the outer one, two in all,
        // and ends up outside.
        if ((p.y() > my) != (q.y() > my) && mx < p.x() + (my - p.y()) * (q.x() - p.x()) / (q.y() - p.y()))
          inside = !inside;
      }
      out.push_back(inside ? kFootprintWhole : kFootprintOutside);
      continue;
    }
    BPolygon fp;
    for (std::size_t i = 0; i <= v.size(); ++i)
      fp.outer().emplace_back(v[i % v.size()].x, v[i % v.size()].y);
    bg::correct(fp);
    std::vector<BPolygon> pieces;
    // A footprint can be split by the outline into several pieces, so their areas are summed.
    bg::intersection(b.polygon, fp, pieces);
    double area = 0.0;
    for (const BPolygon& piece : pieces)
      area += bg::area(piece);
    // There is no covers test here: a footprint is whole when the intersection has its full area
    // to within 1e-9, which allows for rounding in the clipped corners.
    out.push_back(Code(std::fabs(area - bg::area(fp)) <= 1e-9, area, f % 4 == 0));
  }
  return out;
}

// Cells 10^4 and 4 x 10^4: an outline reaching about 30 m and 60 m.
double RadiusFor(int64_t cells) { return cells <= 10000 ? 16.5 : 33.2; }

// std::to_string prints six fixed decimals, so a difference such as 1e-10 would read as zero.
std::string Scientific(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1e", value);
  return text;
}

// Runs ours once more after the timed loop and counts the indices where the codes differ. Both
// lists must hold four codes per cell in the same order.
void Label(benchmark::State& state, const Scene& s, const std::vector<int32_t>& theirs) {
  const std::vector<int32_t> ours = Ours(s);
  int64_t differ = 0;
  for (std::size_t i = 0; i < ours.size(); ++i)
    differ += ours[i] != theirs[i];
  state.SetLabel("cells " + std::to_string(s.cells) + ", footprints differing from ours " + std::to_string(differ));
}

void BM_Ours(benchmark::State& state) {
  const Scene s = MakeScene(RadiusFor(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(Ours(s));
  // Cut panels' areas against GEOS's.
  GeosGeometry outline = GeosOutline(s);
  // The prepared geometry refers to the outline and does not own it, so it is destroyed by hand
  // below while the outline still lives.
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(Geos(), outline.get());
  std::vector<double> areas;
  const std::vector<int32_t> geos = WithGeos(s, outline.get(), prepared, &areas);
  const std::vector<int32_t> ours = Ours(s);
  double worst = 0.0;
  int64_t cut = 0, whole = 0, outside = 0;
  for (int32_t i = 0; i < s.cells; ++i) {
    const int32_t code = ours[static_cast<std::size_t>(4 * i)];
    cut += code == kFootprintCut, whole += code == kFootprintWhole, outside += code == kFootprintOutside;
    if (code != kFootprintCut)
      continue;
    // The classification gives codes only, so each cut panel is clipped again to get its area,
    // outside the timing.
    ZR_List<Poly2D> footprint;
    ZR_List<ZR_CoordLong> corners;
    for (const API_Coord& p : s.footprints[static_cast<std::size_t>(4 * i)])
      corners.Insert({p.x, p.y, 15}, -1);
    corners.Insert({corners[0].x, corners[0].y, -1}, -1);
    PointsToPoly2DList(corners, footprint, false, 60);
    double area = 0.0;
    ClipElementToOutline(s.contours, footprint, &area, false);
    // The clipped area may carry a sign, hence the inner fabs. The GEOS area is 0 where GEOS did
    // not call the panel cut, so a disagreement about the code shows up here as well as in the
    // count.
    worst = std::max(worst, std::fabs(std::fabs(area) - areas[static_cast<std::size_t>(4 * i)]));
  }
  GEOSPreparedGeom_destroy_r(Geos(), prepared);
  int64_t differ = 0;
  for (std::size_t i = 0; i < ours.size(); ++i)
    differ += ours[i] != geos[i];
  state.SetLabel("cells " + std::to_string(s.cells) + " (whole " + std::to_string(whole) + ", cut " +
                 std::to_string(cut) + ", outside " + std::to_string(outside) + "), codes differing from GEOS " +
                 std::to_string(differ) + ", largest cut-area difference " + Scientific(worst));
}

void BM_Geos(benchmark::State& state) {
  const Scene s = MakeScene(RadiusFor(state.range(0)));
  GeosGeometry outline = GeosOutline(s);
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(Geos(), outline.get());
  // Preparing the outline stays outside the loop, and no areas are collected, so only the
  // classification is timed.
  for (auto _ : state)
    benchmark::DoNotOptimize(WithGeos(s, outline.get(), prepared, nullptr));
  Label(state, s, WithGeos(s, outline.get(), prepared, nullptr));
  GEOSPreparedGeom_destroy_r(Geos(), prepared);
}

void BM_Boost(benchmark::State& state) {
  const Scene s = MakeScene(RadiusFor(state.range(0)));
  // The tree and polygon are built once, before the timing, as the prepared outline is for GEOS.
  const BoostOutline b = MakeBoost(s);
  for (auto _ : state)
    benchmark::DoNotOptimize(WithBoost(s, b));
  Label(state, s, WithBoost(s, b));
}

BENCHMARK(BM_Ours)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geos)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Boost)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// --- The panel matrix ------------------------------------------------------------------------------------
void BM_BuildPanelMatrix(benchmark::State& state) {
  // A square outline of side s from the origin: (s / 0.5 + 1)^2 cells, about the asked count.
  const double side = (std::sqrt(static_cast<double>(state.range(0))) - 1) * kPanel;
  int64_t cells = 0;
  for (auto _ : state) {
    // BuildPanelMatrix writes its results into the parameters it reads, so each iteration starts
    // from a fresh set, made with the clock stopped.
    state.PauseTiming();
    param_list::Params params;
    params.Number("enne", 5)
        .Numbers("perimeter_node", 5, 3, {0, 0, 15, 0, side, 15, side, side, 15, side, 0, 15, 0, 0, -1})
        .Numbers("origine", 1, 2, {0, 0})
        .Number("angolo", 0).Number("gap", 0).Number("module_mode", 0).Number("n_different", 0)
        .Number("def_x_size", kPanel).Number("def_y_size", kPanel).Number("doppia_piastrella", 1)
        .Texts("def_panel_name", 1, 2, {u"F_Panel 01", u"F_Panel 02"})
        .Numbers("def_mat", 1, 2, {18, 19})
        .Numbers("attributo_mod_mat", 1, 21, std::vector<double>(21, 0.0))
        .Numbers("attributo_mod_enne", 1, 1, {0}).Texts("attributo_mod_nome", 1, 1, {u""})
        .Numbers("attributo_mat", 1, 1, {0}).Texts("attributo_nome", 1, 1, {u""})
        .Numbers("support_offset", 1, 2, {0, 0}).Numbers("posizione", 1, 2, {0, 0})
        .Numbers("dim_matrice", 1, 2, {0, 0}).Numbers("inizio", 1, 2, {0, 0}).Number("pannelli", 0);
    GSHandle handle = params.Handle();
    state.ResumeTiming();
    benchmark::DoNotOptimize(BuildPanelMatrix(handle));
    state.PauseTiming();
    // Read back from what was written, so the label shows the number of cells really built and not
    // the one asked for.
    cells = static_cast<int64_t>(ZR_ParamAccessor(handle, true, true).GetDouble("pannelli"));
    // The clock has to be running again when the iteration ends, since the next one begins by
    // pausing it.
    state.ResumeTiming();
  }
  state.SetLabel("cells " + std::to_string(cells));
}
// Four times the cells should take about four times as long; a write that walked all cells for
// each cell would push that towards sixteen.
BENCHMARK(BM_BuildPanelMatrix)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
