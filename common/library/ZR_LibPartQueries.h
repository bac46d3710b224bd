#pragma once
// Questions about library parts by identity: finding a part by its unique identifier, and whether a
// part belongs to a library-part subtype.
#include "host/api/APILibrary.h"

// The general GDL object: the root of the host's subtype hierarchy, where the upward search stops.
constexpr const char* ZR_GeneralGDLObjectId =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{00000000-0000-0000-0000-000000000000}";

// Finds the part whose own identifier is unId. True when the host finds it and it is not missing; the
// record's location object then belongs to the caller. Otherwise false with no location left.
bool ZR_FindLibPartByUnID(const char* unId, API_LibPart& part);

// Whether the part of that name belongs to the subtype: directly (its parent is the subtype) or, unless
// directOnly, through any ancestor up to the general GDL object. A part is not a subtype of itself. The
// answer is false when the question cannot be answered: the part is not found or missing, an ancestor
// is not loaded, or the chain of parents returns to a part already passed.
bool ZR_IsLibPartSubtypeOf(const char* subtypeId, const char* partName, bool& isSubtype, bool directOnly);
