#pragma once
// The record of one surveyed room, as a command reads it from the room object's parameters, changes it
// and writes it back; and the pens, line type and display flags that all rooms share.
//
// Node and side numbers stored inside entries are 1-based (node 1 is nodes[0]) unless a field says
// otherwise; operations take 0-based indices. Nodes run counterclockwise. Co-ordinates are in the room
// object's own system (its position is the origin, before its rotation and mirroring), in metres.
// Entries 0 .. count - 1 of each table are in use and contiguous; the rest are zero.
#include <cstdint>

#include "host/gsroot/GSTypes.h"

constexpr int32_t RoomMaxNodes = 100;       // also sides and diagonal-table entries
constexpr int32_t RoomMaxEntries = 50;      // hotspots, openings and miscellaneous entries
constexpr int32_t RoomTextRows = 51;        // names and notes: the room's, then one per opening or hotspot
constexpr int32_t RoomTextSize = 256;       // 255 bytes and the NUL

// The positions of the six counts.
enum RoomCount : int32_t {
  CountNodes = 0,
  CountSides = 1,       // n for a closed room
  CountDiagonals = 2,   // entries of the diagonal table (diagonals and right angles)
  CountHotspots = 3,
  CountOpenings = 4,
  CountMisc = 5         // does not cover misc[49], the archive cell
};

struct RoomNode {
  double x, y;
  double status;       // 1.0 fixed, -1.0 corner of a measured triangle outside the fixed chain, 0.0 free
  double reserved;
  double placed;       // the length solver's work mark
  double faceVertex;   // the length solver's work mark: vertex number in the face being adapted, or -1
};

struct RoomSide {
  double firstNode, secondNode;  // 1-based: i + 1 and i + 2 (the last side: 1)
  double length;                 // drawn, or measured once measured
  double measured;               // 1.0 when the length was entered by the user
  double reserved5, reserved6;
};

// A diagonal or a right angle; both share the table and its count.
struct RoomDiagonal {
  double firstNode, secondNode;  // 1-based, the lower-numbered first (for a right angle: the corner's neighbours)
  double length;
  // 1 primary, 2 secondary (negative while only drawn); +3 a right angle whose chord is usable as a
  // diagonal, -3 one whose chord is not (its length is the hypotenuse of its two sides).
  double kind;
  double previousNode;           // right angles: 0-based node before the corner (= the side ending there)
  double cornerNode;             // right angles: 0-based corner node (= the side starting there)
};

struct RoomHotspot {
  double x, y;
  double reference;        // 0 by distances from two nodes, 1 on a side at a distance from one of its nodes
  double firstNode;        // 1-based
  double secondNode;       // 1-based node (reference 0) or side (reference 1)
  double provisional;      // 1.0 while being placed
  double firstDistance, secondDistance;
  double sideSign;         // +1 or -1: the side of the line from the first to the second node
};

// A door or a window on one side.
struct RoomOpening {
  double side;             // 1-based
  double referenceNode;    // 1-based end node of the side the distance is measured from
  double distance, width, height, sill, thickness;
  double kind;             // 1 window, 2 door; the sign records the orientation chosen
  double swing;            // the door's swing code; 0 for a window
};

// Carried unchanged; misc[49] holds the room's cell in the room archive (column, row, stored as part of
// a group, first room of a stored group), all zero for a room on the floor plan.
struct RoomMisc {
  double values[9];
};

struct RoomRecord {
  int32_t counts[6];
  RoomNode nodes[RoomMaxNodes];
  RoomSide sides[RoomMaxNodes];
  double sideAngles[RoomMaxNodes];  // radians, [0, 2pi)
  RoomDiagonal diagonals[RoomMaxNodes];
  RoomHotspot hotspots[RoomMaxEntries];
  RoomOpening openings[RoomMaxEntries];
  RoomMisc misc[RoomMaxEntries];
  // names[0][0] the room's name; names[k][0..1] for k >= 1 the name and the library part of opening k - 1.
  char names[RoomTextRows][2][RoomTextSize];
  // notes[0] the room's note; notes[k] for k >= 1 the description of hotspot k - 1 (line breaks escaped).
  char notes[RoomTextRows][RoomTextSize];
};

// The pens, line type and display flags shared by all rooms, kept while the add-on runs.
struct RoomDisplaySettings {
  int32_t measuredSidePen;
  int32_t unmeasuredSidePen;
  int32_t primaryDiagonalPen;
  int32_t secondaryDiagonalPen;
  int32_t limitDiagonalPen;
  int32_t openingPen;
  int32_t unmeasuredSideLineType;
  int16_t showDiagonals;
  int16_t showMarkers;
  int16_t showPerimeter;
};

extern RoomDisplaySettings RoomDisplay;

// A new all-zero record in a host handle; null when memory runs out. Freed with BMKillHandle.
GSHandle NewRoomHandle();
// The record a handle holds (the handle must be one of NewRoomHandle's).
RoomRecord& RoomInHandle(GSHandle handle);
