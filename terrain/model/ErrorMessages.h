#pragma once
// The terrain add-on's command statuses: 0 is success, 1..66 select a message of the error list
// (32520 + language offset), whose entry 54 ("Error") heads every error alert.
#include <cstdint>

constexpr int16_t TerrainErrorList = 32520;
constexpr int32_t TerrainErrorCount = 66;
constexpr int32_t TerrainErrorHeading = 54;

// Shows the message of status 1..66 in the common alert of that kind, with the detail (such as the line
// of a file that refused it) as the alert's small text; any other status shows nothing.
void ReportCommandError(int32_t status, int16_t alertKind, const char* detail = "");
