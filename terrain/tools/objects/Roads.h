#pragma once
// Roads: a polyline (the axis) widened into a band laid on a terrain. A road is three objects of
// "GD3_ROAD" told apart by "operatore": the result on the road's layer, and the cut and fill objects on
// the operators layer, which the terrain undergoes as solid operations ("SSUU" for the cut, then "SADD"
// for the fill). All three carry a tag of kind 6 naming each other and the terrain, the band's two edge
// lines ("perimetro_base_SX", "perimetro_base_DX") and the densified road edges with the terrain's
// levels ("road_SX", "road_DX").
#include <cstdint>
#include <functional>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/settings/ToolSettings.h"

// One solid-operation operator of a terrain, as the road update records it.
struct RoadOperData {
  API_Guid operatorGuid{};
  int32_t stamp1 = 0;   // compared as signed
  uint32_t stamp2 = 0;  // compared as unsigned
  int32_t operation = 0;
  int32_t flags = 0;
  bool own = false;  // one of the road's own result, fill or cut object
};

// What the road dialog gives back after OK.
struct RoadDialogResult {
  static constexpr int kItems = 18;
  uint8_t changed[kItems] = {};
  double width = 0.0;
  bool deletePrimitives = false;
};

// What the road tool needs of the user interface: the road dialog. The Road command hands in the
// add-on's own; tests hand in a scripted one.
class RoadToolUi {
public:
  virtual ~RoadToolUi() = default;
  // Runs the road dialog on the settings (edited in place); true after OK with the result.
  virtual bool RunRoadDialog(RoadSettings& settings, bool widthEditing, bool widthFixed, bool hideDelete,
                             RoadDialogResult& result) = 0;
};

class RoadCls : public BaseRSWCls {
public:
  static constexpr int32_t Kind = 6;
  // Points of a road edge per segment of its edge line: the first node and seven between.
  static constexpr int32_t kStepsPerSegment = 8;

  RoadCls(CommandSettings& manager, RoadToolUi* ui);
  ~RoadCls() override;

  // The default road settings through the dialog; OK stores them (and shares the obstacle display).
  void EditDefaults();
  // A road along the polyline on the terrain. Answers 0 (also on cancel) or 43.
  int32_t CreateFromPolyline(const API_Element& polyline, const API_Element& terrain);
  // The dialog on the first road's settings; OK writes the items the user changed into every one.
  // Answers 0 or 43.
  int32_t EditSelected(ZR_List<API_Element>& results);
  bool ReadFirstSettings(const ZR_List<API_Element>& results);
  bool ApplyChangedSettings(ZR_List<API_Element>& results);
  // A road whose cut and fill are gone placed on the terrain again. Answers 0, 26, 42, 43 or 50.
  int32_t ApplyToTerrain(const API_Element& road, const API_Element& terrain);

  // Brings the road of the group member up to date with its terrain as the road's earthworks found it:
  // its edges take their levels from a temporary copy of the terrain that undergoes only the operations
  // made before the road's own. Answers 0, 42 (no floor plan) or 43. With ownStep the call opens and
  // closes its own undo step; without, the caller holds one.
  int32_t Update(const API_Element& roadObject, bool ownStep);
  // The terrain's links to operators that no longer exist are removed; true when nothing had to change
  // or the links could be listed again.
  bool RemoveStaleOperators(const API_Guid& terrain);
  // The operator list from the terrain's links, sorted; the road's own objects are marked.
  bool CollectTerrainOperators(const API_Guid& terrain, const API_Guid& result, const API_Guid& fill,
                               const API_Guid& cut);
  // By the first stamp (signed), then within equal first stamps by the second (unsigned).
  void SortOperators();
  // The temporary copy of the terrain with the operators before the road's own; created tells the
  // caller to delete the copy, also when a later step fails.
  bool DuplicateTerrain(const API_Element& terrain, bool& created);

  // The edge lines densified into the road edges, with the terrain's levels; false when the levels
  // cannot be measured.
  bool BuildRoadEdges();
  // The three objects from the edge lines and road edges (plan coordinates); existing is a result
  // object to take the element record from (a road re-made), null for a new one.
  bool PlaceObjects(const API_Element* existing, ZR_List<int32_t>* obstacleCounts,
                    ZR_List<ZR_CoordLong>* obstacleNodes);
  bool CreateGroupObject(API_Element& element, API_ElementMemo& memo, int16_t layer, const char* operatorText,
                         ZR_List<int32_t>* obstacleCounts, ZR_List<ZR_CoordLong>* obstacleNodes);
  // The roads' part of the monitor's reaction to a user's edit: of the notifications only new elements
  // concern them, the sections placed with the object tool the section command prepared (see
  // TagNewSections). True when nothing failed.
  static bool ReactToNotification(int32_t code, ZR_List<API_Elem_Head>& heads);
  // Subtracts the point from the edge lines, the cut lines and both road edges.
  void TranslateNodes(const API_Coord& offset) override;

  RoadSettings settings;
  uint8_t changed[RoadDialogResult::kItems] = {};
  ZR_List<API_Coord3D> leftRoad;
  ZR_List<API_Coord3D> rightRoad;
  bool deletePrimitives = false;
  API_Element made[3]{};  // cut, fill and result after a build
  // The road update's working data: the terrain's links as the host lists them, the operators in stamp
  // order and the terrain copy.
  GSHandle terrainLinks = nullptr;
  int32_t terrainLinkCount = 0;
  ZR_List<RoadOperData> operators;
  API_Element terrainCopy{};

private:
  bool ListTerrainLinks(const API_Guid& terrain);
  void FreeTerrainLinks();

  CommandSettings& manager_;
  RoadToolUi* ui_;
};

// What sets a road's group apart from a sidewalk's when it is placed: the library part of the three
// objects, their tag kind, and a new result object's layer, pen and listing ID.
struct StripGroupPlan {
  const char* part;
  int32_t kind;
  int16_t layer;
  int16_t pen;
  const ZR_String& name;
};
// Fills and creates one member of the group (element, memo with the part's parameters, layer, "operatore").
using StripMemberMaker = std::function<bool(API_Element&, API_ElementMemo&, int16_t, const char*)>;
// The three objects of a road or sidewalk from the tool's edge lines (plan coordinates): the right edge
// line is reversed to run as the left one, every node of the tool is moved relative to the left line's
// first node (then `moved` is told that origin), and the cut, the fill and the result object are made,
// in that order, each by makeMember; then they are tied together by their links and tags and the terrain
// undergoes the cut and the fill. existing is a result object whose record the new result takes (a
// strip re-made), null for a new one. A failure deletes the members made; made gets cut, fill, result.
bool PlaceStripGroup(BaseRSWCls& tool, const StripGroupPlan& plan, const API_Element* existing,
                     const std::function<void(const API_Coord&)>& moved, const StripMemberMaker& makeMember,
                     API_Element made[3]);
// Writes the parameters that `write` puts into a member's memo into every member of the member's group
// (result, cut and fill as its tag names them; the member itself also when its tag names it not) and
// stores each memo: the cut and fill are what the terrain undergoes, so they must carry what the result
// carries. fresh gets the member's own head after its memo was stored. False at the first failure.
using StripMemberWriter = std::function<bool(const API_Element&, API_ElementMemo&)>;
bool WriteStripMembers(const API_Element& member, int32_t kind, const StripMemberWriter& write, API_Elem_Head& fresh);
// The element created with its memo and observed by the host.
bool CreateObservedObject(API_Element& element, API_ElementMemo& memo);
// One member of a road's or sidewalk's group, on that layer, from its part's parameters in memo: through
// lp (of the tool's kind) the two sides of the outline, its "operatore", the terrain and its original
// level and the terrain values go in, then `own` writes the tool's settings and whatever else its part
// carries; the element is then created and observed. False, creating nothing, when a value cannot be written.
bool CreateStripMember(BaseRSWCls& tool, BaseIDLP& lp, int32_t kind, API_Element& element, API_ElementMemo& memo,
                       int16_t layer, const char* operatorText, const std::function<bool()>& own);
// The nodes in the opposite order (an arc's middle node keeps its code, so the same three nodes still
// make the arc).
void ReverseEdgeLine(ZR_List<ZR_Coord3DLong>& line);

// The edge line densified: per segment its first node and seven points between (z 0), an arc (a
// middle node of code 2) divided along the arc; then the last node.
void DensifyEdgeLine(const ZR_List<ZR_Coord3DLong>& line, ZR_List<API_Coord3D>& out);
// The point at the distance from the segment's first end towards its second.
void PointAlongSegment(const API_Coord& from, const API_Coord& to, API_Coord& out, double distance);
// The point plus (backwards: minus) distance times (cos angle, sin angle).
void OffsetPointPolar(API_Coord& out, const API_Coord& point, double angle, double distance, bool backwards);
// x and y of every point between the object's own system and the plan; z kept.
void RoadEdgesToPlan(const API_Element& object, ZR_List<API_Coord3D>& points);
void RoadEdgesToObject(const API_Element& object, ZR_List<API_Coord3D>& points);
// Copies the items whose change flag is set (1..4, 6..11, 13..17) from source to target.
void CopyChangedRoadSettings(const uint8_t* flags, RoadSettings& target, const RoadSettings& source);
