#pragma once
// The host's palette manager: modeless dialogs register so that the host can close, hide, show, disable
// and enable them (when it switches windows or projects).
#include <cstdint>

#include "host/gsroot/GSTypes.h"

// Messages the host sends to a registered palette's callback.
constexpr int32_t APIPalMsg_Close = 1;
constexpr int32_t APIPalMsg_Hide = 2;
constexpr int32_t APIPalMsg_Show = 3;
constexpr int32_t APIPalMsg_DisableItems = 4;
constexpr int32_t APIPalMsg_EnableItems = 5;

// The palette's callback: its reference id (the dialog id it registered with), the message, a parameter.
using APIPaletteControlCallBackProc = GSErrCode (*)(int32_t referenceId, int32_t message, intptr_t param);
