#pragma once
// Plateaus: a terrain levelled inside a polygon, cut down or filled up to a flat level or to an inclined
// plane, with slopes outside the outline. A plateau is three objects of one library part told apart by
// "operatore": the result the user sees on the plateau's layer, and the cut and fill objects on the
// operators layer, which the terrain undergoes as solid operations ("SSUU" for the cut, then "SADD" for
// the fill). All three carry a tag of kind 7 naming each other and the terrain.
#include <cstdint>
#include <functional>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/settings/ToolSettings.h"

// What the plateau dialog gives back after OK.
struct PlateauDialogResult {
  static constexpr int kItems = 19;
  uint8_t changed[kItems] = {};
  double direction = 0.0;  // radians
  bool directionChanged = false;
  bool deletePrimitives = false;
};

// What the plateau tool needs of the user interface: the plateau dialog. The Plateau command hands in
// the add-on's own; tests hand in a scripted one.
class PlateauToolUi {
public:
  virtual ~PlateauToolUi() = default;
  // Runs the plateau dialog on the settings (edited in place); true after OK with the result.
  virtual bool RunPlateauDialog(DiggingSettings& settings, double direction, bool editingObjects, bool allSloped,
                                bool hideDelete, PlateauDialogResult& result) = 0;
};

class DiggingCls : public BaseCls {
public:
  static constexpr int32_t Kind = 7;

  DiggingCls(CommandSettings& manager, PlateauToolUi* ui);

  // The default plateau settings through the dialog; OK stores them (and shares the obstacle display
  // with the roads). Answers whether the dialog closed with OK.
  bool EditDefaultSettings();
  // A plateau on the terrain inside the polygon (a fill). Answers 0 (also on cancel), 28 (the slope
  // could not be input) or 43.
  int32_t CreateFromPolygon(const API_Element& polygon, const API_Element& terrain);
  // The dialog on the first plateau's settings; OK writes the items the user changed into every one.
  // Answers 0, 43.
  int32_t EditSelected(ZR_List<API_Element>& results);
  // A plateau whose cut and fill are gone placed on the terrain again. Answers 0, 42, 43 or 50 (still
  // linked).
  int32_t ApplyToTerrain(const API_Element& result, const API_Element& terrain);

  // After the terrain was edited: the plateau's objects take the terrain's cut lines, skirt and level
  // again. Answers 0, 42 or 43.
  int32_t DataUpdate(const API_Element& result);

  // The steps. BuildPlateau makes the three objects from nodes3D (plan coordinates, closed) with the
  // settings; record is a result object to take the element record from (a plateau re-made), null for
  // a new one, as are the other optional values.
  bool BuildPlateau(const API_Element* record, const bool* sloped, const double* level,
                    ZR_List<int32_t>* obstacleCounts, ZR_List<ZR_CoordLong>* obstacleNodes);
  bool CreatePlateauObject(API_Element& record, API_ElementMemo& memo, bool sloped, int16_t layer,
                           const char* operatorText, ZR_List<int32_t>* obstacleCounts,
                           ZR_List<ZR_CoordLong>* obstacleNodes);
  // Two clicks: the slope origin and the direction of the slope. Answers whether the input was made;
  // failed is set for a failure other than the user's cancel.
  bool InputSlopeDirection(bool& failed);
  bool LoadSettingsFromObject(const ZR_List<API_Element>& objects);
  bool UpdateSelected(ZR_List<API_Element>& objects);
  // An object's local point into the plan (rotation, mirror, position); z kept.
  static void TransformSlopeOrigin(const API_Element& object, API_Coord3D& point);

  DiggingSettings settings;
  uint8_t changed[PlateauDialogResult::kItems] = {};
  API_Coord3D slopeOrigin{};
  double slopeDirection = 0.0;
  int32_t slopeDirectionChanged = 0;
  bool deletePrimitives = false;
  API_Element made[3]{};  // cut, fill and result after a build

private:
  CommandSettings& manager_;
  PlateauToolUi* ui_;
};

// Writes the tag of a result group (kind 7 plateaus, 11 sidewalks) onto the cut, the fill and the result
// object in that order: the links to the result, fill and cut objects and to the terrain. With replace
// the result object's old user data is removed first.
bool WriteResultTags(ElementTag& tag, int32_t kind, const API_Element& cut, const API_Element& fill,
                     const API_Element& result, const API_Element& terrain, bool replace);
// Fills and creates one object of a result group from its record, on that layer, with that "operatore".
using ResultMemberMaker = std::function<bool(API_Element& record, int16_t layer, const char* operatorText)>;
// How a tool makes a result group: the tag kind, and whether the group's own creations stay hidden from
// the reactions (SelfEditFlag left set) until the monitor's next reaction, as a plateau's do.
struct ResultGroupRow {
  int32_t kind;
  bool selfEditAfter;
};
// The cut, the fill and the result object of a group, in that order, each made from the one record by
// makeMember (cut and fill on the operators layer, the result on resultLayer), then tied together by
// their links and tags and the terrain's cut and fill. replace: the result takes an old one's record. A
// failure deletes the members made and answers false; made gets cut, fill, result and the plan is rebuilt.
bool MakeResultGroup(BaseCls& tool, const ResultGroupRow& row, const API_Element& record, int16_t operatorsLayer,
                     int16_t resultLayer, bool replace, const ResultMemberMaker& makeMember, API_Element made[3]);
// Whether every object is a sloped plateau; false when a memo cannot be read.
bool AllSloped(bool& all, const ZR_List<API_Element>& objects);
