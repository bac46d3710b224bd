// The palette's covering commands and the placing of a new covering object. A command not built yet
// leaves the project as it is.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/glue/HostCalls.h"
#include "panels/dialogs/CoveringInputDialogs.h"
#include "panels/dialogs/CoveringSettingsDlg.h"
#include "panels/dialogs/DisplaySettingsDialog.h"
#include "panels/dialogs/SearchPalette.h"
#include "panels/layout/CoveringOutline.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParams.h"
#include "panels/model/StoredValueChecks.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/CoveringStrings.h"
#include "panels/shell/HostAccess.h"

// Lets the user edit the display settings of one covering and writes back just the ones the dialog
// flags as changed. The memo is held from the read to the change, so each way out releases it.
void CoveringContext::ChangeCoveringDisplay(const API_Elem_Head& covering) {
  ReleaseMemo();
  DisplaySettings display;
  if (GetElementAndMemoByHead(&element, &memo, covering) != NoError) {
    CoveringShowError(6, -1);
    return;
  }
  AttachCoveringParams(accessor, memo, true, true);
  if (!TransferDisplaySettings(accessor, display, 0)) {
    ReleaseMemo();
    CoveringShowError(6, -1);
    return;
  }
  DisplaySettingsDlg dialog;
  dialog.selectedCount = 1;
  // A dialog confirmed without any change counts as a cancel: nothing is written and no undo step
  // is opened.
  if (DisplaySettingsDlg::Run(dialog, display) != 1 || !dialog.AnyChanged()) {
    ReleaseMemo();
    return;
  }
  if (!WriteChangedDisplaySettings(accessor, display, dialog.flags) || !WriteCoveringLanguage(accessor)) {
    ReleaseMemo();
    CoveringShowError(6, -1);
    return;
  }
  ZR_BeginUndoCommand(static_cast<int16_t>(CoveringUndoName + ZR_LanguageOffset), 1, nullptr, false);
  // Stays zeroed, whereas other commands have CopyLayerAndLevel fill theirs: here the change lies
  // in the parameters carried by the memo, not in the element's own fields.
  API_Element unchanged{};
  const GSErrCode err = ZR_ChangeElement(&element, &memo, &unchanged);
  ZR_EndUndoCommand();
  ReleaseMemo();
  if (err != NoError)
    CoveringShowError(6, -1);
}

// Builds a new covering in a fixed order: the host outline, the cover options, the inset, the
// placement, the panel outline, then the settings dialog and PlaceCovering. Each step works on
// members the previous one filled, so a failing or cancelled step ends the command.
void CoveringContext::CoverArea() {
  coveringKind = -1;
  // Run on every way out, so that no outline, cut region or kind of this covering is left for the
  // next command.
  auto end = [this] {
    coveringKind = -1;
    outline.Clear();
    cutRegion1.Clear();
    cutRegion2.Clear();
  };
  if (!SelectHost()) {
    end();
    return;
  }
  CoverOptionsDlg options;
  if (CoverOptionsDlg::Run(options) != 1) {
    end();
    return;
  }
  inset = options.inset;
  minimumArea = options.minimumArea;
  includeHoles = options.includeHoles;
  coveringKind = options.floor != 0 ? CoveringFloor : CoveringCeiling;
  // An inset below 1e-7 either way counts as none: 0.00000005 becomes exactly 0.0, the outline is
  // not offset and the holes option is dropped with it. A negative inset such as -0.05 still goes
  // to OffsetOutline.
  if (std::fabs(inset) < 1e-7) {
    inset = 0.0;
    includeHoles = 0;
  } else if (!OffsetOutline(outline, inset, includeHoles, false, true)) {
    CoveringShowError(2, -1);
    end();
    return;
  }
  // Checked after the offset because moving the edges can spoil an outline that was sound before;
  // an outline without inset is checked here as well.
  if (OutlineIsDefective(outline)) {
    CoveringShowError(2, -1);
    end();
    return;
  }
  if (InputObjectPlacement() != NoError || !BuildOutline()) {
    end();
    return;
  }
  const bool floor = coveringKind == CoveringFloor;
  // References to the context's own members, not copies: PlaceCovering reads its settings from
  // these same members, so the dialog's answers must be stored before it is called.
  TData& defaults = floor ? floorDefaults : ceilingDefaults;
  PanelSection& second = floor ? floorSecondPanel : ceilingSecondPanel;
  CoveringSettingsDlg dialog;
  if (dialog.Run(defaults, &second, floor, elementMode == 0) == 1) {
    // The kind's defaults as chosen start its next covering too.
    defaults = dialog.data;
    second = dialog.second;
    if (!PlaceCovering())
      CoveringShowError(2, -1);
  }
  end();
}

// The mode is stored as a number, and any value other than 0 counts as mode 1. On a failed read
// elementMode keeps its earlier value, so callers must stop.
bool CoveringContext::ReadElementMode() {
  double mode = 0.0;
  if (!accessor.TransferDouble(mode, "module_mode", 0))
    return false;
  elementMode = mode != 0.0 ? 1 : 0;
  return true;
}

// The memo of the covering being worked on read again after a change, its minimum area taken and the
// layout classified.
bool CoveringContext::ReclassifyChangedCovering() {
  // The old memo describes the covering before the change. It is released first, and the accessor
  // is attached again afterwards, because it would otherwise still work on the old parameters.
  ReleaseMemo();
  if (ZR_GetElementMemo(&memo, element) != NoError)
    return false;
  AttachCoveringParams(accessor, memo, true, true);
  // The minimum area is read before ComputeLayout runs, and a failed read skips the layout.
  return accessor.TransferDouble(minimumArea, "area_minima", 0) && ComputeLayout();
}

// Edits the settings of a whole existing covering. The work is done on a copy, so any Failed
// answer below makes ReplaceWithCopy drop the copy and bring the original back.
void CoveringContext::ChangeDefaultConfiguration() {
  coveringKind = -1;
  elementMode = -1;
  if (!SelectCoveringObject() || !StoredValuesUsable(elementHead, 6))
    return;
  ReplaceWithCopy([this] {
    AttachCoveringParams(accessor, memo, true, true);
    if (!ReadElementMode())
      return CopyWork::Failed;
    // The edit concerns the whole covering, so panels left selected by an earlier command must not
    // take part in it.
    selectedPanels.Clear();
    panelDisplayNumbers.Clear();
    panelConditions.Clear();
    if (!EditObjectDefaults() || !ReclassifyChangedCovering())
      return CopyWork::Failed;
    return CopyWork::Done;
  });
}

// Answers false for failures alone. A cancelled dialog or one without changes answers true, and
// the caller then carries on with the copy as it stands.
bool CoveringContext::EditObjectDefaults() {
  TData defaults;
  defaults.Clear();
  PanelSection second;
  if (!TransferCoveringDefaults(accessor, defaults, second, 0))
    return false;
  // Layer and elevation are fields of the element rather than parameters, so they are filled in
  // from it after the parameters have been read.
  defaults.layer = element.header.layer;
  defaults.elevation = element.object.level;
  CoveringSettingsDlg dialog;
  if (dialog.Run(defaults, &second, coveringKind == CoveringFloor, elementMode == 0) != 1)
    return true;
  // The second panel's changes are flagged apart from the main mask; without this check an edit to
  // the second panel alone would be taken for no change.
  bool secondChanged = false;
  for (uint8_t flag : dialog.secondFlags)
    secondChanged = secondChanged || flag != 0;
  if (!dialog.mask.AnySet() && !secondChanged)
    return true;
  return WriteObjectDefaults(dialog.data, dialog.second, dialog.mask, dialog.ChangesPanelGrid());
}

// Lets the user pick panels of one covering, by clicking or by searching, and edit their settings.
// As in ChangeDefaultConfiguration, everything happens on a copy inside ReplaceWithCopy, whose
// answer decides whether the copy or the original survives.
void CoveringContext::ModifyCovering() {
  coveringKind = -1;
  elementMode = -1;
  if (!SelectCoveringObject() || !StoredValuesUsable(elementHead, 6))
    return;
  ReplaceWithCopy([this] {
    AttachCoveringParams(accessor, memo, true, true);
    double count = 0.0;
    if (!ReadElementMode() || !accessor.TransferDouble(count, "pannelli", 0) || !ReadPanelConditions() ||
        !SetInEditing(true, true))
      return CopyWork::Failed;
    // The stored count is a double and may lie outside the integer's range, so it is clamped
    // before the cast: -3 gives 0 and 1e12 gives 2147483647.
    const auto panelCount = static_cast<int32_t>(std::clamp(count, 0.0, static_cast<double>(INT32_MAX)));
    // Outcomes: 0 nothing selected, 1 failure, 2 go on, 3 cancelled.
    CoveringSearchPalette.Open(1);
    const bool picked = TogglePanelsByClick(panelCount, CoveringSearchPalette);
    // Read before the palette closes. Button 1 means that the panels are to be found by
    // SearchPanels, whose outcome then replaces the one from clicking.
    const int16_t button = CoveringSearchPalette.lastButton;
    CoveringSearchPalette.Close();
    int32_t outcome = picked ? 2 : 3;
    if (picked && button == 1)
      outcome = SearchPanels();
    // Editing mode and the selection marks are taken off before the outcome is looked at, so a
    // cancelled or empty selection does not leave them on the covering.
    if (!SetInEditing(false, false) || !ClearSelectionMarks())
      return CopyWork::Failed;
    ZR_Rebuild(1);
    if (outcome == 0)
      return CopyWork::Done;
    if (outcome == 1)
      return CopyWork::Failed;
    if (outcome == 3)
      return CopyWork::Cancelled;
    // Going on with no panel selected is allowed: the settings dialog is skipped and the covering
    // is only classified again.
    if (selectedPanels.GetCount() > 0 && !ModifySelectedPanels())
      return CopyWork::Failed;
    return ReclassifyChangedCovering() ? CopyWork::Done : CopyWork::Failed;
  });
}

// The dialog shows the settings of the panel selected last, and ApplyPanelSettings then gives what
// was changed to all selected panels. Cancelling or changing nothing answers true, as in
// EditObjectDefaults.
bool CoveringContext::ModifySelectedPanels() {
  ZR_List<int32_t> typeNumbers;
  double count = 0.0;
  int32_t dim1 = 0, dim2 = 0;
  if (!accessor.TransferDouble(count, "n_different", 0) ||
      !accessor.TransferLongArray(typeNumbers, dim1, dim2, "differents", 0))
    return false;
  // With a count of 0 the array's contents do not stand for any panel type, whatever the transfer
  // delivered.
  if (count == 0.0)
    typeNumbers.Clear();
  const int32_t panel = selectedPanels[selectedPanels.GetCount() - 1];
  // Finds the panel among those with settings of their own. With typeNumbers 4, 9, 12, panel 9
  // gives index 1 and its type is loaded; panel 7 gives -1 and is loaded through LoadPanelSettings
  // instead.
  int32_t typeIndex = -1;
  for (int32_t i = 0; i < typeNumbers.GetCount() && typeIndex < 0; ++i)
    if (typeNumbers[i] == panel)
      typeIndex = i;
  TData record;
  record.Clear();
  record.panelNumber = panel;
  if (!(typeIndex >= 0 ? LoadPanelType(typeIndex, typeNumbers, record) : LoadPanelSettings(record)))
    return false;
  CoveringSettingsDlg dialog;
  if (dialog.Run(record, nullptr, coveringKind == CoveringFloor, elementMode == 0) != 1)
    return true;
  if (coveringKind == CoveringCeiling)
    dialog.MarkLampChanges(record);
  if (!dialog.mask.AnySet())
    return true;
  return ApplyPanelSettings(dialog, typeNumbers);
}

// Creates the object for the outline and settings held in the context. It rewrites outline,
// perimeter points and origin in place, so it can run once for an outline that CoverArea has
// built.
bool CoveringContext::PlaceCovering() {
  const bool floor = coveringKind == CoveringFloor;
  const TData& settings = floor ? floorDefaults : ceilingDefaults;
  const PanelSection& second = floor ? floorSecondPanel : ceilingSecondPanel;
  const int32_t libInd = ZR_FindLibPart(floor ? "Brevanto FLOOR" : "Brevanto CEILING", ZR_LibPartTypeObject);
  if (libInd < 0)
    return false;

  ReleaseMemo();
  element = API_Element{};
  element.header.typeID = APIElem::Object;
  element.header.variationID = HostOps::FourCC(floor ? "12F0" : "12C0");
  if (HostElementGetDefaults(&element, nullptr) != NoError)
    return false;
  double a = 0.0, b = 0.0;
  int32_t count = 0;
  GSHandle params = nullptr;
  if (HostLibPartGetParams(libInd, &a, &b, &count, &params) != NoError)
    return false;
  // From here on memo holds the parameter handle, so every later return has to go through
  // ReleaseMemo.
  memo.params = params;

  // Everything the object stores is relative to its position, the outline's first point.
  if (outline.GetCount() == 0) {
    ReleaseMemo();
    return false;
  }
  // Copied before the loop, because the first pass turns outline[0] into (0, 0). An outline (5,
  // 2), (8, 2), (8, 6) becomes (0, 0), (3, 0), (3, 4), with the object placed at (5, 2).
  const API_Coord reference{outline[0].x, outline[0].y};
  for (int32_t i = 0; i < outline.GetCount(); ++i) {
    outline[i].x -= reference.x;
    outline[i].y -= reference.y;
  }
  // Perimeter points and origin must move by the same amount as the outline, or the stored layout
  // would no longer fit together.
  ShiftPerimeterPoints(reference);
  originX -= reference.x;
  originY -= reference.y;

  element.object.pos = reference;
  element.header.layer = settings.layer;
  element.header.groupGuid = API_Guid{};
  element.object.libInd = libInd;
  // The defaults may carry an ID text; the new covering starts with an empty one.
  std::memset(element.object.idText, 0, sizeof element.object.idText);
  element.object.reflected = false;
  element.object.switch124 = false;
  element.object.useObjPens = false;
  element.object.angle = 0.0;
  element.object.level = settings.elevation;
  element.object.switch120 = element.object.switch121 = element.object.switch122 = true;

  // Everything is written into the memo before the undo step opens, so a failure here leaves the
  // project untouched.
  if (!WriteLayout(settings, second)) {
    ReleaseMemo();
    return false;
  }

  ZR_BeginUndoCommand(static_cast<int16_t>(CoveringUndoName + ZR_LanguageOffset), 1, nullptr, false);
  bool placed = ZR_CreateElement(&element, &memo, false) == NoError;
  bool done = false;
  if (placed) {
    // The steps that follow find the new object through elementHead, so it is set before them.
    // They run in order and the first failure skips the rest.
    elementHead = element.header;
    bool cancelled = false;
    done = RebuildPanelMatrix(cancelled) && SetElementGuidTag(elementHead, hostLink) && ComputeLayout();
  }
  // A covering that could not be completed is taken out again in the same step: the user is told it
  // could not be created, so none may stay behind (ComputeLayout follows the object to its new head).
  if (placed && !done)
    ZR_DeleteElement(elementHead);
  ZR_EndUndoCommand();
  ReleaseMemo();
  return done;
}

namespace {

// Wraps a head for ZR_SelectElement, which takes an element; only the header is filled.
API_Element ElementOf(const API_Elem_Head& head) {
  API_Element element{};
  element.header = head;
  return element;
}

}  // namespace

// Runs the work on a copy of the covering and keeps either the copy or the original, all within
// one undo step. While the work runs, element, memo and elementHead describe the copy and the
// original is hidden. Done deletes the original; Failed and Cancelled delete the copy and show the
// original again, and only Failed brings a message.
void CoveringContext::ReplaceWithCopy(const std::function<CopyWork()>& work) {
  // A copy of the head, since elementHead is about to point to the new object and the original
  // must still be found afterwards.
  const API_Elem_Head source = elementHead;
  // Closes the undo step opened below, so each return after that must call it exactly once.
  auto finish = [this](bool showFailure) {
    ReleaseMemo();
    selectedPanels.Clear();
    panelDisplayNumbers.Clear();
    panelConditions.Clear();
    ZR_EndUndoCommand();
    if (showFailure)
      CoveringShowError(6, -1);
  };

  ZR_BeginUndoCommand(static_cast<int16_t>(CoveringUndoName + ZR_LanguageOffset), 1, nullptr, false);
  ReleaseMemo();
  API_Guid link{};
  // The tag that links the covering to its host is read as well, because it is put on the copy
  // separately from the element and memo.
  if (GetElementAndMemoByHead(&element, &memo, source) != NoError || !GetElementGuidTag(source, link)) {
    finish(true);
    return;
  }
  // Creation makes a second object from the data just read, and element.header then names the copy
  // rather than the source.
  if (ZR_CreateElement(&element, &memo, false) != NoError) {
    finish(true);
    return;
  }
  elementHead = element.header;
  const API_Elem_Head copy = elementHead;
  // Until the work starts the copy keeps this first head, so the early failures delete it through
  // `copy`.
  if (!SetElementGuidTag(copy, link) || !ZR_SelectElement(ElementOf(source), false)) {
    ZR_DeleteElement(copy);
    elementHead = source;
    finish(true);
    return;
  }
  API_Elem_Head hidden = source;
  // Hiding comes after the copy exists and the source is deselected, so a failure here also has to
  // select the source again.
  if (HostDatabaseRequest(HostOps::FourCC("HDEE"), &hidden, nullptr) != NoError) {
    ZR_DeleteElement(copy);
    ZR_SelectElement(ElementOf(source), true);
    elementHead = source;
    finish(true);
    return;
  }
  CopyWork outcome = ZR_SelectElement(ElementOf(copy), true) ? work() : CopyWork::Failed;
  if (outcome == CopyWork::Done) {
    // The original goes only once the work has succeeded; before that it is what a failure falls
    // back on.
    ZR_DeleteElement(source);
    finish(false);
    return;
  }
  // The work may have moved the copy to a new head (a changed object is placed anew).
  ZR_DeleteElement(elementHead);
  // Undoes the hiding and deselecting in turn, then points elementHead back at the original, so
  // the context does not keep the head of a deleted object.
  API_Elem_Head drawn = source;
  HostDatabaseRequest(HostOps::FourCC("DRWE"), &drawn, nullptr);
  ZR_SelectElement(ElementOf(source), true);
  elementHead = source;
  finish(outcome == CopyWork::Failed);
}

// Asks for a click until it lands on a panel of the given covering. An input error, a cancel
// included, is answered as it is, with displayNumber and point left alone.
GSErrCode CoveringContext::PickPanel(const API_Elem_Head& covering, const char* prompt, int32_t panelCount,
                                     int32_t& displayNumber, API_Coord3D* point, API_FeedbackProc feedback) {
  for (;;) {
    API_GetPointType input;
    ZR_FillPointInput(&input, prompt, nullptr, nullptr, nullptr, nullptr, 0);
    FillCursorSet(input.cursorSet, 38, 29, 31, 30, 32, 33, 34, 35);
    if (GSErrCode err = HostInterfaceRequest(HostOps::FourCC("IPOI"), &input, reinterpret_cast<void*>(feedback));
        err != NoError)
      return err;
    // The hit must match in type and GUID, and its index must be a panel number counted from 1:
    // with 12 panels, 0 and 13 are refused, and the user is told so and asked again.
    API_Elem_Head hit{};
    if (HostUtilityRequest(HostOps::FourCC("NTOE"), &input.neig, &hit) == NoError && hit.typeID == covering.typeID &&
        hit.guid == covering.guid && input.neig.inIndex >= 1 && input.neig.inIndex <= panelCount) {
      displayNumber = input.neig.inIndex;
      if (point != nullptr)
        *point = input.pos;
      return NoError;
    }
    CoveringShowError(7, -1);
  }
}

// Gives the dialog's changes to the selected panels as panel types. The layer and level go through
// `changes`, the rest through the memo, and a single ZR_ChangeElement applies both.
bool CoveringContext::ApplyPanelSettings(CoveringSettingsDlg& dialog, const ZR_List<int32_t>& typeNumbers) {
  API_Element changes{};
  CopyLayerAndLevel(dialog.data, dialog.mask, changes);
  if (!WriteCoveringLanguage(accessor))
    return false;
  // The gap belongs to the whole covering: it never makes a panel type.
  dialog.data.gap = 0.0;
  auto change = [&] {
    if (ZR_ChangeElement(&element, &memo, &changes) != NoError)
      return false;
    elementHead = element.header;  // the host places a changed object anew
    return true;
  };
  // When nothing but general settings changed, and not entry 1 of that section, no panel type is
  // affected and the gathering and writing of types is skipped.
  if (dialog.mask.OnlyGeneral() && !dialog.mask.Get(SectionGeneral, 1))
    return change();
  ZR_List<TData> types;
  if (!GatherSelectedPanelTypes(typeNumbers, types))
    return false;
  MergeSettingsIntoSelected(dialog, types);
  // Types that no longer differ are dropped before the list is written, and the element is changed
  // last, once the memo is complete.
  return DropUnchangedPanelTypes(types) && WritePanelTypes(types) && change();
}

// Checks a covering's stored values before a command starts on it. It reads into a memo of its
// own, so the context's element, memo and accessor stay as they are.
bool CoveringContext::StoredValuesUsable(const API_Elem_Head& head, int32_t status) {
  API_Element stored{};
  API_ElementMemo storedMemo{};
  if (GetElementAndMemoByHead(&stored, &storedMemo, head) != NoError) {
    HostElementMemoFree(&storedMemo);
    return true;  // unreadable: the command's own read says so
  }
  ZR_ParamAccessor params(storedMemo.params, true, true);
  StoredValueProblem problem;
  const bool usable = CheckStoredCoveringValues(params, problem);
  // The accessor lets go of the parameter handle before the memo that owns it is freed.
  params.Attach(nullptr, false, true);
  HostElementMemoFree(&storedMemo);
  if (!usable)
    CoveringShowError(status, -1, problem.Describe().c_str());
  return usable;
}

// Accepts a selection of exactly one covering object and sets elementHead and coveringKind from
// it. Both library parts must be found, even though the object uses just one of them.
bool CoveringContext::SelectCoveringObject() {
  elementHead = API_Elem_Head{};
  if (!ReadSelection())
    return false;
  const int32_t floorPart = ZR_FindLibPart("Brevanto FLOOR", ZR_LibPartTypeObject);
  const int32_t ceilingPart = ZR_FindLibPart("Brevanto CEILING", ZR_LibPartTypeObject);
  bool found = false;
  if (selection.GetCount() == 1 && floorPart != -1 && ceilingPart != -1) {
    // Taken by value, since the selection list is cleared before the method returns.
    const API_Elem_Head head = selection[0];
    const bool floor = IsCoveringObject(floorPart, head);
    if (floor || IsCoveringObject(ceilingPart, head)) {
      elementHead = head;
      coveringKind = floor ? CoveringFloor : CoveringCeiling;
      found = true;
    }
  }
  selection.Clear();
  if (!found)
    CoveringShowError(5, -1);
  return found;
}

// Writes changed defaults in two rounds. The first changes the object itself; the second reads it
// back and adjusts its panel types, which can only be compared with the new defaults once these
// are stored.
bool CoveringContext::WriteObjectDefaults(const TData& defaults, const PanelSection& second, const TDataMask& mask,
                                          bool gridChanges) {
  // Local copies, because TransferCoveringDefaults takes the same non-const arguments for reading
  // and for writing.
  TData settings = defaults;
  PanelSection secondPanel = second;
  int32_t rows = 0, columns = 0;
  ZR_List<TCell> cells;
  // The cells of the panel types are noted before the grid changes: after the rebuild the old
  // numbers no longer tell where a type sat, and RenumberPanelTypes needs these positions.
  if (gridChanges && !PanelTypeCells(rows, columns, cells))
    return false;
  API_Element changes{};
  CopyLayerAndLevel(settings, mask, changes);
  if (!TransferCoveringDefaults(accessor, settings, secondPanel, 1) || !WriteCoveringLanguage(accessor) ||
      ZR_ChangeElement(&element, &memo, &changes) != NoError)
    return false;
  elementHead = element.header;  // the host places a changed object anew
  // Filled only when the grid changes; otherwise ReadPanelTypes receives it empty.
  ZR_List<int32_t> numbers;
  if (gridChanges) {
    bool cancelled = false;
    if (!RebuildPanelMatrix(cancelled))
      return false;
    AttachCoveringParams(accessor, memo, true, true);
    if (!RenumberPanelTypes(rows, columns, cells, numbers))
      return false;
  } else {
    // Without a grid change no rebuild is needed, but the memo must still be read again to hold
    // what the first change stored.
    ReleaseMemo();
    if (ZR_GetElementMemo(&memo, element) != NoError)
      return false;
    AttachCoveringParams(accessor, memo, true, true);
  }
  ZR_List<TData> types;
  // The order matters: the types are read under their new numbers, those equal to the defaults are
  // dropped, the rest are written, and then the memo goes to the host.
  if (!ReadPanelTypes(numbers, types) || !DropUnchangedPanelTypes(types) || !WritePanelTypes(types) ||
      ZR_ChangeElementMemo(&element, &memo) != NoError)
    return false;
  elementHead = element.header;
  return true;
}
