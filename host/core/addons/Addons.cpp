/*
 * Keeps the session's add-ons in a list and the calls open into them on a stack. An add-on's
 * number is its index in the list, which only grows until a session reset, so a number stays valid
 * until then. The top of the stack names the calling add-on, with the in-process one as the
 * fallback.
 */
#include "host/core/addons/Addons.h"

#include <filesystem>
#include <vector>

#include "host/core/HostCore.h"
#include "host/gsroot/ResourceManager.h"

namespace HostCore {

namespace {

struct AddonState {
  std::vector<LoadedAddon> addons;
  std::vector<int32_t> calls;  // innermost last
  int32_t inProcess = -1;      // the add-on every call is made for when no call is open
};

AddonState& State() {
  static AddonState state;
  return state;
}

const bool resetRegistered = (RegisterSessionReset([] {
  State() = AddonState{};
  RS::SetCurrentModule(RS::NoModule);
}), true);

}  // namespace

int32_t AddAddon(LoadedAddon addon) {
  State().addons.push_back(std::move(addon));
  return static_cast<int32_t>(State().addons.size()) - 1;
}

// The pointer leads into the vector, so use it only until the next AddAddon or session reset.
const LoadedAddon* FindAddon(int32_t number) {
  const auto& addons = State().addons;
  return number >= 0 && number < static_cast<int32_t>(addons.size()) ? &addons[number] : nullptr;
}

int32_t FindAddonByName(const std::string& name) {
  const auto& addons = State().addons;
  for (std::size_t i = 0; i < addons.size(); ++i)
    if (addons[i].name == name)
      return static_cast<int32_t>(i);
  return -1;
}

int32_t AddonCount() { return static_cast<int32_t>(State().addons.size()); }

int32_t CallingAddon() {
  const AddonState& state = State();
  return state.calls.empty() ? state.inProcess : state.calls.back();
}

AddonCall::AddonCall(int32_t addon) { State().calls.push_back(addon); }

// A session reset during the call empties the stack, so there may be nothing left to pop.
AddonCall::~AddonCall() {
  if (!State().calls.empty())
    State().calls.pop_back();
}

void EnterAddonCall(int32_t addon) { State().calls.push_back(addon); }

void LeaveAddonCall() {
  if (!State().calls.empty())
    State().calls.pop_back();
}

void EnterInProcessAddon(int32_t resourceModule) {
  std::string file = RS::ModulePath(resourceModule);
  LoadedAddon addon;
  addon.name = file.empty() ? "in-process" : std::filesystem::path(file).stem().string();
  addon.file = file;
  addon.resourceModule = resourceModule;
  // This sets only the fallback and pushes no call, so an open call still takes precedence.
  State().inProcess = AddAddon(std::move(addon));
}

}  // namespace HostCore
