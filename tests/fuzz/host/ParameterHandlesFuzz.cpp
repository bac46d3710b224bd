// Parameter handles from any "parameters" list: a list the host takes gives a handle that describes
// itself back the same and copies whole.
#include <cstddef>

#include <nlohmann/json.hpp>
#include <cstdint>

#include "host/core/library/Library.h"
#include "tests/fuzz/support/ParameterRoundTrip.h"
#include "host/core/project/LibraryJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json list = nlohmann::json::parse(data, data + size, nullptr, false);
  if (list.is_discarded())
    return 0;
  std::string error;
  GSHandle params = HostCore::ParametersFromJson(list, error);
  if (params == nullptr)
    return 0;
  CheckParameterRoundTrip(params);
  HostCore::DisposeParameters(params);
  return 0;
}
