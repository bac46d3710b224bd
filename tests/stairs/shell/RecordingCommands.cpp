/*
 * Replaces the stair commands for the tests: each one only appends its name, the edit command also
 * its mode, to a single list that lives inside Calls, so whoever calls Calls reads or clears the
 * same record.
 */
#include "tests/stairs/shell/RecordingCommands.h"

#include <cstdint>
#include <string>

#include "stairs/commands/StairCommands.h"

namespace RecordingCommands {
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
}  // namespace RecordingCommands

void StairCreate() { RecordingCommands::Calls().push_back("StairCreate"); }
void StairModifySettings() { RecordingCommands::Calls().push_back("StairModifySettings"); }
void StairSaveSettings() { RecordingCommands::Calls().push_back("StairSaveSettings"); }
void StairDrillSlab() { RecordingCommands::Calls().push_back("StairDrillSlab"); }
void StairEditElements(int32_t mode) { RecordingCommands::Calls().push_back("StairEditElements " + std::to_string(mode)); }
