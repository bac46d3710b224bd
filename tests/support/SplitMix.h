#pragma once
// A small seeded generator (splitmix64) for tests and benchmarks: one seed gives one sequence on every
// machine and standard library, which the standard distributions do not promise.
#include <cstdint>

class SplitMix {
public:
  explicit SplitMix(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1), from the top 53 bits.
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

private:
  uint64_t state_;
};
