#pragma once
// The parameters of a covering object that the add-on addresses by number.
#include <cstdint>

constexpr int32_t CoveringParamCount = 89;

// The parameter's name for 0..88; "???" for any other index.
const char* CoveringParamName(int32_t index);

// Indices the shell and the records use by name.
enum CoveringParam : int32_t {
  ParamThickness = 0,      // "ZZYZX"
  ParamShowArrow = 48,     // "show_arrow"
  ParamInEditing = 49,     // "in_editing"
  ParamHostNumber = 69,    // "IDospite": the host's element number of the covered fill or zone
  ParamMinimumArea = 88,   // "area_minima"
};
