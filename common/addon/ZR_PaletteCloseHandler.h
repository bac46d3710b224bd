#pragma once
// The host's palette messages for a secondary palette held as a bare dialog id: the close message closes
// it when it names that palette, every other message is left alone. One instance per palette, named by
// the variable that holds its id.
#include <cstdint>

#include "host/api/APIPalette.h"
#include "host/dg/DG.h"
#include "host/gsroot/GSTypes.h"

template <int16_t& StoredId>
GSErrCode ZR_PaletteCloseHandler(int32_t referenceId, int32_t message, intptr_t) {
  if (message == APIPalMsg_Close && StoredId != 0 && referenceId == StoredId)
    DGModelessClose(StoredId);
  return NoError;
}
