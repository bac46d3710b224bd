#include "host/geometry/HatchPolygon.h"

#include <cstring>

#include "host/geometry/Regularize.h"
#include "host/gsroot/MemoryManager.h"

namespace Geometry {

namespace {

template <typename T>
GSHandle SlotsHandle(const std::vector<T>& values, const T& slotZero) {
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>((values.size() + 1) * sizeof(T)), ALLCLEAR, 0);
  if (handle == nullptr)
    return nullptr;
  T* slots = reinterpret_cast<T*>(*handle);
  slots[0] = slotZero;
  if (!values.empty())
    std::memcpy(static_cast<void*>(slots + 1), values.data(), values.size() * sizeof(T));
  return handle;
}

// A handle's block cut to the first `bytes` bytes (it only shrinks, so the cut cannot fail for want of memory).
void Shrink(GSHandle handle, int64_t bytes) {
  if (handle != nullptr && BMGetHandleSize(handle) > bytes)
    BMReallocHandle(handle, static_cast<GSSize>(bytes), 0, 0);
}

}  // namespace

GSErrCode ContoursToPolygon2DData(const std::vector<API_Coord>& coords, const std::vector<int32_t>& contourEnds,
                                  const std::vector<PolyArcRec>& arcs, Polygon2DData* result) {
  if (result == nullptr || InitPolygon2DData(result) != NoError)
    return ErrIrregularPolygon;
  if (coords.size() > INT32_MAX / 2 || contourEnds.size() > INT32_MAX / 2 || arcs.size() > INT32_MAX / 2)
    return ErrIrregularPolygon;
  // The record counts from 1: vertex i of the drawing is slot i + 1, and contour ends count vertices.
  std::vector<PolyArcRec> shifted(arcs);
  for (PolyArcRec& arc : shifted) {
    ++arc.begIndex;
    ++arc.endIndex;
  }
  result->vertices = SlotsHandle(coords, API_Coord{0.0, 0.0});
  result->contourEnds = SlotsHandle(contourEnds, int32_t{0});
  result->arcs = SlotsHandle(shifted, PolyArcRec{0, 0, 0.0});
  result->nVertices = static_cast<int32_t>(coords.size());
  result->nContours = static_cast<int32_t>(contourEnds.size());
  result->nArcs = static_cast<int32_t>(arcs.size());
  if (result->vertices == nullptr || result->contourEnds == nullptr || result->arcs == nullptr ||
      CheckPolygon2DDataIntegrity(result) != NoError) {
    FreePolygon2DData(result);
    return ErrIrregularPolygon;
  }
  return NoError;
}

GSErrCode HatchToPolygon2DData(const std::vector<API_Coord>& coords, const std::vector<int32_t>& contourEnds,
                               const std::vector<PolyArcRec>& arcs, Polygon2DData* result) {
  if (result == nullptr)
    return ErrIrregularPolygon;
  Polygon2DData outline{};
  if (ContoursToPolygon2DData(coords, contourEnds, arcs, &outline) != NoError || outline.nContours < 1) {
    FreePolygon2DData(&outline);  // an outline without contours still holds its empty slots
    InitPolygon2DData(result);
    return ErrIrregularPolygon;
  }
  std::vector<Polygon2DData> parts;
  const GSErrCode regularized = RegularizePolygon2DData(outline, parts, true, 1);
  FreePolygon2DData(&outline);
  // Our host's rule: a hatch converts only when it covers one connected area, which one record can hold.
  if (regularized != NoError || parts.size() != 1) {
    for (Polygon2DData& part : parts)
      FreePolygon2DData(&part);
    InitPolygon2DData(result);
    return ErrIrregularPolygon;
  }
  *result = parts.front();
  return NoError;
}

GSErrCode RemovePolygon2DDataHoles(Polygon2DData* poly) {
  if (CheckPolygon2DDataIntegrity(poly) != NoError || poly->nContours < 1)
    return ErrIrregularPolygon;
  if (poly->nContours == 1)
    return NoError;
  const int32_t outerEnd = ContourEndArray(*poly)[1];
  // Arcs of the outer contour keep their places; those of the holes go.
  PolyArcRec* arcs = ArcArray(*poly);
  int32_t kept = 0;
  for (int32_t a = 1; a <= poly->nArcs; ++a)
    if (arcs[a].begIndex <= outerEnd)
      arcs[++kept] = arcs[a];
  poly->nArcs = kept;
  poly->nVertices = outerEnd;
  poly->nContours = 1;
  const int64_t slots = int64_t{outerEnd} + 1;
  Shrink(poly->vertices, slots * int64_t{sizeof(API_Coord)});
  Shrink(poly->contourEnds, 2 * int64_t{sizeof(int32_t)});
  Shrink(poly->arcs, (int64_t{kept} + 1) * int64_t{sizeof(PolyArcRec)});
  Shrink(poly->vertexInfos, slots * poly->vertexInfoSize);
  Shrink(poly->edgeInfos, slots * poly->edgeInfoSize);
  Shrink(poly->contourInfos, 2 * poly->contourInfoSize);
  // The box of the outer contour is the polygon's box; the orientation of what is left is unchanged.
  return NoError;
}

}  // namespace Geometry
