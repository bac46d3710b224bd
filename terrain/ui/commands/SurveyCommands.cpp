// The palette commands of survey points (item 4) and outlines (item 6): they read the selection, choose
// the tool's operation and hand the tools the point palette and the settings dialogs.
#include "common/elements/ZR_Elements.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/SurveyPoints.h"
#include "terrain/tools/TerrainOutline.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/ui/dialogs/terrain/OutlineDlg.h"
#include "terrain/ui/dialogs/terrain/PointDlg.h"
#include "terrain/ui/palettes/PointPalette.h"

namespace {

constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusTwoOutlines = 17;
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusNoRule = 52;
constexpr int32_t kOutlineKind = 3;
constexpr int32_t kSurveyPointKind = 1;

// The point tool's palette and dialog.
class ShellPointUi : public PointToolUi {
public:
  // Resets the palette before opening it, so that it does not start from its earlier state. The
  // four palette methods all work on the one shared ThePointPalette, not on a palette of their
  // own.
  void OpenPalette(int32_t reference) override {
    ThePointPalette.Reset();
    ThePointPalette.Open(reference);
  }
  void ReadPalette(PointSettings& settings) override { ThePointPalette.ReadItems(settings); }
  void FillPalette(const PointSettings& settings) override { ThePointPalette.FillItems(settings); }
  void ClosePalette() override { ThePointPalette.Close(); }
  // The change flags are filled only when the dialog is accepted; on false the caller's array is
  // left as it was.
  bool RunPointDialog(PointSettings& settings, uint8_t changes[PointChange::Count]) override {
    PointDlg dialog;
    if (!dialog.Run(settings))
      return false;
    for (int flag = 0; flag < PointChange::Count; ++flag)
      changes[flag] = dialog.changed[flag];
    return true;
  }
};

// The outline tool's dialog.
class ShellOutlineUi : public OutlineToolUi {
public:
  // The type, distance and angle come back through result, written only on acceptance. The angle
  // is passed on unconverted, so the dialog must hold it in degrees.
  bool RunOutlineDialog(bool typeSelectable, bool fixedCorridor, OutlineSettings& settings, double distance,
                        double angle, OutlineDialogResult& result) override {
    OutlineDlg dialog;
    if (!dialog.Run(typeSelectable, fixedCorridor, settings, distance, angle))
      return false;
    result.type = dialog.outlineType;
    result.distance = dialog.distance;
    result.angleDegrees = dialog.angle;
    return true;
  }
};

}  // namespace

// An empty selection inserts new points, and a selection with survey points edits them. Other
// selected elements are ignored, because the count is not compared with the points found: three
// points and two lines still edit three points.
void CommandManager::Point() {
  TerrainLastStatus = 0;
  selectionCount = 0;
  linkedObjectCount = 0;
  selectionCount = ZR_CountSelection(true, 0, false, true, 0);
  ShellPointUi ui;
  PointTool tool(*this, &ui);
  if (selectionCount < 0)
    return FinishTerrainCommand(kStatusNoData);
  if (selectionCount == 0)
    return FinishTerrainCommand(tool.InsertPoints());
  ZR_List<API_Element> points;
  // A failed read gives 10, while a read that finds no survey point goes on to 52.
  if (!CollectSelectedTagged(kSurveyPointKind, APIElem::Hotspot, false, true, points, true))
    return FinishTerrainCommand(kStatusNoData);
  if (points.GetCount() < 1)
    return FinishTerrainCommand(kStatusNoRule);
  FinishTerrainCommand(tool.EditSelected(points));
}

void CommandManager::Outline() {
  TerrainLastStatus = 0;
  selectionCount = 0;
  linkedObjectCount = 0;
  // Must come before the count, which depends on the plan being active; on failure the command
  // ends with 42 and the selection is not read.
  if (!ActivatePlanWindow(true))
    return FinishTerrainCommand(kStatusDatabase);
  // The outline reads the selection as the plan holds it, without switching databases.
  selectionCount = ZR_CountSelection(true, 0, false, false, 0);
  ShellOutlineUi ui;
  OutlineTool tool(*this, &ui);
  if (selectionCount < 0)
    return FinishTerrainCommand(kStatusNoData);
  if (selectionCount == 0)
    return FinishTerrainCommand(tool.CreateByInput());
  ZR_List<API_Elem_Head> fills;
  if (!ZR_ReadSelectedHeads(fills, true, APIElem::Fill, false, false, 0))
    return FinishTerrainCommand(kStatusNoData);
  // Tested before the total, so two fills and a line give 17, while one fill and a line give 52.
  if (fills.GetCount() > 1)
    return FinishTerrainCommand(kStatusTwoOutlines);
  if (fills.GetCount() != 1 || selectionCount != 1)
    return FinishTerrainCommand(kStatusNoRule);
  // The tag decides between the two operations: a fill already tagged with the outline kind is
  // edited, and one whose tag cannot be read as that kind becomes a new outline.
  ElementTag tag;
  if (tag.ReadFromHead(kOutlineKind, fills[0]))
    return FinishTerrainCommand(tool.EditOutline(fills[0]));
  FinishTerrainCommand(tool.CreateFromFill(fills[0]));
}
