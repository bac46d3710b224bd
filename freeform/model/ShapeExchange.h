#pragma once
// Moving values between the settings records and the parameters of the free-form objects' library
// parts, in both directions, with the polylines of an object on the way; and the few operations that
// read or write one named parameter of a placed object directly.
#include <cstdint>

#include "host/api/APIElements.h"
#include "host/api/APIParameters.h"
#include "host/api/APISelection.h"
#include "host/gsroot/GSTypes.h"

// Walks the parameter list (a host handle of API_AddParType records) for the type: toRecord reads the
// parameters into the current (or, with useWorking, the working) settings; otherwise the settings are
// written into the parameters, with withChangeFlags only the fields whose change flag is set.
// withCommon adds the parameters of the shared record. Clears the pending tube heads at its end.
//
// Values from a project are not trusted: a vertex count is cut to what its array holds, an array
// shorter than the fixed number moves only what it holds, a 16-bit field takes 0 for a NaN or infinite
// value and saturates beyond its range, and a parameter of another kind than its field (a number where a
// text is expected, a scalar where an array is) is recognised but moves nothing.
void ExchangeShapeParams(int16_t type, GSHandle params, bool useWorking, bool withChangeFlags, bool toRecord,
                         bool withCommon);

// The object's "angoletto" and "rotazione" as they are (radians); both start at 0. True when both were
// found; the one found is copied even when the other is missing.
bool ReadShapeOrientation(const API_Elem_Head& head, double& angoletto, double& rotazione);
// The object's first "in_editing" is exactly -1. The edit mode itself writes 1 and 0, so this answers
// false for every object the edit mode marked; kept as it is, and nothing calls it yet.
bool IsShapeInEditing(const API_Elem_Head& head);
// Sets the first "in_editing" to the value and changes the object's parameters; the memo is sent even
// without that parameter. True when the host answered 0.
bool SetShapeEditing(const API_Elem_Head& head, double value);
// The selection item names a placed 3D polyline of the add-on. With the 3D window in front the floor
// plan's database is current meanwhile and the 3D window's again on every way out.
bool IsNeigPolyline3D(const API_Neig& neig);
// Writes the neutral values that end the edit view into the memo's parameters, by the element's type;
// no host call.
void ResetEditParams(const API_Element& element, API_ElementMemo& memo);
// The first ten values of a "cutplane_direction" parameter become -1; false for any other parameter.
bool ResetCutPlaneDirections(API_AddParType& parameter);
