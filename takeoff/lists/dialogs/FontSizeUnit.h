#pragma once
// The label of the font-size fields of the list dialogs.
#include "common/text/ZR_String.h"

// "mm" when the dialog manager's unit settings hold 1, 2, 3 or 4 in their third field, else "pt".
ZR_String GetFontSizeUnitText();
