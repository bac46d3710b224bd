#pragma once
// The add-on-wide settings dialog (32505): currency and its decimals, quantity decimals, the unit each
// quantity name of the unit table converts to, and whether a new list closes the open list windows.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "takeoff/database/Units.h"
#include "takeoff/shell/TakeoffSettings.h"

constexpr int16_t SettingsDialogId = 32505;

namespace SettingsItem {
constexpr int16_t Currency = 7;
constexpr int16_t CurrencyDecimals = 9;
constexpr int16_t QuantityDecimals = 13;
constexpr int16_t UnitChoice = 16;
constexpr int16_t UnitList = 17;
constexpr int16_t OneWindow = 19;
constexpr int16_t SeveralWindows = 20;
}  // namespace SettingsItem

// The unit choice lists the 19 conversion names in code order with a separator after codes 0, 5 and 10:
// 22 positions from 1. A code outside 0..18 sits on "none"; a separator's position has no code (-1).
constexpr int16_t UnitChoiceCount = 22;
int16_t UnitChoicePosition(int32_t code);
int32_t UnitChoiceCode(int16_t position);

class CDlgSettings {
public:
  CDlgSettings() : settings(CTakeoffSettings::StaticData{}) {}

  // Works on copies of both; true on OK, the edited copies then in the members.
  bool Run(const CTakeoffSettings& current, const ZR_List<CUdm>& unitTable);
  void Init();
  void Change(int16_t item);
  void Store();

  int16_t dialogId = 0;
  CTakeoffSettings settings;
  ZR_List<CUdm> units;

private:
  void ShowChoiceOnRow(int16_t row);
};

// The palette's settings command: the dialog on copies of the global settings and the model's unit
// table; on OK both become current and the settings part is rewritten.
class TakeoffData;
void TakeoffSettingsCommand(TakeoffData& model);
