#pragma once
// The working-unit preferences ("GPRF" with kind 0).
#include <cstdint>

// Length units: 0 metre, 1 centimetre and 2 millimetre are metric; the higher codes are feet and
// inches.
struct API_WorkingUnitPrefs {
  int32_t lengthUnit;
};

// The kinds of preference that "GPRF" reads, passed as its second parameter.
constexpr int32_t API_PrefsKind_WorkingUnits = 0;
