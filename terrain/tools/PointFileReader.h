#pragma once
// What the two survey-point file readers (text point files and DXF files) share: the file being read,
// the settings of the points they create, the filter and the box of the accepted points, the offset
// and area of the import and the counts shown to the user. The readers' operations come with them.
#include <cfloat>
#include <cstdint>

#include "common/ZR_File.h"
#include "common/ZR_String.h"
#include "terrain/model/ToolSettings.h"

struct PointFileReader {
  int32_t textFile = 1;  // 1: a text point file; the DXF command sets 0
  ZR_String path{""};
  ZR_File* file = nullptr;  // the open file while reading; never owned here
  uint32_t size = 0;
  uint32_t position = 0;
  PointSettings pointSettings;  // pen, layer, code and number of the created points
  double filterDistance = 0.1;  // metres: nearer points than this to an accepted one are skipped
  double boxMinX = DBL_MAX, boxMinY = DBL_MAX, boxMaxX = -DBL_MAX, boxMaxY = -DBL_MAX;
  double offsetX = 0.0, offsetY = 0.0;
  uint8_t limitedImport = 0;
  double areaX1 = 0.0, areaY1 = 0.0, areaX2 = 0.0, areaY2 = 0.0;  // in file coordinates
  int32_t pointsRead = 0;
  int32_t pointsImported = 0;
  int32_t importAgain = 0;
};
