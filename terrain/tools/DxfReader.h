#pragma once
// The DXF reader's record: the point-file reader's fields, then the options the import dialog sets
// (layers to read, the DXF unit, segment length, constraint option), the accepted points and the group
// being read. The reading itself comes with the DXF import.
#include <cstdint>

#include "common/ZR_List.h"
#include "common/ZR_String.h"
#include "terrain/model/ToolSettings.h"
#include "terrain/tools/PointFileReader.h"

// One layer of the file's ENTITIES section.
struct DXFFileLayer {
  ZR_String name{""};
  uint8_t selected = 0;     // read its entities
  uint8_t secondFlag = 0;   // shown by the import dialog, not changed there
  int32_t hostLayer = 0;    // 1 for the DXF layer "0", else the host layer made for it
};

// One accepted point, in metres after the unit conversion.
struct DXFFilePoint {
  double x = 0.0, y = 0.0, z = 0.0;
  int32_t layer = 0;       // index into the layer list
  int32_t lineNumber = 0;  // 0: the point belongs to no line
};

struct DxfReader : PointFileReader {
  ConstraintSettings constraintSettings;  // pen and line type of the constraint lines
  double minSegmentLength = 0.1;
  int32_t counterA = 0, counterB = 0;     // reset with the counts before every reading
  double unitLength = 1000.0;             // one DXF unit, in millimetres or inches
  int32_t millimetreUnits = 1;            // 1: millimetres (x 0.001), 0: inches (x 0.0254)
  ZR_List<DXFFileLayer> layers;
  ZR_List<DXFFilePoint> points;
  uint8_t constraintOption = 0;
  int32_t lineCounter = 0;
  int32_t groupCode = 0;
  int32_t integerValue = 0;
  double realValue = 0.0;
  ZR_String text{""};
};
