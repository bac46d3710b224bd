#include "terrain/tools/SurveyPoints.h"

#include <cmath>

PointTool::PointTool(CommandSettings& manager, PointToolUi* ui) : manager_(manager), ui_(ui) {}

int32_t PointTool::InsertPoints() { return 0; }
int32_t PointTool::EditSelected(const ZR_List<API_Element>&) { return 0; }
bool PointTool::LoadFromPoint(const ZR_List<API_Element>&) { return false; }
bool PointTool::CreatePoint() { return false; }
bool PointTool::AskPosition(int32_t& status) {
  status = 0;
  return false;
}
bool PointTool::ApplyEdits(const ZR_List<API_Element>&) { return true; }
bool PointTool::HandleNewPoints(CommandSettings&, ZR_List<API_Elem_Head>&) { return true; }
bool PointTool::HandleMovedPoints(ZR_List<API_Elem_Head>&, const ParentLookup&) { return true; }
bool PointTool::HandleDeletedPoints() { return true; }

bool IsHotspotAt(const API_Element& element, const API_Coord& position) {
  return element.header.typeID == APIElem::Hotspot &&
         std::fabs(element.hotspot.pos.x - position.x) < kSurveyPointTolerance &&
         std::fabs(element.hotspot.pos.y - position.y) < kSurveyPointTolerance;
}
