// The palette commands Contour lines (item 7) and Show depth (item 9): from the selection they choose
// what to do; the dialogs are the contour-line tool's.
#include <algorithm>

#include "common/ZR_Elements.h"
#include "terrain/model/ToolEnvironment.h"
#include "terrain/tools/ContourLines.h"
#include "terrain/tools/DxfReader.h"
#include "terrain/ui/CommandManager.h"
#include "terrain/ui/ContourLineDlg.h"
#include "terrain/ui/ShowDepthDlg.h"

namespace {

constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusGroups = 27;
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusNoRule = 52;

// Links the contour-line tool to the dialogs and to the command manager. The linked object count
// reported by the tool is kept in the manager, where the contour dialog picks it up, so the tool
// has to report it before opening that dialog.
class ShellContourUi : public ContourLineUi {
public:
  explicit ShellContourUi(CommandManager& manager) : manager_(manager) {}
  void LinkedObjectsFound(int32_t count) override {
    manager_.selectionCount = count;
    manager_.linkedObjectCount = count;
  }
  bool RunContourDialog(ContourLineSettings& settings, uint8_t changed[kContourChangeCount], double lowest,
                        double highest, bool useTerrainAltitudes) override {
    ContourLineDlg dialog;
    if (!dialog.Run(settings, lowest, highest, useTerrainAltitudes, manager_.linkedObjectCount))
      return false;
    // Copied after OK only; on cancel the caller's flags stay untouched. The caller's array must
    // have room for all of the dialog's flags.
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), changed);
    return true;
  }
  bool RunShowDepthDialog(ContourLineSettings& settings, uint8_t changed[kContourChangeCount], double lowest,
                          double highest, bool useRange, bool defaultsMode, bool force3D, uint16_t& show3D) override {
    ShowDepthDlg dialog;
    // The dialog gets the addresses of this method's own copies, so a range altered there does not
    // reach the tool.
    if (!dialog.Run(settings, &lowest, &highest, useRange, defaultsMode, force3D, show3D))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), changed);
    return true;
  }

private:
  CommandManager& manager_;
};

// Whether any line, polyline, arc, circle or spline is selected: the drawing that contour lines can be
// made from.
bool ReadDrawingSegments(bool& any) {
  // The result tells whether the selection could be read; any tells whether something was found.
  // An empty selection is therefore true with any false.
  any = false;
  for (int32_t type : {APIElem::Line, APIElem::Arc, APIElem::Circle, APIElem::PolyLine, APIElem::Spline}) {
    ZR_List<API_Element> elements;
    if (!ZR_ReadSelectedElements(elements, true, type, false, true, 0))
      return false;
    any = any || elements.GetCount() > 0;
  }
  return true;
}

}  // namespace

void CommandManager::ContourLines() {
  TerrainLastStatus = 0;
  selectionCount = 0;
  linkedObjectCount = 0;
  selectionCount = ZR_CountSelection(true, 0, false, true, 0);
  if (selectionCount < 0)
    return FinishTerrainCommand(kStatusNoData);
  // Declared before the tool, which keeps a pointer to it, so that it is destroyed after the tool.
  ShellContourUi ui(*this);
  ContourLineCls tool(*this, &ui);
  // With nothing selected the command edits the defaults and leaves the status at 0.
  if (selectionCount == 0) {
    tool.EditDefaultSettings(false);
    return;
  }
  // Grouped drawing would be read as whole groups: group suspension must be on first.
  if (EnsureGroupsActive() != NoError)
    return FinishTerrainCommand(kStatusGroups);
  ZR_List<API_Element> terrains, hotspots, lines;
  bool segments = false;
  if (!CollectSelectedTagged(4, APIElem::Mesh, false, true, terrains, true) ||
      !CollectSelectedTagged(1, APIElem::Hotspot, false, true, hotspots, true) ||
      !CollectSelectedTagged(2, APIElem::Line, false, true, lines, true) || !ReadDrawingSegments(segments))
    return FinishTerrainCommand(kStatusNoData);
  // The selection is cleared only after the lists are filled; they are what the rest of the
  // command works from.
  ZR_DeselectAll();
  if (terrains.GetCount() >= 1) {
    // A terrain must come without other drawing: one terrain and one selected arc end in status
    // 52, as do two terrains.
    if (terrains.GetCount() != 1 || hotspots.GetCount() != 0 || lines.GetCount() != 0 || segments)
      return FinishTerrainCommand(kStatusNoRule);
    if (!ActivatePlanWindow(false))
      return FinishTerrainCommand(kStatusNoRule);
    return FinishTerrainCommand(tool.EditForTerrain(terrains[0].header, false));
  }
  // Contour lines from 2D drawing come with their own tool; until then the drawing rows find no rule.
  FinishTerrainCommand(kStatusNoRule);
}

// Follows the same path as ContourLines, but with the tool's flag set to true for depth display,
// and without reading the other element types.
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
  // The size of the whole selection, kept in a local because the tool's callback overwrites
  // selectionCount.
  const int32_t selected = selectionCount;
  if (!CollectSelectedTagged(4, APIElem::Mesh, false, true, terrains, true))
    return FinishTerrainCommand(kStatusNoData);
  ZR_DeselectAll();
  if (!ActivatePlanWindow(false))
    return FinishTerrainCommand(kStatusDatabase);
  // Comparing with the whole selection rules out extra elements without collecting them: one
  // terrain and one line make selected 2, which ends in status 52.
  if (terrains.GetCount() == 1 && selected == 1)
    return FinishTerrainCommand(tool.EditForTerrain(terrains[0].header, true));
  FinishTerrainCommand(kStatusNoRule);
}
