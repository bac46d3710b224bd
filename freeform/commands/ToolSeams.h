#pragma once
// The commands the tools reach that are built elsewhere: the click inputs and their rubber band, the
// input and edit palettes, the holes and cut planes of the placed objects, the rewriting of the selected
// objects, the rotation, the 3D polyline editing and the edit mode. Each one here does nothing yet: an
// input answers the cancel code (the user gave no point), a question answers "no", a count 0.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"

// The input palette (32401) and the edit palette (32402): their dialog ids, 0 while closed; the kind of
// the next 3D polyline segment and the edit palette's command.
extern int16_t InputPaletteId;
extern int16_t EditPaletteId;
extern int16_t PolylineSegmentKind;
extern int16_t PolylineEditCommand;

// --- Click input ---------------------------------------------------------------------------------------
// The click sequence of tools 1-6, 11, 12, 19, 20 with the placement of each object, until the user stops.
void InputShape();
// The start points of the ruled solid's two profiles, the tube's path origin, the ruled surface's two
// start points, the insertion point and angle of a copied 3D polyline: 0 or the host's code.
GSErrCode InputRuledStarts();
GSErrCode InputTubeOrigin();
GSErrCode InputRuledSurfaceStarts();
GSErrCode InputCopyPlacement();
// The 3D polyline's vertices; false when the input palette is to close.
bool InputPolyline3D();
// The rubber band of a single point: a cross at the cursor.
int32_t DrawCrossCursor(const API_Coord3D* cursor);
void ResetFeedbackShape();
// The 3D polyline's palettes: opened (or their help and titles refreshed after a change of language).
void OpenInputPalette();
void UpdateInputPaletteHelp();
void UpdateEditPaletteTexts();
void CloseEditPalette();

// --- Holes, cut planes and the selected objects ------------------------------------------------------------
void ClearHoleTable();
void ClearCutPlaneTable();
// The hole (cut plane) among the selected objects goes into every other one; false when not all took it.
bool HoleSelectedShapes(const ZR_List<API_Elem_Head>& objects);
bool CutSelectedShapes(const ZR_List<API_Elem_Head>& objects);
// The holes (cut planes) of that one object, edited in their dialog; false when it could not be changed.
bool EditShapeHoles(const API_Elem_Head& object);
bool EditShapeCutPlanes(const API_Elem_Head& object);
// Writes the changed settings into the listed objects of the current tool's type.
void ModifySelectedShapes(const ZR_List<API_Elem_Head>& objects);
// The listed pyramids whose base is regular.
int32_t CountRegularPyramids(const ZR_List<API_Elem_Head>& objects);

// --- Palette commands --------------------------------------------------------------------------------------
void RotateShapes();
void EditPolylines3D();
// The edit loop of the edit palette's `PolylineEditCommand`: points asked until the command ends.
void RunPolylineEditCommand();
void SwitchEditMode(int16_t item);
