#pragma once
// The point input palette (dialog 32401): while the Point command takes clicks in the plan it shows
// and edits what the next survey point gets (code and running number, elevation, layer and pen),
// working directly on the command manager's point settings. One palette exists for the add-on.
#include <cstdint>

#include "host/api/APIErrors.h"
#include "host/dg/DG.h"
#include "terrain/model/settings/ToolSettings.h"

struct PointPalette {
  static constexpr int16_t ResourceId = 32401;

  int16_t dialogId = 0;        // 0 while closed
  int32_t reference = 0;       // handed to the host's palette registration
  int16_t acceptedLayer = 1;   // the last layer the user could use: a refused choice returns to it

  // Dialog id 0, reference 0, accepted layer 1.
  void Reset();
  // Opens the palette (or, when it is open, only refreshes its help indexes).
  void Open(int32_t referenceValue);
  // Closes the palette when it is open (its values are read back first), then resets.
  void Close();
  // The palette's values into the point settings (the command manager's unless another record is
  // given): elevation, code and number, layer and pen. Nothing while the palette is closed.
  void ReadItems(PointSettings& settings);
  void ReadItems();
  // The point settings into the palette; the keyboard goes to the elevation.
  void FillItems(const PointSettings& settings);
  void FillItems();

  static int16_t Callback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
  static GSErrCode PaletteManagerCallback(int32_t referenceId, int32_t message, intptr_t param);
};

extern PointPalette ThePointPalette;
