// The host's report window: one journal line per report, and the alert the caller asks for with it.
#include <string>

#include "host/core/HostCore.h"
#include "host/dg/DG.h"
#include "host/gsroot/UniString.h"

// The report window itself is the journal; an alert shows the same text with the host's one button.
HOST_CORE_OPERATION(HostReportWrite, (const char* text, bool alert)) {
  const char* shown = text != nullptr ? text : "";
  HostCore::Journal("report \"" + GS::UniString(shown).ToUtf8() + "\"" + (alert ? " with alert" : ""));
  if (alert)
    DGAlert(DG_ALERT_ERROR, "", shown, "", "OK");
  return NoError;
}
