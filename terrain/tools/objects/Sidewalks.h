#pragma once
// Sidewalks: a strip laid on a terrain, made from a fill (the user picks its two short sides, and the
// two remaining stretches of its outline become the long edges) or from an open polyline widened to the
// side the user points at. Like a road, a sidewalk is three objects of "GD3_SIDEWALK" told apart by
// "operatore": the result, and the cut and fill objects the terrain undergoes ("SSUU" then "SADD"), all
// tagged with kind 11. Their edge lines ("perimetro_base_SX", "perimetro_base_DX") run the same way;
// the far edge ("latosinistro": the left one when set) takes the levels of the other.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/settings/ToolSettings.h"

// What the sidewalk dialog gives back after OK.
struct SideWalkDialogResult {
  uint8_t changed[SideWalkSettings::kChangeFlags] = {};
  double width = 0.0;
  bool deletePrimitives = false;
};

// What the sidewalk tool needs of the user interface: the sidewalk dialog. The command hands in the
// add-on's own; tests may hand in another.
class SideWalkToolUi {
public:
  virtual ~SideWalkToolUi() = default;
  // The dialog on the settings (edited in place); true after OK. widthWanted: the width can be edited
  // (not in editMode); editOnly hides "delete primitives".
  virtual bool RunSideWalkDialog(SideWalkSettings& settings, bool widthWanted, bool editMode, bool editOnly,
                                 SideWalkDialogResult& result) = 0;
};

// The rubber band of the direction input: the arrow beside the polyline's first segment, on the
// cursor's side.
int32_t SideWalkDirectionFeedback(const API_Coord3D* cursor);

class SideWalkCls : public BaseRSWCls {
public:
  static constexpr int32_t Kind = 11;

  SideWalkCls(CommandSettings& manager, SideWalkToolUi* ui);

  // The default sidewalk settings through the dialog; OK stores them.
  void EditDefaults();
  // A sidewalk between two stretches of the fill's outline. 0 (also on cancel) or 43.
  int32_t CreateFromFill(const API_Element& fill, const API_Element& terrain);
  // A sidewalk along the open polyline, as wide as the dialog says, on the side the user points at.
  // 0 (also on cancel), 35, 43 or 45 (closed).
  int32_t CreateFromPolyline(const API_Element& polyline, const API_Element& terrain);
  // The dialog on the first sidewalk's settings; OK writes the items the user changed into every one.
  // 0 or 43.
  int32_t EditSelected(ZR_List<API_Element>& results);
  bool ReadFirstSettings(const ZR_List<API_Element>& results);
  bool ApplyChangedSettings(ZR_List<API_Element>& results);
  // A sidewalk whose cut and fill are gone placed on the terrain again. 0, 26, 42, 43 or 50.
  int32_t ApplyToTerrain(const API_Element& sidewalk, const API_Element& terrain);
  // The edges take their terrain's levels again, the far edge those of the other. 0, 26, 42 or 43.
  int32_t Update(const API_Element& sidewalk);

  // The first and the last side on the fill (startCap, endCap as primitive numbers); false on cancel.
  bool PickSides();
  // The far edge of a sidewalk made from a fill (side); false on cancel.
  bool PickFarEdge();
  // The side of a polyline sidewalk; false on cancel (error clear) or a failed input (error set).
  bool PickDirection(bool& error);
  // The three objects from the edge lines (plan coordinates); with levelFarEdge the far edge takes the
  // levels of the other, node by node.
  bool PlaceObjects(const API_Element* existing, bool levelFarEdge);
  bool CreateGroupObject(API_Element& element, API_ElementMemo& memo, int16_t layer, const char* operatorText);
  // The far edge's nodes take the z of the other edge's nodes of the same index (both lines running the
  // same way; indices present in both only).
  void LevelFarEdge();

  SideWalkSettings settings;
  uint8_t changed[SideWalkSettings::kChangeFlags] = {};
  uint8_t side = 1;  // 1: the left edge line is the far edge; 0: the right one
  bool deletePrimitives = false;
  API_Element made[3]{};  // cut, fill and result after a build

private:
  // One side picked on the fill: its 1-based segment number; false on cancel. other is the side
  // picked before (0 for none).
  bool PickSide(int32_t promptEntry, int32_t other, int32_t& segment);
  // The 1-based number of the primitive with the segment's end points, in either direction; 0 for none.
  int32_t PrimitiveOfSegment(int32_t segment) const;

  CommandSettings& manager_;
  SideWalkToolUi* ui_;
};
