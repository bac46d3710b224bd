// The working units: part of the project (section "workingUnits"), read with "GPRF".
#include "host/core/WorkingUnits.h"

#include <cstdint>

#include "host/core/HostCore.h"
#include "host/core/Project.h"
#include "host/core/ProjectReader.h"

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

const bool registered =
    (RegisterRequest(RequestKind::Environment, HostOps::FourCC("GPRF"), GetPreferences),
     RegisterSessionReset([] { Units() = API_WorkingUnitPrefs{}; }),
     RegisterProjectSection({"workingUnits", [] { return nlohmann::json{{"lengthUnit", Units().lengthUnit}}; },
                             [](const nlohmann::json& json) {
                               Units() = API_WorkingUnitPrefs{};
                               ProjectValue j(json, "workingUnits");
                               if (!j.IsNull())
                                 Units().lengthUnit = j.Keys({"lengthUnit"})["lengthUnit"].Int<int32_t>();
                             }}),
     true);

}  // namespace

API_WorkingUnitPrefs WorkingUnits() { return Units(); }
void SetWorkingUnits(const API_WorkingUnitPrefs& units) { Units() = units; }

}  // namespace HostCore
