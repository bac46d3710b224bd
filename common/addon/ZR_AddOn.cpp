#include "common/ZR_AddOn.h"

ZR_AddOnConfig ZR_AddOn;
