// The survey add-on's library: its configuration and the four entry points the host calls.
#include "common/addon/ZR_AddOn.h"
#include "host/glue/AddonExports.h"
#include "survey/shell/SurveyShell.h"

namespace {

const bool configured = (ZR_AddOn = ZR_AddOnConfig{"Orvenna", "Orvenna_10"}, true);

}  // namespace

SELVO_ADDON_ENTRY_POINTS(SurveyCheckEnvironment, SurveyRegisterWithHost, SurveyInstallHandlers, SurveyReleaseOnUnload)
