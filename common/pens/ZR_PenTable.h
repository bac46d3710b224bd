#pragma once
// A cached copy of the project's pens, so that list windows can draw a colour with the host pen that
// has it. Each record keeps the index the host read it under (head.index).
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIAttributes.h"

// The pen answered when the table is empty or no pen has the colour.
constexpr int32_t ZR_DefaultPen = 91;

// The cached table, empty until ZR_LoadPenTable fills it.
ZR_List<API_PenType>& ZR_PenTable();

// Refills the table with the pens 1..count that the host reads; a pen it refuses is left out and the
// walk goes on; the first pen whose header flags are above 0 ends it. Answers true.
bool ZR_LoadPenTable();

// The host index of the first pen in the table whose red, green and blue each lie within 1e-7 of the
// wanted ones; ZR_DefaultPen when none does.
int32_t ZR_FindPenByColour(double red, double green, double blue);
