#pragma once
// The information the element-settings page shows about one link: the component's place in the chapter
// tree, its fields, and the link's formula and skip condition.
#include <cstdint>

#include "common/text/ZR_String.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/ComponentLinks.h"

constexpr int16_t ComponentInfoDialogId = 32514;

// "Formula result < 10": the compared value, the sign and the threshold; empty without an operator.
ZR_String LinkConditionText(const ZR_String& conditionOperator, const ZR_String& subject, const ZR_String& threshold);

// Shows the dialog for the link when its code is in the current price list; otherwise message 13.
void ShowLinkInformation(const CUData& link);
