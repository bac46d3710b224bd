// The commands not built yet: each changes nothing.
#include "stairs/commands/StairCommands.h"

void StairCreate() {}
void StairModifySettings() {}
void StairSaveSettings() {}
void StairDrillSlab() {}
void StairEditElements(int32_t) {}
