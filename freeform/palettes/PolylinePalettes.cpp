/*
 * Runs two modeless palettes for 3D polylines: one chooses line or arc and the height during
 * input, the other chooses an editing command. They act through shared state: PolylineSegmentKind
 * and the requests in ShapeInput steer the input, PolylineEditCommand holds the editing mode, and
 * ShapePolylines[0] holds the vertices. A palette id of 0 means closed; opening tests it to avoid
 * a second copy, and the close message resets it. FinishPolylineInput turns the vertices into an
 * object, then empties the record and closes the input palette.
 */
#include "freeform/palettes/PolylinePalettes.h"

#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_PaletteCloseHandler.h"
#include "common/addon/ZR_ResourceScope.h"
#include "common/elements/ZR_Elements.h"
#include "common/services/FreeFormServices.h"
#include "freeform/commands/ShapesFromSelection.h"
#include "freeform/commands/ToolSeams.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/geometry/FreeFormGeometry.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/placement/ShapePlacement.h"
#include "host/glue/HostCalls.h"

namespace {

constexpr int16_t kLine = 1, kArc = 2, kHeightLabel = 4, kHeight = 5;
constexpr int16_t kInputItems = 5, kEditItems = 7;
constexpr int16_t kInputTitle = 5, kEditTitle = 6;
constexpr int16_t kSeparatorItem = 5;

// The edit palette's item of each mode 1..6 (item 5 is the separator).
constexpr int16_t kModeItems[] = {1, 2, 3, 4, 6, 7};

// Reverses kModeItems: item 6 is mode 5, while the separator and unknown items give 0.
int16_t ModeOfItem(int16_t item) {
  for (int16_t mode = 1; mode <= 6; ++mode)
    if (kModeItems[mode - 1] == item)
      return mode;
  return 0;
}

// A tool number out of range falls back to record 0, so the reference stays inside the array.
ShapeSettings& ToolRecord() { return CurrentShapeSettings.types[CurrentTool >= 0 && CurrentTool <= 20 ? CurrentTool : 0]; }

void SetTitle(int16_t dialog, int16_t entry) {
  DGSetDialogTitle(dialog, ZR_GetLangString(static_cast<int16_t>(kFreeFormTitleList + ZR_LanguageOffset), entry).GetText());
}

void SetHelp(int16_t dialog, int16_t items) {
  for (int16_t item = 1; item <= items; ++item)
    DGSetItemHelpIndex(dialog, item, static_cast<int16_t>(ZR_LanguageOffset + 1));
}

template <typename Request>
void UseHorizontalPlane(Request& request, double height) {
  request.changePlane = true;
  request.planeOrigin = API_Coord3D{0.0, 0.0, height};
  request.planeNormal = API_Coord3D{0.0, 0.0, 1.0};
}

// The typed height is stored even when the front window does not let it move the input plane. In
// the 3D window it moves the plane only if the height is not itself taken from input.
void HeightTyped(int16_t dialog) {
  const double height = DGGetItemValDouble(dialog, kHeight);
  ShapeInput.inputHeight = height;
  const bool usable = ZR_IsFloorPlanFront() || (ZR_Is3DWindowFront() && !ToolRecord().heightFromInput);
  if (!usable)
    return;
  // The first vertex is asked for with the point request and later ones with the line request, so
  // the plane goes into the one in use.
  if (PolylineSegmentKind == kSegmentFirst)
    UseHorizontalPlane(ShapeInput.pointRequest, height);
  else if (PolylineSegmentKind >= kSegmentLine && PolylineSegmentKind <= kSegmentArc)
    UseHorizontalPlane(ShapeInput.lineRequest, height);
}

// Both buttons are set explicitly so that exactly one stays pressed, even when the user clicks the
// one already down.
void LineChosen(int16_t dialog) {
  DGSetItemValLong(dialog, kLine, 1);
  DGSetItemValLong(dialog, kArc, 0);
  if (PolylineSegmentKind == kSegmentLine)
    return;
  ShapePolyline& line = ShapePolylines[0];
  // The last vertex was entered as an arc's middle point. Going back to lines makes it an ordinary
  // vertex, so the edge is no longer read as an arc.
  if (PolylineSegmentKind == kSegmentArc && line.count > 0)
    line.vertices[line.count - 1].marker = kMarkerVertex;
  PolylineSegmentKind = kSegmentLine;
}

void ArcChosen(int16_t dialog) {
  DGSetItemValLong(dialog, kArc, 1);
  DGSetItemValLong(dialog, kLine, 0);
  // An arc already chosen or under way is left as it is, so a second click does not start it
  // again.
  if (PolylineSegmentKind != kSegmentArcChosen && PolylineSegmentKind != kSegmentArc)
    PolylineSegmentKind = kSegmentArcChosen;
}

}  // namespace

void OpenInputPalette() {
  if (InputPaletteId == 0) {
    ZR_ResourceScope resources;
    InputPaletteId = DGModelessInit(kInputPaletteResource, InputPaletteCallback, 0, 1);
  }
  UpdateInputPaletteHelp();
}

void UpdateInputPaletteHelp() {
  if (InputPaletteId != 0)
    SetHelp(InputPaletteId, kInputItems);
}

void OpenEditPalette() {
  if (EditPaletteId == 0) {
    ZR_ResourceScope resources;
    EditPaletteId = DGModelessInit(kEditPaletteResource, EditPaletteCallback, 0, 1);
  }
  UpdateEditPaletteTexts();
}

void UpdateEditPaletteTexts() {
  if (EditPaletteId == 0)
    return;
  SetHelp(EditPaletteId, kEditItems);
  SetTitle(EditPaletteId, kEditTitle);
}

// CloseInputPalette works on the id it is given, so it serves this palette too.
void CloseEditPalette() { CloseInputPalette(EditPaletteId); }

// Mode 0 releases and enables the six mode buttons. Otherwise only the running mode's button is
// pressed and enabled: mode 5 leaves item 6 usable and disables items 1, 2, 3, 4 and 7.
void UpdateEditPaletteButtons(int16_t dialog) {
  const int16_t mode = PolylineEditCommand;
  if (mode < 0 || mode > 6)
    return;
  for (int16_t m = 1; m <= 6; ++m) {
    const int16_t item = kModeItems[m - 1];
    DGSetItemValLong(dialog, item, m == mode ? 1 : 0);
    if (mode == 0 || m == mode)
      DGEnableItem(dialog, item);
    else
      DGDisableItem(dialog, item);
  }
}

void FinishPolylineInput(bool cancel) {
  PolylineSegmentKind = kSegmentNone;
  ShapePolyline& line = ShapePolylines[0];
  const int16_t n = line.count;
  // A single vertex makes no line, and the message appears even when the input was cancelled.
  if (n > 0 && n < 2) {
    FreeFormShowMessage(13);
  } else if (n >= 2 && !cancel) {
    ShapeVertex& last = line.vertices[n - 1];
    // An arc point needs a vertex after it. When input stops right after one, it becomes the
    // ordinary end vertex.
    if (last.marker == kMarkerArcPoint)
      last.marker = kMarkerVertex;
    const bool created = IsSectionOrElevationFront() ? CreatePolyline3DFromSection() : CreateShapeObject(false);
    if (!created)
      FreeFormShowMessage(6);
  }
  // Reached on success, failure and cancel alike, so the next input starts from an empty record.
  ClearShapePolyline(line);
  CloseInputPalette(InputPaletteId);
}

int16_t InputPaletteCallback(int16_t message, int16_t dialog, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT: {
      HostPaletteRegister(dialog, ZR_PaletteCloseHandler<InputPaletteId>, 5);
      SetTitle(dialog, kInputTitle);
      DGSetItemText(dialog, kHeightLabel, "H:");
      const ShapeSettings& record = ToolRecord();
      DGSetItemValDouble(dialog, kHeight, record.height);
      // The field is locked when the height comes from input or is meant for every vertex.
      if (record.heightFromInput || record.heightToAllVertices)
        DGDisableItem(dialog, kHeight);
      DGSetItemValLong(dialog, kLine, 1);
      DGSetItemValLong(dialog, kArc, 0);
      // An arc runs from a previous vertex, and none exists yet when the palette opens.
      DGDisableItem(dialog, kArc);
      DGSetFocus(dialog, kHeight);
      DGSetDialogSize(dialog, 0, 208, 35, 0, 1);
      return 0;
    }
    case DG_MSG_CLOSE:
      // Unregistering needs the id, so it comes before the reset to 0.
      HostPaletteUnregister(InputPaletteId);
      InputPaletteId = 0;
      return 0;
    case DG_MSG_CHANGE:
      if (item == kLine)
        LineChosen(dialog);
      else if (item == kArc)
        ArcChosen(dialog);
      else if (item == kHeight)
        HeightTyped(dialog);
      return 0;
    default:
      return 0;
  }
}

int16_t EditPaletteCallback(int16_t message, int16_t dialog, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT:
      HostPaletteRegister(dialog, ZR_PaletteCloseHandler<EditPaletteId>, 1);
      SetTitle(dialog, kEditTitle);
      DGSetFocus(dialog, DG_NO_ITEM);
      PolylineEditCommand = 0;
      DGSetDialogSize(dialog, 0, 246, 32, 0, 1);
      return 0;
    case DG_MSG_CLOSE:
      HostPaletteUnregister(EditPaletteId);
      EditPaletteId = 0;
      return 0;
    case DG_MSG_CLICK:
      if (item == DG_CLOSEBOX) {
        // The mode is reset and the host request sent before both working records are emptied and
        // the palette closes.
        PolylineEditCommand = 0;
        HostInterfaceRequest(HostOps::FourCC("INCA"), nullptr, nullptr);
        ClearShapePolyline(ShapePolylines[0]);
        ClearShapePolyline(ShapePolylines[1]);
        CloseEditPalette();
      }
      return 0;
    case DG_MSG_CHANGE: {
      if (item == kSeparatorItem)
        return 0;
      const int16_t mode = ModeOfItem(item);
      if (mode == 0)
        return 0;
      // Clicking the running mode again only presses its button back down; the command is not
      // started a second time.
      if (PolylineEditCommand == mode) {
        DGSetItemValLong(dialog, item, 1);
        return 0;
      }
      // Stored first because UpdateEditPaletteButtons reads the mode from here, and the buttons
      // are set before the command runs.
      PolylineEditCommand = mode;
      UpdateEditPaletteButtons(dialog);
      RunPolylineEditCommand();
      return 0;
    }
    default:
      return 0;
  }
}
