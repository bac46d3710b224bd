/*
 * Defines the shared element list, the element's deep copy and the reset that the outline
 * generators start from.
 */
#include "stairs/model/StairElement.h"

#include "host/api/APIErrors.h"

ZR_List<StairElement> StairElementList;

StairElement& StairElement::operator=(const StairElement& other) {
  if (this == &other)
    return *this;
  // The copy constructor runs this assignment too, so a field added to the struct must be added
  // here or copies will miss it.
  nodes = other.nodes;
  arcs = other.arcs;
  arcIndex = other.arcIndex;
  startEdge = other.startEdge;
  endEdge = other.endEdge;
  kind = other.kind;
  regularSteps = other.regularSteps;
  levelDifference = other.levelDifference;
  side1Edges = other.side1Edges;
  side1Length = other.side1Length;
  side2Edges = other.side2Edges;
  side2Length = other.side2Length;
  treadCount = other.treadCount;
  rightNodes = other.rightNodes;
  leftNodes = other.leftNodes;
  startPivot = other.startPivot;
  hasStartPivot = other.hasStartPivot;
  endPivot = other.endPivot;
  hasEndPivot = other.hasEndPivot;
  return *this;
}

GSErrCode StairElement::InitOutline(int32_t nodeCount, int32_t arcCount) {
  nodes.Clear();
  arcs.Clear();
  arcIndex.Clear();
  // All three are sized even after one failed, so that the element is in one plain state either way.
  bool sized = nodes.SetSize(nodeCount);
  // SetSize stands left of && because the operator would skip it once sized is false.
  sized = arcs.SetSize(arcCount) && sized;
  // Five nodes make a closed outline of four edges, hence 4 entries.
  sized = arcIndex.SetSize(nodeCount - 1) && sized;
  return sized ? NoError : APIERR_MEMFULL;
}
