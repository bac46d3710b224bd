#pragma once
// Filling a take-off list window that the List command has just opened: the list with columns (list
// kind 0) or the formatted list (list kind 1), built from the global take-off model and settings and
// drawn page by page into the window of the slot.
#include <cstdint>

#include "host/api/APIDatabase.h"

class CListBase;

// Prepares the list's first page with the floor plan current and puts back the window given (the List
// command's step around CListBase::PrepareFirstPage); false when the first page cannot be prepared.
using FirstPageRenderer = bool (*)(const API_DatabaseInfo& window, CListBase& list);

// Draws the list into the window of the slot when that window is the current database: answers true
// when pages were drawn. Nothing is drawn (and no message shown) when another database is current, no
// row results, the columns cannot be made to fit the page, or the first page is on and cannot be
// prepared. Without a renderer a first page cannot be prepared.
bool ShowColumnList(int32_t slot, FirstPageRenderer renderFirstPage);
bool ShowFormattedList(int32_t slot, FirstPageRenderer renderFirstPage);
