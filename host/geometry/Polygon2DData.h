#pragma once
// The host's 2D polygon record: contours of vertices whose edges are straight or circular arcs, with
// optional user data per vertex, per edge and per contour, and the operations on it.
//
// Arrays are host handles (BMAllocateHandle) holding 1-based arrays: slot 0 is not a vertex, not a
// contour end and not an arc. Contour c (1-based) holds the vertices contourEnds[c - 1] + 1 through
// contourEnds[c]; contourEnds[0] is 0. A contour may repeat its first vertex at its end; either way it
// is closed. The edge that starts at vertex i ends at the next vertex of its contour.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/gsroot/GSTypes.h"

namespace Geometry {

// One arc edge: from vertex begIndex to vertex endIndex, turning by arcAngle (radians, positive
// counter-clockwise).
struct PolyArcRec {
  int32_t begIndex;
  int32_t endIndex;
  double arcAngle;
};

// Bits of Polygon2DData::status: which derived facts are up to date.
constexpr uint32_t Polygon2DBoxValid = 0x1;   // boundBox holds the box of the current vertices and arcs
constexpr uint32_t Polygon2DOriented = 0x2;   // the first contour runs counter-clockwise, the others clockwise

// The record is malformed (counts, indices, array sizes or coordinates).
constexpr GSErrCode ErrIrregularPolygon = static_cast<GSErrCode>(0x81062001u);

struct Polygon2DData {
  uint32_t status;
  API_Box boundBox;
  int32_t nVertices;
  int32_t nArcs;
  int32_t nContours;
  GSHandle vertices;      // API_Coord[nVertices + 1]
  GSHandle contourEnds;   // int32_t[nContours + 1]
  GSHandle arcs;          // PolyArcRec[nArcs + 1]
  GSSize vertexInfoSize;  // bytes of user data per vertex, edge and contour (0: none)
  GSSize edgeInfoSize;
  GSSize contourInfoSize;
  GSHandle vertexInfos;   // vertexInfoSize bytes per slot, nVertices + 1 slots; null: all default
  GSHandle edgeInfos;     // edgeInfoSize bytes per slot, one slot per vertex (the edge starting there)
  GSHandle contourInfos;  // contourInfoSize bytes per slot, nContours + 1 slots
  GSPtr defaultVertexInfo;  // what new vertices, edges and contours get; null for zero bytes
  GSPtr defaultEdgeInfo;
  GSPtr defaultContourInfo;
};

// Typed views of the arrays (null when the array is not allocated).
inline API_Coord* VertexArray(const Polygon2DData& poly) {
  return poly.vertices != nullptr ? reinterpret_cast<API_Coord*>(*poly.vertices) : nullptr;
}
inline int32_t* ContourEndArray(const Polygon2DData& poly) {
  return poly.contourEnds != nullptr ? reinterpret_cast<int32_t*>(*poly.contourEnds) : nullptr;
}
inline PolyArcRec* ArcArray(const Polygon2DData& poly) {
  return poly.arcs != nullptr ? reinterpret_cast<PolyArcRec*>(*poly.arcs) : nullptr;
}

// An empty polygon with the given user-data sizes; the default values (null for zero bytes) are copied.
GSErrCode InitPolygon2DData(Polygon2DData* poly, GSSize vertexInfoSize = 0, GSSize edgeInfoSize = 0,
                            GSSize contourInfoSize = 0, const void* defaultVertexInfo = nullptr,
                            const void* defaultEdgeInfo = nullptr, const void* defaultContourInfo = nullptr);
// Frees every array and leaves the record empty (all fields zero). A zeroed record may be freed.
void FreePolygon2DData(Polygon2DData* poly);
// Computes boundBox from the vertices and the arcs' bulges.
GSErrCode GetPolygon2DDataBoundBox(Polygon2DData* poly);
// Makes the first contour run counter-clockwise and every further contour clockwise, reversing
// contours (vertices, arcs and user data) where needed.
GSErrCode OrientPolygon2DData(Polygon2DData* poly);
// NoError for a well-formed record, ErrIrregularPolygon otherwise.
GSErrCode CheckPolygon2DDataIntegrity(const Polygon2DData* poly);
// The 1-based position in arcs[1..nArcs] of the arc that starts at the vertex, or -1 when its edge is
// straight.
int32_t FindArc(const PolyArcRec* arcs, int32_t nArcs, int32_t begIndex);

}  // namespace Geometry
