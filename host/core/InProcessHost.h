#pragma once
// For tests that run common-library code and the host in one process: hands the host's table to the
// glue linked into the test itself, exactly as the shell hands it to a loaded add-on, and makes the
// test program the add-on the host talks to (its own resources, when it embeds any, are its module).
#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/glue/AddonResources.h"
#include "host/glue/HostCalls.h"

namespace HostCore {

inline void InstallHostInProcess() {
  std::vector<APIHostFunction> table = BuildFunctionTable();
  SetImportedFuncAddrs(table.data(), static_cast<int32_t>(table.size()));
  if (CallingAddon() < 0)
    EnterInProcessAddon(Glue::OwnResourceModule());
}

}  // namespace HostCore
