/*
 * Formats, parses and generates 16-byte identifiers, with the bytes written in array order as
 * hexadecimal pairs. Generation draws on one shared generator.
 */
#include "host/gsroot/Guid.h"

#include <cstdio>
#include <random>

namespace GS {

namespace {

std::mt19937_64& Generator() {
  // Starts from a fixed seed, so each run yields the same sequence unless SeedGenerator is called.
  static std::mt19937_64 generator(Guid::DefaultSeed);
  return generator;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Guid::IsNull() const {
  for (uint8_t b : bytes_)
    if (b != 0)
      return false;
  return true;
}

std::string Guid::ToString() const {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10)
      out.push_back('-');
    out.push_back(digits[bytes_[i] >> 4]);
    out.push_back(digits[bytes_[i] & 0xF]);
  }
  return out;
}

bool Guid::ConvertFromString(const char* text) {
  if (text == nullptr)
    return false;
  std::string s(text);
  if (s.size() == 38 && s.front() == '{' && s.back() == '}')
    s = s.substr(1, 36);
  if (s.size() != 36)
    return false;
  // Parsed into a local array, so a malformed text leaves the old value untouched.
  std::array<uint8_t, 16> bytes{};
  int b = 0;
  for (std::size_t i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (s[i] != '-')
        return false;
      ++i;
      continue;
    }
    // The groups hold 8, 4, 4, 4 and 12 digits, all even, so a pair never straddles a hyphen
    // position and i + 1 stays within 35.
    int hi = HexValue(s[i]), lo = HexValue(s[i + 1]);
    if (hi < 0 || lo < 0)
      return false;
    bytes[b++] = static_cast<uint8_t>(hi * 16 + lo);
    i += 2;
  }
  bytes_ = bytes;
  return true;
}

Guid Guid::Generate() {
  std::array<uint8_t, 16> bytes{};
  uint64_t a = Generator()(), b = Generator()();
  for (int i = 0; i < 8; ++i) {
    bytes[i] = static_cast<uint8_t>(a >> (8 * i));
    bytes[8 + i] = static_cast<uint8_t>(b >> (8 * i));
  }
  // Sets the version 4 and variant bits of a random UUID: 0xFF becomes 0x4F in byte 6 and 0xBF in
  // byte 8.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  return Guid(bytes);
}

void Guid::SeedGenerator(uint64_t seed) { Generator().seed(seed); }

}  // namespace GS
