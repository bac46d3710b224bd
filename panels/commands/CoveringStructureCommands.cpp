// The supporting-structure command of the palette: new free-standing structure objects ("F_Structure",
// "C_Structure"), the settings of selected ones, or the display settings of one selected covering.
#include <cmath>

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/api/APIErrors.h"
#include "host/glue/HostCalls.h"
#include "panels/dialogs/CoveringInputDialogs.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParams.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/CoveringStrings.h"
#include "panels/shell/HostAccess.h"

namespace {

// Level given to a new ceiling structure; a new floor structure gets 0.0.
constexpr double kCeilingStructureLevel = 0.2;

// Opens an undo step that the caller must close with ZR_EndUndoCommand.
void BeginStep() {
  ZR_BeginUndoCommand(static_cast<int16_t>(CoveringUndoName + ZR_LanguageOffset), 1, nullptr, false);
}

bool ObjectOfPart(const API_Elem_Head& head, int32_t libInd) { return IsCoveringObject(libInd, head); }

}  // namespace

// Chooses its task by what is selected. Nothing of the four known parts starts the placing of new
// structures, a single covering opens its display settings, and structures of one kind have their
// settings changed; any other mix is refused with a message.
void CoveringContext::CreateStructure() {
  if (!ReadSelection())
    return;
  ZR_List<API_Elem_Head> floorStructures, ceilingStructures, floorCoverings, ceilingCoverings;
  if (selection.GetCount() > 0) {
    const int32_t parts[4] = {ZR_FindLibPart("F_Structure", ZR_LibPartTypeObject),
                              ZR_FindLibPart("C_Structure", ZR_LibPartTypeObject),
                              ZR_FindLibPart("Brevanto FLOOR", ZR_LibPartTypeObject),
                              ZR_FindLibPart("Brevanto CEILING", ZR_LibPartTypeObject)};
    // All four parts must be found, or a selected object could not be sorted reliably. With an
    // empty selection this is skipped, and PlaceStructure looks for the one part it needs.
    for (int32_t part : parts)
      if (part == -1) {
        selection.Clear();
        CoveringShowError(19, -1);
        return;
      }
    // Same order as `parts`, since one index serves both.
    ZR_List<API_Elem_Head>* lists[4] = {&floorStructures, &ceilingStructures, &floorCoverings, &ceilingCoverings};
    for (int32_t i = 0; i < selection.GetCount(); ++i)
      for (int32_t k = 0; k < 4; ++k)
        if (ObjectOfPart(selection[i], parts[k])) {
          lists[k]->Insert(selection[i], -1);
          // An object goes into one list at most; objects of other parts are passed over and do
          // not count in the totals.
          break;
        }
  }
  selection.Clear();
  const int32_t sf = floorStructures.GetCount(), sc = ceilingStructures.GetCount();
  const int32_t cf = floorCoverings.GetCount(), cc = ceilingCoverings.GetCount();
  if (sf == 0 && sc == 0 && cf == 0 && cc == 0) {
    HostSelectionSet(nullptr, 0, false);
    StructureKindDlg kind;
    if (StructureKindDlg::Run(kind) != 1)
      return;
    coveringKind = kind.floor != 0 ? CoveringFloor : CoveringCeiling;
    StructureSettings& settings = kind.floor != 0 ? floorStructure : ceilingStructure;
    StructureSettingsDlg dialog;
    if (dialog.Run(settings, kind.floor != 0, true) != 1) {
      coveringKind = -1;
      return;
    }
    // Stored before the loop because PlaceStructure reads the settings from this member; they also
    // start the next dialog.
    settings = dialog.settings;
    // One structure is placed per round, each as its own undo step. A failed placing brings a
    // message but does not end the loop.
    for (;;) {
      // The position and the direction; a cancel ends the placing silently, another error says so.
      if (InputObjectPlacement() != NoError)
        break;
      if (!PlaceStructure())
        CoveringShowError(2, -1);
    }
    coveringKind = -1;
    return;
  }
  if (sf == 0 && sc == 0 && cf + cc == 1) {
    ChangeCoveringDisplay(cf == 1 ? floorCoverings[0] : ceilingCoverings[0]);
    return;
  }
  // True when exactly one kind of structure is selected: 3 floor and 0 ceiling structures pass,
  // while 2 and 1 fall through to the message, as the dialog edits one kind at a time.
  if (cf == 0 && cc == 0 && (sf == 0) != (sc == 0)) {
    coveringKind = sf > 0 ? CoveringFloor : CoveringCeiling;
    ChangeStructures(sf > 0 ? floorStructures : ceilingStructures);
    coveringKind = -1;
    return;
  }
  CoveringShowError(19, -1);
}

// Creates one structure from the position, angle and length the input left in the context, and
// from the settings of the current kind.
bool CoveringContext::PlaceStructure() {
  const bool floor = coveringKind == CoveringFloor;
  const int32_t libInd = ZR_FindLibPart(floor ? "F_Structure" : "C_Structure", ZR_LibPartTypeObject);
  if (libInd == -1)
    return false;
  ReleaseMemo();
  element = API_Element{};
  element.header.typeID = APIElem::Object;
  if (HostElementGetDefaults(&element, nullptr) != NoError)
    return false;
  double a = 0.0, b = 0.0;
  int32_t count = 0;
  GSHandle params = nullptr;
  if (HostLibPartGetParams(libInd, &a, &b, &count, &params) != NoError)
    return false;
  // memo holds the handle from here, so the returns below release it.
  memo.params = params;
  const StructureSettings& settings = floor ? floorStructure : ceilingStructure;
  element.header.layer = settings.layer;
  element.header.groupGuid = API_Guid{};
  element.object.switch120 = element.object.switch121 = element.object.switch122 = true;
  element.object.libInd = libInd;
  element.object.pos = API_Coord{originX, originY};
  element.object.angle = angle;
  // The length goes into the element here and into parameter A below; both must carry the same
  // value for the object and its parameters to agree.
  element.object.xRatio = angleLength;
  element.object.level = floor ? 0.0 : kCeilingStructureLevel;
  AttachCoveringParams(accessor, memo, true, true);
  // A copy, since the transfer takes a non-const argument even when it writes to the parameters.
  StructureSettings written = settings;
  if (accessor.SetDouble("A", angleLength) < 0 || !TransferStructureSettings(accessor, written, 1)) {
    ReleaseMemo();
    return false;
  }
  // The step opens only when element and memo are complete, so a failed write leaves no empty step
  // behind.
  BeginStep();
  const bool created = ZR_CreateElement(&element, &memo, false) == NoError;
  ZR_EndUndoCommand();
  ReleaseMemo();
  return created;
}

// Shows the settings of the last structure in the list and applies what the user changes to all of
// them. coveringKind must already match the kind of the list.
void CoveringContext::ChangeStructures(const ZR_List<API_Elem_Head>& structures) {
  ReleaseMemo();
  if (structures.GetCount() == 0 ||
      GetElementAndMemoByHead(&element, &memo, structures[structures.GetCount() - 1]) != NoError) {
    ReleaseMemo();
    return;
  }
  const bool floor = coveringKind == CoveringFloor;
  StructureSettings settings;
  // Defaults come first, then the values held by the element, then the parameters, so each stage
  // can overwrite the one before.
  settings.SetDefaults(coveringKind);
  settings.layer = element.header.layer;
  settings.support.show = 0;
  settings.beam.show = 0;
  if (!floor)
    settings.level = element.object.level;
  AttachCoveringParams(accessor, memo, true, true);
  const bool read = TransferStructureSettings(accessor, settings, 0);
  // The memo served only to fill the dialog; ApplyStructureChanges reads each structure anew.
  ReleaseMemo();
  if (!read) {
    CoveringShowError(6, -1);
    return;
  }
  StructureSettingsDlg dialog;
  if (dialog.Run(settings, floor, false) != 1 || !StructureMaskAnySet(dialog.mask))
    return;
  BeginStep();
  bool changed = true;
  // The first failure ends the loop. All changes share one undo step, so a single undo takes back
  // those already made.
  for (int32_t i = 0; i < structures.GetCount() && changed; ++i)
    changed = ApplyStructureChanges(dialog, structures[i]);
  ZR_EndUndoCommand();
  if (!changed)
    CoveringShowError(6, -1);
}

// Changes one structure, touching just what the dialog's mask marks, so structures with differing
// settings keep their differences elsewhere.
bool CoveringContext::ApplyStructureChanges(const StructureSettingsDlg& dialog, const API_Elem_Head& head) {
  ReleaseMemo();
  if (GetElementAndMemoByHead(&element, &memo, head) != NoError) {
    ReleaseMemo();
    return false;
  }
  // Starts zeroed; a field set to -1 marks the matching field of `element` as one to change.
  API_Element mask{};
  if (dialog.mask.Get(0, 0)) {
    mask.header.layer = -1;
    element.header.layer = dialog.settings.layer;
  }
  // The level is edited for ceiling structures alone; a floor structure keeps its own.
  if (coveringKind == CoveringCeiling && dialog.mask.Get(0, 2)) {
    mask.object.level = -1;
    element.object.level = dialog.settings.level;
  }
  AttachCoveringParams(accessor, memo, true, true);
  bool done = WriteStructureParams(accessor, dialog.mask, dialog.settings);
  if (done) {
    // The host takes the heads as a handle, here with room for one. It is allocated and freed
    // within this block, and a failed allocation counts as a failed change.
    GSHandle heads = BMAllocateHandle(static_cast<GSSize>(sizeof(API_Elem_Head)), ALLCLEAR, 0);
    done = heads != nullptr;
    if (done) {
      *reinterpret_cast<API_Elem_Head*>(*heads) = element.header;
      done = HostElementChangeParams(heads, 1, &element, &memo, &mask) == NoError;
      BMKillHandle(&heads);
    }
  }
  ReleaseMemo();
  return done;
}
