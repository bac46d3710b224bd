#pragma once
// The facade add-on's messages: entry n of string list 32530 + language offset, written to the host's
// report window and shown as an alert with one button.
#include <cstdint>

constexpr int16_t kFacadeMessageList = 32530;

// Message numbers the raster core itself reports.
constexpr int32_t kFacadeMessageNoMemory = 1;

// Shows message n (an empty text when the entry is missing); 0 shows nothing.
void FacadeShowMessage(int32_t n);
