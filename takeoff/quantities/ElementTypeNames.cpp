/*
 * Turns a host element type into the printed name by choosing an entry of a string list and
 * letting TakeoffString fetch the text. Most types use the unit list, curtain-wall types a list of
 * their own, and only objects look at the variation.
 */
#include "takeoff/quantities/ElementTypeNames.h"

#include "host/api/HostOperations.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/shell/MepVariations.h"

ZR_String ElementTypeName(int32_t elementType, int32_t variation) {
  int32_t entry = 0;
  switch (elementType) {
    case 1: entry = 166; break;
    case 2: entry = 167; break;
    case 3: entry = 168; break;
    case 4: entry = 172; break;
    case 5: entry = 174; break;
    case 6:
      // Objects share one host type, so the variation picks the name; one that matches none of the
      // tests gets the general entry 175.
      if (variation == HostOps::FourCC("SKLT"))
        entry = 173;
      else if (variation == HostOps::FourCC("SYST"))
        entry = 177;
      else if (IsMepObjectVariation(variation))
        entry = 184;
      else
        entry = 175;
      break;
    case 7: entry = 176; break;
    case 8: entry = 169; break;
    case 9: entry = 170; break;
    case 10: entry = 171; break;
    case 17: entry = 178; break;
    case 18: entry = 179; break;
    case 19: entry = 180; break;
    case 20: entry = 182; break;
    case 21: entry = 181; break;
    case 23: entry = 183; break;
    // The curtain-wall kinds have type names of their own; the unit list's entries 37 to 41 would
    // give wall quantity descriptions instead.
    case 37: return TakeoffString(TakeoffCurtainWallList, 37);
    // From here the entry is one below the type number, because type 38 has no name: 39 gives 38
    // and 42 gives 41.
    case 39: return TakeoffString(TakeoffCurtainWallList, 38);
    case 40: return TakeoffString(TakeoffCurtainWallList, 39);
    case 41: return TakeoffString(TakeoffCurtainWallList, 40);
    case 42: return TakeoffString(TakeoffCurtainWallList, 41);
    // Leaves before the lookup below, so entry 0 is never fetched.
    default: return ZR_String("");
  }
  return TakeoffString(TakeoffUnitList, entry);
}
