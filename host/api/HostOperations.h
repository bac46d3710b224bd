#pragma once
// Types generated from the one list of host operations: a function-pointer type and a slot per operation.
#include <cstddef>
#include <cstdint>

#include "host/api/APIAddon.h"
#include "host/api/APICoord.h"
#include "host/api/APIErrors.h"
#include "host/api/APIRecords.h"

namespace HostOps {

#define HOST_OP(slot, name, params, args) \
  using name##_Fn = GSErrCode(*) params;  \
  constexpr int32_t name##_Slot = slot;   \
  static_assert(slot >= 0 && slot < APIHostFunctionCount, #name " has a slot outside the table");
#include "host/api/HostOperations.def"
#undef HOST_OP

// Every operation owns its slot: two lines naming one slot would silently call the wrong body.
constexpr int32_t kOperationSlots[] = {
#define HOST_OP(slot, name, params, args) slot,
#include "host/api/HostOperations.def"
#undef HOST_OP
};
constexpr bool SlotsAreUnique() {
  constexpr auto n = sizeof(kOperationSlots) / sizeof(kOperationSlots[0]);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (kOperationSlots[i] == kOperationSlots[j]) return false;
  return true;
}
static_assert(SlotsAreUnique(), "two host operations share a slot");

// Four-character request codes as the host reads them: 'RBLD' is ('R' << 24) | ('B' << 16) | ...
constexpr int32_t FourCC(const char (&code)[5]) {
  return (static_cast<int32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<int32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<int32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<int32_t>(static_cast<unsigned char>(code[3]));
}

}  // namespace HostOps
