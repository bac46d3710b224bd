#pragma once
// The diagonal table's rules: whether a new diagonal is already fixed by what is measured, whether it
// can only be secondary, promoting and demoting entries so that primary diagonals never cross, and the
// right angle that a side belongs to. Node and entry indices are 0-based.
#include <cstdint>

#include "survey/model/RoomRecord.h"

// True when nodes a and b are already held together by the measured sides and the table's entries.
bool IsDiagonalRedundant(const RoomRecord& room, int32_t a, int32_t b);
// 2 when the segment a-b crosses or overlaps an entry of kind 1, -1 or +3 other than entry `skip`;
// else 1. A skip of -1 or 1000 skips nothing.
int32_t ClassifyNewDiagonal(const RoomRecord& room, int32_t a, int32_t b, int32_t skip);
// Every secondary diagonal (but `skip`) that crosses no primary entry becomes primary, sign kept.
void PromoteFreeSecondaryDiagonals(RoomRecord& room, int32_t skip);
// Every other entry that is not secondary and crosses entry `entry` becomes secondary, sign kept.
void DemoteCrossingDiagonals(RoomRecord& room, int32_t entry);
// The first right angle one of whose two sides is `side`, -1 when none; the outs hold the previous and
// corner nodes of the last right angle examined.
int32_t FindRightAngleOfSide(const RoomRecord& room, int32_t side, int32_t& previousNode, int32_t& cornerNode);
// Removes entry k: the last entry takes its place and the last place is cleared.
void RemoveDiagonalEntry(RoomRecord& room, int32_t k);
