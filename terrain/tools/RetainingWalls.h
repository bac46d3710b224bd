#pragma once
// The plan geometry of retaining walls: the side arrow shown while the user picks the wall's side, the
// drawn line's pieces (arcs split into straight pieces), and the terrain points put into a wall's base
// line so that its foot follows the terrain vertex by vertex.
#include <cstdint>

#include "common/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APICoord.h"
#include "terrain/model/BaseCls.h"

// A point to be put into a straight piece, with its distance from the piece's begin point.
struct ObstacleCos {
  double x, y, z;
  double distance;
};

// Levels of one piece: at its begin, end and (arcs) middle point; 0.0 for a straight piece's middle.
struct ObstacleHeight {
  double begin, end, middle;
};

// The arrow from the drawn line's first node, perpendicular to its first segment, on the cursor's side:
// a shaft (drawn with line kind 2), then the head's base and its two sides (line kind 1).
struct SideArrow {
  API_Coord shaftBegin, shaftEnd;
  API_Coord baseLeft, baseRight;
  API_Coord tip;
};

// zoomWidth: the width of the front window's zoom box (0 without a box: the arrow collapses onto p0).
SideArrow RetainingWallSideArrow(double zoomWidth, const API_Coord& p0, const API_Coord& p1, const API_Coord& cursor);

// Whether the point lies strictly left of the line from p0 to p1 (a point on the line counts as right).
bool PointLeftOfFirstSegment(const API_Coord& p0, const API_Coord& p1, const API_Coord& point);

// Pieces of a node list: a node of status 0 followed by one of status 2 starts an arc through the next
// node; otherwise two nodes make a straight piece.
void PrimPolysFromPolyline(const ZR_List<ZR_Coord3DLong>& nodes, ZR_List<PrimPoly>& pieces);

// Every arc piece replaced by n straight pieces along the arc (n at least 1), the last ending exactly at
// the arc's end point.
void SegmentArcPieces(ZR_List<PrimPoly>& pieces, int32_t n);

// Per point the index of the first piece that holds it within 1e-7 (-1 for none); true when any has one.
bool FindPrimPolysOfPoints(const ZR_List<API_Coord3D>& points, const ZR_List<PrimPoly>& pieces,
                           ZR_List<int32_t>& pieceOfPoint);

// The points are put into the straight pieces the index list names, in order of distance, each with its
// level; arc pieces stay as they are. The node list is rebuilt from the new pieces with the levels of the
// nodes equal to the piece ends (within 1e-7). Always true.
bool InsertPointsIntoPolyline(const ZR_List<API_Coord3D>& points, ZR_List<ZR_Coord3DLong>& nodes,
                              ZR_List<PrimPoly>& pieces, const ZR_List<int32_t>& pieceOfPoint);

// Points closer than 0.01 in both x and y become one: the earlier keeps the higher level.
void MergeNearPoints(ZR_List<API_Coord3D>& points);
