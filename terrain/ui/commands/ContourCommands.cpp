// The palette commands Contour lines (item 7) and Show depth (item 9): from the selection they choose
// what to do; the dialogs are the contour-line tool's.
#include <algorithm>

#include "common/elements/ZR_Elements.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/ContourLines.h"
#include "terrain/tools/imports/DxfReader.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/model/geometry/PlanSegments.h"
#include "terrain/ui/dialogs/terrain/ContourDrawDlg.h"
#include "terrain/ui/dialogs/terrain/ContourLineDlg.h"
#include "terrain/ui/dialogs/terrain/ShowDepthDlg.h"

namespace {

constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusGroups = 27;
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusNoRule = 52;

// Joins the contour-line tool to the dialogs, so that the tool itself opens none. Each method
// returns false on cancel and leaves the changed array alone; after a confirmed dialog the flags
// are copied out, and the caller's array must be at least as long as the dialog's.
class ShellContourUi : public ContourLineUi {
public:
  explicit ShellContourUi(CommandManager& manager) : manager_(manager) {}
  // Overwrites the selection count as well. RunContourDialog hands linkedObjectCount to its
  // dialog, so the tool has to report the number before it opens that dialog.
  void LinkedObjectsFound(int32_t count) override {
    manager_.selectionCount = count;
    manager_.linkedObjectCount = count;
  }
  bool RunContourDialog(ContourLineSettings& settings, uint8_t changed[kContourChangeCount], double lowest,
                        double highest, bool useTerrainAltitudes) override {
    ContourLineDlg dialog;
    if (!dialog.Run(settings, lowest, highest, useTerrainAltitudes, manager_.linkedObjectCount))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), changed);
    return true;
  }
  bool RunShowDepthDialog(ContourLineSettings& settings, uint8_t changed[kContourChangeCount], double lowest,
                          double highest, bool useRange, bool defaultsMode, bool force3D, uint16_t& show3D) override {
    ShowDepthDlg dialog;
    // The dialog takes the range by pointer, but the pointers lead to this call's own copies, so
    // the tool's values do not change.
    if (!dialog.Run(settings, &lowest, &highest, useRange, defaultsMode, force3D, show3D))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), changed);
    return true;
  }

  bool RunDrawDialog(ContourDrawSettings& settings, uint8_t changed[5]) override {
    ContourDrawDlg dialog;
    if (!dialog.Run(settings))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), changed);
    return true;
  }

private:
  CommandManager& manager_;
};

// The segments of every selected line, arc, circle, polyline and spline, and their heads.
bool ReadDrawingSegments(ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& heads) {
  // The chain stops at the first kind that fails and may leave the lists partly filled, so the
  // caller gives up on false.
  return AddLineSegments(false, true, segments, heads) && AddArcSegments(false, true, segments, heads) &&
         AddCircleSegments(false, true, segments, heads) && AddPolylineSegments(false, true, segments, heads) &&
         AddSplineSegments(false, true, segments, heads);
}

}  // namespace

// With nothing selected the defaults are edited. Otherwise the command sorts the selection into
// terrains, tagged hotspots, tagged lines and plain segments, and accepts three mixtures: one
// terrain alone, segments with both hotspots and lines, or segments alone. Other mixtures end with
// status 52.
void CommandManager::ContourLines() {
  TerrainLastStatus = 0;
  selectionCount = 0;
  linkedObjectCount = 0;
  selectionCount = ZR_CountSelection(true, 0, false, true, 0);
  if (selectionCount < 0)
    return FinishTerrainCommand(kStatusNoData);
  ShellContourUi ui(*this);
  ContourLineCls tool(*this, &ui);
  if (selectionCount == 0) {
    tool.EditDefaultSettings(false);
    return;
  }
  // Grouped drawing would be read as whole groups: group suspension must be on first.
  if (EnsureGroupsActive() != NoError)
    return FinishTerrainCommand(kStatusGroups);
  ZR_List<API_Element> terrains, hotspots, lines;
  ZR_List<ZR_Segment2D> segmentList;
  ZR_List<API_Elem_Head> drawing;
  if (!CollectSelectedTagged(4, APIElem::Mesh, false, true, terrains, true) ||
      !CollectSelectedTagged(1, APIElem::Hotspot, false, true, hotspots, true) ||
      !CollectSelectedTagged(2, APIElem::Line, false, true, lines, true) || !ReadDrawingSegments(segmentList, drawing))
    return FinishTerrainCommand(kStatusNoData);
  const bool segments = segmentList.GetCount() > 0;
  // The selection may be dropped only now, after all four lists have been read from it.
  ZR_DeselectAll();
  if (terrains.GetCount() >= 1) {
    // Only the four collected kinds are checked: a terrain with a tagged hotspot is refused, but
    // an element of some other type does not prevent the edit.
    if (terrains.GetCount() != 1 || hotspots.GetCount() != 0 || lines.GetCount() != 0 || segments)
      return FinishTerrainCommand(kStatusNoRule);
    if (!ActivatePlanWindow(false))
      return FinishTerrainCommand(kStatusNoRule);
    return FinishTerrainCommand(tool.EditForTerrain(terrains[0].header, false));
  }
  if (!segments)
    return FinishTerrainCommand(kStatusNoRule);
  // Hotspots and lines are accepted only together; segments with hotspots but no lines fall
  // through to status 52.
  if (hotspots.GetCount() >= 1 && lines.GetCount() >= 1)
    return FinishTerrainCommand(tool.DrawWithHotspotsAndLines(hotspots, lines));
  if (hotspots.GetCount() >= 1 || lines.GetCount() >= 1)
    return FinishTerrainCommand(kStatusNoRule);
  FinishTerrainCommand(tool.DrawOnSelection(segmentList, drawing));
}

void CommandManager::ShowDepth() {
  TerrainLastStatus = 0;
  selectionCount = 0;
  linkedObjectCount = 0;
  selectionCount = ZR_CountSelection(true, 0, false, true, 0);
  if (selectionCount < 0)
    return FinishTerrainCommand(kStatusNoData);
  ShellContourUi ui(*this);
  ContourLineCls tool(*this, &ui);
  if (selectionCount == 0) {
    tool.EditDefaultSettings(true);
    return;
  }
  ZR_List<API_Element> terrains;
  // Held in a local because selectionCount is shared and LinkedObjectsFound overwrites it.
  const int32_t selected = selectionCount;
  if (!CollectSelectedTagged(4, APIElem::Mesh, false, true, terrains, true))
    return FinishTerrainCommand(kStatusNoData);
  ZR_DeselectAll();
  if (!ActivatePlanWindow(false))
    return FinishTerrainCommand(kStatusDatabase);
  // Stricter than ContourLines: the terrain must be the whole selection. One terrain and one line
  // give selected 2 and end with status 52.
  if (terrains.GetCount() == 1 && selected == 1)
    return FinishTerrainCommand(tool.EditForTerrain(terrains[0].header, true));
  FinishTerrainCommand(kStatusNoRule);
}
