#pragma once
// The floor plan of a story as SVG, for a person to look at: lines, arcs, polylines, fills, slabs,
// mesh outlines with their level points, hotspots, texts and placed objects (their primitives, else a
// cross and the part's name).
#include <cstdint>
#include <functional>
#include <string>

namespace HostCore {

// The plan of the story (the current story when -32768).
std::string DrawPlanSvg(int16_t story = -32768);

// The name of a library part by index, for objects drawn without primitives; registered by the library.
void RegisterLibPartNameProvider(std::function<std::string(int32_t libInd)> provider);

}  // namespace HostCore
