/*
 * Looks up a status's message and the shared heading in one language-dependent string list and
 * shows both in an alert.
 */
#include "terrain/model/ErrorMessages.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"

void ReportCommandError(int32_t status, int16_t alertKind, const char* detail) {
  if (status < 1 || status > TerrainErrorCount)
    return;
  // The sum must fit 16 bits: 32520 + 247 = 32767 is the highest list number possible.
  const auto list = static_cast<int16_t>(TerrainErrorList + ZR_LanguageOffset);
  const ZR_String message = ZR_GetLangString(list, status);
  const ZR_String heading = ZR_GetLangString(list, TerrainErrorHeading);
  ZR_Alert(alertKind, heading.GetText(), message.GetText(), detail != nullptr ? detail : "");
}
