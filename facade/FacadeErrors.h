#pragma once
// The host's answers the facade add-on tells apart.
#include "host/gsroot/GSTypes.h"

// The host ran out of memory (picture conversion, element creation) or the add-on could not allocate a
// working buffer; reported with message 1.
constexpr GSErrCode kFacadeOutOfMemory = static_cast<GSErrCode>(0x81060002u);
