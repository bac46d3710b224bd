// The covering add-on's library: its configuration for the common library and its four entry points.
#include "common/addon/ZR_AddOn.h"
#include "host/glue/AddonExports.h"
#include "panels/shell/CoveringShell.h"

namespace {
const bool configured = (ZR_AddOn = ZR_AddOnConfig{"Brevanto", "Brevanto_10"}, true);
}  // namespace

SELVO_ADDON_ENTRY_POINTS(CoveringCheckEnvironment, CoveringRegisterWithHost, CoveringInstallHandlers,
                         CoveringReleaseOnUnload)
