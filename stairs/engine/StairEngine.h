#pragma once
// The stair engine: from the type settings or the fills' outlines to the stair object's arrays. The type
// generators fill StairElementList with outlines; the node generation gives each element the nodes of
// its left and right sides (one per tread boundary on flights and ramps, the corners and arc divisions
// on landings and special pieces), cutting each turning corner (a pivot) by 1 mm; the parameter
// generation writes the elements, grouped into flights, into the object's parameter list. The riser
// distribution shares a stair's risers among the elements of a stair made from fills.
//
// A pure computation over the settings, the element list and a parameter list: the only host call is
// the message alert of a failure.
#include <cstdint>

#include "common/libparts/ZR_ParamAccessor.h"
#include "common/text/ZR_List.h"
#include "host/gsroot/GSTypes.h"
#include "stairs/model/StairElement.h"

// Whether tread division points snap to the corners of an element's sides. Every generation of a stair
// type 1 to 13 and every stair from fills sets it; the elliptical type 14 clears it.
extern bool snap_to_corners;

constexpr double kStairPivotCut = 0.001;

// --- Node generation (one element) ---------------------------------------------------------------------
// The length of edge k (1..E); 0 for another k.
double StairEdgeLength(const StairElement& element, int32_t k);
// The point at distance d along edge k from its start (from its end when reverse); (0, 0) for another k.
API_Coord StairPointOnEdge(const StairElement& element, int32_t k, bool reverse, double d);
// The outline's orientation by its signed area, arcs walked as chords within 1 mm.
bool StairIsClockwise(const StairElement& element);
// The node where edges a and b meet, or -1 when they are not adjacent.
int32_t StairCommonNode(int32_t a, int32_t edgeCount, int32_t b);
// Cuts the corner at node k by 1 mm: one more node and a straight 1 mm edge.
GSErrCode StairChamferPivot(StairElement& element, int32_t k);
// The side edge lists and lengths between the start and the end edge.
GSErrCode StairBuildSides(StairElement& element);
// The side nodes of a flight or ramp: one per tread boundary.
GSErrCode StairBuildFlightNodes(StairElement& element);
// The side nodes of a landing or special piece: corners, and d pieces per arc edge.
GSErrCode StairBuildLandingNodes(StairElement& element, int32_t divisions);

// --- Node generation (whole list) ----------------------------------------------------------------------
// Cuts every element's pivot and notes on its neighbours where they meet it.
GSErrCode StairPreparePivots();
// Moves the side nodes that stand on a neighbour's pivot onto that neighbour's 1 mm cut.
void StairAdjustPivotNodes();
// The side nodes of every element (sides already built), then the pivot adjustment. On a limit message
// 24, on another failure message 7; the list is cleared and the answer is the failure's code (-7003 for
// a limit).
GSErrCode StairGenerateNodes();

// --- Riser distribution --------------------------------------------------------------------------------
// Shares the risers of a stair of height H with preferred riser h among the elements (counts in: 0 to
// distribute, -1 to keep one riser; out: every element's risers), in proportion to the shorter side of
// each; no element gets fewer than the edges of its longer side (its minimum, given back too).
void StairDistributeRisers(ZR_List<int32_t>& counts, ZR_List<int32_t>& minimums, double totalHeight,
                           double riserHeight);

// --- Parameter generation ------------------------------------------------------------------------------
// Runs the generator of the stair type (none for a stair from fills), the node generation, and writes the
// elements into the stair object's arrays through the accessor (names exact, errors kept), then
// "flight_number", "ZZYZX", "language" and the type settings. 0, -7003, or the node generation's code.
int32_t StairGenerateParams(ZR_ParamAccessor& accessor);

// --- Type generators -----------------------------------------------------------------------------------
// Each fills StairElementList from StairTypeSettings; 0, or InitOutline's first failure.
GSErrCode StairGenerateType1();
GSErrCode StairGenerateType2();
GSErrCode StairGenerateType3();
GSErrCode StairGenerateType4();
GSErrCode StairGenerateType5();
// Types 6 (U) and 7 (Z, the second turn the other way).
GSErrCode StairGenerateType6And7(bool z);
GSErrCode StairGenerateType8();
GSErrCode StairGenerateType9();
GSErrCode StairGenerateType10();
GSErrCode StairGenerateType11();
GSErrCode StairGenerateType12();
GSErrCode StairGenerateType13();
GSErrCode StairGenerateType14();
