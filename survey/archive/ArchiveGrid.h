#pragma once
// The room archive's grid: cells of 1 x 1 three to a row, numbered 3r + c and filled in that order,
// each holding one room or one group drawn at a scale that fits the cell around its reference point
// (c + 0.5, r + 0.53); and the way back from a scaled copy to the room's full-size offset.
#include <cstdint>

#include "host/api/APICoord.h"

struct ArchiveCell {
  int32_t column = 0, row = 0;
};

constexpr int32_t ArchiveColumns = 3;

// The cell of a cell number.
ArchiveCell ArchiveCellOf(int32_t number);
// The cell after the highest number in use (-1 when the archive is empty).
ArchiveCell NextArchiveCellAfter(int32_t highestNumber);
// The cell's reference point in the archive window.
API_Coord ArchiveCellCentre(const ArchiveCell& cell);
// The scale of a room or group whose plan box is width x height: min(0.8 / width, 0.75 / height).
double ArchiveScale(double width, double height);
// Where the scaled copy of a room object at `position` goes, its box centred at `boxCentre`.
API_Coord ArchivedPosition(const ArchiveCell& cell, double scale, const API_Coord& position, const API_Coord& boxCentre);
// The full-size offset from the cell's reference point of the room whose copy stands at `archived`.
API_Coord FullSizeOffset(const ArchiveCell& cell, double scale, const API_Coord& archived);
