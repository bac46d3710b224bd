// The transfers of whole tool settings records into their objects' parameters and back.
#include <span>
#include <vector>

#include "terrain/model/parameters/ParamClasses.h"

namespace {

// How a settings item travels: a 16-bit or double parameter, or one half of a signed height that the
// object holds in two parameters.
enum class Travel { Short, Double, HeightTop, HeightBelow };

// Ties an item of the settings record to a parameter number of the object. A signed height takes
// two rows with the same item, HeightTop before HeightBelow.
struct Row {
  // Passed to the record's accessors; rows for a value without an accessor carry a number that the
  // caller's lambdas ignore.
  int16_t item;
  Travel travel;
  // Resolved by the ParamName of the class being transferred, so a row table fits one class only.
  int32_t number;
};

// One parameter and the value moving through it.
struct Staged {
  int32_t number;
  // Selects both the value field in use and the call in Move; the other value field stays 0.
  bool isDouble;
  int16_t shortValue;
  double doubleValue;
};

// A height at or below -0.0000001 goes to the lower parameter ("negative_level") with "ZZYZX" 0;
// any other height goes to "ZZYZX" with the lower parameter 0. Reading adds the two.
bool GoesBelow(double height) { return height <= -0.0000001; }

// Produces one entry per row in row order, so staged[i] belongs to rows[i], which Store relies on.
// It also runs before a read, where it supplies the numbers and kinds and the values are then
// replaced.
template <typename GetShort, typename GetDouble>
std::vector<Staged> Stage(std::span<const Row> rows, GetShort getShort, GetDouble getDouble) {
  std::vector<Staged> staged;
  for (const Row& row : rows) {
    switch (row.travel) {
      case Travel::Short: staged.push_back({row.number, false, getShort(row.item), 0.0}); break;
      case Travel::Double: staged.push_back({row.number, true, 0, getDouble(row.item)}); break;
      case Travel::HeightTop: {
        double height = getDouble(row.item);
        // A height of -2.5 stages 0.0 here and -2.5 in the lower row; 3.0 stages 3.0 here and 0.0
        // there.
        staged.push_back({row.number, true, 0, GoesBelow(height) ? 0.0 : height});
        break;
      }
      case Travel::HeightBelow: {
        double height = getDouble(row.item);
        staged.push_back({row.number, true, 0, GoesBelow(height) ? height : 0.0});
        break;
      }
    }
  }
  return staged;
}

// Moves every staged value in order; false at the first parameter that fails.
bool Move(BaseLP& lp, std::vector<Staged>& staged, int16_t direction) {
  // Iterates by reference because a read puts its result into the staged entry.
  for (Staged& s : staged) {
    bool moved = s.isDouble ? lp.TransferDouble(s.doubleValue, s.number, direction)
                            : lp.TransferShort(s.shortValue, s.number, direction);
    if (!moved)
      return false;
  }
  return true;
}

// Puts the values read back into the record, running through rows and staged in step; both must
// have the same length.
template <typename SetShort, typename SetDouble>
void Store(std::span<const Row> rows, const std::vector<Staged>& staged, SetShort setShort, SetDouble setDouble) {
  // Carries the upper half from its row to the lower one, so HeightTop has to come first. In the
  // other order the sum would miss the upper half.
  double top = 0.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    switch (row.travel) {
      case Travel::Short: setShort(row.item, staged[i].shortValue); break;
      case Travel::Double: setDouble(row.item, staged[i].doubleValue); break;
      case Travel::HeightTop: top = staged[i].doubleValue; break;
      // The record is set once per height, here, with the sum: 0.0 and -2.5 give -2.5.
      case Travel::HeightBelow: setDouble(row.item, top + staged[i].doubleValue); break;
    }
  }
}

// The common shape: writing stages the record's items and writes them in order; reading reads every
// parameter into the stage and stores the record only when all were read.
template <typename GetShort, typename GetDouble, typename SetShort, typename SetDouble>
bool TransferRows(BaseLP& lp, std::span<const Row> rows, int16_t direction, GetShort getShort, GetDouble getDouble,
                  SetShort setShort, SetDouble setDouble) {
  // Needed in both directions, since Move works on the staged list and not on the record.
  std::vector<Staged> staged = Stage(rows, getShort, getDouble);
  if (direction == 1)
    return Move(lp, staged, 1);
  if (!Move(lp, staged, direction))
    return false;
  // Reached only after all parameters were read, so a failed read leaves the record as it was.
  Store(rows, staged, setShort, setDouble);
  return true;
}

// The record's own item accessors.
template <typename Record>
bool TransferItems(BaseLP& lp, Record& record, std::span<const Row> rows, int16_t direction) {
  return TransferRows(
      lp, rows, direction, [&](int16_t item) { return record.GetShort(item); },
      [&](int16_t item) { return record.GetDouble(item); },
      [&](int16_t item, int16_t value) { record.SetShort(item, value); },
      [&](int16_t item, double value) { record.SetDouble(item, value); });
}

// Fill and cut cross over in the numbering: items 7 and 8 go to 25 and 24, and items 16 and 17 to
// 19 and 18. Sort neither column without its partner.
constexpr Row kRoadRows[] = {
    {1, Travel::Double, 39},  {2, Travel::Double, 40},  {3, Travel::Double, 41}, {4, Travel::Double, 42},
    {6, Travel::Short, 23},   {7, Travel::Short, 25},   {8, Travel::Short, 24},  {9, Travel::Short, 34},
    {10, Travel::Short, 26},  {11, Travel::Short, 33},  {13, Travel::Short, 37}, {14, Travel::Short, 36},
    {15, Travel::Short, 35},  {16, Travel::Double, 19}, {17, Travel::Double, 18}};

// Holds only numbers that flat and sloped plateaus share, up to 41. The slope, 43, is moved
// separately by DiggingLP::TransferSettings.
constexpr Row kDiggingRows[] = {
    {1, Travel::Double, 41},  {3, Travel::Double, 39},  {4, Travel::Double, 40},  {6, Travel::Short, 23},
    {7, Travel::Short, 25},   {8, Travel::Short, 24},   {10, Travel::Short, 34},  {11, Travel::Short, 26},
    {12, Travel::Short, 33},  {14, Travel::Short, 37},  {15, Travel::Short, 36},  {16, Travel::Short, 35},
    {17, Travel::Double, 19}, {18, Travel::Double, 18}};

// Item 11 appears twice, as the halves of one signed height in 2 and 44, upper half first.
constexpr Row kBuildingRows[] = {
    {0, Travel::Short, 8},   {1, Travel::Short, 39},      {2, Travel::Short, 40},        {3, Travel::Double, 41},
    {4, Travel::Short, 42},  {5, Travel::Short, 43},      {6, Travel::Short, 31},        {7, Travel::Short, 32},
    {8, Travel::Short, 33},  {11, Travel::HeightTop, 2},  {11, Travel::HeightBelow, 44}, {12, Travel::Short, 34},
    {13, Travel::Double, 45}};

// Item 6 is the record's thickness, which has no item accessor.
constexpr Row kSideWalkRows[] = {
    {2, Travel::Short, 23},  {3, Travel::Short, 25}, {4, Travel::Short, 24}, {5, Travel::Short, 34},
    {6, Travel::Double, 39}, {7, Travel::Short, 26}, {8, Travel::Short, 33}, {10, Travel::Short, 40}};

// Item 0 goes whole into number 2, negative or not, because an obstacle has no second height
// parameter.
constexpr Row kObstacleRows[] = {
    {0, Travel::Double, 2}, {1, Travel::Double, 39}, {2, Travel::Double, 40}, {4, Travel::Short, 34},
    {5, Travel::Short, 42}, {6, Travel::Short, 33},  {7, Travel::Short, 41},  {8, Travel::Short, 31},
    {9, Travel::Short, 32}};

// The depth (no item accessor; item -1 here) first, then the 16-bit items in the parts' order.
constexpr Row kBasinRows[] = {
    {-1, Travel::HeightTop, 2}, {-1, Travel::HeightBelow, 42}, {0, Travel::Short, 8},  {1, Travel::Short, 23},
    {4, Travel::Short, 41},     {5, Travel::Short, 31},        {6, Travel::Short, 32}, {2, Travel::Short, 33},
    {7, Travel::Short, 40}};

// "slope", a name that DiggingLP gives only while its sloped member is true.
constexpr int32_t kSlopeParam = 43;
constexpr int32_t kSlopeOriginParam = 44;  // "X_origo": only a sloped plateau has it

}  // namespace

bool RoadLP::TransferSettings(RoadSettings& settings, int16_t direction) {
  return TransferItems(*this, settings, kRoadRows, direction);
}

// Tells from the object's own parameters whether it is a sloped plateau, by looking for "X_origo".
bool DiggingLP::HasSlopeParams() {
  if (accessor.resetErrorEachCall)
    accessor.error = ZR_ParamAccessor::NoError;
  DiggingLP sloping(kind, true);
  return accessor.Find(sloping.ParamName(kSlopeOriginParam)) >= 0;
}

// Writing does not set the sloped member, so the object must already be sloped for number 43 to
// have a name when settings.sloped is 1. Reading finds out the kind from the object and sets both
// the member and the record's flag.
bool DiggingLP::TransferSettings(DiggingSettings& settings, int16_t direction) {
  if (direction == 1) {
    if (settings.sloped == 1) {
      double slope = settings.slope;
      if (!TransferDouble(slope, kSlopeParam, 1))
        return false;
    }
    return TransferItems(*this, settings, kDiggingRows, 1);
  }
  // Has to come before the slope is read, since ParamName consults this member for 42-45. It keeps
  // the new value even if a later read fails.
  sloped = HasSlopeParams();
  // The slope is read after the rows, so a second copy is needed to keep the caller's record
  // unchanged if that last step fails.
  DiggingSettings read = settings;
  if (!TransferItems(*this, read, kDiggingRows, direction))
    return false;
  // Stays 0 for a flat plateau, which replaces any slope the record held before.
  double slope = 0.0;
  if (sloped && !TransferDouble(slope, kSlopeParam, direction))
    return false;
  read.sloped = sloped ? 1 : 0;
  read.slope = slope;
  settings = read;
  return true;
}

bool BuildingLP::TransferSettings(BuildingSettings& settings, int16_t direction) {
  return TransferItems(*this, settings, kBuildingRows, direction);
}

// Writes a level alone, split as in the item 11 rows. Both halves are written, because an old
// value left in the other one would be added in at the next read.
bool BuildingLP::WriteLevel(double level) {
  double top = GoesBelow(level) ? 0.0 : level;
  double below = GoesBelow(level) ? level : 0.0;
  return TransferDouble(top, 2, 1) && TransferDouble(below, 44, 1);
}

// The double lambdas ignore the item, as thickness is the only double row. A second double row
// would need a check of the item here.
bool SideWalkLP::TransferSettings(SideWalkSettings& settings, int16_t direction) {
  return TransferRows(
      *this, kSideWalkRows, direction, [&](int16_t item) { return settings.GetShort(item); },
      [&](int16_t) { return settings.thickness; },
      [&](int16_t item, int16_t value) { settings.SetShort(item, value); },
      [&](int16_t, double value) { settings.thickness = value; });
}

bool ObstacleLP::TransferSettings(ObstacleSettings& settings, int16_t direction) {
  return TransferItems(*this, settings, kObstacleRows, direction);
}

// Both halves of the height are taken from depth, and Store sets depth once with their sum, so the
// item -1 never reaches the record's accessors.
bool BasinLP::TransferSettings(BasinSettings& settings, int16_t direction) {
  return TransferRows(
      *this, kBasinRows, direction, [&](int16_t item) { return settings.GetShort(item); },
      [&](int16_t) { return settings.depth; },
      [&](int16_t item, int16_t value) { settings.SetShort(item, value); },
      [&](int16_t, double value) { settings.depth = value; });
}

// Only 0 reads and only 1 writes; any other direction returns true and moves nothing, unlike the
// settings transfers, where anything but 1 reads.
bool MarkerLP::TransferLevels(ZR_List<double>& levels, int32_t& dim1, int32_t& dim2, int16_t direction) {
  constexpr int32_t kLevelsParam = 8;
  if (direction == 0) {
    // Local dimensions keep the caller's dim1 and dim2 unchanged when the read fails.
    int32_t rows = 0;
    int32_t columns = 0;
    if (!TransferDoubleArray(levels, rows, columns, kLevelsParam, 0))
      return false;
    dim1 = rows;
    dim2 = columns;
    return true;
  }
  if (direction == 1)
    return TransferDoubleArray(levels, dim1, dim2, kLevelsParam, 1);
  return true;
}
