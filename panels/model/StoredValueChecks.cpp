#include "panels/model/StoredValueChecks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "host/api/APIParameters.h"

namespace {

constexpr double kLengthMax = 100000.0;
constexpr double kSizeMin = 0.001;
constexpr double kCountMax = 2147483647.0;
constexpr double kMaterialMax = 32767.0;  // material indices travel as 16-bit values
constexpr double kModuleMaterials = 21.0;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Angles are only asked to be numbers: the covering's own angle may be any turn.
constexpr double kAnyNumber = DBL_MAX;

// Which cells of an array are checked: all of them, or only its first rows as a count parameter says.
enum class Rows { All, DifferentTypes };

struct Range {
  const char* name;
  double low;
  double high;
  Rows rows = Rows::All;
};

// Ranges are those the settings, cover-options and outer-offset dialogs accept, counts from zero and
// material indices over the 16-bit attribute range. Per-type arrays carry one row per panel type; only
// the first "n_different" rows hold settings (the rest is the template's filler).
const Range kRanges[] = {
    {"ZZYZX", kSizeMin, kLengthMax},
    {"def_x_size", kSizeMin, kLengthMax},
    {"def_y_size", kSizeMin, kLengthMax},
    {"def_z_size", kSizeMin, kLengthMax},
    {"gap", 0.0, kLengthMax},
    {"peri_offset", 0.0, kLengthMax},
    {"area_minima", 0.001, kLengthMax},
    {"busi_si", 0.0, 1.0},
    {"module_mode", 0.0, 1.0},
    {"doppia_piastrella", 0.0, 1.0},
    {"angolo", -kAnyNumber, kAnyNumber},
    {"origine", -kAnyNumber, kAnyNumber},
    {"perimeter_node", -kAnyNumber, kAnyNumber},
    {"cuts_node", -kAnyNumber, kAnyNumber},
    {"enne", 0.0, kCountMax},
    {"cuts_enne", 0.0, kCountMax},
    {"pannelli", 0.0, kCountMax},
    {"dim_matrice", 0.0, kCountMax},
    {"inizio", 0.0, kCountMax},
    {"def_enne_mat_mod", 0.0, kModuleMaterials},
    {"def_mat", 0.0, kMaterialMax},
    {"def_mat_mod", 0.0, kMaterialMax},
    {"def_access_mat", 0.0, kMaterialMax},
    {"attributo_mat", 0.0, kMaterialMax},
    {"attributo_mod_mat", 0.0, kMaterialMax},
    {"attributo_mod_enne", 0.0, kModuleMaterials},
    {"differents", 1.0, kCountMax, Rows::DifferentTypes},
    {"level", -kLengthMax, kLengthMax, Rows::DifferentTypes},
    {"mat", 0.0, kMaterialMax, Rows::DifferentTypes},
    {"mat_mod", 0.0, kMaterialMax, Rows::DifferentTypes},
    {"enne_mat_mod", 0.0, kModuleMaterials, Rows::DifferentTypes},
    {"support_mat", 0.0, kMaterialMax, Rows::DifferentTypes},
    {"beam_mat", 0.0, kMaterialMax, Rows::DifferentTypes},
    {"accessorio_size", kSizeMin, kLengthMax, Rows::DifferentTypes},
    {"accessory_offset", -kLengthMax, kLengthMax, Rows::DifferentTypes},
    {"accessory_angle", -kLengthMax * kDegree, kLengthMax * kDegree, Rows::DifferentTypes},
    {"accessory_mat", 0.0, kMaterialMax, Rows::DifferentTypes},
    {"accessorio_resol", 0.0, 300.0, Rows::DifferentTypes},
};

bool Outside(double value, double low, double high) { return !(value >= low && value <= high); }  // NaN too

}  // namespace

std::string StoredValueProblem::Describe() const {
  char text[160];
  char cell[40] = "";
  if (row >= 0 && column >= 0)
    std::snprintf(cell, sizeof cell, " [%d][%d]", row, column);
  std::snprintf(text, sizeof text, "%s%s %.10g (allowed %.10g .. %.10g)", name.c_str(), cell, value, low, high);
  return text;
}

bool CheckStoredCoveringValues(ZR_ParamAccessor& params, StoredValueProblem& problem) {
  auto fail = [&](const Range& range, int32_t row, int32_t column, double value) {
    problem.name = range.name;
    problem.row = row;
    problem.column = column;
    problem.value = value;
    problem.low = range.low;
    problem.high = range.high;
    return false;
  };
  auto record = [&](const char* name) -> const API_AddParType* {
    const int32_t index = params.Find(name);
    if (index < 0)
      return nullptr;
    const API_AddParType* p = params.RecordAt(index);
    return p->typeID == API_ParT_CString ? nullptr : p;  // a text is no number to check
  };

  // How many per-type rows hold settings: checked first, as the per-type checks rely on it.
  int32_t types = 0;
  const Range typeCount{"n_different", 0.0, kCountMax};
  if (const API_AddParType* p = record("n_different"); p != nullptr && !API_AddParIsArray(*p)) {
    const double n = p->value.real;
    const API_AddParType* numbers = record("differents");
    const double rows = numbers != nullptr && API_AddParIsArray(*numbers) ? numbers->dim1 : 0;
    if (Outside(n, 0.0, kCountMax) || n > rows) {
      Range stored = typeCount;
      stored.high = rows;
      return fail(stored, -1, -1, n);
    }
    types = static_cast<int32_t>(n);
  }

  for (const Range& range : kRanges) {
    const API_AddParType* p = record(range.name);
    if (p == nullptr)
      continue;
    if (!API_AddParIsArray(*p)) {
      if (Outside(p->value.real, range.low, range.high))
        return fail(range, -1, -1, p->value.real);
      continue;
    }
    if (p->value.array == nullptr)
      continue;
    const int32_t columns = p->dim2;
    int64_t rows = p->dim1;
    if (range.rows == Rows::DifferentTypes)
      rows = std::min<int64_t>(rows, types);
    const int64_t held = BMGetHandleSize(p->value.array) / static_cast<int64_t>(sizeof(double));
    const double* cells = reinterpret_cast<const double*>(*p->value.array);
    const int64_t count = std::min<int64_t>(rows * columns, held);
    for (int64_t k = 0; k < count; ++k)
      if (Outside(cells[k], range.low, range.high))
        return fail(range, static_cast<int32_t>(k / columns), static_cast<int32_t>(k % columns), cells[k]);
  }
  return true;
}
