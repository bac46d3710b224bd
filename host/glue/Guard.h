#pragma once
// The host is not C++: nothing thrown inside an add-on may unwind into it. Every entry point and every
// callback the glue hands to the host runs inside a guard that catches what the add-on throws and
// answers the host's error code instead (out of memory for GS::OutOfMemoryException and
// std::bad_alloc, a general failure for anything else).
#include "host/api/APIErrors.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/gsroot/SessionStop.h"

namespace Glue {

// The error code for the exception being handled; call it only inside a catch block. The scripted
// user's session stop passes on (see SessionStop.h).
inline GSErrCode CaughtError() {
  try {
    throw;
  } catch (const GS::SessionStop&) {
    throw;
  } catch (const GS::OutOfMemoryException&) {
    return APIERR_MEMFULL;
  } catch (const std::bad_alloc&) {
    return APIERR_MEMFULL;
  } catch (...) {
    return APIERR_GENERAL;
  }
}

template <typename Fn, typename... Args>
auto Guarded(Fn fn, Args... args) -> decltype(fn(args...)) {
  try {
    return fn(args...);
  } catch (...) {
    return static_cast<decltype(fn(args...))>(CaughtError());
  }
}

}  // namespace Glue
