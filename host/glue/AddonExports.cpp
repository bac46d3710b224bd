#include "host/glue/AddonExports.h"

namespace Glue {

namespace {

APIFreeDataProc addonFreeData = nullptr;

GSErrCode FreeDataThenDropHost() {
  GSErrCode err = addonFreeData != nullptr ? addonFreeData() : NoError;
  ClearHostTable();
  return err;
}

}  // namespace

GSErrCode FillExports(API_AddonExports* exports, const AddonEntryPoints& entries) {
  if (exports == nullptr)
    return APIERR_BADPARS;
  addonFreeData = entries.freeData;
  exports->interfaceVersion = APIAddonInterfaceVersion;
  exports->checkEnvironment = entries.checkEnvironment;
  exports->registerInterface = entries.registerInterface;
  exports->initialize = entries.initialize;
  exports->freeData = &FreeDataThenDropHost;
  exports->magic = APIAddonExportsMagic;
  return NoError;
}

}  // namespace Glue
