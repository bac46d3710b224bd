#pragma once
// The survey's command dispatcher: commands 1 (the user manual) and 4 (the About box) of its own, 2 and
// 3 the room archive's, 11..77 the tool slots (tens digit the group, units digit the slot). Group
// suspension is switched on around every command when it is off.
#include <cstdint>

// One command of the table: the operation's name, the operation and the kind or mode it is given
// (-1: none).
struct SurveyCommand {
  int32_t command;
  const char* name;
  void (*operation)(int32_t argument);
  int32_t argument;
};

// The table the add-on runs; tests may put another in its place.
struct SurveyCommandTable {
  const SurveyCommand* rows;
  int32_t count;
};
const SurveyCommandTable& SurveyDefaultCommands();

// The add-on's own commands 1 and 4; the shell sets them.
extern void (*SurveyOpenManual)();
extern void (*SurveyShowAbout)();

// Runs the command of the table; another number does nothing (suspension still switched around it).
void SurveyDispatchCommand(int32_t command, const SurveyCommandTable& table = SurveyDefaultCommands());
