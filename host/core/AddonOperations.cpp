// Operations about the add-on itself: staying loaded, its file and its resource module.
#include <filesystem>

#include "host/core/Addons.h"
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
