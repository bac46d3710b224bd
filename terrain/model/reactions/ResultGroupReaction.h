#pragma once
// The monitor's reaction for one kind of result group (6 roads, 7 plateaus, 11 sidewalks): keeps the
// groups whole while the user edits them with the host's tools. Copies of cut and fill objects are
// removed, copies of result objects become independent, a changed member passes its change to its
// partners, and the survivors of a group that lost a member are deleted; after plateau deletions the
// terrains the remaining plateaus cut are refitted.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"

class ResultGroupReaction {
public:
  explicit ResultGroupReaction(int32_t kind) : kind(kind) {}

  // By notification code: 1 new (nothing while SelfEditFlag is set), 2 copy, 3 change, 4 edit, 5 delete.
  bool React(int32_t code, ZR_List<API_Elem_Head>& heads);
  // Deletes copied cut and fill objects (and drops them from heads); copied results stay, observed and
  // unlinked. A refused deletion answers false.
  bool OnNewOrCopy(ZR_List<API_Elem_Head>& heads);
  bool OnChange(const ZR_List<API_Elem_Head>& heads);
  // Looks at every object of the kind: a group that misses a member loses the others.
  bool OnDelete();
  // Kind 7: every terrain the remaining plateaus cut gets the skirt below their lowest level, and its
  // slab refitted.
  bool RefitPlateauTerrains();

  int32_t kind;
};

// The skirt a terrain gets from the levels of the plateaus that still cut it: 1.0 minus the lowest of
// them and start (the terrain's own lowest point; 0 by default), so the bottom lies 1 below both (the
// skirt is a depth below level 0).
double PlateauSkirtLevel(const ZR_List<double>& levels, double start = 0.0);
