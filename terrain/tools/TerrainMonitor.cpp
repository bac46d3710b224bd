/*
 * Records one series of host edit notifications and, once it has ended, replays it as a chain of
 * reactions. RecordElement, RecordParent and RecordEditTransform fill the lists and the edit
 * record; ReactToEdit reads them together with lastCode, so they must be complete before it runs,
 * and Reset empties them for another series. ReactToEdit narrows the heads to the add-on's own
 * elements and hands the same list by reference from one reaction to the next. SelfEditFlag and
 * the noted own deletions are shared with code outside the monitor and are cleared when
 * ReactToEdit ends.
 */
#include "terrain/tools/TerrainMonitor.h"

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "host/api/HostOperations.h"
#include "terrain/model/parameters/BaseLP.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/reactions/ResultGroupReaction.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/objects/Roads.h"

TerrainMonitor TheTerrainMonitor;

namespace {

constexpr int16_t kUndoNameList = 32540;
// Elements of such a series no longer exist in the project, so the methods below must not try to
// read them.
constexpr int32_t kDeleted = 5;

// Object tag kinds that keep an object in the recorded series, in the order they are tried.
constexpr int32_t kObjectKinds[] = {6, 7, 8, 9, 10, 12, 15, 5, 11};

// Code 1 while SelfEditFlag is set passes as success without detaching, so elements the add-on
// makes itself keep their links. Code 2 detaches whatever the flag says.
bool DetachOnNewOrCopy(int32_t code, ZR_List<API_Elem_Head>& heads, bool (*detach)(ZR_List<API_Elem_Head>&)) {
  if ((code == 1 && !SelfEditFlag) || code == 2)
    return detach(heads);
  return true;
}

// Whether the element belongs to the add-on in a way the reactions care for.
bool Stays(const API_Element& element) {
  ElementTag tag;
  switch (element.header.typeID) {
    case APIElem::Object:
      // Road sections are recognised without one of the tag kinds below, so they are tested first.
      if (IsRoadSection(element))
        return true;
      for (int32_t kind : kObjectKinds)
        if (tag.ReadFromHead(kind, element.header, true))
          return true;
      return false;
    case APIElem::Mesh:
      return tag.ReadFromHead(4, element.header, true);
    case APIElem::Line:
      return tag.ReadFromHead(2, element.header, true);
    case APIElem::Hotspot:
      return tag.ReadFromHead(1, element.header, true);
    default:
      return false;
  }
}

// Only the head is needed to find the element. The record is emptied first so that nothing of an
// earlier element remains in it.
GSErrCode ReadHead(const API_Elem_Head& head, API_Element& element) {
  element = API_Element{};
  element.header = head;
  return HostElementGet(&element);
}

}  // namespace

bool ContourLinesOnEdit(int32_t code, ZR_List<API_Elem_Head>& heads) {
  return DetachOnNewOrCopy(code, heads, &DetachContourLines);
}
bool BuildingsOnEdit(int32_t code, ZR_List<API_Elem_Head>& heads) {
  return DetachOnNewOrCopy(code, heads, &DetachBuildings);
}
bool BasinsOnEdit(int32_t code, ZR_List<API_Elem_Head>& heads) { return DetachOnNewOrCopy(code, heads, &DetachBasins); }
bool WallsOnEdit(int32_t code, ZR_List<API_Elem_Head>& heads) { return DetachOnNewOrCopy(code, heads, &DetachWalls); }

bool EditReactions::Roads(int32_t code, ZR_List<API_Elem_Head>& heads) { return ResultGroupReaction(6).React(code, heads); }
bool EditReactions::RoadSections(int32_t code, ZR_List<API_Elem_Head>& heads) {
  return RoadCls::ReactToNotification(code, heads);
}
bool EditReactions::Plateaus(int32_t code, ZR_List<API_Elem_Head>& heads) {
  return ResultGroupReaction(7).React(code, heads);
}
bool EditReactions::Sidewalks(int32_t code, ZR_List<API_Elem_Head>& heads) {
  return ResultGroupReaction(11).React(code, heads);
}
bool EditReactions::ContourLines(int32_t code, ZR_List<API_Elem_Head>& heads) { return ContourLinesOnEdit(code, heads); }
bool EditReactions::Buildings(int32_t code, ZR_List<API_Elem_Head>& heads) { return BuildingsOnEdit(code, heads); }
bool EditReactions::Basins(int32_t code, ZR_List<API_Elem_Head>& heads) { return BasinsOnEdit(code, heads); }
bool EditReactions::Walls(int32_t code, ZR_List<API_Elem_Head>& heads) { return WallsOnEdit(code, heads); }
bool EditReactions::RetainingWalls(int32_t code, ZR_List<API_Elem_Head>& heads) {
  return RetainingWallsReactToEdit(code, heads);
}
bool EditReactions::Terrain(int32_t code, ZR_List<API_Elem_Head>& heads, const ParentLookup& parents,
                            TerrainEditState& state) {
  return TerrainEditReaction::React(code, heads, parents, state);
}
void EditReactions::SurveyPoints(int32_t code, ZR_List<API_Elem_Head>& heads, const ParentLookup& parents) {
  HandlePointNotification(code, heads, parents);
}

// Created on first use, because the global monitor's constructor already needs it through Reset.
// Being finished before that constructor ends, it is also destroyed after the monitor.
EditReactions& DefaultEditReactions() {
  static EditReactions reactions;
  return reactions;
}

void TerrainMonitor::Reset() {
  lastCode = -5;
  skirtCorrected = false;
  heads.Clear();
  parents.Clear();
  transform = API_ActTranPars{};
  editRecord = API_EditPars{};
  // A replacement set from outside survives a Reset; the default fills in only where nothing is
  // set.
  if (reactions == nullptr)
    reactions = &DefaultEditReactions();
}

void TerrainMonitor::RecordElement(const API_Elem_Head& head) { heads.Insert(head, -1); }

// The record is inserted even when the host filled in nothing, so each call adds exactly one
// entry.
void TerrainMonitor::RecordParent() {
  API_Element parent{};
  HostNotifyGetParentElement(&parent, nullptr, 0);
  parents.Insert(parent, -1);
}

// Rewrites origin, displacement, axis and ratio as the points a user would have clicked for the
// same edit.
API_EditPars TerrainMonitor::EditRecordOf(const API_ActTranPars& t) {
  using HostOps::FourCC;
  API_EditPars e{};
  e.typeID = FourCC("GENE");
  e.withDelete = 1;
  const API_Coord& o = t.theOrigo;
  // The start point stays at zero, so the end point is the displacement itself.
  if (t.typeID == FourCC("DRAG")) {
    e.typeID = t.typeID;
    e.endC = {t.theDisp.x, t.theDisp.y, t.theDispZ};
  } else if (t.typeID == FourCC("ELEV") || t.typeID == FourCC("VSTR")) {
    e.typeID = t.typeID;
    e.endC.z = t.theDispZ;
    // The host reads an elevation edit's distance from its own field: without it the objects of an
    // elevated terrain would stay behind.
    if (t.typeID == FourCC("ELEV"))
      e.elevation = t.theDispZ;
  } else if (t.typeID == FourCC("MIRR")) {
    e.typeID = t.typeID;
    e.begC = {o.x, o.y, 0.0};
    e.endC = {o.x + t.theAxeVect.x, o.y + t.theAxeVect.y, 0.0};
  } else if (t.typeID == FourCC("ROTZ")) {
    e.typeID = t.typeID;
    e.origC = {o.x, o.y, 0.0};
    e.begC = {o.x + 1.0, o.y, 0.0};
    e.endC = {o.x + t.theCosSin.x, o.y + t.theCosSin.y, 0.0};
  } else if (t.typeID == FourCC("RSIZ")) {
    e.typeID = t.typeID;
    e.begC = {o.x, o.y, 0.0};
    e.endC = {o.x + 1.0, o.y, 0.0};
    e.endC2 = {o.x + t.theRatio, o.y, 0.0};
  } else if (t.typeID == FourCC("STRE")) {
    e.typeID = t.typeID;
    e.begC = {o.x, o.y, 0.0};
    e.endC = {o.x + t.theDisp.x, o.y + t.theDisp.y, 0.0};
  }
  return e;
}

void TerrainMonitor::RecordEditTransform() {
  // Zeroed first, so if the host fills in nothing, the type matches no known edit and the record
  // becomes "GENE".
  transform = API_ActTranPars{};
  HostNotifyGetTransform(&transform);
  editRecord = EditRecordOf(transform);
}

bool TerrainMonitor::FilterRecorded() {
  if (lastCode == kDeleted)
    return true;
  PlanDatabase plan;
  if (!plan.Enter())
    return false;
  ZR_List<API_Element> kept;
  // The index moves on only past a kept head, because a deletion brings the next head to the same
  // place.
  for (int32_t i = 0; i < heads.GetCount();) {
    API_Element element;
    if (ReadHead(heads[i], element) != NoError)
      return false;
    if (Stays(element)) {
      kept.Insert(element, -1);
      ++i;
    } else {
      heads.Delete(i);
    }
  }
  // Replaced by the heads just read from the project, so the reactions see the present state and
  // not the one at notification time.
  heads.Clear();
  for (int32_t i = 0; i < kept.GetCount(); ++i)
    heads.Insert(kept[i].header, -1);
  return true;
}

// The answer true with an empty list is normal for a deletion; false means that the plan or an
// element could not be read.
bool TerrainMonitor::CollectRetainingWalls(ZR_List<API_Elem_Head>& walls) {
  walls.Clear();
  if (lastCode == kDeleted)
    return true;
  PlanDatabase plan;
  if (!plan.Enter())
    return false;
  for (int32_t i = 0; i < heads.GetCount(); ++i) {
    API_Element element;
    if (ReadHead(heads[i], element) != NoError)
      return false;
    ElementTag tag;
    if (element.header.typeID == APIElem::Object && tag.ReadFromHead(15, element.header, true))
      walls.Insert(element.header, -1);
  }
  return true;
}

// Reads the terrains from heads, so after FilterRecorded only tagged meshes count. What stays in
// walls decides on the message at the end of ReactToEdit.
void TerrainMonitor::DropWallsOfEditedTerrains(ZR_List<API_Elem_Head>& walls) {
  ZR_List<API_Elem_Head> terrains;
  for (int32_t i = 0; i < heads.GetCount(); ++i)
    if (heads[i].typeID == APIElem::Mesh)
      terrains.Insert(heads[i], -1);
  if (walls.GetCount() == 0 || terrains.GetCount() == 0)
    return;
  for (int32_t i = 0; i < walls.GetCount();) {
    API_Element wall;
    API_Guid terrain{};
    BaseIDLP parameters(15);
    bool edited = false;
    // A wall whose record or terrain link cannot be read counts as not edited and stays in the
    // list.
    if (ReadHead(walls[i], wall) == NoError && parameters.LoadLinkedTerrain(15, wall, &terrain, true))
      for (int32_t t = 0; t < terrains.GetCount() && !edited; ++t)
        edited = ZR_GuidsEqual(terrain, terrains[t].guid);
    if (edited)
      walls.Delete(i);
    else
      ++i;
  }
}

void TerrainMonitor::ReactToEdit() {
  // Nothing but deletions a command of the add-on made itself, having dealt with what hung on them (a
  // released terrain's slab): reacting would take the released terrain's objects for orphans and delete
  // them in a step of its own, which the user's one undo would not bring back.
  if (lastCode == kDeleted && OnlyOwnDeletions(heads)) {
    // Cleared on this early way out too, or the flag would make the next user edit look like the
    // add-on's own.
    SelfEditFlag = false;
    ForgetOwnDeletions();
    return;
  }
  ZR_BeginUndoCommand(static_cast<int16_t>(kUndoNameList + ZR_LanguageOffset), 2, nullptr, false);
  ZR_List<API_Elem_Head> walls;
  if (CollectRetainingWalls(walls) && FilterRecorded()) {
    DropWallsOfEditedTerrains(walls);
    const int32_t code = lastCode;
    EditReactions& r = *reactions;
    const ParentLookup lookup(parents);
    // The terrain reaction works on this copy; its skirt result is brought back below even when
    // the reaction fails, so the correction is still reported.
    TerrainEditState terrainState{skirtCorrected, editRecord};
    // The chain stops at the first false, so a later kind may rely on the earlier ones having
    // succeeded. The terrain comes after all of them.
    const bool upToTerrain = r.Roads(code, heads) && r.RoadSections(code, heads) && r.Plateaus(code, heads) &&
                             r.Sidewalks(code, heads) && r.ContourLines(code, heads) && r.Buildings(code, heads) &&
                             r.Basins(code, heads) && r.Walls(code, heads) && r.RetainingWalls(code, heads);
    if (upToTerrain) {
      const bool terrainAnswer = r.Terrain(code, heads, lookup, terrainState);
      skirtCorrected = terrainState.skirtCorrected;
      if (terrainAnswer)
        r.SurveyPoints(code, heads, lookup);
    }
  }
  SelfEditFlag = false;
  ForgetOwnDeletions();
  ZR_EndUndoCommand();
  // Reported after the undo step is closed. The skirt message takes precedence, so one edit gives
  // at most one of the two.
  if (skirtCorrected)
    ReportCommandError(30, -1);
  else if (walls.GetCount() > 0 &&
           !(lastCode == 4 && editRecord.typeID == HostOps::FourCC("STRE")))
    ReportCommandError(53, -1);
}
