#pragma once
// Reading and writing a covering object's parameters, one parameter or one group at a time, through an
// accessor attached to the object's parameter list. Direction 1 writes the given values, 0 reads them
// into the given variables; every transfer answers true when every accessor call it made succeeded and
// stops at the first one that failed (values read before it stay set). Lists are read by appending.
#include <array>
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/text/ZR_String.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "panels/model/CoveringRecords.h"

// --- Single values by parameter number ---------------------------------------------------------------
bool TransferCoveringShort(ZR_ParamAccessor& params, int16_t& value, int32_t index, int16_t direction);
bool TransferCoveringLong(ZR_ParamAccessor& params, int32_t& value, int32_t index, int16_t direction);
bool TransferModuleMode(ZR_ParamAccessor& params, int16_t& value, int16_t direction);
bool TransferPanelCount(ZR_ParamAccessor& params, int32_t& value, int16_t direction);
bool TransferPerimeterOffset(ZR_ParamAccessor& params, double& value, int16_t direction);
bool TransferMinimumArea(ZR_ParamAccessor& params, double& value, int16_t direction);
bool TransferIncludeHoles(ZR_ParamAccessor& params, int16_t& value, int16_t direction);
// The add-on's current language offset into "language".
bool WriteCoveringLanguage(ZR_ParamAccessor& params);
// The link to the covered fill or zone travels in the object's user data: writing stores 0 in
// "IDospite", reading leaves the parameters alone and answers the null GUID.
bool TransferHostLink(ZR_ParamAccessor& params, API_Guid& guid, int16_t direction);

// "show_arrow" as a 16-bit value.
bool TransferShowArrow(ZR_ParamAccessor& params, int16_t& value, int16_t direction);
// "panel_nodes" of a panel part: reading (0) appends one point per row (x, y, status), writing (1) stores
// the list as an n x 3 array. Any other direction fails.
bool TransferPanelNodes(ZR_ParamAccessor& params, ZR_List<ZR_CoordLong>& points, int16_t direction);

// --- Lists by parameter number: one row per entry ----------------------------------------------------
bool TransferCoveringDoubleColumn(ZR_ParamAccessor& params, ZR_List<double>& list, int32_t index, int16_t direction);
bool TransferCoveringStringColumn(ZR_ParamAccessor& params, ZR_List<ZR_String>& list, int32_t index,
                                  int16_t direction);
bool TransferCoveringLongColumn(ZR_ParamAccessor& params, ZR_List<int32_t>& list, int32_t index, int16_t direction);
// (count / columns) rows of `columns` cells; reading appends every cell row by row.
bool TransferCoveringShortColumns(ZR_ParamAccessor& params, ZR_List<int16_t>& list, int32_t columns, int32_t index,
                                  int16_t direction);
// Parallel lists, one column each; reading splits the rows back.
bool TransferCoveringShortPairs(ZR_ParamAccessor& params, ZR_List<int16_t>& a, ZR_List<int16_t>& b, int32_t index,
                                int16_t direction);
bool TransferCoveringShortTriples(ZR_ParamAccessor& params, ZR_List<int16_t>& a, ZR_List<int16_t>& b,
                                  ZR_List<int16_t>& c, int32_t index, int16_t direction);
bool TransferCoveringDoublePairs(ZR_ParamAccessor& params, ZR_List<double>& a, ZR_List<double>& b, int32_t index,
                                 int16_t direction);
bool TransferCoveringLongPairs(ZR_ParamAccessor& params, ZR_List<int32_t>& a, ZR_List<int32_t>& b, int32_t index,
                               int16_t direction);
bool TransferCoveringPoints(ZR_ParamAccessor& params, ZR_List<API_Coord>& points, int32_t index, int16_t direction);
// One row of two.
bool TransferCoveringLongPair(ZR_ParamAccessor& params, int32_t& a, int32_t& b, int32_t index, int16_t direction);
// "accessorio_size": x, y, z per row.
bool TransferAccessorySizes(ZR_ParamAccessor& params, ZR_List<API_Coord3D>& sizes, int16_t direction);
// "lamp_integer": the intensity and five doubles per row; the intensity read back truncated.
bool TransferLampValues(ZR_ParamAccessor& params, ZR_List<int16_t>& intensity, ZR_List<double>* values[5],
                        int16_t direction);

// --- Groups --------------------------------------------------------------------------------------------
// "enne" and "perimeter_node" (x, y, code per row). Nothing more is read when "enne" is missing.
bool TransferCoveringOutline(ZR_ParamAccessor& params, int32_t& count, ZR_List<ZR_CoordLong>& points,
                             int16_t direction);
// "cuts_enne" and "cuts_node": the shorter region is brought to the longer's length with points
// (0, 0, 0) (they stay in the caller's list); row i holds point i of region 1 then of region 2.
bool WriteCoveringCuts(ZR_ParamAccessor& params, ZR_List<ZR_CoordLong>& region1, ZR_List<ZR_CoordLong>& region2);
// "origine" as one row (x, y); reading sets z to 0.
bool TransferCoveringOrigin(ZR_ParamAccessor& params, API_Coord3D& origin, int16_t direction);
bool TransferDefaultPanelNames(ZR_ParamAccessor& params, ZR_String& first, ZR_String& second, int16_t direction);
bool TransferDefaultPanelMaterials(ZR_ParamAccessor& params, int16_t& first, int16_t& second, int16_t direction);
// "def_mat_mod": 21 rows; reading takes at most 21 values (missing ones read 0).
bool TransferDefaultModuleMaterials(ZR_ParamAccessor& params, std::array<int16_t, ModuleMaterialCount>& materials,
                                    int16_t direction);
bool TransferDefaultStructureNames(ZR_ParamAccessor& params, ZR_String& accessory, ZR_String& support,
                                   ZR_String& beam, int16_t direction);
// "def_access_mat": rows accessory, support, beam; two materials each.
bool TransferDefaultStructureMaterials(ZR_ParamAccessor& params, int16_t& accessory1, int16_t& accessory2,
                                       int16_t& support1, int16_t& support2, int16_t& beam1, int16_t& beam2,
                                       int16_t direction);

// The per-panel-type parameters as parallel lists, one entry per type (the 21 module materials of a
// type are 21 entries of `materials`).
struct PanelTypeArrays {
  ZR_List<ZR_String> names;           // "panel_name" or "module_name"
  ZR_List<double> levels;             // "level"
  ZR_List<int16_t> materials;         // "mat" or "mat_mod"
  ZR_List<int16_t> locks1, locks2;    // "buleano"
  ZR_List<int32_t> materialCounts;    // "enne_mat_mod"
  ZR_List<ZR_String> supportNames;    // "support_name"
  ZR_List<int16_t> supportMaterials1, supportMaterials2, supportShow;
  ZR_List<ZR_String> beamNames;       // "beam_name"
  ZR_List<int16_t> beamMaterials1, beamMaterials2, beamShow;
  ZR_List<ZR_String> accessoryNames;  // "accessory_name"
  ZR_List<API_Coord3D> accessorySizes;
  ZR_List<API_Coord> accessoryOffsets;
  ZR_List<double> accessoryAngles;
  ZR_List<int16_t> accessoryMaterials1, accessoryMaterials2, accessoryResolutions;
  ZR_List<double> lampAngles1, lampAngles2;
  ZR_List<int16_t> lampIntensities;
  ZR_List<double> angleFalloffs, distanceFalloffs, reds, greens, blues;
  ZR_List<double> lampDistances;
  ZR_List<int16_t> isLamp, lampOn, shadows;
};

// The per-type parameters of a floor or ceiling (kind) covering of panels or modules (mode); the lamp
// parameters only for ceilings. Any other mode fails.
bool TransferPanelTypeArrays(ZR_ParamAccessor& params, PanelTypeArrays& arrays, int32_t kind, int32_t mode,
                             int16_t direction);
void PanelTypeListToArrays(const ZR_List<TData>& types, PanelTypeArrays& arrays, int32_t mode);
// Record i takes entry i of every list; a record beyond a list's entries keeps that field.
void PanelTypeArraysToList(const PanelTypeArrays& arrays, ZR_List<TData>& types, int32_t kind, int32_t mode);
// The panel types' settings (not "n_different" or "differents"); an empty list changes nothing.
// Reading fills the records the caller created, one per stored type.
bool TransferPanelTypes(ZR_ParamAccessor& params, ZR_List<TData>& types, int32_t kind, int32_t mode,
                        int16_t direction);
// Each record (its panel number a 1-based cell) filled with the covering's defaults and what the matrix
// assigns to its cell; a number outside the stored cells leaves the defaults.
bool LoadAssignedPanelSettings(ZR_ParamAccessor& params, ZR_List<TData>& types, int32_t mode);
// The accessor pointed at the memo's parameters.
void AttachCoveringParams(ZR_ParamAccessor& params, const API_ElementMemo& memo, bool caseSensitive, bool resetError);

// The display options as the display dialog exchanges them: items 3 and 5 swapped against the codes.
struct DisplayTransfer {
  std::array<int16_t, 9> items{};
  ZR_String fontName{""};
  double fontSize = 0.0;
};
void DisplayToTransferRecord(const DisplaySettings& display, DisplayTransfer& record);
void TransferRecordToDisplay(const DisplayTransfer& record, DisplaySettings& display);

// --- Defaults and structure groups --------------------------------------------------------------------
// The "def_" parameters, ZZYZX, gap and the double-panel flag.
bool TransferDefaultsRecord(ZR_ParamAccessor& params, DefaultsTransfer& record, int16_t direction);
bool TransferCoveringDefaults(ZR_ParamAccessor& params, TData& data, PanelSection& second, int16_t direction);
// A structure object's parameters.
bool TransferStructureRecord(ZR_ParamAccessor& params, StructureTransfer& record, int16_t direction);
bool TransferStructureSettings(ZR_ParamAccessor& params, StructureSettings& settings, int16_t direction);
// "support_mat" (support set) or "beam_mat" as one row of two.
bool TransferStructureMaterials(ZR_ParamAccessor& params, int16_t& material1, int16_t& material2, bool support,
                                int16_t direction);
bool StructureMaskAnySet(const StructureMask& mask);
// The flagged fields of a structure record into a structure object's parameters (layer and level belong
// to the element); false at the first parameter that is missing or cannot be set.
bool WriteStructureParams(ZR_ParamAccessor& params, const StructureMask& mask, const StructureSettings& settings);

// Cell centres, support offsets, angle, origin, panel sizes and outline of a covering object, in that
// order, stopping at the first that cannot be read.
bool ReadLayoutInputs(ZR_ParamAccessor& params, ZR_List<API_Coord>& centres, ZR_List<API_Coord>& offsets,
                      double& angle, API_Coord3D& origin, double& sizeX, double& sizeY,
                      ZR_List<ZR_CoordLong>& outline, int32_t& outlineCount);

// A plan point in the object's own frame.
void PlanPointToCoveringObject(const API_Element& object, API_Coord& point);
