#include "terrain/shell/TerrainTexts.h"

#include "common/addon/ZR_Language.h"

ZR_String TerrainText(int16_t base, int32_t entry) {
  return ZR_GetLangString(static_cast<int16_t>(base + ZR_LanguageOffset), entry);
}
