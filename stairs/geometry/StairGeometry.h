#pragma once
// Plane geometry of the stair generators, the stairs from fills and Create Stair: arcs made from a
// centre, rotated arcs, the orientation of a fill's contour, the edge of an outline under a point, the
// edges two outlines share, the move of the whole stair into its own frame, and elliptic arcs followed
// by circular ones. The outline of an element made from a fill and the edge under a point are members
// of StairElement (stairs/model/StairElement.h), written in StairOutlines.cpp.
//
// Arcs run from their begin to their end angle, counter-clockwise when end > begin.
#include <cstdint>

#include "common/geometry/ZR_Arc.h"
#include "common/text/ZR_List.h"
#include "host/api/APICoord.h"
#include "stairs/model/StairElement.h"

// The arc about the centre from begin to end; the all-zero arc when the two angles are closer than 1e-5.
void StairArcFromCentre(ZR_Arc& arc, double centreX, double centreY, double radius, double begin, double end);

// Turns the arc about the pivot by the angle; its sweep is kept.
void StairArcRotate(ZR_Arc& arc, const API_Coord& pivot, double angle);

// Whether the contour through the coordinates first .. last (1-based, as the host keeps a fill's
// outline) runs clockwise. An edge whose begin coordinate has an arc record is followed along its arc
// (cut into chords no farther than 1 mm from it). False when first lies above last.
bool StairContourIsClockwise(int32_t last, int32_t first, const API_Coord* coords, const API_PolyArc* arcs,
                             int32_t arcCount);

// Moves every element of StairElementList into the stair's own frame: the origin is the left end of the
// first element's start edge, the angle the direction of that edge (0 .. 2 pi). Nodes, pivots and arcs
// of every element are moved by -origin and turned by -angle. Nothing moves without elements.
void StairPlacementFromElements(API_Coord& origin, double& angle);

// The number of edges outline A shares with outline B (a common edge ends A's next edge's turn); the
// edge numbers of the last one found in each (1-based), untouched when there is none.
int32_t StairFindCommonEdges(const StairElement& a, const StairElement& b, int32_t& edgeOfA, int32_t& edgeOfB);

// Appends circular arcs that follow the ellipse about the centre with semi-axes a (along x) and b
// (along y) from angle begin to angle end, n arcs per quarter (at most 49), reflected across the y
// axis when mirrored. A circle (a = b) gives one arc. Angles that are not finite append nothing.
void StairEllipseToArcs(double centreX, double centreY, double a, double b, int32_t n, double begin, double end,
                        bool mirrored, ZR_List<ZR_Arc>& arcs);
