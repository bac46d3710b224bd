#pragma once
// The terrain as a host mesh: how the terrain settings lie on the mesh record, the memo layout of its
// polygon and level lines, its tag, the companion slab under it ("GD30 Slab", the operator that cuts
// the objects placed into the terrain), the skirt handed on to the linked objects and the vertical move
// that carries an object along with its terrain. Every operation answers false at the first host
// failure and shows nothing.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "terrain/model/settings/ToolSettings.h"

// The settings onto the mesh record (layer, pens, fills, materials, triangle displays, ID text) and back.
void WriteTerrainSettings(const TerrainSettings& settings, API_Element& mesh);
void ReadTerrainSettings(const API_Element& mesh, TerrainSettings& settings);

// A level line: its points with their altitudes, in order (a single point for a lone survey point).
using TerrainLevelLine = ZR_List<API_Coord3D>;

// The memo of a terrain: the closed corner list (the first corner repeated last) with the corner
// altitudes, the vertex identifiers, and the level lines as level points (identifiers 0, 1, ...) with
// their running ends. The mesh record's polygon counts follow. False without memory; the memo is then
// freed.
bool BuildTerrainMemo(const ZR_List<API_Coord3D>& corners, const ZR_List<TerrainLevelLine>& levelLines,
                      API_Element& mesh, API_ElementMemo& memo);

// The lowest z of the memo's polygon and level points (entry 0 excepted); the largest double when none.
double TerrainLowestZ(const API_ElementMemo& memo);

// Tags the mesh as a terrain: the tag's identity is the mesh's own GUID with its header values.
bool WriteTerrainTag(const API_Elem_Head& mesh);

// The companion slab of the terrain, linked to it; with linkObjects also the buildings, walls, retaining
// walls and basins linked to the terrain undergo it ("SSUD").
bool CreateTerrainSlab(const API_Element& terrain, bool linkObjects, bool switchDatabase);
// Every slab named exactly "GD30 Slab".
bool CollectTerrainSlabs(ZR_List<API_Element>& out);
// The terrain's slab deleted and made again (nothing when it has none).
bool RebuildTerrainSlab(const API_Element& terrain);
// For every flagged mesh, the objects linked to it (plateaus, roads, kind 8, retaining walls, sidewalks)
// take its skirt.
bool PropagateSkirtToObjects(const ZR_List<API_Element>& meshes, const ZR_List<bool>& flags);
// The skirt rule: when the skirt does not reach below the lowest level (given, or the mesh's lowest
// point), it becomes 1.0 - lowest; then only the skirt is written to the host and the linked objects
// take it. changed says whether it was.
bool ApplyTerrainSkirtRule(API_Element& mesh, const double* lowest, bool& changed);
// Moves the element up by the distance with the host's "ELEV" edit; the record takes the GUID the host
// reports.
bool MoveElementVertically(API_Element& element, double distance);
