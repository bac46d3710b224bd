#pragma once
// The take-off add-on's cached copy of the host's layers, read when a list's settings are edited, and
// the add-on-wide progress window the database steps use when they are given no dialog to show it in.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/dialogs/ZR_Progress.h"
#include "host/api/APIAttributes.h"

extern ZR_List<API_LayerType> TakeoffLayerTable;
extern ZR_Progress& TakeoffProgress;

// Fills the table with every layer the host gives (1..count; layers it refuses are skipped); false when
// the host cannot count them (the table is then empty).
bool TakeoffLoadLayerTable();
// Sorts the table by layer name, ignoring case.
void TakeoffSortLayerTable();
// False for a position outside the table; else true, with the entry's hidden bit.
bool TakeoffLayerHidden(int32_t position, bool& hidden);
