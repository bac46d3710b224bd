#pragma once
// The host library's clock: a monotonic count of milliseconds, and how many counts make a second.
#include <cstdint>

namespace GS {

class ClockManager {
public:
  // The current count; it wraps around, so callers compare counts by unsigned difference.
  uint32_t GetCurrentCount() const;
  // Counts per second.
  uint32_t GetCountsPerSecond() const;
};

extern ClockManager clockManager;

}  // namespace GS

namespace GSRootTesting {
// Freezes the clock at its current count (until UseSystemClock); AdvanceClock moves a frozen clock on.
void FreezeClock();
void AdvanceClock(uint32_t counts);
void UseSystemClock();
}  // namespace GSRootTesting
