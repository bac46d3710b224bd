/*
 * Carries a road's new geometry into the section objects tied to it. Within one database the
 * objects are collected, filtered down to road sections, matched by the GUID in their tag, and
 * rewritten through their parameter memo. The plan entry point runs this pass on whatever database
 * is current, while the window entry point makes each section marker's database current in turn
 * and ends on the floor plan. A failure stops the pass, and sections already written are not taken
 * back here.
 */
#include "terrain/tools/RoadSections.h"

#include "common/ZR_Elements.h"
#include "host/api/APIDatabase.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/ParamClasses.h"
#include "terrain/model/TerrainReactions.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/ToolSteps.h"

namespace {

constexpr int32_t kSectionKind = 17;
constexpr int32_t kFlagModifiedParam = 63;

}  // namespace

bool FilterRoadSections(ZR_List<API_Element>& list) {
  ZR_List<API_Element> kept;
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (IsRoadSection(list[i]))
      kept.Insert(list[i], -1);
  list = kept;
  return true;
}

bool UpdateSectionsInCurrentDatabase(const API_Guid& result, const SectionGeometry& geometry, int32_t& changed) {
  changed = 0;
  ZR_List<API_Element> sections;
  if (!CollectElementsOfType(APIElem::Object, sections) || !FilterRoadSections(sections))
    return false;
  for (int32_t i = 0; i < sections.GetCount(); ++i) {
    API_Element section = sections[i];
    ElementTag tag;
    API_Guid link{};
    if (!tag.ReadLinkGuid(kSectionKind, section.header, &link, false))
      return false;
    if (!(link == result))
      continue;
    ToolSteps::MemoHolder memo;
    if (ZR_GetElementMemo(&memo.memo, section) != NoError)
      return false;
    RoadLP lp(6);
    lp.AttachMemoParams(memo.memo, true, true);
    // The transfers get fresh copies for each section, so nothing they do to a list can reach the
    // caller's geometry or the next section.
    ZR_List<ZR_Coord3DLong> left = geometry.leftEdge, right = geometry.rightEdge;
    ZR_List<API_Coord3D> leftRoad = geometry.leftRoad, rightRoad = geometry.rightRoad;
    int16_t modified = 0;
    const bool ok = lp.TransferLeftBasePerimeter(left, 1) && lp.TransferRightBasePerimeter(right, 1) &&
                    lp.TransferLeftEdge(leftRoad, 1) && lp.TransferRightEdge(rightRoad, 1) &&
                    lp.TransferShort(modified, kFlagModifiedParam, 1);
    // Detached before the result is looked at, so the parameters let go of the memo on the failure
    // path too.
    lp.AttachParams(nullptr, true, true);
    if (!ok || ZR_ChangeElementMemo(&section, &memo.memo) != NoError)
      return false;
    ++changed;
  }
  return true;
}

bool UpdateSectionsInPlan(const API_Guid& result, const SectionGeometry& geometry) {
  int32_t changed = 0;
  return UpdateSectionsInCurrentDatabase(result, geometry, changed);
}

bool UpdateSectionsInWindows(const API_Guid& result, const SectionGeometry& geometry) {
  ZR_List<API_Element> markers;
  if (!CollectElementsOfType(APIElem::SectionMarker, markers))
    return false;
  bool ok = true;
  bool earlierChanged = false;
  for (int32_t i = 0; i < markers.GetCount() && ok; ++i) {
    API_DatabaseInfo window{};
    window.typeID = APIWind::Section;
    window.databaseId[0] = markers[i].marker.databaseId[0];
    window.databaseId[1] = markers[i].marker.databaseId[1];
    if (ZR_SetCurrentDatabase(window) != NoError) {
      ok = false;
      break;
    }
    ZR_DeselectAll();
    int32_t changed = 0;
    ok = UpdateSectionsInCurrentDatabase(result, geometry, changed);
    // Once one window has had a change, the later windows are rebuilt as well, even without a
    // changed section of their own: counts of 0, 2 and 0 rebuild the second and the third.
    if (ok && (changed > 0 || earlierChanged))
      ZR_Rebuild(0);
    earlierChanged = earlierChanged || changed > 0;
  }
  // Back to the floor plan whatever happened in the windows.
  return ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) == NoError && ok;
}
