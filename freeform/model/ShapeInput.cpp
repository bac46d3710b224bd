/*
 * Defines the shared click-input state and its reset.
 */
#include "freeform/model/ShapeInput.h"

#include <cstring>

ShapeInputState ShapeInput = {};
PendingHeadsState PendingHeads = {};

// PendingHeads keeps its values here.
void ResetShapeInput() { std::memset(&ShapeInput, 0, sizeof(ShapeInput)); }
