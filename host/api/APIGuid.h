#pragma once
// The element identifier as the host's records carry it: four 32-bit words. The host's text form is
// that of GS::Guid; word i holds bytes 4i..4i+3 of it, most significant first.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "host/gsroot/Guid.h"

struct API_Guid {
  uint32_t word[4];  // no initialiser, so that the element union stays trivial: write API_Guid{} for null
  bool operator==(const API_Guid&) const = default;
  bool IsNull() const { return (word[0] | word[1] | word[2] | word[3]) == 0; }
};
static_assert(sizeof(API_Guid) == 16);

constexpr API_Guid APINULLGuid{};

inline GS::Guid APIGuidToGSGuid(const API_Guid& guid) {
  std::array<uint8_t, 16> bytes{};
  for (int i = 0; i < 16; ++i)
    bytes[i] = static_cast<uint8_t>(guid.word[i / 4] >> (24 - 8 * (i % 4)));
  return GS::Guid(bytes);
}

inline API_Guid GSGuidToAPIGuid(const GS::Guid& guid) {
  API_Guid out{};
  for (int i = 0; i < 16; ++i)
    out.word[i / 4] |= static_cast<uint32_t>(guid.Bytes()[i]) << (24 - 8 * (i % 4));
  return out;
}

template <>
struct std::hash<API_Guid> {
  std::size_t operator()(const API_Guid& g) const noexcept {
    uint64_t a = (static_cast<uint64_t>(g.word[0]) << 32) | g.word[1];
    uint64_t b = (static_cast<uint64_t>(g.word[2]) << 32) | g.word[3];
    return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2)));
  }
};
