#include "host/dg/UC.h"

#include "host/dg/DGHost.h"

namespace {

void SetColor(int16_t dialId, int16_t item, int32_t style, uint8_t red, uint8_t green, uint8_t blue) {
  DGHost::SetItemColor(dialId, item, style, red, green, blue);
}

constexpr int32_t kEntries = 32;

const UCFunction* Table() {
  static UCFunction table[kEntries] = {};
  table[UCSetColorEntry] = reinterpret_cast<UCFunction>(&SetColor);
  return table;
}

}  // namespace

const UCFunction* UCGetFunctionTable(int32_t* count) {
  if (count != nullptr)
    *count = kEntries;
  return Table();
}
