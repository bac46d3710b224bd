#pragma once
// The host's user-control library, reached as the add-ons reach it: through its table of functions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using UCFunction = void (*)();

// Entry 14 shows a colour in a dialog item: the style code (0, 1 or 2; how each looks is the host's)
// and the colour's red, green and blue bytes.
constexpr int32_t UCSetColorEntry = 14;
using UCSetColorProc = void (*)(int16_t dialId, int16_t item, int32_t style, uint8_t red, uint8_t green,
                                uint8_t blue);

// Pop-ups whose rows the add-on serves through a callback. Entry 20 sets a setup value of the control
// (the values are the library's own; the stand-in records them), entry 21 installs the row callback.
constexpr int32_t UCPopupSetupEntry = 20;
constexpr int32_t UCPopupRowCallbackEntry = 21;

// The control's request for rows, as its bytes lie: the message code at byte 6 (1 size of one row, 2 fill
// one row, 3 size of all rows, 4 fill all rows), the row identifier at byte 8, the buffer's size at byte
// 28 and its address at byte 32. The rows come back in the buffer: a 176-byte header (the 32-bit values
// 128, 0 and the row count, an empty text at byte 48), then 3328 bytes per row (its text at byte 0,
// flags at byte 3300, its identifier as 16 bits at bytes 3314 and 3316).
struct UCRowMessage {
  uint8_t reserved0[6];
  uint8_t code;
  uint8_t reserved7;
  int16_t rowId;
  uint8_t reserved10[18];
  int32_t bufferSize;
  uint8_t* buffer;
};
static_assert(offsetof(UCRowMessage, code) == 6 && offsetof(UCRowMessage, rowId) == 8 &&
              offsetof(UCRowMessage, bufferSize) == 28 && offsetof(UCRowMessage, buffer) == 32);
constexpr int32_t UCRowHeaderSize = 176;
constexpr int32_t UCRowSize = 3328;

using UCRowCallback = intptr_t (*)(UCRowMessage* message);
using UCPopupSetupProc = void (*)(int16_t dialId, int16_t item, int32_t value);
using UCPopupRowCallbackProc = void (*)(int16_t dialId, int16_t item, UCRowCallback callback);

// The host's side: the setup values a control received, in order, and the texts of all its rows as its
// callback serves them (asked for the size, then filled); empty when it has no callback or refuses.
std::vector<int32_t> UCPopupSetupValues(int16_t dialId, int16_t item);
std::vector<std::string> UCPopupRowTexts(int16_t dialId, int16_t item);
// The same rows with what the control reads besides the text: the flags at byte 3300, the icon
// identifier at byte 3304 and the row identifier at byte 3314.
struct UCServedRow {
  std::string text;
  uint32_t flags = 0;
  int16_t icon = 0;
  int16_t id = 0;
};
std::vector<UCServedRow> UCPopupRows(int16_t dialId, int16_t item);

// The table; *count (when given) receives its number of entries. Entries the stand-in has no use for
// are null.
const UCFunction* UCGetFunctionTable(int32_t* count);
