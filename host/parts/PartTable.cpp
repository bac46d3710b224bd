/*
 * Ties library part names to the functions that draw, measure, hit-test and build the parts, and
 * finds the row for a placed object. The lookup goes from the object's library index to its part,
 * from the part's name to a key and from the key to a row, and then asks the library whether the
 * row's name leads back to the same index. A hook that a row leaves out stays null, so it must be
 * tested before it is called.
 */
#include "host/parts/PartTable.h"

#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"
#include "host/parts/freeform/ShapeBodies.h"
#include "host/parts/panels/CoveringDrawing.h"
#include "host/parts/stairs/StairDrawing.h"
#include "host/parts/survey/RoomDrawing.h"
#include "host/parts/terrain/BasinDrawing.h"
#include "host/parts/terrain/ContourDrawing.h"
#include "host/parts/terrain/EarthworkBodies.h"
#include "host/parts/terrain/PlateauDrawing.h"
#include "host/parts/terrain/RetainingWallDrawing.h"
#include "host/parts/terrain/RoadDrawing.h"
#include "host/parts/terrain/SpotHeightDrawing.h"
#include "host/parts/terrain/WallDrawing.h"

namespace HostCore {

// Built on the first call and kept until the program ends, so the row addresses that FindPartEntry
// hands out stay valid. The late build also matters for kShapePartNames, a global of another
// source file: a call made while globals are still being initialised could copy it before it is
// filled.
const std::vector<PartEntry>& PartEntries() {
  static const std::vector<PartEntry> entries = {
      // The panels add-on (host/parts/panels/).
      {.names = {"Brevanto FLOOR", "Brevanto CEILING"}, .draw = DrawCoveringElement, .planBox = CoveringElementBox,
       .box3D = CoveringElementBox, .subElementAt = CoveringPanelAt},
      {.names = {"F_Structure", "C_Structure"}, .draw = DrawStructureElement, .planBox = CoveringElementBox,
       .box3D = CoveringElementBox},
      // The stair add-on (host/parts/stairs/).
      {.names = {"Selvo_STAIR"}, .draw = DrawStairElement, .planBox = StairElementBox},
      // The survey add-on (host/parts/survey/).
      {.names = {"Orvenna_ROOM"}, .draw = DrawRoomElement, .planBox = RoomElementBox, .subElementAt = RoomSideAt},
      // The terrain add-on (host/parts/terrain/).
      {.names = {"GD3_CONTOURLINES"}, .draw = DrawContourElement},
      {.names = {"GD3_PLATEAU", "GD3_SLOPED_PLATEAU"}, .draw = DrawPlateauElement, .planBox = PlateauOutlineBox,
       .hotspotAt = ObstacleNodeAt, .body = EarthworkOperators},
      {.names = {"GD3_BASIN"}, .draw = DrawBasinElement},
      {.names = {"GD3_BUILDING"}, .draw = DrawBuildingElement},
      {.names = {"GD3_BasinBuilder"}, .symbol = BasinBuilderPrimitives},
      {.names = {"GD3_ROAD"}, .draw = DrawRoadElement, .planBox = RoadBandBox, .hotspotAt = ObstacleNodeAt,
       .body = EarthworkOperators},
      {.names = {"GD3_SIDEWALK"}, .draw = DrawRoadElement, .planBox = RoadBandBox, .body = EarthworkOperators},
      {.names = {"GD3_LEVEL_MARKER", "GD3_POINT_MARKER"}, .draw = DrawSpotHeightElement},
      {.names = {"GD3_WALL"}, .draw = DrawWallElement},
      {.names = {"GD3_RETAINING_WALL"}, .draw = DrawRetainingWallElement, .planBox = RetainingWallBox},
      // The free-form add-on (host/parts/freeform/).
      {.names = kShapePartNames, .draw = DrawShapeElement, .planBox = ShapeElementBox, .box3D = ShapeElementBox},
  };
  return entries;
}

const PartEntry* FindPartEntry(const StoredElement& element) {
  const API_Element& r = element.record;
  if (r.header.typeID != APIElem::Object || r.object.libInd <= 0)
    return nullptr;
  const LibraryStore::Part* part = LibraryStore::PartAt(r.object.libInd);
  if (part == nullptr)
    return nullptr;
  // The row that names the part, when the object's part is the one the library finds by that name
  // (its first part of the name).
  const std::string key = LibraryStore::NameKey(part->name);
  // The first name with an equal key settles the answer, and a failed index check gives null
  // without trying later rows. With two parts of one name at indices 5 and 9, where the library
  // finds 5, an object of part 9 gets no row.
  for (const PartEntry& entry : PartEntries())
    for (const std::string& name : entry.names)
      if (LibraryStore::NameKey(name) == key)
        return FindLibraryPart(name) == r.object.libInd ? &entry : nullptr;
  return nullptr;
}

}  // namespace HostCore
