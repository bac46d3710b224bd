#pragma once
// The host's palette manager: what HostPaletteRegister recorded, and the messages it sends.
#include <cstdint>
#include <optional>

#include "host/api/APIPalette.h"

namespace HostCore {

struct PaletteRegistration {
  APIPaletteControlCallBackProc callback = nullptr;  // may be null: the palette takes no messages
  int32_t flags = 0;
  int32_t addon = -1;  // the add-on that registered it: messages and the user's clicks are calls into it
};

std::optional<PaletteRegistration> FindPalette(int32_t referenceId);
// Sends the message to the palette registered with that reference id; false when none is registered.
bool SendPaletteMessage(int32_t referenceId, int32_t message);
// The add-on that registered the palette of that reference id; -1 when none is registered.
int32_t PaletteOwner(int32_t referenceId);

}  // namespace HostCore
