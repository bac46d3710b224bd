// The palette command Terrain (item 8): from the selection it chooses what to do with terrains; the
// terrain settings dialog is the builder's.
#include <algorithm>

#include "common/ZR_Elements.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/tools/TerrainBuilder.h"
#include "terrain/ui/CommandManager.h"
#include "terrain/ui/TerrainDlg.h"

namespace {

constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusTwoOutlines = 17;
constexpr int32_t kStatusNoRule = 52;
constexpr int32_t kTerrainKind = 4;

class ShellTerrainUi : public TerrainSettingsUi {
public:
  bool RunTerrainDialog(TerrainSettings& settings, uint8_t changed[15]) override {
    TerrainDlg dialog;
    if (!dialog.Run(settings))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), changed);
    return true;
  }
};

}  // namespace

void CommandManager::Terrain() {
  TerrainLastStatus = 0;
  selectionCount = 0;
  linkedObjectCount = 0;
  selectionCount = ZR_CountSelection(true, 0, false, true, 0);
  if (selectionCount < 0)
    return FinishTerrainCommand(kStatusNoData);
  // The default terrain settings with nothing selected, the settings of selected terrains and the
  // conversion of a plain mesh come with their own tools.
  if (selectionCount == 0)
    return;
  ZR_List<API_Element> terrains;
  ZR_List<API_Element> fills;
  if (!CollectSelectedTagged(kTerrainKind, APIElem::Mesh, false, true, terrains, true) ||
      !ZR_ReadSelectedElements(fills, true, APIElem::Fill, false, true, 0))
    return FinishTerrainCommand(kStatusNoData);
  if (terrains.GetCount() >= 1)
    return;
  if (fills.GetCount() >= 2)
    return FinishTerrainCommand(kStatusTwoOutlines);
  if (fills.GetCount() == 1) {
    ShellTerrainUi ui;
    TerrainBuilder builder(*this, &ui);
    return FinishTerrainCommand(builder.BuildFromOutline(fills[0]));
  }
  FinishTerrainCommand(kStatusNoRule);
}
