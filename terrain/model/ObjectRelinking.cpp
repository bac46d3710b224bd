/*
 * The three functions here return at once and change no state.
 */
#include "terrain/model/ObjectRelinking.h"

void RelinkUpgrade() {}
void RelinkDowngrade() {}
void RefreshContourMacroNames() {}
