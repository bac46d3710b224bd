#pragma once
// How each object tool edits its selected objects' settings: where its dialog keeps the items that are
// fields of the object's own record, and how those fields are written; and how it places an object on a
// terrain again. The steps themselves are ToolSteps::EditSettingsInPlan, ToolSteps::WriteChangedItems,
// ToolSteps::ReadFirstSettings, ToolSteps::ReapplyResultObject and ToolSteps::ReapplyLinkedObject.
//
// A result group's members (roads, sidewalks, plateaus) keep their own value of every field the user
// left alone; the objects linked to a terrain (basins, buildings, walls, retaining walls) take all the
// fields on a copy and rely on the mask.
#include "terrain/tools/ToolSteps.h"
#include "terrain/tools/objects/Basins.h"
#include "terrain/tools/objects/Buildings.h"
#include "terrain/tools/objects/Plateaus.h"
#include "terrain/tools/objects/Roads.h"
#include "terrain/tools/objects/Sidewalks.h"
#include "terrain/tools/objects/Walls.h"

namespace ToolSteps {

// The status an edit answers when the settings cannot be read or applied.
constexpr int32_t kEditFailed = 43;

// Fields: failed, rebuild when unread, deselect before the plan, rebuild when the apply failed.
constexpr PlanEditRow kResultEdit{kEditFailed, true, true, true};
constexpr PlanEditRow kSectionEdit{kEditFailed, false, true, true};
constexpr PlanEditRow kLinkedEdit{kEditFailed, false, false, false};

// Items: layer, listing ID, pen, line type; then the write, deselect first, result group kind.
constexpr ChangedItemsRow kRoadItems{{0, 5, 12, -1}, RecordWrite::ChangedOnly, true, RoadCls::Kind};
constexpr ChangedItemsRow kSideWalkItems{{0, 1, 9, -1}, RecordWrite::ChangedOnly, true, SideWalkCls::Kind};
constexpr ChangedItemsRow kPlateauItems{{2, 5, 13, -1}, RecordWrite::ChangedOnly, true, DiggingCls::Kind};
constexpr ChangedItemsRow kSectionItems{{0, -1, -1, -1}, RecordWrite::ChangedOnly, true, -1};
constexpr ChangedItemsRow kBasinItems{{8, 9, -1, 3}, RecordWrite::AllOnCopy, true, -1};
constexpr ChangedItemsRow kBuildingItems{{9, 10, -1, -1}, RecordWrite::AllOnCopy, true, -1};
constexpr ChangedItemsRow kWallItems{{8, 9, -1, -1}, RecordWrite::AllOnCopy, false, -1};
constexpr ChangedItemsRow kObstacleItems{{11, 10, 3, -1}, RecordWrite::AllOnCopy, false, -1};

// Placing again: the tag kind, the record's fields (those of the edit), the terrain's story made current.
constexpr ReapplyRow kRoadReapply{RoadCls::Kind, kRoadItems.items, false};
constexpr ReapplyRow kSideWalkReapply{SideWalkCls::Kind, kSideWalkItems.items, false};
constexpr ReapplyRow kPlateauReapply{DiggingCls::Kind, kPlateauItems.items, false};
constexpr ReapplyRow kBasinReapply{BasinCls::Kind, kBasinItems.items, true};
constexpr ReapplyRow kBuildingReapply{BuildingCls::Kind, kBuildingItems.items, false};
constexpr ReapplyRow kWallReapply{WallCls::Kind, kWallItems.items, false};

}  // namespace ToolSteps
