#pragma once
// The shape every palette command for the objects standing on a terrain shares: nothing selected runs
// the tool's defaults; otherwise the selection is read into lists (terrains, fills, polylines, tagged
// objects of a kind) and the first rule of the command's table whose condition holds runs; no rule
// holding gives 52. A command is one table: its lists, its rules and its defaults operation.
#include <cstdint>
#include <span>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"

class CommandManager;

namespace ObjectCommand {

// The lists a command reads from the selection, in its order.
enum class List : uint8_t {
  Terrains,   // T: meshes tagged as terrains (kind 4)
  Fills,      // F
  Polylines,  // PL
  Tagged,     // K(kind): objects tagged with the kind
  Sections,   // O: objects that are road longitudinal sections
};
// One list a command reads: what the list holds, and for tagged objects their tag kind.
struct SelectionList {
  List list;
  int32_t kind = 0;
};

constexpr int32_t kKinds = 18;

// The selection as the rules see it.
struct Selection {
  int32_t count = 0;  // sel
  ZR_List<API_Element> terrains;
  ZR_List<API_Element> fills;
  ZR_List<API_Element> polylines;
  ZR_List<API_Element> tagged[kKinds];
  ZR_List<API_Element> sections;

  int32_t T() const { return terrains.GetCount(); }
  int32_t F() const { return fills.GetCount(); }
  int32_t PL() const { return polylines.GetCount(); }
  int32_t K(int32_t kind) const { return tagged[kind].GetCount(); }
  int32_t O() const { return sections.GetCount(); }
};

struct Rule {
  const char* name;  // the condition, as a reader of the table would say it
  bool (*holds)(const Selection&);
  int32_t (*run)(CommandManager&, Selection&);  // the status
};

struct Shape {
  // With nothing selected; answers a status, reported only when reportDefaults is set.
  int32_t (*defaults)(CommandManager&);
  bool reportDefaults;
  std::span<const SelectionList> lists;
  std::span<const Rule> rules;
};

// Reads the selection into the lists the shape names; false when the selection cannot be read.
bool ReadSelection(CommandManager& manager, std::span<const SelectionList> lists, Selection& selection);
// The status of the first rule that holds; 52 when none does.
int32_t RunRules(CommandManager& manager, std::span<const Rule> rules, Selection& selection);
// The whole command: selection count (negative: 10), defaults, lists (unreadable: 10), rules; the
// status is kept and reported.
void Run(CommandManager& manager, const Shape& shape);

// The commands' tables.
extern const Shape Plateau;
extern const Shape Building;
extern const Shape Basin;
extern const Shape Road;
extern const Shape Sidewalk;
extern const Shape RoadSection;
extern const Shape SpotHeights;
extern const Shape Wall;
extern const Shape DataUpdate;
extern const Shape RetainingWall;

}  // namespace ObjectCommand
