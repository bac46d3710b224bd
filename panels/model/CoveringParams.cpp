/*
 * Moves a covering's settings between C++ records and the parameters behind an attached accessor.
 * The transfers take a direction, 1 to write and 0 to read, so one list of fields serves both ways
 * and the two cannot drift apart. Panel types are turned from a list of records into parallel
 * columns, stored as arrays, and rebuilt by index on reading. Chains stop at the first failure, so
 * a failed write can leave earlier parameters already changed. The caller attaches the accessor
 * and detaches it.
 */
#include "panels/model/CoveringParams.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/api/APIParameters.h"
#include "panels/layout/CellArrays.h"
#include "panels/model/CoveringParamNames.h"

namespace {

// Parameter numbers of the covering object addressed below.
enum : int32_t {
  // The values are positions in the covering's name table, so PGap = 15 addresses "gap". Nothing
  // checks this at compile time: a change to the table has to be repeated here.
  PModuleMode = 1, PEnne = 2, PPerimeterNode = 3, POrigin = 4, PCutsEnne = 5, PCutsNode = 6, PDefPanelName = 7,
  PDefModuleName = 8, PDefXSize = 9, PDefYSize = 10, PDefZSize = 11, PDefMat = 12, PDefEnneMatMod = 13,
  PDefMatMod = 14, PGap = 15, PAngle = 17, PDefAccessory = 18, PDefAccessMat = 19, PDoublePanels = 20,
  PDefShowSupport = 21, PDefShowBeam = 22, PPanelName = 25, PLevel = 26, PMat = 27, PLocks = 28,
  PModuleName = 29, PEnneMatMod = 30, PMatMod = 31, PSupportName = 32, PSupportMat = 33, PShowSupport = 34,
  PBeamName = 35, PBeamMat = 36, PShowBeam = 37, PAccessoryName = 38, PAccessorySize = 39,
  PAccessoryOffset = 40, PAccessoryAngle = 41, PAccessoryMat = 42, PAccessoryResol = 43, PLampAngle = 44,
  PLampInteger = 45, PLampDist = 46, PLampBoolean = 47, PPanelCount = 63, PHostNumber = 69, PModuleNames = 70,
  PModuleCounts = 71, PModuleMats = 72, PLanguage = 85, PInset = 86, PIncludeHoles = 87, PMinimumArea = 88,
  PAssignedName = 66, PAssignedMat = 67, PSupportOffset = 68, PPositions = 73
};

const char* Name(int32_t index) { return CoveringParamName(index); }

// Every cell of a number array, row by row, and its dimensions.
bool ReadCells(ZR_ParamAccessor& params, int32_t index, std::vector<double>& cells, int32_t& dim1, int32_t& dim2) {
  ZR_List<double> list;
  if (!params.TransferDoubleArray(list, dim1, dim2, Name(index), 0))
    return false;
  // The first element's address is taken only when there is one; for an empty list the two null
  // pointers form an empty range.
  cells.assign(list.GetCount() > 0 ? &list[0] : nullptr, list.GetCount() > 0 ? &list[0] + list.GetCount() : nullptr);
  return true;
}

// Writes rows x columns cells (an empty set as the one cell 0).
bool WriteCells(ZR_ParamAccessor& params, int32_t index, const std::vector<double>& cells, int32_t columns) {
  ZR_List<double> list;
  // The list gets its full size first because the copy below writes through a pointer to existing
  // elements and cannot make it grow.
  if (!list.SetSize(static_cast<int32_t>(cells.size())))
    return false;
  std::copy(cells.begin(), cells.end(), cells.empty() ? nullptr : &list[0]);
  // The row count follows from the cells: 12 cells in 6 columns make 2 rows. Callers pass whole
  // rows, since the division drops a remainder.
  int32_t dim1 = columns > 0 ? static_cast<int32_t>(cells.size()) / columns : 0;
  int32_t dim2 = columns;
  return params.TransferDoubleArray(list, dim1, dim2, Name(index), 1);
}

// The choice is made at compile time, so doubles pass through unchanged, while for integer lists a
// stored 2.9 becomes 2 and -2.9 becomes -2.
template <typename T>
T FromCell(double value) {
  if constexpr (std::is_same_v<T, double>)
    return value;
  else
    return static_cast<T>(value);  // truncated toward zero
}

// Parallel lists of one kind, one column each.
template <typename T>
bool TransferColumns(ZR_ParamAccessor& params, std::initializer_list<ZR_List<T>*> lists, int32_t index,
                     int16_t direction) {
  const int32_t columns = static_cast<int32_t>(lists.size());
  if (direction == 1) {
    // The shortest list sets the number of rows, so no list is read past its end: with 5 and 4
    // entries, 4 rows are written and the fifth entry is left out.
    int32_t rows = (*lists.begin())->GetCount();
    for (ZR_List<T>* list : lists)
      rows = std::min(rows, list->GetCount());
    std::vector<double> cells;
    cells.reserve(static_cast<std::size_t>(rows) * columns);
    // Cells are laid out row by row: lists 1, 2 and 7, 8 are stored as 1, 7, 2, 8.
    for (int32_t r = 0; r < rows; ++r)
      for (ZR_List<T>* list : lists)
        cells.push_back(static_cast<double>((*list)[r]));
    return WriteCells(params, index, cells, columns);
  }
  std::vector<double> cells;
  int32_t dim1 = 0, dim2 = 0;
  if (!ReadCells(params, index, cells, dim1, dim2))
    return false;
  // Only whole rows are taken: 7 cells in 2 columns give 3 rows and the last cell is ignored. The
  // rows are appended, so callers that want just the stored values pass empty lists.
  const std::size_t rows = cells.size() / static_cast<std::size_t>(columns);
  for (std::size_t r = 0; r < rows; ++r) {
    std::size_t c = 0;
    for (ZR_List<T>* list : lists)
      if (!list->Insert(FromCell<T>(cells[r * static_cast<std::size_t>(columns) + c++]), -1))
        return false;
  }
  return true;
}

// A fixed one-row parameter of n cells; missing cells read 0.
bool TransferRow(ZR_ParamAccessor& params, int32_t index, std::vector<double>& values, int16_t direction) {
  if (direction == 1)
    return WriteCells(params, index, values, static_cast<int32_t>(values.size()));
  std::vector<double> cells;
  int32_t dim1 = 0, dim2 = 0;
  if (!ReadCells(params, index, cells, dim1, dim2))
    return false;
  // The size of the caller's vector decides how many values come back; surplus cells are ignored.
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = i < cells.size() ? cells[i] : 0.0;
  return true;
}

// A fixed one-row text parameter; missing cells read "".
bool TransferTextRow(ZR_ParamAccessor& params, int32_t index, std::initializer_list<ZR_String*> values,
                     int16_t direction) {
  ZR_List<ZR_String> list;
  // One row with a cell for each text. On reading, the transfer takes these variables by reference
  // and the list's own count decides what is there.
  int32_t dim1 = 1, dim2 = static_cast<int32_t>(values.size());
  if (direction == 1) {
    for (ZR_String* value : values)
      list.Insert(*value, -1);
    return params.TransferStringArray(list, dim1, dim2, Name(index), 1);
  }
  if (!params.TransferStringArray(list, dim1, dim2, Name(index), 0))
    return false;
  // The order of the pointers fixes which cell each text gets, so callers have to name them in the
  // same order for writing and reading.
  int32_t i = 0;
  for (ZR_String* value : values) {
    *value = i < list.GetCount() ? list[i] : ZR_String("");
    ++i;
  }
  return true;
}

int16_t ToShort(double value) { return static_cast<int16_t>(value); }

}  // namespace

// --- Single values ----------------------------------------------------------------------------------------

bool TransferCoveringShort(ZR_ParamAccessor& params, int16_t& value, int32_t index, int16_t direction) {
  return params.TransferShort(value, Name(index), direction);
}

bool TransferCoveringLong(ZR_ParamAccessor& params, int32_t& value, int32_t index, int16_t direction) {
  return params.TransferLong(value, Name(index), direction);
}

bool TransferModuleMode(ZR_ParamAccessor& params, int16_t& value, int16_t direction) {
  return TransferCoveringShort(params, value, PModuleMode, direction);
}

bool TransferPanelCount(ZR_ParamAccessor& params, int32_t& value, int16_t direction) {
  return TransferCoveringLong(params, value, PPanelCount, direction);
}

bool TransferPerimeterOffset(ZR_ParamAccessor& params, double& value, int16_t direction) {
  return params.TransferDouble(value, Name(PInset), direction);
}

bool TransferMinimumArea(ZR_ParamAccessor& params, double& value, int16_t direction) {
  return params.TransferDouble(value, Name(PMinimumArea), direction);
}

bool TransferIncludeHoles(ZR_ParamAccessor& params, int16_t& value, int16_t direction) {
  return TransferCoveringShort(params, value, PIncludeHoles, direction);
}

bool TransferShowArrow(ZR_ParamAccessor& params, int16_t& value, int16_t direction) {
  return TransferCoveringShort(params, value, ParamShowArrow, direction);
}

// The parameter has no number in the covering's table and is therefore addressed by its text. A
// direction other than 0 or 1 is refused.
bool TransferPanelNodes(ZR_ParamAccessor& params, ZR_List<ZR_CoordLong>& points, int16_t direction) {
  ZR_List<double> values;
  int32_t rows = 0, columns = 3;
  if (direction == 0) {
    if (!params.TransferDoubleArray(values, rows, columns, "panel_nodes", 0))
      return false;
    ZR_ArrayToCoordLongs(values, points, true);
    return true;
  }
  if (direction != 1)
    return false;
  ZR_CoordLongsToArray(points, values, true);
  // The row count is taken from the points, each of which fills one row of three cells.
  rows = points.GetCount();
  return params.TransferDoubleArray(values, rows, columns, "panel_nodes", 1);
}

bool WriteCoveringLanguage(ZR_ParamAccessor& params) {
  // A local copy is needed because the transfer takes its value by a reference that it could also
  // write to.
  int16_t offset = ZR_LanguageOffset;
  return TransferCoveringShort(params, offset, PLanguage, 1);
}

// The guid itself is not stored. Writing puts 0 into the host number whatever guid is passed, and
// reading hands back an empty guid without looking at the parameters.
bool TransferHostLink(ZR_ParamAccessor& params, API_Guid& guid, int16_t direction) {
  if (direction != 1) {
    guid = API_Guid{};
    return true;
  }
  int32_t none = 0;
  return TransferCoveringLong(params, none, PHostNumber, 1);
}

// --- Lists --------------------------------------------------------------------------------------------------

bool TransferCoveringDoubleColumn(ZR_ParamAccessor& params, ZR_List<double>& list, int32_t index, int16_t direction) {
  return TransferColumns<double>(params, {&list}, index, direction);
}

bool TransferCoveringStringColumn(ZR_ParamAccessor& params, ZR_List<ZR_String>& list, int32_t index,
                                  int16_t direction) {
  // One text per row in a single column; the texts go through the string array directly, as they
  // cannot pass through the number cells used for the other columns.
  int32_t dim1 = list.GetCount(), dim2 = 1;
  return params.TransferStringArray(list, dim1, dim2, Name(index), direction);
}

bool TransferCoveringLongColumn(ZR_ParamAccessor& params, ZR_List<int32_t>& list, int32_t index, int16_t direction) {
  return TransferColumns<int32_t>(params, {&list}, index, direction);
}

// Here the rows lie one after another in a single list, unlike TransferColumns, which takes one
// list per column. Module materials use it with one row per panel type.
bool TransferCoveringShortColumns(ZR_ParamAccessor& params, ZR_List<int16_t>& list, int32_t columns, int32_t index,
                                  int16_t direction) {
  // The column count is a divisor below, so zero has to be refused first.
  if (columns < 1)
    return false;
  // Rows are whole ones only: 7 values in 3 columns give 2 rows.
  int32_t dim1 = list.GetCount() / columns, dim2 = columns;
  if (direction == 1 && dim1 == 0)  // fewer values than one row: written as the empty list
    return WriteCells(params, index, {}, 1);
  return params.TransferShortArray(list, dim1, dim2, Name(index), direction);
}

bool TransferCoveringShortPairs(ZR_ParamAccessor& params, ZR_List<int16_t>& a, ZR_List<int16_t>& b, int32_t index,
                                int16_t direction) {
  return TransferColumns<int16_t>(params, {&a, &b}, index, direction);
}

bool TransferCoveringShortTriples(ZR_ParamAccessor& params, ZR_List<int16_t>& a, ZR_List<int16_t>& b,
                                  ZR_List<int16_t>& c, int32_t index, int16_t direction) {
  return TransferColumns<int16_t>(params, {&a, &b, &c}, index, direction);
}

bool TransferCoveringDoublePairs(ZR_ParamAccessor& params, ZR_List<double>& a, ZR_List<double>& b, int32_t index,
                                 int16_t direction) {
  return TransferColumns<double>(params, {&a, &b}, index, direction);
}

bool TransferCoveringLongPairs(ZR_ParamAccessor& params, ZR_List<int32_t>& a, ZR_List<int32_t>& b, int32_t index,
                               int16_t direction) {
  return TransferColumns<int32_t>(params, {&a, &b}, index, direction);
}

bool TransferCoveringPoints(ZR_ParamAccessor& params, ZR_List<API_Coord>& points, int32_t index, int16_t direction) {
  ZR_List<double> values;
  // Each point takes one row of two cells, so 4 points need 8 values.
  int32_t dim1 = points.GetCount(), dim2 = 2;
  if (direction == 1) {
    CoordsToDoubles(points, values, true);
    return params.TransferDoubleArray(values, dim1, dim2, Name(index), 1);
  }
  if (!params.TransferDoubleArray(values, dim1, dim2, Name(index), 0))
    return false;
  CoordsFromDoubles(values, points, true);
  return true;
}

bool TransferCoveringLongPair(ZR_ParamAccessor& params, int32_t& a, int32_t& b, int32_t index, int16_t direction) {
  // The pair shares one row, a first. On reading, a missing cell gives 0, and if the read fails
  // both values keep what they had.
  std::vector<double> row{static_cast<double>(a), static_cast<double>(b)};
  if (!TransferRow(params, index, row, direction))
    return false;
  if (direction != 1)
    a = static_cast<int32_t>(row[0]), b = static_cast<int32_t>(row[1]);
  return true;
}

// Each accessory takes one row with its three sizes, in the order of the list, so row i belongs to
// panel type i.
bool TransferAccessorySizes(ZR_ParamAccessor& params, ZR_List<API_Coord3D>& sizes, int16_t direction) {
  ZR_List<double> values;
  int32_t dim1 = sizes.GetCount(), dim2 = 3;
  if (direction == 1) {
    ZR_Coords3DToArray(sizes, values, true);
    return params.TransferDoubleArray(values, dim1, dim2, Name(PAccessorySize), 1);
  }
  if (!params.TransferDoubleArray(values, dim1, dim2, Name(PAccessorySize), 0))
    return false;
  ZR_ArrayToCoords3D(values, sizes, true);
  return true;
}

// Six lists share one parameter, with the intensity in the first column and the five lists after
// it in the caller's order. A caller that changes the order of its array changes the meaning of
// the stored columns.
bool TransferLampValues(ZR_ParamAccessor& params, ZR_List<int16_t>& intensity, ZR_List<double>* values[5],
                        int16_t direction) {
  if (direction == 1) {
    // As in TransferColumns, the shortest list limits the rows, so each row written has all six
    // cells.
    int32_t rows = intensity.GetCount();
    for (int32_t k = 0; k < 5; ++k)
      rows = std::min(rows, values[k]->GetCount());
    std::vector<double> cells;
    for (int32_t r = 0; r < rows; ++r) {
      cells.push_back(intensity[r]);
      for (int32_t k = 0; k < 5; ++k)
        cells.push_back((*values[k])[r]);
    }
    return WriteCells(params, PLampInteger, cells, 6);
  }
  std::vector<double> cells;
  int32_t dim1 = 0, dim2 = 0;
  if (!ReadCells(params, PLampInteger, cells, dim1, dim2))
    return false;
  // The bound admits complete rows only: 13 cells give two rows, starting at 0 and 6, and the last
  // cell is skipped.
  for (std::size_t r = 0; r + 6 <= cells.size(); r += 6) {
    intensity.Insert(ToShort(cells[r]), -1);
    for (std::size_t k = 0; k < 5; ++k)
      values[k]->Insert(cells[r + 1 + k], -1);
  }
  return true;
}

// --- Groups -------------------------------------------------------------------------------------------------

bool TransferCoveringOutline(ZR_ParamAccessor& params, int32_t& count, ZR_List<ZR_CoordLong>& points,
                             int16_t direction) {
  // The count is a parameter of its own, apart from the array of points, and the two are not
  // compared here. On writing, the caller passes a count that agrees with the list, as WriteLayout
  // does.
  if (!TransferCoveringLong(params, count, PEnne, direction))
    return false;
  ZR_List<double> values;
  // Each outline point takes one row of three cells.
  int32_t dim1 = points.GetCount(), dim2 = 3;
  if (direction == 1) {
    ZR_CoordLongsToArray(points, values, true);
    return params.TransferDoubleArray(values, dim1, dim2, Name(PPerimeterNode), 1);
  }
  if (!params.TransferDoubleArray(values, dim1, dim2, Name(PPerimeterNode), 0))
    return false;
  ZR_ArrayToCoordLongs(values, points, true);
  return true;
}

// Both cut regions share one array, side by side, with three cells of each row for either region.
// The counts are written first, while they still tell how many points are real.
bool WriteCoveringCuts(ZR_ParamAccessor& params, ZR_List<ZR_CoordLong>& region1, ZR_List<ZR_CoordLong>& region2) {
  int32_t p = region1.GetCount(), q = region2.GetCount();
  if (!TransferCoveringLongPair(params, p, q, PCutsEnne, 1))
    return false;
  // The shorter region is filled up with zero points in the caller's own list, so it stays longer
  // after the call. With 2 and 3 points the counts are stored as 2 and 3, the first region gets
  // one zero point, and 18 cells are written.
  const int32_t m = std::max(p, q);
  for (ZR_List<ZR_CoordLong>* region : {&region1, &region2})
    while (region->GetCount() < m)
      if (!region->Insert(ZR_CoordLong{0.0, 0.0, 0}, -1))
        return false;
  std::vector<double> cells;
  cells.reserve(static_cast<std::size_t>(m) * 6);
  for (int32_t i = 0; i < m; ++i)
    for (const ZR_List<ZR_CoordLong>* region : {&region1, &region2}) {
      const ZR_CoordLong& point = (*region)[i];
      // The point's code is stored as a double beside its coordinates because the array holds one
      // number type.
      cells.insert(cells.end(), {point.x, point.y, static_cast<double>(point.code)});
    }
  return WriteCells(params, PCutsNode, cells, 6);
}

bool TransferCoveringOrigin(ZR_ParamAccessor& params, API_Coord3D& origin, int16_t direction) {
  // Only x and y are stored. A height in the given origin is not written, and reading sets z to 0.
  std::vector<double> row{origin.x, origin.y};
  if (!TransferRow(params, POrigin, row, direction))
    return false;
  if (direction != 1)
    origin = API_Coord3D{row[0], row[1], 0.0};
  return true;
}

bool TransferDefaultPanelNames(ZR_ParamAccessor& params, ZR_String& first, ZR_String& second, int16_t direction) {
  return TransferTextRow(params, PDefPanelName, {&first, &second}, direction);
}

bool TransferDefaultPanelMaterials(ZR_ParamAccessor& params, int16_t& first, int16_t& second, int16_t direction) {
  // The first cell belongs to the main panel and the second to the second panel. The values change
  // only after a successful read.
  std::vector<double> row{static_cast<double>(first), static_cast<double>(second)};
  if (!TransferRow(params, PDefMat, row, direction))
    return false;
  if (direction != 1)
    first = ToShort(row[0]), second = ToShort(row[1]);
  return true;
}

// Written as a single column with one material per row, but read as a flat run of cells, so the
// stored shape makes no difference. Materials beyond the stored cells become 0 and do not keep
// their old value.
bool TransferDefaultModuleMaterials(ZR_ParamAccessor& params, std::array<int16_t, ModuleMaterialCount>& materials,
                                    int16_t direction) {
  if (direction == 1) {
    std::vector<double> cells(materials.begin(), materials.end());
    return WriteCells(params, PDefMatMod, cells, 1);
  }
  std::vector<double> cells;
  int32_t dim1 = 0, dim2 = 0;
  if (!ReadCells(params, PDefMatMod, cells, dim1, dim2))
    return false;
  for (std::size_t i = 0; i < materials.size(); ++i)
    materials[i] = i < cells.size() ? ToShort(cells[i]) : 0;
  return true;
}

bool TransferDefaultStructureNames(ZR_ParamAccessor& params, ZR_String& accessory, ZR_String& support,
                                   ZR_String& beam, int16_t direction) {
  // Three names share one parameter in the order accessory, support, beam; the material rows below
  // follow the same order.
  return TransferTextRow(params, PDefAccessory, {&accessory, &support, &beam}, direction);
}

bool TransferDefaultStructureMaterials(ZR_ParamAccessor& params, int16_t& accessory1, int16_t& accessory2,
                                       int16_t& support1, int16_t& support2, int16_t& beam1, int16_t& beam2,
                                       int16_t direction) {
  // Pointers in storage order let one loop serve all six values. Two columns make three rows:
  // accessory, support and beam, each with its two materials.
  int16_t* values[] = {&accessory1, &accessory2, &support1, &support2, &beam1, &beam2};
  std::vector<double> cells;
  // Filled in both directions: for writing these are the cells, for reading they only give the row
  // its length of six before being overwritten.
  for (int16_t* value : values)
    cells.push_back(*value);
  if (direction == 1)
    return WriteCells(params, PDefAccessMat, cells, 2);
  if (!TransferRow(params, PDefAccessMat, cells, 0))
    return false;
  for (std::size_t i = 0; i < 6; ++i)
    *values[i] = ToShort(cells[i]);
  return true;
}

// --- Panel types --------------------------------------------------------------------------------------------

bool TransferPanelTypeArrays(ZR_ParamAccessor& params, PanelTypeArrays& a, int32_t kind, int32_t mode,
                             int16_t direction) {
  // The mode decides which names and materials are used at the end, so an unknown one is refused
  // before anything is transferred.
  if (mode != 0 && mode != 1)
    return false;
  const int16_t d = direction;
  // These parameters are shared by panels and modules and by floors and ceilings. The order has no
  // effect on the stored result, but a failure leaves the later ones untouched.
  bool ok = TransferCoveringDoubleColumn(params, a.levels, PLevel, d) &&
            TransferCoveringShortPairs(params, a.locks1, a.locks2, PLocks, d) &&
            TransferCoveringStringColumn(params, a.supportNames, PSupportName, d) &&
            TransferCoveringShortPairs(params, a.supportMaterials1, a.supportMaterials2, PSupportMat, d) &&
            TransferColumns<int16_t>(params, {&a.supportShow}, PShowSupport, d) &&
            TransferCoveringStringColumn(params, a.beamNames, PBeamName, d) &&
            TransferCoveringShortPairs(params, a.beamMaterials1, a.beamMaterials2, PBeamMat, d) &&
            TransferColumns<int16_t>(params, {&a.beamShow}, PShowBeam, d) &&
            TransferCoveringStringColumn(params, a.accessoryNames, PAccessoryName, d) &&
            TransferAccessorySizes(params, a.accessorySizes, d) &&
            TransferCoveringPoints(params, a.accessoryOffsets, PAccessoryOffset, d) &&
            TransferCoveringDoubleColumn(params, a.accessoryAngles, PAccessoryAngle, d) &&
            TransferCoveringShortPairs(params, a.accessoryMaterials1, a.accessoryMaterials2, PAccessoryMat, d) &&
            TransferColumns<int16_t>(params, {&a.accessoryResolutions}, PAccessoryResol, d);
  if (!ok)
    return false;
  // Lamp parameters are touched for ceilings only; for a floor the lamp columns are neither
  // written nor read.
  if (kind == CoveringCeiling) {
    // The order here fixes columns two to six of the lamp array, after the intensity in column
    // one.
    ZR_List<double>* lampValues[5] = {&a.angleFalloffs, &a.distanceFalloffs, &a.reds, &a.greens, &a.blues};
    if (!TransferCoveringDoublePairs(params, a.lampAngles1, a.lampAngles2, PLampAngle, d) ||
        !TransferLampValues(params, a.lampIntensities, lampValues, d) ||
        !TransferCoveringDoubleColumn(params, a.lampDistances, PLampDist, d) ||
        !TransferCoveringShortTriples(params, a.isLamp, a.lampOn, a.shadows, PLampBoolean, d))
      return false;
  }
  // Panels have one material each. Modules use other parameters: a count for each type and a row
  // of ModuleMaterialCount materials, whether the count uses them all or not.
  if (mode == 0)
    return TransferCoveringStringColumn(params, a.names, PPanelName, d) &&
           TransferCoveringShortColumns(params, a.materials, 1, PMat, d);
  return TransferCoveringStringColumn(params, a.names, PModuleName, d) &&
         TransferCoveringLongColumn(params, a.materialCounts, PEnneMatMod, d) &&
         TransferCoveringShortColumns(params, a.materials, ModuleMaterialCount, PMatMod, d);
}

// Each type adds one entry to each column, so index i means the same type throughout. The arrays
// have to start empty, because entries are appended. Module materials are the exception, with
// ModuleMaterialCount entries for each type.
void PanelTypeListToArrays(const ZR_List<TData>& types, PanelTypeArrays& a, int32_t mode) {
  for (int32_t i = 0; i < types.GetCount(); ++i) {
    const TData& t = types[i];
    if (mode == 0) {
      a.names.Insert(t.panel.name, -1);
      a.levels.Insert(t.panel.level, -1);
      a.materials.Insert(t.panel.material, -1);
      a.locks1.Insert(t.panel.nameLock, -1);
      a.locks2.Insert(t.panel.materialLock, -1);
      // Panels have no material count. The 0 keeps the column as long as the others, and the panel
      // branch of TransferPanelTypeArrays does not store it.
      a.materialCounts.Insert(0, -1);
    } else {
      a.names.Insert(t.module.name, -1);
      a.levels.Insert(t.module.level, -1);
      a.locks1.Insert(t.module.nameLock, -1);
      a.locks2.Insert(0, -1);  // the second lock belongs to panels only
      a.materialCounts.Insert(t.module.materialCount, -1);
      // All slots are stored, used or not, so that the row of type i starts at i *
      // ModuleMaterialCount.
      for (int16_t material : t.module.materials)
        a.materials.Insert(material, -1);
    }
    a.supportNames.Insert(t.support.name, -1);
    a.supportMaterials1.Insert(t.support.material1, -1);
    a.supportMaterials2.Insert(t.support.material2, -1);
    a.supportShow.Insert(t.support.show, -1);
    a.beamNames.Insert(t.beam.name, -1);
    a.beamMaterials1.Insert(t.beam.material1, -1);
    a.beamMaterials2.Insert(t.beam.material2, -1);
    a.beamShow.Insert(t.beam.show, -1);
    const AccessorySection& s = t.accessory;
    a.accessoryNames.Insert(s.name, -1);
    a.accessorySizes.Insert(API_Coord3D{s.sizeX, s.sizeY, s.sizeZ}, -1);
    a.accessoryOffsets.Insert(API_Coord{s.offsetX, s.offsetY}, -1);
    a.accessoryAngles.Insert(s.angle, -1);
    a.accessoryMaterials1.Insert(s.material1, -1);
    a.accessoryMaterials2.Insert(s.material2, -1);
    a.accessoryResolutions.Insert(s.resolution, -1);
    // The lamp columns are filled for floors as well; whether they are stored is decided by the
    // kind in TransferPanelTypeArrays.
    a.lampAngles1.Insert(s.lampAngle1, -1);
    a.lampAngles2.Insert(s.lampAngle2, -1);
    a.lampIntensities.Insert(s.intensity, -1);
    a.angleFalloffs.Insert(s.angleFalloff, -1);
    a.distanceFalloffs.Insert(s.distanceFalloff, -1);
    a.reds.Insert(s.red, -1);
    a.greens.Insert(s.green, -1);
    a.blues.Insert(s.blue, -1);
    a.lampDistances.Insert(s.lampDistance, -1);
    a.isLamp.Insert(s.isLamp, -1);
    a.lampOn.Insert(s.lampOn, -1);
    a.shadows.Insert(s.shadows, -1);
  }
}

namespace {

// Calls the setter only if the list reaches that index. A column shorter than the type list
// therefore leaves the field as it was and does not set it to zero.
template <typename T, typename F>
void Take(const ZR_List<T>& list, int32_t i, F&& set) {
  if (i < list.GetCount())
    set(list[i]);
}

}  // namespace

// The list must already hold one entry for each type, since this fills in fields and adds no
// types. The panel numbers are left alone, as they are stored in an array of their own.
void PanelTypeArraysToList(const PanelTypeArrays& a, ZR_List<TData>& types, int32_t kind, int32_t mode) {
  for (int32_t i = 0; i < types.GetCount(); ++i) {
    TData& t = types[i];
    if (mode == 0) {
      // A name without text is replaced by an empty string, so that later users of the name get a
      // text and not a null pointer.
      Take(a.names, i, [&](const ZR_String& v) { t.panel.name = v.GetText() != nullptr ? v : ZR_String(""); });
      Take(a.levels, i, [&](double v) { t.panel.level = v; });
      Take(a.materials, i, [&](int16_t v) { t.panel.material = v; });
      Take(a.locks1, i, [&](int16_t v) { t.panel.nameLock = v; });
      Take(a.locks2, i, [&](int16_t v) { t.panel.materialLock = v; });
    } else {
      Take(a.names, i, [&](const ZR_String& v) { t.module.name = v.GetText() != nullptr ? v : ZR_String(""); });
      Take(a.levels, i, [&](double v) { t.module.level = v; });
      Take(a.locks1, i, [&](int16_t v) { t.module.nameLock = v; });
      Take(a.materialCounts, i, [&](int32_t v) { t.module.materialCount = v; });
      // Undoes the flat layout: material 3 of type 2 is entry 2 * ModuleMaterialCount + 3. The
      // loop covers all slots, whatever the material count says.
      for (int32_t m = 0; m < ModuleMaterialCount; ++m)
        Take(a.materials, i * ModuleMaterialCount + m,
             [&](int16_t v) { t.module.materials[static_cast<std::size_t>(m)] = v; });
    }
    Take(a.supportNames, i, [&](const ZR_String& v) { t.support.name = v; });
    Take(a.supportMaterials1, i, [&](int16_t v) { t.support.material1 = v; });
    Take(a.supportMaterials2, i, [&](int16_t v) { t.support.material2 = v; });
    Take(a.supportShow, i, [&](int16_t v) { t.support.show = v; });
    Take(a.beamNames, i, [&](const ZR_String& v) { t.beam.name = v; });
    Take(a.beamMaterials1, i, [&](int16_t v) { t.beam.material1 = v; });
    Take(a.beamMaterials2, i, [&](int16_t v) { t.beam.material2 = v; });
    Take(a.beamShow, i, [&](int16_t v) { t.beam.show = v; });
    AccessorySection& s = t.accessory;
    Take(a.accessoryNames, i, [&](const ZR_String& v) { s.name = v; });
    Take(a.accessorySizes, i, [&](const API_Coord3D& v) { s.sizeX = v.x, s.sizeY = v.y, s.sizeZ = v.z; });
    Take(a.accessoryOffsets, i, [&](const API_Coord& v) { s.offsetX = v.x, s.offsetY = v.y; });
    Take(a.accessoryAngles, i, [&](double v) { s.angle = v; });
    Take(a.accessoryMaterials1, i, [&](int16_t v) { s.material1 = v; });
    Take(a.accessoryMaterials2, i, [&](int16_t v) { s.material2 = v; });
    Take(a.accessoryResolutions, i, [&](int16_t v) { s.resolution = v; });
    if (kind != CoveringCeiling)
      continue;  // only ceilings carry lamps
    Take(a.lampAngles1, i, [&](double v) { s.lampAngle1 = v; });
    Take(a.lampAngles2, i, [&](double v) { s.lampAngle2 = v; });
    Take(a.lampIntensities, i, [&](int16_t v) { s.intensity = v; });
    Take(a.angleFalloffs, i, [&](double v) { s.angleFalloff = v; });
    Take(a.distanceFalloffs, i, [&](double v) { s.distanceFalloff = v; });
    Take(a.reds, i, [&](double v) { s.red = v; });
    Take(a.greens, i, [&](double v) { s.green = v; });
    Take(a.blues, i, [&](double v) { s.blue = v; });
    Take(a.lampDistances, i, [&](double v) { s.lampDistance = v; });
    Take(a.isLamp, i, [&](int16_t v) { s.isLamp = v; });
    Take(a.lampOn, i, [&](int16_t v) { s.lampOn = v; });
    Take(a.shadows, i, [&](int16_t v) { s.shadows = v; });
  }
}

// With no types there is nothing to transfer, and the stored arrays are not emptied either. For
// reading, the caller passes a list that already has the wanted length, as ReadPanelTypes does. If
// the arrays cannot be read, the list is left unchanged.
bool TransferPanelTypes(ZR_ParamAccessor& params, ZR_List<TData>& types, int32_t kind, int32_t mode,
                        int16_t direction) {
  if (types.GetCount() == 0)
    return true;
  PanelTypeArrays arrays;
  if (direction == 1) {
    PanelTypeListToArrays(types, arrays, mode);
    return TransferPanelTypeArrays(params, arrays, kind, mode, 1);
  }
  if (!TransferPanelTypeArrays(params, arrays, kind, mode, 0))
    return false;
  PanelTypeArraysToList(arrays, types, kind, mode);
  return true;
}

// Gives each type the settings that follow from the covering's defaults and from the names and
// materials assigned to its panel number. The types bring only their numbers; whatever else they
// held is replaced. DropUnchangedPanelTypes compares against this result.
bool LoadAssignedPanelSettings(ZR_ParamAccessor& params, ZR_List<TData>& types, int32_t mode) {
  TData defaults;
  PanelSection second;
  if (!TransferCoveringDefaults(params, defaults, second, 0))
    return false;
  ZR_List<ZR_String> names;
  ZR_List<int32_t> counts;
  ZR_List<int16_t> materials;
  // The dimensions are needed only to make the calls; the checks below go by the lengths of the
  // lists.
  int32_t dim1 = 0, dim2 = 0;
  const bool read =
      mode == 0 ? params.TransferStringArray(names, dim1, dim2, Name(PAssignedName), 0) &&
                      params.TransferShortArray(materials, dim1, dim2, Name(PAssignedMat), 0)
                : params.TransferStringArray(names, dim1, dim2, Name(PModuleNames), 0) &&
                      params.TransferShortArray(materials, dim1, dim2, Name(PModuleMats), 0) &&
                      params.TransferLongArray(counts, dim1, dim2, Name(PModuleCounts), 0);
  if (!read)
    return false;

  // One model is prepared and copied to each type, so the types differ only in number, name and
  // materials.
  TData model;
  model.gap = defaults.gap, model.sizeX = defaults.sizeX, model.sizeY = defaults.sizeY;
  model.sizeZ = defaults.sizeZ;
  if (mode == 0) {
    model.panel = defaults.panel;
    // The level is taken from the covering's default thickness, not from the level in the default
    // panel.
    model.panel.level = defaults.thickness;
    // Both locks are set, which is the state that DropUnchangedPanelTypes requires before it
    // treats a panel type as unchanged.
    model.panel.nameLock = model.panel.materialLock = 1;
  } else {
    model.module = defaults.module;
    model.module.level = defaults.thickness;
    model.module.nameLock = 1;
  }
  model.support = defaults.support;
  model.beam = defaults.beam;
  // Starts from an empty accessory, so only its name and two materials come from the defaults;
  // sizes and resolution get the fixed values below.
  model.accessory = AccessorySection{};
  model.accessory.name = defaults.accessory.name;
  model.accessory.material1 = defaults.accessory.material1;
  model.accessory.material2 = defaults.accessory.material2;
  model.accessory.sizeX = model.accessory.sizeY = model.accessory.sizeZ = 0.001;
  model.accessory.resolution = 12;

  for (int32_t r = 0; r < types.GetCount(); ++r) {
    TData& t = types[r];
    // The number is saved first because copying the model overwrites the whole record.
    const int32_t number = t.panelNumber;
    t = model;
    t.panelNumber = number;
    // Panel numbers count from 1 and the arrays from 0, so number 3 reads entry 2. A number of 0
    // or less, or one past the last name, keeps the plain model.
    const int32_t k = number - 1;
    if (k < 0 || k >= names.GetCount())
      continue;
    if (mode == 0) {
      t.panel.name = names[k];
      if (k < materials.GetCount())
        t.panel.material = materials[k];
    } else {
      t.module.name = names[k];
      if (k < counts.GetCount())
        t.module.materialCount = counts[k];
      // Each index is checked on its own, so a row that ends early replaces the first materials
      // and leaves the defaults in the remaining slots.
      for (int32_t m = 0; m < ModuleMaterialCount; ++m)
        if (k * ModuleMaterialCount + m < materials.GetCount())
          t.module.materials[static_cast<std::size_t>(m)] = materials[k * ModuleMaterialCount + m];
    }
  }
  return true;
}

void AttachCoveringParams(ZR_ParamAccessor& params, const API_ElementMemo& memo, bool caseSensitive,
                          bool resetError) {
  params.Attach(memo.params, caseSensitive, resetError);
}

void DisplayToTransferRecord(const DisplaySettings& display, DisplayTransfer& record) {
  for (int32_t item = 0; item < 9; ++item) {
    // Entries 3 and 5 change places on the way: record item 3 holds display value 5 and item 5
    // holds display value 3. The other seven keep their number.
    const int32_t code = item == 3 ? 5 : item == 5 ? 3 : item;
    record.items[static_cast<std::size_t>(item)] = display.GetShort(code);
  }
  record.fontName = display.fontName;
  record.fontSize = display.fontSize;
}

void TransferRecordToDisplay(const DisplayTransfer& record, DisplaySettings& display) {
  for (int32_t item = 0; item < 9; ++item) {
    // The same exchange as in DisplayToTransferRecord. Swapping twice restores the order, so the
    // two functions must keep the same mapping, or a round trip would mix up the two values.
    const int32_t code = item == 3 ? 5 : item == 5 ? 3 : item;
    display.SetShort(code, record.items[static_cast<std::size_t>(item)]);
  }
  display.fontName = record.fontName;
  display.fontSize = record.fontSize;
}

// --- Defaults and structure ---------------------------------------------------------------------------------

bool TransferDefaultsRecord(ZR_ParamAccessor& params, DefaultsTransfer& r, int16_t d) {
  // One list of fields for both directions, so a field added here is written and read alike. The
  // third entry of the support and beam materials is not a material but the show flag, stored in a
  // parameter of its own.
  return params.TransferDouble(r.height, Name(0), d) && params.TransferDouble(r.sizeX, Name(PDefXSize), d) &&
         params.TransferDouble(r.sizeY, Name(PDefYSize), d) && params.TransferDouble(r.sizeZ, Name(PDefZSize), d) &&
         params.TransferDouble(r.gap, Name(PGap), d) && TransferCoveringShort(params, r.doublePanels, PDoublePanels, d) &&
         TransferDefaultPanelNames(params, r.panelName, r.secondPanelName, d) &&
         TransferDefaultPanelMaterials(params, r.panelMaterial, r.secondPanelMaterial, d) &&
         params.TransferString(r.moduleName, Name(PDefModuleName), d) &&
         TransferCoveringLong(params, r.moduleMaterialCount, PDefEnneMatMod, d) &&
         TransferDefaultModuleMaterials(params, r.moduleMaterials, d) &&
         TransferDefaultStructureNames(params, r.accessoryName, r.supportName, r.beamName, d) &&
         TransferDefaultStructureMaterials(params, r.accessoryMaterials[0], r.accessoryMaterials[1],
                                           r.supportMaterials[0], r.supportMaterials[1], r.beamMaterials[0],
                                           r.beamMaterials[1], d) &&
         TransferCoveringShort(params, r.supportMaterials[2], PDefShowSupport, d) &&
         TransferCoveringShort(params, r.beamMaterials[2], PDefShowBeam, d);
}

bool TransferCoveringDefaults(ZR_ParamAccessor& params, TData& data, PanelSection& second, int16_t direction) {
  // The record stands between the settings and the parameters. On reading, data and second change
  // only after the whole record has arrived, so a failed read leaves both as they were.
  DefaultsTransfer record;
  if (direction == 1)
    record.From(data, second);
  if (!TransferDefaultsRecord(params, record, direction))
    return false;
  if (direction != 1)
    record.To(data, second);
  return true;
}

bool TransferStructureMaterials(ZR_ParamAccessor& params, int16_t& material1, int16_t& material2, bool support,
                                int16_t direction) {
  // These names come from the structure's own list, so the numbers 6 and 7 have nothing to do with
  // the covering's numbering.
  const char* name = StructureParamName(support ? 6 : 7);
  std::vector<double> cells{static_cast<double>(material1), static_cast<double>(material2)};
  ZR_List<double> list;
  int32_t dim1 = 1, dim2 = 2;
  // On writing, the list gets exactly two cells to match the 1 x 2 shape; on reading it is filled
  // by the transfer, and a missing cell gives 0.
  if (direction == 1) {
    list.Insert(cells[0], -1);
    list.Insert(cells[1], -1);
    return params.TransferDoubleArray(list, dim1, dim2, name, 1);
  }
  if (!params.TransferDoubleArray(list, dim1, dim2, name, 0))
    return false;
  material1 = list.GetCount() > 0 ? ToShort(list[0]) : 0;
  material2 = list.GetCount() > 1 ? ToShort(list[1]) : 0;
  return true;
}

// The numbers 2 to 10 again refer to the structure's names. Numbers 6 and 7 do not appear here
// because TransferStructureMaterials picks them by its support flag.
bool TransferStructureRecord(ZR_ParamAccessor& params, StructureTransfer& r, int16_t d) {
  return params.TransferDouble(r.height, StructureParamName(2), d) &&
         params.TransferDouble(r.spacing, StructureParamName(3), d) &&
         params.TransferString(r.supportName, StructureParamName(4), d) &&
         params.TransferString(r.beamName, StructureParamName(5), d) &&
         TransferStructureMaterials(params, r.supportMaterial1, r.supportMaterial2, true, d) &&
         TransferStructureMaterials(params, r.beamMaterial1, r.beamMaterial2, false, d) &&
         params.TransferShort(r.lastSupport, StructureParamName(8), d) &&
         params.TransferShort(r.lastBeam, StructureParamName(9), d) &&
         params.TransferShort(r.cut, StructureParamName(10), d);
}

bool TransferStructureSettings(ZR_ParamAccessor& params, StructureSettings& settings, int16_t direction) {
  // Works like TransferCoveringDefaults: the settings are touched only after the complete record
  // has been read.
  StructureTransfer record;
  if (direction == 1)
    record.From(settings);
  if (!TransferStructureRecord(params, record, direction))
    return false;
  if (direction != 1)
    record.To(settings);
  return true;
}

bool StructureMaskAnySet(const StructureMask& mask) { return mask.AnySet(); }

// Writes only the fields marked in the mask, so the others keep the values the structure object
// already has. A field that is not marked counts as a success and does not stop the chain.
bool WriteStructureParams(ZR_ParamAccessor& params, const StructureMask& mask, const StructureSettings& settings) {
  // The plain numbers belong to group 0 of the mask. A negative result from the setter is taken as
  // failure.
  auto number = [&](int32_t code, const char* name, double value) {
    return !mask.Get(0, code) || params.SetDouble(name, value) >= 0;
  };
  // Support and beam use groups 1 and 2, with the same three marks: 0 for the name, 1 and 2 for
  // the materials. The materials can be written one at a time because each goes to its own cell of
  // the row.
  auto section = [&](int32_t index, const StructureSection& s, const char* name, const char* materials) {
    return (!mask.Get(index, 0) || params.SetString(name, s.name.GetText()) >= 0) &&
           (!mask.Get(index, 1) || params.SetArrayDouble(materials, 0, 0, s.material1) >= 0) &&
           (!mask.Get(index, 2) || params.SetArrayDouble(materials, 0, 1, s.material2) >= 0);
  };
  // The codes are mask positions and not the numbers used with StructureParamName: spacing is 3 in
  // both, but the last support is 4 here and 8 there.
  return number(1, "ZZYZX", settings.height) && number(3, "passo", settings.spacing) &&
         number(4, "last_support", settings.lastSupport) && number(5, "last_beam", settings.lastBeam) &&
         number(6, "taglia", settings.cut) && section(1, settings.support, "support_name", "support_mat") &&
         section(2, settings.beam, "beam_name", "beam_mat");
}

// Collects what ComputeLayout needs for the classification and succeeds only if each parameter can
// be read. After a failure some outputs may already be filled, so the caller must not use them.
// Whether centres and offsets have the same length is left to the caller.
bool ReadLayoutInputs(ZR_ParamAccessor& params, ZR_List<API_Coord>& centres, ZR_List<API_Coord>& offsets,
                      double& angle, API_Coord3D& origin, double& sizeX, double& sizeY,
                      ZR_List<ZR_CoordLong>& outline, int32_t& outlineCount) {
  return TransferCoveringPoints(params, centres, PPositions, 0) &&
         TransferCoveringPoints(params, offsets, PSupportOffset, 0) &&
         params.TransferDouble(angle, Name(PAngle), 0) && TransferCoveringOrigin(params, origin, 0) &&
         params.TransferDouble(sizeX, Name(PDefXSize), 0) && params.TransferDouble(sizeY, Name(PDefYSize), 0) &&
         TransferCoveringOutline(params, outlineCount, outline, 0);
}

void PlanPointToCoveringObject(const API_Element& object, API_Coord& point) {
  // The point is both input and result, so the plan position is copied first; otherwise the
  // conversion could read a coordinate it had already replaced.
  const API_Coord plan = point;
  // Position, angle and mirroring come from the object's placement; the two factors of 1.0 leave
  // lengths unscaled.
  ZR_PlanToLocal(point, plan, object.object.pos, object.object.angle, object.object.reflected, 1.0, 1.0);
}
