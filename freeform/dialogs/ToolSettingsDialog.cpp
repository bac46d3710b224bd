/*
 * Runs the frame of the tool settings dialog and routes messages to its tab pages. Opening stores
 * the frame and page ids, points ToolSettingsRecord at the record of CurrentTool, fills the
 * frame's items and then runs the init step of the pages. After that a message is matched by
 * dialog id: the frame's own go to FrameChange, FrameClick or FrameClose, a page's to its change
 * step. OK reads the frame and then the pages back into the working settings. Closing clears the
 * record pointer, so code that uses the record has to run between opening and closing.
 */
#include "freeform/dialogs/ToolSettingsDialog.h"

#include <cstring>
#include <string>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/dialogs/SmallDialogs.h"
#include "freeform/dialogs/pages/ToolSettingsPages.h"
#include "freeform/model/ShapeTypes.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "host/gsroot/CHText.h"

// A zero entry stands for a page whose id has not been read; ToolSettingsCallback skips it when it
// looks for the sender of a message.
int16_t ToolSettingsPages[kToolSettingsPageCount] = {};
ShapeSettings* ToolSettingsRecord = nullptr;
bool DeleteSourceSwitch = false;
int32_t SelectedShapeCount = 0;
int32_t RegularPyramidCount = 0;
PolylineEditFeedbackState PolylineEditFeedback = {};

namespace {

// Frame items.
constexpr int16_t kHeader = 3;
// The category buttons take the unbroken range 6..10. InitFrame and FrameChange loop over it, and
// ToolSettingsPageOf switches on the same numbers, so renumbering has to be done in all three.
constexpr int16_t kGeometryButton = 6, kEdgesButton = 10;
constexpr int16_t kManualButton = 11, kAboutButton = 12;
constexpr int16_t kStoryLabel = 15, kElevation = 16, kZeroLabel = 18, kElevationToZero = 19, kElevationIn3D = 20;
constexpr int16_t kMaterial = 23, kIdLabel = 24, kMaterialName = 25, kMaterialNote = 26;
constexpr int16_t kLayer = 29, kDeleteIcon = 30, kDeleteSources = 31, kPages = 32;

// Attribute control kinds.
constexpr int32_t kMaterialControl = 11, kLayerControl = 12;

// The frame's own dialog id while it is open (the pages answer under theirs).
int16_t FrameId = 0;

// The temporary text object lives until the end of the statement, so the pointer from GetText
// stays valid during the call. Don't keep that pointer in a variable.
void SetEntryText(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, FreeFormText(kFreeFormItemTextList, entry).GetText());
}

// Decides whether the delete-source switch is shown. It needs a selection that serves as source
// for new objects, hence no switch with nothing selected or while existing objects are being
// changed.
bool HasDeleteSwitch(int16_t tool, const ShapeSettings& record) {
  if (SelectedElementCount == 0 || SelectedShapeCount > 0)
    return false;
  switch (tool) {
    case kShapeExtrusion: case kShapeRuled: case kShapeTwister: case kShapeBend: case kShapeRevolve:
    case kShapeTube: case kShapeSweep: case kShapeRuledSurface: case kShapeTranslationalSurface:
    case kShapeCoonsSurface:
      return true;
    case kShapePyramid:
      // Of the pyramid and the spiral just one variant counts: profile 1 and section 5, the
      // section taken from the selection.
      return record.pyramidProfile == 1;
    case kShapeSpiral:
      return record.spiralSection == 5;
    default:
      return false;
  }
}

// Fills the dialog in a fixed order: the page ids and the record pointer come first, because the
// page init steps at the end depend on both.
void InitFrame(int16_t dialId) {
  FrameId = dialId;
  RefreshStoryLevel();
  ReadToolSettingsPageIds(dialId);
  // The runner opens the dialog for types 1..20 only; anything else edits the unused record 0.
  ToolSettingsRecord = &WorkingShapeSettings.types[CurrentTool >= 1 && CurrentTool <= kShapeTypeCount ? CurrentTool : 0];
  const ShapeCommonSettings& common = WorkingShapeSettings.common;
  const int16_t tool = CurrentTool;

  DGSetDialogTitle(dialId, FreeFormText(kFreeFormTitleList, 2).GetText());
  DGSetItemText(dialId, DG_OK, "OK");
  SetEntryText(dialId, DG_CANCEL, 1);
  SetEntryText(dialId, kStoryLabel, 2);
  SetEntryText(dialId, kZeroLabel, 3);
  DGSetItemText(dialId, kIdLabel, "ID:");
  SetEntryText(dialId, kMaterialNote, 7);
  SetEntryText(dialId, kDeleteSources, 25);
  ZR_HostSetupItem(dialId, kMaterial, kMaterialControl);
  ZR_HostSetupItem(dialId, kLayer, kLayerControl);

  DGTabControlSelectPage(dialId, kPages, ToolSettingsPageOf(kGeometryButton, tool));
  for (int16_t button = kGeometryButton; button <= kEdgesButton; ++button)
    DGSetItemValLong(dialId, button, button == kGeometryButton ? 1 : 0);
  // The disabled buttons have to stay in step with ToolSettingsPageOf, which answers the empty
  // page 23 for types without a page in a category.
  if (!(tool >= 1 && tool <= 4) && tool != kShapeExtrusion)
    DGDisableItem(dialId, 8);
  if (!(tool >= 1 && tool <= 5))
    DGDisableItem(dialId, 9);
  if (tool == kShapeSphere || tool == kShapeText3D || tool == kShapeCutHole || tool == kShapeCutPlane)
    DGDisableItem(dialId, kEdgesButton);

  DGSetItemValDouble(dialId, kElevation, common.level);
  // The level is stored relative to the story; this field shows the same height measured from
  // zero. With the story at 3.0 and a level of 0.5 it shows 3.5.
  DGSetItemValDouble(dialId, kElevationToZero, common.level + StoryLevel);
  DGSetItemValLong(dialId, kElevationIn3D, common.input3D ? 1 : 0);
  // Here the elevation has to be typed, so its fields are enabled and the 3D option is shown off
  // and locked. The stored input3D is left alone, and ReadFrame skips it in these cases, so the
  // user's choice survives.
  if (SelectedShapeCount > 0 || ZR_IsFloorPlanFront()) {
    SetElevationItemsEnabled(dialId, true);
    DGSetItemValLong(dialId, kElevationIn3D, 0);
    DGDisableItem(dialId, kElevationIn3D);
  } else {
    SetElevationItemsEnabled(dialId, common.input3D);
  }

  // The material shows what the objects carry; the host's control holds its index.
  DGSetItemValLong(dialId, kMaterial, common.material);
  DGSetItemText(dialId, kMaterialName, common.materialName);

  // Set even when the switch is hidden below, because ReadFrame reads the item in either case and
  // would otherwise lose the remembered choice.
  DGSetItemValLong(dialId, kDeleteSources, DeleteSourceSwitch ? 1 : 0);
  if (HasDeleteSwitch(tool, *ToolSettingsRecord)) {
    DGShowItem(dialId, kDeleteIcon);
    DGShowItem(dialId, kDeleteSources);
  } else {
    DGHideItem(dialId, kDeleteIcon);
    DGHideItem(dialId, kDeleteSources);
  }
  DGSetItemValLong(dialId, kLayer, common.layer);
  ShowSelectionHeader(dialId, kHeader, SelectedElementCount, SelectedShapeCount);

  // The position in the table gives the index of the page id. Pages without an init step are
  // passed over, and the profile pages return at once when CurrentTool is not theirs.
  for (const ToolSettingsPageSteps& page : ToolSettingsPageTable)
    if (page.init != nullptr)
      page.init(ToolSettingsPages[&page - ToolSettingsPageTable]);
  DGSetFocus(dialId, DG_NO_ITEM);
  DGSetDialogSize(dialId, 0, 554, 364, 0, true);
}

// Runs on OK only, so after Cancel the common settings and DeleteSourceSwitch keep the values they
// had.
void ReadFrame(int16_t dialId) {
  ShapeCommonSettings& common = WorkingShapeSettings.common;
  common.level = DGGetItemValDouble(dialId, kElevation);
  // In other situations the option may be shown forced off, and reading it would overwrite the
  // stored choice.
  if (SelectedShapeCount == 0 && ZR_Is3DWindowFront())
    common.input3D = DGGetItemValLong(dialId, kElevationIn3D) != 0;
  DeleteSourceSwitch = DGGetItemValLong(dialId, kDeleteSources) != 0;
  common.layer = static_cast<int16_t>(DGGetItemValLong(dialId, kLayer));
  common.material = static_cast<int16_t>(DGGetItemValLong(dialId, kMaterial));
  // The whole zeroed buffer is copied, so materialName must hold kShapeTextSize characters and
  // keeps no remains of a longer earlier name.
  char name[kShapeTextSize] = {};
  DGGetItemText(dialId, kMaterialName, name, kShapeTextSize);
  std::memcpy(common.materialName, name, sizeof(name));
}

int16_t FrameChange(int16_t dialId, int16_t item) {
  if (item >= kGeometryButton && item <= kEdgesButton) {
    // Makes the buttons act as a radio group: the clicked one is set on even if the click had just
    // turned it off.
    for (int16_t button = kGeometryButton; button <= kEdgesButton; ++button)
      DGSetItemValLong(dialId, button, button == item ? 1 : 0);
    DGTabControlSelectPage(dialId, kPages, ToolSettingsPageOf(item, CurrentTool));
  } else if (item == kElevation) {
    // The two elevation fields follow each other. With the story at 3.0, typing 0.5 here gives 3.5
    // in the other field, and typing 4.0 there gives 1.0 here.
    DGSetItemValDouble(dialId, kElevationToZero, DGGetItemValDouble(dialId, kElevation) + StoryLevel);
  } else if (item == kElevationToZero) {
    DGSetItemValDouble(dialId, kElevation, DGGetItemValDouble(dialId, kElevationToZero) - StoryLevel);
  } else if (item == kElevationIn3D) {
    SetElevationItemsEnabled(dialId, DGGetItemValLong(dialId, kElevationIn3D) != 0);
  }
  return 0;
}

int16_t FrameClick(int16_t dialId, int16_t item) {
  switch (item) {
    case DG_OK:
      // A layer that fails the check yields 0 instead of DG_OK, which keeps the dialog open for
      // another choice.
      return ZR_CheckLayerUsable(static_cast<int16_t>(DGGetItemValLong(dialId, kLayer))) ? DG_OK : 0;
    case DG_CANCEL:
      return DG_CANCEL;
    case kManualButton:
      OpenToolManual();
      return 0;
    case kAboutButton:
      ShowAboutPicture();
      return 0;
    default:
      return 0;
  }
}

// The reading has to come before the pointer is cleared, since the page read steps reach the
// record through it.
int16_t FrameClose(int16_t dialId, int16_t item) {
  if (item == DG_OK) {
    ReadFrame(dialId);
    for (const ToolSettingsPageSteps& page : ToolSettingsPageTable)
      if (page.read != nullptr)
        page.read(ToolSettingsPages[&page - ToolSettingsPageTable]);
  }
  ToolSettingsRecord = nullptr;
  FrameId = 0;
  return item;
}

}  // namespace

int16_t ToolSettingsCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  // Only the frame hears the opening: the pages of its tab control are built with it.
  if (message == DG_MSG_INIT) {
    InitFrame(dialId);
    return 0;
  }
  // FrameId is 0 while no dialog is open; the second test keeps a message with id 0 from being
  // taken for the frame's.
  if (dialId == FrameId && FrameId != 0) {
    switch (message) {
      case DG_MSG_CHANGE: return FrameChange(dialId, item);
      case DG_MSG_CLICK: return FrameClick(dialId, item);
      case DG_MSG_CLOSE: return FrameClose(dialId, item);
      default: return 0;
    }
  }
  for (int32_t p = 0; p < kToolSettingsPageCount; ++p) {
    if (ToolSettingsPages[p] == 0 || ToolSettingsPages[p] != dialId)
      continue;
    // The table has 22 entries for 23 pages: the empty last page has no steps, and the bound keeps
    // its index 22 from reading past the end.
    if (p < 22 && ToolSettingsPageTable[p].change != nullptr)
      ToolSettingsPageTable[p].change(dialId, message, item);
    return 0;
  }
  return 0;
}

void ReadToolSettingsPageIds(int16_t dialId) {
  // Tab positions count from 1 and the array from 0, so the id of page 23 lands in element 22.
  for (int16_t p = 1; p <= kToolSettingsPageCount; ++p)
    ToolSettingsPages[p - 1] = DGTabControlGetTabPageId(dialId, kPages, p);
}

void ResetToolSettingsPageIds() {
  for (int16_t& id : ToolSettingsPages)
    id = 0;
}

void ResetPolylineEditFeedback() { PolylineEditFeedback = PolylineEditFeedbackState{}; }

void ShowSelectionHeader(int16_t dialId, int16_t item, int32_t selected, int32_t editable) {
  // An empty text is written rather than nothing, so that a header from an earlier state
  // disappears.
  if (selected <= 0) {
    DGSetItemText(dialId, item, "");
    return;
  }
  const std::string text = std::string(FreeFormText(kFreeFormItemTextList, 38).GetText()) + std::to_string(selected) +
                           FreeFormText(kFreeFormItemTextList, 37).GetText() + std::to_string(editable);
  DGSetItemText(dialId, item, text.c_str());
}

void SetElevationItemsEnabled(int16_t dialId, bool on) {
  // The 3D option itself, item 20, is not in the list: disabling it here would leave the user no
  // way to turn the fields back on.
  for (int16_t item : {kStoryLabel, kElevation, kZeroLabel, kElevationToZero}) {
    if (on)
      DGEnableItem(dialId, item);
    else
      DGDisableItem(dialId, item);
  }
}

// For example, button 6 with type 12 gives page 9, and button 9 with type 12 gives the empty page.
// Unknown buttons lead to the empty page as well.
int16_t ToolSettingsPageOf(int16_t categoryItem, int16_t tool) {
  switch (categoryItem) {
    case 6: {
      // Indexed by the object type. Types 15, 16 and 17 share page 12, while 0 and 18 have no
      // geometry page and get 23.
      static const int16_t kGeometry[kShapeTypeCount + 1] = {23, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7,
                                                             8,  9, 10, 11, 12, 12, 12, 23, 13, 14};
      return tool >= 0 && tool <= kShapeTypeCount ? kGeometry[tool] : kEmptySettingsPage;
    }
    case 7:
      return 15;
    case 8:
      if (tool == kShapePrism || tool == kShapeCylinder)
        return 16;
      if (tool == kShapePyramid || tool == kShapeCone)
        return 17;
      return tool == kShapeExtrusion ? 18 : kEmptySettingsPage;
    case 9:
      if (tool >= 1 && tool <= 4)
        return 19;
      return tool == kShapeSphere ? 20 : kEmptySettingsPage;
    case 10:
      return tool == kShapeExtrusion || tool == kShapeBend ? 22 : 21;
    default:
      return kEmptySettingsPage;
  }
}

void OpenToolManual() {
  // Without a manual the button does nothing.
  if (FreeFormManualExists())
    FreeFormOpenManual();
}

void ShowAboutPicture() { ZR_ModalDialog(kAboutPictureDialog, AboutPictureCallback, 0, nullptr); }
