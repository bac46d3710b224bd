/*
 * Compares and truncates NUL-terminated 8-bit texts byte by byte, without allocating.
 */
#include "host/gsroot/CHText.h"

#include "host/gsroot/CodePage.h"

int32_t CHCompareTexts(const char* a, const char* b, int32_t caseMode) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
  for (;; ++p, ++q) {
    unsigned char c = *p;
    unsigned char d = *q;
    if (caseMode != CHCaseSensitive) {
      c = CodePage::ToLower(c);
      d = CodePage::ToLower(d);
    }
    // The shorter text differs here by its NUL, so "ab" orders before "abc".
    if (c != d)
      return c < d ? -1 : 1;
    if (c == 0)
      return 0;
  }
}

void CHTruncate(const char* source, char* target, int32_t size) {
  if (target == nullptr || size < 1)
    return;
  int32_t i = 0;
  // Stops one short to leave room for the NUL: size 4 copies at most three bytes.
  if (source != nullptr)
    for (; i < size - 1 && source[i] != 0; ++i)
      target[i] = source[i];
  target[i] = 0;
}
