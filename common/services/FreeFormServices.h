#pragma once
// Services of the free-form add-on's shell that the facade add-on shares unchanged: register
// interface, opening the main tool palette, closing a secondary palette, deleting one element.
#include <cstdint>

#include "common/addon/ToolboxPalette.h"
#include "host/dg/DG.h"
#include "host/gsroot/GSTypes.h"

constexpr int16_t kToolPaletteResource = 32400;

// The "register interface" entry point: the stored language, the menu 32500 + language offset in the
// menu bar and the add-on's embedded library parts; the OR of the host's answers.
GSErrCode FreeFormRegisterWithHost();

// Keeps the window mask for the palette's registration; unless the palette is open already, creates
// palette 32400 with the callback (the add-on's resource module active meanwhile) and, when it opened,
// refreshes the menu texts. A palette the host could not create keeps the first-open flag, so that the
// next menu choice tries again.
void FreeFormOpenPalette(ToolboxPalette& palette, int32_t windowMask, DGDialCallBack callback);

// Closes a secondary palette held as a bare dialog id, when it is open; the id becomes 0.
void CloseInputPalette(int16_t& dialogId);

// Deletes that one element; the host's answer (0 = deleted).
GSErrCode ZR_DeleteElementByIndex(int32_t type, int32_t index);
