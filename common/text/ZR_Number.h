#pragma once
// Reading a number that must be the whole text: an optional sign, digits with an optional decimal point,
// an optional exponent ("e" or "E", an optional sign, digits), blanks around it allowed and nothing else.
#include <string_view>

// True, with value set, when the text is exactly one number of that form. A magnitude beyond the double
// range gives infinity of its sign, one below it zero. False (value untouched) for an empty text, a
// text with no digit before the exponent, or anything left over ("12abc", "1.2.3", "1e").
bool ZR_ReadCompleteNumber(std::string_view text, double& value);
