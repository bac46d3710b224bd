/*
 * Answers the current time from the first source that has one: the time set by FixTime, then the
 * environment variable, then the system clock. The formatter is independent of that choice and
 * turns the seconds it is given into UTC text.
 */
#include "host/gsroot/TimeOfDay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

std::optional<GSTime> fixed;

// The fixed time of the environment, when it holds a whole number of seconds and nothing else.
std::optional<GSTime> EnvironmentTime() {
  const char* text = std::getenv("SELVO_FIXED_TIME");
  if (text == nullptr || *text == '\0')
    return std::nullopt;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  // The whole text must be consumed, so "12s" is refused, as is a negative number; the system
  // clock is then used.
  if (end == nullptr || *end != '\0' || value < 0)
    return std::nullopt;
  return static_cast<GSTime>(value);
}

}  // namespace

GSTime TIGetTime() {
  if (fixed)
    return *fixed;
  if (const std::optional<GSTime> environment = EnvironmentTime())
    return *environment;
  using namespace std::chrono;
  return static_cast<GSTime>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

bool TIGetTimeString(GSTime time, char* buffer, int32_t size, uint32_t flags) {
  const bool date = (flags & TI_DATE) != 0;
  const bool hours = (flags & TI_TIME) != 0;
  if (buffer == nullptr || size <= 0 || (!date && !hours))
    return false;
  const std::time_t seconds = static_cast<std::time_t>(time);
  std::tm parts{};
  // Fails when the year does not fit the broken-down time; the buffer then holds an empty string.
  if (gmtime_r(&seconds, &parts) == nullptr) {
    buffer[0] = '\0';
    return false;
  }
  char text[64];
  if (date && hours)
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900,
                  parts.tm_hour, parts.tm_min);
  else if (date)
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900);
  else
    std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  // Cuts to the buffer and still answers true: time 0 with both flags is "01/01/1970 00:00", which
  // a size of 6 shortens to "01/01".
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
  return true;
}

namespace GSRootTesting {

void FixTime(GSTime time) { fixed = time; }

void UseSystemTime() { fixed.reset(); }

}  // namespace GSRootTesting
