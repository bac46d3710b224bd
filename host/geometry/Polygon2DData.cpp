/*
 * Builds, frees, checks, measures and orients polygon records whose edges are straight or circular
 * arcs. The integrity check is the gate: the box and the orientation run it first, and their
 * helpers then index the arrays without tests of their own. Arc geometry goes through one helper
 * that turns a chord and an angle into a circle, shared by the area and the box. Orientation takes
 * the sign of each contour's area and mirrors the contours that run the wrong way, in place. The
 * status bits are set once a box or an orientation has been worked out.
 */
#include "host/geometry/Polygon2DData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/gsroot/MemoryManager.h"

namespace Geometry {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The copy belongs to the record and goes with FreePolygon2DData. Null comes back for no value,
// for a size of zero and when the allocation yields nothing.
GSPtr CopyDefault(const void* value, GSSize size) {
  if (value == nullptr || size <= 0)
    return nullptr;
  GSPtr copy = BMAllocatePtr(size, 0, 0);
  if (copy != nullptr)
    std::memcpy(copy, value, static_cast<std::size_t>(size));
  return copy;
}

// A need of zero bytes is met even by a null handle. The byte count is 64-bit because a count near
// the 32-bit limit times a slot size would overflow.
bool HandleHolds(GSConstHandle handle, int64_t bytes) {
  return bytes <= 0 || (handle != nullptr && BMGetHandleSize(handle) >= bytes);
}

// User data is optional: a missing array means every cell holds the default.
bool InfosHold(GSConstHandle handle, int64_t bytes) { return handle == nullptr || HandleHolds(handle, bytes); }

// The circle of an arc edge from its chord and its angle.
struct ArcCircle {
  double cx;
  double cy;
  double radius;
  double beginAngle;
};

// The centre is the chord's midpoint moved along the chord's left normal by half the chord times
// cot(angle / 2); a negative angle moves it to the right instead. From (1, 0) to (0, 1) by pi/2, k
// is 1, the centre (0, 0), the radius 1 and beginAngle 0.
ArcCircle CircleOfArc(const API_Coord& b, const API_Coord& e, double angle) {
  ArcCircle c;
  // At a half turn the cotangent is zero and the centre is the midpoint itself, so the tangent is
  // not evaluated at its pole.
  if (std::fabs(std::fabs(angle) - kTwoPi / 2.0) < 1e-12) {
    c.cx = (b.x + e.x) * 0.5;
    c.cy = (b.y + e.y) * 0.5;
  } else {
    const double k = 1.0 / std::tan(angle / 2.0);
    c.cx = ((b.x + e.x) - (e.y - b.y) * k) * 0.5;
    c.cy = ((e.x - b.x) * k + (b.y + e.y)) * 0.5;
  }
  c.radius = std::hypot(b.x - c.cx, b.y - c.cy);
  c.beginAngle = std::atan2(b.y - c.cy, b.x - c.cx);
  return c;
}

// Whether the arc sweeping from `from` by `sweep` passes the direction `angle`.
bool SweepContains(double from, double sweep, double angle) {
  // A clockwise sweep is measured from its far end, as the counter-clockwise sweep over the same
  // directions. From pi/4 by -pi/2, lo is -pi/4, so direction 0 lies pi/4 into a sweep of pi/2 and
  // is passed.
  double lo = sweep >= 0.0 ? from : from + sweep;
  double rel = std::fmod(angle - lo, kTwoPi);
  // fmod keeps the sign of its first operand, so a negative remainder is brought into one full
  // turn.
  if (rel < 0.0)
    rel += kTwoPi;
  return rel <= std::fabs(sweep);
}

struct ContourRange {
  int32_t first;
  int32_t last;
};

// Contours count from 1, and slot 0 holding 0 spares the first one a special case: ends {0, 4, 7}
// give 1..4 and 5..7.
ContourRange RangeOf(const Polygon2DData& poly, int32_t contour) {
  const int32_t* ends = ContourEndArray(poly);
  return {ends[contour - 1] + 1, ends[contour]};
}

// The vertex after i along its contour; a contour that repeats its first vertex at its end stops there.
int32_t NextInContour(const ContourRange& range, int32_t i) { return i < range.last ? i + 1 : range.first; }

// Twice the area enclosed by the contour (counter-clockwise positive), arc bulges included.
double ContourArea(const Polygon2DData& poly, const ContourRange& range) {
  const API_Coord* v = VertexArray(poly);
  const PolyArcRec* arcs = ArcArray(poly);
  double area = 0.0;
  for (int32_t i = range.first; i <= range.last; ++i) {
    const int32_t j = NextInContour(range, i);
    // Shoelace term of the chord. Where the first vertex is repeated at the end, the closing edge
    // has no length and adds zero.
    area += v[i].x * v[j].y - v[j].x * v[i].y;
    const int32_t a = FindArc(arcs, poly.nArcs, i);
    if (a > 0) {
      const ArcCircle c = CircleOfArc(v[i], v[j], arcs[a].arcAngle);
      const double theta = arcs[a].arcAngle;
      // Twice the segment between chord and arc. The term is odd in theta, so a clockwise arc
      // takes area away; a half turn of radius 1 adds pi, twice the half disc.
      area += c.radius * c.radius * (theta - std::sin(theta));
    }
  }
  return area;
}

template <typename T>
void ReverseSlots(T* slots, int32_t first, int32_t last) {
  std::reverse(slots + first, slots + last + 1);
}

void ReverseInfoSlots(GSHandle infos, GSSize size, int32_t first, int32_t last) {
  if (infos == nullptr || size <= 0)
    return;
  char* base = *infos;
  // The slot size is known only at run time, so slots are swapped as raw bytes through a buffer.
  std::vector<char> tmp(static_cast<std::size_t>(size));
  for (int32_t i = first, j = last; i < j; ++i, --j) {
    std::memcpy(tmp.data(), base + static_cast<std::size_t>(i) * size, static_cast<std::size_t>(size));
    std::memcpy(base + static_cast<std::size_t>(i) * size, base + static_cast<std::size_t>(j) * size,
                static_cast<std::size_t>(size));
    std::memcpy(base + static_cast<std::size_t>(j) * size, tmp.data(), static_cast<std::size_t>(size));
  }
}

void ReverseContour(Polygon2DData& poly, const ContourRange& range) {
  API_Coord* v = VertexArray(poly);
  const bool repeatsFirst = v[range.first].x == v[range.last].x && v[range.first].y == v[range.last].y &&
                            range.last > range.first;
  // Slot i trades places with mirror(i). Vertices, their user data and the arc indices must all
  // use this same mapping to stay matched.
  auto mirror = [&](int32_t i) { return range.first + range.last - i; };

  // Edge data belongs to the edge's start vertex: the edge i → next(i) becomes next(i)' → i'.
  if (poly.edgeInfos != nullptr && poly.edgeInfoSize > 0) {
    const std::size_t size = static_cast<std::size_t>(poly.edgeInfoSize);
    const int32_t count = range.last - range.first + 1;
    // Targets overlap slots still to be read, so the edge data is moved from a copy. In contour
    // 1..4, the data of edge 1→2 goes to slot 3 and that of 4→1 stays in slot 4.
    std::vector<char> old(static_cast<std::size_t>(count) * size);
    char* base = *poly.edgeInfos;
    std::memcpy(old.data(), base + range.first * size, old.size());
    // With a repeated first vertex, the last slot's edge has no length and its data stays where it
    // is.
    const int32_t lastEdge = repeatsFirst ? range.last - 1 : range.last;
    for (int32_t i = range.first; i <= lastEdge; ++i)
      std::memcpy(base + mirror(NextInContour(range, i)) * size, old.data() + (i - range.first) * size, size);
  }
  ReverseSlots(v, range.first, range.last);
  ReverseInfoSlots(poly.vertexInfos, poly.vertexInfoSize, range.first, range.last);

  PolyArcRec* arcs = ArcArray(poly);
  for (int32_t a = 1; a <= poly.nArcs; ++a) {
    // The start index alone decides, since both ends of an arc lie in one contour.
    if (arcs[a].begIndex < range.first || arcs[a].begIndex > range.last)
      continue;
    const int32_t beg = arcs[a].begIndex;
    // Start and end swap roles and the turn changes sign: in contour 1..4, an arc 1→2 by pi/2
    // becomes 3→4 by -pi/2.
    arcs[a].begIndex = mirror(arcs[a].endIndex);
    arcs[a].endIndex = mirror(beg);
    arcs[a].arcAngle = -arcs[a].arcAngle;
  }
}

}  // namespace

// Overwrites the record without freeing what it held, so a filled one must go through
// FreePolygon2DData first. A negative size is refused before the record is touched.
GSErrCode InitPolygon2DData(Polygon2DData* poly, GSSize vertexInfoSize, GSSize edgeInfoSize, GSSize contourInfoSize,
                            const void* defaultVertexInfo, const void* defaultEdgeInfo,
                            const void* defaultContourInfo) {
  if (poly == nullptr || vertexInfoSize < 0 || edgeInfoSize < 0 || contourInfoSize < 0)
    return ErrIrregularPolygon;
  std::memset(static_cast<void*>(poly), 0, sizeof(Polygon2DData));
  poly->vertexInfoSize = vertexInfoSize;
  poly->edgeInfoSize = edgeInfoSize;
  poly->contourInfoSize = contourInfoSize;
  poly->defaultVertexInfo = CopyDefault(defaultVertexInfo, vertexInfoSize);
  poly->defaultEdgeInfo = CopyDefault(defaultEdgeInfo, edgeInfoSize);
  poly->defaultContourInfo = CopyDefault(defaultContourInfo, contourInfoSize);
  return NoError;
}

// Struct copies of a record share its handles, so only one of them may be freed. The zeroed record
// passes the integrity check as an empty polygon.
void FreePolygon2DData(Polygon2DData* poly) {
  if (poly == nullptr)
    return;
  BMKillHandle(&poly->vertices);
  BMKillHandle(&poly->contourEnds);
  BMKillHandle(&poly->arcs);
  BMKillHandle(&poly->vertexInfos);
  BMKillHandle(&poly->edgeInfos);
  BMKillHandle(&poly->contourInfos);
  BMKillPtr(&poly->defaultVertexInfo);
  BMKillPtr(&poly->defaultEdgeInfo);
  BMKillPtr(&poly->defaultContourInfo);
  std::memset(static_cast<void*>(poly), 0, sizeof(Polygon2DData));
}

// Counts come first, then the array sizes, and only then the contents, because each step reads
// what the one before has bounded.
GSErrCode CheckPolygon2DDataIntegrity(const Polygon2DData* poly) {
  if (poly == nullptr || poly->nVertices < 0 || poly->nArcs < 0 || poly->nContours < 0)
    return ErrIrregularPolygon;
  if (poly->nContours == 0)
    return poly->nVertices == 0 && poly->nArcs == 0 ? NoError : ErrIrregularPolygon;
  const int64_t vertexSlots = int64_t{poly->nVertices} + 1;
  if (!HandleHolds(poly->vertices, vertexSlots * int64_t{sizeof(API_Coord)}) ||
      !HandleHolds(poly->contourEnds, (int64_t{poly->nContours} + 1) * int64_t{sizeof(int32_t)}) ||
      (poly->nArcs > 0 && !HandleHolds(poly->arcs, (int64_t{poly->nArcs} + 1) * int64_t{sizeof(PolyArcRec)})) ||
      !InfosHold(poly->vertexInfos, vertexSlots * poly->vertexInfoSize) ||
      !InfosHold(poly->edgeInfos, vertexSlots * poly->edgeInfoSize) ||
      !InfosHold(poly->contourInfos, (int64_t{poly->nContours} + 1) * poly->contourInfoSize))
    return ErrIrregularPolygon;

  const API_Coord* v = VertexArray(*poly);
  const int32_t* ends = ContourEndArray(*poly);
  // Together with the strict rise tested further down, this makes the contours cover vertices
  // 1..nVertices without gap or overlap.
  if (ends[0] != 0 || ends[poly->nContours] != poly->nVertices)
    return ErrIrregularPolygon;
  for (int32_t i = 1; i <= poly->nVertices; ++i) {
    if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y))
      return ErrIrregularPolygon;
  }

  // Arcs: on an edge of one contour, at most one per edge, a real turn of less than a full circle.
  std::vector<int32_t> arcsOfContour(static_cast<std::size_t>(poly->nContours) + 1, 0);
  std::vector<bool> edgeHasArc(static_cast<std::size_t>(poly->nVertices) + 1, false);
  const PolyArcRec* arcs = ArcArray(*poly);
  for (int32_t a = 1; a <= poly->nArcs; ++a) {
    const PolyArcRec& arc = arcs[a];
    // Near zero and at a full turn the cotangent in CircleOfArc grows without bound, so such
    // angles have no usable circle.
    if (arc.begIndex < 1 || arc.begIndex > poly->nVertices || !std::isfinite(arc.arcAngle) ||
        std::fabs(arc.arcAngle) <= 1e-12 || std::fabs(arc.arcAngle) >= kTwoPi)
      return ErrIrregularPolygon;
    // Finds the first contour end not below the start vertex. With ends {0, 4, 7}, vertex 4
    // searches for an end above 3 and gets contour 1; vertex 5 gets contour 2.
    const int32_t contour = static_cast<int32_t>(
        std::upper_bound(ends + 1, ends + poly->nContours + 1, arc.begIndex - 1) - ends);
    if (contour > poly->nContours || arc.endIndex != NextInContour(RangeOf(*poly, contour), arc.begIndex))
      return ErrIrregularPolygon;
    // FindArc returns the first match, so a second arc on the same edge would go unnoticed there.
    if (edgeHasArc[static_cast<std::size_t>(arc.begIndex)])
      return ErrIrregularPolygon;
    edgeHasArc[static_cast<std::size_t>(arc.begIndex)] = true;
    ++arcsOfContour[static_cast<std::size_t>(contour)];
  }

  for (int32_t c = 1; c <= poly->nContours; ++c) {
    if (ends[c] <= ends[c - 1])
      return ErrIrregularPolygon;
    const ContourRange range = RangeOf(*poly, c);
    // Only a repeated closing vertex is discounted: a triangle stored in four slots counts as
    // three.
    int32_t distinct = range.last - range.first + 1;
    if (distinct > 1 && v[range.first].x == v[range.last].x && v[range.first].y == v[range.last].y)
      --distinct;
    // Two vertices enclose something only when an arc bulges between them.
    if (distinct < 3 && !(distinct == 2 && arcsOfContour[static_cast<std::size_t>(c)] > 0))
      return ErrIrregularPolygon;
  }
  return NoError;
}

GSErrCode GetPolygon2DDataBoundBox(Polygon2DData* poly) {
  if (CheckPolygon2DDataIntegrity(poly) != NoError)
    return ErrIrregularPolygon;
  // An empty polygon keeps this all-zero box and still counts as valid.
  API_Box box = {0.0, 0.0, 0.0, 0.0};
  const API_Coord* v = VertexArray(*poly);
  if (poly->nVertices > 0) {
    box = {v[1].x, v[1].y, v[1].x, v[1].y};
    for (int32_t i = 2; i <= poly->nVertices; ++i) {
      box.xMin = std::min(box.xMin, v[i].x);
      box.yMin = std::min(box.yMin, v[i].y);
      box.xMax = std::max(box.xMax, v[i].x);
      box.yMax = std::max(box.yMax, v[i].y);
    }
  }
  const PolyArcRec* arcs = ArcArray(*poly);
  for (int32_t a = 1; a <= poly->nArcs; ++a) {
    const ArcCircle c = CircleOfArc(v[arcs[a].begIndex], v[arcs[a].endIndex], arcs[a].arcAngle);
    // An arc's ends are already in the box, so it can reach further only where its circle is
    // extreme along an axis. From (1, 0) by pi to (-1, 0), the arc passes pi/2 and lifts yMax to
    // 1.
    if (SweepContains(c.beginAngle, arcs[a].arcAngle, 0.0))
      box.xMax = std::max(box.xMax, c.cx + c.radius);
    if (SweepContains(c.beginAngle, arcs[a].arcAngle, kTwoPi / 4.0))
      box.yMax = std::max(box.yMax, c.cy + c.radius);
    if (SweepContains(c.beginAngle, arcs[a].arcAngle, kTwoPi / 2.0))
      box.xMin = std::min(box.xMin, c.cx - c.radius);
    if (SweepContains(c.beginAngle, arcs[a].arcAngle, 3.0 * kTwoPi / 4.0))
      box.yMin = std::min(box.yMin, c.cy - c.radius);
  }
  poly->boundBox = box;
  // Code that later changes vertices or arcs has to clear this bit itself. Reversing a contour
  // leaves the box as it is.
  poly->status |= Polygon2DBoxValid;
  return NoError;
}

GSErrCode OrientPolygon2DData(Polygon2DData* poly) {
  if (CheckPolygon2DDataIntegrity(poly) != NoError)
    return ErrIrregularPolygon;
  for (int32_t c = 1; c <= poly->nContours; ++c) {
    // Position alone makes a contour outer or hole; whether the later ones lie inside the first is
    // not tested.
    const ContourRange range = RangeOf(*poly, c);
    const double area = ContourArea(*poly, range);
    // A contour without area has no orientation to fix.
    if ((c == 1 && area < 0.0) || (c > 1 && area > 0.0))
      ReverseContour(*poly, range);
  }
  poly->status |= Polygon2DOriented;
  return NoError;
}

// A linear scan, so the arcs may stand in any order; ContourArea pays for one scan per vertex.
// Slot 0 is skipped, so a hit is always above zero.
int32_t FindArc(const PolyArcRec* arcs, int32_t nArcs, int32_t begIndex) {
  if (arcs == nullptr)
    return -1;
  for (int32_t a = 1; a <= nArcs; ++a) {
    if (arcs[a].begIndex == begIndex)
      return a;
  }
  return -1;
}

}  // namespace Geometry
