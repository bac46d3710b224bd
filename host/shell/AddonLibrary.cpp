/*
 * Loads an add-on as a shared library and takes it through its life by way of function pointers.
 * Attach fills the two exported symbols and the host's number, Connect uses those symbols to fill
 * exports_, and Start and FreeData call through exports_, so the steps must run in that order and
 * stop at the first false. Connect, Start and FreeData each hold a HostCore::AddonCall made with
 * number_ while they call into the add-on.
 */
#include "host/shell/AddonLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/gsroot/ResourceManager.h"

namespace HostShell {

namespace {

// The cast shows negative codes as their 32-bit pattern: -1 becomes 0xFFFFFFFF, ten characters
// plus the terminator.
std::string Hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(value));
  return text;
}

}  // namespace

// This does not call FreeData: the owner must do so first, because the add-on's code is in the
// library being closed. A library that loaded but failed a later step is closed here too.
AddonLibrary::~AddonLibrary() {
  if (library_ != nullptr)
    dlclose(library_);
}

bool AddonLibrary::Attach(const std::string& file, const std::string& shownAs, std::string& error) {
  name_ = std::filesystem::path(file).stem().string();
  if (!std::filesystem::is_regular_file(file)) {
    error = "the add-on file " + shownAs + " does not exist";
    return false;
  }
  // RTLD_NOW makes an unresolved function fail here with a message, not at its first call;
  // RTLD_LOCAL keeps the add-on's symbols out of the lookup for libraries loaded later.
  library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    // dlerror clears its message when read and may return null, so it is called once and tested.
    const char* reason = dlerror();
    error = "cannot load the add-on " + shownAs + ": " + (reason != nullptr ? reason : "unknown reason");
    return false;
  }
  getExported_ = reinterpret_cast<GetExportedFuncAddrsProc>(dlsym(library_, "GetExportedFuncAddrs"));
  setImported_ = reinterpret_cast<SetImportedFuncAddrsProc>(dlsym(library_, "SetImportedFuncAddrs"));
  if (getExported_ == nullptr || setImported_ == nullptr) {
    std::string missing = getExported_ == nullptr && setImported_ == nullptr ? "GetExportedFuncAddrs and SetImportedFuncAddrs"
                          : getExported_ == nullptr                          ? "GetExportedFuncAddrs"
                                                                             : "SetImportedFuncAddrs";
    error = shownAs + " is not an add-on: it does not export " + missing;
    return false;
  }
  HostCore::LoadedAddon addon;
  addon.name = name_;
  addon.file = file;
  // The lookup has to follow dlopen, since loading is what registers the resources.
  addon.resourceModule = RS::FindModule(file);
  number_ = HostCore::AddAddon(addon);
  HostCore::Journal("addon " + name_ + " attached" + (addon.resourceModule == RS::NoModule ? " (no resources)" : ""));
  // The add-on already has its number and journal line here, so a false answer from this step does
  // not undo them.
  return InstallBuiltInLibrary(file, addon.resourceModule, error);
}

// The add-on's own library items are put beside the installed add-on, in "<add-on> Library".
bool AddonLibrary::InstallBuiltInLibrary(const std::string& file, int32_t module, std::string& error) {
  // For "/a/Foo.so" this is "/a/Foo Library".
  const std::filesystem::path folder = std::filesystem::path(file).parent_path() / (name_ + " Library");
  return HostCore::InstallBuiltInLibrary(module, folder.string(), error);
}

bool AddonLibrary::Connect(const std::vector<APIHostFunction>& table, std::string& error) {
  HostCore::AddonCall call(number_);
  if (GSErrCode err = setImported_(table.data(), static_cast<int32_t>(table.size())); err != NoError) {
    error = "the add-on " + name_ + " did not take the host's table: error " + Hex(err);
    return false;
  }
  if (GSErrCode err = getExported_(&exports_); err != NoError) {
    error = "the add-on " + name_ + " did not give its exports: error " + Hex(err);
    return false;
  }
  // The version and magic are compared before the entry points are looked at, as those fields mean
  // something only if both sides agree on the structure.
  if (exports_.interfaceVersion != APIAddonInterfaceVersion || exports_.magic != APIAddonExportsMagic) {
    error = "the add-on " + name_ + " speaks interface version " + Hex(exports_.interfaceVersion) +
            " (magic " + std::to_string(exports_.magic) + "); the host speaks " + Hex(APIAddonInterfaceVersion) +
            " (magic " + std::to_string(APIAddonExportsMagic) + ")";
    return false;
  }
  // Start relies on this test and calls the first three pointers without checking them again.
  if (exports_.checkEnvironment == nullptr || exports_.registerInterface == nullptr ||
      exports_.initialize == nullptr || exports_.freeData == nullptr) {
    error = "the add-on " + name_ + " left an entry point empty";
    return false;
  }
  return true;
}

// The environment is taken by value, so what one add-on writes into it does not reach the caller's
// copy or the next add-on.
bool AddonLibrary::Start(API_EnvirParams environment, std::string& error) {
  HostCore::AddonCall call(number_);
  int32_t answer = exports_.checkEnvironment(&environment);
  // The add-on may have filled the whole array; the forced terminator bounds the read when the
  // name is journalled.
  environment.addOnName[sizeof environment.addOnName - 1] = '\0';
  HostCore::Journal("addon " + name_ + " check environment answered " + std::to_string(answer) + " \"" +
                    environment.addOnName + "\"");
  // Zero means refusal here, and any other answer lets the start go on.
  if (answer == 0) {
    error = "the add-on " + name_ + " refused to load: its check environment answered 0";
    return false;
  }
  if (GSErrCode err = exports_.registerInterface(); err != NoError) {
    HostCore::Journal("addon " + name_ + " register interface answered " + Hex(err));
    error = "the add-on " + name_ + " failed to register its interface: error " + Hex(err);
    return false;
  }
  HostCore::Journal("addon " + name_ + " registered its interface");
  // Set before the call, so that an initialise that fails halfway is still paired with free data.
  initialiseCalled_ = true;
  if (GSErrCode err = exports_.initialize(); err != NoError) {
    HostCore::Journal("addon " + name_ + " initialise answered " + Hex(err));
    error = "the add-on " + name_ + " failed to initialise: error " + Hex(err);
    return false;
  }
  HostCore::Journal("addon " + name_ + " initialised");
  return true;
}

// Free data pairs with initialise: an add-on that refused to load or failed to register its
// interface built nothing to free.
void AddonLibrary::FreeData() {
  if (!initialiseCalled_ || exports_.freeData == nullptr)
    return;
  HostCore::AddonCall call(number_);
  GSErrCode err = exports_.freeData();
  // Clearing the pointer makes a second FreeData return at the test above.
  exports_.freeData = nullptr;
  HostCore::Journal("addon " + name_ + " freed its data" + (err != NoError ? ": " + Hex(err) : std::string()));
}

}  // namespace HostShell
