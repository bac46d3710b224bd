/*
 * Converts between cell numbers, cell positions and room coordinates; FullSizeOffset undoes the
 * scaling of ArchivedPosition but does not add the box centre back.
 */
#include "survey/archive/ArchiveGrid.h"

#include <algorithm>

// Number 7 gives column 1, row 2.
ArchiveCell ArchiveCellOf(int32_t number) { return ArchiveCell{number % ArchiveColumns, number / ArchiveColumns}; }

// An empty archive passes -1 and gets cell 0.
ArchiveCell NextArchiveCellAfter(int32_t highestNumber) { return ArchiveCellOf(highestNumber + 1); }

API_Coord ArchiveCellCentre(const ArchiveCell& cell) { return API_Coord{cell.column + 0.5, cell.row + 0.53}; }

// A 4 x 3 box gives min(0.2, 0.25) = 0.2.
double ArchiveScale(double width, double height) { return std::min(0.8 / width, 0.75 / height); }

API_Coord ArchivedPosition(const ArchiveCell& cell, double scale, const API_Coord& position, const API_Coord& boxCentre) {
  const API_Coord centre = ArchiveCellCentre(cell);
  return API_Coord{centre.x + scale * (position.x - boxCentre.x), centre.y + scale * (position.y - boxCentre.y)};
}

API_Coord FullSizeOffset(const ArchiveCell& cell, double scale, const API_Coord& archived) {
  const API_Coord centre = ArchiveCellCentre(cell);
  return API_Coord{(archived.x - centre.x) / scale, (archived.y - centre.y) / scale};
}
