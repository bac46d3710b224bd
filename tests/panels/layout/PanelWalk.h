/*
 * Grows a list of panel numbers outward from one start panel. Each number is turned into its cell,
 * the cell is stepped to at most four neighbours, and a neighbour's number is appended if it is
 * new. The list is both the queue and the result, so its order is the order of discovery.
 */
#pragma once
// The pattern walk over a covering's matrix as first described, for comparison: every number's cell
// searched in its quadrant, every candidate looked up in the list, every panel inside.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "panels/layout/PanelNumbering.h"

namespace panel_walk {

inline std::vector<int32_t> SearchedWalk(int32_t rowsCount, int32_t columnsCount, int32_t originRow, int32_t originColumn,
                                  bool diagonal, int32_t rs, int32_t cs, int32_t start) {
  const MatrixRecord m = MatrixRecordFrom(rowsCount, columnsCount, originRow, originColumn);
  std::vector<int32_t> list{start};
  // Quadrants are numbered one after another. For 7 x 11 with the origin at (3, 5), 1 ends at 3 *
  // 7 = 21, 2 at 49, 3 at 49 + 3 * 4 = 61, and 4 takes the rest.
  auto quadrantOfNumber = [&](int32_t n) {
    return n <= m.m[0] * m.m[3] ? 1 : n <= m.m[3] * rowsCount ? 2 : n <= m.m[3] * rowsCount + m.m[0] * m.m[1] ? 3 : 4;
  };
  auto add = [&](int32_t r, int32_t c) {
    TCell cell{0, r, c};
    const bool lower = r > originRow;
    cell.quadrant = c >= originColumn ? (lower ? 2 : 1) : (lower ? 4 : 3);
    int32_t number = -1;
    PanelNumberFromCell(number, cell, 0, 0, m, false);
    if (std::find(list.begin(), list.end(), number) == list.end())
      list.push_back(number);
  };
  // Goes by index because add appends to the list during the loop, which may move its storage. The
  // walk ends once no step yields a new number.
  for (std::size_t i = 0; i < list.size(); ++i) {
    TCell cell;
    cell.quadrant = quadrantOfNumber(list[i]);
    const int32_t rows = cell.quadrant == 1 || cell.quadrant == 3 ? m.m[0] : m.m[2];
    const int32_t columns = cell.quadrant <= 2 ? m.m[3] : m.m[1];
    CellFromPanelNumber(cell, list[i], rows, columns, m, false);
    const int32_t r = cell.row, c = cell.column;
    if (diagonal) {
      if (r - rs >= 1 && c + cs <= columnsCount) add(r - rs, c + cs);
      if (r - rs >= 1 && c - cs >= 1) add(r - rs, c - cs);
      if (r + rs <= rowsCount && c + cs <= columnsCount) add(r + rs, c + cs);
      if (r + rs <= rowsCount && c - cs >= 1) add(r + rs, c - cs);
    } else {
      if (r - rs >= 1) add(r - rs, c);
      if (c - cs >= 1) add(r, c - cs);
      if (r + rs <= rowsCount) add(r + rs, c);
      if (c + cs <= columnsCount) add(r, c + cs);
    }
  }
  return list;
}

}  // namespace panel_walk
