// The commands not built yet: each changes nothing.
#include "stairs/commands/StairCommands.h"

void StairSaveSettings() {}
void StairDrillSlab() {}
void StairEditElements(int32_t) {}
