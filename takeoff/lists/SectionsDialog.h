#pragma once
// The sections and elevations dialog (32525): the project's section, elevation and interior elevation
// windows with a mark each; OK makes the marked ones the windows a list takes its elements from.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "takeoff/quantities/QuantityRecords.h"

constexpr int16_t SectionsDialogId = 32525;

class TakeoffData;

class CDlgSections {
public:
  // True on OK, which has then replaced the model's chosen windows.
  bool Run(TakeoffData& model);
  void Init();
  // The project's section, elevation and interior elevation databases, each once, in that order.
  void CollectDatabases();
  int16_t Click(int16_t item, int16_t row, int16_t x);
  void Change(int16_t item);
  void Store();

  int16_t dialogId = 0;
  ZR_List<CDatabase> databases;
  TakeoffData* model = nullptr;
};
