// The palette manager: registration of modeless dialogs and the messages the host sends them.
#include <map>
#include <optional>

#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/core/addons/Palettes.h"

namespace HostCore {

namespace {

// The map is a static inside the function, so it is built at its first use, whatever order the
// program's files initialise their statics in.
std::map<int32_t, PaletteRegistration>& Registry() {
  static std::map<int32_t, PaletteRegistration> registry;
  return registry;
}

const bool resetRegistered = (RegisterSessionReset([] { Registry().clear(); }), true);

}  // namespace

// Answers a copy, so SendPaletteMessage still holds a whole registration if the callback
// unregisters its own palette or registers it anew.
std::optional<PaletteRegistration> FindPalette(int32_t referenceId) {
  auto it = Registry().find(referenceId);
  if (it == Registry().end())
    return std::nullopt;
  return it->second;
}

bool SendPaletteMessage(int32_t referenceId, int32_t message) {
  auto registration = FindPalette(referenceId);
  if (!registration)
    return false;
  Journal("palette message " + std::to_string(message) + " to " + std::to_string(referenceId));
  if (registration->callback != nullptr) {
    // The call scope lives until the callback returns. An owner of -1 gets no scope and the
    // callback runs outside it.
    std::optional<AddonCall> call;
    if (registration->addon >= 0)
      call.emplace(registration->addon);
    registration->callback(referenceId, message, 0);
  }
  // True says that the id is registered, also when its callback is null and nothing was called.
  return true;
}

int32_t PaletteOwner(int32_t referenceId) {
  auto registration = FindPalette(referenceId);
  return registration ? registration->addon : -1;
}

}  // namespace HostCore

// Registering an id again replaces its callback and flags.
HOST_CORE_OPERATION(HostPaletteRegister, (int32_t referenceId, APIPaletteControlCallBackProc callback, int32_t flags)) {
  // The owner is replaced too: later messages run as calls into the add-on registering now.
  HostCore::Registry()[referenceId] = HostCore::PaletteRegistration{callback, flags, HostCore::CallingAddon()};
  HostCore::Journal("palette registered " + std::to_string(referenceId) + " flags " + std::to_string(flags));
  return NoError;
}

HOST_CORE_OPERATION(HostPaletteUnregister, (int32_t referenceId)) {
  if (HostCore::Registry().erase(referenceId) == 0)
    return APIERR_BADID;
  HostCore::Journal("palette unregistered " + std::to_string(referenceId));
  return NoError;
}
