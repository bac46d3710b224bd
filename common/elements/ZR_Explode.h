#pragma once
// Library-part explode: the host draws an element's 2D symbol into a callback, and the collector sorts
// the primitives into typed lists of plain records, the polygons' and polylines' vertices into shared
// lists. Only one collector exists at a time: it registers itself as the one the callback fills.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/glue/HostCalls.h"

// Every record begins with this.
struct ZR_Explode_Head {
  int32_t elementType;  // the collector's element type when the primitive arrived
  int32_t code;         // 2 point, 3 line, 4 arc, 5 text, 6 polyline, 7 triangle edge, 8 polygon (and its edges)
  int32_t mode;         // 1 flag A, else 2 B, else 3 D, else 4 C, else 0
};

struct ZR_Explode_Point {
  ZR_Explode_Head head;
  API_PrimPoint prim;
};
using ZR_Explode_Hotspot = ZR_Explode_Point;

struct ZR_Explode_Line {
  ZR_Explode_Head head;
  API_PrimLine prim;
  uint8_t flag;  // 1 for line and triangle primitives; polygon edges: whether the contour is drawn
};

struct ZR_Explode_Arc {
  ZR_Explode_Head head;
  API_PrimArc prim;
  uint8_t flag;
};

struct ZR_Explode_Text {
  ZR_Explode_Head head;
  API_PrimText prim;
  char text[256];  // at most 255 characters
};

struct ZR_Explode_PLine {
  ZR_Explode_Head head;
  API_PrimPLine prim;
  uint8_t flag;        // 1
  int32_t firstVertex; // in the polyline-vertex list
};

struct ZR_Explode_Poly {
  ZR_Explode_Head head;
  API_PrimPoly prim;
  API_PrimFillAttr attr;    // the attribute block when it arrived
  int32_t firstVertex;      // in the polygon-vertex list (the polygon's entry 0)
  int32_t firstContourEnd;  // in the contour-end list (the polygon's entry 0)
  int32_t firstArc;         // in the polygon-arc list
};

class ZR_Explode {
public:
  ZR_Explode();
  ~ZR_Explode();
  ZR_Explode(const ZR_Explode&) = delete;
  ZR_Explode& operator=(const ZR_Explode&) = delete;

  // Zeroes the element type, flags and attribute block, empties every list, sets the polygon-edges
  // option off and every enable byte on.
  void Clear();
  // Collects the primitives of the element given by the head's type and index (added to what the
  // lists hold); answers the host's result.
  GSErrCode Run(const API_Elem_Head& head);

  // The polygon's vertices (0-based polygon index) as (x, y, 0), contour ends marked -1.
  void GetPolygonPoints(int32_t polygon, ZR_List<ZR_CoordLong>& out) const;
  void GetFirstPolygonPoints(ZR_List<ZR_CoordLong>& out) const { GetPolygonPoints(0, out); }
  // The first contour's vertices to outer (every vertex with one contour), all vertices to all.
  void GetOuterContourPoints(int32_t polygon, ZR_List<ZR_CoordLong>& outer, ZR_List<ZR_CoordLong>& all) const;
  // Replaces the points with those of the first collected polygon that crosses, touches or lies within
  // the polygon they make; false, with the list empty, when none does.
  bool PickPolygonPoints(ZR_List<ZR_CoordLong>& points) const;

  // The host's primitive callback; always 0.
  static GSErrCode Callback(int32_t kind, const void* primitive, const void* par1, const void* par2, const void* par3);

  int32_t elementType = 0;
  uint8_t flagA = 0, flagB = 0, flagC = 0, flagD = 0;
  API_PrimFillAttr attributes{};
  ZR_List<ZR_Explode_Hotspot> hotspots;
  ZR_List<ZR_Explode_Point> points;
  ZR_List<ZR_Explode_Line> lines;
  ZR_List<ZR_Explode_Arc> arcs;
  ZR_List<ZR_Explode_Text> texts;
  ZR_List<ZR_Explode_PLine> polylines;
  ZR_List<ZR_Explode_Poly> polygons;
  ZR_List<API_Coord> polyVertices;
  ZR_List<int32_t> polyContourEnds;
  ZR_List<API_PolyArc> polyArcs;
  ZR_List<API_Coord> plineVertices;
  uint8_t polygonEdges = 0;  // also break every polygon into line and arc records
  uint8_t enable[8] = {};    // per primitive kind 1..7 (entry 0 unused)

private:
  ZR_Explode_Head Head(int32_t code) const;
  void AddPolygon(const API_PrimPoly& prim, const API_Coord* coords, const int32_t* pends, const API_PolyArc* parcs);
};
