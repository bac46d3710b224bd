#pragma once
// Inside the file layer: where each operation asks whether a test broke it, and the live counters.
#include <atomic>
#include <cstdint>

#include "host/io/IOTesting.h"

namespace IO::detail {

// The injected error of this call of the operation, or NoError.
GSErrCode InjectedError(IOTesting::Operation operation);
// The byte limit injected for this call of Read or Write; count itself when none.
uint64_t InjectedLimit(IOTesting::Operation operation, uint64_t count);
// The error code of a failed system call, from errno.
GSErrCode ErrorFromErrno(int error);

extern std::atomic<int64_t> liveLocations;
extern std::atomic<int64_t> liveFiles;

}  // namespace IO::detail
