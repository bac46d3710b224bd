// "CREATE PANEL" and "CREATE MODULE": a new library part made from one selected fill (a panel) or from
// placed panels, optionally trimmed to a fill (a module), built from the generic part "Redaz_Panel" or
// "Redaz_Module" with the panel or module subtype as its parent, and saved where the user chooses.
#include "panels/parts/PartCreation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/elements/ZR_Attributes.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_FileDialogs.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APIAttributes.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIRendering.h"
#include "host/api/APIToolbox.h"
#include "host/api/APIWorkingUnits.h"
#include "host/glue/HostCalls.h"
#include "panels/geometry/ClipperContours.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParams.h"
#include "panels/parts/PartCreationChecks.h"
#include "panels/parts/PartScriptEdits.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/CoveringStrings.h"
#include "panels/shell/HostAccess.h"

namespace {

using HostOps::FourCC;

// The two subtypes a selected object may descend from. CheckPartSelection compares unique IDs, so
// these names serve just to look the subtypes up in the loaded libraries.
constexpr const char* kFloorPanelPart = "Brvn_floor_panel";
constexpr const char* kCeilingPanelPart = "Brvn_ceiling_panel";
// Limit on the distinct "material_1" values among a module's panels: 21 pass CountModuleMaterials,
// 22 are refused.
constexpr int32_t kMaxModuleMaterials = 21;
constexpr int32_t kPartFileTypeEntry = 29;   // "ArchiCAD Object (.GSM)"
constexpr int32_t kUnsafeNameEntry = 45;     // the chosen name would change the part's script
constexpr int32_t kObjectFileType = 17;      // the 3D model saved as a library part

// WriteModuleScript saves to this path and FindTempTextObject searches by it, so both have to get
// it from here. An empty result means the library folder is unknown, and callers test for it
// before using the path.
std::string TempTextObjectPath() {
  ZR_Location folder;
  if (ZR_GetLibraryLocation(folder) != NoError || folder.GetPath().GetLength() == 0)
    return std::string();
  return std::string(folder.GetPath().GetText()) + std::filesystem::path::preferred_separator + kTempTextObjectName;
}

// The fill box of the cut block from the element box (minimum x, y at 0, 1; maximum at 3, 4).
ScriptBox BoxOf(const double box[6]) { return ScriptBox{box[0], box[1], box[3], box[4]}; }

// Boxes hold the minimum x, y, z at 0..2 and the maximum at 3..5. There is no mark for an empty
// box, so the target must already hold usable limits before the first union.
void UniteBox(double box[6], const double other[6]) {
  for (int i = 0; i < 3; ++i) {
    box[i] = std::min(box[i], other[i]);
    box[i + 3] = std::max(box[i + 3], other[i + 3]);
  }
}

// A placed panel's plan footprint: its A x B rectangle at its position and angle. The host's box of an
// object comes from its 2D symbol, which a panel part may not draw, so both are united.
void AddPanelFootprint(const API_Element& panel, GSHandle params, double box[6]) {
  // Without a parameter list, or without finite A and B, the host's own box stands unchanged.
  if (params == nullptr)
    return;
  ZR_ParamAccessor accessor(params, true, true);
  const double a = accessor.GetDouble("A");
  // The outcome for "A" is kept before reading "B", which sets the accessor's error anew.
  const bool hasA = accessor.error == 0;
  const double b = accessor.GetDouble("B");
  if (!hasA || accessor.error != 0 || !std::isfinite(a) || !std::isfinite(b))
    return;
  // The corners are turned by the object's angle, then moved to its position. A 0.6 x 1.2 panel at
  // (2, 3) turned by 90 degrees has c = 0 and s = 1, so corner (0.6, 1.2) lands at (0.8, 3.6) and
  // the footprint spans x 0.8..2 and y 3..3.6.
  const double c = std::cos(panel.object.angle), s = std::sin(panel.object.angle);
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{a, 0.0}, std::pair{a, b}, std::pair{0.0, b}}) {
    const double px = panel.object.pos.x + c * x - s * y, py = panel.object.pos.y + s * x + c * y;
    // A single point written as a box. Its z limits are copied from the target, so the union can
    // widen the plan extent but leaves the height as the host gave it.
    const double corner[6] = {px, py, box[2], px, py, box[5]};
    UniteBox(box, corner);
  }
}

void ShowUnsafeNameMessage() { ZR_Alert(-1, "", CoveringText(CoveringDialogTexts, kUnsafeNameEntry).GetText(), ""); }

// Selects the listed elements again after the host selection has been emptied. An empty list
// counts as success and leaves the host selection untouched.
bool RestoreSelection(const ZR_List<API_Elem_Head>& heads) {
  if (heads.GetCount() == 0)
    return true;
  GSHandle neigs = nullptr;
  if (!ZR_ElemHeadsToNeigs(heads, &neigs))
    return false;
  // The count comes from the size of the handle actually built, not from the list, so it matches
  // what the host is asked to read.
  const int32_t count = static_cast<int32_t>(BMGetHandleSize(neigs) / static_cast<GSSize>(sizeof(API_Neig)));
  const bool done = HostSelectionSet(neigs, count, true) == NoError;
  BMKillHandle(&neigs);
  return done;
}

}  // namespace

// --- Free functions --------------------------------------------------------------------------------

bool ChooseNewPartFile(ZR_Location& path) {
  ZR_List<ZR_Dlg_Save_Type> types;
  types.Insert(ZR_Dlg_Save_Type(CoveringText(CoveringDialogTexts, kPartFileTypeEntry).GetText(), "gsm"), -1);
  return ZR_ChooseFolder(path, types, ZR_Location(""));
}

// Searches by the location's base name and the part type; the folder plays no role in the match.
// On failure the index is -1, so a caller cannot go on with a stale one.
bool FindLibPartByFileName(const ZR_Location& location, int32_t type, int32_t& index) {
  index = -1;
  API_LibPart record{};
  const ZR_String base = location.GetBaseName();
  const bool found = base.GetLength() > 0 && ZR_SearchLibPart(base.GetText(), type, record) == NoError;
  // Freed before the result is tested, so both outcomes release it. The record starts zeroed,
  // which makes this harmless when the search was skipped for an empty name.
  delete record.location;
  if (!found)
    return false;
  index = record.index;
  return true;
}

bool FindTempTextObject(int32_t& index) {
  index = -1;
  const std::string path = TempTextObjectPath();
  return !path.empty() && FindLibPartByFileName(ZR_Location(path.c_str()), ZR_LibPartTypeObject, index);
}

bool CoveringContext::DiscardTempTextObject() {
  // The temporary object stays in the library folder: the next module run saves over it.
  const std::string path = TempTextObjectPath();
  (void)path;
  return true;
}

// False for an unreadable part and for one whose definition is missing; parentId is then left as
// the caller passed it.
bool GetLibPartParentId(int32_t index, ZR_String& parentId) {
  API_LibPart record{};
  record.index = index;
  const bool read = HostLibPartGet(&record) == NoError;
  delete record.location;
  if (!read || record.missingDef)
    return false;
  parentId = ZR_String(record.parentUnID);
  return true;
}

// The return value says whether the question could be decided, the flag holds the answer. The
// object's parent ID is compared with the subtype's own ID, so just direct children match; a part
// derived from such a child does not.
bool IsObjectOfSubtype(int32_t subtypeIndex, const API_Elem_Head& head, bool& flag) {
  flag = false;
  if (head.typeID != APIElem::Object || !ZR_IsLibPartPresent(subtypeIndex))
    return false;
  API_Element object{};
  ZR_String ownId(""), parentId("");
  if (ZR_GetElementByHead(&object, head) != NoError || !ZR_GetLibPartOwnId(subtypeIndex, ownId) ||
      !GetLibPartParentId(object.object.libInd, parentId))
    return false;
  flag = ZR_String::Equal(ownId.GetText(), parentId.GetText());
  return true;
}

// Shared by the preview instance and the saved part, so both get the same sizes, material and
// outline. The chain stops at the first failure and leaves earlier values written, so on false the
// caller has to discard the parameter list, as both callers do.
bool WritePanelPartParams(ZR_ParamAccessor& accessor, const PanelCreationDlg& panel, ZR_List<ZR_CoordLong>& outline) {
  return accessor.SetDouble("A", panel.width) >= 0 && accessor.SetDouble("B", panel.depth) >= 0 &&
         accessor.SetDouble("ZZYZX", panel.thickness) >= 0 && accessor.SetDouble("material_1", panel.material) >= 0 &&
         TransferPanelNodes(accessor, outline, 1);
}

// --- The command -----------------------------------------------------------------------------------

bool CoveringContext::CheckPartSelection(int32_t& kind, bool& fillGiven) {
  // Results are reset first. The kind stays -1 for a panel made from a fill; for a module it
  // becomes 0 for floor panels and 1 for ceiling panels.
  elementHead = API_Elem_Head{};
  ClearBox();
  kind = -1;
  fillGiven = false;
  if (!ReadSelection())
    return false;
  if (elementMode == 0) {
    if (selection.GetCount() != 1 || selection[0].typeID != APIElem::Fill) {
      selection.Clear();
      CoveringShowError(16, -1);
      return false;
    }
    API_Element fill{};
    outline.Clear();
    // The box and outline read here are what the rest of a panel run works from: the box gives the
    // dialog sizes and the corner that the outline is later shifted by.
    if (ZR_GetElementByHead(&fill, selection[0]) != NoError || ZR_GetElementBox3D(box, fill) != NoError ||
        !ElementOutlinePoints(outline, selection[0], true)) {
      selection.Clear();
      CoveringShowError(2, -1);
      return false;
    }
    HostSelectionSet(nullptr, 0, false);
    selection.Clear();
    return true;
  }
  // Single way out for a module selection that does not qualify: the list is emptied, so no later
  // step can work on a rejected selection.
  auto refuse = [this] {
    selection.Clear();
    CoveringShowError(14, -1);
    return false;
  };
  const int32_t floorPart = ZR_FindLibPart(kFloorPanelPart, ZR_LibPartTypeObject);
  const int32_t ceilingPart = ZR_FindLibPart(kCeilingPanelPart, ZR_LibPartTypeObject);
  // Both subtypes must be loaded even if the selection holds one kind, because each object is
  // tested against both.
  if (selection.GetCount() == 0 || floorPart < 0 || ceilingPart < 0)
    return refuse();
  int32_t fills = 0, floorPanels = 0, ceilingPanels = 0, fillAt = -1;
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    if (selection[i].typeID == APIElem::Fill) {
      ++fills;
      fillAt = i;
      continue;
    }
    bool isFloor = false, isCeiling = false;
    // The return values can be ignored here: the flag is set to false before anything can fail, so
    // an undecided object ends up in the refusal below.
    IsObjectOfSubtype(floorPart, selection[i], isFloor);
    IsObjectOfSubtype(ceilingPart, selection[i], isCeiling);
    if (isFloor)
      ++floorPanels;
    else if (isCeiling)
      ++ceilingPanels;
    else
      return refuse();
  }
  // A module needs at least one panel, panels of a single kind and at most one fill. Four floor
  // panels and a fill pass with kind 0; a fill alone, or three floor panels with one ceiling
  // panel, are refused.
  if (fills > 1 || floorPanels + ceilingPanels == 0 || (floorPanels > 0 && ceilingPanels > 0))
    return refuse();
  kind = floorPanels > 0 ? 0 : 1;
  // The fill moves out of the list into elementHead, so the later loops and the saved module file
  // deal with panels alone. This has to wait until the loop has ended, as the deletion shifts the
  // indices.
  if (fillAt >= 0) {
    elementHead = selection[fillAt];
    selection.Delete(fillAt);
    fillGiven = true;
  }
  return true;
}

bool CoveringContext::MeasureSelection(double fillBox[6], bool fillGiven) {
  // In a panel run the box was already measured by CheckPartSelection and must not be cleared
  // here.
  if (elementMode == 0)
    return true;
  // fillBox is written just when a fill was given; otherwise it keeps the caller's zeros, and
  // fillGiven tells later steps to ignore it.
  if (fillGiven) {
    ZR_List<ZR_CoordLong> points;
    if (ZR_GetElementByHead(&element, elementHead) != NoError || ZR_GetElementBox3D(fillBox, element) != NoError ||
        !ElementOutlinePoints(points, elementHead, true) || !ModuleFillPasses(points))
      return false;
  }
  // From here the box is the union of the panels, even with a fill present. The two boxes stay
  // apart because the script editing receives both.
  ClearBox();
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    API_Element panel{};
    API_ElementMemo panelMemo{};
    double panelBox[6];
    const bool read = GetElementAndMemoByHead(&panel, &panelMemo, selection[i]) == NoError &&
                      ZR_GetElementBox3D(panelBox, panel) == NoError;
    if (read)
      AddPanelFootprint(panel, panelMemo.params, panelBox);
    // Freed before the result is tested, so a failed read does not leave the memo behind.
    HostElementMemoFree(&panelMemo);
    if (!read)
      return false;
    UniteBox(box, panelBox);
  }
  return true;
}

bool CoveringContext::CountModuleMaterials() {
  if (elementMode == 0)
    return true;
  // Values are compared exactly, so panels with materials 5, 5 and 12 count as two. A panel that
  // cannot be read or has no "material_1" adds nothing to the count.
  std::set<double> materials;
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    API_Element panel{};
    API_ElementMemo panelMemo{};
    if (GetElementAndMemoByHead(&panel, &panelMemo, selection[i]) == NoError && panelMemo.params != nullptr) {
      ZR_ParamAccessor params(panelMemo.params, true, true);
      const double material = params.GetDouble("material_1");
      if (params.error == 0)
        materials.insert(material);
    }
    HostElementMemoFree(&panelMemo);
  }
  return static_cast<int32_t>(materials.size()) <= kMaxModuleMaterials;
}

// Loads the object tool's defaults into element and memo, replacing what MeasureSelection left in
// element. CreatePanelPart writes them back after a successful save, so no step in between may
// overwrite them. In module mode the host selection is emptied meanwhile and put back on both
// exits.
bool CoveringContext::ReadObjectToolDefaults() {
  if (elementMode == 1)
    HostSelectionSet(nullptr, 0, false);
  API_ToolBoxItem previous{};
  bool switched = false;
  // A failed query is treated like a different active tool: the object tool is activated anyway.
  if (HostEnvironmentRequest(FourCC("GTBX"), &previous, nullptr) != NoError || previous.typeID != APIElem::Object) {
    API_ToolBoxItem objects{APIElem::Object, 0};
    if (HostEnvironmentRequest(FourCC("STBX"), &objects, nullptr) != NoError) {
      if (elementMode == 1)
        RestoreSelection(selection);
      return false;
    }
    switched = true;
  }
  ReleaseMemo();
  element = API_Element{};
  element.header.typeID = APIElem::Object;
  const bool read = HostElementGetDefaults(&element, &memo) == NoError;
  // The user's tool is put back only if it was switched and is known; a zero type means there is
  // nothing to return to.
  if (switched && previous.typeID != 0)
    HostEnvironmentRequest(FourCC("STBX"), &previous, nullptr);
  if (elementMode == 1)
    RestoreSelection(selection);
  return read;
}

bool CoveringContext::SaveModuleFile(const ZR_Location& path) {
  if (elementMode == 0)
    return true;
  // The module file goes beside the chosen part, with the same path but the extension "mod".
  const ZR_String modulePath = path.GetPath().ReplaceExtension("mod");
  // The element heads are packed one after another without a count, so the handle's size has to be
  // exactly the number of panels times the size of a head.
  const GSSize size = static_cast<GSSize>(selection.GetCount() * static_cast<int32_t>(sizeof(API_Elem_Head)));
  GSHandle heads = BMAllocateHandle(size, 0, 0);
  if (heads == nullptr)
    return false;
  for (int32_t i = 0; i < selection.GetCount(); ++i)
    std::memcpy(*heads + i * static_cast<int32_t>(sizeof(API_Elem_Head)), &selection[i], sizeof(API_Elem_Head));
  const GSErrCode err = HostAutomationRequest(FourCC("SMOD"), heads, const_cast<char*>(modulePath.GetText()));
  BMKillHandle(&heads);
  return err == NoError;
}

bool CoveringContext::WriteModuleScript(const ZR_Location& path, double thickness, std::vector<std::string>& names,
                                        bool fillGiven, const double fillBox[6]) {
  if (elementMode == 0)
    return true;
  // The model is saved as a text object under the temporary path, and its 3D script is then edited
  // in place. SaveNewPart later takes the script from that object, so this step must come first.
  const std::string temporary = TempTextObjectPath();
  if (temporary.empty())
    return false;
  ZR_SaveOptions options{};
  options.kind = 3;
  options.blocks[2][0] = 2;
  options.blocks[2][1] = options.blocks[2][2] = options.blocks[2][3] = 1;
  // A failed save would leave an older temporary object of another run to be edited into this part.
  if (ZR_SaveAs(kObjectFileType, temporary.c_str(), options) != NoError)
    return false;
  return EditTextObjectScript(path, thickness, names, fillGiven, fillBox);
}

// Reads the temporary object's "3DSC" section, edits it as lines and writes it back to the same
// object. The names list travels through here by reference and is empty before this step;
// SaveNewPart turns its entries into material indices.
bool CoveringContext::EditTextObjectScript(const ZR_Location& path, double thickness, std::vector<std::string>& names,
                                           bool fillGiven, const double fillBox[6]) {
  int32_t index = -1;
  ZR_LibPartSection section;
  if (!FindTempTextObject(index) || !ZR_FindLibPartSection(index, "3DSC", section, nullptr) || section.data == nullptr)
    return false;
  // The text length is taken from the handle, as the section data need not end in a zero byte.
  std::vector<std::string> lines =
      SplitScriptText(std::string(*section.data, static_cast<std::size_t>(BMGetHandleSize(section.data))));
  const ScriptBox fill = BoxOf(fillBox);
  // A null fill pointer tells the editor that there is no trimming fill; the zeroed box must not
  // be passed as if it were one.
  EditModuleScriptLines(lines, path.GetFileName().GetText(), thickness, names, fillGiven ? &fill : nullptr,
                        BoxOf(box));
  const std::string text = JoinScriptLines(lines);
  GSHandle edited = BMAllocateHandle(static_cast<GSSize>(text.size()), 0, 0);
  if (edited == nullptr)
    return false;
  std::memcpy(*edited, text.data(), text.size());
  // The old data can go now: the lines were copied out of it and the new handle is already filled.
  section.FreeData();
  section.data = edited;
  return ZR_UpdateLibPartSection(index, section, nullptr);
}

bool CoveringContext::TakePreviewPicture(ZR_Picture& picture) {
  if (ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) != NoError)
    return false;
  API_3DWindowInfo window{};
  API_3DProjectionInfo projection{};
  API_RenderingSets sets[2]{};
  HostEnvironmentRequest(FourCC("GW3D"), &window, nullptr);
  HostEnvironmentRequest(FourCC("GP3D"), &projection, nullptr);
  // Just the local copies of the window, projection and rendering settings are changed for the 128
  // x 128 picture; none is written back to the host.
  window.imageWidth = window.imageHeight = 128;
  ZR_InitProjection(&projection);
  for (intptr_t set = 0; set < 2; ++set) {
    // The set number, 0 or 1, is itself passed in the pointer argument; it is not an address.
    HostEnvironmentRequest(FourCC("GREN"), &sets[set], reinterpret_cast<void*>(set));
    sets[set].imageWidth = sets[set].imageHeight = 128;
    sets[set].resolution = 72.0;
  }
  const bool rendered =
      RenderPreviewPicture(picture, APIRenderKind::Gif, &window, &projection, &sets[0], &sets[1], nullptr, true);
  // The floor plan is made current again whether or not the rendering succeeded.
  ZR_SetCurrentDatabaseKind(APIWind::FloorPlan);
  return rendered;
}

bool CoveringContext::MakePartPreview(const PanelCreationDlg& panel, ZR_Picture& picture) {
  // A module's panels are already placed, so no instance is needed. A panel exists so far just as
  // dialog values and an outline, so the code below places a temporary object to render.
  if (elementMode == 1)
    return TakePreviewPicture(picture);
  const int32_t libInd = ZR_FindLibPart("Redaz_Panel", ZR_LibPartTypeObject);
  if (libInd < 0)
    return false;
  API_Element instance{};
  API_ElementMemo instanceMemo{};
  instance.header.typeID = APIElem::Object;
  GSHandle params = nullptr;
  if (HostElementGetDefaults(&instance, nullptr) != NoError ||
      HostLibPartGetParams(libInd, nullptr, nullptr, nullptr, &params) != NoError)
    return false;
  // The memo takes over the parameter handle, so from here each exit has to free the memo.
  instanceMemo.params = params;
  instance.object.libInd = libInd;
  instance.header.layer = 1;
  instance.header.groupGuid = API_Guid{};
  instance.object.xRatio = panel.width;
  instance.object.yRatio = panel.depth;
  // The outline is relative to the fill's lower left corner by now. Placing the instance at that
  // corner puts the panel where the fill lies.
  instance.object.pos = API_Coord{workX, workY};
  instance.object.angle = 0.0;
  instance.object.switch120 = instance.object.switch121 = instance.object.switch122 = true;
  ZR_ParamAccessor accessor(instanceMemo.params, true, true);
  if (!WritePanelPartParams(accessor, panel, outline)) {
    HostElementMemoFree(&instanceMemo);
    return false;
  }
  // Creation and deletion of the instance fall into one undo command. ZR_EndUndoCommand has to be
  // reached even when creation fails, so there is no return between the two.
  ZR_BeginUndoCommand(static_cast<int16_t>(CoveringUndoName + ZR_LanguageOffset), 1, nullptr, false);
  bool rendered = false;
  if (ZR_CreateElement(&instance, &instanceMemo, false) == NoError) {
    HostSelectionSet(nullptr, 0, false);
    ZR_SelectElement(instance, true);
    rendered = TakePreviewPicture(picture);
    ZR_DeleteElement(instance.header);
  }
  ZR_EndUndoCommand();
  HostElementMemoFree(&instanceMemo);
  return rendered;
}

bool CoveringContext::SaveNewPart(const ZR_Location& path, int32_t kind, const PanelCreationDlg& panel,
                                  const ModuleCreationDlg& module, const std::vector<std::string>& names,
                                  const ZR_Picture& preview) {
  const bool isModule = elementMode == 1;
  int16_t templateFile = 0;
  // A panel takes floor or ceiling from the dialog, a module from the kind found in the selection.
  // The number chosen is exchanged for the parent ID the new part is created with.
  if (!isModule)
    templateFile = panel.floor != 0 ? 32511 : 32504;
  else
    templateFile = kind == 0 ? 32512 : 32505;
  char parentId[API_UniqueIDLen] = {};
  if (HostUtilityRequest(FourCC("GLUI"), &templateFile, parentId) != NoError)
    return false;
  const int32_t generic = ZR_FindLibPart(isModule ? "Redaz_Module" : "Redaz_Panel", ZR_LibPartTypeObject);
  if (generic < 0)
    return false;
  ZR_List<int16_t> materials;
  for (const std::string& name : names) {
    // A name the project no longer knows keeps its place (material 0), so that "materiali [k]" still
    // names the k-th material.
    int16_t index = 0;
    if (ZR_FindAttributeByName(name.c_str(), API_MaterialID, &index) != NoError)
      index = 0;
    materials.Insert(index, -1);
  }
  ZR_LibPartSection script;
  if (isModule) {
    // The edited script is fetched before the generic part's sections are loaded, so a failure
    // here has no section list to free.
    int32_t temporary = -1;
    if (!FindTempTextObject(temporary) || !ZR_FindLibPartSection(temporary, "3DSC", script, nullptr) ||
        script.data == nullptr)
      return false;
  }
  ZR_List<ZR_LibPartSection> sections;
  // Once the section list exists, every exit goes through this, which frees the section data and
  // passes the answer on.
  auto done = [&sections](bool answer) {
    for (int32_t i = 0; i < sections.GetCount(); ++i)
      sections[i].FreeData();
    sections.Clear();
    return answer;
  };
  const int32_t pard = ZR_GetLibPartSections(generic, sections) ? ZR_FindLibPartSection(sections, "PARD") : -1;
  if (pard < 0 || sections[pard].data == nullptr)
    return done(false);
  ZR_ParamAccessor accessor;
  // The accessor works on the parameter section of the loaded list, so the values written below go
  // into the new part and not into the generic one.
  accessor.Attach(sections[pard].data, true, true);
  double a = 0.0, b = 0.0;
  if (!isModule) {
    if (!WritePanelPartParams(accessor, panel, outline))
      return done(false);
    a = panel.width;
    b = panel.depth;
  } else {
    const double sizes[3] = {module.width, module.depth, module.thickness};
    if (!WriteNewPartSizes(accessor, sizes, materials))
      return done(false);
    a = module.width;
    b = module.depth;
  }
  // The section carries the sizes as well as its parameters; both are set from the same dialog
  // values so that they agree.
  sections[pard].a = a;
  sections[pard].b = b;
  // Removing a section can shift the ones behind it, so the index in pard must not be used after
  // this.
  ZR_DeleteLibPartSection(sections, "ANCS");
  // A panel keeps the generic part's 3D script and differs by its parameters; a module gets the
  // script edited for its own geometry.
  if (isModule)
    ReplaceSectionFrom(sections, script, "3DSC");
  if (!ReplaceSectionData(sections, "GIFF", preview.data))
    return done(false);
  return done(ZR_CreateLibPartFrom(generic, path, sections, false, false, nullptr, parentId, true, nullptr, &a, &b,
                                   false, nullptr, nullptr));
}

// Runs the command: check and measure the selection, ask for sizes and a file, then build and save
// the part. Nothing is written before the user has confirmed both dialogs and the file name has
// passed.
void CoveringContext::CreatePanelPart() {
  ZR_Picture preview{0, nullptr};
  std::vector<std::string> names;
  // May run more than once: the preview handle is reset after it is freed, and the lists are
  // merely emptied.
  auto release = [&] {
    outline.Clear();
    selection.Clear();
    names.clear();
    if (preview.data != nullptr)
      BMKillHandle(&preview.data);
    preview = ZR_Picture{0, nullptr};
  };
  int32_t kind = -1;
  bool fillGiven = false;
  if (!CheckPartSelection(kind, fillGiven)) {
    release();
    return;
  }
  PanelCreationDlg panel;
  ModuleCreationDlg module;
  panel.width = module.width = 0.07;
  panel.depth = module.depth = 0.07;
  panel.thickness = module.thickness = 0.01;
  panel.material = 78;
  panel.floor = 1;
  API_ImagingAndCalcPrefs prefs{};
  HostEnvironmentRequest(FourCC("GPRF"), &prefs,
                         reinterpret_cast<void*>(static_cast<intptr_t>(API_PrefsKind_ImagingAndCalc)));
  const bool okDisabled = prefs.keepZoomedDetailOnRebuild;

  double fillBox[6] = {0, 0, 0, 0, 0, 0};
  if (!MeasureSelection(fillBox, fillGiven)) {
    release();
    CoveringShowError(17, -1);
    return;
  }
  if (!CountModuleMaterials()) {
    release();
    CoveringShowError(18, -1);
    return;
  }
  // A trimming fill decides the module's size, otherwise the union of the panels does. A box from
  // (2, 3) to (2.6, 4.2) gives width 0.6 and depth 1.2.
  const double* sizeBox = elementMode == 1 && fillGiven ? fillBox : box;
  const double width = std::fabs(sizeBox[3] - sizeBox[0]);
  const double depth = std::fabs(sizeBox[4] - sizeBox[1]);
  const int32_t answer = elementMode == 0 ? PanelCreationDlg::Run(panel, width, depth, okDisabled)
                                          : ModuleCreationDlg::Run(module, width, depth, okDisabled);
  ZR_Location path;
  // The file dialog opens only after the size dialog was answered with 1; cancelling either one
  // ends the command without an error message.
  if (answer != 1 || !ChooseNewPartFile(path)) {
    release();
    return;
  }
  // The name goes into the module's script text and the part's name: a line break or a double quote
  // there would change the script.
  if (!PartFileNameIsSafe(path.GetFileName().GetText())) {
    release();
    ShowUnsafeNameMessage();
    return;
  }
  if (elementMode == 0) {
    // The part's outline must start at its own origin. With the box corner at (2, 3), the point
    // (2.6, 4.2) becomes (0.6, 1.2). The corner is kept in workX and workY for placing the preview
    // instance.
    workX = box[0];
    workY = box[1];
    for (int32_t i = 0; i < outline.GetCount(); ++i) {
      outline[i].x -= workX;
      outline[i].y -= workY;
    }
  }
  // The order matters and the first failure ends the chain: the tool defaults are read while
  // element is free, the script is written before the part that contains it, and the picture is
  // taken before it is stored. For a panel the two module steps succeed at once.
  const bool saved = ReadObjectToolDefaults() && SaveModuleFile(path) &&
                     WriteModuleScript(path, module.thickness, names, fillGiven, fillBox) &&
                     MakePartPreview(panel, preview) && SaveNewPart(path, kind, panel, module, names, preview);
  if (saved) {
    HostSelectionSet(nullptr, 0, false);
    API_ToolBoxItem objects{APIElem::Object, 0};
    if (HostEnvironmentRequest(FourCC("STBX"), &objects, nullptr) == NoError) {
      API_Element mask;
      // A mask with all bits set marks each field as changed, so the defaults read earlier are
      // written back whole.
      std::memset(&mask, 0xFF, sizeof mask);
      HostElementChangeDefaults(&element, &memo, &mask);
    }
  }
  // The memo is released only after the defaults were written from it, and on failure too.
  ReleaseMemo();
  HostAutomationRequest(FourCC("RBLD"), nullptr, nullptr);
  release();
  if (saved)
    ShowObjectCreatedMessage();
  else
    CoveringShowError(2, -1);
}
