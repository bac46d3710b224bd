#pragma once
// The add-ons the host has loaded, and which of them the host is talking to. On the real platform an
// add-on's calls carry its token; here the host notes the add-on it calls into (an entry point, a menu
// handler, an event handler) for the length of the call, and operations such as HostMenuRegister or
// HostResourceModuleActivate act for that add-on.
#include <cstdint>
#include <string>
#include <vector>

namespace HostCore {

struct LoadedAddon {
  std::string name;            // the file's name without its extension, as the journal names it
  std::string file;            // the add-on file (native path)
  int32_t resourceModule = 0;  // its module in the resource manager (RS::NoModule when it has none)
  // Its identifier and the commands it offers other add-ons (HostAddonCommandTest); none for ours.
  uint32_t developerID = 0;
  uint32_t localID = 0;
  std::vector<int32_t> commands;
};

// Registers an add-on for this session; answers its number (0, 1, ...).
int32_t AddAddon(LoadedAddon addon);
// Null for an unknown number.
const LoadedAddon* FindAddon(int32_t number);
// The add-on of that name; -1 when none.
int32_t FindAddonByName(const std::string& name);
int32_t AddonCount();

// The add-on the host is calling into; -1 outside every call.
int32_t CallingAddon();

// The host calls into an add-on for the lifetime of this object (calls nest).
class AddonCall {
public:
  explicit AddonCall(int32_t addon);
  ~AddonCall();
  AddonCall(const AddonCall&) = delete;
  AddonCall& operator=(const AddonCall&) = delete;
};

// The same as two calls, for callers that cannot hold an AddonCall on their stack (the dialog manager).
void EnterAddonCall(int32_t addon);
void LeaveAddonCall();

// For tests that run add-on code in the host's own process: the program itself is an add-on, and
// every call it makes is that add-on's, until the session is reset.
void EnterInProcessAddon(int32_t resourceModule);

}  // namespace HostCore
