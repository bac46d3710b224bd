/*
 * Both list kinds go through one sequence: the current window is checked, the list is emptied,
 * filled and laid out, the first page is prepared, and only then are the pages drawn. A failure
 * before drawing ends the run with false.
 */
#include "takeoff/lists/windows/ListWindows.h"

#include "host/glue/HostCalls.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/lists/windows/ColumnList.h"
#include "takeoff/lists/windows/FormattedList.h"

namespace {

// The one fill of a list window: only into the window of the slot, when it is the current database.
bool FillWindow(int32_t slot, CListBase& list, bool fullDescriptions, FirstPageRenderer renderFirstPage) {
  API_DatabaseInfo window{};
  if (HostDatabaseRequest(HostOps::FourCC("GDAT"), &window, nullptr) != NoError)
    return false;
  if (window.typeID != APIWind::AddOnDrawing || window.index != slot)
    return false;
  HostDatabaseRequest(HostOps::FourCC("RDAT"), nullptr, nullptr);
  list.Reset();
  if (!list.FillRows(fullDescriptions) || !list.Layout())
    return false;
  // A renderer, when given, is called whatever the setting says, and its answer decides. Without
  // one, the run stops only if firstPage is 1.
  const bool firstPageReady =
      renderFirstPage != nullptr ? renderFirstPage(window, list) : TakeoffSettings.firstPage != 1;
  if (!firstPageReady)
    return false;
  list.DrawPages();
  HostAutomationRequest(HostOps::FourCC("ZOOM"), nullptr, nullptr);
  return true;
}

}  // namespace

bool ShowColumnList(int32_t slot, FirstPageRenderer renderFirstPage) {
  CList list;
  return FillWindow(slot, list, false, renderFirstPage);
}

bool ShowFormattedList(int32_t slot, FirstPageRenderer renderFirstPage) {
  CListFormat list;
  return FillWindow(slot, list, true, renderFirstPage);
}
