/*
 * Holds the program's single shared point-input record, starting in mode 1.
 */
#include "terrain/ui/PointPalette.h"

PointPalette ThePointPalette;
