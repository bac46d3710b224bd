#pragma once
// One contour of plan points whose edges are straight or circular arcs.
//
// Edge i (0-based) runs from node i to node (i + 1) mod n; arcIndex holds one entry per edge: -1 for a
// straight edge, else the position of its arc in `arcs`, which starts at node i. The contour is closed
// when it has as many edges as nodes, open when it has one edge fewer. `clockwise` is set when the signed
// area is positive (y up), which every builder computes.
//
// Point lists with status codes (library-part polygon arrays) are written and read in three modes:
// mode 0 and 2 use 15 for a point, 900 for an arc centre and 3015 for arc points (mode 0 adds 64 to the
// point that starts an arc); mode 1 uses 0 for a point and 2 for a point halfway along an arc. -1 marks
// the last point of a contour.
#include <cstdint>
#include <span>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Box.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APICoord.h"

struct API_Elem_Head;

class ZR_Poly {
public:
  ZR_List<API_Coord> nodes;
  ZR_List<ZR_Arc> arcs;
  ZR_List<int32_t> arcIndex;
  bool clockwise = false;

  ZR_Poly() = default;
  ZR_Poly(const ZR_List<API_Coord>& points, bool close);
  // A closed contour of straight edges through the points, as they are, its lists made at their size
  // (the arc list empty, its block taken when an arc is first added); the clockwise flag as
  // GetSignedArea sets it. Raises GS::OutOfMemoryException when memory fails.
  explicit ZR_Poly(std::span<const API_Coord> points);

  // Empties the three lists, keeping their handles and the clockwise flag.
  void Clear();

  int32_t GetNodeCount() const { return nodes.GetCount(); }
  int32_t GetEdgeCount() const { return arcIndex.GetCount(); }
  // As many edges as nodes, at least two nodes, and two nodes only with an arc between them.
  bool IsValidClosed() const;

  // Builders: each starts from an empty contour and sets the clockwise flag.
  // A first point repeated at the end (within 1e-7) closes the contour; otherwise close decides.
  void SetFromCoords(const ZR_List<API_Coord>& points, bool close);
  void SetFromCoords3D(const ZR_List<API_Coord3D>& points, bool close);
  // Raises GS::OutOfMemoryException when a list cannot grow (as do SegmentArcs, AppendArcPoints and
  // ToGdlPoints): a contour is never left with arc indices past its arcs.
  void FromGdlPoints(const ZR_List<ZR_CoordLong>& points, int32_t mode);
  // The outer outline of the plan element of the head's type and index, read from the host and oriented
  // by Orient(orientation); holes are left out. False, with the contour empty, on a host error, for an
  // element without an outline, or for a type whose record has no polygon. (ZR_ElementPolygon.cpp: only
  // callers that read elements link the host glue.)
  bool SetFromElement(const API_Elem_Head& head, int32_t orientation);

  // A copy with every arc replaced by points: at least minimumSegments per arc, or as many as keep every
  // chord within the sagitta of its arc (at least three). Negative arguments give an empty output.
  void SegmentArcs(ZR_Poly& out, int32_t minimumSegments, double sagitta) const;
  // Appends the points of the arc after its begin point, on the grid of angles π·2^k nearest below the
  // requested step, then the end point; each with a straight edge.
  void AppendArcPoints(const ZR_Arc& arc, double step);

  // Appends the contour's points with status codes (modes 0, 1 and 2; other modes append nothing).
  void ToGdlPoints(ZR_List<ZR_CoordLong>& out, int32_t mode) const;

  // The box of the nodes widened by the arcs' bulges; all zero without nodes.
  void GetBox(ZR_Box& out) const;
  // Positive for a clockwise contour, negative for a counter-clockwise one; arcs are measured along
  // chords. Sets the clockwise flag.
  double GetSignedArea();
  // The 1-based number of the first edge the point lies on (a straight edge A-B when |PA| + |PB| - |AB|
  // is below the tolerance, an arc edge when its arc contains the point); -1 for none or no nodes.
  int32_t FindEdge(const API_Coord& p, double tolerance) const;
  // 1 inside, 0 on the boundary (edge = the 1-based number of the edge hit), -1 outside.
  int32_t LocatePoint(const API_Coord& p, int32_t& edge, double tolerance) const;
  // -1 apart, 0 crossing or touching, 1 the other lies within this, 2 this lies within the other. With
  // a touching flag, touching edges are reported there and the scan goes on.
  int32_t RelateTo(const ZR_Poly& other, double& tolerance, bool* touching) const;
  // Whether two edges of the closed contour (the last one back to node 0; arcs as at least twelve
  // chords within 0.001 of the arc) cross; edges that share an end point do not cross.
  bool IsSelfCrossing() const;
  // 0 leaves the contour unchanged, 1 makes it clockwise, any other value counter-clockwise.
  void Orient(int32_t wanted);

  // Edges by 1-based number.
  void GetEdgeStart(API_Coord& out, int32_t edge) const;
  void GetEdgeEnd(API_Coord& out, int32_t edge) const;
  void GetEdgeArc(ZR_Arc& out, int32_t edge) const;

private:
  void AppendNode(const API_Coord& p, int32_t arc);
  // Sets the flag from the signed area.
  void UpdateOrientation() { GetSignedArea(); }
};
