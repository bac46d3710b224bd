// The free-form add-on Quorvale as the host loads it.
#include "common/addon/ZR_AddOn.h"
#include "common/services/FreeFormServices.h"
#include "freeform/shell/FreeFormShell.h"
#include "host/glue/AddonExports.h"

namespace {

const bool configured = (ZR_AddOn = ZR_AddOnConfig{"Quorvale", "Quorvale_20"}, true);

GSErrCode RegisterInterface() { return FreeFormRegisterWithHost(); }

}  // namespace

SELVO_ADDON_ENTRY_POINTS(FreeFormDescribeAddOn, RegisterInterface, FreeFormInstallHandlers, FreeFormReleaseOnUnload)
