// The palette command Terrain (item 8): from the selection it chooses what to do with terrains; the
// terrain settings dialog is the builder's.
#include <algorithm>

#include "common/elements/ZR_Elements.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/tools/TerrainBuilder.h"
#include "terrain/tools/TerrainConversion.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/ui/dialogs/terrain/MeshConversionDlg.h"
#include "terrain/ui/dialogs/terrain/TerrainDlg.h"

namespace {

constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusTwoOutlines = 17;
constexpr int32_t kStatusNoRule = 52;
constexpr int32_t kTerrainKind = 4;

// One object serves both interfaces, so Terrain() can hand the same ui to the builder and to the
// mesh conversion.
class ShellTerrainUi : public TerrainSettingsUi, public MeshConversionUi {
public:
  bool ConfirmConversion(bool genericResult) override {
    MeshConversionDlg dialog(genericResult);
    return dialog.Run();
  }
  bool RunTerrainDialog(TerrainSettings& settings, uint8_t changed[15]) override {
    TerrainDlg dialog;
    if (!dialog.Run(settings))
      return false;
    // The 15 in the parameter is not enforced by the language; the caller's array must hold as
    // many flags as dialog.changed.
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
  ShellTerrainUi ui;
  TerrainBuilder builder(*this, &ui);
  // The only path that skips FinishTerrainCommand, leaving no status from here to report.
  if (selectionCount == 0) {
    builder.EditDefaultSettings();
    return;
  }
  ZR_List<API_Element> terrains;
  ZR_List<API_Element> fills;
  ZR_List<API_Element> meshes;
  // The reads stop at the first failure, and any failure gives 10; an empty list is not a failure.
  if (!CollectSelectedTagged(kTerrainKind, APIElem::Mesh, false, true, terrains, true) ||
      !ZR_ReadSelectedElements(fills, true, APIElem::Fill, false, true, 0) ||
      !ZR_ReadSelectedElements(meshes, true, APIElem::Mesh, false, true, 0))
    return FinishTerrainCommand(kStatusNoData);
  // Terrains come first because the meshes list is read without a kind and can hold them too. One
  // terrain with two fills is therefore edited and does not give 17.
  if (terrains.GetCount() >= 1)
    return FinishTerrainCommand(builder.EditSelectedTerrains(terrains));
  if (fills.GetCount() >= 2)
    return FinishTerrainCommand(kStatusTwoOutlines);
  if (fills.GetCount() == 1)
    return FinishTerrainCommand(builder.BuildFromOutline(fills[0]));
  // Reached only without terrains or fills. One mesh is converted even if other elements are
  // selected with it; two meshes give 52.
  if (meshes.GetCount() == 1)
    return FinishTerrainCommand(ConvertMeshToTerrain(meshes[0], false, true, ui));
  FinishTerrainCommand(kStatusNoRule);
}
