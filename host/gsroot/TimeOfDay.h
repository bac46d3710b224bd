#pragma once
// The host library's calendar clock and its time formatter. A time is the number of seconds since
// 1970-01-01 00:00 UTC. Tests fix the clock with GSRootTesting::FixTime; a session fixes it with the
// environment variable SELVO_FIXED_TIME (seconds, read when the clock is not fixed otherwise).
#include <cstdint>

using GSTime = int64_t;

// Format flags: the date, the time, or both ("date time").
constexpr uint32_t TI_DATE = 0x0800;
constexpr uint32_t TI_TIME = 0x0100;

GSTime TIGetTime();
// Writes the time's text (UTC) into buffer (size bytes, terminated, cut to fit); false when there is no
// buffer or the flags ask for neither part. Our format: the date as DD/MM/YYYY, the time as HH:MM.
bool TIGetTimeString(GSTime time, char* buffer, int32_t size, uint32_t flags);

namespace GSRootTesting {
void FixTime(GSTime time);
void UseSystemTime();
}  // namespace GSRootTesting
