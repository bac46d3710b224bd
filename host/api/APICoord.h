#pragma once
// The host's coordinate records, shared by the host, the geometry library and every add-on.
#include <cstdint>

struct API_Coord {
  double x;
  double y;
};
static_assert(sizeof(API_Coord) == 16);

struct API_Coord3D {
  double x;
  double y;
  double z;
};
static_assert(sizeof(API_Coord3D) == 24);

// An arc of a polygon memo: the edge from node begIndex to node endIndex (1-based) bulges by arcAngle
// (radians, positive counter-clockwise).
struct API_PolyArc {
  int32_t begIndex;
  int32_t endIndex;
  double arcAngle;
};

struct API_Box {
  double xMin;
  double yMin;
  double xMax;
  double yMax;
};

struct API_Box3D {
  double xMin;
  double yMin;
  double zMin;
  double xMax;
  double yMax;
  double zMax;
};
