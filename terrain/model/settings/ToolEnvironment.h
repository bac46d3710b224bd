#pragma once
// What the tools need of the host around their work: the object tool's default settings, fetched
// before an object is placed and given back afterwards; the window in front; and the length unit that
// decides how imported coordinates are read.
#include "host/api/APIElements.h"

// Fills the record (and the memo, when given) with the object tool's default settings, making the
// object tool current for the time of the call. False when the toolbox cannot be read or switched, or
// when the host has no defaults.
bool GetObjectToolDefaults(API_Element& element, API_ElementMemo* memo);

// Makes the record and memo the object tool's new default settings (every field). Always frees the
// memo. False when the toolbox cannot be read or switched, or when the host refuses the defaults.
bool SetObjectToolDefaults(API_Element& element, API_ElementMemo* memo);

// Whether coordinates are metric: true unless the host's working units name a length unit other than
// 0, 1 or 2 (metre, centimetre, millimetre); true also when the host does not answer.
bool HostLengthUnitIsMetric();

// Nearly every palette command's first check: true when the floor plan is in front or could be brought
// there; bringing it clears the selection when asked (a plan already in front keeps it).
bool ActivatePlanWindow(bool clearSelection);
// The same for the 3D window.
bool ActivateWindowKind4(bool clearSelection);
