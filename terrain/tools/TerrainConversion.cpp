/*
 * Carries out three operations on meshes that exist already: conversion into a terrain, refresh of
 * selected terrains, and release back into plain meshes. What makes a mesh a terrain here is its
 * tag together with a companion slab, so each operation keeps the two in step. Work on the slabs
 * runs inside a scope that shows add-on layer 2 and puts it back. Selection and redraw come after
 * that scope has closed.
 */
#include "terrain/tools/TerrainConversion.h"

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/TerrainMesh.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

using ToolSteps::UndoStep;

constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusModify = 43;

// Add-on layer 2, which holds the companion slabs, visible and unlocked meanwhile; its state given
// back on every exit.
class SlabLayerShown {
public:
  // ShowLayer fills previous_ with the state that the destructor hands back, so the object has to
  // outlive all work on the slabs.
  SlabLayerShown() { ShowLayer(previous_, TheAddonLayers.GetLayerIndex(2)); }
  ~SlabLayerShown() { TheAddonLayers.SetState(2, previous_); }
  SlabLayerShown(const SlabLayerShown&) = delete;
  SlabLayerShown& operator=(const SlabLayerShown&) = delete;

private:
  LayerState previous_{};
};

// Takes a conversion back that failed after the tag was written: the slab (when one was made) goes,
// and the tag with it, so the mesh stays the plain mesh it was.
void UndoConversion(const API_Element& mesh) {
  API_Element slab{};
  bool found = false;
  // The slab is looked up while the tag is still on the mesh; the tag is cleared last, whether or
  // not a slab was found.
  if (FindTerrainSlab(mesh.header, slab, found) && found)
    ZR_DeleteElement(slab.header);
  ClearElementTag(mesh.header);
}

}  // namespace

int32_t ConvertMeshToTerrain(API_Element& mesh, bool genericResult, bool ownUndoStep, MeshConversionUi& ui) {
  if (!ui.ConfirmConversion(genericResult))
    return 0;
  HostElementObserve(&mesh.header, 0);
  bool converted = false;
  {
    UndoStep step(ownUndoStep);
    SlabLayerShown shown;
    bool skirtChanged = false;
    // The chain stops at the first failure, so no slab is made unless the tag and the skirt rule
    // succeeded. UndoConversion then runs with the undo step still open and the slab layer still
    // shown.
    converted = WriteTerrainTag(mesh.header) && ApplyTerrainSkirtRule(mesh, nullptr, skirtChanged) &&
                CreateTerrainSlab(mesh, true, false);
    if (!converted)
      UndoConversion(mesh);
  }
  if (!converted)
    return kStatusModify;
  ZR_SelectElement(mesh, true);
  return 0;
}

int32_t UpdateTerrains(ZR_List<API_Element>& terrains) {
  if (!ActivatePlanWindow(true))
    return kStatusDatabase;
  bool done = false;
  {
    UndoStep step(true);
    SlabLayerShown shown;
    // The lambda gives the early exits one way out: after a false the layer state and the undo
    // step are still closed, in that order, and the redraw still happens.
    done = [&] {
      ZR_List<bool> changed;
      for (int32_t i = 0; i < terrains.GetCount(); ++i) {
        bool skirtChanged = false;
        if (!EnsureSkirtBelowLevel(terrains[i], nullptr, skirtChanged))
          return false;
        if (skirtChanged && !SetMeshSkirtLevel(terrains[i].header, &terrains[i].mesh.skirtLevel))
          return false;
        // One flag per terrain at the same index, because PropagateSkirtToObjects takes the two
        // lists side by side.
        changed.Insert(skirtChanged, -1);
      }
      if (!PropagateSkirtToObjects(terrains, changed))
        return false;
      for (int32_t i = 0; i < terrains.GetCount(); ++i) {
        API_Element slab{};
        bool found = false;
        // A terrain whose slab cannot be looked up, or that has none, is left without one.
        if (FindTerrainSlab(terrains[i].header, slab, found) && found) {
          if (ZR_DeleteElement(slab.header) != NoError || !CreateTerrainSlab(terrains[i], true, false))
            return false;
        }
        ContourLinesRebuildForTerrain(terrains[i].header, nullptr);
      }
      return true;
    }();
  }
  ZR_Rebuild(1);
  return done ? 0 : kStatusModify;
}

bool UnlinkTerrains(const ZR_List<API_Element>& terrains) {
  ZR_DeselectAll();
  bool done = true;
  {
    SlabLayerShown shown;
    for (int32_t i = 0; i < terrains.GetCount() && done; ++i) {
      API_Element slab{};
      bool found = false;
      if (!FindTerrainSlab(terrains[i].header, slab, found) || !ClearElementTag(terrains[i].header)) {
        done = false;
        break;
      }
      // Only a slab whose deletion succeeded is noted as the add-on's own.
      if (found && ZR_DeleteElement(slab.header) == NoError)
        NoteOwnDeletion(slab.header.guid);
    }
  }
  ZR_Rebuild(0);
  return done;
}
