#pragma once
// Walls: a garden or boundary wall drawn as an open polyline, standing on a terrain and following its
// levels. One object of "GD3_WALL" whose base line carries the terrain's levels, tagged with kind 10 and
// linked to its terrain (the terrain and its companion slab cut into the wall).
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/settings/ToolSettings.h"

constexpr int32_t kWallChangeCount = 12;

// What the wall dialog gives back after OK.
struct WallDialogResult {
  uint8_t changed[kWallChangeCount] = {};
  bool deletePrimitives = false;
};

// What the wall tool needs of the user interface: the wall dialog (editOnly hides the delete option).
class WallToolUi {
public:
  virtual ~WallToolUi() = default;
  virtual bool RunWallDialog(WallSettings& settings, bool editOnly, WallDialogResult& result) = 0;
};

class WallCls : public BaseCls {
public:
  static constexpr int32_t Kind = 10;

  WallCls(CommandSettings& manager, WallToolUi* ui);

  void EditDefaults();
  // A wall along the open polyline. 0 (also on cancel), 43 or 45 (closed).
  int32_t CreateFromPolyline(const API_Element& polyline, const API_Element& terrain);
  // The dialog on the first wall's settings; OK writes the changed items into every wall. 0 or 43.
  int32_t EditSelected(ZR_List<API_Element>& walls);
  // An unlinked wall placed on the terrain again. 0, 26, 42, 43 or 50 (still linked).
  int32_t ApplyToTerrain(const API_Element& wall, const API_Element& terrain);
  // The base line takes its terrain's levels again; the wall stays linked on every path.
  bool Update(const API_Element& wall);

  // The base line from the reference line's pieces, the offset line from the offset pieces (reversed).
  void BuildLines(const ZR_List<PrimPoly>& offsetPieces, ZR_List<ZR_Coord3DLong>& offsetLine);
  using BaseCls::ApplyTerrainLevels;
  // The base line and the offset line take the terrain's levels in one measurement.
  bool ApplyTerrainLevels(ZR_List<ZR_Coord3DLong>& offsetLine);
  // The wall object from the base line (plan coordinates); with an existing wall its fields are kept.
  bool PlaceObject(const API_Element* existing);
  bool ReadFirstSettings(const ZR_List<API_Element>& walls);
  bool ApplyChangedSettings(ZR_List<API_Element>& walls);

  WallSettings settings;
  uint8_t changed[kWallChangeCount] = {};

private:
  // Base line (plan coordinates, z 0) -> pieces -> offset -> both lines with levels.
  bool LevelBaseLineFromNodes();

  CommandSettings& manager_;
  WallToolUi* ui_;
};

// Items 0 and 1, the thickness 2, the position text 3, items 4 to 7, the height 10 and item 11, by flag.
void CopyChangedWallSettings(const uint8_t flags[kWallChangeCount], WallSettings& to, const WallSettings& from);
