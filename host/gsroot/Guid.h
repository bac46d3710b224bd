#pragma once
// The host's 128-bit identifier, with its 36-character text form.
#include <array>
#include <cstdint>
#include <string>

namespace GS {

class Guid {
public:
  Guid() = default;  // the null GUID
  explicit Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

  bool IsNull() const;
  void Clear() { bytes_ = {}; }
  // Text form: "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper-case hex digits.
  std::string ToString() const;
  // Parses the text form (either case, optionally in braces); false, and the GUID unchanged, otherwise.
  bool ConvertFromString(const char* text);
  // A new random GUID (version 4) of a pseudo-random sequence. The generator starts from DefaultSeed in
  // each process; the host starts it there again with every session, and tests may reseed it.
  static Guid Generate();
  static void SeedGenerator(uint64_t seed);
  static constexpr uint64_t DefaultSeed = 0x5E1F0u;

  const std::array<uint8_t, 16>& Bytes() const { return bytes_; }
  auto operator<=>(const Guid&) const = default;

private:
  std::array<uint8_t, 16> bytes_{};
};

}  // namespace GS
