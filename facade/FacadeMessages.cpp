/*
 * Looks up a numbered message and passes it to the host's report.
 */
#include "facade/FacadeMessages.h"

#include "common/addon/ZR_Language.h"
#include "common/text/ZR_String.h"
#include "host/glue/HostCalls.h"

void FacadeShowMessage(int32_t n) {
  if (n == 0)
    return;
  // The offset is read on each call, so a changed one applies from the next message.
  const ZR_String text = ZR_GetLangString(static_cast<int16_t>(kFacadeMessageList + ZR_LanguageOffset), n);
  HostReportWrite(text.GetText(), true);
}
