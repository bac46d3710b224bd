// The arc resolution: part of the project (section "arcResolution"), read with "GMWA".
#include <cstdint>

#include "host/api/APIErrors.h"
#include "host/api/APIWorkingUnits.h"
#include "host/core/HostCore.h"
#include "host/core/attributes/WorkingUnits.h"
#include "host/core/project/Project.h"
#include "host/core/project/ProjectReader.h"

namespace HostCore {

namespace {

// Our choice: a new project draws a curve as 12 chords, the most any count may be is 3600.
constexpr int16_t kDefaultChords = 12;
constexpr int16_t kMostChords = 3600;

int16_t& Chords() {
  static int16_t chords = kDefaultChords;
  return chords;
}

GSErrCode GetArcResolution(void* par1, void*) {
  if (par1 == nullptr)
    return APIERR_BADPARS;
  API_ArcResolution resolution{};
  resolution.chordsPerArc = Chords();
  *static_cast<API_ArcResolution*>(par1) = resolution;
  return NoError;
}

const bool registered =
    (RegisterRequest(RequestKind::Environment, HostOps::FourCC("GMWA"), GetArcResolution),
     RegisterSessionReset([] { Chords() = kDefaultChords; }),
     RegisterProjectSection({"arcResolution", [] { return JsonValue::Object({{"chords", Chords()}}); },
                             [](const ProjectValue& j) {
                               Chords() = kDefaultChords;
                               if (!j.IsNull())
                                 Chords() = static_cast<int16_t>(j.Keys({"chords"})["chords"].IntIn(1, kMostChords));
                             }}),
     true);

}  // namespace

void SetArcChords(int16_t chords) { Chords() = chords; }
int16_t ArcChords() { return Chords(); }

}  // namespace HostCore
