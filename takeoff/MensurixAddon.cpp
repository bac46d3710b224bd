// The take-off add-on's library: its four entry points, over the entry glue beside it.
#include "common/addon/ZR_AddOn.h"
#include "host/glue/AddonExports.h"
#include "takeoff/TakeoffEntry.h"
#include "takeoff/shell/TakeoffShell.h"

namespace {

const bool configured = (ZR_AddOn = ZR_AddOnConfig{"Mensurix", "Mensurix_10"}, true);

}  // namespace

SELVO_ADDON_ENTRY_POINTS(TakeoffDescribeAddOn, TakeoffRegisterWithHost, TakeoffInstallHandlers, TakeoffReleaseOnUnload)
