#pragma once
// For tests that run common-library code and the host in one process: hands the host's table to the
// glue linked into the test itself, exactly as the shell hands it to a loaded add-on.
#include "host/core/HostCore.h"
#include "host/glue/HostCalls.h"

namespace HostCore {

inline void InstallHostInProcess() {
  std::vector<APIHostFunction> table = BuildFunctionTable();
  SetImportedFuncAddrs(table.data(), static_cast<int32_t>(table.size()));
}

}  // namespace HostCore
