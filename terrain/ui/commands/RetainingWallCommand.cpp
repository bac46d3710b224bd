// The Retaining wall command of the palette: walls made, attached and edited, and the obstacles of
// plateaus and roads added and removed.
#include <algorithm>

#include "terrain/tools/objects/RetainingWalls.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/ui/commands/ObjectCommands.h"
#include "terrain/ui/dialogs/objects/ObstacleDlg.h"

namespace ObjectCommand {

namespace {

// Lends the retaining wall tool its settings dialog, so the tool works through ObstacleToolUi and
// never names the dialog class.
class ShellObstacleUi : public ObstacleToolUi {
public:
  bool RunObstacleDialog(ObstacleSettings& settings, bool fixed, bool editOnly, ObstacleDialogResult& result) override {
    ObstacleDlg dialog;
    // A dialog that is not accepted returns here, before result is written, so the caller must not
    // read result after false.
    if (!dialog.Run(settings, fixed, editOnly))
      return false;
    // The length comes from dialog.changed, so result.changed must have room for at least as many
    // entries.
    std::copy(std::begin(dialog.changed), std::end(dialog.changed), result.changed);
    result.thickness = dialog.thickness;
    result.deletePrimitives = dialog.deletePrimitives != 0;
    return true;
  }
};

constexpr int32_t kWallKind = ObstacleCls::Kind;
constexpr int32_t kPlateauKind = 7;
constexpr int32_t kRoadKind = 6;

// Each list a rule below asks about must be named here; a list left out stays empty, and its rule
// would never hold.
constexpr SelectionList kRetainingWallLists[] = {
    {List::Terrains}, {List::Tagged, kPlateauKind}, {List::Tagged, kRoadKind}, {List::Tagged, kWallKind}, {List::Polylines}};

// Builds a fresh tool for one operation and passes its status on. The ui is declared first because
// the tool keeps its address and must be destroyed before it.
template <typename Act>
int32_t WithTool(CommandManager& m, Act act) {
  ShellObstacleUi ui;
  ObstacleCls tool(m, &ui);
  return act(tool);
}

// The comparisons with count reject selections holding anything extra: a polyline, a plateau and a
// fill give PL 1, K(7) 1 but count 3, so no rule holds and the status is 52.
constexpr Rule kRetainingWallRules[] = {
    {"only retaining walls",
     [](const Selection& s) { return s.K(kWallKind) == s.count; },
     [](CommandManager& m, Selection& s) {
       return WithTool(m, [&](ObstacleCls& t) { return t.EditSelected(s.tagged[kWallKind]); });
     }},
    {"a terrain and a retaining wall",
     [](const Selection& s) { return s.T() == 1 && s.K(kWallKind) == 1 && s.count == 2; },
     [](CommandManager& m, Selection& s) {
       // Taking element 0 of both lists relies on the condition above, which guarantees one wall
       // and one terrain.
       return WithTool(m, [&](ObstacleCls& t) { return t.AttachToTerrain(s.tagged[kWallKind][0], s.terrains[0]); });
     }},
    {"a polyline and a terrain",
     [](const Selection& s) { return s.PL() == 1 && s.count == 2 && s.T() == 1; },
     [](CommandManager& m, Selection& s) {
       return WithTool(m, [&](ObstacleCls& t) { return t.CreateOnTerrain(s.polylines[0], s.terrains[0]); });
     }},
    {"a polyline and a plateau",
     [](const Selection& s) { return s.PL() == 1 && s.count == 2 && s.K(kPlateauKind) == 1; },
     [](CommandManager& m, Selection& s) {
       return WithTool(
           m, [&](ObstacleCls& t) { return t.AddObstacle(s.polylines[0], s.tagged[kPlateauKind][0], kPlateauKind); });
     }},
    {"a polyline and a road",
     [](const Selection& s) { return s.PL() == 1 && s.count == 2 && s.K(kRoadKind) == 1; },
     [](CommandManager& m, Selection& s) {
       return WithTool(m,
                       [&](ObstacleCls& t) { return t.AddObstacle(s.polylines[0], s.tagged[kRoadKind][0], kRoadKind); });
     }},
    {"a plateau alone",
     [](const Selection& s) { return s.PL() == 0 && s.count == 1 && s.K(kPlateauKind) == 1; },
     [](CommandManager& m, Selection& s) {
       // Without a polyline there is no obstacle to add, so a plateau on its own means removal.
       return WithTool(m, [&](ObstacleCls& t) { return t.RemoveObstacle(s.tagged[kPlateauKind][0], kPlateauKind); });
     }},
    {"a road alone",
     [](const Selection& s) { return s.PL() == 0 && s.count == 1 && s.K(kRoadKind) == 1; },
     [](CommandManager& m, Selection& s) {
       return WithTool(m, [&](ObstacleCls& t) { return t.RemoveObstacle(s.tagged[kRoadKind][0], kRoadKind); });
     }},
};

}  // namespace

// The 0 only satisfies the signature; with reportDefaults false it is not reported.
const Shape RetainingWall{
    [](CommandManager& m) { return WithTool(m, [](ObstacleCls& t) { t.EditDefaultSettings(); return 0; }); },
    false, kRetainingWallLists, kRetainingWallRules};

}  // namespace ObjectCommand

// The table needs its namespace, since inside this method the plain name means the method itself.
void CommandManager::RetainingWall() { ObjectCommand::Run(*this, ObjectCommand::RetainingWall); }
