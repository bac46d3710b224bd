/*
 * Answers milliseconds from the steady clock, or a frozen count while one is set.
 */
#include "host/gsroot/Clock.h"

#include <chrono>
#include <optional>

namespace {

std::optional<uint32_t> frozen;

uint32_t SystemCount() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps about every 49.7 days.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

namespace GS {

ClockManager clockManager;

uint32_t ClockManager::GetCurrentCount() const { return frozen ? *frozen : SystemCount(); }

uint32_t ClockManager::GetCountsPerSecond() const { return 1000; }

}  // namespace GS

namespace GSRootTesting {

// Freezing again takes the system count anew and discards earlier advances.
void FreezeClock() { frozen = SystemCount(); }

void AdvanceClock(uint32_t counts) {
  if (frozen)
    *frozen += counts;
}

void UseSystemClock() { frozen.reset(); }

}  // namespace GSRootTesting
