// The outline of the operator element (the polyline or fill the user picked) as the tool object's node
// and primitive lists, the closed outline of a road or sidewalk from its two sides, and its edge lines.
#include <algorithm>
#include <cmath>

#include "common/elements/ZR_Elements.h"
#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Poly.h"
#include "common/geometry/ZR_Segment2D.h"
#include "terrain/model/BaseCls.h"

namespace {

constexpr double kSamePoint = 1e-7;

bool Coincide(const API_Coord& a, const API_Coord& b) {
  return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint;
}

// The operator element and its memo, freed with it. Counts are bounded by what the memo holds.
class OperatorElement {
public:
  ~OperatorElement() { HostElementMemoFree(&memo_); }
  bool Read(const API_Elem_Head& head) {
    API_Element element{};
    if (ZR_GetElementByIndex(&element, head.typeID, head.index) != NoError)
      return false;
    if (ZR_GetElementMemo(&memo_, element) != NoError)
      return false;
    counts_ = element.header.typeID == APIElem::Fill ? element.hatch.poly : element.polyLine.poly;
    coordCount_ = Entries<API_Coord>(reinterpret_cast<GSHandle>(memo_.coords));
    endCount_ = Entries<int32_t>(reinterpret_cast<GSHandle>(memo_.pends));
    arcCount_ = std::min(counts_.nArcs, Entries<API_PolyArc>(reinterpret_cast<GSHandle>(memo_.parcs)));
    return true;
  }
  // Vertices 1..VertexCount() can be read.
  int32_t VertexCount() const { return std::clamp(counts_.nCoords, 0, std::max(coordCount_ - 1, 0)); }
  int32_t ContourCount() const { return counts_.nSubPolys; }
  API_Coord Coord(int32_t i) const { return (*memo_.coords)[i]; }
  // The last vertex of contour k (1-based); -1 past the memo's list.
  int32_t ContourEnd(int32_t k) const { return k >= 0 && k < endCount_ ? (*memo_.pends)[k] : -1; }
  // The first arc that starts at vertex i, or null.
  const API_PolyArc* ArcFrom(int32_t i) const {
    for (int32_t a = 0; a < arcCount_; ++a)
      if ((*memo_.parcs)[a].begIndex == i)
        return &(*memo_.parcs)[a];
    return nullptr;
  }

private:
  template <typename T>
  static int32_t Entries(GSHandle h) {
    return h != nullptr ? static_cast<int32_t>(BMGetHandleSize(h) / static_cast<GSSize>(sizeof(T))) : 0;
  }
  API_ElementMemo memo_{};
  API_PolyCounts counts_{};
  int32_t coordCount_ = 0;
  int32_t endCount_ = 0;
  int32_t arcCount_ = 0;
};

// The arc from begin to end turning by the angle, and its point at half the angle.
ZR_Arc ArcOf(const API_Coord& begin, const API_Coord& end, double angle, API_Coord& middle) {
  ZR_Arc arc{};
  arc.SetFromChord(begin, end, angle);
  API_Coord centre{arc.centreX, arc.centreY};
  double direction = ZR_Segment2D(centre, begin).GetAngle(kSamePoint) + angle / 2.0;
  middle = {centre.x + arc.radius * std::cos(direction), centre.y + arc.radius * std::sin(direction)};
  return arc;
}

ZR_CoordLong Node2D(const API_Coord& p, int32_t status) { return {p.x, p.y, status}; }

// The same node, at z 0, to both node lists.
void AppendNode(ZR_List<ZR_Coord3DLong>& nodes3D, ZR_List<ZR_CoordLong>& nodes2D, const API_Coord& p, int32_t status) {
  nodes3D.Insert({p.x, p.y, 0.0, status}, -1);
  nodes2D.Insert(Node2D(p, status), -1);
}

// Reads the operator element and starts both node lists with its first vertex; its vertex count, or -1
// when it cannot be read.
int32_t StartOutline(OperatorElement& op, const API_Elem_Head& head, ZR_List<ZR_Coord3DLong>& nodes3D,
                     ZR_List<ZR_CoordLong>& nodes2D) {
  if (!op.Read(head))
    return -1;
  const int32_t n = op.VertexCount();
  if (n >= 1)
    AppendNode(nodes3D, nodes2D, op.Coord(1), 0);
  return n;
}

}  // namespace

bool BaseCls::ReadOperatorPolygon() {
  nodes3D.Clear();
  nodes2D.Clear();
  primPolys.Clear();
  closed = false;
  OperatorElement op;
  const int32_t n = StartOutline(op, operatorHead, nodes3D, nodes2D);
  if (n < 0)
    return false;
  for (int32_t i = 1; i < n; ++i) {
    const API_Coord begin = op.Coord(i);
    const API_Coord end = op.Coord(i + 1);
    if (!Coincide(begin, end)) {
      if (const API_PolyArc* arc = op.ArcFrom(i)) {
        API_Coord middle{};
        ZR_Arc a = ArcOf(begin, end, arc->arcAngle, middle);
        AppendNode(nodes3D, nodes2D, middle, 2);
        AppendNode(nodes3D, nodes2D, end, 0);
        primPolys.Insert(PrimPoly(begin, end, middle, {a.centreX, a.centreY}, a.radius), -1);
      } else {
        AppendNode(nodes3D, nodes2D, end, 0);
        primPolys.Insert(PrimPoly(begin, end), -1);
      }
    }
    // Only the first contour is read; a repeated last point ends it as well.
    if (op.ContourEnd(1) == i + 1)
      break;
  }
  const int32_t last = nodes3D.GetCount() - 1;
  closed = last > 0 && Coincide({nodes3D[0].x, nodes3D[0].y}, {nodes3D[last].x, nodes3D[last].y});
  return true;
}

bool BaseCls::ReadOperatorPrimitives(bool reverse3D, bool buildPrims, bool allContours, bool closeContours,
                                     bool markContourEnds) {
  nodes3D.Clear();
  nodes2D.Clear();
  primSegs.Clear();
  prims.Clear();
  ZR_List<Prim> local;
  OperatorElement op;
  const int32_t n = StartOutline(op, operatorHead, nodes3D, nodes2D);
  if (n < 0)
    return false;
  int32_t contour = 1;
  int32_t first = 0;
  bool counterClockwise = true;
  for (int32_t i = 1; i < n;) {
    const API_Coord begin = op.Coord(i);
    const API_Coord end = op.Coord(i + 1);
    if (!Coincide(begin, end)) {
      const API_PolyArc* arc = op.ArcFrom(i);
      Prim prim;
      if (arc != nullptr) {
        API_Coord middle{};
        ArcOf(begin, end, arc->arcAngle, middle);
        AppendNode(nodes3D, nodes2D, middle, 2);
        prim.SetArc(begin, end, middle);
      } else {
        prim.SetLine(begin, end);
      }
      AppendNode(nodes3D, nodes2D, end, 0);
      local.Insert(prim, -1);
      primSegs.Insert(PrimSeg{begin, end, arc == nullptr}, -1);
    }
    // A contour ends here (also when its last edge was a repeated point, so that the next contour's first
    // point never joins this one).
    if (op.ContourEnd(contour) != i + 1) {
      ++i;
      continue;
    }
    const int32_t last = nodes3D.GetCount() - 1;
    if (closeContours) {
      nodes3D[first] = nodes3D[last];
      nodes2D[first] = nodes2D[last];
    }
    if (markContourEnds) {
      nodes3D[last].code = -1;
      nodes2D[last].code = -1;
    }
    if (contour == 1) {
      ZR_Poly poly;
      poly.FromGdlPoints(nodes2D, 1);
      counterClockwise = !poly.clockwise;
    }
    if (!allContours || contour >= op.ContourCount() || i + 2 > n)
      break;
    // The next contour's first node: its own first point, which closeContours then overwrites with its
    // last.
    AppendNode(nodes3D, nodes2D, op.Coord(i + 2), 0);
    first = nodes3D.GetCount() - 1;
    ++contour;
    i += 2;
  }
  if (reverse3D && counterClockwise) {
    nodes3D.Reverse();
    return true;
  }
  if (buildPrims) {
    if (counterClockwise) {
      for (int32_t k = 0; k < local.GetCount(); ++k)
        prims.Insert(local[k], -1);
    } else {
      for (int32_t k = local.GetCount() - 1; k >= 0; --k) {
        Prim prim = local[k];
        std::swap(prim.p0, prim.p1);
        prims.Insert(prim, -1);
      }
    }
  }
  return true;
}

bool BaseCls::CreateOutlineFill(int16_t story, bool keep) {
  API_Element fill{};
  fill.header.typeID = APIElem::Fill;
  if (HostElementGetDefaults(&fill, nullptr) != NoError)
    return false;
  const int32_t records = primPolys.GetCount();
  const int32_t vertices = records + 1;
  const int32_t arcs = CountArcPolys();
  fill.header.story = story;
  fill.hatch.poly = {vertices, 1, arcs};
  API_ElementMemo memo{};
  memo.coords = reinterpret_cast<API_Coord**>(
      BMAllocateHandle(static_cast<GSSize>((vertices + 1) * sizeof(API_Coord)), ALLCLEAR, 0));
  memo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(static_cast<GSSize>(2 * sizeof(int32_t)), ALLCLEAR, 0));
  memo.parcs = reinterpret_cast<API_PolyArc**>(
      BMAllocateHandle(static_cast<GSSize>(arcs * sizeof(API_PolyArc)), ALLCLEAR, 0));
  if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr || records == 0) {
    HostElementMemoFree(&memo);
    return false;
  }
  for (int32_t k = 0; k < records; ++k)
    (*memo.coords)[k + 1] = primPolys[k].begin;
  (*memo.coords)[vertices] = primPolys[0].begin;
  (*memo.pends)[1] = vertices;
  for (int32_t k = 0, written = 0; k < records && written < arcs; ++k) {
    const PrimPoly& record = primPolys[k];
    if (record.straight)
      continue;
    ZR_Arc arc{};
    arc.SetFromThreePoints(record.begin, record.end, record.arcPoint, nullptr);
    (*memo.parcs)[written++] = {k + 1, k + 2, arc.endAngle - arc.beginAngle};
  }
  if (ZR_CreateElement(&fill, &memo, true) != NoError)
    return false;
  ZR_DeselectAll();
  ZR_List<API_Element> selected;
  selected.Insert(fill, -1);
  ZR_SelectElements(selected, true);
  operatorHead = fill.header;
  bool read = ReadOperatorPrimitives(false, true, false, false, false);
  if (!keep || !read)
    ZR_DeleteElement(fill.header);
  ZR_DeselectAll();
  return read;
}

bool BaseRSWCls::BuildOutline() {
  primPolys.Clear();
  // Both sides are needed to close the outline between them.
  if (leftPolys.GetCount() == 0 || rightPolys.GetCount() == 0)
    return false;
  for (int32_t k = 0; k < leftPolys.GetCount(); ++k)
    primPolys.Insert(leftPolys[k], -1);
  primPolys.Insert(PrimPoly(leftPolys[leftPolys.GetCount() - 1].end, rightPolys[0].begin), -1);
  endCap = primPolys.GetCount();
  for (int32_t k = 0; k < rightPolys.GetCount(); ++k)
    primPolys.Insert(rightPolys[k], -1);
  primPolys.Insert(PrimPoly(rightPolys[rightPolys.GetCount() - 1].end, leftPolys[0].begin), -1);
  startCap = primPolys.GetCount();

  ZR_List<ZR_CoordLong> points;
  points.Insert(Node2D(primPolys[0].begin, 0), -1);
  for (int32_t k = 0; k < primPolys.GetCount(); ++k) {
    if (!primPolys[k].straight)
      points.Insert(Node2D(primPolys[k].arcPoint, 2), -1);
    points.Insert(Node2D(primPolys[k].end, 0), -1);
  }
  points[points.GetCount() - 1].code = -1;
  ZR_Poly outline;
  outline.FromGdlPoints(points, 1);
  return !outline.IsSelfCrossing();
}

bool BaseRSWCls::BuildEdgeLines() {
  const int32_t count = prims.GetCount();
  if (count == 0)
    return true;
  // The fill gives its primitives counter-clockwise. An outline drawn clockwise (the left side above a
  // left-to-right axis) comes back reversed, its k-th record as prims[count - k]: the caps then stand
  // at the mirrored places and the sides run the other way, so the lines are taken between the caps
  // swapped and turned back afterwards; otherwise a cap would be taken for a side.
  bool reversed = false;
  if (primPolys.GetCount() == count && count > 1) {
    const PrimPoly& last = primPolys[count - 1];
    auto same = [](const ZR_Coord3DLong& node, const API_Coord& c) {
      return std::fabs(node.x - c.x) < 1e-7 && std::fabs(node.y - c.y) < 1e-7;
    };
    reversed = same(prims[0].p0, last.end) && same(prims[0].p1, last.begin) && !same(prims[0].p1, primPolys[0].end);
  }
  if (reversed) {
    const int32_t start = startCap;
    startCap = count + 1 - endCap;
    endCap = count + 1 - start;
  }
  const int32_t leftBefore = leftEdge.GetCount(), rightBefore = rightEdge.GetCount();
  if (!SplitEdgeLines())
    return false;
  if (reversed) {
    // Taken as the left line backwards and the right line forwards: turned into the stored directions.
    auto turn = [](ZR_List<ZR_Coord3DLong>& line, int32_t from) {
      for (int32_t a = from, b = line.GetCount() - 1; a < b; ++a, --b) {
        const ZR_Coord3DLong t = line[a];
        line[a] = line[b];
        line[b] = t;
      }
    };
    turn(leftEdge, leftBefore);
    turn(rightEdge, rightBefore);
  }
  return true;
}

bool BaseRSWCls::SplitEdgeLines() {
  const int32_t count = prims.GetCount();
  auto lower = [count](int32_t& cap) {
    if (--cap < 1)
      cap = count;
  };
  // Turned until the start cap comes first, then taken off.
  for (; startCap > 1; --startCap) {
    Prim moved = prims[0];
    prims.Delete(0);
    prims.Insert(moved, -1);
    lower(endCap);
  }
  prims.Delete(0);
  lower(endCap);
  ZR_List<ZR_Coord3DLong> left;
  if (prims.GetCount() > 0)
    left.Insert(prims[0].p0, -1);
  for (int32_t k = 1; k < endCap && prims.GetCount() > 0; ++k) {
    if (!prims[0].straight)
      left.Insert(prims[0].p2, -1);
    left.Insert(prims[0].p1, -1);
    prims.Delete(0);
  }
  if (prims.GetCount() > 0)
    prims.Delete(0);  // the end cap
  ZR_List<ZR_Coord3DLong> right;
  if (prims.GetCount() > 0)
    right.Insert(prims[0].p0, -1);
  for (int32_t k = 0; k < prims.GetCount(); ++k) {
    if (!prims[k].straight)
      right.Insert(prims[k].p2, -1);
    right.Insert(prims[k].p1, -1);
  }
  for (int32_t k = 0; k < left.GetCount(); ++k)
    leftEdge.Insert(left[k], -1);
  for (int32_t k = 0; k < right.GetCount(); ++k)
    rightEdge.Insert(right[k], -1);
  return true;
}
