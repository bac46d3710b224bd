// The take-off add-on's library: its four entry points, over the shell of takeoff/lists.
#include "common/addon/ZR_AddOn.h"
#include "host/glue/AddonExports.h"
#include "takeoff/lists/TakeoffShell.h"

namespace {

const bool configured = (ZR_AddOn = ZR_AddOnConfig{"Mensurix", "Mensurix_10"}, true);

}  // namespace

SELVO_ADDON_ENTRY_POINTS(TakeoffDescribeAddOn, TakeoffRegisterWithHost, TakeoffInstallHandlers, TakeoffReleaseOnUnload)
