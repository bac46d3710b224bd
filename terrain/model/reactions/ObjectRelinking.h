#pragma once
// Converting the add-on's references around the project events: the older form keeps them as host
// element numbers (in the objects' "ID..." parameters and the short version-1 tags), the current form
// as GUID texts in the version-2 tags. Upgrade (project event 256) and downgrade (512) convert every
// element of the add-on; before a save after a downgrade the contour parts' names are made again.
#include <cstdint>
#include <functional>

#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"

// What the upgrade does last for every terrain: its contour-line object, where it has one, placed again.
// The contour lines are a tool's work, so the caller above the model hands the step in.
using TerrainContourRebuild = std::function<void(const API_Elem_Head& terrain)>;

void RelinkUpgrade(const TerrainContourRebuild& rebuildContours);
void RelinkDowngrade();
void RefreshContourMacroNames();

// The embedded part name "CL", zeros, then the suffix, `length` characters in all (45 in the current
// form, 20 in the older one); "" when the suffix does not fit.
ZR_String ContourMacroName(const char* suffix, int32_t length);
// A terrain identity's digits: the three digits after its '_', when the text before it is of the form
// (a GUID text for the current form, a decimal element number for the older one); false otherwise.
bool SplitTerrainIdentity(const ZR_String& identity, bool currentForm, ZR_String& before, ZR_String& digits);
