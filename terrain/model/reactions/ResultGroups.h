#pragma once
// Result, cut and fill groups: the three objects through which a road (kind 6), plateau (7) or sidewalk
// (11) acts on the terrain, told apart by their "operatore" text and linked by each other's GUIDs in
// their tags and by link flags in their parameters. The terrain knows its cut and fill objects only
// through its solid links. None of these operations opens an undoable step.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"

// A member's role from its operator text: "result" 3, "fill" 2, anything else (the cut) 1.
int16_t GroupRole(const char* operatorText);

// Writes the link flags ("IDresult", "IDcut", "IDfill": -1 for a null GUID, else 0) of a member of kind
// 6, 7 or 11 and stores its memo (other kinds: the memo is stored back unchanged).
bool StoreResultLinks(const API_Element& member, const API_Guid& result, const API_Guid& cut, const API_Guid& fill,
                      int16_t kind);
// Removes every solid link the element undergoes; no links is no failure.
bool RemoveElementLinks(const API_Elem_Head& element);
// Appends the missing members of every listed member's group (those appended are not examined).
bool AddResultObjects(ZR_List<API_Element>& list, int32_t kind);
// Deletes the cut and fill objects of the list, keeps its result objects as independent objects shown
// in 2D, and lists every terrain that lost members once.
bool UnlinkObjectsFromTerrain(ZR_List<API_Element>& list, int32_t kind, ZR_List<API_Element>& terrains);
// Selects the result objects of the listed members' groups; the list keeps only them.
bool SelectResultObjects(ZR_List<API_Element>& list, int32_t kind);
// Passes a member's settings and parameters (links, operator and arrays excepted) on to its two
// partners when both name it back; true with nothing done when they do not.
bool SyncResultGroup(const API_Elem_Head& member, int32_t kind, bool switchDatabase);
