#pragma once
// The terrain monitor: keeps the add-on's objects following the terrain while the user edits the project
// with the host's own tools. The host reports a user's edit as a series of element notifications (-1
// opens it, one notification per element, -2 closes it); the monitor records the series and, when it
// closes, hands the recorded elements to every dependent kind of object in a fixed order inside one
// undoable step, stopping at the first reaction that fails.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "host/api/APISelection.h"
#include "terrain/model/reactions/TerrainReactions.h"

// The dependent kinds in the order the monitor calls them. The default calls the tools' reactions;
// tests put a recording double in its place.
class EditReactions {
public:
  virtual ~EditReactions() = default;
  virtual bool Roads(int32_t code, ZR_List<API_Elem_Head>& heads);
  virtual bool RoadSections(int32_t code, ZR_List<API_Elem_Head>& heads);
  virtual bool Plateaus(int32_t code, ZR_List<API_Elem_Head>& heads);
  virtual bool Sidewalks(int32_t code, ZR_List<API_Elem_Head>& heads);
  virtual bool ContourLines(int32_t code, ZR_List<API_Elem_Head>& heads);
  virtual bool Buildings(int32_t code, ZR_List<API_Elem_Head>& heads);
  virtual bool Basins(int32_t code, ZR_List<API_Elem_Head>& heads);
  virtual bool Walls(int32_t code, ZR_List<API_Elem_Head>& heads);
  virtual bool RetainingWalls(int32_t code, ZR_List<API_Elem_Head>& heads);
  virtual bool Terrain(int32_t code, ZR_List<API_Elem_Head>& heads, const ParentLookup& parents,
                       TerrainEditState& state);
  virtual void SurveyPoints(int32_t code, ZR_List<API_Elem_Head>& heads, const ParentLookup& parents);
};

// Code 1 while SelfEditFlag is clear, and code 2: the detaching of copies; every other case true.
bool ContourLinesOnEdit(int32_t code, ZR_List<API_Elem_Head>& heads);
bool BuildingsOnEdit(int32_t code, ZR_List<API_Elem_Head>& heads);
bool BasinsOnEdit(int32_t code, ZR_List<API_Elem_Head>& heads);

class TerrainMonitor {
public:
  TerrainMonitor() { Reset(); }
  ~TerrainMonitor() { Reset(); }
  TerrainMonitor(const TerrainMonitor&) = delete;
  TerrainMonitor& operator=(const TerrainMonitor&) = delete;

  // lastCode -5, no skirt correction, both lists emptied, transformation and edit record zeroed.
  void Reset();
  void RecordElement(const API_Elem_Head& head);
  // The element before the change, as the host gives it (its answer is not tested).
  void RecordParent();
  // The host's transformation of the edit, and the element-edit record built from it.
  void RecordEditTransform();
  // The reaction to the end of a series; none to a series of the add-on's own deletions alone
  // (NoteOwnDeletion).
  void ReactToEdit();
  // Keeps the heads of the add-on's own elements, refreshed from the project; untouched for deletions.
  bool FilterRecorded();
  bool CollectRetainingWalls(ZR_List<API_Elem_Head>& walls);
  // Removes the walls whose terrain was recorded in this series too.
  void DropWallsOfEditedTerrains(ZR_List<API_Elem_Head>& walls);

  // The element-edit record for a transformation record (the edit codes the monitor knows; any other
  // gives "GENE").
  static API_EditPars EditRecordOf(const API_ActTranPars& transform);

  int32_t lastCode = -5;
  ZR_List<API_Elem_Head> heads;
  ZR_List<API_Element> parents;
  bool skirtCorrected = false;
  API_ActTranPars transform{};
  API_EditPars editRecord{};
  // Where the series goes; never null.
  EditReactions* reactions = nullptr;
};

extern TerrainMonitor TheTerrainMonitor;
// The tools' reactions, which the monitor uses unless a test replaced them.
EditReactions& DefaultEditReactions();
