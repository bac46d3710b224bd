#pragma once
// Meshes brought into and out of the terrain model outside the builder: a plain mesh converted into a
// terrain, selected terrains refreshed (skirt, companion slab, contour lines), and terrains released
// back into plain meshes.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"

// The mesh conversion dialog as the conversion runs it: true when the user chose "Convert".
class MeshConversionUi {
public:
  virtual ~MeshConversionUi() = default;
  virtual bool ConfirmConversion(bool genericResult) = 0;
};

// Asks the user (the mesh conversion dialog), then tags the mesh as a terrain, applies the skirt rule,
// hands a changed skirt on and gives it its companion slab with the objects already standing on it.
// Answers 0 (also when the user declines) or 43. The tag is written inside the undo step, and any
// failure takes it off again: a half-converted mesh would pass for a terrain without its slab.
int32_t ConvertMeshToTerrain(API_Element& mesh, bool genericResult, bool ownUndoStep, MeshConversionUi& ui);

// Skirt rule, skirt handed on, companion slab made again where there is one, contour lines rebuilt, for
// every terrain. Answers 0, 42 (the floor plan cannot come to the front; nothing changed) or 43 (the
// terrains handled before stay updated).
int32_t UpdateTerrains(ZR_List<API_Element>& terrains);

// Clears each terrain's tag and deletes its companion slab, in order; stops at the first slab lookup or
// tag clear the host refuses, leaving the remaining terrains linked. Answers whether every terrain was
// released.
bool UnlinkTerrains(const ZR_List<API_Element>& terrains);
