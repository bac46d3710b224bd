#include "takeoff/quantities/TakeoffData.h"

TakeoffData TakeoffModel;

void TakeoffData::StripDescriptionQuotes() {
  for (int32_t i = 0; i < components.GetCount(); ++i) {
    components[i].description = StripQuotes(components[i].description);
    components[i].brief = StripQuotes(components[i].brief);
  }
  for (int32_t i = 0; i < chapters.GetCount(); ++i)
    chapters[i].description = StripQuotes(chapters[i].description);
}
