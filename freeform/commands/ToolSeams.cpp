/*
 * Defines the shared palette variables, all 0 at start, and command bodies that touch no object.
 * The hole and cut commands answer true, which callers read as done, so they report no failure;
 * InputPolyline3D answers false, which asks for the input palette to close.
 */
#include "freeform/commands/ToolSeams.h"

#include "host/api/APIErrors.h"

int16_t InputPaletteId = 0;
int16_t EditPaletteId = 0;
int16_t PolylineSegmentKind = 0;
int16_t PolylineEditCommand = 0;

void InputShape() {}
GSErrCode InputCopyPlacement() { return APIERR_CANCEL; }
bool InputPolyline3D() { return false; }
void ResetFeedbackShape() {}

void ClearHoleTable() {}
void ClearCutPlaneTable() {}
bool HoleSelectedShapes(const ZR_List<API_Elem_Head>&) { return true; }
bool CutSelectedShapes(const ZR_List<API_Elem_Head>&) { return true; }
bool EditShapeHoles(const API_Elem_Head&) { return true; }
bool EditShapeCutPlanes(const API_Elem_Head&) { return true; }
void ModifySelectedShapes(const ZR_List<API_Elem_Head>&) {}
int32_t CountRegularPyramids(const ZR_List<API_Elem_Head>&) { return 0; }

void RotateShapes() {}
void EditPolylines3D() {}
void RunPolylineEditCommand() {}
void SwitchEditMode(int16_t) {}
