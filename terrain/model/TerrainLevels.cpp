// The terrain's levels under a tool object's geometry: each request is one measurement on a MeshModel of
// its own.
#include "terrain/model/BaseCls.h"
#include "terrain/model/geometry/MeshModel.h"

bool BaseCls::ApplyTerrainLevels(ZR_List<ZR_Coord3DLong>& nodes) {
  MeshModel model;
  return model.MeasureNodeLevels(source, nodes, minLevel, maxLevel);
}

bool BaseCls::GetTerrainLevelAt(const API_Coord& point, double& level) {
  level = 0.0;
  const double x = point.x, y = point.y;
  ZR_List<ZR_Coord3DLong> square;
  for (const ZR_Coord3DLong& node : {ZR_Coord3DLong{x, y, 0.0, 15}, ZR_Coord3DLong{x, y + 1.0, 0.0, 15},
                                     ZR_Coord3DLong{x + 1.0, y + 1.0, 0.0, 15}, ZR_Coord3DLong{x + 1.0, y, 0.0, 15},
                                     ZR_Coord3DLong{x, y, 0.0, -1}})
    square.Insert(node, -1);
  if (!ApplyTerrainLevels(square))
    return false;
  level = square[0].z;
  return true;
}

// The left line, then the right one, closed by the left line's first node: one polygon around the
// road's outline. Without a left line there is no first node to close it with, so nothing is measured.
bool BaseRSWCls::ApplyTerrainLevels() {
  if (leftEdge.GetCount() == 0)
    return false;
  ZR_List<ZR_Coord3DLong> nodes;
  for (int32_t i = 0; i < leftEdge.GetCount(); ++i)
    nodes.Insert(leftEdge[i], -1);
  for (int32_t i = 0; i < rightEdge.GetCount(); ++i)
    nodes.Insert(rightEdge[i], -1);
  nodes.Insert(leftEdge[0], -1);
  if (!BaseCls::ApplyTerrainLevels(nodes))
    return false;
  nodes.Delete(nodes.GetCount() - 1);
  const int32_t left = leftEdge.GetCount();
  for (int32_t i = 0; i < left; ++i)
    leftEdge[i].z = nodes[i].z;
  for (int32_t i = 0; i < rightEdge.GetCount() && left + i < nodes.GetCount(); ++i)
    rightEdge[i].z = nodes[left + i].z;
  return true;
}
