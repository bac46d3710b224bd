// Operations about the add-on itself: staying loaded, its file and its resource module.
#include <filesystem>

#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/gsroot/ResourceManager.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"

// The stand-in never unloads an add-on during a session, so staying loaded only needs recording.
HOST_CORE_OPERATION(HostAddonStayLoaded, (bool stay)) {
  HostCore::Journal(std::string("addon stay loaded ") + (stay ? "true" : "false"));
  return NoError;
}

// Every add-on lives in the host's add-on folder (the shell installs it there before loading it).
HOST_CORE_OPERATION(HostAddonGetLocation, (IO::Location* location)) {
  const HostCore::LoadedAddon* addon = HostCore::FindAddon(HostCore::CallingAddon());
  if (location == nullptr)
    return APIERR_BADPARS;
  if (addon == nullptr || addon->file.empty())
    return APIERR_GENERAL;
  IO::Location folder;
  if (GSErrCode err = IO::FileSystem::GetSpecialLocation(IO::FileSystem::AddOnFolder, folder); err != NoError)
    return err;
  *location = IO::Location::FromNative(folder.ToNative() + "/" + std::filesystem::path(addon->file).filename().string());
  return NoError;
}

HOST_CORE_OPERATION(HostAddonCommandTest, (const API_ModulID* addon, int32_t command, int32_t version)) {
  (void)version;  // the stand-in's add-ons offer each command in one version
  if (addon == nullptr)
    return APIERR_BADPARS;
  for (int32_t n = 0; n < HostCore::AddonCount(); ++n) {
    const HostCore::LoadedAddon* loaded = HostCore::FindAddon(n);
    if (loaded->developerID != addon->developerID || loaded->localID != addon->localID ||
        (loaded->developerID == 0 && loaded->localID == 0))
      continue;
    for (int32_t offered : loaded->commands)
      if (offered == command)
        return NoError;
    return APIERR_MODULCMDNOTSUPPORTED;
  }
  return APIERR_MODULNOTINSTALLED;
}

HOST_CORE_OPERATION(HostResourceModuleActivate, (int32_t* previous)) {
  const HostCore::LoadedAddon* addon = HostCore::FindAddon(HostCore::CallingAddon());
  if (addon == nullptr)
    return APIERR_GENERAL;
  if (previous != nullptr)
    *previous = RS::CurrentModule();
  RS::SetCurrentModule(addon->resourceModule);
  return NoError;
}

HOST_CORE_OPERATION(HostResourceModuleRestore, (int32_t previous)) {
  RS::SetCurrentModule(previous);
  return NoError;
}
