#pragma once
// A test hook beside RefuseOperation (HostCore.h): a failure in the middle of a run of calls.
#include <cstdint>
#include <string>

#include "host/gsroot/GSTypes.h"

namespace HostCore {

// The named operation runs `after` more times, then its next call answers `error` without doing
// anything.
void RefuseOperationAfter(const std::string& name, GSErrCode error, int32_t after);

}  // namespace HostCore
