/*
 * Holds the command manager's general half: the active instance, simple palette commands, the
 * collecting of tagged elements, and the reactions to project events. Most element work goes
 * through ForEachElement, which walks the host's elements of one type, and HasTag, which decides
 * by the add-on's own tag whether an element belongs to it. Commands leave their outcome in
 * TerrainLastStatus, mostly through FinishTerrainCommand. Work started by a project event has no
 * palette command around it, so the changes made there are bracketed by BeginExternalCommand and
 * ZR_EndUndoCommand.
 */
#include "terrain/shell/CommandManager.h"

#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/api/HostOperations.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/reactions/ObjectRelinking.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/ContourLines.h"
#include "terrain/ui/dialogs/terrain/DefaultSettingsDlg.h"
#include "terrain/shell/TerrainPalette.h"
#include "terrain/shell/TerrainTexts.h"

int32_t TerrainLastStatus = 0;

// Stores the status before reporting it. Status 0 takes the same path, so commands can end with
// this call whether they succeeded, were cancelled or failed.
void FinishTerrainCommand(int32_t status) {
  TerrainLastStatus = status;
  ReportCommandError(status, -1);
}
// Set by project event 512 after the downgrade relinking, read by event 16 and cleared by event 8.
bool TerrainPendingSave = false;

namespace {

CommandManager ownManager;
// Never null: SetCommandManager puts ownManager back when it is given null, so TheCommandManager
// can dereference it unchecked. A manager set from outside is not owned here and must outlive its
// use.
CommandManager* activeManager = &ownManager;

constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kUnknownDocument = 163;  // entry of the dialog text list: "unknown document!"

// Object tag kinds the observers attach to, in the order they are tried.
constexpr int32_t kObservedObjectKinds[] = {6, 7, 5, 8, 10, 9, 11, 13, 14, 15, 12};

// The parts the add-on places or reads; the commands report their own statuses when one is missing.
constexpr const char* kLibraryParts[] = {
    "GD3_CONTOURLINES", "GD3_PAINTER", "GD3_ROAD", "GD3_PLATEAU", "GD3_SLOPED_PLATEAU", "GD3_SIDEWALK",
    "GD3_BUILDING", "GD3_WALL", "GD3_BASIN", "GD3_RETAINING_WALL", "GD3_LEVEL_MARKER", "GD3_POINT_MARKER",
    "GD3_PREFS", "GD3_Localizator", "GD3_RANDOM_ROCK", "QJ_TREE"};

// A filter call that fails counts as not passing, whatever it left in the flag.
bool Passes(int32_t type, int32_t index) {
  bool passes = false;
  return HostElementFilter(type, index, 0, 0, &passes) == NoError && passes;
}

// Calls visit(element) for every element of the type that passes the host's filter and reads.
template <typename Visit>
void ForEachElement(int32_t type, Visit visit) {
  // The count is read once, so elements that a visit adds do not lengthen the walk. Host indices
  // start at 1, hence the loop from 1 to count inclusive.
  int32_t count = 0;
  if (HostElementGetCount(type, &count) != NoError)
    return;
  for (int32_t index = 1; index <= count; ++index) {
    API_Element element{};
    if (Passes(type, index) && ZR_GetElementByIndex(&element, type, index) == NoError)
      visit(element);
  }
}

// The tag read here is thrown away; callers that need its contents must read it themselves.
bool HasTag(int32_t kind, const API_Element& element) {
  ElementTag tag;
  return tag.ReadFromHead(kind, element.header);
}

// Companion slabs are known by their id text, compared exactly and with case, not by an
// ElementTag. A slab whose id text is changed is no longer found by the observer or the refresh.
bool IsCompanionSlab(const API_Element& slab) { return std::strcmp(slab.slab.idText, kTerrainSlabText) == 0; }

// Every call needs a matching ZR_EndUndoCommand. The undo name is taken from the list of the
// current language.
void BeginExternalCommand() {
  ZR_BeginUndoCommand(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2, nullptr, false);
}

}  // namespace

CommandManager& TheCommandManager() { return *activeManager; }
void SetCommandManager(CommandManager* manager) { activeManager = manager != nullptr ? manager : &ownManager; }

// --- Palette commands -----------------------------------------------------------------------------------

void CommandManager::About() { TerrainShowAbout(); }

void CommandManager::ShowHideLayers() {
  TerrainLastStatus = 0;
  LayerState state;
  // The present state is read first, since it decides which way the toggle goes.
  TheAddonLayers.GetState(3, state);
  LayerState previous;
  // Hidden operators are shown and unlocked; shown ones are hidden (flag 4 set with them).
  if (state.hidden)
    TheAddonLayers.ChangeState(previous, 3, false, false, false);
  else
    TheAddonLayers.ChangeState(previous, 3, true, false, true);
  // Only a 3D window in front is rebuilt; with another window in front the command ends after the
  // layer change.
  if (ZR_Is3DWindowFront())
    ZR_Rebuild(1);
}

void CommandManager::Help() {
  TerrainLastStatus = 0;
  ZR_Location manual = ZR_GetAddOnLocation(false);
  manual.SetFileName(TerrainManualName);
  // The alert below appears only when the manual could not be opened.
  if (ZR_OpenDocument(manual))
    return;
  const ZR_String message = ZR_BuildMessage(TerrainText(TerrainDialogTexts, kUnknownDocument).GetText(), true, ": ", true);
  ZR_Alert(-1, "", message.GetText(), "");
}

void CommandManager::DefaultSettings() {
  TerrainLastStatus = 0;
  // Without the plan window no dialog is opened, and the command ends with status 42.
  if (!ActivatePlanWindow(true)) {
    TerrainLastStatus = kStatusDatabase;
    ReportCommandError(TerrainLastStatus, -1);
    return;
  }
  DefaultSettingsDlg dialog;
  dialog.Run();
}

void CommandManager::CaptureDefaultSettings() { SavePreferences(); }
void CommandManager::RestoreDefaultSettings() { LoadPreferences(); }

// --- Collections ----------------------------------------------------------------------------------------

bool CommandManager::CollectSelectedTagged(int32_t kind, int32_t type, bool onlyEditable, bool switchDatabase,
                                           ZR_List<API_Element>& out, bool clearFirst) {
  // The selection is read by element type into a local list and then narrowed by tag. When the
  // read fails, out has not been touched. True means only that the read worked: a selection
  // without a matching element also returns true, so callers must look at the count.
  ZR_List<API_Element> selected;
  if (!ZR_ReadSelectedElements(selected, clearFirst, type, onlyEditable, switchDatabase, 0))
    return false;
  for (int32_t i = 0; i < selected.GetCount(); ++i)
    if (HasTag(kind, selected[i]))
      out.Insert(selected[i], -1);
  return true;
}

bool CommandManager::CollectSelectedTaggedElemData(int32_t kind, int32_t type, bool onlyEditable, bool switchDatabase,
                                                   ZR_List<ElemData>& out, bool clearFirst) {
  ZR_List<API_Element> tagged;
  if (!CollectSelectedTagged(kind, type, onlyEditable, switchDatabase, tagged, clearFirst))
    return false;
  for (int32_t i = 0; i < tagged.GetCount(); ++i)
    out.Insert(ElemData{tagged[i], kind}, -1);
  return true;
}

bool CommandManager::CollectTaggedElements(int32_t kind, int32_t type, bool switchDatabase, ZR_List<API_Element>& out) {
  // The leading :: is needed: without it the name would resolve to this member and the call would
  // recurse without end.
  return ::CollectTaggedElements(kind, type, switchDatabase, out);
}

bool CommandManager::CollectTaggedElemData(int32_t kind, int32_t type, bool switchDatabase, ZR_List<ElemData>& out) {
  // Collected into a local list first, so a failure leaves out unchanged; each element is then
  // stored with the kind it was found by.
  ZR_List<API_Element> tagged;
  if (!::CollectTaggedElements(kind, type, switchDatabase, tagged))
    return false;
  for (int32_t i = 0; i < tagged.GetCount(); ++i)
    out.Insert(ElemData{tagged[i], kind}, -1);
  return true;
}

// --- Observation, slabs, library parts, files -----------------------------------------------------------

void CommandManager::ObserveOwnElements() {
  LayerState previous;
  // The state of the layers is saved here and put back by SetState at the end. The slab refresh
  // also runs before that, so it sees the same layer state as the walks.
  TheAddonLayers.ChangeState(previous, 2);
  auto observe = [](const API_Element& element) { HostElementObserve(&element.header, 0); };
  ForEachElement(APIElem::Hotspot, [&](const API_Element& e) { if (HasTag(1, e)) observe(e); });
  ForEachElement(APIElem::Line, [&](const API_Element& e) { if (HasTag(2, e)) observe(e); });
  ForEachElement(APIElem::Mesh, [&](const API_Element& e) { if (HasTag(4, e)) observe(e); });
  ForEachElement(APIElem::Object, [&](const API_Element& e) {
    for (int32_t kind : kObservedObjectKinds)
      if (HasTag(kind, e)) {
        observe(e);
        // Leaves only this visit and goes on to the next object; an object is thus observed once,
        // under the first kind that matches.
        return;
      }
  });
  ForEachElement(APIElem::Slab, [&](const API_Element& e) { if (IsCompanionSlab(e)) observe(e); });
  RefreshCompanionSlabs();
  TheAddonLayers.SetState(2, previous);
}

// Refits the companion slab of each terrain. It opens its own undo step, and ObserveOwnElements
// calls it without opening one. A slab without a linked mesh is left as it is.
GSErrCode CommandManager::RefreshCompanionSlabs() {
  BeginExternalCommand();
  ForEachElement(APIElem::Slab, [](const API_Element& slab) {
    if (!IsCompanionSlab(slab))
      return;
    API_Element mesh{};
    if (FindLinkedMesh(slab.header, mesh) && mesh.header.typeID == APIElem::Mesh)
      FitTerrainSlab(mesh.header, true, true);
  });
  ZR_EndUndoCommand();
  return NoError;
}

bool CommandManager::CheckLibraryParts() {
  bool all = true;
  // The lookup stands to the left of && so that it runs for every part, even after one was
  // missing; swapping the operands would stop the lookups at the first gap.
  for (const char* name : kLibraryParts)
    all = ZR_FindLibPart(name, ZR_LibPartTypeObject) > 0 && all;
  return all;
}

// Has three outcomes: true with cancelled set when no file was chosen, true without it when the
// extension fits, and false when it does not. Callers must therefore test cancelled before the
// result. A chosen file is stored in choice even when its extension is wrong.
bool CommandManager::ChooseImportFile(ImportFileChoice& choice, bool& cancelled) {
  cancelled = false;
  const char* extension = choice.textMode ? "TXT" : "DXF";
  ZR_Location chosen;
  if (!ZR_GetOpenFile(chosen, TerrainText(TerrainDialogTexts, 2).GetText(), choice.textMode ? "Text Files" : "DXF Files",
                      extension, HostOps::FourCC("TEXT"), &choice.location)) {
    cancelled = true;
    return true;
  }
  choice.location = chosen;
  // The name is kept in a variable because dot points into its text. The last dot counts and case
  // does not: in text mode "a.dxf.TXT" fits, while "points" without a dot is refused.
  const ZR_String name = chosen.GetFileName();
  const char* dot = std::strrchr(name.GetText(), '.');
  return dot != nullptr && strcasecmp(dot + 1, extension) == 0;
}

// --- Shared operations ----------------------------------------------------------------------------------

bool TerrainHasContourObject(const API_Elem_Head& terrain) {
  // False has several causes: the plan could not be entered, the terrain has no tag of kind 4, or
  // no object refers to it.
  PlanDatabase plan;
  if (!plan.Enter())
    return false;
  ElementTag terrainTag;
  if (!terrainTag.ReadFromHead(4, terrain))
    return false;
  const ZR_String identity = terrainTag.terrainId;
  bool found = false;
  ForEachElement(APIElem::Object, [&](const API_Element& object) {
    ElementTag tag;
    // ForEachElement cannot be stopped early, so the found flag skips the tag reading for the
    // remaining objects.
    if (!found && tag.ReadFromHead(5, object.header) && std::strcmp(tag.terrainIdRef.GetText(), identity.GetText()) == 0)
      found = true;
  });
  return found;
}

bool ContourLinesRebuildForTerrain(const API_Elem_Head& terrain, const ZR_List<CalculationVolume>* volumes) {
  PlanDatabase plan;
  if (!plan.Enter())
    return false;
  API_Element mesh{};
  mesh.header = terrain;
  // Only the head was handed in, so the whole mesh is fetched by its guid before the tool gets it.
  if (ZR_GetElementByGuid(&mesh, terrain.guid, APIElem::Mesh) != NoError)
    return false;
  // The tool is given no dialog interface here, as this rebuild runs without the user. Rebuild is
  // reached only if LoadTerrain succeeds.
  ContourLineCls tool(TheCommandManager(), nullptr);
  return tool.LoadTerrain(mesh, false) && tool.Rebuild(volumes);
}

void UpdateLocalizatorLanguage(int16_t previousOffset) {
  if (ZR_LanguageOffset == previousOffset)
    return;
  const int32_t index = ZR_FindLibPart("GD3_Localizator", ZR_LibPartTypeObject);
  if (index <= 0)
    return;
  ZR_LibPartSection section;
  if (!ZR_FindLibPartSection(index, "PARD", section, nullptr))
    return;
  ZR_ParamAccessor accessor(section.data, true, true);
  // The part counts languages from 1 while the offset starts at 0: offset 2 is stored as 3. A
  // negative result ends the update before anything is written back.
  if (accessor.SetDouble("language", ZR_LanguageOffset + 1) < 0)
    return;
  if (ZR_UpdateLibPartSection(index, section, nullptr))
    ZR_Rebuild(0);
}

void RelinkUpgrade() {
  // Calls the overload that takes a callback, not itself. Terrains without a contour object are
  // skipped.
  RelinkUpgrade([](const API_Elem_Head& terrain) {
    if (TerrainHasContourObject(terrain))
      ContourLinesRebuildForTerrain(terrain, nullptr);
  });
}

GSErrCode TerrainHandleProjectEvent(int32_t event) {
  switch (event) {
    case 1:
    case 2:
    case 4:
      TheAddonLayers.CreateAll();
      TheCommandManager().ObserveOwnElements();
      break;
    case 8:
      TerrainPendingSave = false;
      break;
    case 16:
      // The flag stays set here, so another event 16 refreshes the names again until event 8
      // clears it.
      if (TerrainPendingSave) {
        BeginExternalCommand();
        RefreshContourMacroNames();
        ZR_EndUndoCommand();
      }
      break;
    case 32:
      TerrainPaletteClose();
      break;
    case 256:
      BeginExternalCommand();
      RelinkUpgrade();
      ZR_EndUndoCommand();
      break;
    case 512:
      BeginExternalCommand();
      RelinkDowngrade();
      ZR_EndUndoCommand();
      TerrainPendingSave = true;
      break;
    case 0x80000:
      TerrainPaletteArrangeForWindow();
      break;
    default:
      break;
  }
  return NoError;
}
