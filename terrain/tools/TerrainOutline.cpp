#include "terrain/tools/TerrainOutline.h"

OutlineInputState TheOutlineInput;

void OutlineInputState::Clear() {
  firstPoint = API_Coord{};
  halfWidth = 0.0;
  nodes.Clear();
  previewLeft.Clear();
  previewRight.Clear();
}

void SetOutlineStartValues(OutlineSettings& settings) {
  settings.pen2D = 10;
  settings.fillPen = 10;
  settings.fillBkgPen = 0;
  settings.fillType = 65;
  settings.lineType = 1;
  settings.layer = 1;
  settings.name = ZR_String("OUTLINE");
}

OutlineTool::OutlineTool(CommandSettings& manager, OutlineToolUi* ui) : manager_(manager), ui_(ui) {
  SetOutlineStartValues(settings);
}

int32_t OutlineTool::CreateByInput() { return 0; }
int32_t OutlineTool::EditOutline(const API_Elem_Head&) { return 0; }
int32_t OutlineTool::CreateFromFill(const API_Elem_Head&) { return 0; }
double OutlineTool::EstimateCorridor() { return 2.0; }
bool OutlineTool::InputOutline(int32_t& status) {
  status = 0;
  return false;
}
bool OutlineTool::CheckPolygon() { return false; }
bool OutlineTool::RectangleFromPoints() { return false; }
int32_t OutlineTool::BuildOutline(const API_Elem_Head*) { return 16; }
void OutlineTool::OffsetCorridorSide(int) {}
void OutlineTool::CutLoops(int) {}
void OutlineTool::CollectCorridorPoints(int32_t) {}
void OutlineTool::TracePoints() {}
int32_t OutlineTool::CreateFill() { return 43; }
bool OutlineTool::LoadSettingsFromFill() { return false; }

int32_t OutlinePolygonFeedback(const API_Coord3D*) { return 0; }
int32_t OutlineRectangleFeedback(const API_Coord3D*) { return 0; }
int32_t OutlineNodeAdded(const API_Coord3D*) { return 0; }
int32_t OutlineNoFeedback(const API_Coord3D*) { return 0; }
void OutlinePreviewLine(const ZR_List<API_Coord>&, double, int, ZR_List<API_Coord>& out) { out.Clear(); }
bool OutlineRectanglePreview(const API_Coord&, const API_Coord&, double, API_Coord[4], API_Coord[4]) { return false; }
