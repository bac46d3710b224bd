#pragma once
// The panel matrix of a covering: the grid of cells laid from the layout origin along the covering angle,
// its four quadrants around the origin, the panel numbers of its cells, and the per-cell parameters of
// the covering object written from it.
#include <cstdint>

#include "host/api/APIParameters.h"

// The cell counts of a covering's grid and what they came from. All counts and numbers are 32-bit.
struct PanelMatrixLayout {
  double pitchX = 0.0, pitchY = 0.0;
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;  // the outline's box in the covering frame, widened
  int32_t c0 = 0, c1 = 0;  // columns left of the origin (i < 0), and from it on (i >= 0)
  int32_t r0 = 0, r1 = 0;  // rows below the origin (j < 0), and from it on (j >= 0)

  int32_t Rows() const { return r0 + r1; }
  int32_t Columns() const { return c0 + c1; }
  int32_t CellCount() const { return Rows() * Columns(); }
  // Number of cell (i, j), 1-based: quadrant 1 (i >= 0, j >= 0), then 2 (j < 0), 3 (i < 0), 4; within a
  // quadrant row by row away from the origin, within a row away from it. 0 outside the grid.
  int32_t PanelNumber(int32_t i, int32_t j) const;
  // The cell of a panel number; false outside 1..CellCount().
  bool CellOf(int32_t number, int32_t& i, int32_t& j) const;
  // Matrix row and column (1-based, "inizio" = (r1, c0 + 1) being cell (0, 0); rows run from the top).
  int32_t RowOf(int32_t j) const { return r1 - j; }
  int32_t ColumnOf(int32_t i) const { return c0 + 1 + i; }
};

// The most cells a matrix may have: every per-cell array, the 21 module materials a cell included, must
// stay countable in 32 bits.
constexpr int32_t kMaxMatrixCells = INT32_MAX / 21;

// The grid over an outline box: the corners of (minX, minY)-(maxX, maxY) taken relative to the origin and
// turned by -angle, widened by 0.1, counted in pitches. A column (row) more is counted while the outline
// itself still reaches beyond the last counted one, so that no strip of it stays uncovered. False for a
// pitch that is not positive, a box that is not finite, or more cells than kMaxMatrixCells.
bool ComputePanelMatrixLayout(double minX, double minY, double maxX, double maxY, double originX, double originY,
                              double angle, double pitchX, double pitchY, PanelMatrixLayout& out);

// Builds the matrix of the covering object whose parameters are given: the per-cell names, materials,
// module counts, support offsets and centres, "dim_matrice", "inizio" and a numeric "pannelli" (a text
// or array "pannelli" is left as it is). False when a parameter it reads or writes is missing or of the
// wrong kind, or the matrix is refused; nothing is resized before every input has been read.
bool BuildPanelMatrix(GSHandle params);
