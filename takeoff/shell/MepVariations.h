#pragma once
// The object variations of the host's MEP add-on, which the take-off counts as MEP objects.
#include <cstdint>

constexpr int32_t MepVariationCount = 25;
extern const int32_t MepVariations[MepVariationCount];

// True when the 32-bit variation code is one of the 25 MEP codes.
bool IsMepObjectVariation(int32_t variation);
