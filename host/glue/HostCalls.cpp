#include "host/glue/HostCalls.h"

#include <algorithm>
#include <iterator>

namespace {

APIHostFunction hostTable[APIHostFunctionCount] = {};
bool hostTableInstalled = false;

template <typename Fn>
Fn SlotFunction(int32_t slot) {
  return reinterpret_cast<Fn>(hostTable[slot]);
}

}  // namespace

#define HOST_OP(slot, name, params, args)                                 \
  GSErrCode name params {                                                 \
    auto fn = SlotFunction<HostOps::name##_Fn>(slot);                     \
    return fn != nullptr ? fn args : APIERR_MISSINGCODE;                  \
  }
#include "host/api/HostOperations.def"
#undef HOST_OP

extern "C" GSErrCode SetImportedFuncAddrs(const APIHostFunction* table, int32_t count) {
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
