#pragma once
// The toolbox item: the element tool that is current ("GTBX" reads it, "STBX" makes one current).
#include <cstdint>

struct API_ToolBoxItem {
  int32_t typeID;       // element type of the tool (6 objects)
  int32_t variationID;  // four-character variation, 0 for the plain tool
};

#include "host/api/APIElements.h"

// "OBJS" (interface request, par1): the object settings dialog of a tool, used to choose a library part.
// The caller sets the element's type and variation (the mask marks them) and, to limit the choice to
// one subtype and its descendants, the subtype's identity. On a choice the element carries the part's
// index (its libInd) and `params` a new handle of the part's parameters, which the caller frees.
struct API_ObjectSettingsPars {
  API_Element element;
  API_Element mask;
  GSHandle params;
  char subtypeID[128];
};
