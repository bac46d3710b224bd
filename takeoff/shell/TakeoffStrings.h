#pragma once
// The take-off add-on's string lists: each is addressed as base + the language offset.
#include <cstdint>

#include "common/text/ZR_String.h"

constexpr int16_t TakeoffErrorList = 32520;   // error messages, entries 1..22
constexpr int16_t TakeoffMainList = 32525;    // the main list: labels, step texts, column titles
constexpr int16_t TakeoffUnitList = 32535;    // "External command", unit names, quantity descriptions

// Entry of one list in the current language.
ZR_String TakeoffString(int16_t baseList, int32_t index);
