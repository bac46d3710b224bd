// The stair add-on's library: its configuration for the common library and its four entry points.
#include "common/addon/ZR_AddOn.h"
#include "host/glue/AddonExports.h"
#include "stairs/shell/StairShell.h"

namespace {
const bool configured = (ZR_AddOn = ZR_AddOnConfig{"Tremalto", "Tremalto_10"}, true);
}  // namespace

SELVO_ADDON_ENTRY_POINTS(StairCheckEnvironment, StairRegisterWithHost, StairInstallHandlers, StairReleaseOnUnload)
