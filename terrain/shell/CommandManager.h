#pragma once
// The command manager: the one object whose methods are the toolbox palette's commands. It holds the
// current settings of every tool (its CommandSettings part), the status fields of the running command,
// and the operations several commands and tools share: the selection filtered by element tag, the
// observation of the add-on's elements, the companion slabs, the import file choice and the project
// events.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/files/ZR_Location.h"
#include "host/api/APIElements.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/parameters/ParamClasses.h"

// An element with the tag kind it carries.
struct ElemData {
  API_Element element;
  int32_t kind;
};

// The import record of the point-file commands: text (TXT) or DXF mode and the file chosen.
struct ImportFileChoice {
  bool textMode = true;
  ZR_Location location;
};

class CommandManager : public CommandSettings {
public:
  CommandManager() = default;
  virtual ~CommandManager() = default;

  // --- Palette commands. Those whose tools come later change nothing yet. ---
  virtual void About();           // item 1
  virtual void TextPointFile();   // item 2, push-menu entry 1
  virtual void ImportDxf();       // 3
  virtual void Point();           // 4: points by clicks, or the selected points edited
  virtual void Outline();         // 6: a new outline drawn, one edited, or one made from a fill
  virtual void ContourLines();    // 7
  virtual void Terrain();         // 8
  virtual void ShowDepth();       // 9
  virtual void Plateau();         // 10
  virtual void Sidewalk();        // 11
  virtual void Road();            // 12
  virtual void RoadSection();     // 13
  virtual void Basin();           // 15
  virtual void Building();        // 16
  virtual void Wall();            // 18
  virtual void RetainingWall();   // 19
  virtual void Calculate();       // 20
  virtual void UnlinkFromTerrain();  // 21
  virtual void ShowHideLayers();  // 22
  virtual void EditCoordinates(); // 23
  virtual void UpdateData();      // 24
  virtual void SpotHeights();     // 25
  virtual void DefaultSettings(); // 28: the plan in front (else status 42), then dialog 32521
  virtual void Help();            // 29

  // The buttons of dialog 32521: every record stored as the defaults of the next start (the preferences
  // file), or every record replaced by the stored defaults.
  virtual void CaptureDefaultSettings();
  virtual void RestoreDefaultSettings();

  // Appends the selected elements of the type whose tag is of the kind, in selection order; the list is
  // never cleared here. False when the selection cannot be read.
  bool CollectSelectedTagged(int32_t kind, int32_t type, bool onlyEditable, bool switchDatabase,
                             ZR_List<API_Element>& out, bool clearFirst);
  bool CollectSelectedTaggedElemData(int32_t kind, int32_t type, bool onlyEditable, bool switchDatabase,
                                     ZR_List<ElemData>& out, bool clearFirst);
  bool CollectTaggedElements(int32_t kind, int32_t type, bool switchDatabase, ZR_List<API_Element>& out);
  bool CollectTaggedElemData(int32_t kind, int32_t type, bool switchDatabase, ZR_List<ElemData>& out);

  // Observes every element of the add-on (layer 2 shown meanwhile), then refreshes the companion slabs.
  virtual void ObserveOwnElements();
  // Fits every "GD30 Slab" slab to its linked mesh inside one undoable step.
  GSErrCode RefreshCompanionSlabs();
  // Whether every library part the add-on places is loaded; shows nothing.
  virtual bool CheckLibraryParts();
  // The open-file dialog for a point file of the record's mode; true with cancelled set when the user
  // cancelled, else whether the chosen file has the mode's extension.
  bool ChooseImportFile(ImportFileChoice& choice, bool& cancelled);

  int32_t selectionCount = 0;
  int32_t linkedObjectCount = 0;
};

// The command manager the palette and the project events reach; tests put a recording one in place.
CommandManager& TheCommandManager();
void SetCommandManager(CommandManager* manager);  // null: the add-on's own

// The status of the last command (0 success; n shows message n of the error list).
extern int32_t TerrainLastStatus;
// The end of every palette command: the status is kept and shown (0 shows nothing).
void FinishTerrainCommand(int32_t status);
// Set by a save in the older form, cleared by the next pre-save event: until then every save refreshes
// the contour parts' names.
extern bool TerrainPendingSave;

// Whether some contour-line object names the terrain as its terrain.
bool TerrainHasContourObject(const API_Elem_Head& terrain);
// The terrain's contour-line object placed again with the previous object's settings (the defaults
// when it has none), carrying the volumes when given, else the previous object's. False when the new
// object could not be made or could not take the previous one's place (the previous one then stays).
bool ContourLinesRebuildForTerrain(const API_Elem_Head& terrain, const ZR_List<CalculationVolume>* volumes = nullptr);
// The upgrade of the project's references (project event 256), every terrain's contour-line object placed
// again at its end.
void RelinkUpgrade();
// After the language dialog: the localisation part's "language" default follows a changed language
// (offset + 1) and the host rebuilds.
void UpdateLocalizatorLanguage(int16_t previousOffset);
// The project-event handler; always 0.
GSErrCode TerrainHandleProjectEvent(int32_t event);
