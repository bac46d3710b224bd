// The terrain add-on's library: its configuration for the common library and its four entry points.
#include "common/addon/ZR_AddOn.h"
#include "host/glue/AddonExports.h"
#include "terrain/ui/TerrainStartup.h"

namespace {
const bool configured = (ZR_AddOn = ZR_AddOnConfig{"Glendomar", "Glendomar_30"}, true);
}  // namespace

SELVO_ADDON_ENTRY_POINTS(TerrainDescribeAddOn, TerrainRegisterWithHost, TerrainInstallHandlers,
                         TerrainReleaseOnUnload)
