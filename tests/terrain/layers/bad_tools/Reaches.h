#pragma once
// A tool header that reaches into the palette: the layer check must refuse this folder.
#include "terrain/model/settings/ToolSettings.h"
  #  include "terrain/ui/palettes/PointPalette.h"
