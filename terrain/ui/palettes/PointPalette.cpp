/*
 * Runs a modeless palette that edits the command manager's point settings. Open creates the
 * dialog, and OnInit registers it with the host and fills the items. A usable layer goes to the
 * settings as soon as it is chosen, while elevation, code, number and pen wait in the items until
 * ReadItems collects them. OnClose reads them a last time, unregisters the palette and resets the
 * state. The host's static callback reaches the palette through the global ThePointPalette.
 */
#include "terrain/ui/palettes/PointPalette.h"

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_ResourceScope.h"
#include "host/api/APIPalette.h"
#include "host/api/HostOperations.h"
#include "host/glue/HostCalls.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"
#include "terrain/ui/dialogs/ToolDialog.h"

PointPalette ThePointPalette;

namespace {

constexpr int16_t kCodeLabel = 1;
constexpr int16_t kCode = 2;
constexpr int16_t kNumber = 3;
constexpr int16_t kElevationLabel = 5;
constexpr int16_t kElevation = 6;
constexpr int16_t kLayer = 8;
constexpr int16_t kPen = 10;
constexpr int16_t kPenColor = 11;
constexpr int16_t kCancel = 12;
constexpr int16_t kWidth = 400;
constexpr int16_t kHeight = 76;

PointSettings& Settings() { return TheCommandManager().pointSettings; }

}  // namespace

void PointPalette::Reset() {
  dialogId = 0;
  reference = 0;
  acceptedLayer = 1;
}

void PointPalette::Open(int32_t referenceValue) {
  reference = referenceValue;
  if (dialogId != 0 && DGIsDialogOpen(dialogId)) {
    ZR_SetItemsHelpIndex(dialogId);
    return;
  }
  int16_t opened = 0;
  {
    // The block limits the resource scope to the creation of the dialog, so it has ended before
    // anything else runs.
    ZR_ResourceScope resources;
    opened = DGModelessInit(ResourceId, &PointPalette::Callback, reinterpret_cast<DGUserData>(this), 1);
  }
  // An id of 0 counts as no dialog, and the methods that test it then do nothing.
  dialogId = opened;
  if (dialogId != 0)
    ZR_SetItemsHelpIndex(dialogId);
}

void PointPalette::Close() {
  if (dialogId != 0 && DGIsDialogOpen(dialogId))
    DGModelessClose(dialogId);  // the closing message reads the values back and resets
  // Runs even when no dialog was open, so the state is back at its defaults on both paths.
  Reset();
}

void PointPalette::ReadItems() { ReadItems(Settings()); }
void PointPalette::FillItems() { FillItems(Settings()); }

void PointPalette::ReadItems(PointSettings& settings) {
  // A closed palette has nothing to give: reading it would put zeros (layer 0, pen 0) into the settings.
  if (dialogId == 0 || !DGIsDialogOpen(dialogId))
    return;
  settings.elevation = DGGetItemValDouble(dialogId, kElevation);
  PointCode code;
  TransferPointCode(dialogId, kNumber, kCode, 2, code);
  settings.code = code.code;
  // Wrapped on the way in, so the settings hold the number in the same form as the point dialog
  // stores it.
  settings.nextNumber = PointSettings::WrapNumber(code.number);
  settings.layer = static_cast<int16_t>(DGGetItemValLong(dialogId, kLayer));
  settings.pen2D = static_cast<int16_t>(DGGetItemValLong(dialogId, kPen));
}

// Writes through dialogId without testing it, so the id must be set before the call.
void PointPalette::FillItems(const PointSettings& settings) {
  DGSetItemText(dialogId, kCancel, TerrainText(TerrainDialogTexts, 1).GetText());
  ZR_HostSetupItem(dialogId, kPenColor, 0);
  ZR_HostSetupItem(dialogId, kLayer, 12);
  DGSetItemValDouble(dialogId, kElevation, settings.elevation);
  DGSetItemText(dialogId, kCode, settings.code.GetText());
  ZR_SetItemPairValLong(dialogId, kPen, kPenColor, settings.pen2D);
  // Starts from the settings' layer, so that a refusal of the very first choice returns to it.
  acceptedLayer = settings.layer;
  DGSetItemValLong(dialogId, kLayer, settings.layer);
  PointCode code{settings.code, settings.nextNumber};
  TransferPointCode(dialogId, kNumber, kCode, 0, code);
  DGSetFocus(dialogId, kElevation);
}

namespace {

struct PointPaletteHandler : ZR_DialogHandler<PointPaletteHandler, PointPalette> {
  void OnInit() {
    HostPaletteRegister(dialId, &PointPalette::PaletteManagerCallback, dialog.reference);
    // Must come before FillItems, which addresses its items through this member rather than
    // through the handler's dialId.
    dialog.dialogId = dialId;
    DGSetDialogSize(dialId, 0, kWidth, kHeight);
    DGSetItemText(dialId, kElevationLabel, TerrainText(TerrainDialogTexts, 47).GetText());
    DGSetItemText(dialId, kCodeLabel, TerrainText(TerrainDialogTexts, 24).GetText());
    dialog.FillItems();
  }

  void OnClose() {
    // Has to precede Reset: with dialogId at 0 ReadItems returns at once and the last edits would
    // be lost.
    dialog.ReadItems();
    ZR_SetItemsHelpIndex(dialId);
    HostPaletteUnregister(dialId);
    dialog.Reset();
  }

  int16_t OnClick() {
    // The close box is the only item handed back; the others are answered with 0.
    if (item == DG_CLOSEBOX)
      return item;
    // Ends the Point command's clicks: the input it waits in is cancelled.
    if (item == kCancel)
      HostInterfaceRequest(HostOps::FourCC("INCA"), nullptr, nullptr);
    return 0;
  }

  void OnChange() {
    if (item == kNumber) {
      PointCode unused;
      TransferPointCode(dialId, kNumber, kCode, 1, unused);
    } else if (item == kLayer) {
      const auto layer = static_cast<int16_t>(DGGetItemValLong(dialId, kLayer));
      // For example, with layer 3 accepted, choosing a refused layer 5 puts 3 back into the item
      // and leaves the settings alone; a usable 5 becomes both the accepted layer and the
      // settings' layer.
      if (ZR_CheckLayerUsable(layer)) {
        dialog.acceptedLayer = layer;
        Settings().layer = layer;
        DGRedrawItem(dialId, kLayer);
      } else {
        DGSetItemValLong(dialId, kLayer, dialog.acceptedLayer);
      }
    } else if (item == kPen) {
      ZR_CopyItemValLong(dialId, kPen, kPenColor);
    }
  }

  void OnTrack() {
    if (item == kPenColor)
      ZR_CopyItemValLong(dialId, kPenColor, kPen);
  }
};

}  // namespace

int16_t PointPalette::Callback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                               DGMessageData msgData) {
  return PointPaletteHandler::Callback(message, dialId, item, userData, msgData);
}

GSErrCode PointPalette::PaletteManagerCallback(int32_t referenceId, int32_t message, intptr_t) {
  // The host's id is compared with the dialog id, not with reference. The test for 0 keeps a
  // closed palette from matching an id of 0.
  if (message == APIPalMsg_Close && ThePointPalette.dialogId != 0 && referenceId == ThePointPalette.dialogId)
    ThePointPalette.Close();
  return NoError;
}
