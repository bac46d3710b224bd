// The palette commands that work on objects already placed: Data update (item 24) re-runs the update of
// one kind of selected object against its terrain, and Edit X-Y / Edit Z (item 23) switches the edit
// mode of the selected linked objects.
#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/parameters/BaseLP.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/objects/Basins.h"
#include "terrain/tools/objects/Buildings.h"
#include "terrain/tools/objects/Plateaus.h"
#include "terrain/tools/objects/RetainingWalls.h"
#include "terrain/tools/objects/RoadSections.h"
#include "terrain/tools/objects/Roads.h"
#include "terrain/tools/objects/Sidewalks.h"
#include "terrain/tools/SpotHeights.h"
#include "terrain/tools/TerrainConversion.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/tools/objects/Walls.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/ui/commands/ObjectCommands.h"

namespace ObjectCommand {

namespace {

// A rule's action answers one of these or 0. The wall rule shows the pattern: 42 when the plan
// window cannot be activated, 51 when at least one wall failed, 0 when all were updated.
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusSomeFailed = 51;
constexpr int32_t kStatusNoRule = 52;

// Each number serves twice: as the tag in kUpdateLists and as the index into Selection::tagged and
// K() in the rules. The two uses must stay in step when a kind is added.
constexpr int32_t kWall = WallCls::Kind, kMarker = MarkerCls::LevelKind, kBasin = BasinCls::Kind, kRoad = 6,
                  kPlateau = DiggingCls::Kind, kSidewalk = SideWalkCls::Kind, kRetainingWall = 15, kBuilding = BuildingCls::Kind;

constexpr SelectionList kUpdateLists[] = {
    {List::Terrains},          {List::Tagged, kWall},     {List::Tagged, kMarker},   {List::Tagged, kBasin},
    {List::Tagged, kRoad},     {List::Sections},          {List::Tagged, kPlateau},  {List::Tagged, kSidewalk},
    {List::Tagged, kRetainingWall}, {List::Tagged, kBuilding}, {List::Tagged, 8}};

// One object of the kind and nothing else selected.
template <int32_t Kind>
bool OnlyOne(const Selection& s) {
  // Both tests are needed: one basin picked together with one wall gives K(kBasin) == 1 but count
  // == 2, and the rule must not take it.
  return s.K(Kind) == 1 && s.count == 1;
}

// Each rule holds its wording, a test on the counts and the action. An action may index its list
// without checking, because its own test has already fixed how many objects there are.
constexpr Rule kUpdateRules[] = {
    {"a terrain and a spot height",
     [](const Selection& s) { return s.T() == 1 && s.K(kMarker) == 1 && s.count == 2; },
     [](CommandManager& m, Selection& s) {
       // The plan window comes first, so a failed activation answers 42 before the spot height is
       // touched.
       if (!ActivatePlanWindow(false))
         return kStatusDatabase;
       // The test guarantees exactly one terrain and one spot height, so index 0 exists in both
       // lists.
       return MarkerCls(m, nullptr).UpdateData(s.terrains[0], s.tagged[kMarker][0]);
     }},
    {"only walls",
     [](const Selection& s) { return s.K(kWall) == s.count; },
     [](CommandManager& m, Selection& s) {
       // Activation stands before the undo step, so a failure here returns without having opened
       // one.
       if (!ActivatePlanWindow(false))
         return kStatusDatabase;
       // Update stands left of && in the loop so that it runs even after a failure; with the
       // operands swapped, the first failed wall would keep the rest from being tried. If the
       // second of three walls fails, allDone goes true, false, false and the third is still
       // updated.
       bool allDone = true;
       // One step stays in scope for the whole loop, so the walls share it instead of getting one
       // each.
       ToolSteps::UndoStep step;
       // Every wall is tried; those that fail leave the others updated.
       for (int32_t i = 0; i < s.K(kWall); ++i)
         allDone = WallCls(m, nullptr).Update(s.tagged[kWall][i]) && allDone;
       return allDone ? 0 : kStatusSomeFailed;
     }},
    {"only terrains", [](const Selection& s) { return s.T() == s.count; },
     [](CommandManager&, Selection& s) { return UpdateTerrains(s.terrains); }},
    {"one basin", OnlyOne<kBasin>,
     [](CommandManager& m, Selection& s) { return BasinCls(m, nullptr).UpdateData(s.tagged[kBasin][0]); }},
    {"one road", OnlyOne<kRoad>,
     [](CommandManager& m, Selection& s) { return RoadCls(m, nullptr).Update(s.tagged[kRoad][0], true); }},
    {"one road section", [](const Selection& s) { return s.O() == 1 && s.count == 1; },
     [](CommandManager& m, Selection& s) { return SectionCls(m, nullptr).Update(s.sections[0]); }},
    {"one plateau", OnlyOne<kPlateau>,
     [](CommandManager& m, Selection& s) { return DiggingCls(m, nullptr).DataUpdate(s.tagged[kPlateau][0]); }},
    {"one sidewalk", OnlyOne<kSidewalk>,
     [](CommandManager& m, Selection& s) { return SideWalkCls(m, nullptr).Update(s.tagged[kSidewalk][0]); }},
    {"one retaining wall", OnlyOne<kRetainingWall>,
     [](CommandManager& m, Selection& s) {
       return ObstacleCls(m, nullptr).UpdateOnTerrain(s.tagged[kRetainingWall][0]);
     }},
    {"one building", OnlyOne<kBuilding>,
     [](CommandManager& m, Selection& s) { return BuildingCls(m, nullptr).UpdateData(s.tagged[kBuilding][0]); }},
};

}  // namespace

const Shape DataUpdate{[](CommandManager&) { return kStatusNoRule; }, true, kUpdateLists, kUpdateRules};

}  // namespace ObjectCommand

void CommandManager::UpdateData() { ObjectCommand::Run(*this, ObjectCommand::DataUpdate); }

namespace {

// Every element's "change_level" switched between 1 and anything else (stored as 0).
bool ToggleAll(ZR_List<API_Element>& elements, int32_t kind) {
  // An empty list answers true, which EditCoordinates relies on: it passes all four lists, and
  // some may hold nothing.
  for (int32_t i = 0; i < elements.GetCount(); ++i) {
    BaseIDLP parameters(kind);
    // The first failure ends the loop. Elements before it keep their switched value and those
    // after it are not reached.
    if (!parameters.ToggleChangeLevel(elements[i]))
      return false;
  }
  return true;
}

}  // namespace

// Gathers the selected objects of four kinds, groups three of them, shows their layers, switches
// the flag and puts the layers back. Every way out goes through FinishTerrainCommand with a
// status, where 0 means done.
void CommandManager::EditCoordinates() {
  TerrainLastStatus = 0;
  // Read before the database is switched, because it decides both the switch to kind 1 and the
  // return to kind 4 at the end.
  const bool front3D = ZR_Is3DWindowFront();
  selectionCount = ZR_CountSelection(true, 0, false, true, 0);
  // A negative count is an error (10), while zero means there is nothing to work on (52).
  if (selectionCount < 0)
    return FinishTerrainCommand(10);
  if (selectionCount == 0)
    return FinishTerrainCommand(52);
  // The order matters. Kind 9 at index 0 is skipped by the loops that start at 1, so it is neither
  // grouped nor has its layers shown, and kind 11 at index 1 gets the extra flag in
  // ShowLayersOfElements.
  constexpr int32_t kinds[4] = {9, 11, 7, 6};
  ZR_List<API_Element> lists[4];
  for (int k = 0; k < 4; ++k)
    if (!CollectSelectedTagged(kinds[k], APIElem::Object, false, true, lists[k], true))
      return FinishTerrainCommand(10);
  // A selection with objects of other kinds only ends with the same status as an empty one.
  if (lists[0].GetCount() + lists[1].GetCount() + lists[2].GetCount() + lists[3].GetCount() == 0)
    return FinishTerrainCommand(52);
  if (front3D && ZR_SetCurrentDatabaseKind(1) != NoError)
    return FinishTerrainCommand(43);

  // Declared outside the block so that it survives the undo step, which ends before the database
  // is switched back and the command finished.
  int32_t status = 0;
  {
    ToolSteps::UndoStep step;
    bool grouped = true;
    // Stops at the first kind that cannot be grouped; status 43 then skips the layers and the
    // switching altogether.
    for (int k = 1; k < 4 && grouped; ++k)
      grouped = AddResultObjects(lists[k], kinds[k]);
    if (!grouped) {
      status = 43;
    } else {
      // All three ShowLayersOfElements calls add to this one list, so a single restore covers
      // them.
      ZR_List<LayerState> saved;
      const bool groups = lists[1].GetCount() + lists[2].GetCount() + lists[3].GetCount() > 0;
      if (groups)
        for (int k = 1; k < 4; ++k)
          ShowLayersOfElements(lists[k], saved, k == 1);
      // A failure in one kind leaves the later kinds alone, but control still falls through to the
      // layer restore.
      for (int k = 0; k < 4 && status == 0; ++k)
        if (!ToggleAll(lists[k], kinds[k]))
          status = 43;
      if (groups)
        RestoreLayerStates(saved);
    }
  }
  // Runs after a failure inside the block too, so the 3D window does not stay on the other
  // database.
  if (front3D)
    ZR_SetCurrentDatabaseKind(4);
  FinishTerrainCommand(status);
}
