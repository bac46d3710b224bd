/*
 * Looks up a take-off text in the current language's list.
 */
#include "takeoff/shell/TakeoffStrings.h"

#include "common/addon/ZR_Language.h"

ZR_String TakeoffString(int16_t baseList, int32_t index) {
  return ZR_GetLangString(static_cast<int16_t>(baseList + ZR_LanguageOffset), index);
}
