#pragma once
// Project events: the add-ons' handlers and the host's sending of events to them.
#include <cstdint>

namespace HostCore {

// Calls every handler whose mask holds the event (APINotify_...), in the order the add-ons installed
// them, and journals each call.
void SendProjectEvent(int32_t event);

}  // namespace HostCore
