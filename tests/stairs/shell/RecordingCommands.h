#pragma once
// The stair commands as the palettes call them, recorded in order ("StairEditElements 4"), with the
// name of the undoable step open at the time ("" when none).
#include <string>
#include <vector>

namespace RecordingCommands {
std::vector<std::string>& Calls();
}  // namespace RecordingCommands
