#pragma once
// The state the click input, its rubber-band feedback and the placement of an object share: the points,
// radii, angles and heights the clicks define and the host's request records the clicks are asked with.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIInput.h"

// What the running feedback callback draws.
enum ShapeInputStep : int16_t {
  kStepNone = 0,
  kStepRotation = 1,       // a line from the centre
  kStepRevolveRadius = 2,
  kStepBothRadii = 3,
  kStepFirstRadius = 4,
  kStepSecondRadius = 5,
  kStepAngleAndRadius = 6,  // revolve, arc text
  kStepRevolveAmplitude = 7,
  kStepInitialAngle = 8,
  kStepFinalAngle = 9
};

constexpr int32_t kSavedInputValues = 15;

struct ShapeInputState {
  // The feedback step; the creators from the selection also set it for the tube (0 path from a 2D
  // element, 1 path from a 3D polyline object).
  int16_t step;
  API_Coord3D first;     // first end, origin, lower start point or first cut-plane point
  API_Coord3D second;    // second end
  API_Coord3D third;     // third cut-plane point
  API_Coord3D centre;    // centre or insertion point
  API_Coord3D origin;    // the tube's path origin; the pyramid's reference point for a base from a fill
  API_Coord3D arcStart;  // point of the start angle at the radius
  API_Coord3D arcEnd;    // point of the end angle at the radius
  API_Coord3D cursor;    // last cursor point of the height request
  double inputRadius;
  double inputRadius2;
  double rotation;       // radians
  double angleWork;
  double startAngle;
  double endAngle;
  double inputHeight;    // also the 3D polyline's working height
  bool sweepPending;     // the sense of an arc sweep is not fixed yet
  bool counterClockwise;
  bool radiusFixed;      // revolve: the radius comes from the settings, only the direction is clicked
  API_GetPointType pointRequest;
  API_GetLineType lineRequest;
  API_GetPolyType polygonRequest;
  double savedValues[kSavedInputValues];  // the settings the input overrides, kept to be put back
  int32_t polylineVertexCount;            // 3D polyline vertices accepted before the current polygon request
};

extern ShapeInputState ShapeInput;

// The two ends of a tube's path, written into "heads_coords" by the next walk that writes parameters.
struct PendingHeadsState {
  double values[6];  // first x, y, z, second x, y, z
  bool pending;
};

extern PendingHeadsState PendingHeads;

// Every point to the origin, every number and flag to 0, the request records and saved values cleared.
void ResetShapeInput();
