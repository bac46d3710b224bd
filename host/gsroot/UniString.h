#pragma once
// The host's Unicode string: UTF-16 units, converted exactly to and from the 8-bit code page.
#include <cstdint>
#include <string>

namespace GS {

using UniChar = char16_t;

enum class CharCode : int32_t { Default = 0, WindowsLatin1 = 0 };

class UniString {
public:
  static constexpr uint32_t MaxLength = 0xFFFFFFFFu;

  UniString() = default;
  // From zero-terminated 8-bit text in the code page; null gives the empty string.
  UniString(const char* text, CharCode code = CharCode::Default);
  // From zero-terminated UTF-16 text; null gives the empty string.
  explicit UniString(const UniChar* text);
  UniString(const UniChar* text, uint32_t length);
  explicit UniString(std::u16string text) : units_(std::move(text)) {}

  uint32_t GetLength() const { return static_cast<uint32_t>(units_.size()); }
  bool IsEmpty() const { return units_.empty(); }
  const UniChar* ToUStr() const { return units_.c_str(); }
  const std::u16string& Units() const& { return units_; }
  // A temporary hands its units over, so a reference to them never outlives it.
  std::u16string Units() && { return std::move(units_); }

  // 8-bit text of `length` units from `from`; a unit the code page lacks becomes '?'.
  std::string ToCStr(uint32_t from = 0, uint32_t length = MaxLength, CharCode code = CharCode::Default) const;
  // UTF-8, for host-side files (the project file, the journal).
  std::string ToUtf8() const;
  static UniString FromUtf8(const std::string& text);

  UniString& Append(const UniString& other) { units_ += other.units_; return *this; }
  UniString& operator+=(const UniString& other) { return Append(other); }
  bool operator==(const UniString& other) const = default;
  UniChar operator[](uint32_t i) const { return units_[i]; }

private:
  std::u16string units_;
};

}  // namespace GS
