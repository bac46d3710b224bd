/*
 * Keeps a text as one zero-terminated heap block or as a null pointer; null means no text, which
 * is not the same as an empty text. Blocks come from ZR_AllocBuffer, mostly by way of NewText, and
 * go back through GS::DeleteArrayOperator, so both ends use the host's array operators. Methods
 * that change the object build the new block before releasing the old one, because an argument may
 * point into it. Const methods leave the object alone and return new strings. The number
 * conversions share no state and work on plain character pointers.
 */
#include "common/ZR_String.h"

#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/gsroot/CodePage.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/gsroot/UniString.h"

namespace {

// Longest texts the number formats produce; longer ones are cut, never written past the buffer.
constexpr std::size_t kLongTextMax = 195;
constexpr std::size_t kDoubleTextMax = 191;

// A new block holding the first part, then the second, then the terminator.
char* NewText(const char* a, std::size_t na, const char* b = nullptr, std::size_t nb = 0) {
  // Counts leave out the terminator: parts of 3 and 2 bytes take a block of 6. The allocation
  // throws instead of returning null, so the copies need no check.
  char* block = ZR_AllocBuffer(na + nb + 1);
  if (na > 0)
    std::memcpy(block, a, na);
  // The pointer may be null when its count is 0, as the default for b is, and memcpy must not be
  // given a null pointer.
  if (nb > 0)
    std::memcpy(block + na, b, nb);
  block[na + nb] = '\0';
  return block;
}

// Characters of text before its terminator, but at most n.
std::size_t BoundedLength(const char* text, std::size_t n) {
  std::size_t length = 0;
  // The count is tested before the byte, so a text without a terminator is not read beyond n
  // bytes.
  while (length < n && text[length] != '\0')
    ++length;
  return length;
}

char Lowered(char c) { return CodePage::ToLower(c); }
char Same(char c) { return c; }

// Naive search of part in text from start, comparing bytes through `fold`.
template <char (*fold)(char)>
int32_t Search(const char* text, int32_t length, const char* part, int32_t start) {
  // An empty part is never found, and neither is anything in an empty text, where even start 0 is
  // out of range.
  if (text == nullptr || part == nullptr || part[0] == '\0' || start < 0 || start >= length)
    return -1;
  for (int32_t i = start; i < length; ++i) {
    int32_t k = 0;
    // The test for the text's own terminator keeps i + k inside the block. Looking for "bc" in
    // "ab", the match at i = 1 stops at k = 1 and the result is -1.
    while (part[k] != '\0' && text[i + k] != '\0' && fold(text[i + k]) == fold(part[k]))
      ++k;
    if (part[k] == '\0')
      return i;
  }
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

ZR_String ToCStringText(const char16_t* text) {
  if (text == nullptr)
    return ZR_String();
  std::string converted = GS::UniString(text).ToCStr(0, GS::UniString::MaxLength, GS::CharCode::Default);
  return ZR_String(converted.c_str(), static_cast<int32_t>(converted.size()));
}

}  // namespace

// Turns a null from the host's allocator into an exception, so callers may write to the result
// untested. They must set the terminator themselves.
char* ZR_AllocBuffer(std::size_t size) {
  void* block = GS::NewArrayOperator(size);
  if (block == nullptr)
    throw GS::OutOfMemoryException();
  return static_cast<char*>(block);
}

// Null and empty both give 0, so the result cannot tell them apart.
int32_t ZR_StrLen(const char* text) {
  return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
}

ZR_String::ZR_String(const char* text) {
  if (text != nullptr)
    text_ = NewText(text, std::strlen(text));
}

// n is an upper limit: "abc" with n = 5 gives "abc", and with n = 0 an empty text that still owns
// a block. A null text or a negative n allocates nothing.
ZR_String::ZR_String(const char* text, int32_t n) {
  if (text != nullptr && n >= 0)
    text_ = NewText(text, BoundedLength(text, static_cast<std::size_t>(n)));
}

ZR_String::ZR_String(const char16_t* text) : ZR_String(ToCStringText(text)) {}

// The cast relies on unsigned short being as wide as char16_t.
ZR_String::ZR_String(const unsigned short* text)
    : ZR_String(reinterpret_cast<const char16_t*>(text)) {}

ZR_String::ZR_String(const ZR_String& other) {
  if (other.text_ != nullptr)
    text_ = NewText(other.text_, std::strlen(other.text_));
}

// The source gives up its pointer, so the block keeps exactly one owner and is freed once.
ZR_String::ZR_String(ZR_String&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }

ZR_String::~ZR_String() { Replace(nullptr); }

// Takes ownership of block, which must be null or come from ZR_AllocBuffer. It must not be the
// block already held, since that one is released here.
void ZR_String::Replace(char* block) {
  char* old = text_;
  text_ = block;
  GS::DeleteArrayOperator(old);
}

// A source without text leaves this string without text too. The self test merely saves a copy, as
// the overload used here copes with its own text.
ZR_String& ZR_String::operator=(const ZR_String& other) {
  if (this != &other)
    *this = other.text_;
  return *this;
}

ZR_String& ZR_String::operator=(ZR_String&& other) noexcept {
  // Here the self test is needed: moving a string onto itself would free its block and then lose
  // the pointer.
  if (this != &other) {
    Replace(other.text_);
    other.text_ = nullptr;
  }
  return *this;
}

ZR_String& ZR_String::operator=(const char* text) {
  // The new block is built first: text may lie inside the old one.
  Replace(text != nullptr ? NewText(text, std::strlen(text)) : nullptr);
  return *this;
}

void ZR_String::Assign(const char* text, int32_t n) {
  if (text == nullptr || n < 0) {
    Replace(nullptr);
    return;
  }
  char* block = nullptr;
  try {
    block = NewText(text, BoundedLength(text, static_cast<std::size_t>(n)));
  } catch (...) {
    // A failed allocation leaves the string without text, whereas operator= keeps the old text in
    // that case.
    Replace(nullptr);
    throw;
  }
  Replace(block);
}

void ZR_String::AssignParts(const char* a, int32_t na, const char* b, int32_t nb, const char* c, int32_t nc) {
  // The old block is set aside, not freed: the parts may lie inside it.
  char* old = text_;
  // With text_ already null, each early way out has only the old block to free to leave the string
  // without text.
  text_ = nullptr;
  if (na < 0 || nb < 0 || nc < 0) {
    GS::DeleteArrayOperator(old);
    return;
  }
  const char* parts[3] = {a, b, c};
  std::size_t counts[3] = {0, 0, 0};
  const int32_t asked[3] = {na, nb, nc};
  for (int i = 0; i < 3; ++i) {
    // A null part adds nothing, whatever its count; three null parts give an empty text, not a
    // missing one.
    if (parts[i] == nullptr)
      continue;
    std::size_t length = std::strlen(parts[i]);
    std::size_t n = static_cast<std::size_t>(asked[i]);
    // A count of 0 asks for the whole part, unlike in Assign, and a count that is too large is
    // cut. "abc" with 2, "xyz" with 0 and a null part give "abxyz" in a block of 6.
    counts[i] = (n == 0 || n > length) ? length : n;
  }
  char* block = nullptr;
  try {
    block = ZR_AllocBuffer(counts[0] + counts[1] + counts[2] + 1);
  } catch (...) {
    GS::DeleteArrayOperator(old);
    throw;
  }
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    if (counts[i] > 0)
      std::memcpy(block + at, parts[i], counts[i]);
    at += counts[i];
  }
  block[at] = '\0';
  text_ = block;
  GS::DeleteArrayOperator(old);
}

// Null on either side gives no text at all, not the other half.
ZR_String ZR_String::operator+(const char* text) const {
  if (text_ == nullptr || text == nullptr)
    return ZR_String();
  // The flag true hands the new block over to the result instead of having it copied again.
  return ZR_String(NewText(text_, std::strlen(text_), text, std::strlen(text)), true);
}

ZR_String ZR_String::operator+(const ZR_String& other) const { return *this + other.text_; }

// A string without text stays that way whatever is appended, so building up a text has to start
// from "". Appending null drops the text.
ZR_String& ZR_String::operator+=(const char* text) {
  if (text_ == nullptr)
    return *this;
  // The old block is freed only after the new one is built: text may be (part of) this string.
  Replace(text != nullptr ? NewText(text_, std::strlen(text_), text, std::strlen(text)) : nullptr);
  return *this;
}

ZR_String& ZR_String::operator+=(const ZR_String& other) { return *this += other.text_; }

ZR_String& ZR_String::operator+=(char c) {
  // A zero byte would only add a second terminator, so it is ignored.
  if (text_ == nullptr || c == '\0')
    return *this;
  Replace(NewText(text_, std::strlen(text_), &c, 1));
  return *this;
}

// A position equal to the length is allowed and gives an empty text. A count beyond the end is cut
// by the constructor: "abcde" with position 3 and count 9 gives "de".
ZR_String ZR_String::Mid(int32_t position, int32_t count) const {
  int32_t length = GetLength();
  if (text_ == nullptr || count < 0 || position < 0 || position > length)
    return ZR_String();
  return ZR_String(text_ + position, count);
}

ZR_String ZR_String::Right(int32_t count, int32_t offset) const {
  int32_t length = GetLength();
  if (text_ == nullptr || count < 0 || offset < 0 || offset > length)
    return ZR_String();
  int32_t end = length - offset;
  // offset drops characters from the end before count is applied: "abcdef" with count 2 and offset
  // 1 has end 5 and start 3, giving "de". A count of 9 starts at 0 and gives "abcde".
  int32_t start = count < end ? end - count : 0;
  return ZR_String(text_ + start, end - start);
}

ZR_String ZR_String::Tail(int32_t position) const {
  int32_t length = GetLength();
  if (text_ == nullptr || position < 0 || position > length)
    return ZR_String();
  return ZR_String(text_ + position);
}

ZR_String ZR_String::Trim(bool alsoTabs) const {
  if (text_ == nullptr)
    return ZR_String();
  auto blank = [alsoTabs](char c) { return c == ' ' || (alsoTabs && c == '\t'); };
  const char* begin = text_;
  // The terminator is not blank, so this stops at the end of an all-blank text; begin and end then
  // meet and the result is empty.
  while (blank(*begin))
    ++begin;
  const char* end = begin + std::strlen(begin);
  while (end > begin && blank(end[-1]))
    --end;
  return ZR_String(begin, static_cast<int32_t>(end - begin));
}

int32_t ZR_String::Find(const char* part, int32_t start) const {
  return Search<Same>(text_, GetLength(), part, start);
}

// Both sides are lowered byte by byte during the comparison, so the position returned is valid in
// the unchanged text.
int32_t ZR_String::FindNoCase(const char* part, int32_t start) const {
  return Search<Lowered>(text_, GetLength(), part, start);
}

int32_t ZR_String::FindChar(char c, int32_t start) const {
  int32_t length = GetLength();
  if (text_ == nullptr || c == '\0' || start < 0 || start >= length)
    return -1;
  const void* hit = std::memchr(text_ + start, c, static_cast<std::size_t>(length - start));
  // The position counts from the beginning of the text, not from start: 'b' in "abcb" from 2 gives
  // 3.
  return hit != nullptr ? static_cast<int32_t>(static_cast<const char*>(hit) - text_) : -1;
}

namespace {

// A copy of the text with every byte passed through `map`.
template <typename Map>
ZR_String Mapped(const char* text, Map map) {
  if (text == nullptr)
    return ZR_String();
  std::size_t length = std::strlen(text);
  char* block = NewText(text, length);
  for (std::size_t i = 0; i < length; ++i)
    block[i] = map(block[i]);
  return ZR_String(block, true);
}

}  // namespace

ZR_String ZR_String::ToLower() const {
  return Mapped(text_, [](char c) { return CodePage::ToLower(c); });
}

ZR_String ZR_String::ToUpper() const {
  return Mapped(text_, [](char c) { return CodePage::ToUpper(c); });
}

// The terminator is not passed through the mapping, so a zero `from` changes nothing, while a zero
// `to` ends the text at the first match.
ZR_String ZR_String::ReplaceChar(char from, char to) const {
  return Mapped(text_, [from, to](char c) { return c == from ? to : c; });
}

ZR_String ZR_String::ReplaceAll(const char* find, const char* replacement) const {
  if (text_ == nullptr || find == nullptr || replacement == nullptr)
    return ZR_String();
  std::size_t findLength = std::strlen(find);
  std::size_t length = std::strlen(text_);
  // An empty search text matches everywhere without moving forward, so the loops below would not
  // end; the text is copied unchanged instead.
  if (findLength == 0)
    return ZR_String(NewText(text_, length), true);
  // Matches are counted without overlap, "aa" in "aaa" once. The copying loop must step in the
  // same way, or the block would have the wrong size.
  std::size_t occurrences = 0;
  for (const char* p = std::strstr(text_, find); p != nullptr; p = std::strstr(p + findLength, find))
    ++occurrences;
  std::size_t replacementLength = std::strlen(replacement);
  // Replacing "-" by "--" in "a-b-c" takes 5 - 2 + 4 + 1 = 8 bytes. Matches do not overlap, so the
  // subtraction cannot go below zero.
  char* block = ZR_AllocBuffer(length - occurrences * findLength + occurrences * replacementLength + 1);
  char* out = block;
  const char* from = text_;
  for (const char* p = std::strstr(from, find); p != nullptr; p = std::strstr(from, find)) {
    std::memcpy(out, from, static_cast<std::size_t>(p - from));
    out += p - from;
    std::memcpy(out, replacement, replacementLength);
    out += replacementLength;
    // The search goes on in the source behind the match, so inserted text is never searched again.
    from = p + findLength;
  }
  std::size_t rest = std::strlen(from);
  // The extra byte copies the terminator along with the rest.
  std::memcpy(out, from, rest + 1);
  return ZR_String(block, true);
}

// Two null pointers do not count as equal, here or in EqualNoCase.
bool ZR_String::Equal(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

bool ZR_String::EqualNoCase(const char* a, const char* b) { return CompareNoCase(a, b) == 0; }

int32_t ZR_String::CompareNoCase(const char* a, const char* b) {
  // -10 lies outside the ordinary results -1, 0 and 1, so a null is told apart from a real order.
  if (a == nullptr || b == nullptr)
    return -10;
  for (;; ++a, ++b) {
    // Bytes compare as signed values, so those from 128 up sort before plain letters: a lowered
    // byte 0xE9 counts as -23, 'a' as 97.
    auto x = static_cast<signed char>(CodePage::ToLower(*a));
    auto y = static_cast<signed char>(CodePage::ToLower(*b));
    if (x != y)
      return x < y ? -1 : 1;
    if (x == 0)
      return 0;
  }
}

// Reads the first whole number found in the text: "Room 12b" gives 12. Null or empty gives 0,
// while a text with neither digit nor minus gives 2147483647.
int32_t ZR_String::ToLong(const char* text) {
  if (text == nullptr || *text == '\0')
    return 0;
  while (*text != '\0' && !IsDigit(*text) && *text != '-')
    ++text;
  if (*text == '\0')
    return 2147483647;
  bool negative = false;
  if (*text == '-') {
    negative = true;
    ++text;
    // A minus must touch its digits: "a - 5" gives 0, because the search does not go on after the
    // first minus.
    if (!IsDigit(*text))
      return 0;
  }
  // Unsigned so that long digit runs wrap like the 32-bit arithmetic callers were written against.
  uint32_t value = 0;
  // "4294967297" wraps round to 1.
  for (; IsDigit(*text); ++text)
    value = value * 10u + static_cast<uint32_t>(*text - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// Point and comma both start the decimals, and neither groups thousands: "1,234.5" gives 1.234, as
// reading stops at the second mark. A text with nothing number-like gives DBL_MAX.
double ZR_String::ToDouble(const char* text) {
  if (text == nullptr || *text == '\0')
    return 0.0;
  auto starts = [](char c) { return IsDigit(c) || c == '-' || c == '.' || c == ','; };
  while (*text != '\0' && !starts(*text))
    ++text;
  if (*text == '\0')
    return DBL_MAX;
  double sign = 1.0;
  if (*text == '-') {
    sign = -1.0;
    ++text;
  }
  double value = 0.0;
  for (; IsDigit(*text); ++text)
    value = value * 10.0 + (*text - '0');
  if (*text == '.' || *text == ',') {
    ++text;
    double f = 0.1;
    for (; IsDigit(*text); ++text) {
      value += (*text - '0') * f;
      f /= 10.0;
    }
  }
  // An exponent needs a small e and a written sign: "1.5e+3" gives 1500, but "1.5e3" gives 1.5.
  if (text[0] == 'e' && (text[1] == '+' || text[1] == '-')) {
    bool up = text[1] == '+';
    ZR_String digits = "";
    for (text += 2; IsDigit(*text); ++text)
      digits += *text;
    // Without digits after the sign this is 0, so "2e+" stays 2.
    int32_t steps = ToLong(digits.GetText());
    // Once the value has run to infinity or zero further steps change nothing: stop there, so that a
    // huge exponent in a file costs no time.
    for (int32_t k = 0; k < steps && value != 0.0 && value <= DBL_MAX; ++k)
      value = up ? value * 10.0 : value / 10.0;
  }
  return sign * value;
}

// width is a minimum, filled with spaces on the left: 7 with width 4 gives three spaces and the 7.
// A longer number is not cut to the width.
ZR_String ZR_String::FromLong(const int32_t& value, unsigned width) {
  char buffer[kLongTextMax + 1] = "";
  if (width == 0)
    std::snprintf(buffer, sizeof buffer, "%" PRId32, value);
  else
    std::snprintf(buffer, sizeof buffer, "%*" PRId32, static_cast<int>(width < kLongTextMax ? width : kLongTextMax), value);
  return ZR_String(buffer);
}

ZR_String ZR_String::FromDouble(double value, unsigned width, unsigned decimals) {
  // Field widths and precisions beyond the buffer could never show anyway; bounding them keeps the
  // format's numbers inside int.
  int w = static_cast<int>(width < kDoubleTextMax ? width : kDoubleTextMax);
  int d = static_cast<int>(decimals < kDoubleTextMax ? decimals : kDoubleTextMax);
  char buffer[kDoubleTextMax + 1] = "";
  if (decimals > 0)
    std::snprintf(buffer, sizeof buffer, "%*.*f", w, d, value);
  else
    std::snprintf(buffer, sizeof buffer, "%*g", w, value);
  return ZR_String(buffer);
}
