// The unit settings and number texts of the dialog manager, after the project's number format.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/dg/DG.h"
#include "host/dg/DGHost.h"

namespace {

// Our choice: plain numbers show two decimals unless the caller's settings ask for others.
constexpr int32_t kDefaultDecimals = 2;
// Our choice: lengths show metres to the millimetre.
constexpr int32_t kLengthDecimals = 3;

char& Separator() {
  static char separator = '.';
  return separator;
}

// Our choice: the unit record's third field names the metric length unit the project works in (1 m, 2 cm,
// 3 mm) and is 0 for feet and inches, whose users measure fonts in points.
int32_t& FontUnit() {
  static int32_t unit = 1;
  return unit;
}

}  // namespace

void DGHost::SetLengthUnit(int32_t lengthUnit) { FontUnit() = lengthUnit >= 0 && lengthUnit <= 2 ? lengthUnit + 1 : 0; }

void DGHost::SetDecimalSeparator(char separator) { Separator() = separator == ',' ? ',' : '.'; }

void DGGetUnit(DGUnitData* unit) {
  if (unit == nullptr)
    return;
  *unit = DGUnitData{};
  unit->reserved[2] = FontUnit();
  unit->numberDecimals = kDefaultDecimals;
  unit->decimalSeparator = Separator();
}

int32_t DGDoubleToStringUnit(const DGUnitData* unit, double value, int16_t valueType, char* text, int32_t size) {
  if (text == nullptr || size < 1)
    return -1;
  text[0] = '\0';
  if (unit == nullptr || (valueType != DG_ET_NUMBER && valueType != DG_ET_LENGTH) || !std::isfinite(value))
    return -1;
  const std::size_t room = static_cast<std::size_t>(size - 1);
  char buffer[64];
  std::string formatted;
  // Fixed decimals, dropping decimals while the text is too long, then the shortest general form.
  for (int decimals = std::clamp(valueType == DG_ET_LENGTH ? kLengthDecimals : unit->numberDecimals, 0, 15); decimals >= 0 && formatted.empty(); --decimals) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value + 0.0);
    if (std::strlen(buffer) <= room)
      formatted = buffer;
  }
  for (int digits = 15; digits >= 1 && formatted.empty(); --digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strlen(buffer) <= room)
      formatted = buffer;
  }
  if (formatted.empty())
    return -1;
  if (unit->decimalSeparator == ',')
    for (char& c : formatted)
      if (c == '.')
        c = ',';
  std::memcpy(text, formatted.c_str(), formatted.size() + 1);
  return static_cast<int32_t>(formatted.size());
}
