/*
 * Passes the add-on's names, build date and help document to the shared dialogs and the host. The
 * About dialog and the help command both take the document's path from TakeoffGetHelpPath, so they
 * refer to the same file.
 */
#include "takeoff/shell/TakeoffShell.h"

#include "common/dialogs/ZR_AboutDialog.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/files/ZR_Location.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/HostOperations.h"
#include "host/glue/HostCalls.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

constexpr const char* kShortName = "Mensurix";
constexpr const char* kMaker = "Selvo";
// The day this source was compiled; rebuilding only other sources leaves it unchanged.
constexpr const char* kBuildDate = __DATE__;
// The help document's name is ours to choose: the add-on's name as a PDF beside it.
constexpr const char* kHelpDocument = "Mensurix.pdf";
constexpr int32_t kUnknownDocumentEntry = 151;

}  // namespace

int32_t TakeoffDescribeAddOn(API_EnvirParams* envir) {
  return ZR_DescribeAddOn(envir, TakeoffProductLine, kShortName);
}

bool TakeoffMepAddonPresent() {
  const API_ModulID mep{TakeoffMepDeveloperId, TakeoffMepLocalId};
  return HostAddonCommandTest(&mep, HostOps::FourCC("FULL"), 0) == NoError;
}

// Takes the add-on's own location and swaps the file name, so the document has to lie in the same
// folder.
ZR_Location TakeoffGetHelpPath() {
  ZR_Location location = ZR_GetAddOnLocation(false);
  location.SetFileName(kHelpDocument);
  return location;
}

void TakeoffShowAbout() {
  // A named local, because the dialog receives its address.
  const ZR_Location help = TakeoffGetHelpPath();
  ZR_ShowAboutDialog(kShortName, &help, 2, TakeoffProductLine, kMaker, kBuildDate, 32501, 32502);
}

void TakeoffShowInfo() { ZR_ShowInfoDialog(TakeoffProductLine, kMaker, kBuildDate); }

void TakeoffOpenHelpDocument() {
  if (!ZR_OpenDocument(TakeoffGetHelpPath())) {
    const ZR_String message =
        ZR_BuildMessage(TakeoffString(TakeoffMainList, kUnknownDocumentEntry).GetText(), true, ": ", true);
    ZR_Alert(-1, "", message.GetText(), "");
  }
}
