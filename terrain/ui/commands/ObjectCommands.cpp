// The terrain-object commands of the palette: their common run and each command's table.
#include "terrain/ui/commands/ObjectCommands.h"

#include <algorithm>

#include "common/elements/ZR_Elements.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/tools/objects/Basins.h"
#include "terrain/tools/objects/Plateaus.h"
#include "terrain/tools/objects/RoadSections.h"
#include "terrain/tools/objects/Roads.h"
#include "terrain/tools/objects/Sidewalks.h"
#include "terrain/tools/objects/Buildings.h"
#include "terrain/tools/SpotHeights.h"
#include "terrain/tools/objects/Walls.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/ui/dialogs/objects/BasinDlg.h"
#include "terrain/ui/dialogs/objects/DiggingDlg.h"
#include "terrain/ui/dialogs/objects/BuildingDlg.h"
#include "terrain/ui/dialogs/objects/RoadDlg.h"
#include "terrain/ui/dialogs/objects/SideWalkDlg.h"
#include "terrain/ui/dialogs/objects/SectionDlg.h"
#include "terrain/ui/dialogs/objects/MarkerDlg.h"
#include "terrain/ui/dialogs/objects/WallDlg.h"

namespace ObjectCommand {

namespace {

constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusNoRule = 52;
constexpr int32_t kTerrainKind = 4;

}  // namespace

// Fills only the lists that the shape names; the others stay as they were passed in, so a rule can
// rely only on lists its own shape asks for. The first source that fails ends the reading, and Run
// then reports status 10 without trying a rule.
bool ReadSelection(CommandManager& manager, std::span<const SelectionList> lists, Selection& selection) {
  for (const SelectionList& source : lists) {
    bool ok = false;
    switch (source.list) {
      case List::Terrains:
        ok = manager.CollectSelectedTagged(kTerrainKind, APIElem::Mesh, false, true, selection.terrains, true);
        break;
      case List::Fills:
        // Fills and polylines are the user's own drawing, so they are taken by element type, with
        // no tag asked for.
        ok = ZR_ReadSelectedElements(selection.fills, true, APIElem::Fill, false, true, 0);
        break;
      case List::Polylines:
        ok = ZR_ReadSelectedElements(selection.polylines, true, APIElem::PolyLine, false, true, 0);
        break;
      case List::Tagged:
        // The range check stands before the call because kind is also the index into
        // selection.tagged; a kind outside it fails the whole reading.
        ok = source.kind > 0 && source.kind < kKinds &&
             manager.CollectSelectedTagged(source.kind, APIElem::Object, false, true, selection.tagged[source.kind], true);
        break;
      case List::Sections:
        // Reads all selected objects first, and FilterRoadSections then works on that same list. A
        // false result from either one counts as a failed read.
        ok = ZR_ReadSelectedElements(selection.sections, true, APIElem::Object, false, true, 0) &&
             FilterRoadSections(selection.sections);
        break;
    }
    if (!ok)
      return false;
  }
  return true;
}

// The rules are tried in table order and the first that holds is run, so a rule placed earlier
// wins when two would hold. The run's return value is the command's status; when no rule holds it
// is 52.
int32_t RunRules(CommandManager& manager, std::span<const Rule> rules, Selection& selection) {
  const auto rule = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return r.holds(selection); });
  return rule != rules.end() ? rule->run(manager, selection) : kStatusNoRule;
}

// The common course of the commands in this table: reset the shared counts, count the selection,
// then either run the shape's defaults or read its lists and let its rules choose. A new command
// needs only a Shape and a forwarding method.
void Run(CommandManager& manager, const Shape& shape) {
  TerrainLastStatus = 0;
  manager.linkedObjectCount = 0;
  manager.selectionCount = ZR_CountSelection(true, 0, false, true, 0);
  if (manager.selectionCount < 0)
    return FinishTerrainCommand(kStatusNoData);
  // Handled before the rules, so a rule never sees a count of 0 and an "only ..." rule cannot hold
  // on an empty selection.
  if (manager.selectionCount == 0) {
    const int32_t status = shape.defaults(manager);
    // Reported only for shapes that ask for it; otherwise the status returned by the defaults is
    // dropped and TerrainLastStatus keeps the 0 set above.
    if (shape.reportDefaults)
      FinishTerrainCommand(status);
    return;
  }
  Selection selection;
  // The count covers the whole selection, including elements that no list collects. That lets the
  // rules refuse extras: a terrain, a fill and a text make 3, so a rule that wants count 2 does
  // not hold.
  selection.count = manager.selectionCount;
  if (!ReadSelection(manager, shape.lists, selection))
    return FinishTerrainCommand(kStatusNoData);
  FinishTerrainCommand(RunRules(manager, shape.rules, selection));
}

// --- Plateau ---------------------------------------------------------------------------------------

namespace {

// Lets the plateau tool open its dialog without knowing the dialog class; the other Ui classes
// below do the same for their tools. On cancel the method returns false and result is left
// untouched, so the tool must not read it then.
class ShellPlateauUi : public PlateauToolUi {
public:
  bool RunPlateauDialog(DiggingSettings& settings, double direction, bool editingObjects, bool allSloped,
                        bool hideDelete, PlateauDialogResult& result) override {
    DiggingDlg dialog;
    if (!dialog.Run(settings, direction, editingObjects, allSloped, hideDelete))
      return false;
    // Copies as many flags as the dialog has; result.changed must be at least that long. The same
    // holds for each such copy below.
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), result.changed);
    result.direction = dialog.direction;
    result.directionChanged = dialog.directionChanged != 0;
    result.deletePrimitives = dialog.deletePrimitives != 0;
    return true;
  }
};

constexpr int32_t kPlateauKind = DiggingCls::Kind;

// The tagged entry names the same kind that the rules use as an index, so the list a rule reads is
// the one filled here.
constexpr SelectionList kPlateauLists[] = {{List::Terrains}, {List::Fills}, {List::Tagged, kPlateauKind}};

// Each rule has a name, a test and an action. The test must make sure that the lists hold what the
// action indexes, since the actions take element [0] without a check of their own.
constexpr Rule kPlateauRules[] = {
    {"only plateaus",
     [](const Selection& s) { return s.K(kPlateauKind) == s.count; },
     [](CommandManager& m, Selection& s) {
       // The edit starts only if SelectResultObjects accepts the list; otherwise the command ends
       // with status 52, as if no rule had matched. Roads and sidewalks take the same step.
       if (!SelectResultObjects(s.tagged[kPlateauKind], kPlateauKind))
         return kStatusNoRule;
       // The ui object lives on the stack. The tool that gets its address is a temporary that ends
       // with the return statement, so it is gone before ui is.
       ShellPlateauUi ui;
       return DiggingCls(m, &ui).EditSelected(s.tagged[kPlateauKind]);
     }},
    {"a terrain and a fill",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.F() == 1; },
     [](CommandManager& m, Selection& s) {
       ShellPlateauUi ui;
       return DiggingCls(m, &ui).CreateFromPolygon(s.fills[0], s.terrains[0]);
     }},
    {"a terrain and a plateau",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.K(kPlateauKind) == 1; },
     [](CommandManager& m, Selection& s) {
       ShellPlateauUi ui;
       // Takes an existing plateau and the terrain, so this rule needs no outline; the rule above
       // starts from a fill instead.
       return DiggingCls(m, &ui).ApplyToTerrain(s.tagged[kPlateauKind][0], s.terrains[0]);
     }},
};

}  // namespace

// The members are the action for an empty selection, the reportDefaults flag, the lists and the
// rules. The defaults return 0 and the flag is false, so editing them ends without a report.
const Shape Plateau{
    [](CommandManager& m) {
      ShellPlateauUi ui;
      DiggingCls(m, &ui).EditDefaultSettings();
      return 0;
    },
    false, kPlateauLists, kPlateauRules};

// --- Road ------------------------------------------------------------------------------------------

namespace {

// The width is handed back after each confirmed dialog, whether or not the user edited it.
class ShellRoadUi : public RoadToolUi {
public:
  bool RunRoadDialog(RoadSettings& settings, bool widthEditing, bool widthFixed, bool hideDelete,
                     RoadDialogResult& result) override {
    RoadDlg dialog;
    if (!dialog.Run(settings, widthEditing, widthFixed, hideDelete))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), result.changed);
    result.width = dialog.width;
    result.deletePrimitives = dialog.deletePrimitives != 0;
    return true;
  }
};

constexpr int32_t kRoadKind = RoadCls::Kind;

// Roads start from a polyline where plateaus start from a fill. Fills are not read here, so a
// terrain with a fill matches no road rule and ends with status 52.
constexpr SelectionList kRoadLists[] = {{List::Terrains}, {List::Polylines}, {List::Tagged, kRoadKind}};

constexpr Rule kRoadRules[] = {
    {"only roads",
     [](const Selection& s) { return s.K(kRoadKind) == s.count; },
     [](CommandManager& m, Selection& s) {
       if (!SelectResultObjects(s.tagged[kRoadKind], kRoadKind))
         return kStatusNoRule;
       ShellRoadUi ui;
       return RoadCls(m, &ui).EditSelected(s.tagged[kRoadKind]);
     }},
    {"a terrain and a polyline",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.PL() == 1; },
     [](CommandManager& m, Selection& s) {
       ShellRoadUi ui;
       // The terrain is passed along with the polyline, so a polyline selected alone does not make
       // a road.
       return RoadCls(m, &ui).CreateFromPolyline(s.polylines[0], s.terrains[0]);
     }},
    {"a terrain and a road",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.K(kRoadKind) == 1; },
     [](CommandManager& m, Selection& s) {
       ShellRoadUi ui;
       return RoadCls(m, &ui).ApplyToTerrain(s.tagged[kRoadKind][0], s.terrains[0]);
     }},
};

}  // namespace

// Built like Plateau: with nothing selected the road defaults are edited and no status is
// reported.
const Shape Road{
    [](CommandManager& m) {
      ShellRoadUi ui;
      RoadCls(m, &ui).EditDefaults();
      return 0;
    },
    false, kRoadLists, kRoadRules};

// --- Sidewalk --------------------------------------------------------------------------------------

namespace {

// Like the road's dialog this one returns a width, and the delete choice is turned from the
// dialog's number into a bool.
class ShellSideWalkUi : public SideWalkToolUi {
public:
  bool RunSideWalkDialog(SideWalkSettings& settings, bool widthWanted, bool editMode, bool editOnly,
                         SideWalkDialogResult& result) override {
    SideWalkDlg dialog;
    if (!dialog.Run(settings, widthWanted, editMode, editOnly))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), result.changed);
    result.width = dialog.width;
    result.deletePrimitives = dialog.deletePrimitives != 0;
    return true;
  }
};

constexpr int32_t kSidewalkKind = SideWalkCls::Kind;

// The only shape besides the building that reads both fills and polylines, because a sidewalk can
// start from either.
constexpr SelectionList kSidewalkLists[] = {
    {List::Terrains}, {List::Fills}, {List::Polylines}, {List::Tagged, kSidewalkKind}};

// The two creating rules differ only in the drawn element. Each wants a count of 2, so a terrain
// with a fill and a polyline together makes 3 and is refused instead of one of them being picked.
constexpr Rule kSidewalkRules[] = {
    {"only sidewalks",
     [](const Selection& s) { return s.K(kSidewalkKind) == s.count; },
     [](CommandManager& m, Selection& s) {
       if (!SelectResultObjects(s.tagged[kSidewalkKind], kSidewalkKind))
         return kStatusNoRule;
       ShellSideWalkUi ui;
       // The whole list goes to the tool in one call, so several sidewalks are edited together.
       return SideWalkCls(m, &ui).EditSelected(s.tagged[kSidewalkKind]);
     }},
    {"a terrain and a fill",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.F() == 1; },
     [](CommandManager& m, Selection& s) {
       ShellSideWalkUi ui;
       return SideWalkCls(m, &ui).CreateFromFill(s.fills[0], s.terrains[0]);
     }},
    {"a terrain and a polyline",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.PL() == 1; },
     [](CommandManager& m, Selection& s) {
       ShellSideWalkUi ui;
       return SideWalkCls(m, &ui).CreateFromPolyline(s.polylines[0], s.terrains[0]);
     }},
    {"a terrain and a sidewalk",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.K(kSidewalkKind) == 1; },
     [](CommandManager& m, Selection& s) {
       ShellSideWalkUi ui;
       return SideWalkCls(m, &ui).ApplyToTerrain(s.tagged[kSidewalkKind][0], s.terrains[0]);
     }},
};

}  // namespace

const Shape Sidewalk{
    [](CommandManager& m) {
      ShellSideWalkUi ui;
      SideWalkCls(m, &ui).EditDefaults();
      return 0;
    },
    false, kSidewalkLists, kSidewalkRules};

// --- Road section ----------------------------------------------------------------------------------

namespace {

// Sections have no result structure: the flags go straight into the tool's array of
// kSectionChangeCount entries.
class ShellSectionUi : public SectionToolUi {
public:
  bool RunSectionDialog(SectionSettings& settings, uint8_t changed[kSectionChangeCount]) override {
    SectionDlg dialog;
    if (!dialog.Run(settings))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), changed);
    return true;
  }
};

// No terrain is read, since a section is made from a road alone. Roads are found by their tag,
// while existing sections come through the List::Sections filter and land in selection.sections.
constexpr SelectionList kSectionLists[] = {{List::Tagged, kRoadKind}, {List::Sections}};

// Creating asks for a single road as the whole selection. A road selected together with an
// existing section makes a count of 2, so the first rule refuses it.
constexpr Rule kSectionRules[] = {
    {"one road",
     [](const Selection& s) { return s.K(kRoadKind) == 1 && s.count == 1; },
     [](CommandManager& m, Selection& s) {
       ShellSectionUi ui;
       return SectionCls(m, &ui).Create(s.tagged[kRoadKind][0]);
     }},
    {"only sections",
     [](const Selection& s) { return s.O() == s.count; },
     [](CommandManager& m, Selection& s) {
       ShellSectionUi ui;
       // Uses the filtered section list rather than a tagged one, unlike the other edit rules.
       return SectionCls(m, &ui).EditSelected(s.sections);
     }},
};

}  // namespace

const Shape RoadSection{
    [](CommandManager& m) {
      ShellSectionUi ui;
      SectionCls(m, &ui).EditDefaults();
      return 0;
    },
    false, kSectionLists, kSectionRules};

// --- Basin -----------------------------------------------------------------------------------------

namespace {

// Reports only which settings were changed; this dialog has no width or delete choice to hand
// back.
class ShellBasinUi : public BasinToolUi {
public:
  bool RunBasinDialog(BasinSettings& settings, uint8_t changed[kBasinChangeCount]) override {
    BasinDlg dialog;
    if (!dialog.Run(settings))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), changed);
    return true;
  }
};

constexpr int32_t kBasinKind = BasinCls::Kind;

constexpr SelectionList kBasinLists[] = {{List::Terrains}, {List::Tagged, kBasinKind}};

// A terrain selected alone is enough to create a basin, so no fill or polyline is read. The
// terrain rule asks for a count of 1 and the rule above it for 2, so the two cannot both hold.
constexpr Rule kBasinRules[] = {
    {"only basins",
     [](const Selection& s) { return s.K(kBasinKind) == s.count; },
     [](CommandManager& m, Selection& s) {
       ShellBasinUi ui;
       // Basins go to the edit directly, without the SelectResultObjects step of plateaus, roads
       // and sidewalks; buildings and walls do the same.
       return BasinCls(m, &ui).EditSelected(s.tagged[kBasinKind]);
     }},
    {"a terrain and a basin",
     [](const Selection& s) { return s.T() == 1 && s.K(kBasinKind) == 1 && s.count == 2; },
     [](CommandManager& m, Selection& s) {
       ShellBasinUi ui;
       return BasinCls(m, &ui).ApplyToTerrain(s.tagged[kBasinKind][0], s.terrains[0]);
     }},
    {"a terrain",
     [](const Selection& s) { return s.T() == 1 && s.count == 1; },
     [](CommandManager& m, Selection& s) {
       ShellBasinUi ui;
       return BasinCls(m, &ui).CreateOnTerrain(s.terrains[0]);
     }},
};

}  // namespace

const Shape Basin{
    [](CommandManager& m) {
      ShellBasinUi ui;
      BasinCls(m, &ui).EditDefaultSettings();
      return 0;
    },
    false, kBasinLists, kBasinRules};

// --- Building --------------------------------------------------------------------------------------

namespace {

// The lowest and rise pointers are passed on to the dialog as they come, without being read here.
class ShellBuildingUi : public BuildingToolUi {
public:
  bool RunBuildingDialog(BuildingSettings& settings, const double* lowest, const double* rise, bool defaultsMode,
                         bool editMode, bool several, bool noTerrain, BuildingDialogResult& result) override {
    BuildingDlg dialog;
    if (!dialog.Run(settings, lowest, rise, defaultsMode, editMode, several, noTerrain))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), result.changed);
    result.deletePrimitives = dialog.deletePrimitives != 0;
    return true;
  }
};

constexpr int32_t kBuildingKind = BuildingCls::Kind;

constexpr SelectionList kBuildingLists[] = {
    {List::Terrains}, {List::Polylines}, {List::Fills}, {List::Tagged, kBuildingKind}};

// Covers the same four cases as the sidewalk: edit, create from a fill, create from a polyline,
// and apply an existing object to a terrain.
constexpr Rule kBuildingRules[] = {
    {"only buildings",
     [](const Selection& s) { return s.K(kBuildingKind) == s.count; },
     [](CommandManager& m, Selection& s) {
       ShellBuildingUi ui;
       return BuildingCls(m, &ui).EditSelected(s.tagged[kBuildingKind]);
     }},
    {"a terrain and a fill",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.F() == 1; },
     [](CommandManager& m, Selection& s) {
       ShellBuildingUi ui;
       return BuildingCls(m, &ui).CreateFromFill(s.fills[0], s.terrains[0]);
     }},
    {"a terrain and a polyline",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.PL() == 1; },
     [](CommandManager& m, Selection& s) {
       ShellBuildingUi ui;
       return BuildingCls(m, &ui).CreateFromPolyline(s.polylines[0], s.terrains[0]);
     }},
    {"a terrain and a building",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.K(kBuildingKind) == 1; },
     [](CommandManager& m, Selection& s) {
       ShellBuildingUi ui;
       return BuildingCls(m, &ui).ApplyToTerrain(s.tagged[kBuildingKind][0], s.terrains[0]);
     }},
};

}  // namespace

const Shape Building{
    [](CommandManager& m) {
      ShellBuildingUi ui;
      BuildingCls(m, &ui).EditDefaultSettings();
      return 0;
    },
    false, kBuildingLists, kBuildingRules};

// --- Spot heights ----------------------------------------------------------------------------------

namespace {

// One dialog serves both marker kinds, and its flags go straight into the tool's array.
class ShellMarkerUi : public MarkerToolUi {
public:
  bool RunMarkerDialog(MarkerSettings& settings, bool mapOffered, bool editMode, bool keepDisplay,
                       uint8_t changed[kMarkerChangeCount]) override {
    MarkerDlg dialog;
    if (!dialog.Run(settings, mapOffered, editMode, keepDisplay))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), changed);
    return true;
  }
};

constexpr int32_t kLevelMarkerKind = MarkerCls::LevelKind;
constexpr int32_t kPointMarkerKind = MarkerCls::PointKind;

// The two marker kinds need an entry each, because one tagged entry reads one kind into its own
// slot.
constexpr SelectionList kSpotHeightLists[] = {
    {List::Terrains}, {List::Tagged, kLevelMarkerKind}, {List::Tagged, kPointMarkerKind}};

constexpr Rule kSpotHeightRules[] = {
    {"only spot heights",
     [](const Selection& s) { return s.K(kLevelMarkerKind) + s.K(kPointMarkerKind) == s.count; },
     [](CommandManager& m, Selection& s) {
       ShellMarkerUi ui;
       // Both kinds go to the tool in one call but in separate lists, so a mixed selection of
       // level and point markers is edited as one.
       return MarkerCls(m, &ui).EditSelected(s.tagged[kLevelMarkerKind], s.tagged[kPointMarkerKind]);
     }},
    {"a terrain",
     [](const Selection& s) { return s.T() == 1 && s.count == 1; },
     [](CommandManager& m, Selection& s) {
       ShellMarkerUi ui;
       return MarkerCls(m, &ui).CreateOnTerrain(s.terrains[0]);
     }},
};

}  // namespace

// Here an empty selection does real work instead of editing defaults: MarkSurveyPoints returns a
// status, and reportDefaults is true so that Run reports it.
const Shape SpotHeights{
    [](CommandManager& m) {
      ShellMarkerUi ui;
      return MarkerCls(m, &ui).MarkSurveyPoints();
    },
    true, kSpotHeightLists, kSpotHeightRules};

// --- Wall ------------------------------------------------------------------------------------------

namespace {

// The delete choice is returned beside the change flags and, like them, only after a confirmed
// dialog.
class ShellWallUi : public WallToolUi {
public:
  bool RunWallDialog(WallSettings& settings, bool editOnly, WallDialogResult& result) override {
    WallDlg dialog;
    if (!dialog.Run(settings, editOnly))
      return false;
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), result.changed);
    result.deletePrimitives = dialog.deletePrimitives != 0;
    return true;
  }
};

constexpr int32_t kWallKind = WallCls::Kind;

constexpr SelectionList kWallLists[] = {{List::Terrains}, {List::Polylines}, {List::Tagged, kWallKind}};

// Walls start from a polyline and a terrain. With a wall, a polyline and a terrain selected the
// count is 3 and no rule holds, so nothing is created or changed.
constexpr Rule kWallRules[] = {
    {"only walls",
     [](const Selection& s) { return s.K(kWallKind) == s.count; },
     [](CommandManager& m, Selection& s) {
       ShellWallUi ui;
       return WallCls(m, &ui).EditSelected(s.tagged[kWallKind]);
     }},
    {"a terrain and a polyline",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.PL() == 1; },
     [](CommandManager& m, Selection& s) {
       ShellWallUi ui;
       return WallCls(m, &ui).CreateFromPolyline(s.polylines[0], s.terrains[0]);
     }},
    {"a terrain and a wall",
     [](const Selection& s) { return s.T() == 1 && s.count == 2 && s.K(kWallKind) == 1; },
     [](CommandManager& m, Selection& s) {
       ShellWallUi ui;
       return WallCls(m, &ui).ApplyToTerrain(s.tagged[kWallKind][0], s.terrains[0]);
     }},
};

}  // namespace

// Follows the silent pattern again: the 0 returned here is dropped by Run.
const Shape Wall{
    [](CommandManager& m) {
      ShellWallUi ui;
      WallCls(m, &ui).EditDefaults();
      return 0;
    },
    false, kWallLists, kWallRules};

}  // namespace ObjectCommand

// The ObjectCommand:: prefix is required in these methods: inside the class a plain Road would
// name the method itself, not the shape.
void CommandManager::Road() { ObjectCommand::Run(*this, ObjectCommand::Road); }
void CommandManager::RoadSection() { ObjectCommand::Run(*this, ObjectCommand::RoadSection); }
void CommandManager::Sidewalk() { ObjectCommand::Run(*this, ObjectCommand::Sidewalk); }
void CommandManager::Plateau() { ObjectCommand::Run(*this, ObjectCommand::Plateau); }
void CommandManager::Basin() { ObjectCommand::Run(*this, ObjectCommand::Basin); }
void CommandManager::Building() { ObjectCommand::Run(*this, ObjectCommand::Building); }
void CommandManager::Wall() { ObjectCommand::Run(*this, ObjectCommand::Wall); }
// The only one of these commands that reports a status when nothing is selected.
void CommandManager::SpotHeights() { ObjectCommand::Run(*this, ObjectCommand::SpotHeights); }
