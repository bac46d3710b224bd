#pragma once
// The terrain add-on's contour-line objects ("GD3_CONTOURLINES") drawn in the plan by what their
// parameters mean, in place of their part's script: the contour lines of the terrain model the object
// embeds (the part named by "macro_name"), from "quota_minima" to "quota_massima" every "passo", and the
// cut-and-fill table ("quantita", "identificatori").
#include <array>
#include <ostream>
#include <vector>

#include "host/api/APICoord.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

struct ContourSegment {
  API_Coord a;
  API_Coord b;
};

// The plane z = first + k * step cuts of the triangles, for every k with first + k * step <= last (at
// most `maxLevels` levels): per level, its segments. A vertex on a level counts as above it, so a
// surface that touches a level along an edge gives that edge once. Nothing for a step that is not
// positive or a range that is empty.
std::vector<std::vector<ContourSegment>> SliceContours(const std::vector<std::array<API_Coord3D, 3>>& triangles,
                                                       double first, double last, double step,
                                                       std::size_t maxLevels = 10000);

// The surface triangles (no sides, no bottom) of the terrain model that an object of the terrain
// add-on embeds (the part its "macro_name" names), placed where the object stands now: the model's
// lower left corner at the object's position, scaled to its A and B. False when the object embeds no
// readable model.
bool EmbeddedTerrainSurface(const StoredElement& element, std::vector<std::array<API_Coord3D, 3>>& surface);

// Whether the element is a placed contour-line object.
bool IsContourElement(const StoredElement& element);
// Draws a contour-line object into the plan's SVG (w: the sheet's line width); false for another
// element. A missing or broken embedded model draws no lines (the table still shows).
bool DrawContourElement(std::ostream& out, const StoredElement& element, double w);

}  // namespace HostCore
