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
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PolygonTestSupport.h"
#include "common/geometry/clipping/ZR_PolygonClip.h"
#include "tests/support/GeosContext.h"
#include "tests/support/SplitMix.h"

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
class Random : public SplitMix {
public:
  using SplitMix::SplitMix;
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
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

using Geometry = GeosGeometry;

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
// every other polygon or on its boundary, within `onBoundary` (crossing edges are CheckPolygonSet's).
std::string CheckNoOverlap(const ZR_List<ZR_HPoly>& result, double onBoundary = 1e-9) {
  auto strictlyInside = [onBoundary](const ZR_HPoly& polygon, const API_Coord& p) {
    int32_t edge = 0;
    if (polygon[0].LocatePoint(p, edge, onBoundary) != 1)
      return false;
    for (int32_t h = 1; h < polygon.GetCount(); ++h)
      if (polygon[h].LocatePoint(p, edge, onBoundary) >= 0)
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

// The result as GEOS reads it: one multipolygon of every polygon, outer contour first. Answers an empty
// text when GEOS finds it valid, else its reason.
std::string GeosValidity(const ZR_List<ZR_HPoly>& result) {
  std::vector<GEOSGeometry*> polygons;
  for (int32_t p = 0; p < result.GetCount(); ++p) {
    std::vector<Ring> rings;
    for (int32_t c = 0; c < result[p].GetCount(); ++c) {
      Ring ring;
      for (int32_t i = 0; i < result[p][c].GetNodeCount(); ++i)
        ring.push_back(result[p][c].nodes[i]);
      if (ring.size() < 3)
        return "polygon " + std::to_string(p) + " has a contour of fewer than 3 nodes";
      rings.push_back(ring);
    }
    if (rings.empty())
      return "polygon " + std::to_string(p) + " has no contour";
    polygons.push_back(ToGeos(Piece{rings[0], std::vector<Ring>(rings.begin() + 1, rings.end())}).release());
  }
  const Geometry set(GEOSGeom_createCollection_r(Geos(), GEOS_MULTIPOLYGON, polygons.data(),
                                                 static_cast<unsigned>(polygons.size())));
  char* reason = GEOSisValidReason_r(Geos(), set.get());
  std::string text = reason != nullptr ? reason : "no answer";
  GEOSFree_r(Geos(), reason);
  return text == "Valid Geometry" ? "" : text;
}

Contours ContoursOfResult(const ZR_List<ZR_HPoly>& result) {
  Contours contours;
  for (int32_t p = 0; p < result.GetCount(); ++p) {
    for (int32_t c = 0; c < result[p].GetCount(); ++c) {
      Ring ring;
      for (int32_t i = 0; i < result[p][c].GetNodeCount(); ++i)
        ring.push_back(result[p][c].nodes[i]);
      contours.push_back(ring);
    }
  }
  return contours;
}

bool AreasAgree(double ours, double reference) {
  return std::fabs(ours - reference) <= 1e-9 * std::max(std::fabs(reference), 1.0);
}

int PairsPerGrid() {
  const char* wanted = std::getenv("SELVO_CLIP_PAIRS");  // more pairs when hunting faults by hand
  return wanted != nullptr ? std::atoi(wanted) : 150;
}

double BoxArea(const Contours& a, const Contours& b) {
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (const Contours* contours : {&a, &b})
    for (const Ring& ring : *contours)
      for (const API_Coord& p : ring) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
  return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0;
}

// Runs the four operations on one pair and compares with the reference areas. Every result must be a
// valid set by our own check and by GEOS's, and read as outer contours minus holes it must cover what
// the even-odd reading of all its contours covers. `tolerance` < 0: 1e-9 of the larger of the reference
// and 1. `onBoundary`: how near a boundary a point counts as on it, for our own checks (pairs with
// slivers thinner than 1e-9 need rounding's width there).
template <typename Reference>
void CheckPair(const Contours& subject, const Contours& clip, const std::string& label, Reference reference,
               double tolerance = -1.0, double onBoundary = 1e-9) {
  static const char* const kNames[] = {"difference", "intersection", "exclusive or", "union"};
  const ZR_HPoly subjectPolygon = MakePolygon(subject);
  const ZR_HPoly clipPolygon = MakePolygon(clip);
  for (int32_t operation = 0; operation <= 3; ++operation) {
    ZR_List<ZR_HPoly> result;
    subjectPolygon.Clip(operation, clipPolygon, result);
    const double ours = ResultArea(result);
    const double expected = reference(operation);
    const double allowed = tolerance >= 0.0 ? tolerance : 1e-9 * std::max(std::fabs(expected), 1.0);
    const std::string what = std::string(kNames[operation]) + " of " + label + "\n subject " +
                             Describe(subject) + "\n clip " + Describe(clip);
    EXPECT_LE(std::fabs(ours - expected), allowed) << what << "\n ours " << ours << " reference " << expected;
    EXPECT_EQ(CheckPolygonSet(result, onBoundary), "") << what;
    EXPECT_EQ(CheckNoOverlap(result, onBoundary), "") << what;
    EXPECT_EQ(GeosValidity(result), "") << what << "\n result " << Describe(ContoursOfResult(result));
    const double evenOdd = StripArea(ContoursOfResult(result), {}, ZR_ClipUnion);
    EXPECT_LE(std::fabs(ours - evenOdd), std::max(allowed, 1e-9 * std::fabs(evenOdd)))
        << what << "\n outer minus holes " << ours << ", even-odd " << evenOdd;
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

// A square with a triangular hole that touches the outer contour at a corner or along an edge.
Contours TouchingHole(Random& r, const Grid& g) {
  Contours contours{GridRect(g, 1, 1, 9, 9)};
  switch (r.Int(0, 2)) {
    case 0:
      contours.push_back({g.At(1, 1), g.At(r.Int(3, 6), 2), g.At(2, r.Int(3, 6))});
      break;
    case 1:
      contours.push_back({g.At(1, r.Int(3, 6)), g.At(4, 2), g.At(5, 7)});
      break;
    default:
      contours.push_back({g.At(3, 1), g.At(7, 1), g.At(5, r.Int(3, 7))});
      break;
  }
  return contours;
}

Contours Moved(const Contours& contours, double dx, double dy, bool mirrored = false) {
  Contours moved = contours;
  for (Ring& ring : moved)
    for (API_Coord& p : ring)
      p = {(mirrored ? 10.0 - p.x : p.x) + dx, p.y + dy};
  return moved;
}

TEST(PolygonClipDifferential, FarFromTheOriginShiftedMirroredAndIdenticalCopies) {
  // Pairs whose rounding is hard: far from the origin (as survey coordinates are), a clip that is the
  // subject moved by 1e-13 to 1e-7 of its coordinates, mirrored or identical, holes touching their outer
  // contour, self-crossing and repeated contours. The reference integrates the same coordinates moved
  // back to the origin, which is exact.
  Random random(31337);
  const int pairs = PairsPerGrid() * 14;
  for (int pair = 0; pair < pairs; ++pair) {
    const Grid grid{pair % 2 == 0 ? 1.0 : 0.37};
    const double offset = random.Int(0, 1) == 0 ? 0.0 : 1e6 * (1 + random.Int(0, 9) / 10.0);
    const Contours base = pair % 5 == 4 ? TouchingHole(random, grid) : RandomContours(random, grid);
    Contours clip;
    std::string kind;
    switch (pair % 5) {
      case 0:
        kind = "random";
        clip = RandomContours(random, grid);
        break;
      case 1: {
        const double shift = std::pow(10.0, -random.Int(7, 13)) * std::max(offset, 10.0);
        kind = "shifted by " + std::to_string(shift);
        clip = Moved(base, shift, shift * 0.75);
        break;
      }
      case 2:
        kind = "mirrored";
        clip = Moved(base, 0.0, 0.0, true);
        break;
      case 3:
        kind = "identical";
        clip = base;
        break;
      default:
        kind = "touching hole";
        clip = RandomContours(random, grid);
        break;
    }
    const Contours subject = Moved(base, offset, offset);
    clip = Moved(clip, offset, offset);
    const Contours subjectBack = Moved(subject, -offset, -offset);
    const Contours clipBack = Moved(clip, -offset, -offset);
    CheckPair(subject, clip, "pair " + std::to_string(pair) + " (" + kind + ")",
              [&](int32_t operation) { return StripArea(subjectBack, clipBack, operation); },
              1e-9 * BoxArea(subjectBack, clipBack), 8 * DBL_EPSILON * (offset + 10.0));
  }
}

// An x-monotone band whose lower and upper edges are random walks on the grid.
Ring Band(Random& r, const Grid& g, int columns) {
  Ring lower, upper;
  int y = 0;
  for (int x = 0; x <= columns; ++x) {
    y += r.Int(-2, 2);
    lower.push_back(g.At(x, y));
    upper.push_back(g.At(x, y + r.Int(1, 6)));
  }
  lower.insert(lower.end(), upper.rbegin(), upper.rend());
  return lower;
}

// A comb of `teeth` teeth one unit wide and apart, standing `height` high on a spine one unit high;
// transposed, its teeth lie flat.
Ring Comb(const Grid& g, int teeth, int height, bool transposed) {
  auto at = [&](int x, int y) { return transposed ? g.At(y, x) : g.At(x, y); };
  Ring points{at(0, 0), at(2 * teeth - 1, 0)};
  for (int i = teeth - 1; i >= 0; --i) {
    points.push_back(at(2 * i + 1, height));
    points.push_back(at(2 * i, height));
    if (i > 0) {
      points.push_back(at(2 * i, 1));
      points.push_back(at(2 * i - 1, 1));
    }
  }
  return points;
}

TEST(PolygonClipDifferential, WideOutlinesWhereMostEdgesPassEachBoundary) {
  // Many edges cross every scanbeam and nothing happens to most of them at a boundary: random-walk
  // bands over each other, upright teeth crossed by flat ones (long horizontal edges spanning many
  // edges), and a comb against itself moved by a tooth (long coinciding edges), near the origin and at
  // survey coordinates. The reference integrates the same coordinates moved back to the origin.
  Random random(8080);
  const Grid grid{0.37};
  struct Case {
    std::string name;
    Contours subject, clip;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 4; ++i)
    cases.push_back({"bands " + std::to_string(i), {Band(random, grid, 150)}, Moved({Band(random, grid, 150)}, 0.0, 1.5)});
  cases.push_back({"upright and flat teeth", {Comb(grid, 30, 40, false)}, Moved({Comb(grid, 20, 60, true)}, -3.0, 0.6)});
  cases.push_back({"teeth moved by one tooth", {Comb(grid, 30, 40, false)}, Moved({Comb(grid, 30, 40, false)}, 0.74, 0.0)});
  cases.push_back({"teeth moved up", {Comb(grid, 30, 40, false)}, Moved({Comb(grid, 30, 40, false)}, 0.0, 0.37)});
  for (const double offset : {0.0, 1.3e6}) {
    for (const Case& c : cases) {
      const Contours subject = Moved(c.subject, offset, offset);
      const Contours clip = Moved(c.clip, offset, offset);
      CheckPair(subject, clip, c.name + " at " + std::to_string(offset),
                [&](int32_t operation) { return StripArea(c.subject, c.clip, operation); },
                1e-9 * BoxArea(c.subject, c.clip), 8 * DBL_EPSILON * (offset + 100.0));
    }
  }
}

TEST(PolygonClipDifferential, SmoothOutlinesOfManyVertices) {
  // Outlines as drawn in a plan: many vertices on smooth curves, whose heights rise and fall in a few
  // long runs each, overlapping with their centres apart, near the origin and at survey coordinates.
  auto smooth = [](double cx, double cy, int n, double phase) {
    Ring ring;
    for (int i = 0; i < n; ++i) {
      const double angle = 6.283185307179586 * i / n;
      const double radius = 20.0 + 3.0 * std::sin(3.0 * angle + phase);
      ring.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return ring;
  };
  const Contours subject{smooth(0.0, 0.0, 700, 0.3)};
  const Contours clip{smooth(6.0, 4.0, 900, 1.1), smooth(5.0, 3.0, 300, 2.0)};
  for (const double offset : {0.0, 1.3e6}) {
    CheckPair(Moved(subject, offset, offset), Moved(clip, offset, offset), "smooth at " + std::to_string(offset),
              [&](int32_t operation) { return StripArea(subject, clip, operation); }, 1e-9 * BoxArea(subject, clip),
              8 * DBL_EPSILON * (offset + 100.0));
  }
}

// A star of n vertices at uneven angles and radii: no two heights alike, nothing on a grid.
Ring UnevenStar(Random& r, double cx, double cy, int n, double radius) {
  Ring ring;
  for (int i = 0; i < n; ++i) {
    const double angle = (i + 0.8 * r.Unit()) * 6.283185307179586 / n;
    const double reach = radius * (0.8 + 0.2 * r.Unit());
    ring.push_back({cx + reach * std::cos(angle), cy + reach * std::sin(angle)});
  }
  return ring;
}

TEST(PolygonClipDifferential, UnevenOutlinesMeetingWhereTheyCross) {
  // Uneven stars crossing each other many times: the pieces of their exclusive or meet only at crossing
  // points, where the result must be split. In every other pair one vertex of the second lies on an edge
  // of the first (within rounding), so the pieces also meet there. Near the origin and at survey
  // coordinates.
  Random random(4711);
  for (int k = 0; k < 6; ++k) {
    const Ring a = UnevenStar(random, 0.0, 0.0, 200, 20.0);
    Ring b = UnevenStar(random, 3.0, 2.0, 300, 20.0);
    if (k % 2 == 1)
      b[17] = {0.5 * (a[11].x + a[12].x), 0.5 * (a[11].y + a[12].y)};
    const Contours subject{a}, clip{b};
    for (const double offset : {0.0, 1.3e6}) {
      CheckPair(Moved(subject, offset, offset), Moved(clip, offset, offset),
                "uneven stars " + std::to_string(k) + " at " + std::to_string(offset),
                [&](int32_t operation) { return StripArea(subject, clip, operation); }, 1e-9 * BoxArea(subject, clip),
                8 * DBL_EPSILON * (offset + 100.0));
    }
  }
}

TEST(PolygonClipDifferential, OutlinesOfManyBoundsWithSpreadCrowdedAndTiedHeights) {
  // Inputs with hundreds of bounds and no long runs of heights, so the sweep's tables are sorted by
  // spreading heights over buckets: uneven stars (heights spread), the same stars beside a far speck
  // (nearly every height in one crowded bucket), and combs of many teeth against an identical copy and a
  // copy moved by one tooth (hundreds of bounds starting at one height, tied in place and slope), and
  // the comb against a tiny star across the edge of a tooth (hundreds of edges passing every boundary,
  // and the star's heights all in one crowded bucket), and teeth whose tips take heights in pairs a
  // hair apart, each height met twice in no order (repeats of a height below the greatest met so far).
  Random random(2611);
  struct Case {
    std::string name;
    Contours subject, clip;
  };
  const Ring a = UnevenStar(random, 0.0, 0.0, 800, 20.0);
  const Ring b = UnevenStar(random, 3.0, 2.0, 1000, 20.0);
  const Ring speck{{4000.0, 9000.0}, {4000.5, 9000.0}, {4000.0, 9000.5}};
  const Grid grid{0.37};
  const Ring comb = Comb(grid, 300, 40, false);
  const Ring tinyStar = UnevenStar(random, 19 * 0.37, 20.1, 200, 0.01);
  auto tips = [&random](double shift) {
    Ring ring;
    for (int i = 0; i < 1200; ++i) {
      const int level = static_cast<int>(random.Next() % 300);
      ring.push_back({(i + shift) * 0.37, i % 2 == 0 ? 0.0 : 10.0 + 0.1 * (level / 2) + 0.001 * (level % 2)});
    }
    ring.push_back({1199.5 * 0.37, -1.0});
    ring.push_back({shift * 0.37, -1.0});
    return ring;
  };
  const std::vector<Case> cases{
      {"uneven stars", {a}, {b}},
      {"uneven stars beside a far speck", {a}, {b, speck}},
      {"comb on itself", {comb}, {comb}},
      {"comb moved by one tooth", {comb}, Moved({comb}, 0.74, 0.0)},
      {"comb and a tiny star", {comb}, {tinyStar}},
      {"tips of heights in pairs", {tips(0.0)}, {tips(0.5)}},
  };
  for (const double offset : {0.0, 1.3e6}) {
    for (const Case& c : cases) {
      CheckPair(Moved(c.subject, offset, offset), Moved(c.clip, offset, offset), c.name + " at " + std::to_string(offset),
                [&](int32_t operation) { return StripArea(c.subject, c.clip, operation); },
                1e-9 * BoxArea(c.subject, c.clip), 8 * DBL_EPSILON * (offset + 100.0));
    }
  }
}

TEST(PolygonClipDifferential, TipsOneUnitApartInHeight) {
  // A triangle pointing up and one pointing down whose tips lie one unit in the last place apart in
  // height, each tip the other's nearest vertex and no edge running through the other's height. Tips
  // straight above each other and one a little aside, near the origin and at survey coordinates.
  for (const double offset : {0.0, 1.3e6}) {
    for (const double aside : {0.0, 1e-15 * (offset + 1.0)}) {
      const double top = std::nextafter(offset, HUGE_VAL);
      const Contours subject{{{offset - 1, offset - 1}, {offset + 1, offset - 1}, {offset, offset}}};
      const Contours clip{{{offset + aside, top}, {offset + 1, offset + 1}, {offset - 1, offset + 1}}};
      CheckPair(subject, clip, "tips at " + std::to_string(offset) + " aside " + std::to_string(aside),
                [&](int32_t operation) { return StripArea(subject, clip, operation); },
                1e-9 * BoxArea(subject, clip), 8 * DBL_EPSILON * (offset + 100.0));
    }
  }
}

TEST(PolygonClipDifferential, OutlinesThatBrokeTheResultSet) {
  struct Case {
    const char* name;
    Contours subject, clip;
  };
  const Case cases[] = {
      // A sliver hole far from the origin and one near it, each once returned as a polygon of its own.
      {"shifted triangles at 10^6",
       {{{1000000.6, 1000000.9}, {1000000.4, 1000000.6}, {1000000.7, 1000000.3}}},
       {{{1000000.6, 1000000.4000001}, {1000000.7, 1000000.3000001}, {1000001, 1000000.6000001}}}},
      {"sliver near the origin",
       {{{4, 10}, {10, 2}, {9, 7}}},
       {{{10, 2.0000000011393082}, {9, 7.0000000011393082}, {2, 8.0000000011393091}}}},
      // Output vertices closer than the input closing distance are real vertices.
      {"shift 1e-11", {{{2, 0}, {4, 2}, {2, 4}}}, {{{4, 2 + 1e-11}, {2, 1e-11}, {0, 2 + 1e-11}}}},
      {"shift 1e-9", {{{2, 0}, {4, 2}, {2, 4}}}, {{{4, 2 + 1e-9}, {2, 1e-9}, {0, 2 + 1e-9}}}},
      {"shift 1e-7", {{{2, 0}, {4, 2}, {2, 4}}}, {{{4, 2 + 1e-7}, {2, 1e-7}, {0, 2 + 1e-7}}}},
      // A ring that touches itself, and a hole touching its outer contour at two points.
      {"square minus two corner squares",
       {polygon_test::Rect(0, 0, 4, 4)},
       {polygon_test::Rect(0, 0, 2, 2), polygon_test::Rect(2, 2, 4, 4)}},
      {"two crossing triangles read even-odd", {{{4, 4}, {6, 6}, {4, 8}}, {{4, 5}, {6, 3}, {6, 7}}}, {}},
      {"hole touching its outer at a vertex",
       {polygon_test::Rect(0, 0, 4, 4), {{0, 0}, {2, 1}, {1, 2}}},
       {polygon_test::Rect(3, 3, 5, 5)}},
      {"identical squares", {polygon_test::Rect(0, 0, 4, 4)}, {polygon_test::Rect(0, 0, 4, 4)}},
  };
  for (const Case& c : cases) {
    CheckPair(c.subject, c.clip, c.name,
              [&](int32_t operation) { return StripArea(c.subject, c.clip, operation); },
              1e-9 * std::max(BoxArea(c.subject, c.clip), 1e-12));
  }
  // The region stays whole: two polygons where a ring touched itself, and the two halves of the
  // triangles' ring, each a polygon without holes.
  ZR_List<ZR_HPoly> result;
  MakePolygon({polygon_test::Rect(0, 0, 4, 4)})
      .Clip(ZR_ClipDifference, MakePolygon({polygon_test::Rect(0, 0, 2, 2), polygon_test::Rect(2, 2, 4, 4)}),
            result);
  ASSERT_EQ(result.GetCount(), 2);
  EXPECT_EQ(result[0].GetCount() + result[1].GetCount(), 2);
}

}  // namespace
