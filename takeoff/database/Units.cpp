/*
 * Supplies the factors and names of the unit conversions and feeds the host's unit pop-up with its
 * rows. The pop-up callback takes no context of its own and reads the global TheUnitPopup, so that
 * must be filled before the control asks for rows. A size request stores the needed bytes in the
 * message, and a fill request checks the buffer against the same sum before it writes header and
 * rows.
 */
#include "takeoff/database/Units.h"

#include <cstring>

#include "takeoff/shell/TakeoffStrings.h"

UnitPopupData TheUnitPopup;

namespace {

constexpr double kFactors[UnitCodeCount] = {1,      1,     100,     1000,      3.281,      39.4,   1,
                                            10000,  1e6,   10.764,  1550,      1,          1000,   1e6,
                                            1e9,    35.314, 61023.74, 1.308,   264.17};
constexpr uint32_t kRowFlags = 0x80010000u;
constexpr int32_t kRowTextOffset = 0;
constexpr int32_t kRowFlagsOffset = 3300;
constexpr int32_t kRowIdOffset = 3314;
constexpr int32_t kRowIdCopyOffset = 3316;
// The row text ends early enough for its terminator and the two empty texts after it.
constexpr int32_t kRowTextMax = kRowFlagsOffset - 3;

// Stores the low byte first, one byte at a time, so neither the alignment of the buffer nor the
// processor's byte order matters.
void Store32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void Store16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// The identifiers a message asks for: the one identifier (when at least 1) for codes 1 and 2, else all.
int32_t AskedRows(const UnitPopupMessage* message, int32_t rowCount, int32_t& firstId) {
  // A single-row request with an identifier below 1 asks for no row at all.
  if (message->code == 1 || message->code == 2) {
    firstId = message->rowId;
    return message->rowId >= 1 ? 1 : 0;
  }
  firstId = 1;
  return rowCount;
}

// Writes one row: its text (cut to fit, "" for an identifier past the rows), the flags and identifier.
void SetRow(uint8_t* row, int16_t id, const ZR_List<ZR_String>& rows) {
  if (id == 0)
    return;
  // Clearing the whole row first supplies the terminator and the empty texts behind the copied
  // text.
  std::memset(row, 0, UnitPopupRowSize);
  const char* text = id >= 1 && id <= rows.GetCount() ? rows[id - 1].GetText() : "";
  // At most 3297 bytes are copied, which leaves bytes 3297 to 3299 zero ahead of the flags at
  // 3300.
  std::size_t n = strnlen(text, kRowTextMax);
  std::memcpy(row + kRowTextOffset, text, n);
  Store32(row + kRowFlagsOffset, kRowFlags);
  Store16(row + kRowIdOffset, static_cast<uint16_t>(id));
  Store16(row + kRowIdCopyOffset, static_cast<uint16_t>(id));
}

}  // namespace

double UnitFactor(int32_t code) { return code >= 0 && code < UnitCodeCount ? kFactors[code] : 1.0; }

ZR_String UnitCodeName(int32_t code) { return TakeoffString(TakeoffUnitList, code + 2); }

ZR_String CUdm::GetUnitText() const { return UnitCodeName(code >= 1 && code < UnitCodeCount ? code : 0); }


// Rounds by printing and reading back, so that sums use the very number that is shown: 2.346 with
// 2 decimals becomes 2.35.
double RoundViaText(double value, int32_t decimals) {
  return ZR_String::ToDouble(ZR_String::FormatDouble(value, decimals).GetText());
}

void InstallRowPopup(int16_t dialogId, int16_t itemId, int32_t firstSetup, UCRowCallback callback) {
  int32_t count = 0;
  const UCFunction* table = UCGetFunctionTable(&count);
  // The table must reach the callback entry; with a shorter one the item is left untouched.
  if (table == nullptr || count <= UCPopupRowCallbackEntry)
    return;
  auto setup = reinterpret_cast<UCPopupSetupProc>(table[UCPopupSetupEntry]);
  auto install = reinterpret_cast<UCPopupRowCallbackProc>(table[UCPopupRowCallbackEntry]);
  if (setup == nullptr || install == nullptr)
    return;
  // Both setup calls come before the callback is installed.
  setup(dialogId, itemId, firstSetup);
  setup(dialogId, itemId, 18);
  install(dialogId, itemId, callback);
}

void InstallUnitPopupControl(UnitPopupData& data) { InstallRowPopup(data.dialogId, data.itemId, 5, UnitPopupCallback); }

int32_t UnitPopupRowsSize(UnitPopupMessage* message, const ZR_List<ZR_String>& rows, bool extraRow) {
  int32_t firstId = 0;
  const int32_t n = AskedRows(message, rows.GetCount(), firstId) + (extraRow ? 1 : 0);
  // Summed in 64 bits so that many rows cannot overflow; the stored size is capped at the largest
  // 32-bit value.
  const int64_t size = static_cast<int64_t>(n) * UnitPopupRowSize + UnitPopupHeaderSize;
  message->bufferSize = size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
  return message->bufferSize;
}

intptr_t UnitPopupFillRows(UnitPopupMessage* message, const ZR_List<ZR_String>& rows, bool extraRow) {
  int32_t firstId = 0;
  const int32_t asked = AskedRows(message, rows.GetCount(), firstId);
  const int32_t n = asked + (extraRow ? 1 : 0);
  const int64_t size = static_cast<int64_t>(n) * UnitPopupRowSize + UnitPopupHeaderSize;
  // The size is worked out again in full, so a buffer whose size was capped is refused and not
  // overrun.
  if (message->buffer == nullptr || message->bufferSize < size)
    return 0;
  uint8_t* buffer = message->buffer;
  std::memset(buffer, 0, UnitPopupHeaderSize);
  Store32(buffer, 128);
  Store32(buffer + 4, 0);
  // The count in the header includes the extra row, although that row's bytes are not written.
  Store32(buffer + 8, static_cast<uint32_t>(n));
  uint8_t* row = buffer + UnitPopupHeaderSize;
  if (extraRow)
    row += UnitPopupRowSize;  // the row of identifier 0: its place is counted, nothing is written
  for (int32_t k = 0; k < asked; ++k, row += UnitPopupRowSize)
    SetRow(row, static_cast<int16_t>(firstId + k), rows);
  return reinterpret_cast<intptr_t>(message->buffer);
}

// Serves the unit pop-up without an extra row. Size and fill requests must agree on that, or the
// buffer would not match.
intptr_t UnitPopupCallback(UnitPopupMessage* message) {
  if (message == nullptr)
    return 0;
  switch (message->code) {
    case 0: return -1;
    case 1: case 3: return UnitPopupRowsSize(message, TheUnitPopup.rows, false);
    case 2: case 4: return UnitPopupFillRows(message, TheUnitPopup.rows, false);
    default: return message->code - 1;
  }
}
