#pragma once
// Interactive input in the plan ("IPOI", "ILIN", "IPOL"), its element filter ("INFI", "SNFI") and
// the rubber-band feedback ("DRLI"). The user's answer is a click (the point, and the selection item
// of what lies under it) or a cancel (APIERR_CANCEL).
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APISelection.h"
#include "host/gsroot/GSTypes.h"

// Which selection kinds an input accepts: one bit per kind 0..255.
struct API_NeigFilter {
  uint32_t bits[8];
};
// "INFI" modes: 0 every kind accepted, 1 none (then enable kinds one by one with "SNFI").
constexpr int32_t APIFilt_AcceptAll = 0;
constexpr int32_t APIFilt_AcceptNone = 1;

// Called by the host while the user moves the cursor (the scripted user: at the click), with the
// cursor point; the host ignores the answer.
using API_FeedbackProc = int32_t (*)(const API_Coord3D* cursor);

// "IPOI" (448 bytes in the host's record). par2 of the request: the API_FeedbackProc or null.
struct API_GetPointType {
  char prompt[256];            // 0: shown to the user, zero-terminated
  bool changeFilter;           // the filter below applies
  bool changePlane;            // 258: work on the plane below
  bool changeDefaultNeig;      // the preset selection below applies
  bool changeRefPoints;        // the two reference points below apply
  API_Coord3D planeOrigin;
  API_Coord3D planeNormal;
  int32_t cursorSet[8];        // 280: cursor forms
  API_NeigFilter filter;
  API_Neig defaultNeig;
  API_Coord3D refPoint[2];
  API_Coord3D pos;             // 360: result
  API_Neig neig;               // 384: result, what lies under the click (neigID 0 = nothing)
};

// "ILIN" (416 bytes). par2: the API_FeedbackProc or null.
struct API_GetLineType {
  char prompt[256];
  bool changeFilter;
  bool changePlane;
  bool changeDefaultNeig;
  bool drawFlag;               // 259: set to 1 on every line request; passed through
  bool changeRefPoint;
  API_Coord3D planeOrigin;
  API_Coord3D planeNormal;
  API_NeigFilter filter;
  API_Neig defaultNeig;
  API_Coord3D refPoint;
  API_Coord3D startCoord;      // 336: where the line starts
  API_Coord3D pos;             // result: the end point
  API_Neig neig;               // result
};

// "IPOL" (408 bytes). par2: an API_GetPolyCallbacks or null.
struct API_GetPolyType {
  char prompt[256];
  bool horizontalPlane;        // 257
  bool flag258;                // 258: set to 1; passed through
  bool changeDefaultNeig;
  bool changeRefPoint;
  int32_t method;              // 260: 1 rectangle, 3 polygon
  API_Neig defaultNeig;
  API_Coord3D refPoint;
  API_Coord3D startCoord;
  // results: 1-based coordinates (entry 0 unused, the last repeats the first) and their count without
  // entry 0; both handles belong to the caller, who frees them.
  API_Coord** coords;
  double** zCoords;
  int32_t nCoords;
  // The polygon starts at startCoord, which the caller took with a point input first: the clicks go
  // on from there (a rectangle then needs one click), and the result begins with it.
  bool startFromCoord;
};

struct API_GetPolyCallbacks {
  API_FeedbackProc rubberBand;   // cursor moves
  API_FeedbackProc addNode;      // a node was clicked
  API_FeedbackProc unused;
};

// "DRLI" (64 bytes): one feedback line from c1 to c2, drawn until the next feedback call.
struct API_RubberLineInfo {
  API_Coord3D c1;
  API_Coord3D c2;
  int32_t drawFlags;             // line kind; passed through
  int32_t reserved[3];
};

// "DRAR" (128 bytes): one feedback arc around the centre from begAng to endAng (radians), drawn until the
// next feedback call.
struct API_RubberArcInfo {
  API_Coord3D origC;
  double reserved1;
  int32_t drawFlags;             // line kind; passed through
  int32_t reserved2;
  double r;
  double eleAngle;               // passed through
  double ratio;                  // passed through (1: a circular arc)
  double begAng;
  double endAng;
  double reserved3[6];
};
static_assert(sizeof(API_RubberArcInfo) == 128);
