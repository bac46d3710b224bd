#pragma once
// How the terrain tools follow a user's edit: the reactions the monitor hands a closed series of element
// notifications to, in its fixed order. The reactions of the tools that are not built yet change nothing
// and answer true; each is declared here once and filled in where its tool lands.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "host/api/APISelection.h"

// The elements as they were before a change (code 3) or an edit (code 4) of the series, found by GUID:
// the heads of a series are pruned by the monitor and so never pair with the parents by position.
class ParentLookup {
public:
  explicit ParentLookup(const ZR_List<API_Element>& parents) : parents_(parents) {}
  // The last recorded parent of the element; null when the series recorded none for it.
  const API_Element* Find(const API_Guid& guid) const;
  const ZR_List<API_Element>& All() const { return parents_; }

private:
  const ZR_List<API_Element>& parents_;
};

// The skirt flag the terrain's change reaction sets for the monitor's message 30.
struct TerrainEditState {
  bool skirtCorrected = false;
  API_EditPars editRecord{};
};

// An object of the part "GD3_ROAD" whose "sezione" is not 0: a road's longitudinal section.
bool IsRoadSection(const API_Element& element);

// Walls follow their terrain or are detached from it.
bool WallsOnEdit(int32_t code, ZR_List<API_Elem_Head>& heads);
// Copied retaining walls (code 2) and those the user made (code 1 while the self-edit flag is clear)
// lose their terrain binding; every other code answers true at once.
bool RetainingWallsReactToEdit(int32_t code, ZR_List<API_Elem_Head>& heads);
// Copies of contour lines, buildings and basins lose their link to the terrain.
bool DetachContourLines(ZR_List<API_Elem_Head>& heads);
bool DetachBuildings(ZR_List<API_Elem_Head>& heads);
bool DetachWalls(ZR_List<API_Elem_Head>& heads);
bool DetachBasins(ZR_List<API_Elem_Head>& heads);

// The terrain meshes themselves: new and copied terrains find their slab, a changed terrain keeps its
// skirt visible and below its level, an edited terrain carries its dependants along.
namespace TerrainEditReaction {
bool React(int32_t code, ZR_List<API_Elem_Head>& heads, const ParentLookup& parents, TerrainEditState& state);
}

// The survey points: codes 1 (not while SelfEditFlag is set) and 2 check new points, 4 moved points, 5
// removes the survey lines whose ends no longer both lie on survey points.
bool HandlePointNotification(int32_t code, ZR_List<API_Elem_Head>& heads, const ParentLookup& parents);
