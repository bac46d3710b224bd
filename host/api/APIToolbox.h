#pragma once
// The toolbox item: the element tool that is current ("GTBX" reads it, "STBX" makes one current).
#include <cstdint>

struct API_ToolBoxItem {
  int32_t typeID;       // element type of the tool (6 objects)
  int32_t variationID;  // four-character variation, 0 for the plain tool
};
