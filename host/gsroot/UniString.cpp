/*
 * Converts between the UTF-16 units a string stores and two byte forms: the 8-bit code page, one
 * byte per unit through CodePage, and UTF-8, where surrogate pairs are joined on the way out and
 * split again on the way in.
 */
#include "host/gsroot/UniString.h"

#include "host/gsroot/CodePage.h"

namespace GS {

// The CharCode is not consulted; both of its values are the same number.
UniString::UniString(const char* text, CharCode) {
  if (text == nullptr)
    return;
  for (const char* p = text; *p != '\0'; ++p)
    units_.push_back(CodePage::ToUnicode(static_cast<unsigned char>(*p)));
}

UniString::UniString(const UniChar* text) {
  if (text != nullptr)
    units_ = text;
}

// Takes exactly length units, so zero units inside the text are kept, unlike the constructor
// above.
UniString::UniString(const UniChar* text, uint32_t length) {
  if (text != nullptr)
    units_.assign(text, length);
}

std::string UniString::ToCStr(uint32_t from, uint32_t length, CharCode) const {
  std::string out;
  if (from >= units_.size())
    return out;
  // Compares before adding, because from + length could wrap. With 5 units, from 2 and the default
  // MaxLength, end is 5; the plain sum would wrap to 1.
  uint32_t end = length > units_.size() - from ? static_cast<uint32_t>(units_.size()) : from + length;
  out.reserve(end - from);
  for (uint32_t i = from; i < end; ++i) {
    // Reset for each unit, so one the code page lacks comes out as '?'.
    unsigned char c = '?';
    CodePage::FromUnicode(units_[i], c);
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::string UniString::ToUtf8() const {
  std::string out;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    uint32_t cp = units_[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units_.size() && units_[i + 1] >= 0xDC00 && units_[i + 1] <= 0xDFFF) {
      // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra step of i
      // skips the second half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units_[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

UniString UniString::FromUtf8(const std::string& text) {
  std::u16string units;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Stays as the replacement character when the byte cannot start a sequence; just that byte is
    // consumed.
    uint32_t cp = 0xFFFD;
    std::size_t extra = 0;
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    ++i;
    for (std::size_t k = 0; k < extra; ++k, ++i) {
      // i stays on the offending byte, which is then decoded afresh: C3 41 gives U+FFFD followed
      // by 'A'.
      if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) { cp = 0xFFFD; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }
  return UniString(std::move(units));
}

}  // namespace GS
