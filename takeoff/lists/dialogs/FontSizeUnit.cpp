/*
 * Any unit setting outside 1 to 4, zero included, gives "pt".
 */
#include "takeoff/lists/dialogs/FontSizeUnit.h"

#include "host/dg/DG.h"

ZR_String GetFontSizeUnitText() {
  DGUnitData unit{};
  DGGetUnit(&unit);
  const int32_t third = unit.reserved[2];
  return ZR_String(third >= 1 && third <= 4 ? "mm" : "pt");
}
