// Outlines: the orientation of a fill's contour, an element's outline made from a fill, the edge under a
// point, the edges two outlines share, and the move of the whole stair into its own frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIErrors.h"
#include "host/gsroot/MemoryManager.h"
#include "stairs/geometry/StairGeometry.h"

namespace {

constexpr double kOnEdge = 1e-5;
constexpr double kSameNode = 1e-4;
constexpr double kSameSweep = 1e-5;
// A chord of an arc stays within 1 mm of it.
constexpr double kChordDeviation = 0.001;
// More chords than this add nothing to an orientation but time.
constexpr double kMostChords = 1 << 20;

const API_PolyArc* ArcRecordAt(int32_t index, const API_PolyArc* arcs, int32_t arcCount) {
  for (int32_t i = 0; arcs != nullptr && i < arcCount; ++i)
    if (arcs[i].begIndex == index)
      return &arcs[i];
  return nullptr;
}

double Trapezoid(const API_Coord& p, const API_Coord& q) { return (q.x - p.x) * (p.y + q.y) / 2.0; }

// The trapezoid sum of the arc from p to q turning by the angle, walked as chords.
double ArcTrapezoids(const API_Coord& p, const API_Coord& q, double angle) {
  ZR_Arc arc{};
  arc.SetFromChord(p, q, angle);
  if (arc.radius <= 0.0)
    return Trapezoid(p, q);
  // An arc smaller than the deviation (no acos) needs one chord.
  const double cosine = 1.0 - kChordDeviation / arc.radius;
  double m = cosine > -1.0 ? std::trunc(std::fabs(angle) / (2.0 * std::acos(cosine)) + 1.0) : 1.0;
  if (!(m >= 1.0))
    m = 1.0;
  m = std::min(m, kMostChords);
  const int32_t chords = static_cast<int32_t>(m);
  const double step = angle / chords;
  double sum = 0.0;
  API_Coord from = arc.PointAt(arc.beginAngle);
  for (int32_t j = 1; j <= chords; ++j) {
    const API_Coord to = arc.PointAt(arc.beginAngle + step * j);
    sum += Trapezoid(from, to);
    from = to;
  }
  return sum;
}

double Distance(const API_Coord& p, const API_Coord& q) { return std::hypot(p.x - q.x, p.y - q.y); }

// The arc of an edge (1-based), or null for a straight edge (or an index the element does not hold).
const ZR_Arc* EdgeArc(const StairElement& element, int32_t edge) {
  if (edge < 1 || edge > element.arcIndex.GetCount())
    return nullptr;
  const int32_t index = element.arcIndex[edge - 1];
  if (index < 0 || index >= element.arcs.GetCount())
    return nullptr;
  return &element.arcs[index];
}

double Sweep(const ZR_Arc& arc) { return arc.endAngle - arc.beginAngle; }

}  // namespace

bool StairContourIsClockwise(int32_t last, int32_t first, const API_Coord* coords, const API_PolyArc* arcs,
                             int32_t arcCount) {
  if (first > last || coords == nullptr)
    return false;
  double sum = 0.0;
  for (int32_t i = first; i < last; ++i) {
    const API_PolyArc* record = arcCount > 0 ? ArcRecordAt(i, arcs, arcCount) : nullptr;
    sum += record != nullptr ? ArcTrapezoids(coords[i], coords[i + 1], record->arcAngle)
                             : Trapezoid(coords[i], coords[i + 1]);
  }
  return sum > 0.0;
}

GSErrCode StairElement::FromFill(const API_Element& fill, const API_ElementMemo& polygon) {
  // The polygon comes with its counts: refuse what its handles do not hold before reading a coordinate.
  if (polygon.coords == nullptr || polygon.pends == nullptr)
    return APIERR_BADPARS;
  const int32_t coordEntries =
      static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(polygon.coords)) / sizeof(API_Coord));
  const int32_t endEntries =
      static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(polygon.pends)) / sizeof(int32_t));
  const int32_t arcEntries =
      polygon.parcs == nullptr
          ? 0
          : static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(polygon.parcs)) / sizeof(API_PolyArc));
  const int32_t arcCount = fill.hatch.poly.nArcs;
  if (endEntries < 2 || arcCount < 0 || arcCount > arcEntries)
    return APIERR_BADPARS;
  const API_Coord* coords = *polygon.coords;
  const API_PolyArc* records = arcCount > 0 ? *polygon.parcs : nullptr;
  const int32_t first = (*polygon.pends)[0] + 1;
  const int32_t last = (*polygon.pends)[1] - 1;
  if (first < 1 || last < first || last + 1 >= coordEntries)
    return APIERR_BADPARS;

  // The arcs of the contour in the order of their begin coordinates.
  std::vector<const API_PolyArc*> contourArcs;
  for (int32_t i = 0; i < arcCount; ++i)
    if (records[i].begIndex >= first && records[i].begIndex <= last)
      contourArcs.push_back(&records[i]);
  std::stable_sort(contourArcs.begin(), contourArcs.end(),
                   [](const API_PolyArc* p, const API_PolyArc* q) { return p->begIndex < q->begIndex; });

  const int32_t nodeCount = last - first + 2;
  if (GSErrCode err = InitOutline(nodeCount, static_cast<int32_t>(contourArcs.size())); err != NoError)
    return err;
  const bool reversed = StairContourIsClockwise(last + 1, first, coords, records, arcCount);
  for (int32_t i = 0; i < nodeCount; ++i)
    nodes[i] = coords[reversed ? last + 1 - i : first + i];
  for (int32_t e = 0; e < nodeCount - 1; ++e)
    arcIndex[e] = -1;
  for (int32_t n = 0; n < static_cast<int32_t>(contourArcs.size()); ++n) {
    const int32_t k = contourArcs[n]->begIndex;
    const double angle = contourArcs[n]->arcAngle;
    if (reversed) {
      // The fill's edge k to k + 1 is the outline's edge from node last - k to node last - k + 1.
      arcs[n].SetFromChord(coords[k + 1], coords[k], -angle);
      arcIndex[last - k] = n;
    } else {
      arcs[n].SetFromChord(coords[k], coords[k + 1], angle);
      arcIndex[k - first] = n;
    }
  }
  return NoError;
}

int32_t StairElement::EdgeAtPoint(const API_Coord& point) const {
  const int32_t count = nodes.GetCount();
  if (count < 2)
    return -1;
  for (int32_t k = 1; k < count; ++k) {
    if (const ZR_Arc* arc = EdgeArc(*this, k)) {
      double tolerance = kOnEdge;
      if (arc->ContainsPoint(point, tolerance))
        return k;
      continue;
    }
    const API_Coord& a = nodes[k - 1];
    const API_Coord& b = nodes[k];
    if (Distance(point, a) + Distance(point, b) - Distance(a, b) < kOnEdge)
      return k;
  }
  return -1;
}

int32_t StairFindCommonEdges(const StairElement& a, const StairElement& b, int32_t& edgeOfA, int32_t& edgeOfB) {
  const int32_t nodesA = a.nodes.GetCount();
  const int32_t distinctB = b.nodes.GetCount() - 1;  // the last node repeats the first
  int32_t count = 0;
  for (int32_t i = 0; i + 1 < nodesA; ++i) {
    const ZR_Arc* arcA = EdgeArc(a, i + 1);
    for (int32_t j = 0; j < distinctB; ++j) {
      if (!(Distance(a.nodes[i], b.nodes[j]) < kSameNode))
        continue;
      // Along B in the same direction: B's edge j + 1.
      const ZR_Arc* forward = EdgeArc(b, j + 1);
      const bool sameWay = Distance(b.nodes[j + 1], a.nodes[i + 1]) < kSameNode &&
                           ((arcA == nullptr && forward == nullptr) ||
                            (arcA != nullptr && forward != nullptr &&
                             std::fabs(Sweep(*arcA) - Sweep(*forward)) < kSameSweep));
      // Against it: B's edge j, or its last edge from node 0.
      const int32_t previous = j > 0 ? j - 1 : distinctB - 1;
      const int32_t backEdge = j > 0 ? j : distinctB;
      const ZR_Arc* backward = EdgeArc(b, backEdge);
      const bool otherWay = !sameWay && previous >= 0 && Distance(b.nodes[previous], a.nodes[i + 1]) < kSameNode &&
                            ((arcA == nullptr && backward == nullptr) ||
                             (arcA != nullptr && backward != nullptr && Sweep(*arcA) * Sweep(*backward) < 0.0 &&
                              std::fabs(Sweep(*arcA)) < std::fabs(Sweep(*backward)) + kSameSweep));
      if (!sameWay && !otherWay)
        continue;
      ++count;
      edgeOfA = i + 1;
      edgeOfB = sameWay ? j + 1 : backEdge;
      ++i;  // A's next edge is not examined
      break;
    }
  }
  return count;
}

void StairPlacementFromElements(API_Coord& origin, double& angle) {
  origin = {0.0, 0.0};
  angle = 0.0;
  if (StairElementList.GetCount() == 0)
    return;
  const StairElement& head = StairElementList[0];
  const int32_t nodeCount = head.nodes.GetCount();
  // The ends of the start edge, where the two sides begin.
  int32_t left = head.startEdge - 1, right = head.startEdge;
  if (head.side2Edges.GetCount() > 0)
    left = head.side2Edges[0];
  if (head.side1Edges.GetCount() > 0)
    right = head.side1Edges[0] - 1;
  if (left < 0 || left >= nodeCount || right < 0 || right >= nodeCount)
    return;
  origin = head.nodes[left];
  const API_Coord p1 = head.nodes[right];
  const double dx = p1.x - origin.x, dy = p1.y - origin.y;
  if (!(std::fabs(dx) < 1e-5 && std::fabs(dy) < 1e-5)) {
    angle = std::atan2(dy, dx);
    if (angle < 0.0)
      angle += ZR_TWO_PI;
  }
  const API_Coord centre{0.0, 0.0};
  const auto move = [&](API_Coord& p) {
    p.x -= origin.x;
    p.y -= origin.y;
    ZR_RotatePoint(p.x, p.y, 0.0, 0.0, -angle);
  };
  for (int32_t e = 0; e < StairElementList.GetCount(); ++e) {
    StairElement& element = StairElementList[e];
    for (int32_t i = 0; i < element.nodes.GetCount(); ++i)
      move(element.nodes[i]);
    move(element.startPivot);
    move(element.endPivot);
    for (int32_t i = 0; i < element.arcs.GetCount(); ++i) {
      ZR_Arc& arc = element.arcs[i];
      arc.centreX -= origin.x;
      arc.centreY -= origin.y;
      StairArcRotate(arc, centre, -angle);
    }
  }
}
