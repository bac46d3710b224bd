// The "GTLL" request: the length of one line of text, from a fixed metric of our own, so that every
// layout made through it is the same on every machine and can be checked by hand.
//
// Our rule: each character advances by a fixed share of the letter height (table below), whatever the
// font; bold advances 10 % more. Every advance is positive, so a text is never narrower than any of its
// beginnings, and the length grows in proportion to the letter height.
#include <cmath>

#include "host/api/APIErrors.h"
#include "host/api/APITextLine.h"
#include "host/core/HostCore.h"
#include "host/core/plan/TextLineLength.h"

namespace HostCore {

namespace {

double TextAdvance(unsigned char c) {
  switch (c) {
    case ' ': return 0.30;
    case 'i': case 'l': case 'j': case 't': case 'f': case 'r': case 'I':
    case '.': case ',': case ';': case ':': case '\'': case '!': case '|': case '`':
      return 0.30;
    case 'm': case 'w': case 'M': case 'W':
      return 0.90;
    default: break;
  }
  if (c >= 'A' && c <= 'Z')
    return 0.70;
  if (c >= '0' && c <= '9')
    return 0.55;
  if (c >= 'a' && c <= 'z')
    return 0.52;
  if (c >= 0x80)
    return 0.60;
  return 0.45;
}

}  // namespace

double TextLineLength(const char* text, double size, bool bold) {
  double units = 0.0;
  for (const char* p = text; *p != '\0'; ++p)
    units += TextAdvance(static_cast<unsigned char>(*p));
  return units * size * (bold ? 1.1 : 1.0);
}

namespace {

GSErrCode LineLength(void* par1, void* par2) {
  const auto* pars = static_cast<const API_TextLinePars*>(par1);
  auto* length = static_cast<double*>(par2);
  if (pars == nullptr || length == nullptr || pars->lineStr == nullptr || !std::isfinite(pars->size) ||
      pars->size < 0.0)
    return APIERR_BADPARS;
  *length = TextLineLength(pars->lineStr, pars->size, (pars->faceBits & APIFace_Bold) != 0);
  return NoError;
}

const bool registered = [] {
  RegisterRequest(RequestKind::Utility, HostOps::FourCC("GTLL"), LineLength);
  return true;
}();

}  // namespace

}  // namespace HostCore
