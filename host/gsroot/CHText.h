#pragma once
// The host's character-string helpers for the add-ons' 8-bit texts: comparing two whole texts and
// copying a text cut to a buffer's size.
#include <cstdint>

// Case modes of CHCompareTexts.
constexpr int32_t CHCaseSensitive = 0;    // byte for byte: upper and lower case differ
constexpr int32_t CHCaseInsensitive = 1;  // through the code page's case mapping

// Compares the two NUL-terminated texts whole: 0 when equal, else negative or positive as the first
// differing byte (unsigned) orders them. A null text compares as the empty one.
int32_t CHCompareTexts(const char* a, const char* b, int32_t caseMode);

// Copies at most size - 1 bytes of the source and a NUL into the target; nothing for a size below 1.
void CHTruncate(const char* source, char* target, int32_t size);
