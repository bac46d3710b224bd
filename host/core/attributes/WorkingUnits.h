#pragma once
// The project's working units, read by the add-ons through "GPRF".
#include "host/api/APIWorkingUnits.h"

namespace HostCore {

API_WorkingUnitPrefs WorkingUnits();
void SetWorkingUnits(const API_WorkingUnitPrefs& units);
// The project's decimal separator ('.' or ','), kept in its "workingUnits" section.
void SetDecimalSeparator(char separator);
// The chords per curve that "GMWA" answers (1..3600; a new project has 12).
void SetArcChords(int16_t chords);
int16_t ArcChords();

}  // namespace HostCore
