#pragma once
// The values a covering object keeps, checked before a command builds anything from them: a gap, size,
// inset, offset, angle, count or material index that no dialog could have given (a damaged or hand-made
// object) would otherwise be rebuilt into overlapping panels, endless grids or unreadable tables.
#include <cstdint>
#include <string>

#include "common/libparts/ZR_ParamAccessor.h"

// The first stored value outside its range: the parameter, the cell (row and column; -1 for a single
// value), the value and the range it must lie in.
struct StoredValueProblem {
  std::string name;
  int32_t row = -1;
  int32_t column = -1;
  double value = 0.0;
  double low = 0.0;
  double high = 0.0;

  // "gap -0.3 (allowed 0 .. 100000)", "def_mat [0][1] 40000 (allowed 0 .. 32767)".
  std::string Describe() const;
};

// True when every checked parameter the list holds lies in its range (a missing parameter is left to the
// command that reads it); otherwise false with the first value outside.
bool CheckStoredCoveringValues(ZR_ParamAccessor& params, StoredValueProblem& problem);
