#pragma once
// Tab pages that an add-on puts on a tab control of a dialog it did not open (the host's element
// settings dialog): the page is built from a dialog resource of the current resource module and answers
// through a callback of its own under its own dialog id. When the dialog opens, the page gets DG_MSG_INIT
// after the dialog.
#include <cstdint>

#include "host/dg/DG.h"
#include "host/dg/DialogDefinition.h"

// The page's dialog id, 0 when the dialog or its tab control does not exist or the resource cannot be read.
// The page is appended as the last tab, or with `tab` 1..count + 1 put in at that position (the tabs from
// there on move one place on); the selected tab stays the one it was, by number.
int16_t DGCreateTabPage(int16_t dialId, int16_t item, int16_t resId, DGDialCallBack callback, DGUserData userData,
                        int16_t tab = 0);
// Removes a page from its tab control and destroys it, one made by DGCreateTabPage or one the dialog
// declared; the tabs after it move one place back. Ids of dialogs that are no tab page are ignored.
void DGDestroyTabPage(int16_t pageId);

namespace DGHost {

// The host's own dialogs, from a definition of its own: built (0 when a page cannot be), then shown
// (DG_MSG_INIT, user items drawn, what it shows journalled); the steps come through PerformSteps.
int16_t BuildDialog(const DialogDefinition& definition, int16_t resId, DGDialCallBack callback, DGUserData userData);
int16_t ShowDialog(int16_t dialId);
// Journals what the dialog and its shown page show now ("dialog N <when> ...").
void JournalDialog(int16_t dialId, const char* when);

}  // namespace DGHost
