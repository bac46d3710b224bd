// The terrain settings dialog on terrains that exist: the defaults, or the selected terrains.
#include <algorithm>

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "terrain/tools/TerrainBuilder.h"
#include "terrain/tools/TerrainMesh.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

// EditSelectedTerrains answers 42 when the floor plan cannot be made current and 43 when a terrain
// refuses the change; 0 covers both success and cancel.
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusModify = 43;

}  // namespace

// The item numbers of the dialog's change flags are fixed here: 0 to 10 follow the order of the
// table, so changed[1] marks contPen, and 11 to 13 are set by name below.
void MakeTerrainChangeMask(const uint8_t changed[15], API_Element& mask) {
  mask = API_Element{};
  int16_t API_MeshType::*const fields[11] = {
      &API_MeshType::ltypeInd,   &API_MeshType::contPen,     &API_MeshType::levelPen,   &API_MeshType::planTriangleDisplay,
      &API_MeshType::sectFill,   &API_MeshType::sectFillPen, &API_MeshType::sectBkgPen, &API_MeshType::sectContPen,
      &API_MeshType::topMat,     &API_MeshType::sideMat,     &API_MeshType::bottomMat};
  // Marking a field means setting its first byte to 0xFF; it is done by hand because the loop
  // holds member pointers, not the field names the macro takes.
  for (int item = 0; item < 11; ++item)
    if (changed[item] != 0)
      reinterpret_cast<unsigned char*>(&(mask.mesh.*fields[item]))[0] = 0xFF;
  if (changed[11] != 0)
    API_ELEMENT_MASK_SET(mask, mesh, modelTriangles);
  if (changed[12] != 0)
    API_ELEMENT_MASK_SET(mask, mesh, idText);
  if (changed[13] != 0)
    API_ELEMENT_MASK_SETHEAD(mask, layer);
}

// The dialog edits the builder's copy, so the stored defaults change only after OK.
void TerrainBuilder::EditDefaultSettings() {
  settings = manager_.terrainSettings;
  std::fill(std::begin(changed), std::end(changed), uint8_t{0});
  if (ui_ != nullptr && ui_->RunTerrainDialog(settings, changed))
    manager_.terrainSettings = settings;
}

// The first terrain's values stand for the whole selection; an empty list leaves the settings as
// they were.
void TerrainBuilder::LoadSettingsFromMesh(const ZR_List<API_Element>& terrains) {
  if (terrains.GetCount() > 0)
    ReadTerrainSettings(terrains[0], settings);
}

int32_t TerrainBuilder::EditSelectedTerrains(ZR_List<API_Element>& terrains) {
  const bool front3D = ZR_Is3DWindowFront();
  // Ending silently here would leave the user wondering why the dialog never came.
  if (front3D && ZR_SetCurrentDatabaseKind(1) != NoError)
    return kStatusDatabase;
  LoadSettingsFromMesh(terrains);
  std::fill(std::begin(changed), std::end(changed), uint8_t{0});
  const bool confirmed = ui_ != nullptr && ui_->RunTerrainDialog(settings, changed);
  // After a cancel, no flag the dialog may have set stays behind in the member.
  if (!confirmed)
    std::fill(std::begin(changed), std::end(changed), uint8_t{0});
  if (confirmed && !ApplySettings(terrains)) {
    if (front3D)
      ZR_SetCurrentDatabaseKind(4);
    return kStatusModify;
  }
  // Reached after a cancel too, so the 3D window always comes back on this path.
  if (front3D) {
    ZR_SetCurrentDatabaseKind(4);
    ZR_Rebuild(0);
  }
  return 0;
}

// Each terrain is written with the full settings, but the mask limits the host to the changed
// items. With no flag set it succeeds without touching selection or undo.
bool TerrainBuilder::ApplySettings(ZR_List<API_Element>& terrains) {
  if (std::none_of(std::begin(changed), std::end(changed), [](uint8_t flag) { return flag != 0; }))
    return true;
  ZR_DeselectAll();
  API_Element mask{};
  MakeTerrainChangeMask(changed, mask);
  const ZR_String name = ZR_GetLangString(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2);
  // A step that fails to open does not stop the edit; it only skips the close.
  const bool opened = HostUndoOpen(name.GetLength() >= 0 ? name.GetText() : "") == NoError;
  bool all = true;
  for (int32_t i = 0; i < terrains.GetCount(); ++i) {
    WriteTerrainSettings(settings, terrains[i]);
    // The first refusal ends the loop; terrains already changed stay changed, and the undo step is
    // still closed.
    if (ZR_ChangeElement(&terrains[i], nullptr, &mask) != NoError) {
      all = false;
      break;
    }
  }
  if (opened)
    HostUndoClose();
  ZR_Rebuild(0);
  return all;
}
