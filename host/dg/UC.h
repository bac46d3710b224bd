#pragma once
// The host's user-control library, reached as the add-ons reach it: through its table of functions.
#include <cstdint>

using UCFunction = void (*)();

// Entry 14 shows a colour in a dialog item: the style code (0, 1 or 2; how each looks is the host's)
// and the colour's red, green and blue bytes.
constexpr int32_t UCSetColorEntry = 14;
using UCSetColorProc = void (*)(int16_t dialId, int16_t item, int32_t style, uint8_t red, uint8_t green,
                                uint8_t blue);

// The table; *count (when given) receives its number of entries. Entries the stand-in has no use for
// are null.
const UCFunction* UCGetFunctionTable(int32_t* count);
