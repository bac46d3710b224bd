#pragma once
// Panel numbers in the four quadrants around the matrix origin, from the matrix's rows and columns and
// back. All arithmetic is 32-bit: a hall of 91 m with 0.5 m panels already has more than 32,767 cells.
#include <cstdint>

// The position of one numbered panel: its quadrant (1..4), row and column.
struct TCell {
  int32_t quadrant = 0;
  int32_t row = 0;
  int32_t column = 0;
};

// The matrix record: m[0] rows up to and including the origin row, m[1] columns before the origin
// column, m[2] rows after the origin row, m[3] columns from the origin column on.
struct MatrixRecord {
  int32_t m[4] = {};
};

// From "dim_matrice" (rows, columns) and "inizio" (origin row, origin column).
MatrixRecord MatrixRecordFrom(int32_t rows, int32_t columns, int32_t originRow, int32_t originColumn);

// The number of the cell in its quadrant (absolute row and column, or with `local` relative to the
// bases); -1 when the cell lies outside that quadrant (on either side of it).
void PanelNumberFromCell(int32_t& out, const TCell& cell, int32_t rowBase, int32_t columnBase, const MatrixRecord& matrix,
                         bool local);
// The row and column of a number in the cell's quadrant, searched over rows 1..rows and columns
// 1..columns of the quadrant; false when rows < 1 or no cell of the quadrant has the number.
bool CellFromPanelNumber(TCell& cell, int32_t number, int32_t rows, int32_t columns, const MatrixRecord& matrix,
                         bool local);
