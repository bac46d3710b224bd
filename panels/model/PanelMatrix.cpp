/*
 * Lays a grid of panel or module cells over a covering's perimeter and writes the per-cell arrays
 * into the object's parameters. BuildPanelMatrix reads the inputs, ComputePanelMatrixLayout counts
 * the columns and rows needed on each side of the origin, and the cells are then filled in number
 * order, each from a panel type or from the alternating pair of defaults. CellOf turns a number
 * into a column and row and PanelNumber does the reverse, so both must keep the same quadrant
 * order.
 */
#include "panels/model/PanelMatrix.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "panels/model/CoveringContext.h"

// i is the column and j the row; 0 means outside the grid. With c0 = 1, c1 = 2, r0 = 1, r1 = 2,
// cells (0,0), (1,0), (0,1), (1,1) are 1 to 4, (0,-1) and (1,-1) are 5 and 6, (-1,0) and (-1,1)
// are 7 and 8, and (-1,-1) is 9.
int32_t PanelMatrixLayout::PanelNumber(int32_t i, int32_t j) const {
  if (i < -c0 || i >= c1 || j < -r0 || j >= r1)
    return 0;
  // Quadrants in number order, each with its first number, its row length and the distances from the
  // origin of the cell's row and column.
  if (i >= 0 && j >= 0)
    return 1 + j * c1 + i;
  if (i >= 0)
    return 1 + r1 * c1 + (-j - 1) * c1 + i;
  if (j >= 0)
    return 1 + (r1 + r0) * c1 + j * c0 + (-i - 1);
  return 1 + (r1 + r0) * c1 + r1 * c0 + (-j - 1) * c0 + (-i - 1);
}

// Takes off one quadrant's cell count after another until the rest falls inside one. In the grid
// of PanelNumber's example, number 8 gives k = 7, then 3, then 1, hence j = 1 and i = -1. On a
// refusal i and j are left alone.
bool PanelMatrixLayout::CellOf(int32_t number, int32_t& i, int32_t& j) const {
  if (number < 1 || number > CellCount())
    return false;
  int32_t k = number - 1;
  // When a quadrant is empty this kind of test fails, as k is not below 0, so a zero row length is
  // not used as a divisor.
  if (k < r1 * c1) {
    j = k / c1, i = k % c1;
    return true;
  }
  k -= r1 * c1;
  if (k < r0 * c1) {
    j = -(k / c1) - 1, i = k % c1;
    return true;
  }
  k -= r0 * c1;
  if (k < r1 * c0) {
    j = k / c0, i = -(k % c0) - 1;
    return true;
  }
  k -= r1 * c0;
  j = -(k / c0) - 1, i = -(k % c0) - 1;
  return true;
}

bool ComputePanelMatrixLayout(double minX, double minY, double maxX, double maxY, double originX, double originY,
                              double angle, double pitchX, double pitchY, PanelMatrixLayout& out) {
  // The negated comparisons refuse a NaN pitch as well as zero and negative ones.
  if (!(pitchX > 0.0) || !(pitchY > 0.0) || !std::isfinite(pitchX) || !std::isfinite(pitchY))
    return false;
  // Turning the box corners by -angle about the origin brings them into the grid's own axes, where
  // the extents can be counted in whole pitches.
  const double c = std::cos(-angle), s = std::sin(-angle);
  double ownMinX = HUGE_VAL, ownMaxX = -HUGE_VAL, ownMinY = HUGE_VAL, ownMaxY = -HUGE_VAL;
  for (const double x : {minX, maxX}) {
    for (const double y : {minY, maxY}) {
      const double dx = x - originX, dy = y - originY;
      const double rx = dx * c - dy * s, ry = dx * s + dy * c;
      ownMinX = std::min(ownMinX, rx), ownMaxX = std::max(ownMaxX, rx);
      ownMinY = std::min(ownMinY, ry), ownMaxY = std::max(ownMaxY, ry);
    }
  }
  // A NaN loses the comparisons in min and max, so if all corners are NaN the starting infinities
  // remain and are refused here.
  if (!std::isfinite(ownMinX) || !std::isfinite(ownMaxX) || !std::isfinite(ownMinY) || !std::isfinite(ownMaxY))
    return false;
  out.pitchX = pitchX, out.pitchY = pitchY;
  out.xMin = ownMinX - 0.1, out.xMax = ownMaxX + 0.1;
  out.yMin = ownMinY - 0.1, out.yMax = ownMaxY + 0.1;

  // Counted in doubles first: a count no 32-bit number holds is refused, never wrapped.
  auto below = [](double low, double own, double pitch) {
    // Truncation counts whole pitches and the loop adds a partly covered one. With pitch 0.6 and
    // own = -1.0, low is -1.1, trunc(1.83) is 1, and -1.0 < -0.6 raises n to 2.
    double n = low <= 0.0 ? std::trunc(-low / pitch) : 0.0;
    while (own < -n * pitch)
      n += 1.0;
    return n;
  };
  auto above = [](double high, double own, double pitch) {
    // The + 1.0 counts the cell that high itself falls in: with pitch 0.6 and own = 1.0, high is
    // 1.1 and n is 1 + 1 = 2. A negative high gives 0.
    double n = high >= 0.0 ? std::trunc(high / pitch) + 1.0 : 0.0;
    while (own > n * pitch)
      n += 1.0;
    return n;
  };
  const double c0 = below(out.xMin, ownMinX, pitchX), c1 = above(out.xMax, ownMaxX, pitchX);
  const double r0 = below(out.yMin, ownMinY, pitchY), r1 = above(out.yMax, ownMaxY, pitchY);
  // Has to precede the casts, which are undefined for a double outside the int32_t range. Each sum
  // is at least 1, so bounding the product bounds the counts too. The negated form also refuses
  // NaN.
  if (!((c0 + c1) * (r0 + r1) <= kMaxMatrixCells))
    return false;
  out.c0 = static_cast<int32_t>(c0), out.c1 = static_cast<int32_t>(c1);
  out.r0 = static_cast<int32_t>(r0), out.r1 = static_cast<int32_t>(r1);
  return true;
}

namespace {

constexpr int32_t kModuleMaterials = 21;

// What one cell receives: a part name, and a material (panels) or a count and 21 materials (modules).
struct CellAssignment {
  ZR_String name;
  double material = 0.0;
  double count = 0.0;
  double materials[kModuleMaterials] = {};
};

// Reads the 21 module materials of a row of a one-row or per-type array; missing cells read 0.
bool ReadModuleMaterials(ZR_ParamAccessor& params, const char* name, int32_t row, double out[kModuleMaterials]) {
  int32_t dim1 = 0, dim2 = 0;
  // On this return out keeps what the caller put there, which for a CellAssignment is zeros.
  if (params.GetDimensions(name, &dim1, &dim2) < 0)
    return false;
  for (int32_t m = 0; m < kModuleMaterials; ++m) {
    if (dim2 == 1)  // one column: the materials down the rows
      out[m] = m < dim1 ? params.GetArrayDouble(name, m, 0) : 0.0;
    else
      out[m] = m < dim2 && row < dim1 ? params.GetArrayDouble(name, row, m) : 0.0;
  }
  return params.error == 0;
}

}  // namespace

bool BuildPanelMatrix(GSHandle handle) {
  ZR_ParamAccessor params(handle, true, false);

  // Every input first: a missing or mistyped one refuses the matrix before anything changes.
  int32_t pointCount = 0;
  params.TransferLong(pointCount, "enne", 0);
  const double x0 = params.GetArrayDouble("origine", 0, 0);
  const double y0 = params.GetArrayDouble("origine", 0, 1);
  const double angle = params.GetDouble("angolo");
  const double gap = params.GetDouble("gap");
  const bool modules = params.GetDouble("module_mode") != 0.0;
  int32_t typeCount = 0;
  params.TransferLong(typeCount, "n_different", 0);
  const double sx = params.GetDouble("def_x_size");
  const double sy = params.GetDouble("def_y_size");
  const bool doubled = params.GetDouble("doppia_piastrella") != 0.0;
  // One test covers all the reads above, which counts on error staying set after a failure.
  if (params.error != 0)
    return false;

  // Kinds A and B of the double-panel pattern.
  CellAssignment kind[2];
  if (modules) {
    kind[0].name = params.GetString("def_module_name");
    params.TransferDouble(kind[0].count, "def_enne_mat_mod", 0);
    ReadModuleMaterials(params, "def_mat_mod", 0, kind[0].materials);
    // Modules have no alternating pattern, so both kinds are the same and the parity of a cell
    // makes no difference.
    kind[1] = kind[0];
  } else {
    params.GetArrayString(kind[0].name, "def_panel_name", 0, 0);
    params.GetArrayString(kind[1].name, "def_panel_name", 0, 1);
    // Without the double pattern both kinds take the material in column 1.
    kind[0].material = params.GetArrayDouble("def_mat", 0, doubled ? 0 : 1);
    kind[1].material = params.GetArrayDouble("def_mat", 0, 1);
  }

  int32_t nodeRows = 0;
  // Keeps the reads of the loop below within the array's rows and makes sure the box gets at least
  // one point.
  if (params.GetDimensions("perimeter_node", &nodeRows, nullptr) < 0 || pointCount < 1 || pointCount > nodeRows)
    return false;
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (int32_t r = 0; r < pointCount; ++r) {
    const double x = params.GetArrayDouble("perimeter_node", r, 0), y = params.GetArrayDouble("perimeter_node", r, 1);
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  if (params.error != 0)
    return false;
  PanelMatrixLayout layout;
  if (!ComputePanelMatrixLayout(minX, minY, maxX, maxY, x0, y0, angle, sx + gap, sy + gap, layout))
    return false;
  const int32_t n = layout.CellCount();

  // The panel types: the last type listing a number wins its cell.
  std::vector<CellAssignment> types;
  // Indexed by the 1-based cell number, so slot 0 is spare; -1 means that no type claims the cell.
  std::vector<int32_t> typeOfCell(static_cast<std::size_t>(n) + 1, -1);
  for (int32_t t = 0; t < typeCount; ++t) {
    CellAssignment type;
    double number = params.GetArrayDouble("differents", t, 0);
    if (modules) {
      params.GetArrayString(type.name, "module_name", t, 0);
      type.count = params.GetArrayDouble("enne_mat_mod", t, 0);
      ReadModuleMaterials(params, "mat_mod", t, type.materials);
    } else {
      params.GetArrayString(type.name, "panel_name", t, 0);
      type.material = params.GetArrayDouble("mat", t, 0);
    }
    if (params.error != 0)
      return false;
    // Compared as a double before the cast, so a NaN, zero or too large number claims no cell.
    if (number >= 1.0 && number <= n)
      typeOfCell[static_cast<std::size_t>(number)] = t;
    // Added even when its number claims no cell, because typeOfCell stores t as an index into
    // types.
    types.push_back(type);
  }
  bool numericCount = false;
  const int32_t countIndex = params.Find("pannelli");
  if (countIndex >= 0) {
    bool isArray = false, isString = false;
    params.GetKind(countIndex, isArray, isString);
    numericCount = !isArray && !isString;
  }
  // Earlier failures have already returned, so this clears nothing but what the lookup of
  // "pannelli" left.
  params.error = 0;  // a missing "pannelli" is no fault

  // The per-cell arrays.
  params.ResizeArray("attributo_mod_mat", n, kModuleMaterials, true);
  for (const char* name : {"attributo_mod_enne", "attributo_mod_nome", "attributo_mat", "attributo_nome"})
    params.ResizeArray(name, n, 1, true);
  params.ResizeArray("support_offset", n, 2, true);
  params.ResizeArray("posizione", n, 2, true);
  if (params.error != 0)
    return false;

  // Every cell in number order, from the counts of the grid (so that arrays, numbers and matrix agree).
  // Each array is filled in memory and written whole: a text cell written alone moves every cell after
  // it, which made the name arrays cost the square of the cell count.
  ZR_List<ZR_String> names;
  ZR_List<double> materials, counts, centres;
  const bool reserved = names.SetSize(n) && materials.SetSize(modules ? n * kModuleMaterials : n) &&
                        (!modules || counts.SetSize(n)) && centres.SetSize(2 * n);
  if (!reserved)
    return false;
  for (int32_t number = 1; number <= n; ++number) {
    int32_t i = 0, j = 0;
    layout.CellOf(number, i, j);
    // The remainder of a negative sum can be -1 in C++, so 2 is added before the second remainder:
    // cell (-1,0) gives -1 + 2 = 1, kind B, and neighbours alternate across the origin.
    const CellAssignment& base = kind[((i + j) % 2 + 2) % 2];
    const int32_t t = typeOfCell[static_cast<std::size_t>(number)];
    const CellAssignment& cell = t >= 0 ? types[static_cast<std::size_t>(t)] : base;
    const int32_t row = number - 1;
    names[row] = cell.name.GetText() != nullptr ? cell.name : ZR_String("");
    if (modules) {
      std::copy(cell.materials, cell.materials + kModuleMaterials, &materials[row * kModuleMaterials]);
      counts[row] = cell.count;
    } else {
      materials[row] = cell.material;
    }
    // Half the panel size, not half the pitch, is added, so the gap lies beyond the panel. With x0
    // = 0, sx = 0.6 and gap = 0.005, column 1 gives 0.905 and column -1 gives -0.305. The angle is
    // not applied to these positions.
    centres[2 * row] = x0 + i * layout.pitchX + sx / 2.0;
    centres[2 * row + 1] = y0 + j * layout.pitchY + sy / 2.0;
  }
  int32_t rows = n, one = 1, columns = modules ? kModuleMaterials : 1, two = 2;
  if (modules) {
    params.TransferDoubleArray(materials, rows, columns, "attributo_mod_mat", 1);
    params.TransferDoubleArray(counts, rows, one, "attributo_mod_enne", 1);
    params.TransferStringArray(names, rows, one, "attributo_mod_nome", 1);
  } else {
    params.TransferDoubleArray(materials, rows, one, "attributo_mat", 1);
    params.TransferStringArray(names, rows, one, "attributo_nome", 1);
  }
  params.TransferDoubleArray(centres, rows, two, "posizione", 1);
  params.SetArrayDouble("dim_matrice", 0, 0, layout.Rows());
  params.SetArrayDouble("dim_matrice", 0, 1, layout.Columns());
  // Cell (0,0) has c0 columns before it, hence c0 + 1 counting from 1; r1 is its row when rows are
  // counted from the highest j down.
  params.SetArrayDouble("inizio", 0, 0, layout.r1);
  params.SetArrayDouble("inizio", 0, 1, layout.c0 + 1);
  if (numericCount)
    params.SetDouble("pannelli", static_cast<double>(n));
  return params.error == 0;
}

bool CoveringContext::RebuildPanelMatrix(bool& cancelled) {
  // No step here can be cancelled, so a false result means that the matrix was refused or a write
  // failed.
  cancelled = false;
  return BuildPanelMatrix(memo.params);
}
