// The palette command Calculate (item 20): the cut-and-fill calculation of the one selected terrain,
// inside one undoable step.
#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "terrain/tools/CutFillCalculation.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusNoRule = 52;

}  // namespace

// Both early returns come before the undo step is opened, so begin and end stay paired on every
// path.
void CommandManager::Calculate() {
  TerrainLastStatus = 0;
  selectionCount = ZR_CountSelection(true, 0, false, true, 0);
  if (selectionCount < 0)
    return FinishTerrainCommand(kStatusNoData);
  if (selectionCount == 0)
    return FinishTerrainCommand(kStatusNoRule);
  ZR_BeginUndoCommand(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2, nullptr, false);
  ZR_List<API_Element> terrains;
  // This status stands when the selection holds no terrain or several: two terrains skip the
  // calculation and report 52. Other selected elements are ignored, so one terrain with a line
  // beside it is still calculated.
  int32_t status = kStatusNoRule;
  if (!CollectSelectedTagged(4, APIElem::Mesh, false, true, terrains, true)) {
    status = kStatusNoData;
  } else if (terrains.GetCount() == 1) {
    CalculationCls calculation;
    status = calculation.Calculate(terrains[0]);
  }
  // The step is closed before the status is reported, also after a failed read.
  ZR_EndUndoCommand();
  FinishTerrainCommand(status);
}
