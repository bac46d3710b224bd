#pragma once
// What the list dialogs do alike when they open and close: their record keeps the dialog's id while it
// is open, fills the items in Init and takes them back in Store when OK closed the dialog.
#include <cstdint>

#include "host/dg/DG.h"

template <class Dialog>
void OpenListDialog(Dialog& dialog, int16_t dialId) {
  dialog.dialogId = dialId;
  dialog.Init();
}

// Answers the closing item.
template <class Dialog>
int16_t CloseListDialog(Dialog& dialog, int16_t item) {
  if (item == DG_OK)
    dialog.Store();
  dialog.dialogId = 0;
  return item;
}
