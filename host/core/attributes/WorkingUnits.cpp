// The working units: part of the project (section "workingUnits"), read with "GPRF".
#include "host/core/attributes/WorkingUnits.h"

#include <cstdint>

#include "host/core/HostCore.h"
#include "host/core/project/Project.h"
#include "host/core/project/ProjectReader.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"

namespace HostCore {

namespace {

// A new project works in metres.
API_WorkingUnitPrefs& Units() {
  static API_WorkingUnitPrefs units{};
  return units;
}

// Off in a new session; the script sets it ("preferences keepzoom on").
bool& KeepZoomedDetail() {
  static bool keep = false;
  return keep;
}

// The kind of preferences travels in the second parameter as a number.
GSErrCode GetPreferences(void* par1, void* par2) {
  if (par1 == nullptr)
    return APIERR_BADPARS;
  switch (reinterpret_cast<intptr_t>(par2)) {
    case API_PrefsKind_WorkingUnits: *static_cast<API_WorkingUnitPrefs*>(par1) = Units(); return NoError;
    case API_PrefsKind_ImagingAndCalc:
      *static_cast<API_ImagingAndCalcPrefs*>(par1) = API_ImagingAndCalcPrefs{KeepZoomedDetail()};
      return NoError;
    default: return APIERR_BADPARS;
  }
}

// "preferences keepzoom on|off": the user's switch "Keep zoomed detail on Rebuild".
void PlayPreferences(const ScriptLine& line) {
  if (line.args.size() != 2 || line.args[0] != "keepzoom" || (line.args[1] != "on" && line.args[1] != "off"))
    throw ScriptStop("line " + std::to_string(line.number) + ": preferences keepzoom on|off");
  KeepZoomedDetail() = line.args[1] == "on";
  Journal("preferences keepzoom " + line.args[1]);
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

JsonValue SaveUnits() {
  JsonValue json = JsonValue::Object({{"lengthUnit", Units().lengthUnit}});
  if (Separator() != '.')  // a project with the usual point keeps its former form
    json.Set("decimalSeparator", std::string(1, Separator()));
  return json;
}

void LoadUnits(const ProjectValue& j) {
  Units() = API_WorkingUnitPrefs{};
  char separator = '.';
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
       KeepZoomedDetail() = false;
     }),
     RegisterScriptAction("preferences", PlayPreferences),
     RegisterProjectSection({"workingUnits", SaveUnits, LoadUnits}), true);

}  // namespace

API_WorkingUnitPrefs WorkingUnits() { return Units(); }
void SetWorkingUnits(const API_WorkingUnitPrefs& units) {
  Units() = units;
  DGHost::SetLengthUnit(units.lengthUnit);
}
void SetDecimalSeparator(char separator) { UseSeparator(separator == ',' ? ',' : '.'); }

}  // namespace HostCore
