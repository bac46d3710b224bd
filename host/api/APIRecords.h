#pragma once
// Every host record the operations take, so that the list of operations compiles in one place.
// Each area of the host adds its record header here.
#include "host/api/APIAddon.h"
#include "host/api/APICoord.h"
#include "host/api/APILibrary.h"
#include "host/api/APIParameters.h"
#include "host/api/APIToolbox.h"
#include "host/api/APIWorkingUnits.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIElements.h"
#include "host/api/APIGuid.h"
#include "host/api/APIInput.h"
#include "host/api/APIPrimitives.h"
#include "host/api/APISelection.h"
#include "host/api/APIAttributes.h"
#include "host/api/APIPalette.h"
#include "host/api/APIPictures.h"
#include "host/api/APIQuantities.h"
