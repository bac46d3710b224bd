// Panels of a covering by number and by cell, the cells of its panel types across a change of the
// matrix, its panel conditions and display numbers, the selection marks written into it, the walk that
// extends a selection by a regular pattern, and full settings records for chosen panels.
#include <algorithm>
#include <vector>

#include "panels/layout/PanelNumbering.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParams.h"
#include "common/elements/ZR_Elements.h"
#include "panels/dialogs/FindPanelsDialog.h"
#include "panels/dialogs/SearchPalette.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/CoveringStrings.h"
#include "panels/shell/HostAccess.h"

namespace {

// The matrix of the covering the accessor is attached to: "dim_matrice" and "inizio".
struct Matrix {
  int32_t rows = 0, columns = 0, originRow = 0, originColumn = 0;
  MatrixRecord record;
  // Widened before multiplying, so that the product cannot overflow 32 bits.
  int64_t Cells() const { return static_cast<int64_t>(rows) * columns; }
};

bool ReadMatrix(ZR_ParamAccessor& params, Matrix& out) {
  if (!TransferCoveringLongPair(params, out.rows, out.columns, 64, 0) ||
      !TransferCoveringLongPair(params, out.originRow, out.originColumn, 65, 0))
    return false;
  // The record is derived here once, so it agrees with the four values just read.
  out.record = MatrixRecordFrom(out.rows, out.columns, out.originRow, out.originColumn);
  return true;
}

// The absolute cell of a panel number, by the quadrants' numbering read backwards (one division instead
// of a search of the quadrant); false for a number no cell holds.
bool CellOfNumber(const Matrix& matrix, int32_t number, TCell& cell) {
  // 64-bit copies keep the products of the quadrant sizes below from overflowing.
  const int64_t m0 = matrix.record.m[0], m1 = matrix.record.m[1], m2 = matrix.record.m[2], m3 = matrix.record.m[3];
  // A negative size means the origin lies outside the matrix. With none negative, the four
  // quadrants together hold exactly Cells() panels, so a number that passes falls into one of
  // them.
  if (number < 1 || number > matrix.Cells() || m0 < 0 || m1 < 0 || m2 < 0 || m3 < 0)
    return false;
  int64_t k = number - 1;
  // Being below m0 * m3 also proves m3 is not zero, so the division is sound. With m = {2, 2, 1,
  // 3}, number 5 gives k = 4, hence row 2 - 1 = 1 and column 2 + 1 + 1 = 4.
  if (k < m0 * m3) {
    cell = {1, static_cast<int32_t>(m0 - k / m3), static_cast<int32_t>(m1 + k % m3 + 1)};
    return true;
  }
  // k still counts from the first quadrant's start, so k / m3 already includes the m0 rows above:
  // number 7 gives k = 6 and row 3.
  if (k < (m0 + m2) * m3) {
    cell = {2, static_cast<int32_t>(k / m3 + 1), static_cast<int32_t>(m1 + k % m3 + 1)};
    return true;
  }
  k -= (m0 + m2) * m3;
  // In the columns before the origin, numbers run from right to left. With m = {2, 2, 1, 3},
  // number 10 leaves k = 0, which is row 2, column 2; number 13 leaves k = 3, which is row 1,
  // column 1.
  if (k < m0 * m1) {
    const int64_t q = k / m1;
    cell = {3, static_cast<int32_t>(m0 - q), static_cast<int32_t>((q + 1) * m1 - k)};
    return true;
  }
  k -= m0 * m1;
  // What remains is below m2 * m1, because the number was checked against Cells(); m1 is therefore
  // not zero here.
  const int64_t q = k / m1;
  cell = {4, static_cast<int32_t>(m0 + q + 1), static_cast<int32_t>((q + 1) * m1 - k)};
  return true;
}

// One cleared record per panel number.
ZR_List<TData> ClearedTypes(const ZR_List<int32_t>& numbers) {
  // The records keep the order of `numbers`, so an index into one list serves the other;
  // LoadPanelType relies on this.
  ZR_List<TData> types;
  for (int32_t j = 0; j < numbers.GetCount(); ++j) {
    TData record;
    record.Clear();
    record.panelNumber = numbers[j];
    types.Insert(record, -1);
  }
  return types;
}

// Does not check that the cell is in the matrix: a column past the last one falls to quadrant 3 or
// 4. PanelNumberFromCell then finds it outside that quadrant and gives -1.
int32_t QuadrantOfCell(const Matrix& matrix, int32_t row, int32_t column) {
  const bool lower = row > matrix.originRow && row <= matrix.rows;
  if (column >= matrix.originColumn && column <= matrix.columns)
    return lower ? 2 : 1;
  return lower ? 4 : 3;
}

}  // namespace

bool CoveringContext::CellOfPanel(int32_t number, TCell& cell) {
  Matrix matrix;
  if (!ReadMatrix(accessor, matrix))
    return false;
  return CellOfNumber(matrix, number, cell);
}

// The quadrant in `cell` is ignored and worked out anew, so callers may leave it 0. True only
// means that the matrix could be read: a cell outside it still returns true, with number -1.
bool CoveringContext::PanelOfCell(const TCell& cell, int32_t& number) {
  Matrix matrix;
  if (!ReadMatrix(accessor, matrix))
    return false;
  TCell located = cell;
  located.quadrant = QuadrantOfCell(matrix, cell.row, cell.column);
  PanelNumberFromCell(number, located, 0, 0, matrix.record, false);
  return true;
}

// Taken before the matrix changes, this gives the old size and the origin-relative cells that
// RenumberPanelTypes needs afterwards. Cells are appended to the list, which is not cleared.
bool CoveringContext::PanelTypeCells(int32_t& rows, int32_t& columns, ZR_List<TCell>& cells) {
  Matrix matrix;
  int32_t count = 0;
  if (!ReadMatrix(accessor, matrix) || !accessor.TransferLong(count, "n_different", 0))
    return false;
  rows = matrix.rows, columns = matrix.columns;
  if (count <= 0)
    return true;
  ZR_List<int32_t> numbers;
  if (!TransferCoveringLongColumn(accessor, numbers, 24, 0))
    return false;
  for (int32_t i = 0; i < count && i < numbers.GetCount(); ++i) {
    TCell absolute;
    // One number that no cell holds fails the whole call, as a skipped entry would shift the later
    // cells against their panel types.
    if (!CellOfNumber(matrix, numbers[i], absolute))
      return false;
    // Relative to the origin, as the local numbering reads it back.
    const MatrixRecord& m = matrix.record;
    // With m = {2, 2, 1, 3}, panel 5 at row 1, column 4 becomes local row 1, column 1, and panel
    // 10 at row 2, column 2 becomes quadrant 3, row 0, column 1.
    TCell local{absolute.quadrant, 0, 0};
    switch (absolute.quadrant) {
      case 1: local.row = m.m[0] - absolute.row, local.column = absolute.column - m.m[1] - 1; break;
      case 2: local.row = absolute.row - m.m[0], local.column = absolute.column - m.m[1] - 1; break;
      case 3: local.row = m.m[0] - absolute.row, local.column = m.m[1] - absolute.column + 1; break;
      default: local.row = absolute.row - m.m[0], local.column = m.m[1] - absolute.column + 1; break;
    }
    if (!cells.Insert(local, -1))
      return false;
  }
  return true;
}

bool CoveringContext::RenumberPanelTypes(int32_t oldRows, int32_t oldColumns, const ZR_List<TCell>& cells,
                                         ZR_List<int32_t>& numbers) {
  Matrix matrix;
  if (!ReadMatrix(accessor, matrix))
    return false;
  // True with nothing appended to `numbers` means the size is unchanged and the old numbers stand.
  if (matrix.rows == oldRows && matrix.columns == oldColumns)
    return true;
  const MatrixRecord& m = matrix.record;
  for (int32_t i = 0; i < cells.GetCount(); ++i) {
    // The local position is counted from the new origin cell, which lies at row M0, column M1 + 1.
    int32_t number = -1;
    // A cell that no longer fits gives -1, which is inserted too, so that numbers match cells
    // index by index. Local row 1, column 1 of quadrant 1 was panel 5 under {2, 2, 1, 3}; under
    // {3, 1, 1, 4} it has r = 2, c = 2 and becomes panel 6.
    PanelNumberFromCell(number, cells[i], m.m[0], m.m[1] + 1, m, true);
    if (!numbers.Insert(number, -1))
      return false;
  }
  return true;
}

// Fills two lists indexed by panel number minus one. The selection methods consult them, so they
// must be read before panels are picked or added.
bool CoveringContext::ReadPanelConditions() {
  panelConditions.Clear();
  panelDisplayNumbers.Clear();
  if (!TransferCoveringLongColumn(accessor, panelConditions, 74, 0))
    return false;
  const int32_t n = panelConditions.GetCount();
  if (!panelDisplayNumbers.SetSize(n))
    return false;
  // Panels with a positive condition are numbered without gaps; the others share n + 1, which no
  // shown panel can reach. Conditions 1, 0, 2 give display numbers 1, 4, 2.
  int32_t shown = 1;
  for (int32_t i = 0; i < n; ++i)
    panelDisplayNumbers[i] = panelConditions[i] > 0 ? shown++ : n + 1;
  return true;
}

bool CoveringContext::WriteSelectionMarks() {
  int32_t count = selectedPanels.GetCount();
  // The count and the list describe the same selection, so both are written before the memo is
  // stored; a failure at any step skips the rest.
  return accessor.TransferLong(count, "n_selezionati", 1) &&
         TransferCoveringLongColumn(accessor, selectedPanels, 56, 1) &&
         StoreMemo();
}

// Empties the marks in the covering object only; `selectedPanels` keeps its contents.
bool CoveringContext::ClearSelectionMarks() {
  int32_t none = 0;
  ZR_List<int32_t> empty;
  return accessor.TransferLong(none, "n_selezionati", 1) && TransferCoveringLongColumn(accessor, empty, 56, 1) &&
         StoreMemo();
}

bool CoveringContext::AddPanelAtCell(const TCell& cell) {
  int32_t number = -1;
  if (!PanelOfCell(cell, number))
    return false;
  // A panel already selected counts as success, so that overlapping picks leave no duplicates.
  for (int32_t i = 0; i < selectedPanels.GetCount(); ++i)
    if (selectedPanels[i] == number)
      return true;
  // Panels without a positive condition, and cells without a number, are passed over silently.
  // False is left for a matrix that cannot be read or a failed insertion.
  if (number < 1 || number > panelConditions.GetCount() || panelConditions[number - 1] < 1)
    return true;
  return selectedPanels.Insert(number, -1);
}

// Spreads from the panels already selected: each one found is appended and later serves as a
// starting point itself, until no step reaches a new panel. With diagonal steps of 1 and 1, only
// cells of one chessboard colour are reached.
bool CoveringContext::ExtendSelectionByPattern(bool diagonal, int32_t rowStep, int32_t columnStep) {
  Matrix matrix;
  if (!ReadMatrix(accessor, matrix))
    return false;
  // Which panels are selected, by number, so that each candidate is looked up once; the list keeps the
  // order in which they were found.
  std::vector<bool> selected(static_cast<std::size_t>(std::max<int64_t>(matrix.Cells(), 0)) + 1, false);
  for (int32_t i = 0; i < selectedPanels.GetCount(); ++i)
    if (selectedPanels[i] >= 1 && selectedPanels[i] <= matrix.Cells())
      selected[static_cast<std::size_t>(selectedPanels[i])] = true;
  // A half-extended selection is of no use to the caller, so a failure in the walk empties it.
  auto fail = [&] {
    selectedPanels.Clear();
    return false;
  };
  auto add = [&](int32_t row, int32_t column) {
    TCell cell{QuadrantOfCell(matrix, row, column), row, column};
    int32_t number = -1;
    PanelNumberFromCell(number, cell, 0, 0, matrix.record, false);
    // True here means there is nothing to add. The number is checked before it indexes `selected`,
    // and marking each panel once is what makes the walk end.
    if (number < 1 || number > matrix.Cells() || selected[static_cast<std::size_t>(number)])
      return true;
    if (number > panelConditions.GetCount() || panelConditions[number - 1] < 1)
      return true;
    selected[static_cast<std::size_t>(number)] = true;
    return selectedPanels.Insert(number, -1);
  };
  const int32_t rows = matrix.rows, columns = matrix.columns, rs = rowStep, cs = columnStep;
  // The count is read again on each turn, because add() lengthens the list while it is walked.
  for (int32_t i = 0; i < selectedPanels.GetCount(); ++i) {
    TCell cell;
    if (!CellOfNumber(matrix, selectedPanels[i], cell))
      return fail();
    const int32_t r = cell.row, c = cell.column;
    bool ok = true;
    if (diagonal) {
      if (r - rs >= 1 && c + cs <= columns) ok = ok && add(r - rs, c + cs);
      if (r - rs >= 1 && c - cs >= 1) ok = ok && add(r - rs, c - cs);
      if (r + rs <= rows && c + cs <= columns) ok = ok && add(r + rs, c + cs);
      if (r + rs <= rows && c - cs >= 1) ok = ok && add(r + rs, c - cs);
    } else {
      // With m = {2, 2, 1, 3}, steps of 1 row and 2 columns from panel 1 (row 2, column 3) append
      // 4, 11, 7 and 3, in the order up, left, down, right.
      if (r - rs >= 1) ok = ok && add(r - rs, c);
      if (c - cs >= 1) ok = ok && add(r, c - cs);
      if (r + rs <= rows) ok = ok && add(r + rs, c);
      if (c + cs <= columns) ok = ok && add(r, c + cs);
    }
    if (!ok)
      return fail();
  }
  return true;
}

// Collects records for the selected panels that have no type of their own, followed by one record
// for every type, whether its panel is selected or not.
bool CoveringContext::GatherSelectedPanelTypes(const ZR_List<int32_t>& typeNumbers, ZR_List<TData>& out) {
  for (int32_t i = 0; i < selectedPanels.GetCount(); ++i) {
    bool typed = false;
    for (int32_t j = 0; j < typeNumbers.GetCount() && !typed; ++j)
      typed = typeNumbers[j] == selectedPanels[i];
    if (typed)
      continue;
    TData record;
    record.Clear();
    record.panelNumber = selectedPanels[i];
    out.Insert(record, -1);
  }
  // Must run before the type records are appended, since it is given the whole of `out`; those
  // records are filled by TransferPanelTypes instead.
  if (!LoadAssignedPanelSettings(accessor, out, elementMode)) {
    out.Clear();
    return false;
  }
  ZR_List<TData> types = ClearedTypes(typeNumbers);
  if (types.GetCount() > 0 && !TransferPanelTypes(accessor, types, coveringKind, elementMode, 0))
    return false;
  for (int32_t j = 0; j < types.GetCount(); ++j)
    out.Insert(types[j], -1);
  return true;
}

// `index` is a position in `typeNumbers`, not a panel number. `out` is written only after every
// read has succeeded.
bool CoveringContext::LoadPanelType(int32_t index, const ZR_List<int32_t>& typeNumbers, TData& out) {
  TData general;
  if (!accessor.TransferDouble(general.gap, "gap", 0) || !TransferSizes(general, 0, false))
    return false;
  ZR_List<TData> types = ClearedTypes(typeNumbers);
  if (index < 0 || index >= types.GetCount() || !TransferPanelTypes(accessor, types, coveringKind, elementMode, 0))
    return false;
  out = types[index];
  // Gap and sizes are those of the covering as a whole, and layer and elevation those of its
  // element, so they replace whatever the type record holds.
  out.gap = general.gap, out.sizeX = general.sizeX, out.sizeY = general.sizeY, out.sizeZ = general.sizeZ;
  out.layer = element.header.layer;
  out.elevation = element.object.level;
  return true;
}

// The caller sets the panel number in `record` beforehand. The loader works on lists, hence the
// list of one; on failure `record` stays as it was.
bool CoveringContext::LoadPanelSettings(TData& record) {
  ZR_List<TData> one;
  one.Insert(record, -1);
  if (!LoadAssignedPanelSettings(accessor, one, elementMode))
    return false;
  record = one[0];
  record.layer = element.header.layer;
  record.elevation = element.object.level;
  return true;
}

bool CoveringContext::TogglePanelsByClick(int32_t panelCount, const SearchPalette& palette) {
  // Holds the selection as last stored, to fall back on when a write fails.
  ZR_List<int32_t> remembered = selectedPanels;
  const ZR_String prompt = CoveringText(CoveringPrompts, 5);
  for (;;) {
    int32_t shown = 0;
    const GSErrCode err = PickPanel(elementHead, prompt.GetText(), panelCount, shown);
    // Cancelling is the only way out of the loop; after any other error the user is simply asked
    // again.
    if (err == APIERR_CANCEL)
      break;
    if (err != NoError)
      continue;
    // The pick yields a display number, while the selection holds panel numbers, so it is
    // translated first.
    const int32_t panel = PanelOfDisplayNumber(shown);
    if (panel < 0)
      continue;
    int32_t at = -1;
    for (int32_t i = 0; i < selectedPanels.GetCount() && at < 0; ++i)
      if (selectedPanels[i] == panel)
        at = i;
    if (at >= 0)
      selectedPanels.Delete(at);
    else
      selectedPanels.Insert(panel, -1);
    if (WriteSelectionMarks()) {
      remembered = selectedPanels;
      ZR_Rebuild(0);
    } else {
      // Undoes the last click, so that the list does not differ from the last stored selection.
      selectedPanels = remembered;
    }
  }
  return palette.lastButton == 1 || palette.lastButton == 2;
}

// Panels that are not shown share one display number, so looking that up would give the first of
// them.
int32_t CoveringContext::PanelOfDisplayNumber(int32_t displayNumber) const {
  for (int32_t i = 0; i < panelDisplayNumbers.GetCount(); ++i)
    if (panelDisplayNumbers[i] == displayNumber)
      return i + 1;
  return -1;
}

// Returns 0 when the user cancels and 1 on an error; the area and pattern searches return 2 once a
// selection is made.
int32_t CoveringContext::SearchPanels() {
  FindPanelsRequest request;
  // The old marks are removed and the covering rebuilt before the dialog opens, so a cancelled
  // search also leaves nothing selected.
  if (selectedPanels.GetCount() > 0) {
    selectedPanels.Clear();
    if (!WriteSelectionMarks())
      return 1;
    ZR_Rebuild(0);
  }
  if (FindPanelsDlg::Run(request, elementHead, elementMode == 0 ? 1 : 0) != 1)
    return 0;
  // The flags are tested in this order and the first one set decides; with none of the three set,
  // the panels are matched against the request.
  if (request.flags[6] != 0)
    return SelectPanelsByPattern(true, request.diagonalRows, request.diagonalColumns);
  if (request.flags[7] != 0)
    return SelectPanelsByPattern(false, request.horizontalRows, request.horizontalColumns);
  if (request.flags[5] != 0)
    return SelectPanelsByArea();
  return FindMatchingPanels(request);
}

namespace {

// 0 for a cancelled input, 1 for another error.
int32_t InputOutcome(GSErrCode err) { return err == APIERR_CANCEL ? 0 : 1; }

}  // namespace

int32_t CoveringContext::SelectPanelsByArea() {
  double count = 0.0, layoutAngle = 0.0;
  if (!accessor.TransferDouble(count, "pannelli", 0) || !accessor.TransferDouble(layoutAngle, "angolo", 0))
    return 1;
  // Clamped before the cast, because converting a double beyond the int32_t range is undefined.
  const int32_t panels = static_cast<int32_t>(std::clamp(count, 0.0, static_cast<double>(INT32_MAX)));
  int32_t shown = 0;
  API_Coord3D first{};
  if (GSErrCode err = PickPanel(elementHead, CoveringText(CoveringPrompts, 3).GetText(), panels, shown, &first);
      err != NoError)
    return InputOutcome(err);
  const int32_t k1 = PanelOfDisplayNumber(shown);
  // The rubber band is the selection rectangle, turned as the covering's grid is.
  SetRotatedRectangleFrame(first, element.object.angle + layoutAngle);
  // Starting equal to k1 forces the first pass; picking the same panel again shows a message and
  // repeats the prompt.
  int32_t k2 = k1;
  while (k2 == k1) {
    if (GSErrCode err = PickPanel(elementHead, CoveringText(CoveringPrompts, 4).GetText(), panels, shown, nullptr,
                                  &RotatedRectangleFeedback);
        err != NoError)
      return InputOutcome(err);
    k2 = PanelOfDisplayNumber(shown);
    if (k2 == k1)
      CoveringShowError(8, -1);
  }
  TCell a, b;
  if (!CellOfPanel(k1, a) || !CellOfPanel(k2, b))
    return 1;
  // The two picks may be any opposite corners: rows 3 and 1 with columns 2 and 4 give rows 1 to 3
  // and columns 2 to 4, nine cells.
  const auto [rowLow, rowHigh] = std::minmax(a.row, b.row);
  const auto [columnLow, columnHigh] = std::minmax(a.column, b.column);
  for (int32_t row = rowLow; row <= rowHigh; ++row)
    for (int32_t column = columnLow; column <= columnHigh; ++column) {
      TCell cell{0, row, column};
      if (!AddPanelAtCell(cell)) {
        // Dropped entirely, so that the caller never sees part of a rectangle.
        selectedPanels.Clear();
        return 1;
      }
    }
  return 2;
}

int32_t CoveringContext::SelectPanelsByPattern(bool diagonal, int32_t rowStep, int32_t columnStep) {
  int32_t rows = 0, columns = 0;
  if (!TransferCoveringLongPair(accessor, rows, columns, 64, 0))
    return 1;
  int32_t shown = 0;
  if (GSErrCode err = PickPanel(elementHead, CoveringText(CoveringPrompts, 6).GetText(),
                                panelConditions.GetCount(), shown);
      err != NoError)
    return InputOutcome(err);
  // The picked panel is the seed from which ExtendSelectionByPattern spreads, so it has to be in
  // the selection before that call.
  const int32_t panel = PanelOfDisplayNumber(shown);
  if (panel < 1 || !selectedPanels.Insert(panel, -1))
    return 1;
  return ExtendSelectionByPattern(diagonal, rowStep, columnStep) ? 2 : 1;
}
