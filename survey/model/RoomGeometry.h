#pragma once
// What every room command computes on a room record: side lengths and directions from the nodes, the
// node status marks that show how far measured lengths fix the room, scaling a sketch to its first
// measured length, the crossing test, counts of measured lengths and right angles, and the entity of a
// room nearest a point. Node and side indices are 0-based. Every operation also takes the record in a
// handle (NewRoomHandle).
//
// Indices stored in the record's entries are checked before use: an entry that names a node outside
// the table takes no part, so that a record read from someone else's project never leads a computation
// past the end of a table.
#include <cstdint>

#include "host/api/APICoord.h"
#include "survey/model/RoomRecord.h"

// A pair of 0-based node indices joined by a measured length.
struct RoomEdge {
  int32_t first, second;
};
constexpr int32_t RoomMaxEdges = 200;

// The kinds FindEntityNearPoint reports and ScaleRoomToLength takes.
enum RoomEntityKind : int32_t { RoomEntityNone = 0, RoomEntityNode = 1, RoomEntitySide = 2, RoomEntityDiagonal = 3 };

// Sides from their nodes (length and direction), diagonal-table lengths from theirs, any kind.
void RecomputeRoomLengths(RoomRecord& room);
// Moves the nodes so that the middle of their box is the origin; answers that middle.
API_Coord CentreRoomNodes(RoomRecord& room);
// The edges: each measured side, then each measured primary diagonal (kind exactly 1), in table order.
int32_t BuildRoomEdges(const RoomRecord& room, RoomEdge (&edges)[RoomMaxEdges]);
// The number of edges joining the node to a member of the set (once per member it joins).
int32_t CountEdgesToSet(int32_t node, int32_t setSize, int32_t edgeCount, const int32_t* set, const RoomEdge* edges);
// The largest chain of more than two nodes that measured triangles fix, grown from two consecutive
// nodes; size 0 when there is none.
void FindFixedChain(const RoomRecord& room, int32_t (&nodes)[RoomMaxNodes], int32_t& size);
// The nodes that are a corner of a triangle of three edges, in increasing order (none for a triangle room).
void FindMeasuredTriangleCorners(const RoomRecord& room, int32_t (&nodes)[RoomMaxNodes], int32_t& count);
// status: 1.0 in the fixed chain, -1.0 at a measured triangle's corner outside it, else 0.
void MarkRoomNodeStatus(RoomRecord& room);
// Every node fixed; every diagonal-table kind made positive.
void FixAllRoomNodes(RoomRecord& room);
// Scales the sketch so that the side (kind 2) or diagonal-table entry (kind 3) has the length; the
// entity becomes measured (a diagonal primary) and its two nodes fixed.
void ScaleRoomToLength(RoomRecord& room, int32_t index, int32_t kind, double length);
// Node k moves to the vertex at distances a from node i and b from node j nearer its place; the
// solver's answer, also the last status.
int32_t PlaceNodeByLengths(RoomRecord& room, int32_t i, int32_t j, int32_t k, double a, double b);
// 1 when two sides, or two primary diagonals, cross or overlap; else 0.
int32_t CheckRoomCrossings(const RoomRecord& room);
// Measured sides plus entries of positive kind or kind -3; the outs name the last one (kind 2 side, 3 entry).
int32_t CountMeasuredLengths(const RoomRecord& room, int32_t* lastIndex, int32_t* lastKind);
int32_t CountRightAngles(const RoomRecord& room);
double CalcNodeDistance(const RoomRecord& room, int32_t i, int32_t j);
// The turn at node j from i->j to j->k in [0, 2pi]: below pi at a convex corner.
double CalcTurnAngle(const RoomRecord& room, int32_t i, int32_t j, int32_t k);
// The interior angle at node j between nodes i and k.
double CalcNodeAngleInRecord(const RoomRecord& room, int32_t i, int32_t j, int32_t k);
// The entities within the pick tolerance of a point of the room's own system: nodes; only without a
// node, sides; only without either, diagonal-table entries. Answers their number; kind and index name
// the last one.
int32_t FindEntityNearPoint(const RoomRecord& room, const API_Coord& point, int32_t* kind, int32_t* index);
// Of the entity's two nodes (kind 3 an entry, else a side) the second when strictly nearer the point.
int32_t GetNearerEndNode(const RoomRecord& room, int32_t index, int32_t kind, const API_Coord& point);
// The same for a side of the room object of that index and a plan point.
int32_t GetNearerSideNode(const RoomRecord& room, int32_t elementIndex, int32_t side, const API_Coord& planPoint);

// --- Geometry without a room ------------------------------------------------------------------------------

// The distance from P to segment AB: to its foot when that lies on the segment, else to the nearer end.
double CalcPointSegmentDistance(const API_Coord& p, const API_Coord& a, const API_Coord& b);
// The angle between the two lines folded into [0, pi/2]; 0 when they are parallel within 0.001.
double CalcAngleBetweenLines(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, const API_Coord& p4);
// Reverses the points of a closed polygon that does not run counterclockwise.
void OrientPolygonCounterclockwise(API_Coord* points, int32_t count);
// Segments of five doubles (start x, y, end x, y, a fifth value): when they do not run counterclockwise
// each is turned round and the list reversed.
void OrientSegmentsCounterclockwise(double (*segments)[5], int32_t count);

// --- The same on a record in a handle -----------------------------------------------------------------------

inline void RecomputeRoomLengths(GSHandle room) { RecomputeRoomLengths(RoomInHandle(room)); }
inline API_Coord CentreRoomNodes(GSHandle room) { return CentreRoomNodes(RoomInHandle(room)); }
inline void FindFixedChain(GSHandle room, int32_t (&nodes)[RoomMaxNodes], int32_t& size) {
  FindFixedChain(RoomInHandle(room), nodes, size);
}
inline void FindMeasuredTriangleCorners(GSHandle room, int32_t (&nodes)[RoomMaxNodes], int32_t& count) {
  FindMeasuredTriangleCorners(RoomInHandle(room), nodes, count);
}
inline void MarkRoomNodeStatus(GSHandle room) { MarkRoomNodeStatus(RoomInHandle(room)); }
inline void FixAllRoomNodes(GSHandle room) { FixAllRoomNodes(RoomInHandle(room)); }
inline void ScaleRoomToLength(GSHandle room, int32_t index, int32_t kind, double length) {
  ScaleRoomToLength(RoomInHandle(room), index, kind, length);
}
inline int32_t PlaceNodeByLengths(GSHandle room, int32_t i, int32_t j, int32_t k, double a, double b) {
  return PlaceNodeByLengths(RoomInHandle(room), i, j, k, a, b);
}
inline int32_t CheckRoomCrossings(GSHandle room) { return CheckRoomCrossings(RoomInHandle(room)); }
inline int32_t CountMeasuredLengths(GSHandle room, int32_t* lastIndex, int32_t* lastKind) {
  return CountMeasuredLengths(RoomInHandle(room), lastIndex, lastKind);
}
inline int32_t CountRightAngles(GSHandle room) { return CountRightAngles(RoomInHandle(room)); }
inline double CalcNodeDistance(GSHandle room, int32_t i, int32_t j) { return CalcNodeDistance(RoomInHandle(room), i, j); }
inline double CalcTurnAngle(GSHandle room, int32_t i, int32_t j, int32_t k) {
  return CalcTurnAngle(RoomInHandle(room), i, j, k);
}
inline double CalcNodeAngle(GSHandle room, int32_t i, int32_t j, int32_t k) {
  return CalcNodeAngleInRecord(RoomInHandle(room), i, j, k);
}
inline int32_t FindEntityNearPoint(GSHandle room, const API_Coord& point, int32_t* kind, int32_t* index) {
  return FindEntityNearPoint(RoomInHandle(room), point, kind, index);
}
inline int32_t GetNearerEndNode(GSHandle room, int32_t index, int32_t kind, const API_Coord& point) {
  return GetNearerEndNode(RoomInHandle(room), index, kind, point);
}
inline int32_t GetNearerSideNode(GSHandle room, int32_t elementIndex, int32_t side, const API_Coord& planPoint) {
  return GetNearerSideNode(RoomInHandle(room), elementIndex, side, planPoint);
}
