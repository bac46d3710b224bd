// The boolean operations on random polygon pairs with holes, shared edges and collinear overlaps on a
// small grid, seeded so that every run sees the same pairs: against GEOS where the inputs are unions of
// valid pieces, and against an exact strip-by-strip integration where contours repeat or cross
// themselves, which no library's overlay accepts.
//
// Other references were tried and dropped, each confirmed wrong by sampling: Clipper 6 (libpolyclipping)
// loses or doubles whole grid cells where edges of one input coincide under the even-odd rule, and its
// exclusive or miscounts coinciding edges of the two inputs; Boost.Geometry 1.74 keeps only about seven
// digits of an area (it rescales to integers) and loses whole pieces without rescaling; GEOS, fed
// self-crossing contours as exclusive ors of triangles or as polygonized faces, lost faces.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PolygonTestSupport.h"
#include "common/geometry/ZR_PolygonClip.h"

namespace {

using polygon_test::CheckPolygonSet;
using polygon_test::MakePolygon;
using polygon_test::ResultArea;

using Ring = std::vector<API_Coord>;
using Contours = std::vector<Ring>;

// One valid piece of an input: an outer ring and holes strictly inside it. An input of several pieces
// is read by the even-odd rule, which makes it the exclusive or of its pieces.
struct Piece {
  Ring outer;
  std::vector<Ring> holes;
};
using Pieces = std::vector<Piece>;

// A small deterministic generator (the standard distributions differ between libraries).
class Random {
public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

private:
  uint64_t state_;
};

// Grid coordinates, either exact or scaled by a factor that binary doubles cannot hold exactly.
struct Grid {
  double scale;
  API_Coord At(int x, int y) const { return {x * scale, y * scale}; }
};

Ring GridRect(const Grid& g, int x0, int y0, int x1, int y1) {
  return {g.At(x0, y0), g.At(x1, y0), g.At(x1, y1), g.At(x0, y1)};
}

// A star-shaped ring around a centre: grid points at rising angles (rounding to the grid can make it
// touch or cross itself).
Ring RandomStar(Random& r, const Grid& g, int cx, int cy, int radius) {
  const int n = r.Int(3, 9);
  Ring points;
  for (int i = 0; i < n; ++i) {
    const double angle = (i + 0.1 + 0.8 * (r.Int(0, 100) / 100.0)) * 6.283185307179586 / n;
    const double reach = r.Int(radius / 3 + 1, radius);
    points.push_back(g.At(cx + static_cast<int>(std::lround(reach * std::cos(angle))),
                          cy + static_cast<int>(std::lround(reach * std::sin(angle)))));
  }
  return points;
}

// Random grid points in random order: a contour that may cross itself.
Ring RandomTangle(Random& r, const Grid& g) {
  Ring points;
  for (int i = r.Int(3, 8); i > 0; --i)
    points.push_back(g.At(r.Int(0, 10), r.Int(0, 10)));
  return points;
}

std::string Describe(const Contours& contours) {
  std::string text;
  for (const Ring& ring : contours) {
    text += "[";
    for (const API_Coord& p : ring) {
      char point[64];
      std::snprintf(point, sizeof point, "(%.17g,%.17g)", p.x, p.y);
      text += point;
    }
    text += "]";
  }
  return text;
}

// ---------------------------------------------------------------------------------------------------
// GEOS.

GEOSContextHandle_t Geos() {
  static GEOSContextHandle_t context = GEOS_init_r();
  return context;
}

struct GeometryDeleter {
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(Geos(), g); }
};
using Geometry = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

GEOSGeometry* ToGeosRing(const Ring& ring) {
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(Geos(), static_cast<unsigned>(ring.size() + 1), 2);
  for (std::size_t i = 0; i <= ring.size(); ++i) {
    const API_Coord& p = ring[i % ring.size()];
    GEOSCoordSeq_setXY_r(Geos(), sequence, static_cast<unsigned>(i), p.x, p.y);
  }
  return GEOSGeom_createLinearRing_r(Geos(), sequence);
}

Geometry ToGeos(const Piece& piece) {
  std::vector<GEOSGeometry*> holes;
  for (const Ring& hole : piece.holes)
    holes.push_back(ToGeosRing(hole));
  return Geometry(GEOSGeom_createPolygon_r(Geos(), ToGeosRing(piece.outer), holes.data(),
                                           static_cast<unsigned>(holes.size())));
}

double Area(const Geometry& g) {
  double area = -1.0;
  if (g != nullptr)
    GEOSArea_r(Geos(), g.get(), &area);
  return area;
}

bool Valid(const Piece& piece) {
  const Geometry polygon = ToGeos(piece);
  return GEOSisValid_r(Geos(), polygon.get()) == 1 && Area(polygon) > 0.0;
}

Geometry ToGeos(const Pieces& pieces) {
  Geometry region(GEOSGeom_createEmptyPolygon_r(Geos()));
  for (const Piece& piece : pieces)
    region.reset(GEOSSymDifference_r(Geos(), region.get(), ToGeos(piece).get()));
  return region;
}

double GeosArea(const Pieces& subject, const Pieces& clip, int32_t operation) {
  const Geometry s = ToGeos(subject);
  const Geometry c = ToGeos(clip);
  switch (operation) {
    case ZR_ClipDifference:
      return Area(Geometry(GEOSDifference_r(Geos(), s.get(), c.get())));
    case ZR_ClipIntersection:
      return Area(Geometry(GEOSIntersection_r(Geos(), s.get(), c.get())));
    case ZR_ClipExclusiveOr:
      return Area(Geometry(GEOSSymDifference_r(Geos(), s.get(), c.get())));
    default:
      return Area(Geometry(GEOSUnion_r(Geos(), s.get(), c.get())));
  }
}

Piece RandomPiece(Random& r, const Grid& g) {
  for (;;) {
    Piece piece;
    switch (r.Int(0, 3)) {
      case 0: {  // a rectangle on a coarse grid: shared edges and collinear overlaps abound
        const int x0 = r.Int(0, 7), y0 = r.Int(0, 7);
        piece.outer = GridRect(g, x0, y0, r.Int(x0 + 1, 8), r.Int(y0 + 1, 8));
        break;
      }
      case 1: {  // a frame: a rectangle with a rectangular hole
        const int x0 = r.Int(0, 3), y0 = r.Int(0, 3);
        const int x1 = r.Int(x0 + 4, 10), y1 = r.Int(y0 + 4, 10);
        piece.outer = GridRect(g, x0, y0, x1, y1);
        piece.holes.push_back(GridRect(g, x0 + 1, y0 + 1, r.Int(x0 + 2, x1 - 1), r.Int(y0 + 2, y1 - 1)));
        break;
      }
      case 2:  // a star
        piece.outer = RandomStar(r, g, r.Int(4, 6), r.Int(4, 6), r.Int(3, 5));
        break;
      default: {  // a square with a star-shaped hole
        const int cx = r.Int(4, 6), cy = r.Int(4, 6);
        piece.outer = GridRect(g, cx - 5, cy - 5, cx + 5, cy + 5);
        piece.holes.push_back(RandomStar(r, g, cx, cy, 4));
        break;
      }
    }
    if (Valid(piece))
      return piece;
  }
}

Pieces RandomPieces(Random& r, const Grid& g) {
  Pieces pieces;
  if (r.Int(0, 4) == 0) {
    // Two frames side by side, sharing their middle edge.
    pieces.push_back({GridRect(g, 0, 0, 5, 6), {GridRect(g, 1, 1, 3, r.Int(2, 5))}});
    pieces.push_back({GridRect(g, 5, 0, 10, 6), {GridRect(g, r.Int(6, 7), 2, 9, 5)}});
    return pieces;
  }
  for (int i = r.Int(1, 3); i > 0; --i)
    pieces.push_back(RandomPiece(r, g));
  return pieces;
}

Contours ContoursOf(const Pieces& pieces) {
  Contours contours;
  for (const Piece& piece : pieces) {
    contours.push_back(piece.outer);
    contours.insert(contours.end(), piece.holes.begin(), piece.holes.end());
  }
  return contours;
}

// ---------------------------------------------------------------------------------------------------
// Strip integration: between consecutive x of every end point and crossing no two edges cross, so each
// vertical strip is cut by its edges into trapezoids, each inside or outside each input by the even-odd
// rule counted from below.

struct TaggedEdge {
  API_Coord a, b;  // a.x < b.x
  int input;       // 0 subject, 1 clip
};

double StripArea(const Contours& subject, const Contours& clip, int32_t operation) {
  std::vector<TaggedEdge> edges;
  std::vector<double> xs;
  for (int input = 0; input < 2; ++input) {
    for (const Ring& ring : input == 0 ? subject : clip) {
      for (std::size_t i = 0; i < ring.size(); ++i) {
        API_Coord a = ring[i];
        API_Coord b = ring[(i + 1) % ring.size()];
        xs.push_back(a.x);
        if (a.x == b.x)
          continue;  // vertical edges bound strips but cut none
        if (a.x > b.x)
          std::swap(a, b);
        edges.push_back({a, b, input});
      }
    }
  }
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const TaggedEdge& e = edges[i];
      const TaggedEdge& f = edges[j];
      const double d = (e.b.x - e.a.x) * (f.b.y - f.a.y) - (e.b.y - e.a.y) * (f.b.x - f.a.x);
      if (d == 0.0)
        continue;
      const double t = ((f.a.x - e.a.x) * (f.b.y - f.a.y) - (f.a.y - e.a.y) * (f.b.x - f.a.x)) / d;
      const double u = ((f.a.x - e.a.x) * (e.b.y - e.a.y) - (f.a.y - e.a.y) * (e.b.x - e.a.x)) / d;
      if (t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0)
        xs.push_back(e.a.x + t * (e.b.x - e.a.x));
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

  struct Cut {
    double mid, left, right;
    int input;
  };
  double area = 0.0;
  std::vector<Cut> cuts;
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
    const double x0 = xs[k], x1 = xs[k + 1], xm = (x0 + x1) / 2;
    cuts.clear();
    for (const TaggedEdge& e : edges) {
      if (e.a.x > x0 || e.b.x < x1)
        continue;
      auto yAt = [&e](double x) { return e.a.y + (e.b.y - e.a.y) * (x - e.a.x) / (e.b.x - e.a.x); };
      cuts.push_back({yAt(xm), yAt(x0), yAt(x1), e.input});
    }
    std::sort(cuts.begin(), cuts.end(), [](const Cut& p, const Cut& q) { return p.mid < q.mid; });
    bool in[2] = {false, false};
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
      in[cuts[c].input] = !in[cuts[c].input];
      const bool kept = operation == ZR_ClipDifference     ? in[0] && !in[1]
                        : operation == ZR_ClipIntersection ? in[0] && in[1]
                        : operation == ZR_ClipExclusiveOr  ? in[0] != in[1]
                                                           : in[0] || in[1];
      if (kept)
        area += ((cuts[c + 1].left - cuts[c].left) + (cuts[c + 1].right - cuts[c].right)) / 2 * (x1 - x0);
    }
  }
  return area;
}

Contours RandomContours(Random& r, const Grid& g) {
  Contours contours = ContoursOf(RandomPieces(r, g));
  switch (r.Int(0, 2)) {
    case 0:
      contours.push_back(RandomTangle(r, g));
      break;
    case 1:  // a contour given twice: the two cancel
      contours.push_back(RandomStar(r, g, r.Int(3, 7), r.Int(3, 7), 3));
      contours.push_back(contours.back());
      break;
    default:
      contours.push_back(RandomTangle(r, g));
      contours.push_back(RandomTangle(r, g));
      break;
  }
  return contours;
}

// ---------------------------------------------------------------------------------------------------

// No polygon of the result covers a point of another: their vertices and edge midpoints lie outside
// every other polygon or on its boundary (crossing edges are CheckPolygonSet's).
std::string CheckNoOverlap(const ZR_List<ZR_HPoly>& result) {
  auto strictlyInside = [](const ZR_HPoly& polygon, const API_Coord& p) {
    int32_t edge = 0;
    if (polygon[0].LocatePoint(p, edge, 1e-9) != 1)
      return false;
    for (int32_t h = 1; h < polygon.GetCount(); ++h)
      if (polygon[h].LocatePoint(p, edge, 1e-9) >= 0)
        return false;
    return true;
  };
  for (int32_t a = 0; a < result.GetCount(); ++a) {
    for (int32_t b = 0; b < result.GetCount(); ++b) {
      if (a == b)
        continue;
      for (int32_t c = 0; c < result[a].GetCount(); ++c) {
        const ZR_Poly& contour = result[a][c];
        const int32_t n = contour.GetNodeCount();
        for (int32_t i = 0; i < n; ++i) {
          const API_Coord& p = contour.nodes[i];
          const API_Coord& q = contour.nodes[(i + 1) % n];
          if (strictlyInside(result[b], p) || strictlyInside(result[b], {(p.x + q.x) / 2, (p.y + q.y) / 2}))
            return "polygon " + std::to_string(a) + " overlaps polygon " + std::to_string(b);
        }
      }
    }
  }
  return "";
}

bool AreasAgree(double ours, double reference) {
  return std::fabs(ours - reference) <= 1e-9 * std::max(std::fabs(reference), 1.0);
}

int PairsPerGrid() {
  const char* wanted = std::getenv("SELVO_CLIP_PAIRS");  // more pairs when hunting faults by hand
  return wanted != nullptr ? std::atoi(wanted) : 150;
}

// Runs the four operations on one pair and compares with the reference areas.
template <typename Reference>
void CheckPair(const Contours& subject, const Contours& clip, const std::string& label, Reference reference) {
  static const char* const kNames[] = {"difference", "intersection", "exclusive or", "union"};
  const ZR_HPoly subjectPolygon = MakePolygon(subject);
  const ZR_HPoly clipPolygon = MakePolygon(clip);
  for (int32_t operation = 0; operation <= 3; ++operation) {
    ZR_List<ZR_HPoly> result;
    subjectPolygon.Clip(operation, clipPolygon, result);
    const double ours = ResultArea(result);
    const double expected = reference(operation);
    const std::string what = std::string(kNames[operation]) + " of " + label + "\n subject " +
                             Describe(subject) + "\n clip " + Describe(clip);
    EXPECT_TRUE(AreasAgree(ours, expected)) << what << "\n ours " << ours << " reference " << expected;
    EXPECT_EQ(CheckPolygonSet(result), "") << what;
    EXPECT_EQ(CheckNoOverlap(result), "") << what;
  }
}

void RunGeosPairs(uint64_t seed, const Grid& grid) {
  Random random(seed);
  for (int pair = 0; pair < PairsPerGrid(); ++pair) {
    const Pieces subject = RandomPieces(random, grid);
    const Pieces clip = RandomPieces(random, grid);
    CheckPair(ContoursOf(subject), ContoursOf(clip), "pair " + std::to_string(pair),
              [&](int32_t operation) { return GeosArea(subject, clip, operation); });
  }
}

void RunStripPairs(uint64_t seed, const Grid& grid) {
  Random random(seed);
  for (int pair = 0; pair < PairsPerGrid(); ++pair) {
    const Contours subject = RandomContours(random, grid);
    const Contours clip = RandomContours(random, grid);
    CheckPair(subject, clip, "pair " + std::to_string(pair),
              [&](int32_t operation) { return StripArea(subject, clip, operation); });
  }
}

TEST(PolygonClipDifferential, ExactGridAgainstGeos) { RunGeosPairs(20240611, Grid{1.0}); }

TEST(PolygonClipDifferential, InexactGridAgainstGeos) { RunGeosPairs(77, Grid{0.37}); }

TEST(PolygonClipDifferential, SelfCrossingAndRepeatedContoursAgainstStripIntegration) {
  RunStripPairs(4242, Grid{1.0});
  RunStripPairs(4343, Grid{0.37});
}

TEST(PolygonClipDifferential, StripIntegrationAgreesWithGeos) {
  // The strip reference itself, checked against GEOS where both apply.
  Random random(99);
  for (int pair = 0; pair < 50; ++pair) {
    const Pieces subject = RandomPieces(random, Grid{0.37});
    const Pieces clip = RandomPieces(random, Grid{0.37});
    for (int32_t operation = 0; operation <= 3; ++operation)
      EXPECT_TRUE(AreasAgree(StripArea(ContoursOf(subject), ContoursOf(clip), operation),
                             GeosArea(subject, clip, operation)))
          << "pair " << pair << " operation " << operation;
  }
}

}  // namespace
