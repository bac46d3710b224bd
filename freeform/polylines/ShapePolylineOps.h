#pragma once
// The operations on a polyline record, its readers from the plan (a fill, a 2D polyline, a placed 3D
// polyline object), its writer into a 3D polyline object, the transforms between an object's own frame
// and the plan, and the collectors that turn the host's selection into lists of element headers.
//
// While the 3D window is in front, every operation here that reads elements makes the floor plan's
// database current for its host calls and the 3D window's again before it returns, failures included.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "freeform/model/ShapePolyline.h"
#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "host/api/APIParameters.h"
#include "host/api/APISelection.h"
#include "host/gsroot/GSTypes.h"

// The elements the host reported as selected at the last collection, before any filtering.
extern int32_t SelectedElementCount;

// --- The record --------------------------------------------------------------------------------------------
void OffsetShapePolyline(ShapePolyline& record, const API_Coord& offset);
// The 3D box of the element the record was read from ("CABO").
GSErrCode UpdateShapePolylineBox(ShapePolyline& record);
// Deletes that one element unless the header names none (type 0).
GSErrCode DeleteShapeElement(const API_Elem_Head& head);
// Vertex access; an index outside the 150 slots reads zero and writes nothing.
API_Coord3D GetShapePolylineVertex(int32_t index, const ShapePolyline& record);
double GetShapePolylineMarker(int32_t index, const ShapePolyline& record);
void SetShapePolylineVertex(int32_t index, ShapePolyline& record, const API_Coord3D& point, double marker);
// The first vertex within 0.001 (strictly) of the point in x and y; arc points only with the flag.
bool FindShapePolylineVertex(const ShapePolyline& record, const API_Coord& point, int16_t& index, bool withArcPoints);
void ReverseShapePolyline(ShapePolyline& record);
// Makes vertex k (by slot with the flag, else the k-th vertex that is not an arc point, from 1) the first
// one, keeping the cyclic order.
void RotateShapePolylineStart(ShapePolyline& record, int32_t k, bool bySlot);
void SwapShapePolylines(ShapePolyline& a, ShapePolyline& b);
void CopyShapePolyline(const ShapePolyline& source, ShapePolyline& target);
// From the frame of the object named by the record's header to the plan, and back; false when the
// object cannot be read.
bool ShapePolylineToPlan(ShapePolyline& record, bool withZ);
bool ShapePolylineToLocal(ShapePolyline& record, bool withZ);

// --- Readers and writer ------------------------------------------------------------------------------------
// A fill (18) or 2D polyline (20), arcs as their middle points; all contours with the flag. True when
// the host also gave the element's box.
bool ReadShapePolylineFromElement(ShapePolyline& record, const API_Element& selected, int16_t tool, bool allContours);
bool ReadShapePolylineFromObject(const API_Elem_Head& head, ShapePolyline& record, const char* countName,
                                 const char* arrayName);
bool ReadShapePolylineFromNeig(const API_Neig& neig, ShapePolyline& record, const char* countName,
                               const char* arrayName);
// The count and the vertices of an object's parameter list into the record (names case for case),
// stopping at the first two that match; what the object reader does with its memo.
void ReadShapePolylineParams(GSConstHandle params, ShapePolyline& record, const char* countName, const char* arrayName);
bool WriteShapePolylineToObject(const API_Neig& neig, const ShapePolyline& record, const char* countName,
                                const char* arrayName);
bool IsClosedSource(const API_Elem_Head& head);
// The element of that type and GUID and its whole memo (mask 0xEFFFFFFF); the caller frees the memo.
GSErrCode GetElementAndMemo(API_Element& element, API_ElementMemo& memo, int32_t type, const API_Guid& guid);

// --- Collectors --------------------------------------------------------------------------------------------
bool CollectSelectedOfType(ZR_List<API_Elem_Head>& heads, int16_t type);
// The selected objects of the part; with loadSettings the last one's attributes and parameters go into
// the tool's working settings.
bool CollectSelectedShapesOfPart(int32_t& libPartIndex, ZR_List<API_Elem_Head>& heads, int16_t tool, bool loadSettings);
void CollectSelectedShapes(ZR_List<API_Elem_Head>& heads);
