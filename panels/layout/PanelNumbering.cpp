/*
 * Converts between a cell of the panel matrix and its running number, the matrix being cut into
 * four quadrants at the origin cell. MatrixRecordFrom gives the quadrant sizes both directions
 * take; PanelNumberFromCell reduces a cell to a row and column within its quadrant, and
 * CellFromPanelNumber tries such pairs until one has the number. Both rest on QuadrantNumber, so a
 * change of the numbering order belongs there.
 */
#include "panels/layout/PanelNumbering.h"

namespace {

// The number of quadrant-relative (r, c); each quadrant counts from where the one before it ends.
int32_t QuadrantNumber(int32_t quadrant, int32_t r, int32_t c, const MatrixRecord& matrix) {
  const int32_t m0 = matrix.m[0], m1 = matrix.m[1], m2 = matrix.m[2], m3 = matrix.m[3];
  // With 3 rows, 5 columns and the origin at row 2, column 3, m is {2, 2, 1, 3}: quadrant 1 holds
  // 1 to 6, quadrant 2 holds 7 to 9, quadrant 3 holds 10 to 13 and quadrant 4 holds 14 and 15.
  switch (quadrant) {
    case 1:
      return (m0 - r) * m3 + c;
    case 2:
      return (m0 + r - 1) * m3 + c;
    case 3:
      return m2 * m3 - (r - 1) * m1 + m1 * m0 + m3 * m0 - c + 1;
    default:
      return (m2 + m0) * m3 + (r + m0) * m1 - c + 1;
  }
}

}  // namespace

MatrixRecord MatrixRecordFrom(int32_t rows, int32_t columns, int32_t originRow, int32_t originColumn) {
  return {{originRow, originColumn - 1, rows - originRow, columns - originColumn + 1}};
}

void PanelNumberFromCell(int32_t& out, const TCell& cell, int32_t rowBase, int32_t columnBase, const MatrixRecord& matrix,
                         bool local) {
  // Set first, so that an unknown quadrant or a cell outside its quadrant leaves -1.
  out = -1;
  const int32_t m0 = matrix.m[0], m1 = matrix.m[1], m2 = matrix.m[2], m3 = matrix.m[3];
  int32_t r = 0, c = 0;
  bool inside = false;
  switch (cell.quadrant) {
    case 1:
      r = local ? rowBase - cell.row : cell.row;
      c = (local ? columnBase + cell.column : cell.column) - m1;
      inside = r >= 1 && r <= m0 && c >= 1 && c <= m3;
      break;
    case 2:
      r = (local ? rowBase + cell.row : cell.row) - m0;
      c = (local ? columnBase + cell.column : cell.column) - m1;
      inside = r >= 1 && r <= m2 && c >= 1 && c <= m3;
      break;
    case 3:
      r = local ? rowBase - cell.row : cell.row;
      c = local ? columnBase - cell.column : cell.column;
      inside = r >= 1 && r <= m0 && c >= 1 && c <= m1;
      break;
    case 4:
      r = (local ? rowBase + cell.row : cell.row) - m0;
      c = local ? columnBase - cell.column : cell.column;
      inside = r >= 1 && r <= m2 && c >= 1 && c <= m1;
      break;
    default:
      return;
  }
  // Both bounds of the quadrant are checked: a cell past its far side would otherwise be given the
  // number of another panel, or a negative one.
  if (inside)
    out = QuadrantNumber(cell.quadrant, r, c, matrix);
}

bool CellFromPanelNumber(TCell& cell, int32_t number, int32_t rows, int32_t columns, const MatrixRecord& matrix,
                         bool local) {
  if (rows < 1 || cell.quadrant < 1 || cell.quadrant > 4)
    return false;
  const int32_t m0 = matrix.m[0], m1 = matrix.m[1];
  // The formula checks no bounds, so the limits should be the quadrant's own extents. When nothing
  // matches, the cell is left as it was.
  for (int32_t i = 1; i <= rows; ++i) {
    for (int32_t j = 1; j <= columns; ++j) {
      if (QuadrantNumber(cell.quadrant, i, j, matrix) != number)
        continue;
      switch (cell.quadrant) {
        case 1:
          // Local column 0 is the origin column here and in quadrant 2; in quadrants 3 and 4 the
          // nearest column is 1.
          cell.row = local ? m0 - i : i, cell.column = local ? j - 1 : m1 + j;
          break;
        case 2:
          cell.row = local ? i : m0 + i, cell.column = local ? j - 1 : m1 + j;
          break;
        case 3:
          cell.row = local ? m0 - i : i, cell.column = local ? m1 - j + 1 : j;
          break;
        default:
          cell.row = local ? i : m0 + i, cell.column = local ? m1 - j + 1 : j;
          break;
      }
      return true;
    }
  }
  return false;
}
