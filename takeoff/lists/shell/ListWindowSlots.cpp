#include "takeoff/lists/shell/ListWindowSlots.h"

#include <cstdio>

#include "common/elements/ZR_Elements.h"
#include "host/api/APIErrors.h"
#include "host/glue/HostCalls.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/lists/windows/ListBase.h"

ListWindowSlots TakeoffListWindows;

namespace {

constexpr int32_t kCannotClose = 1;
constexpr int32_t kCannotOpen = 2;

void CopyWide(char16_t* to, std::size_t capacity, const char* text) {
  std::size_t n = 0;
  for (; n + 1 < capacity && text[n] != '\0'; ++n)
    to[n] = static_cast<char16_t>(static_cast<unsigned char>(text[n]));
  to[n] = 0;
}

// Closes the window of an open slot. The slot is freed before the host is asked, so that the closing
// message the host sends meanwhile finds it free already and does not count the window twice.
void CloseSlot(ListWindowSlots& slots, int32_t slot) {
  slots.open[slot] = false;
  API_DatabaseInfo info{};
  info.typeID = APIWind::AddOnDrawing;
  info.index = slot;
  if (HostDatabaseRequest(HostOps::FourCC("CWIN"), &info, nullptr) != NoError) {
    // The window stays open: its slot stays taken, or the next list would take its number and the old
    // window's later closing would free the new one's slot.
    slots.open[slot] = true;
    TakeoffShowError(kCannotClose, -1);
    return;
  }
  --slots.openCount;
}

}  // namespace

bool OpenListWindow(ListWindowSlots& slots, int32_t& slot) {
  slot = -1;
  for (int32_t i = 0; i < slots.open.GetCount() && slot < 0; ++i)
    if (!slots.open[i])
      slot = i;
  if (slot < 0) {
    if (!slots.open.Insert(false, -1)) {
      TakeoffShowError(kCannotOpen, -1);
      return false;
    }
    slot = slots.open.GetCount() - 1;
  }

  API_NewWindowPars pars{};
  pars.typeID = APIWind::AddOnDrawing;
  pars.userRefCon = static_cast<int16_t>(slot);
  pars.reserved = -1;
  char title[32];
  std::snprintf(title, sizeof title, ListWindowTitleFormat, static_cast<long>(slot));
  CopyWide(pars.wTitle, 256, title);
  CopyWide(pars.wFileName, 256, "Mensurix");
  if (HostDatabaseRequest(HostOps::FourCC("NWIN"), &pars, reinterpret_cast<void*>(&ListWindowCallback)) != NoError) {
    TakeoffShowError(kCannotOpen, -1);
    return false;
  }
  slots.open[slot] = true;
  ++slots.openCount;
  return true;
}

GSErrCode ListWindowCallback(int32_t slot, int32_t message) {
  if (message == APIWindMessage_Closing)
    CloseListWindow(TakeoffListWindows, slot);
  return NoError;
}

void CloseListWindow(ListWindowSlots& slots, int32_t slot) {
  if (slot >= 0) {
    if (slot < slots.open.GetCount() && slots.open[slot]) {
      slots.open[slot] = false;
      --slots.openCount;
    }
    return;
  }
  for (int32_t i = 0; i < slots.open.GetCount(); ++i)
    if (slots.open[i]) {
      CloseSlot(slots, i);
      return;
    }
}

// Each open slot is visited once: a window the host refuses to close keeps its slot, and asking again
// would not end.
void CloseAllListWindows(ListWindowSlots& slots) {
  for (int32_t i = 0; i < slots.open.GetCount() && slots.openCount > 0; ++i)
    if (slots.open[i])
      CloseSlot(slots, i);
}

bool RenderFirstPageInPlan(const API_DatabaseInfo& back, CListBase& list) {
  if (TakeoffSettings.firstPage != 1)
    return true;
  double windowScale = 0;
  if (HostDatabaseRequest(HostOps::FourCC("GSCL"), &windowScale, nullptr) != NoError)
    return false;
  if (ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) != NoError)
    return false;
  double planScale = 0;
  bool prepared = false;
  if (HostDatabaseRequest(HostOps::FourCC("GSCL"), &planScale, nullptr) == NoError) {
    HostDatabaseRequest(HostOps::FourCC("CDRS"), &windowScale, nullptr);
    prepared = list.PrepareFirstPage();
    HostDatabaseRequest(HostOps::FourCC("CDRS"), &planScale, nullptr);
  }
  ZR_SetCurrentDatabase(back);
  return prepared;
}
