#pragma once
// The stair commands the palettes start: Create Stair (from the selected fills or a chosen stair type)
// and Modify Settings, with the building of a stair from fills. The commands not built yet do nothing, so
// that their palette buttons already run their frame (library, undoable step) and change nothing.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "host/api/APIInput.h"
#include "stairs/model/StairElement.h"

void StairCreate();
void StairModifySettings();
void StairSaveSettings();
void StairDrillSlab();
// mode: 1 railing on/off, 2 skirting board on/off, 3 stringer on/off, 4 railing settings of segments.
void StairEditElements(int32_t mode);

// How a fill links to the others of the chain: the 1-based edge it shares with each neighbour (0 none)
// and that neighbour's index. A fill inside the chain has two links, a fill at an end one.
struct CommonEdges {
  int32_t edge1 = 0;
  int32_t neighbour1 = 0;
  int32_t edge2 = 0;
  int32_t neighbour2 = 0;
};

// Builds StairElementList from 1 to 10 selected fills: their outlines, chained in walking order through
// their shared edges, entering by the front edge of the first tread and leaving by the back edge of the
// last, both picked by the user. 0; -7003 or the host's or outline's code after a message; -7003 without
// a message when the user cancels a pick (the list is then empty).
int32_t StairBuildFromFills(const ZR_List<API_Element>& fills);
// Zooms the plan to the elements' outlines (arcs included) enlarged by 5 % on every side.
void StairZoomToFills(const ZR_List<StairElement>& elements);
// The rubber-band drawings of the two picks: a profile of four steps with an arrow at its foot (first)
// or its head (last), 5 % of the zoom box wide a step.
int32_t StairFirstEdgeFeedback(const API_Coord3D* cursor);
int32_t StairLastEdgeFeedback(const API_Coord3D* cursor);
