/*
 * Copies and compares bounded text and converts notes to and from their escaped storage form.
 */
#include "survey/geometry/SurveyText.h"

#include <cstring>

char* ZR_StrCopy(char* destination, std::size_t size, const char* source) {
  if (destination == nullptr || size == 0)
    return destination;
  std::size_t length = source != nullptr ? strnlen(source, size - 1) : 0;
  if (length > 0)
    std::memcpy(destination, source, length);
  destination[length] = '\0';
  return destination;
}

// Fit only for testing equality: different texts of one length give 1 in either order, so it
// cannot sort. Neither argument may be null.
int CompareText(const char* a, const char* b) {
  const std::size_t lengthA = std::strlen(a);
  const std::size_t lengthB = std::strlen(b);
  if (lengthA != lengthB)
    return static_cast<int>(lengthA) - static_cast<int>(lengthB);
  return std::strcmp(a, b) == 0 ? 0 : 1;
}

void EscapeLineBreaks(const char* source, char (&destination)[SurveyTextSize]) {
  std::size_t position = 0;
  bool full = false;
  auto put = [&](char c) {
    destination[position] = c;
    if (position < EscapedNoteLastPosition)
      ++position;
    else
      full = true;
  };
  for (const char* c = source != nullptr ? source : ""; *c != '\0'; ++c) {
    if (*c == '\r') {
      put('\\');
      put('n');
    } else {
      put(*c);
    }
  }
  // Position 252 is reached both after 252 characters, with that place still free, and after more;
  // the flag tells these apart. At the fullest, the closing pair takes 253 and 254 and the NUL
  // 255.
  std::size_t end = full ? EscapedNoteLastPosition + 1 : position;
  destination[end] = '\\';
  destination[end + 1] = 'x';
  destination[end + 2] = '\0';
}

void UnescapeLineBreaks(const char* source, char* destination, std::size_t size) {
  if (destination == nullptr || size == 0)
    return;
  std::size_t out = 0;
  for (const char* c = source != nullptr ? source : ""; *c != '\0' && out + 1 < size; ++c) {
    if (*c != '\\') {
      destination[out++] = *c;
      continue;
    }
    // Without this stop, the step below would land on the NUL and the loop would run past it.
    if (c[1] == '\0')
      break;
    ++c;
    if (*c == 'n')
      destination[out++] = '\r';
  }
  destination[out] = '\0';
}
