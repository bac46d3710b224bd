#pragma once
// The quantities a component formula can use: for each kind of element the ordered names of its measured
// quantities (the fields of the host's quantity record of that kind), their IDs and picture files, the
// kind keys, and the element-kind switches of the list settings.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "takeoff/shell/MepVariations.h"

constexpr int32_t QuantityListCount = 16;

// The quantity list of a host element type (0 walls, 1 columns, 2 beams, 3 objects and lamps, 4 slabs,
// 5 windows and doors, 6 fills, 7 meshes, 8 roofs, 9 zones, 10 the line kinds, 11..15 the curtain-wall
// kinds); -1 for a type without one.
int32_t QuantityListOfType(int32_t elementType);
// The number of positions of a list; 0 outside 0..15.
int32_t QuantityListSize(int32_t list);
// The name at a 0-based position of a list (no check of the position beyond the list's bounds: null).
const char* QuantityListName(int32_t list, int32_t position);

// Where the value of a position lies in the host's record(s) of its kind.
enum QuantityFieldKind : int32_t { FieldReal = 0, FieldInt = 1, FieldUnsigned = 2 };
struct QuantityField {
  int32_t record;  // 0 the kind's record, 1 the second record of windows and doors
  int32_t offset;  // bytes from the record's start
  QuantityFieldKind kind;
};
QuantityField QuantityFieldAt(int32_t list, int32_t position);

// The sixteen name lists, filled once at start-up.
class QuantityNameTable {
public:
  QuantityNameTable() { Clear(); }
  ~QuantityNameTable() { Clear(); }

  // Every list emptied, then each filled with its names in catalogue order.
  void Fill();
  void Clear();
  // The 0-based position of the first entry equal to name (byte for byte) in the list of the type;
  // false and -1 for a type without a list or an absent name.
  bool Find(const ZR_String& name, int32_t elementType, int32_t& index) const;
  bool Contains(const ZR_String& name, int32_t elementType) const;
  // The name at a position of the type's list; "" for a type without a list.
  ZR_String NameAt(int32_t elementType, int32_t position) const;

  ZR_List<ZR_String> lists[QuantityListCount];
};

// "Mensur_001" .. "Mensur_024" by element type and, for objects, variation; "" for other types.
ZR_String ElementKindKey(int32_t elementType, int32_t variation);
// The host element type of a list-settings element switch 0..23; 0 for any other number.
int32_t ListKindToElemType(int32_t elementSwitch);
// The ID ("WALL_Volume", "WINDOW_OpeningVolume" ...) and picture file ("05_W_length.jpg" ...) of a
// 0-based position of the quantities of an element type and variation; "" where the type has none.
ZR_String QuantityId(int32_t elementType, int32_t variation, int32_t position);
ZR_String QuantityPicture(int32_t elementType, int32_t variation, int32_t position);
