#pragma once
// Placing one surveyed room against another through hotspots: two hotspots A and B of the room that
// stays, two hotspots C and D of the room that moves, and three measured distances across the rooms
// (A-C, B-D and A-D or B-C) fix the four points; the motion that carries C and D there moves the room.
#include <cstdint>
#include <vector>

#include "host/api/APIElements.h"
#include "host/gsroot/MemoryManager.h"

// The points picked and the diagonals measured so far, in the order the Triangulator object's "nodes"
// (12 cells) and "diagonals" (9 cells) parameters carry them.
struct TriangulatorData {
  struct Point {
    double x = 0.0, y = 0.0;
    double picked = 0.0;  // 1.0 once the point has been picked
  };
  struct Diagonal {
    double from = 1.0, to = 1.0;  // 1-based point numbers
    double length = -1.0;         // -1 before the diagonal is defined
  };
  Point points[4];  // A, B, C, D
  Diagonal diagonals[3];  // A-C, B-D, and the third as clicked

  static constexpr int32_t NodeCells = 12;
  static constexpr int32_t DiagonalCells = 9;
  double NodeCell(int32_t cell) const;
  double DiagonalCell(int32_t cell) const;
};

// The motion of the second room: translation (dx, dy), then rotation about the centre from the old
// angle to the new one.
struct HotspotMotion {
  double dx = 0.0, dy = 0.0;
  double oldAngle = 0.0, newAngle = 0.0;
  double centreX = 0.0, centreY = 0.0;
};

// Solves C and D from A, B, |CD| and the three lengths; of each pair of mirror solutions the one nearer
// the point as drawn. 0 with C and D moved in the data, or 1 when the lengths cannot close (a circle
// intersection fails, or a diagonal is undefined), the data then exactly as before the call.
int32_t SolveHotspotQuadrilateral(TriangulatorData& data, HotspotMotion& motion);

// 0 with the index (0 .. 3) of the data point nearest (x, y) when it lies closer than 0.001, else -7003
// with the index of the nearest point anyway.
int32_t FindTriangulatorPoint(double x, double y, const TriangulatorData& data, int32_t& index);

// Writes the data into the Triangulator object's "nodes" and "diagonals" parameters (a missing one is
// left alone) and changes the object in one undoable step; heads holds the object's one header.
GSErrCode WriteTriangulatorParams(API_ElementMemo& memo, const TriangulatorData& data, GSHandle heads,
                                  API_Element& element);

// Moves one room object by (dx, dy), then turns it about (cx, cy) by a2 - a1, with group suspension off
// so that its group goes along; roomIndex becomes the object's index after the edits.
int32_t MoveRoomDragRotate(double dx, double dy, double a1, double a2, double cx, double cy, int32_t& roomIndex);

// Makes the listed room objects one group (the host's "GRUP" tool); nothing for an empty list.
void GroupRoomHeads(const std::vector<API_Elem_Head>& heads);
// Room 1, room 2, then every room object whose group identifier is set and is one of the two groups
// (so a grouped room 1 or 2 appears twice).
std::vector<API_Elem_Head> JoinedRoomHeads(int32_t room1, int32_t room2, const API_Guid& group1, const API_Guid& group2);
