#pragma once
// The stair commands the palettes start. Each is filled in with its command; until then it does
// nothing, so that its palette button already runs its frame (library, undoable step) and changes
// nothing in the project.
#include <cstdint>

void StairCreate();
void StairModifySettings();
void StairSaveSettings();
void StairDrillSlab();
// mode: 1 railing on/off, 2 skirting board on/off, 3 stringer on/off, 4 railing settings of segments.
void StairEditElements(int32_t mode);
