#pragma once
// Selection items, the selection summary and element edit records.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIGuid.h"
#include "host/gsroot/GSTypes.h"

// A selection item (32 bytes in the host's record): what kind of thing under the cursor or in the
// selection, the element's GUID, and a sub-index (the node or hotspot, 1-based, where one applies).
struct API_Neig {
  int32_t neigID;     // selection kind; 0 = none
  API_Guid guid;
  int32_t inIndex;    // sub-index
  int32_t reserved[2];
};
static_assert(sizeof(API_Neig) == 32);

// Selection kinds the host uses for whole elements (one per element type that can be selected).
namespace APINeig {
constexpr int32_t None = 0;
constexpr int32_t Hotspot = 49;  // also the kind of a clicked hotspot of any element

// Selection kind of element types 0..32 (0: the type has none).
constexpr int32_t kByElemType[33] = {0,  1,  5,  6,  10, 12, 13, 14, 15, 17, 20, 26, 27, 28, 30, 31, 32,
                                     33, 37, 39, 41, 43, 45, 47, 49, 50, 52, 0,  0,  0,  0,  56, 57};

constexpr int32_t FromElemType(int32_t typeID) {
  return typeID >= 1 && typeID <= 32 ? kByElemType[typeID] : 0;
}
// Element type of a selection kind; 0 when it names none.
constexpr int32_t ToElemType(int32_t neigID) {
  if (neigID <= 0)
    return 0;
  for (int32_t type = 1; type <= 32; ++type)
    if (kByElemType[type] == neigID)
      return type;
  return 0;
}
}  // namespace APINeig

// What HostSelectionGet reports besides the items.
struct API_SelectionInfo {
  int32_t typeID;          // 0 nothing, 1 elements, 2 marquee
  int32_t sel_nElem;       // selected items
  int32_t sel_nElemEdit;   // of which editable
  API_Box marqueeBox;
  API_Coord** marqueeCoords;  // handed to the caller, who frees it (null when there is no marquee)
};

// HostElementEdit: what to do to the items.
struct API_EditPars {
  int32_t typeID;          // four-character code: 'DRAG', 'ROTZ', 'MIRR', 'ELEV', 'STRE', 'GENE' ...
  int32_t withDelete;      // 1 move (the original goes), 0 copy; for 'ELEV' the second word is 1
  API_Coord3D origC;       // 'ROTZ', 'MIRR': origin / axis start
  API_Coord3D begC;        // 'DRAG', 'ROTZ': from
  API_Coord3D endC;        // 'DRAG', 'ROTZ': to; 'MIRR': axis end
  double elevation;        // 'ELEV': the vertical displacement
  API_Coord3D endC2;       // 'RSIZ': the second end (origin + ratio)
};

// What the host tells element observers of the user's edit in progress (HostNotifyGetTransform): the
// edit code ('DRAG', 'ELEV', 'VSTR', 'MIRR', 'ROTZ', 'RSIZ', 'STRE') and its values.
struct API_ActTranPars {
  int32_t typeID;
  int32_t withDelete;      // 1 the originals change, 0 they are copied
  API_Coord theDisp;       // displacement ('DRAG', 'STRE')
  API_Coord theAxeVect;    // mirror axis ('MIRR')
  API_Coord theOrigo;      // origin ('MIRR', 'ROTZ', 'RSIZ', 'STRE')
  API_Coord theCosSin;     // direction of a rotation: cosine, sine ('ROTZ')
  double theDispZ;         // vertical displacement ('DRAG', 'ELEV', 'VSTR')
  double theRatio;         // ratio ('RSIZ')
};
