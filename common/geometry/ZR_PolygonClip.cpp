#include "common/geometry/ZR_PolygonClip.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "common/geometry/ClipSweep.h"

namespace {

bool BoxesOverlap(const ZR_Box& a, const ZR_Box& b) {
  return b.xMin <= a.xMax && b.xMax >= a.xMin && b.yMin <= a.yMax && b.yMax >= a.yMin;
}

bool BoxInside(const ZR_Box& inner, const ZR_Box& outer) {
  return inner.xMin >= outer.xMin - ZR_POINT_EPS && inner.xMax <= outer.xMax + ZR_POINT_EPS &&
         inner.yMin >= outer.yMin - ZR_POINT_EPS && inner.yMax <= outer.yMax + ZR_POINT_EPS;
}

// Rounding noise of coordinates of the given magnitude: a few units in their last place.
double RoundingWidth(double magnitude) { return 64.0 * DBL_EPSILON * magnitude; }

// One output contour of the sweep, as a closed contour without arcs.
struct Piece {
  ZR_Poly contour;
  ZR_Box box;
  double area;  // absolute
  bool hole;
};

class PieceCollector : public ZR_ClipSweep::OutputSink {
public:
  void Contour(const API_Coord* points, int32_t count, bool hole) override {
    // Several computations of one crossing point (three edges through it) can differ in their last
    // bits, and a crossing can land on a vertex written at the same boundary: points closer to the one
    // before than rounding noise are one point. A contour then left without area encloses nothing and is
    // not returned: a spike along a line, or a sliver between two computations of one crossing.
    double magnitude = 0.0;
    for (int32_t i = 0; i < count; ++i)
      magnitude = std::max(magnitude, std::max(std::fabs(points[i].x), std::fabs(points[i].y)));
    const double noise = RoundingWidth(magnitude);
    ZR_List<API_Coord> list;
    list.SetSize(count);
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
      if (kept > 0 && std::fabs(points[i].x - list[kept - 1].x) <= noise &&
          std::fabs(points[i].y - list[kept - 1].y) <= noise)
        continue;
      list[kept++] = points[i];
    }
    while (kept > 1 && std::fabs(list[kept - 1].x - list[0].x) <= noise && std::fabs(list[kept - 1].y - list[0].y) <= noise)
      --kept;
    list.SetSize(kept);
    Piece piece;
    piece.contour.SetFromCoords(list, true);
    if (piece.contour.GetNodeCount() < 3)
      return;
    piece.area = std::fabs(piece.contour.GetSignedArea());
    piece.contour.GetBox(piece.box);
    if (piece.area <= noise * ((piece.box.xMax - piece.box.xMin) + (piece.box.yMax - piece.box.yMin)))
      return;
    piece.hole = hole;
    pieces.push_back(piece);
  }

  std::vector<Piece> pieces;
};

// Whether the hole lies inside the outer contour. Output contours do not cross, so the first hole point
// that is not on the outer contour's boundary decides; a hole touching it everywhere lies inside.
bool HoleInside(const ZR_Poly& hole, const ZR_Poly& outer) {
  int32_t edge = 0;
  const int32_t n = hole.GetNodeCount();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t where = outer.LocatePoint(hole.nodes[i], edge, ZR_POINT_EPS);
    if (where != 0)
      return where > 0;
  }
  for (int32_t i = 0; i < n; ++i) {
    const API_Coord& a = hole.nodes[i];
    const API_Coord& b = hole.nodes[(i + 1) % n];
    const int32_t where = outer.LocatePoint({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}, edge, ZR_POINT_EPS);
    if (where != 0)
      return where > 0;
  }
  return true;
}

// The outer contour a hole belongs to: the smallest one that contains it (an outer contour may lie in
// a hole of a larger one). -1 when no outer contour contains it.
int32_t OwnerOfHole(const std::vector<Piece>& pieces, const Piece& hole) {
  int32_t owner = -1;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& outer = pieces[i];
    if (outer.hole || !BoxInside(hole.box, outer.box))
      continue;
    if (owner >= 0 && outer.area >= pieces[static_cast<std::size_t>(owner)].area)
      continue;
    if (HoleInside(hole.contour, outer.contour))
      owner = static_cast<int32_t>(i);
  }
  return owner;
}

// Groups every hole with the outer contour that holds it, in the sweep's output order.
void Convert(const std::vector<Piece>& pieces, ZR_List<ZR_HPoly>& result) {
  std::vector<int32_t> groupOf(pieces.size(), -1);
  std::vector<std::vector<int32_t>> members;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].hole) {
      groupOf[i] = static_cast<int32_t>(members.size());
      members.push_back({static_cast<int32_t>(i)});
    }
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].hole)
      continue;
    const int32_t owner = OwnerOfHole(pieces, pieces[i]);
    if (owner >= 0) {
      members[static_cast<std::size_t>(groupOf[static_cast<std::size_t>(owner)])].push_back(static_cast<int32_t>(i));
    } else {
      // Rounding can leave a hole outside every outer contour; it is kept as a polygon of its own
      // rather than lost.
      members.push_back({static_cast<int32_t>(i)});
    }
  }

  result.SetSize(static_cast<int32_t>(members.size()));
  for (std::size_t g = 0; g < members.size(); ++g) {
    ZR_HPoly& polygon = result[static_cast<int32_t>(g)];
    polygon.SetSize(static_cast<int32_t>(members[g].size()));
    for (std::size_t k = 0; k < members[g].size(); ++k)
      polygon[static_cast<int32_t>(k)] = pieces[static_cast<std::size_t>(members[g][k])].contour;
  }
}

std::vector<ZR_ClipSweep::ContourInput> InputsOf(const ZR_HPoly& polygon, const ZR_List<int>& flags) {
  std::vector<ZR_ClipSweep::ContourInput> inputs;
  inputs.reserve(static_cast<std::size_t>(polygon.GetCount()));
  for (int32_t c = 0; c < polygon.GetCount(); ++c) {
    const ZR_Poly& contour = polygon[c];
    const int32_t n = contour.GetNodeCount();
    const bool left = c < flags.GetCount() && flags[c] == 1;
    inputs.push_back({n > 0 ? &contour.nodes[0] : nullptr, n, !left});
  }
  return inputs;
}

}  // namespace

void ZR_HPoly::ContributingTest(const ZR_HPoly& subject, const ZR_HPoly& clip, int32_t operation,
                                ZR_List<int>& subjectFlags, ZR_List<int>& clipFlags) {
  const int32_t ns = subject.GetCount();
  const int32_t nc = clip.GetCount();
  std::vector<ZR_Box> subjectBoxes(static_cast<std::size_t>(ns));
  std::vector<ZR_Box> clipBoxes(static_cast<std::size_t>(nc));
  for (int32_t s = 0; s < ns; ++s)
    subject[s].GetBox(subjectBoxes[static_cast<std::size_t>(s)]);
  for (int32_t c = 0; c < nc; ++c)
    clip[c].GetBox(clipBoxes[static_cast<std::size_t>(c)]);

  std::vector<bool> subjectOverlaps(static_cast<std::size_t>(ns), false);
  for (int32_t c = 0; c < nc; ++c) {
    bool overlaps = false;
    for (int32_t s = 0; s < ns; ++s) {
      if (BoxesOverlap(subjectBoxes[static_cast<std::size_t>(s)], clipBoxes[static_cast<std::size_t>(c)])) {
        overlaps = true;
        subjectOverlaps[static_cast<std::size_t>(s)] = true;
      }
    }
    if (!overlaps && c < clipFlags.GetCount())
      clipFlags[c] = 1;
  }
  if (operation == ZR_ClipIntersection) {
    for (int32_t s = 0; s < ns; ++s) {
      if (!subjectOverlaps[static_cast<std::size_t>(s)] && s < subjectFlags.GetCount())
        subjectFlags[s] = 1;
    }
  }
}

void ZR_HPoly::Clip(int32_t operation, const ZR_HPoly& clip, ZR_List<ZR_HPoly>& result) const {
  const int32_t ns = GetCount();
  const int32_t nc = clip.GetCount();
  ZR_List<int> subjectFlags;
  ZR_List<int> clipFlags;
  subjectFlags.SetSize(ns);
  clipFlags.SetSize(nc);

  // Codes other than the four operations have no result.
  if (operation < ZR_ClipDifference || operation > ZR_ClipUnion ||
      (ns == 0 && (nc == 0 || operation == ZR_ClipIntersection || operation == ZR_ClipDifference)) ||
      (nc == 0 && operation == ZR_ClipIntersection)) {
    result.Clear();
    return;
  }
  if ((operation == ZR_ClipDifference || operation == ZR_ClipIntersection) && ns > 0 && nc > 0)
    ContributingTest(*this, clip, operation, subjectFlags, clipFlags);

  const std::vector<ZR_ClipSweep::ContourInput> subjectInputs = InputsOf(*this, subjectFlags);
  const std::vector<ZR_ClipSweep::ContourInput> clipInputs = InputsOf(clip, clipFlags);
  PieceCollector collector;
  ZR_ClipSweep::Run(operation, subjectInputs.data(), ns, clipInputs.data(), nc, collector);
  result.Clear();
  Convert(collector.pieces, result);
}
