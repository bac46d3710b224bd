// The working units: part of the project (section "workingUnits"), read with "GPRF".
#include "host/core/WorkingUnits.h"

#include <cstdint>

#include "host/core/HostCore.h"
#include "host/core/Project.h"
#include "host/core/ProjectReader.h"
#include "host/dg/DGHost.h"

namespace HostCore {

namespace {

// A new project works in metres.
API_WorkingUnitPrefs& Units() {
  static API_WorkingUnitPrefs units{};
  return units;
}

// The kind of preferences travels in the second parameter as a number.
GSErrCode GetPreferences(void* par1, void* par2) {
  if (par1 == nullptr || reinterpret_cast<intptr_t>(par2) != API_PrefsKind_WorkingUnits)
    return APIERR_BADPARS;
  *static_cast<API_WorkingUnitPrefs*>(par1) = Units();
  return NoError;
}

// The project's number format: its decimal separator, which the dialog manager formats numbers with.
char& Separator() {
  static char separator = '.';
  return separator;
}

void UseSeparator(char separator) {
  Separator() = separator;
  DGHost::SetDecimalSeparator(separator);
}

nlohmann::json SaveUnits() {
  nlohmann::json json{{"lengthUnit", Units().lengthUnit}};
  if (Separator() != '.')  // a project with the usual point keeps its former form
    json["decimalSeparator"] = std::string(1, Separator());
  return json;
}

void LoadUnits(const nlohmann::json& json) {
  Units() = API_WorkingUnitPrefs{};
  char separator = '.';
  ProjectValue j(json, "workingUnits");
  if (!j.IsNull()) {
    j.Keys({"lengthUnit", "decimalSeparator"});
    Units().lengthUnit = j["lengthUnit"].Int<int32_t>();
    const std::string text = j.TextOr("decimalSeparator", ".");
    if (text != "." && text != ",")
      j["decimalSeparator"].Refuse("the decimal separator is \".\" or \",\"");
    separator = text[0];
  }
  UseSeparator(separator);
  DGHost::SetLengthUnit(Units().lengthUnit);
}

const bool registered =
    (RegisterRequest(RequestKind::Environment, HostOps::FourCC("GPRF"), GetPreferences),
     RegisterSessionReset([] {
       Units() = API_WorkingUnitPrefs{};
       UseSeparator('.');
       DGHost::SetLengthUnit(0);
     }),
     RegisterProjectSection({"workingUnits", SaveUnits, LoadUnits}), true);

}  // namespace

API_WorkingUnitPrefs WorkingUnits() { return Units(); }
void SetWorkingUnits(const API_WorkingUnitPrefs& units) {
  Units() = units;
  DGHost::SetLengthUnit(units.lengthUnit);
}
void SetDecimalSeparator(char separator) { UseSeparator(separator == ',' ? ',' : '.'); }

}  // namespace HostCore
