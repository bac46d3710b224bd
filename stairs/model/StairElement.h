#pragma once
// The stair in plan while it is generated, edited or written into the stair object: an ordered list of
// elements (flights, landings, special pieces, ramps), each a closed outline of straight and circular
// edges with the edge the stair enters by, the edge it leaves by, its rise, its treads and, once the
// node generation has run, the nodes of its two sides.
//
// Edges are numbered from 1: edge k runs from node k-1 to node k, and its arc (when it has one) is
// arcs[arcIndex[k-1]]. The outline is closed: its last node repeats the first, so n nodes make n - 1
// edges. Lengths are in metres, arc angles in radians.
#include <cstdint>

#include "common/geometry/ZR_Arc.h"
#include "common/text/ZR_List.h"
#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"

// What an element is; the settings dialog offers the first three, the type generators also give ramps.
enum StairElementKind : int32_t {
  Flight = 0,
  Landing = 1,
  Special = 2,
  Ramp = 3,
};

// One node of an element's side.
struct NodePosition {
  API_Coord position;
  int32_t edge;  // the outline edge it lies on; at a corner, the edge that starts there along the side
  int16_t mask;  // 1 straight corner (and the last node of a side), -1 arc corner, 0 inside an edge
};

// Most treads of a flight or ramp, and most nodes of one side of any element.
constexpr int32_t kStairMaxTreads = 49;
constexpr int32_t kStairMaxSideNodes = 50;

struct StairElement {
  ZR_List<API_Coord> nodes;
  ZR_List<ZR_Arc> arcs;
  ZR_List<int32_t> arcIndex;  // one per edge: -1 straight, else the index of its arc in arcs
  int32_t startEdge = 0;
  int32_t endEdge = 0;
  int32_t kind = Flight;
  bool regularSteps = false;
  double levelDifference = 0.0;
  ZR_List<int32_t> side1Edges;  // working lists of the node generation, empty otherwise
  double side1Length = 0.0;
  ZR_List<int32_t> side2Edges;
  double side2Length = 0.0;
  int32_t treadCount = 0;
  ZR_List<NodePosition> rightNodes;  // walking order, from the start edge to the end edge
  ZR_List<NodePosition> leftNodes;
  API_Coord startPivot{};
  bool hasStartPivot = false;
  API_Coord endPivot{};
  bool hasEndPivot = false;

  StairElement() = default;
  StairElement(const StairElement& other) { *this = other; }
  // Deep copy: every list is copied, none is shared.
  StairElement& operator=(const StairElement& other);

  // Empties the outline lists and sizes them to nodeCount nodes, arcCount arcs and nodeCount - 1 arc-index
  // entries, all zero. Answers 0, or APIERR_MEMFULL when any of them could not get its size (the
  // generators stop on it rather than write into a list that has no room).
  GSErrCode InitOutline(int32_t nodeCount, int32_t arcCount);

  // The outline of the fill's first contour, always counter-clockwise: a clockwise contour is taken in
  // reverse, its arcs turning the other way. Arcs keep the order of their begin coordinates in the fill.
  // Answers InitOutline's answer, or APIERR_BADPARS (nothing changed) for a polygon whose handles do not hold
  // what its contour ends and arc records name.
  GSErrCode FromFill(const API_Element& fill, const API_ElementMemo& polygon);
  // The first edge (1..E) that holds the point within 1e-5, or -1 (also for fewer than 2 nodes).
  int32_t EdgeAtPoint(const API_Coord& point) const;
};

// The one list of elements of the stair being worked on.
extern ZR_List<StairElement> StairElementList;
