#pragma once
// The chooser of one skin of an element's layered structure, for a skin operand of a formula: a row per
// skin of the composite (its fill's name and its thickness in the working units), or per fill of the
// profile with the profile's drawing beside.
#include <cstdint>

#include "takeoff/components/formula/ProfilePreview.h"

constexpr int16_t SkinChooserDialogId = 32524;

namespace SkinItem {
enum : int16_t { Enter = 1, Cancel = 2, Skins = 3, Preview = 4, ZoomIn = 5, ShowAll = 6 };
}

// Runs dialog 32524 for the composite (negative reference: minus its index) or the profile (index not 0);
// true when closed with OK, `chosen` and `chosenSkin` then telling the row chosen.
bool RunSkinChooser(CSkinChooserRequest& request, const int16_t* compositeRef, const int32_t* profileIndex);

// A skin's thickness as the host shows lengths in the working units.
ZR_String SkinThicknessText(double metres);
