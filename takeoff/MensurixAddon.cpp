// The take-off add-on's library. Its entry points come with its shell (palette, menu, list windows);
// until then the library carries the price-list database, the quantities and its resources.
#include "takeoff/lists/TakeoffSettings.h"

// Keeps the settings record linked in, so that the library holds the add-on's global state.
CTakeoffSettings* MensurixSettingsRecord() { return &TakeoffSettings; }
