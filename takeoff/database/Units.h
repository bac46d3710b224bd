#pragma once
// Units of measurement: which conversion a metric quantity gets before it is priced and printed under
// a unit text, the quantity texts of the lists and exports, the rounding by text, and the rows of the
// unit pop-up the dialogs show.
#include <cstddef>
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/dg/UC.h"

class CUdm {
public:
  CUdm() = default;
  CUdm(const ZR_String& unit, int32_t code) : unit(unit), code(code) {}

  // The name of the record's conversion in the current language; "none" for any code outside 1..18.
  ZR_String GetUnitText() const;

  ZR_String unit{""};  // spelled as the components spell it; compared ignoring case
  int32_t code = 0;    // 0..18
};

constexpr int32_t UnitCodeCount = 19;
// The factor of a conversion code (multiplying the host's metric value); 1 outside 0..18.
double UnitFactor(int32_t code);
// The name of a conversion code in the current language (entry code + 2 of the unit list).
ZR_String UnitCodeName(int32_t code);

// Quantity states that print instead of a number.
constexpr int32_t QuantityUndefined = 1;
constexpr int32_t QuantityInfinite = 2;

// The value as its text with decimals digits reads back.
double RoundViaText(double value, int32_t decimals);

// The unit pop-up of a dialog item and the texts of its rows (row identifier i shows text i - 1).
struct UnitPopupData {
  int16_t dialogId = 0;
  int16_t itemId = 0;
  ZR_List<ZR_String> rows;
};
extern UnitPopupData TheUnitPopup;

// The host control's row request (its byte layout is the user-control library's).
using UnitPopupMessage = UCRowMessage;
constexpr int32_t UnitPopupHeaderSize = UCRowHeaderSize;
constexpr int32_t UnitPopupRowSize = UCRowSize;

// Makes an item the host's pop-up fed row by row by callback: set up with firstSetup, then 18 (rows
// with icons and marks). Does nothing when the host offers no such control.
void InstallRowPopup(int16_t dialogId, int16_t itemId, int32_t firstSetup, UCRowCallback callback);
// Makes the data's item the host's unit pop-up fed by UnitPopupCallback.
void InstallUnitPopupControl(UnitPopupData& data);
// Answers the control's requests: 1 and 3 the size for one or all rows, 2 and 4 fill the buffer (its
// address, or 0 when it is too small), 0 answers -1, codes above 4 answer code - 1.
intptr_t UnitPopupCallback(UnitPopupMessage* message);

// The steps of the row protocol, shared with the field pop-ups of the import dialog.
int32_t UnitPopupRowsSize(UnitPopupMessage* message, const ZR_List<ZR_String>& rows, bool extraRow);
intptr_t UnitPopupFillRows(UnitPopupMessage* message, const ZR_List<ZR_String>& rows, bool extraRow);
