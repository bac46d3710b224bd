// Project events: installing handlers and sending events to them.
#include <vector>

#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/core/project/ProjectEvents.h"

namespace HostCore {

namespace {

struct EventHandler {
  int32_t addon;
  int32_t mask;
  APIProjectEventHandlerProc handler;
};

std::vector<EventHandler>& Handlers() {
  static std::vector<EventHandler> handlers;
  return handlers;
}

const bool resetRegistered = (RegisterSessionReset([] { Handlers().clear(); }), true);

}  // namespace

void SendProjectEvent(int32_t event) {
  // A handler may install or remove handlers; send to the ones installed when the event came.
  std::vector<EventHandler> handlers = Handlers();
  for (const EventHandler& entry : handlers) {
    if ((entry.mask & event) == 0)
      continue;
    const LoadedAddon* addon = FindAddon(entry.addon);
    Journal("project event " + std::to_string(event) + " to " + (addon != nullptr ? addon->name : "?"));
    AddonCall call(entry.addon);
    if (GSErrCode err = entry.handler(event); err != NoError)
      Journal("project event handler answered " + std::to_string(err));
  }
}

}  // namespace HostCore

// One handler per add-on: installing again replaces its mask and handler.
HOST_CORE_OPERATION(HostNotifyProjectEvents, (int32_t mask, APIProjectEventHandlerProc handler)) {
  int32_t addon = HostCore::CallingAddon();
  if (HostCore::FindAddon(addon) == nullptr)
    return APIERR_GENERAL;
  auto& handlers = HostCore::Handlers();
  std::erase_if(handlers, [addon](const HostCore::EventHandler& entry) { return entry.addon == addon; });
  if (handler == nullptr) {
    HostCore::Journal("project event handler removed");
    return NoError;
  }
  handlers.push_back({addon, mask, handler});
  HostCore::Journal("project event handler installed for mask " + std::to_string(mask));
  return NoError;
}
