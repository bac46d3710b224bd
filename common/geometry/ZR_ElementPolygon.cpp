#include "common/geometry/ZR_ElementPolygon.h"

#include <algorithm>
#include <cmath>

#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"

namespace {

const API_PolyCounts* PolyCountsOf(const API_Element& element) {
  switch (element.header.typeID) {
    case APIElem::Wall: return &element.wall.poly;
    case APIElem::Slab: case APIElem::Roof: return &element.slab.poly;
    case APIElem::Mesh: return &element.mesh.poly;
    case APIElem::Zone: return &element.zone.poly;
    case APIElem::Fill: return &element.hatch.poly;
    case APIElem::PolyLine: return &element.polyLine.poly;
    default: return nullptr;
  }
}

// The memo's handles, freed when the read is over, whatever its outcome.
class MemoGuard {
public:
  MemoGuard() = default;
  MemoGuard(const MemoGuard&) = delete;
  MemoGuard& operator=(const MemoGuard&) = delete;
  ~MemoGuard() { HostElementMemoFree(&memo); }
  API_ElementMemo memo{};
};

// Entries a memo array really holds: the host's counts are not trusted beyond the handle's size.
template <typename T>
int32_t EntriesOf(T** handle) {
  if (handle == nullptr || *handle == nullptr)
    return 0;
  return static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / static_cast<GSSize>(sizeof(T)));
}

}  // namespace

bool ZR_GetElementPolygonCounts(const API_Element& element, int32_t& coords, int32_t& subPolys, int32_t& arcs) {
  coords = subPolys = arcs = 0;
  const API_PolyCounts* counts = PolyCountsOf(element);
  if (counts == nullptr)
    return false;
  coords = counts->nCoords;
  subPolys = counts->nSubPolys;
  arcs = counts->nArcs;
  return true;
}

bool ZR_Poly::SetFromElement(const API_Elem_Head& head, int32_t orientation) {
  Clear();
  API_Element element{};
  element.header.typeID = head.typeID;
  element.header.index = head.index;
  if (HostElementGet(&element) != NoError)
    return false;
  MemoGuard guard;
  if (HostElementMemoGet(&element.header.guid, &guard.memo, APIMemoMask_All) != NoError)
    return false;
  int32_t coordCount = 0, subPolyCount = 0, arcCount = 0;
  if (!ZR_GetElementPolygonCounts(element, coordCount, subPolyCount, arcCount))
    return false;

  // Coordinates are 1-based; the outer contour ends at the first contour end, where the host repeats
  // its first vertex.
  const API_ElementMemo& memo = guard.memo;
  coordCount = std::min(coordCount, EntriesOf(memo.coords) - 1);
  arcCount = std::min(arcCount, EntriesOf(memo.parcs));
  const int32_t outerEnd = EntriesOf(memo.pends) >= 2 ? std::min((*memo.pends)[1], coordCount) : coordCount;
  if (outerEnd < 2)
    return false;

  nodes.Insert((*memo.coords)[1], -1);
  for (int32_t k = 1; k + 1 <= outerEnd; ++k) {
    const API_Coord begin = (*memo.coords)[k];
    const API_Coord end = (*memo.coords)[k + 1];
    int32_t edgeArc = -1;
    for (int32_t a = 0; a < arcCount; ++a) {
      const API_PolyArc& polyArc = (*memo.parcs)[a];
      if (polyArc.begIndex != k)
        continue;
      ZR_Arc arc{};
      arc.SetFromChord(begin, end, polyArc.arcAngle);
      // An arc of no angle is a straight edge; kept as the all-zero arc it would be measured around
      // the origin.
      if (!arc.IsEmpty()) {
        edgeArc = arcs.GetCount();
        arcs.Insert(arc, -1);
      }
      break;
    }
    AppendNode(end, edgeArc);
  }

  const int32_t n = nodes.GetCount();
  if (nodes[n - 1].x == nodes[0].x && nodes[n - 1].y == nodes[0].y)
    nodes.Delete(n - 1);
  UpdateOrientation();
  Orient(orientation);
  return true;
}

double ZR_ElementOutlineLength(const API_Element& element, bool allContours, bool* failed) {
  MemoGuard guard;
  if (HostElementMemoGet(&element.header.guid, &guard.memo, APIMemoMask_All) != NoError) {
    if (failed != nullptr)
      *failed = true;
    return 0.0;
  }
  if (failed != nullptr)
    *failed = false;
  int32_t coordCount = 0, contourCount = 0, arcCount = 0;
  ZR_GetElementPolygonCounts(element, coordCount, contourCount, arcCount);
  const API_ElementMemo& memo = guard.memo;
  coordCount = std::min(coordCount, EntriesOf(memo.coords) - 1);
  contourCount = std::min(contourCount, EntriesOf(memo.pends) - 1);
  arcCount = std::min(arcCount, EntriesOf(memo.parcs));

  double total = 0.0;
  int32_t contour = 1;
  // A polygon without contour ends is measured as one contour.
  int32_t contourEnd = contourCount >= 1 ? (*memo.pends)[1] : coordCount;
  for (int32_t j = 1; j + 1 <= coordCount; ++j) {
    const API_Coord p = (*memo.coords)[j];
    const API_Coord c = (*memo.coords)[j + 1];
    const API_PolyArc* edgeArc = nullptr;
    for (int32_t a = 0; a < arcCount && edgeArc == nullptr; ++a) {
      if ((*memo.parcs)[a].begIndex == j)
        edgeArc = &(*memo.parcs)[a];
    }
    if (edgeArc != nullptr) {
      ZR_Arc arc{};
      arc.SetFromChord(p, c, edgeArc->arcAngle);
      total += std::fabs((arc.endAngle - arc.beginAngle) * arc.radius);
    } else {
      total += std::hypot(c.x - p.x, c.y - p.y);
    }
    if (j + 1 != contourEnd)
      continue;
    if (!allContours || contour >= contourCount)
      break;
    ++contour;
    contourEnd = (*memo.pends)[contour];
    ++j;  // the next contour's first edge starts at the coordinate after this one's last
  }
  return total;
}
