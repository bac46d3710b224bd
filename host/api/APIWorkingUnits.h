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

// The answer of "GMWA": how finely the host draws curves as chords.
struct API_ArcResolution {
  int16_t reserved0;     // 0
  int16_t reserved2;     // 2
  int16_t reserved4;     // 4
  int16_t chordsPerArc;  // 6: chords per arc, per full circle and per spline span
};
