#pragma once
// Building a free-form object from the elements selected before the tool was picked: fills and 2D
// polylines as profiles and paths, placed 3D polylines as paths and boundary curves. Each answers the
// message to show, 0 for none (object made, dialog cancelled, nothing to do).
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"

// Messages of the creators.
constexpr int16_t kMessageOpenPolylinesOnly = 15;
constexpr int16_t kMessageNoCommonEnd = 16;
constexpr int16_t kMessageNoClosedLoop = 17;
constexpr int16_t kMessageTooManyVertices = 25;
constexpr int16_t kMessageSelectFill = 27;
constexpr int16_t kMessageSelectFillOrPolyline = 28;
constexpr int16_t kMessageSelectPath = 29;
constexpr int16_t kMessageSelectTwoFills = 30;
constexpr int16_t kMessageSelectTwoPolylines3D = 31;
constexpr int16_t kMessageSelectFourPolylines3D = 32;
constexpr int16_t kMessageSelectTubeSources = 33;

int16_t CreateShapeFromSelection(const ZR_List<API_Elem_Head>& polylines3D,
                                 const ZR_List<API_Elem_Head>& fillsAndPolylines);

int16_t CreatePyramidFromFill(const API_Elem_Head& fill);
int16_t CreateExtrusionFromFill(const API_Elem_Head& fill);
int16_t CreateTwisterFromFill(const API_Elem_Head& fill);
int16_t CreateRevolveFromSelection(const API_Elem_Head& source);
int16_t CreateSpiralFromSelection(const API_Elem_Head& source);
int16_t CreateRuledFromFills(const API_Elem_Head& first, const API_Elem_Head& second, int16_t tool, bool runInput);
// mode 0: profile and path from two 2D elements; 1: the profile from the 2D element, the path the one
// 3D polyline of the list.
int16_t CreateTubeFromSelection(const API_Elem_Head& first, int16_t mode, const ZR_List<API_Elem_Head>& polylines3D,
                                const API_Elem_Head& second);
// mode 5: the profile from the fill; 0: the sweep keeps its own section.
int16_t CreateSweepFromSelection(const ZR_List<API_Elem_Head>& polylines3D, const API_Elem_Head& fill, int16_t mode);
int16_t CreateRuledSurfaceFromPolylines(const ZR_List<API_Elem_Head>& polylines3D, bool runInput);
int16_t CreateTransSurfaceFromPolylines(const ZR_List<API_Elem_Head>& polylines3D, bool runInput);
int16_t CreateCoonsSurfaceFromPolylines(const ZR_List<API_Elem_Head>& polylines3D, bool runInput);
int16_t CreateCutHoleFromFill(const API_Elem_Head& fill);
int16_t CreatePolyline3DFromSelection(const API_Elem_Head& source);
// The 3D polyline drawn in a section or elevation (working record 0: x along, y up), placed in the plan.
bool CreatePolyline3DFromSection();
