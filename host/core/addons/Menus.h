#pragma once
// The host's menus: the menus add-ons put into the menu bar and the handlers they install for them.
#include <cstdint>
#include <string>
#include <vector>

namespace HostCore {

struct RegisteredMenu {
  int32_t addon = -1;
  int16_t menuResID = 0;
  int32_t position = 0;
  std::string title;               // entry 1 of the string list (8-bit text as the add-on gave it)
  std::vector<std::string> items;  // the following entries, item 1 first
};

const std::vector<RegisteredMenu>& RegisteredMenus();

// Chooses item `item` (1-based) of menu `menuResID` of the add-on (-1: whichever add-on registered
// it), as a user's pick: the add-on's handler gets the menu parameters. Throws ScriptStop (with the
// reason, without a line number) when no such menu, item or handler exists.
void PickMenuItem(int32_t addon, int16_t menuResID, int32_t item);

}  // namespace HostCore
