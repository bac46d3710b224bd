/*
 * The host draws an element as a stream of primitives, and this code sorts that stream into typed
 * record lists. Run makes its collector the current one and starts the enumeration; the static
 * Callback finds the collector through a file-level pointer, because its arguments carry no
 * context. Bracket and fill primitives add no records but change state that Head and AddPolygon
 * stamp on what arrives after them, so the order of arrival matters. A polygon's arrays go into
 * shared lists with start offsets in its record, and the point readers use those offsets to get
 * the vertices back.
 */
#include "common/elements/ZR_Explode.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Poly.h"

namespace {

ZR_Explode* current = nullptr;

// Angle of p seen from the centre, with negative atan2 results raised by a full turn. For centre
// (0, 0) and p (0, -1), atan2 gives -1.571 and the answer is 4.712. A point that coincides with
// the centre has no direction and gives 0.
double Direction(const API_Coord& centre, const API_Coord& p) {
  if (std::abs(p.x - centre.x) < 0.00001 && std::abs(p.y - centre.y) < 0.00001)
    return 0.0;
  double a = std::atan2(p.y - centre.y, p.x - centre.x);
  return a < 0 ? a + 2 * std::numbers::pi : a;
}

}  // namespace

ZR_Explode::ZR_Explode() {
  Clear();
  current = this;
}

ZR_Explode::~ZR_Explode() {
  // Destroying an older collector must not disconnect a newer one, so the pointer is dropped only
  // when it still names this object. Left in place, it would dangle.
  if (current == this)
    current = nullptr;
  Clear();
}

void ZR_Explode::Clear() {
  elementType = 0;
  flagA = flagB = flagC = flagD = 0;
  attributes = API_PrimFillAttr{};
  hotspots.Clear();
  points.Clear();
  lines.Clear();
  arcs.Clear();
  texts.Clear();
  polylines.Clear();
  polygons.Clear();
  polyVertices.Clear();
  polyContourEnds.Clear();
  polyArcs.Clear();
  plineVertices.Clear();
  polygonEdges = 0;
  for (int k = 1; k <= 7; ++k)
    enable[k] = 1;
}

GSErrCode ZR_Explode::Run(const API_Elem_Head& head) {
  current = this;  // a collector made later and gone since may have taken the callback from this one
  // State from an earlier run is reset, but the lists, the enable bytes and the polygon-edges
  // option stay. A caller can therefore set the options before Run and gather several elements one
  // after another.
  elementType = 0;
  flagA = flagB = flagC = flagD = 0;
  attributes = API_PrimFillAttr{};
  elementType = head.typeID;
  GSErrCode err = HostElementEnumeratePrimitives(&head, &ZR_Explode::Callback);
  elementType = 0;
  return err;
}

ZR_Explode_Head ZR_Explode::Head(int32_t code) const {
  // Brackets may overlap, and the first set flag in this order decides: with C and D both open the
  // mode is 3.
  int32_t mode = flagA ? 1 : flagB ? 2 : flagD ? 3 : flagC ? 4 : 0;
  return ZR_Explode_Head{elementType, code, mode};
}

void ZR_Explode::AddPolygon(const API_PrimPoly& prim, const API_Coord* coords, const int32_t* pends,
                            const API_PolyArc* parcs) {
  // The offsets are the list lengths before this polygon's data goes in, so the record has to be
  // built ahead of the loops below.
  ZR_Explode_Poly record{Head(8), prim, attributes, polyVertices.GetCount(), polyContourEnds.GetCount(),
                         polyArcs.GetCount()};
  polygons.Insert(record, -1);
  // Vertices and contour ends are counted from 1 with an extra entry 0, which is copied too; hence
  // the inclusive bound. A polygon of 5 coordinates adds 6 vertices, so the next one starts 6
  // further on. The arcs are counted from 0.
  for (int32_t i = 0; i <= prim.nCoords; ++i)
    polyVertices.Insert(coords[i], -1);
  for (int32_t i = 0; i <= prim.nSubPolys; ++i)
    polyContourEnds.Insert(pends[i], -1);
  for (int32_t i = 0; i < prim.nArcs; ++i)
    polyArcs.Insert(parcs[i], -1);
  if (!polygonEdges)
    return;
  uint8_t flag = attributes.contour != 0 ? 1 : 0;
  int32_t nextArc = 0;
  for (int32_t c = 1; c <= prim.nSubPolys; ++c) {
    // Contour c covers vertices pends[c - 1] + 1 to pends[c], and the loop stops one short because
    // an edge needs i + 1. With ends 0, 5, 10 the edges start at 1-4 and 6-9, so nothing joins
    // vertex 5 to 6. No closing edge is added: a contour closes when its last vertex repeats its
    // first.
    for (int32_t i = pends[c - 1] + 1; i < pends[c]; ++i) {
      const API_Coord& a = coords[i];
      const API_Coord& b = coords[i + 1];
      // Arcs are consumed in list order, one at a time, so this matching relies on them coming by
      // ascending begIndex.
      if (nextArc < prim.nArcs && parcs[nextArc].begIndex == i) {
        double angle = parcs[nextArc++].arcAngle;
        ZR_Arc arc{};
        arc.SetFromChord(a, b, angle);
        API_Coord centre{arc.centreX, arc.centreY};
        // A negative angle bends the edge the other way. Swapping the ends then describes the same
        // curve with a positive sweep: for an angle of -1.57 from a to b, begAng is the direction
        // of b and endAng that of a.
        const API_Coord& from = angle < 0 ? b : a;
        const API_Coord& to = angle < 0 ? a : b;
        API_PrimArc primArc{};
        primArc.head = prim.head;
        primArc.orig = centre;
        primArc.r = arc.radius;
        primArc.begAng = Direction(centre, from);
        primArc.endAng = Direction(centre, to);
        primArc.ratio = 1.0;
        arcs.Insert(ZR_Explode_Arc{Head(8), primArc, flag}, -1);
      } else {
        API_PrimLine line{};
        line.head = prim.head;
        line.c1 = a;
        line.c2 = b;
        lines.Insert(ZR_Explode_Line{Head(8), line, flag}, -1);
      }
    }
  }
}

GSErrCode ZR_Explode::Callback(int32_t kind, const void* primitive, const void* par1, const void* par2,
                               const void* par3) {
  ZR_Explode* self = current;
  if (self == nullptr || primitive == nullptr || kind < 1 || kind > 18 || kind == 8 || kind == 9)
    return NoError;
  // The enable bytes cover kinds 1 to 7. The bound keeps the index inside the array, and the
  // bracket and fill kinds above it cannot be switched off, so the flags stay in step.
  if (kind <= 7 && !self->enable[kind])
    return NoError;
  switch (kind) {
    case APIPrim::Point:
      self->points.Insert(ZR_Explode_Point{self->Head(2), *static_cast<const API_PrimPoint*>(primitive)}, -1);
      break;
    case APIPrim::Line:
      self->lines.Insert(ZR_Explode_Line{self->Head(3), *static_cast<const API_PrimLine*>(primitive), 1}, -1);
      break;
    case APIPrim::Arc:
      self->arcs.Insert(ZR_Explode_Arc{self->Head(4), *static_cast<const API_PrimArc*>(primitive), 1}, -1);
      break;
    case APIPrim::Text: {
      ZR_Explode_Text record{};
      record.head = self->Head(5);
      record.prim = *static_cast<const API_PrimText*>(primitive);
      // The record was zeroed, so byte 255 remains a terminator even when the text is longer. A
      // null text leaves an empty string.
      if (par1 != nullptr)
        std::strncpy(record.text, static_cast<const char*>(par1), 255);
      self->texts.Insert(record, -1);
      break;
    }
    case APIPrim::PolyLine: {
      const auto& prim = *static_cast<const API_PrimPLine*>(primitive);
      // The start offset is read before the vertices are appended.
      self->polylines.Insert(ZR_Explode_PLine{self->Head(6), prim, 1, self->plineVertices.GetCount()}, -1);
      const auto* coords = static_cast<const API_Coord*>(par1);
      for (int32_t i = 0; coords != nullptr && i < prim.nCoords; ++i)
        self->plineVertices.Insert(coords[i], -1);
      break;
    }
    case APIPrim::Triangle: {
      const auto& tri = *static_cast<const API_PrimTri*>(primitive);
      // The modulo wraps the last edge back to the first corner: 0-1, 1-2, 2-0.
      for (int k = 0; k < 3; ++k) {
        API_PrimLine line{};
        line.head = tri.head;
        line.c1 = tri.c[k];
        line.c2 = tri.c[(k + 1) % 3];
        self->lines.Insert(ZR_Explode_Line{self->Head(7), line, 1}, -1);
      }
      break;
    }
    case APIPrim::Polygon:
      // The arc array may be null for a polygon without arcs, since it is read only while nArcs is
      // above 0.
      if (par1 != nullptr && par2 != nullptr)
        self->AddPolygon(*static_cast<const API_PrimPoly*>(primitive), static_cast<const API_Coord*>(par1),
                         static_cast<const int32_t*>(par2), static_cast<const API_PolyArc*>(par3));
      break;
    case APIPrim::FillAttrBegin:
      self->attributes = *static_cast<const API_PrimFillAttr*>(primitive);
      self->flagA = 1;
      break;
    case APIPrim::FillAttrEnd:
      self->attributes = API_PrimFillAttr{};
      self->flagA = 0;
      break;
    case APIPrim::BracketBBegin: self->flagB = 1; break;
    case APIPrim::BracketBEnd: self->flagB = 0; break;
    case APIPrim::BracketCBegin: self->flagC = 1; break;
    case APIPrim::BracketCEnd: self->flagC = 0; break;
    case APIPrim::BracketDBegin: self->flagD = 1; break;
    case APIPrim::BracketDEnd: self->flagD = 0; break;
    case APIPrim::ElementRef: {
      const auto& ref = *static_cast<const API_PrimElemRef*>(primitive);
      // The referenced element is drawn through this same callback, possibly nested further. Its
      // records carry its own type, and the outer type is put back for the primitives that follow.
      // Open bracket flags carry over into it.
      int32_t outer = self->elementType;
      self->elementType = ref.typeID;
      API_Elem_Head head{};
      head.typeID = ref.typeID;
      head.index = ref.index;
      HostElementEnumeratePrimitives(&head, &ZR_Explode::Callback);
      self->elementType = outer;
      break;
    }
    default:
      break;
  }
  return NoError;
}

void ZR_Explode::GetPolygonPoints(int32_t polygon, ZR_List<ZR_CoordLong>& out) const {
  out.Clear();
  if (polygon < 0 || polygon >= polygons.GetCount())
    return;
  const ZR_Explode_Poly& p = polygons[polygon];
  // Entry 0 is skipped, so vertex i lands at position i - 1 of the output.
  for (int32_t i = 1; i <= p.prim.nCoords; ++i) {
    const API_Coord& c = polyVertices[p.firstVertex + i];
    out.Insert(ZR_CoordLong{c.x, c.y, 0}, -1);
  }
  if (out.GetCount() == 0)
    return;
  if (p.prim.nSubPolys <= 1) {
    out[out.GetCount() - 1].code = -1;
    return;
  }
  for (int32_t c = 0; c < p.prim.nSubPolys; ++c) {
    // The added 1 skips entry 0 of the ends. The stored ends count from 1 within the polygon: ends
    // 5 and 9 mark out[4] and out[8].
    int32_t position = polyContourEnds[p.firstContourEnd + 1 + c];
    if (position >= 1 && position <= out.GetCount())
      out[position - 1].code = -1;
  }
}

void ZR_Explode::GetOuterContourPoints(int32_t polygon, ZR_List<ZR_CoordLong>& outer, ZR_List<ZR_CoordLong>& all) const {
  outer.Clear();
  all.Clear();
  if (polygon < 0 || polygon >= polygons.GetCount())
    return;
  const ZR_Explode_Poly& p = polygons[polygon];
  // The first contour's end doubles as its vertex count, because its vertices start at 1.
  int32_t firstContour = p.prim.nSubPolys > 1 ? polyContourEnds[p.firstContourEnd + 1] : p.prim.nCoords;
  for (int32_t i = 1; i <= p.prim.nCoords; ++i) {
    const API_Coord& c = polyVertices[p.firstVertex + i];
    all.Insert(ZR_CoordLong{c.x, c.y, 0}, -1);
    if (i <= firstContour)
      outer.Insert(ZR_CoordLong{c.x, c.y, 0}, -1);
  }
}

bool ZR_Explode::PickPolygonPoints(ZR_List<ZR_CoordLong>& pointList) const {
  ZR_List<API_Coord> given;
  for (int32_t i = 0; i < pointList.GetCount(); ++i)
    given.Insert(API_Coord{pointList[i].x, pointList[i].y}, -1);
  ZR_Poly contour(given, true);
  // The list is both input and output, so its points are copied into the contour before it is
  // emptied.
  pointList.Clear();
  for (int32_t k = 0; k < polygons.GetCount(); ++k) {
    ZR_List<ZR_CoordLong> outer, all;
    GetOuterContourPoints(k, outer, all);
    ZR_List<API_Coord> coords;
    for (int32_t i = 0; i < outer.GetCount(); ++i)
      coords.Insert(API_Coord{outer[i].x, outer[i].y}, -1);
    // Only the outer contour is compared, with curved edges taken as straight chords. Holes play
    // no part in the choice, but the answer holds the vertices of every contour.
    ZR_Poly other(coords, true);
    double tolerance = 0.0000001;
    int32_t relation = contour.RelateTo(other, tolerance, nullptr);
    if (relation == 0 || relation == 1) {
      GetPolygonPoints(k, pointList);
      return true;
    }
  }
  return false;
}
