#include "common/text/ZR_String.h"

#include <cfloat>
#include <charconv>
#include <system_error>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/gsroot/CodePage.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/gsroot/UniString.h"
#include "host/io/Location.h"

namespace {

// Longest texts the number formats produce; longer ones are cut, never written past the buffer.
constexpr std::size_t kLongTextMax = 195;
constexpr std::size_t kDoubleTextMax = 191;

// The one block every empty text shares: most texts of the records are empty, and a block of their own
// for each would be an allocation per field. It is never written and never freed. Even-aligned, as every
// block but a counted shared one is.
alignas(2) char emptyText[1] = {'\0'};

// A counted shared block (ZR_String::Shared): the number of strings holding it, then the text. The
// allocator's blocks are aligned, so the text of a counted block is the only one at an odd address,
// which is how a string tells the two kinds apart with nothing stored beside its pointer.
constexpr std::size_t kSharedHeader = 5;

bool IsCounted(const char* text) { return (reinterpret_cast<std::uintptr_t>(text) & 1u) != 0; }

int32_t& HoldersOf(char* text) { return *reinterpret_cast<int32_t*>(text - kSharedHeader); }

// A counted block of one holder with a copy of the n characters of text.
char* NewCountedText(const char* text, std::size_t n) {
  char* block = ZR_AllocBuffer(kSharedHeader + n + 1);
  *reinterpret_cast<int32_t*>(block) = 1;
  char* own = block + kSharedHeader;
  std::memcpy(own, text, n);
  own[n] = '\0';
  return own;
}

// Frees a text's block; the shared empty one stays, a counted one goes with its last holder.
void FreeText(char* block) {
  if (block == nullptr || block == emptyText)
    return;
  if (IsCounted(block)) {
    if (--HoldersOf(block) == 0)
      GS::DeleteArrayOperator(block - kSharedHeader);
    return;
  }
  GS::DeleteArrayOperator(block);
}

// A new block holding the first part, then the second, then the terminator; the shared empty block when
// both parts are empty.
char* NewText(const char* a, std::size_t na, const char* b = nullptr, std::size_t nb = 0) {
  if (na + nb == 0)
    return emptyText;
  char* block = ZR_AllocBuffer(na + nb + 1);
  if (na > 0)
    std::memcpy(block, a, na);
  if (nb > 0)
    std::memcpy(block + na, b, nb);
  block[na + nb] = '\0';
  return block;
}

// Characters of text before its terminator, but at most n.
std::size_t BoundedLength(const char* text, std::size_t n) {
  std::size_t length = 0;
  while (length < n && text[length] != '\0')
    ++length;
  return length;
}

char Lowered(char c) { return CodePage::ToLower(c); }
char Same(char c) { return c; }

// Naive search of part in text from start, comparing bytes through `fold`.
template <char (*fold)(char)>
int32_t Search(const char* text, int32_t length, const char* part, int32_t start) {
  if (text == nullptr || part == nullptr || part[0] == '\0' || start < 0 || start >= length)
    return -1;
  for (int32_t i = start; i < length; ++i) {
    int32_t k = 0;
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

char* ZR_AllocBuffer(std::size_t size) {
  void* block = GS::NewArrayOperator(size);
  if (block == nullptr)
    throw GS::OutOfMemoryException();
  return static_cast<char*>(block);
}

int32_t ZR_StrLen(const char* text) {
  return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
}

ZR_String::ZR_String(const char* text) {
  if (text != nullptr)
    text_ = NewText(text, std::strlen(text));
}

ZR_String::ZR_String(const char* text, int32_t n) {
  if (text != nullptr && n >= 0)
    text_ = NewText(text, BoundedLength(text, static_cast<std::size_t>(n)));
}

ZR_String::ZR_String(const char16_t* text) : ZR_String(ToCStringText(text)) {}

ZR_String::ZR_String(const unsigned short* text)
    : ZR_String(reinterpret_cast<const char16_t*>(text)) {}

ZR_String::ZR_String(const ZR_String& other) {
  if (other.text_ != nullptr)
    text_ = NewText(other.text_, std::strlen(other.text_));
}

ZR_String ZR_String::Shared() const {
  if (text_ == nullptr || text_ == emptyText || text_[0] == '\0')
    return ZR_String(text_ != nullptr ? emptyText : nullptr, true);
  if (IsCounted(text_)) {
    ++HoldersOf(text_);
    return ZR_String(text_, true);
  }
  return ZR_String(NewCountedText(text_, std::strlen(text_)), true);
}


void ZR_String::Replace(char* block) {
  char* old = text_;
  text_ = block;
  FreeText(old);
}

ZR_String& ZR_String::operator=(const ZR_String& other) {
  if (this != &other)
    *this = other.text_;
  return *this;
}

ZR_String& ZR_String::operator=(ZR_String&& other) noexcept {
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
    Replace(nullptr);
    throw;
  }
  Replace(block);
}

void ZR_String::AssignParts(const char* a, int32_t na, const char* b, int32_t nb, const char* c, int32_t nc) {
  // The old block is set aside, not freed: the parts may lie inside it.
  char* old = text_;
  text_ = nullptr;
  if (na < 0 || nb < 0 || nc < 0) {
    FreeText(old);
    return;
  }
  const char* parts[3] = {a, b, c};
  std::size_t counts[3] = {0, 0, 0};
  const int32_t asked[3] = {na, nb, nc};
  for (int i = 0; i < 3; ++i) {
    if (parts[i] == nullptr)
      continue;
    std::size_t length = std::strlen(parts[i]);
    std::size_t n = static_cast<std::size_t>(asked[i]);
    counts[i] = (n == 0 || n > length) ? length : n;
  }
  char* block = nullptr;
  try {
    const std::size_t total = counts[0] + counts[1] + counts[2];
    block = total > 0 ? ZR_AllocBuffer(total + 1) : emptyText;
  } catch (...) {
    FreeText(old);
    throw;
  }
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    if (counts[i] > 0)
      std::memcpy(block + at, parts[i], counts[i]);
    at += counts[i];
  }
  if (at > 0)
    block[at] = '\0';
  text_ = block;
  FreeText(old);
}

ZR_String ZR_String::operator+(const char* text) const {
  if (text_ == nullptr || text == nullptr)
    return ZR_String();
  return ZR_String(NewText(text_, std::strlen(text_), text, std::strlen(text)), true);
}

ZR_String ZR_String::operator+(const ZR_String& other) const { return *this + other.text_; }

ZR_String& ZR_String::operator+=(const char* text) {
  if (text_ == nullptr)
    return *this;
  // The old block is freed only after the new one is built: text may be (part of) this string.
  Replace(text != nullptr ? NewText(text_, std::strlen(text_), text, std::strlen(text)) : nullptr);
  return *this;
}

ZR_String& ZR_String::operator+=(const ZR_String& other) { return *this += other.text_; }

ZR_String& ZR_String::operator+=(char c) {
  if (text_ == nullptr || c == '\0')
    return *this;
  Replace(NewText(text_, std::strlen(text_), &c, 1));
  return *this;
}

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

int32_t ZR_String::FindNoCase(const char* part, int32_t start) const {
  return Search<Lowered>(text_, GetLength(), part, start);
}

int32_t ZR_String::FindChar(char c, int32_t start) const {
  int32_t length = GetLength();
  if (text_ == nullptr || c == '\0' || start < 0 || start >= length)
    return -1;
  const void* hit = std::memchr(text_ + start, c, static_cast<std::size_t>(length - start));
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

ZR_String ZR_String::ReplaceChar(char from, char to) const {
  return Mapped(text_, [from, to](char c) { return c == from ? to : c; });
}

ZR_String ZR_String::ReplaceAll(const char* find, const char* replacement) const {
  if (text_ == nullptr || find == nullptr || replacement == nullptr)
    return ZR_String();
  std::size_t findLength = std::strlen(find);
  std::size_t length = std::strlen(text_);
  if (findLength == 0)
    return ZR_String(NewText(text_, length), true);
  std::size_t occurrences = 0;
  for (const char* p = std::strstr(text_, find); p != nullptr; p = std::strstr(p + findLength, find))
    ++occurrences;
  std::size_t replacementLength = std::strlen(replacement);
  char* block = ZR_AllocBuffer(length - occurrences * findLength + occurrences * replacementLength + 1);
  char* out = block;
  const char* from = text_;
  for (const char* p = std::strstr(from, find); p != nullptr; p = std::strstr(from, find)) {
    std::memcpy(out, from, static_cast<std::size_t>(p - from));
    out += p - from;
    std::memcpy(out, replacement, replacementLength);
    out += replacementLength;
    from = p + findLength;
  }
  std::size_t rest = std::strlen(from);
  std::memcpy(out, from, rest + 1);
  return ZR_String(block, true);
}

bool ZR_String::Equal(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

bool ZR_String::EqualNoCase(const char* a, const char* b) { return CompareNoCase(a, b) == 0; }

int32_t ZR_String::CompareNoCase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr)
    return -10;
  for (;; ++a, ++b) {
    auto x = static_cast<signed char>(CodePage::ToLower(*a));
    auto y = static_cast<signed char>(CodePage::ToLower(*b));
    if (x != y)
      return x < y ? -1 : 1;
    if (x == 0)
      return 0;
  }
}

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
    if (!IsDigit(*text))
      return 0;
  }
  // Unsigned so that long digit runs wrap like the 32-bit arithmetic callers were written against.
  uint32_t value = 0;
  for (; IsDigit(*text); ++text)
    value = value * 10u + static_cast<uint32_t>(*text - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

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
  // The digits are gathered and converted in one correctly rounded step, so that a number written with
  // enough digits reads back as exactly the double it was written from.
  std::string number;
  for (; IsDigit(*text); ++text)
    number += *text;
  if (*text == '.' || *text == ',') {
    ++text;
    number += '.';
    for (; IsDigit(*text); ++text)
      number += *text;
  }
  bool digits = number.find_first_of("0123456789") != std::string::npos;
  int32_t steps = 0;
  bool up = true;
  if (text[0] == 'e' && (text[1] == '+' || text[1] == '-')) {
    up = text[1] == '+';
    ZR_String exponent = "";
    for (text += 2; IsDigit(*text); ++text)
      exponent += *text;
    steps = ToLong(exponent.GetText());
  }
  if (!digits)
    return 0.0;
  if (steps > 0)
    number += (up ? "e+" : "e-") + std::to_string(steps);
  double value = 0.0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large runs to infinity, too small to zero, as scaling step by step would: the decimal
    // magnitude of the first significant digit tells which.
    std::size_t point = number.find('.');
    std::size_t first = number.find_first_of("123456789");
    int64_t integerDigits = static_cast<int64_t>(point == std::string::npos ? number.find('e') : point);
    if (integerDigits < 0 || static_cast<std::size_t>(integerDigits) > number.size())
      integerDigits = static_cast<int64_t>(number.size());
    int64_t magnitude = integerDigits - static_cast<int64_t>(first) - (point != std::string::npos && first > point ? 1 : 0);
    magnitude += steps > 0 ? (up ? steps : -static_cast<int64_t>(steps)) : 0;
    value = magnitude > 0 ? HUGE_VAL : 0.0;
  }
  return sign * value;
}

ZR_String ZR_String::FromLong(const int32_t& value, unsigned width) {
  char buffer[kLongTextMax + 1] = "";
  if (width == 0)
    std::snprintf(buffer, sizeof buffer, "%" PRId32, value);
  else
    std::snprintf(buffer, sizeof buffer, "%*" PRId32, static_cast<int>(width < kLongTextMax ? width : kLongTextMax), value);
  return ZR_String(buffer);
}

namespace {

// printf's general form, with the exponent widened to at least three digits (1e-008, 2.5e+006).
std::string GeneralForm(double value, int width, int digits = 6) {
  char buffer[kDoubleTextMax + 1] = "";
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  std::string text = buffer;
  std::size_t e = text.find('e');
  if (e != std::string::npos && e + 2 <= text.size()) {
    std::size_t digits = text.size() - (e + 2);
    if (digits < 3)
      text.insert(e + 2, 3 - digits, '0');
  }
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  if (text.size() > kDoubleTextMax)
    text.resize(kDoubleTextMax);
  return text;
}

}  // namespace

ZR_String ZR_String::FromDouble(double value, unsigned width, unsigned decimals) {
  // Field widths and precisions beyond the buffer could never show anyway; bounding them keeps the
  // format's numbers inside int.
  int w = static_cast<int>(width < kDoubleTextMax ? width : kDoubleTextMax);
  int d = static_cast<int>(decimals < kDoubleTextMax ? decimals : kDoubleTextMax);
  if (decimals == 0)
    return ZR_String(GeneralForm(value, w).c_str());
  char buffer[kDoubleTextMax + 1] = "";
  std::snprintf(buffer, sizeof buffer, "%*.*f", w, d, value);
  return ZR_String(buffer);
}

ZR_String ZR_String::FromDoubleExact(double value) {
  std::string text = GeneralForm(value, 0);
  // Seventeen significant digits always identify a double; a value that is no number stays as printed.
  for (int digits = 7; digits <= 17 && std::isfinite(value) && ToDouble(text.c_str()) != value; ++digits)
    text = GeneralForm(value, 0, digits);
  return ZR_String(text.c_str());
}

ZR_String ZR_String::FormatDouble(double value, int32_t decimals) {
  if (decimals < 0)
    return ZR_String(GeneralForm(value, 0).c_str());
  // A fixed-point text longer than the buffer (values of about 1e190 and more) is cut, never overrun.
  int d = decimals < static_cast<int32_t>(kDoubleTextMax) ? decimals : static_cast<int>(kDoubleTextMax);
  char buffer[kDoubleTextMax + 1] = "";
  // The fixed form of to_chars is printf's "%.*f", without the format parsing: lists format a number
  // per cell. A text too long for the buffer goes through printf, which cuts it.
  const std::to_chars_result fixed = std::to_chars(buffer, buffer + kDoubleTextMax, value, std::chars_format::fixed, d);
  if (fixed.ec == std::errc())
    return ZR_String(buffer, static_cast<int32_t>(fixed.ptr - buffer));
  std::snprintf(buffer, sizeof buffer, "%.*f", d, value);
  return ZR_String(buffer);
}

ZR_String::ZR_String(char c) {
  text_ = NewText(&c, c != '\0' ? 1 : 0);
}

ZR_String::ZR_String(const IO::Location& location) {
  std::string path;
  if (location.ToPath(path) != NoError)
    return;
  if (!path.empty() && (path.back() == '\\' || path.back() == '/'))
    path.pop_back();
  text_ = NewText(path.c_str(), path.size());
}

ZR_String& ZR_String::operator=(char c) {
  Replace(nullptr);
  text_ = NewText(&c, c != '\0' ? 1 : 0);
  return *this;
}

ZR_String ZR_String::operator+(char c) const {
  if (text_ == nullptr)
    return ZR_String();
  return ZR_String(NewText(text_, std::strlen(text_), &c, c != '\0' ? 1 : 0), true);
}

ZR_String operator+(char c, const ZR_String& text) {
  if (text.GetLength() < 0)
    return ZR_String();
  return ZR_String(c) + text;
}

ZR_String operator+(const char* left, const ZR_String& text) {
  if (left == nullptr || text.GetLength() < 0)
    return ZR_String();
  return ZR_String(left) + text;
}

bool ZR_String::operator<(const ZR_String& other) const {
  if (text_ == nullptr || other.text_ == nullptr || text_[0] == '\0' || other.text_[0] == '\0')
    return false;
  for (const char *a = text_, *b = other.text_;; ++a, ++b) {
    auto x = static_cast<signed char>(*a);
    auto y = static_cast<signed char>(*b);
    if (x != y)
      return x < y;
    if (x == 0)
      return false;
  }
}

bool ZR_String::SortsBefore(const ZR_String& a, const ZR_String& b) {
  if (a.text_ == nullptr || a.text_[0] == '\0')
    return false;
  return b.text_ == nullptr || b.text_[0] == '\0' || a < b;
}

char ZR_String::CharAt(int32_t index) const {
  if (text_ == nullptr || index < 0 || index >= GetLength())
    return '\0';
  return text_[index];
}

bool ZR_String::ContainsAt(const char* part, int32_t position) const {
  int32_t length = GetLength();
  if (part == nullptr || part[0] == '\0' || length <= 0)
    return false;
  if (position != 0 && (position < 0 || position >= length))
    return false;
  std::size_t n = std::strlen(part);
  if (static_cast<std::size_t>(length - position) < n)
    return false;
  return std::memcmp(text_ + position, part, n) == 0;
}

int32_t ZR_String::FindLast(const char* part) const {
  int32_t length = GetLength();
  if (part == nullptr || part[0] == '\0' || length <= 0)
    return -1;
  int32_t n = static_cast<int32_t>(std::strlen(part));
  for (int32_t i = length - n; i >= 0; --i)
    if (std::memcmp(text_ + i, part, static_cast<std::size_t>(n)) == 0)
      return i;
  return -1;
}

int32_t ZR_String::GetLengthOfBuffer() const { return static_cast<int32_t>(std::strlen(text_)); }

void ZR_String::FreeBuffer(char* buffer) { GS::DeleteArrayOperator(buffer); }

ZR_String ZR_String::AppendPathPart(const char* name) const {
  ZR_String result;
  result.AssignParts(GetText(), 0, "\\", 0, name, 0);
  return result;
}

ZR_String ZR_String::ReplaceExtension(const char* extension) const {
  const char* text = GetText();
  int32_t length = GetLength();
  int32_t componentStart = 0;
  int32_t dot = -1;
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == '\\' || text[i] == '/')
      componentStart = i + 1;
    else if (text[i] == '.')
      dot = i;
  }
  ZR_String result;
  if (dot > 0 && dot >= componentStart) {
    ZR_String stem(text, dot);
    result.AssignParts(stem.GetText(), 0, ".", 0, extension, 0);
  } else {
    result.AssignParts(text, 0, ".", 0, extension, 0);
  }
  return result;
}

bool ZR_IsRfsName(const ZR_String& path) {
  const char* text = path.GetText();
  const char* last = text;
  for (const char* p = text; *p != '\0'; ++p)
    if (*p == '\\' || *p == '/')
      last = p + 1;
  return ZR_String::EqualNoCase(last, "rfs");
}
