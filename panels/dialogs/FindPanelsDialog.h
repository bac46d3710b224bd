#pragma once
// The find-and-select dialog of the modify command: which panels of one covering to select, by the
// criteria of FindPanelsRequest, by an area, or by a diagonal or horizontal pattern.
#include <cstdint>

#include "panels/dialogs/FindPanelsRequest.h"

struct FindPanelsDlg {
  // Fills the request's panels and criteria from the covering (the context's panel conditions tell
  // which lie inside) and runs dialog 32501; 1 on OK with the request's flags, chosen texts and
  // spacings set from the dialog.
  static int32_t Run(FindPanelsRequest& request, const API_Elem_Head& covering, uint8_t panelMode);
};
