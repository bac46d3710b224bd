#pragma once
// What the STR, ACCA and MASTRO2k exports read of the take-off model: its chapter rows (each row's
// first text its chapter code, its components the measured components filed under that chapter) and
// its chapter list.
#include <cstdint>

#include "common/text/ZR_String.h"
#include "takeoff/quantities/TakeoffData.h"

// The first chapter of the model whose code is exactly that text; null when none.
const CFather* FindExportChapter(const ZR_String& code);
// Calls visit(component) for every measured component of every chapter row, in row and list order.
template <typename Visit>
void ForEachExportComponent(Visit visit) {
  for (int32_t r = 0; r < TakeoffModel.rows.GetCount(); ++r) {
    const CQuantityReal& row = TakeoffModel.rows[r];
    for (int32_t c = 0; c < row.components.GetCount(); ++c)
      visit(row.components[c]);
  }
}
// The quantity text of a value for a unit and a state, with the settings' quantity decimals.
ZR_String ExportQuantityText(double value, const ZR_String& unit, int32_t status);
// The file name of a path without its folder and extension.
ZR_String FileBaseName(const ZR_String& path);
