#pragma once
// The take-off model: the price list in use (components, chapters, unit assignments and the name of
// its file), and what the quantity computation builds on it.
#include <cstdint>

#include "common/ZR_List.h"
#include "common/ZR_String.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/database/Units.h"

class TakeoffData {
public:
  TakeoffData() = default;

  // The value converted for the unit text: multiplied by the factor of the first unit assignment whose
  // text equals it ignoring case; unchanged without one, or for a factor of 1 or an unknown code.
  double ConvertToUnit(double value, const ZR_String& unit) const;
  // Drops one surrounding pair of double quotes from every description and brief description.
  void StripDescriptionQuotes();

  ZR_List<Comp> components;
  ZR_List<CFather> chapters;
  ZR_List<CUdm> units;
  ZR_String databaseName{""};
};

// The add-on's one take-off model.
extern TakeoffData TakeoffModel;
