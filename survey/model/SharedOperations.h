#pragma once
// Small operations the room tools share: the element a click names, a foot-on-segment test, the
// orientation of a new room, the layer of a name, the edge of a clicked polygon, two checks on an outline
// being drawn, and the zoom to all rooms. Messages go to the report window in the language.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "host/api/APIInput.h"
#include "host/api/APISelection.h"
#include "host/gsroot/GSTypes.h"
#include "survey/model/RoomRecord.h"

// Whether the foot of the perpendicular from P onto the line through the segment lies inside the
// segment (its parameter from x, or from y for a vertical segment): 0 < t < 1, or with tolerant within
// 0.00001 beyond either end. The distance from the line is not tested.
bool IsFootInsideSegment(double x1, double y1, double x2, double y2, double px, double py, bool tolerant);
// Reverses the nodes' positions when the outline does not run counterclockwise (a degenerate one too).
void OrientRoomCounterclockwise(RoomRecord& room);
void OrientRoomCounterclockwise(GSHandle room);
// The index of the layer of that name, created when missing (the host's answer then the last status).
int16_t GetOrCreateLayer(const char* name);
// The contour edge of the clicked polygon element nearest the click among those whose foot lies inside;
// nothing written when none.
void FindClickedPolygonEdge(const API_GetPointType& click, API_Coord& edgeStart, API_Coord& edgeEnd);
// True after message 3 when the segment from the first rubber anchor to the point crosses or overlaps
// one of the drawn lines.
bool CrossesDrawnOutline(const API_Coord& point, const API_Guid* lines, int32_t count);
// True after message 25 when the point is the end of one of the drawn lines.
bool IsAtDrawnLineEnd(const API_Coord& point, const API_Guid* lines, int32_t count);
// Zooms the floor plan to every room, widened by a tenth on each side; without rooms the view stays.
void ZoomToAllRooms();
// The element a clicked selection item names, read from the floor plan (in a section or elevation
// window through the section element it clicked), with its memo when asked; the database current before
// is current again. 0, a host error, or -7003.
GSErrCode GetNeigElement(const API_Neig& item, API_Element& element, API_ElementMemo* memo);
