#pragma once
// The numbered take-off list windows. Each window ever opened has a slot, true while its window is
// open; a new list takes the first free slot, so numbers restart at the lowest one free. Slot n's
// window is titled "Mensurix" followed by n. The host tells the add-on when the user closes a window
// (message 3 through `ListWindowCallback`), which only frees the slot.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIDatabase.h"
#include "host/gsroot/GSTypes.h"

class CListBase;

class ListWindowSlots {
public:
  ListWindowSlots() = default;
  ListWindowSlots(const ListWindowSlots&) = delete;
  ListWindowSlots& operator=(const ListWindowSlots&) = delete;
  ~ListWindowSlots() {
    open.Clear();
    openCount = 0;
  }

  ZR_List<bool> open;
  int32_t openCount = 0;
};

// The add-on's one table, from load to unload.
extern ListWindowSlots TakeoffListWindows;

// The window of slot n is titled so.
constexpr const char* ListWindowTitleFormat = "Mensurix%ld";

// Opens a window in the first free slot (written to `slot` before the host is asked); false, with error
// 2 shown, when the host refuses it: the slot then stays free.
bool OpenListWindow(ListWindowSlots& slots, int32_t& slot);
// The windows' callback: message 3 (closing) frees the slot; the others are ignored. Always 0.
GSErrCode ListWindowCallback(int32_t slot, int32_t message);
// With a slot: that window is closing already, its slot is freed. With -1: the first open window is
// closed on the add-on's initiative; when the host refuses, error 1 is shown and the slot stays taken,
// since the window is still there.
void CloseListWindow(ListWindowSlots& slots, int32_t slot);
// Asks the host once to close each open list window.
void CloseAllListWindows(ListWindowSlots& slots);
// With the settings' first page on: the list's first page is prepared with the floor plan current and
// the plan's drawing scale set to the window's; the plan's scale and the database `back` are put back
// afterwards. True at once when the first page is off; else what the preparation answered.
bool RenderFirstPageInPlan(const API_DatabaseInfo& back, CListBase& list);
