#include "host/glue/AddonExports.h"

#include "host/glue/Guard.h"

namespace Glue {

namespace {

// The add-on's own entry points; the host gets guarded ones (see Guard.h).
AddonEntryPoints addon{};

int32_t GuardedCheckEnvironment(API_EnvirParams* envir) {
  try {
    return addon.checkEnvironment(envir);
  } catch (const GS::SessionStop&) {
    throw;
  } catch (...) {
    return 0;  // refuses to load
  }
}

GSErrCode GuardedRegisterInterface() { return Guarded(addon.registerInterface); }
GSErrCode GuardedInitialize() { return Guarded(addon.initialize); }

// Free data runs guarded, and the glue drops the host's table after it whatever happened.
GSErrCode FreeDataThenDropHost() {
  GSErrCode err = NoError;
  try {
    err = addon.freeData != nullptr ? Guarded(addon.freeData) : NoError;
  } catch (...) {
    ClearHostTable();
    throw;
  }
  ClearHostTable();
  return err;
}

}  // namespace

GSErrCode FillExports(API_AddonExports* exports, const AddonEntryPoints& entries) noexcept {
  if (exports == nullptr)
    return APIERR_BADPARS;
  addon = entries;
  exports->interfaceVersion = APIAddonInterfaceVersion;
  exports->checkEnvironment = entries.checkEnvironment != nullptr ? &GuardedCheckEnvironment : nullptr;
  exports->registerInterface = entries.registerInterface != nullptr ? &GuardedRegisterInterface : nullptr;
  exports->initialize = entries.initialize != nullptr ? &GuardedInitialize : nullptr;
  exports->freeData = &FreeDataThenDropHost;
  exports->magic = APIAddonExportsMagic;
  return NoError;
}

}  // namespace Glue
