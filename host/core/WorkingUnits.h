#pragma once
// The project's working units, read by the add-ons through "GPRF".
#include "host/api/APIWorkingUnits.h"

namespace HostCore {

API_WorkingUnitPrefs WorkingUnits();
void SetWorkingUnits(const API_WorkingUnitPrefs& units);

}  // namespace HostCore
