#pragma once
// The display settings of a covering object: their parameters, the settings dialog (32521) and its text
// settings dialog (32522).
#include <array>
#include <cstdint>

#include "common/libparts/ZR_ParamAccessor.h"
#include "panels/model/CoveringRecords.h"

// Reads (direction 0) or writes (1) all eleven display fields with the covering's parameters; false at
// the first parameter that cannot be transferred.
bool TransferDisplaySettings(ZR_ParamAccessor& params, DisplaySettings& display, int16_t direction);

// What the display dialogs edit: the record and one change flag per field (codes 0..8, font name 9,
// font size 10).
struct DisplaySettingsDlg {
  static constexpr int32_t FontNameFlag = 9;
  static constexpr int32_t FontSizeFlag = 10;

  DisplaySettings* display = nullptr;
  std::array<uint8_t, 11> flags{};
  int32_t selectedCount = 0;

  bool AnyChanged() const;
  // Dialog 32521 on the record; 1 on OK.
  static int32_t Run(DisplaySettingsDlg& data, DisplaySettings& display);
};

struct TextSettingsDlg {
  // Dialog 32522 on the same data; 1 on OK.
  static int32_t Run(DisplaySettingsDlg& data);
};

// The flagged fields written in code order; false at the first one that is missing or cannot be set.
bool WriteChangedDisplaySettings(ZR_ParamAccessor& params, const DisplaySettings& display,
                                 const std::array<uint8_t, 11>& flags);
