/*
 * Gives add-ons a table of control functions and plays the control's part towards their pop-up
 * rows. Calls through the table either pass a colour on to the dialog host or record setup values
 * and a callback under the dialog and item pair. The host later reads those records and asks the
 * callback for its rows, so the callback must be installed first.
 */
#include "host/dg/UC.h"

#include <cstring>
#include <map>
#include <utility>

#include "host/dg/DGHost.h"

namespace {

struct PopupControl {
  std::vector<int32_t> setup;
  UCRowCallback callback = nullptr;
};

std::map<std::pair<int16_t, int16_t>, PopupControl>& Popups() {
  static std::map<std::pair<int16_t, int16_t>, PopupControl> popups;
  return popups;
}

void PopupSetup(int16_t dialId, int16_t item, int32_t value) { Popups()[{dialId, item}].setup.push_back(value); }

void PopupRowCallback(int16_t dialId, int16_t item, UCRowCallback callback) {
  Popups()[{dialId, item}].callback = callback;
}

void SetColor(int16_t dialId, int16_t item, int32_t style, uint8_t red, uint8_t green, uint8_t blue) {
  DGHost::SetItemColor(dialId, item, style, red, green, blue);
}

constexpr int32_t kEntries = 32;

const UCFunction* Table() {
  static UCFunction table[kEntries] = {};
  // The cast erases the signature; a caller must cast the entry back to its matching Proc type
  // before calling it.
  table[UCSetColorEntry] = reinterpret_cast<UCFunction>(&SetColor);
  table[UCPopupSetupEntry] = reinterpret_cast<UCFunction>(&PopupSetup);
  table[UCPopupRowCallbackEntry] = reinterpret_cast<UCFunction>(&PopupRowCallback);
  return table;
}

}  // namespace

const UCFunction* UCGetFunctionTable(int32_t* count) {
  if (count != nullptr)
    *count = kEntries;
  return Table();
}

std::vector<int32_t> UCPopupSetupValues(int16_t dialId, int16_t item) {
  auto found = Popups().find({dialId, item});
  return found != Popups().end() ? found->second.setup : std::vector<int32_t>{};
}

std::vector<std::string> UCPopupRowTexts(int16_t dialId, int16_t item) {
  std::vector<std::string> texts;
  for (const UCServedRow& row : UCPopupRows(dialId, item))
    texts.push_back(row.text);
  return texts;
}

std::vector<UCServedRow> UCPopupRows(int16_t dialId, int16_t item) {
  std::vector<UCServedRow> texts;
  auto found = Popups().find({dialId, item});
  if (found == Popups().end() || found->second.callback == nullptr)
    return texts;
  UCRowMessage message{};
  message.code = 3;
  const intptr_t size = found->second.callback(&message);
  // A size below the header or above 268435456 counts as a refusal, which bounds the allocation
  // and keeps the size within bufferSize.
  if (size < UCRowHeaderSize || size > (1 << 28))
    return texts;
  std::vector<uint8_t> buffer(static_cast<std::size_t>(size));
  // Cleared again because the first call may have written into the message.
  message = UCRowMessage{};
  message.code = 4;
  message.bufferSize = static_cast<int32_t>(size);
  message.buffer = buffer.data();
  if (found->second.callback(&message) == 0)
    return texts;
  int32_t rows = 0;
  std::memcpy(&rows, buffer.data() + 8, sizeof rows);
  // Both the claimed count and the buffer limit the loop: with 6832 bytes (176 + 2 * 3328) and a
  // count of 5, two rows are read. A negative count gives none.
  for (int32_t i = 0; i < rows && UCRowHeaderSize + static_cast<int64_t>(i + 1) * UCRowSize <= size; ++i) {
    const uint8_t* row = buffer.data() + UCRowHeaderSize + static_cast<std::size_t>(i) * UCRowSize;
    UCServedRow served;
    // strnlen keeps a text without a terminator from running past its row.
    served.text.assign(reinterpret_cast<const char*>(row), strnlen(reinterpret_cast<const char*>(row), UCRowSize));
    std::memcpy(&served.flags, row + 3300, sizeof served.flags);
    std::memcpy(&served.icon, row + 3304, sizeof served.icon);
    std::memcpy(&served.id, row + 3314, sizeof served.id);
    texts.push_back(served);
  }
  return texts;
}
