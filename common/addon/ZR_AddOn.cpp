/*
 * Defines the one ZR_AddOn object, whose texts start out empty.
 */
#include "common/addon/ZR_AddOn.h"

ZR_AddOnConfig ZR_AddOn;
