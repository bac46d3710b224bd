#pragma once
// Numbers read whole from the text of a file field: the reader accepts a field only when the field is
// one number and nothing else, so that a unit, a thousands separator or a cut-off exponent refuses the
// field instead of being read as the number in front of it ("12.5m" is not 12.5, "1.25E-05" is not
// 1.25). Used by the file readers of the add-ons (survey point files, DXF groups, price fields).
#include <cstdint>
#include <string_view>

// A decimal number: an optional sign, digits with at most one decimal point or comma (digits on at
// least one side of it), then optionally an exponent: "e" or "E", an optional sign and at least one
// digit. Blanks and tabs around the number are allowed. True with the value when the whole text is such
// a number and its value is finite; false, with value untouched, for anything else (empty text, "1e",
// "1.234,56", "12.5m", "1e999").
bool ZR_ReadNumberText(std::string_view text, double& value);

// An integer: an optional sign and at least one digit, blanks and tabs around allowed, within the
// range of int32_t. False, with value untouched, for anything else ("1.0", "0x10", "12 3").
bool ZR_ReadIntegerText(std::string_view text, int32_t& value);
