#pragma once
// The add-on side of the host's programming interface: one wrapper per host operation, each calling
// through the function table the host handed to SetImportedFuncAddrs. A slot the host left empty
// answers APIERR_MISSINGCODE.
#include "host/api/HostOperations.h"

#define HOST_OP(slot, name, params, args) GSErrCode name params;
#include "host/api/HostOperations.def"
#undef HOST_OP

extern "C" {
// Takes a copy of the host's table (count slots, the rest stay empty). Answers NoError.
__attribute__((visibility("default"))) GSErrCode SetImportedFuncAddrs(const APIHostFunction* table, int32_t count) noexcept;
}

namespace Glue {
// Whether the host's table is installed (the host token): false before SetImportedFuncAddrs and after
// free data.
bool HasHostTable();
void ClearHostTable();
}  // namespace Glue
