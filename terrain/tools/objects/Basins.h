#pragma once
// Basins: a level surface laid into a terrain. The user clicks a point inside a terrain; the basin takes
// the terrain's level there and, as its outline, the contour of the terrain at that level nearest to
// the point (with the contours that overlap it). The contours come from a temporary builder object
// ("GD3_BasinBuilder") placed over the whole terrain and exploded; the basin is one object of
// "GD3_BASIN" tagged with kind 12 and linked to its terrain.
#include <cstdint>

#include "common/elements/ZR_Explode.h"
#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/settings/ToolSettings.h"

constexpr int32_t kBasinChangeCount = 11;

// What the basin tool needs of the user interface: the basin dialog. The Basin command hands in the
// add-on's own; tests may hand in another.
class BasinToolUi {
public:
  virtual ~BasinToolUi() = default;
  // The dialog on the settings (edited in place); true after OK, with a flag per changed item.
  virtual bool RunBasinDialog(BasinSettings& settings, uint8_t changed[kBasinChangeCount]) = 0;
};

class BasinCls : public BaseCls {
public:
  static constexpr int32_t Kind = 12;

  BasinCls(CommandSettings& manager, BasinToolUi* ui);

  // The default basin settings through the dialog; OK stores them.
  void EditDefaultSettings();
  // A new basin on the terrain at a clicked point. 0 (also on cancel), 12, 42 or 43.
  int32_t CreateOnTerrain(const API_Element& terrain);
  // An unlinked basin placed on the terrain again at its own level. 0, 42, 43 or 50 (still linked).
  int32_t ApplyToTerrain(const API_Element& basin, const API_Element& terrain);
  // The dialog on the first basin's settings; OK writes the items the user changed into every one.
  int32_t EditSelected(ZR_List<API_Element>& basins);
  // The basin's outline worked out again from its terrain at its level. 0, 42 or 43.
  int32_t UpdateData(const API_Element& basin);

  bool LoadSettings(const ZR_List<API_Element>& basins);
  bool ApplyChangedSettings(ZR_List<API_Element>& basins);

  // The placement hook: the builder over the loaded terrain at the point level, as target.
  bool CreateObject(ZR_String& partName, int32_t value1, int32_t value2, int32_t value3, int32_t value4) override;
  bool CreateBasinObject(ZR_List<ZR_CoordLong>& outline);
  // The outline nearest to `point` among the exploded polygons, merged with those that overlap it.
  bool ComputeOutline(const ZR_Explode& explode, ZR_List<ZR_CoordLong>& outline) const;
  GSErrCode ExplodeBuilder(ZR_Explode& explode);
  // Only the polygons the builder drew itself (between the fill markers) stay.
  static void KeepBuilderPolygons(ZR_Explode& explode);
  GSErrCode DeleteBuilder();

  BasinSettings settings;
  uint8_t changed[kBasinChangeCount] = {};
  API_Coord point{};
  double pointLevel = 0.0;

private:
  // Places the builder (with the basin as template, or none), explodes it and keeps its polygons.
  bool PlaceBuilder(const API_Element* basin, ZR_Explode& explode);
  // The outline from the builder's polygons for a move or an update: none (found cleared), the only
  // one, or the one the stored perimeter (plan coordinates) picks. The builder is deleted.
  bool ChooseOutline(ZR_Explode& explode, ZR_List<ZR_CoordLong>& stored, ZR_List<ZR_CoordLong>& outline,
                     bool& found);
  // The builder placed with the basin as template (PlaceBuilder), then ChooseOutline.
  bool OutlineAgain(const API_Element& basin, ZR_List<ZR_CoordLong>& stored, ZR_List<ZR_CoordLong>& outline,
                    bool& found);

  CommandSettings& manager_;
  BasinToolUi* ui_;
  const API_Element* template_ = nullptr;
};

// Copies items 0, 1, 2, 4, 5, 6, 7 and the level (flag 10) whose flags are set.
void CopyChangedBasinSettings(const uint8_t flags[kBasinChangeCount], BasinSettings& to, const BasinSettings& from);
