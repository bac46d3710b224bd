#pragma once
// The list rows made from the take-off model's rows: one row per component, with the order column's
// key, subtotals where the settings ask for them and the grand total.
#include <cstdint>

#include "common/ZR_List.h"
#include "takeoff/lists/ListRows.h"

class TakeoffData;

// Appends the rows of the model's rows (built for the same order mode) to rows. Order modes 0, 2 and 4
// lay out one group per key, 6 one group of every component; fullDescriptions puts a component's full
// description in place of its brief one. The chapter modes are laid out by the list windows.
void TakeoffBuildListRows(const TakeoffData& model, ZR_List<CListInfo>& rows, int32_t mode, bool fullDescriptions);
