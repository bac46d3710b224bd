#pragma once
// Metric quantities converted into their components' units during one list build, the unit table
// searched once per unit text rather than once per value. The table converts by the factor of a unit's
// code (a text it does not know keeps the value), so the factor read once converts every value of that
// text to the same double as a search of its own would.
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "common/text/ZR_String.h"
#include "takeoff/quantities/TakeoffData.h"

class UnitFactors {
public:
  explicit UnitFactors(const TakeoffData& model) : model_(model) {}
  UnitFactors(const UnitFactors&) = delete;
  UnitFactors& operator=(const UnitFactors&) = delete;

  double Convert(double value, const ZR_String& unit) { return value * Factor(unit); }

private:
  double Factor(const ZR_String& unit) {
    // Most values in a row follow one of the same unit.
    const char* text = unit.GetText();
    if (last_ != nullptr && std::strcmp(last_->first.c_str(), text) == 0)
      return last_->second;
    auto found = factors_.find(text);
    if (found == factors_.end())
      found = factors_.emplace(text, model_.ConvertToUnit(1.0, unit)).first;
    last_ = &*found;
    return found->second;
  }

  const TakeoffData& model_;
  std::unordered_map<std::string, double> factors_;
  const std::pair<const std::string, double>* last_ = nullptr;
};
