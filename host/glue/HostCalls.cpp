#include "host/glue/HostCalls.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "host/glue/Guard.h"

namespace {

APIHostFunction hostTable[APIHostFunctionCount] = {};
bool hostTableInstalled = false;

template <typename Fn>
Fn SlotFunction(int32_t slot) {
  return reinterpret_cast<Fn>(hostTable[slot]);
}

// Callbacks: each distinct add-on function of a callback type is handed to the host as one of a pool
// of guarded trampolines (see Guard.h), the same trampoline for the same function, so that the host
// still sees "the same handler" when an add-on registers it again. The pool stays in this file's
// anonymous namespace: statics of templates with outside linkage would make the add-on library one
// that can never be unloaded.
template <typename Fn>
struct CallbackPool;

template <typename R, typename... A>
struct CallbackPool<R (*)(A...)> {
  using Fn = R (*)(A...);
  static constexpr std::size_t kSize = 64;

  static Fn Guard(Fn handler) noexcept {
    if (handler == nullptr)
      return nullptr;
    for (std::size_t k = 0; k < kSize; ++k)
      if (Handlers()[k] == handler)
        return Trampolines()[k];
    for (std::size_t k = 0; k < kSize; ++k)
      if (Handlers()[k] == nullptr) {
        Handlers()[k] = handler;
        return Trampolines()[k];
      }
    return handler;  // more distinct callbacks of one type than any add-on has: handed over unguarded
  }

private:
  static std::array<Fn, kSize>& Handlers() {
    static std::array<Fn, kSize> handlers{};
    return handlers;
  }
  template <std::size_t K>
  static R Trampoline(A... args) {
    return Glue::Guarded(Handlers()[K], args...);
  }
  template <std::size_t... K>
  static std::array<Fn, kSize> Make(std::index_sequence<K...>) {
    return {&Trampoline<K>...};
  }
  static const std::array<Fn, kSize>& Trampolines() {
    static const std::array<Fn, kSize> trampolines = Make(std::make_index_sequence<kSize>{});
    return trampolines;
  }
};

// Arguments of host operations pass unchanged, except callbacks, which are guarded.
template <typename T>
T GuardArgument(T value) noexcept {
  return value;
}
template <typename R, typename... A>
auto GuardArgument(R (*fn)(A...)) noexcept -> R (*)(A...) {
  return CallbackPool<R (*)(A...)>::Guard(fn);
}

template <typename Fn, typename... Args>
GSErrCode CallHost(Fn fn, Args... args) {
  return fn(GuardArgument(args)...);
}

// Requests by code carry callbacks untyped: point and line input take a feedback callback as par2,
// polygon input a record of them, a new drawing window its callback.
using RequestFn = GSErrCode (*)(int32_t, void*, void*);
GSErrCode CallHost(RequestFn fn, int32_t code, void* par1, void* par2) {
  using Feedback = CallbackPool<API_FeedbackProc>;
  if ((code == HostOps::FourCC("IPOI") || code == HostOps::FourCC("ILIN")) && par2 != nullptr)
    return fn(code, par1, reinterpret_cast<void*>(Feedback::Guard(reinterpret_cast<API_FeedbackProc>(par2))));
  if (code == HostOps::FourCC("IPOL") && par2 != nullptr) {
    API_GetPolyCallbacks guarded = *static_cast<API_GetPolyCallbacks*>(par2);
    guarded.rubberBand = Feedback::Guard(guarded.rubberBand);
    guarded.addNode = Feedback::Guard(guarded.addNode);
    guarded.unused = Feedback::Guard(guarded.unused);
    return fn(code, par1, &guarded);
  }
  if (code == HostOps::FourCC("NWIN") && par2 != nullptr)
    return fn(code, par1,
              reinterpret_cast<void*>(CallbackPool<APIWindowCallbackProc>::Guard(reinterpret_cast<APIWindowCallbackProc>(par2))));
  return fn(code, par1, par2);
}

}  // namespace

// Callbacks among the arguments are handed over guarded (see Guard.h).
#define GLUE_GUARDED_ARGS(...) __VA_OPT__(, ) __VA_ARGS__
#define HOST_OP(slot, name, params, args)                                 \
  GSErrCode name params {                                                 \
    auto fn = SlotFunction<HostOps::name##_Fn>(slot);                     \
    return fn != nullptr ? CallHost(fn GLUE_GUARDED_ARGS args) : APIERR_MISSINGCODE; \
  }
#include "host/api/HostOperations.def"
#undef HOST_OP

extern "C" GSErrCode SetImportedFuncAddrs(const APIHostFunction* table, int32_t count) noexcept {
  std::fill(std::begin(hostTable), std::end(hostTable), nullptr);
  if (table != nullptr && count > 0)
    std::copy_n(table, std::min(count, APIHostFunctionCount), hostTable);
  hostTableInstalled = true;
  return NoError;
}

namespace Glue {

bool HasHostTable() { return hostTableInstalled; }

void ClearHostTable() {
  std::fill(std::begin(hostTable), std::end(hostTable), nullptr);
  hostTableInstalled = false;
}

}  // namespace Glue
