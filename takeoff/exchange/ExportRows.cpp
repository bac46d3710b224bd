/*
 * Lookups and texts the outside exports share: a chapter found by exact code, a quantity formatted
 * with the settings' decimals, and a bare file name; the chapter pointer leads into TakeoffModel's
 * own list, so it holds only while that list is unchanged.
 */
#include "takeoff/exchange/ExportRows.h"

#include "takeoff/database/Units.h"
#include "takeoff/shell/TakeoffSettings.h"

const CFather* FindExportChapter(const ZR_String& code) {
  for (int32_t i = 0; i < TakeoffModel.chapters.GetCount(); ++i)
    if (ZR_String::Equal(TakeoffModel.chapters[i].code.GetText(), code.GetText()))
      return &TakeoffModel.chapters[i];
  return nullptr;
}

ZR_String ExportQuantityText(double value, const ZR_String& unit, int32_t status) {
  return FormatQuantityText(value, unit, status, TakeoffSettings.quantityDecimals);
}

ZR_String FileBaseName(const ZR_String& path) {
  const char* text = path.GetText();
  int32_t start = 0;
  for (int32_t i = 0; text[i] != '\0'; ++i)
    if (text[i] == '\\' || text[i] == '/')
      start = i + 1;
  ZR_String name(text + start);
  // Only the last dot cuts, and not one in first place: House.v2.txt gives House.v2, while .txt
  // stays whole.
  const int32_t dot = name.FindLast(".");
  return dot > 0 ? name.Mid(0, dot) : name;
}
