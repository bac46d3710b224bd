#pragma once
// The preferences "GPRF" reads: the working units (kind 0) and imaging and calculation (kind 8).
#include <cstdint>

// Length units: 0 metre, 1 centimetre and 2 millimetre are metric; the higher codes are feet and
// inches.
struct API_WorkingUnitPrefs {
  int32_t lengthUnit;
};

// The imaging and calculation preferences ("GPRF" with kind 8); the stand-in keeps one switch of them.
struct API_ImagingAndCalcPrefs {
  bool keepZoomedDetailOnRebuild;  // a rebuilt 3D window keeps its zoomed detail
};

// The kinds of preference that "GPRF" reads, passed as its second parameter.
constexpr int32_t API_PrefsKind_WorkingUnits = 0;
constexpr int32_t API_PrefsKind_ImagingAndCalc = 8;

// The answer of "GMWA": how finely the host draws curves as chords.
struct API_ArcResolution {
  int16_t reserved0;     // 0
  int16_t reserved2;     // 2
  int16_t reserved4;     // 4
  int16_t chordsPerArc;  // 6: chords per arc, per full circle and per spline span
};
