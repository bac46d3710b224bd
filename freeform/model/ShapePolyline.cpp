/*
 * Holds the shared working polylines and empties one, inverting its box so a min/max pass can
 * start.
 */
#include "freeform/model/ShapePolyline.h"

#include <cstring>
#include <limits>

ShapePolyline ShapePolylines[4] = {};

void ClearShapePolyline(ShapePolyline& record) {
  std::memset(&record, 0, sizeof(record));
  const double largest = std::numeric_limits<double>::max();
  record.box = API_Box3D{largest, largest, largest, -largest, -largest, -largest};
}
