// The toolbox item requests: "GTBX" reads the current tool, "STBX" makes a tool current.
#include "host/core/addons/Toolbox.h"

#include "host/core/HostCore.h"

namespace HostCore {

namespace {

// A session starts with the arrow (no element tool).
API_ToolBoxItem& Current() {
  static API_ToolBoxItem item{};
  return item;
}

GSErrCode GetToolboxItem(void* par1, void*) {
  if (par1 == nullptr)
    return APIERR_BADPARS;
  *static_cast<API_ToolBoxItem*>(par1) = Current();
  return NoError;
}

GSErrCode SetToolboxItem(void* par1, void*) {
  if (par1 == nullptr)
    return APIERR_BADPARS;
  const API_ToolBoxItem& item = *static_cast<const API_ToolBoxItem*>(par1);
  if (item.typeID < 0)
    return APIERR_BADPARS;
  SetCurrentToolboxItem(item);
  return NoError;
}

const bool registered =
    (RegisterRequest(RequestKind::Environment, HostOps::FourCC("GTBX"), GetToolboxItem),
     RegisterRequest(RequestKind::Environment, HostOps::FourCC("STBX"), SetToolboxItem),
     RegisterSessionReset([] { Current() = API_ToolBoxItem{}; }), true);

}  // namespace

API_ToolBoxItem CurrentToolboxItem() { return Current(); }

void SetCurrentToolboxItem(const API_ToolBoxItem& item) {
  Current() = item;
  Journal("toolbox item " + std::to_string(item.typeID) + " " + FourCCJournalText(item.variationID));
}

}  // namespace HostCore
