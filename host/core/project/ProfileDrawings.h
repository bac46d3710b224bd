#pragma once
// A profile's drawing in the project file: its items in drawing order, each an object of one key
//   {"hotspot": [x, y]}  {"line": [x1, y1, x2, y2]}
//   {"arc": {"centre": [x, y], "radius": r, "begin": a, "end": b}}          (radians, counter-clockwise)
//   {"hatch": {"fill": f, "contours": [[[x, y], [x, y, turn], ...], ...],
//              "pattern": {"origin": [x, y], "angle": a, "scale": [sx, sy]}}}  (pattern optional)
// where a vertex's third number makes the edge to the next vertex of its contour an arc of that turn.
#include "host/core/project/ProjectReader.h"
#include "host/vectorimage/VectorImage.h"

namespace HostCore {

JsonValue SaveProfileDrawing(const VectorImage& drawing);
// Refuses an item of another form, a number out of range, an arc whose radius is not above 0, a hatch
// contour of fewer than two vertices or a fill that the project lacks.
VectorImage LoadProfileDrawing(const ProjectValue& list);

}  // namespace HostCore
