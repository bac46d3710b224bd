#pragma once
// Measuring one collected element: the host's quantity record of its kind, or for the line kinds a
// length computed here.
#include <cstdint>

#include "host/api/APIElements.h"

class TakeoffData;

// The length of an arc or circle element: circular within a ratio of 1 +- 1e-7, else along the
// ellipse's mean radius; equal begin and end angles sweep a full turn.
double ArcLength(const API_Element& arc);
// The length of a spline element along its curve; failed is set when its memo cannot be read.
double SplineLength(const API_Element& spline, bool& failed);
// The measuring member of the element's host type at position; other types are passed over.
void MeasureElementOfType(TakeoffData& model, int32_t& position, bool withLinks);
