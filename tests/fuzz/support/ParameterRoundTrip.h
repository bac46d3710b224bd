#pragma once
// A parameter handle the host made must survive its own description form and a deep copy unchanged.
#include <string>

#include <nlohmann/json.hpp>

#include "host/core/library/Library.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "host/core/project/LibraryJson.h"

inline void CheckParameterRoundTrip(GSHandle params) {
  nlohmann::json described = HostCore::ParametersToJson(params);
  std::string error;
  GSHandle again = HostCore::ParametersFromJson(described, error);
  SELVO_FUZZ_CHECK(again != nullptr, ("parameters the host described do not read back: " + error).c_str());
  SELVO_FUZZ_CHECK(HostCore::ParametersToJson(again) == described, "parameters read back differ");
  GSHandle copy = HostCore::DuplicateParameters(params);
  SELVO_FUZZ_CHECK(copy != nullptr && HostCore::ParametersToJson(copy) == described, "a copy of parameters differs");
  HostCore::DisposeParameters(again);
  HostCore::DisposeParameters(copy);
}
