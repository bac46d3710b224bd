// Menus: registration, handlers, and the user's menu picks (script action "menu").
#include <map>
#include <utility>

#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/core/addons/Menus.h"
#include "host/core/script/Script.h"
#include "host/gsroot/ResourceManager.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

namespace {

struct MenuState {
  std::vector<RegisteredMenu> menus;
  std::map<std::pair<int32_t, int16_t>, APIMenuCommandProc> handlers;  // (add-on, menu) -> handler
};

MenuState& State() {
  static MenuState state;
  return state;
}

// Item texts carry the menu's control codes after a '^' ("Language^E3^ES"); the journal shows the text.
std::string ShownText(const std::string& text) {
  return GS::UniString(text.substr(0, text.find('^')).c_str()).ToUtf8();
}

std::string MenuList(int32_t addon) {
  std::string list;
  for (const RegisteredMenu& menu : State().menus)
    if (addon < 0 || menu.addon == addon)
      list += (list.empty() ? "" : ", ") + std::to_string(menu.menuResID);
  return list.empty() ? "none" : list;
}

[[noreturn]] void Stop(const ScriptLine& line, const std::string& why) {
  throw ScriptStop("line " + std::to_string(line.number) + ": " + why);
}

int32_t ParseNumber(const ScriptLine& line, const std::string& word, const char* what) {
  try {
    std::size_t used = 0;
    long value = std::stol(word, &used);
    if (used == word.size())
      return static_cast<int32_t>(value);
  } catch (const std::exception&) {
  }
  Stop(line, "\"" + word + "\" is not a " + what);
}

bool IsNumber(const std::string& word) {
  return !word.empty() && word.find_first_not_of("-0123456789") == std::string::npos;
}

// The id of the add-on's menu at that position (1-based, in the order it registered its menus).
int32_t MenuAtPosition(const ScriptLine& line, int32_t addon, const std::string& name, int32_t position) {
  int32_t seen = 0;
  for (const RegisteredMenu& menu : State().menus)
    if (menu.addon == addon && ++seen == position)
      return menu.menuResID;
  Stop(line, "the add-on \"" + name + "\" has no menu at position " + std::to_string(position) + " (it has " +
                 std::to_string(seen) + ")");
}

// menu <menu id> <item>
// menu <add-on> <menu id> <item>
// menu <add-on> #<position> <item>
// menu <add-on> <item>                 (its first menu)
// Naming the add-on and the menu's position keeps a script working whatever language, and so whatever
// menu ids, the add-on chose.
void PlayMenu(const ScriptLine& line) {
  if (line.args.size() != 2 && line.args.size() != 3)
    Stop(line, "menu takes [add-on] <menu id or #position> <item>");
  const bool named = line.args.size() == 3 || !IsNumber(line.args[0]);
  int32_t addon = -1;
  if (named) {
    addon = FindAddonByName(line.args[0]);
    if (addon < 0)
      Stop(line, "no add-on \"" + line.args[0] + "\" is loaded");
  }
  int32_t menu = 0;
  if (line.args.size() == 2 && named) {
    menu = MenuAtPosition(line, addon, line.args[0], 1);
  } else {
    const std::string& which = line.args[line.args.size() - 2];
    if (named && !which.empty() && which[0] == '#')
      menu = MenuAtPosition(line, addon, line.args[0], ParseNumber(line, which.substr(1), "menu position"));
    else
      menu = ParseNumber(line, which, "menu id");
  }
  int32_t item = ParseNumber(line, line.args.back(), "menu item number");
  try {
    PickMenuItem(addon, static_cast<int16_t>(menu), item);
  } catch (const ScriptStop& stop) {
    // A stop inside the pick that names its own line (an answer of a dialog the item opened) keeps it.
    if (std::string(stop.what()).rfind("line ", 0) == 0)
      throw;
    Stop(line, stop.what());
  }
}

// "SMIT": a new text for an item of a menu the calling add-on registered; the item's control codes
// after '^' are kept. A menu the add-on did not register (another language's) is passed over.
GSErrCode SetMenuItemText(void* par1, void* par2) {
  const auto* ref = static_cast<const API_MenuItemRef*>(par1);
  const auto* text = static_cast<const char*>(par2);
  if (ref == nullptr || text == nullptr)
    return APIERR_BADPARS;
  for (RegisteredMenu& menu : State().menus) {
    if (menu.addon != CallingAddon() || menu.menuResID != ref->menuResID)
      continue;
    if (ref->itemIndex < 1 || ref->itemIndex > static_cast<int32_t>(menu.items.size()))
      return APIERR_BADPARS;
    std::string& item = menu.items[static_cast<std::size_t>(ref->itemIndex - 1)];
    const std::size_t codes = item.find('^');
    item = text + (codes == std::string::npos ? std::string() : item.substr(codes));
    Journal("menu " + std::to_string(ref->menuResID) + " item " + std::to_string(ref->itemIndex) + " text \"" +
            ShownText(text) + "\"");
  }
  return NoError;
}

const bool registered = (RegisterSessionReset([] { State() = MenuState{}; }),
                         RegisterScriptAction("menu", &PlayMenu),
                         RegisterRequest(RequestKind::Interface, HostOps::FourCC("SMIT"), SetMenuItemText), true);

}  // namespace

const std::vector<RegisteredMenu>& RegisteredMenus() { return State().menus; }

void PickMenuItem(int32_t addon, int16_t menuResID, int32_t item) {
  const RegisteredMenu* menu = nullptr;
  for (const RegisteredMenu& candidate : State().menus) {
    if (candidate.menuResID == menuResID && (addon < 0 || candidate.addon == addon)) {
      if (menu != nullptr)
        throw ScriptStop("menu " + std::to_string(menuResID) + " is registered by more than one add-on; name the add-on");
      menu = &candidate;
    }
  }
  if (menu == nullptr)
    throw ScriptStop("menu " + std::to_string(menuResID) + " is not in the menus (registered: " + MenuList(addon) + ")");
  if (item < 1 || item > static_cast<int32_t>(menu->items.size()))
    throw ScriptStop("menu " + std::to_string(menuResID) + " has no item " + std::to_string(item) + " (it has " +
                     std::to_string(menu->items.size()) + ")");
  auto handler = State().handlers.find({menu->addon, menuResID});
  if (handler == State().handlers.end())
    throw ScriptStop("no handler is installed for menu " + std::to_string(menuResID));
  const LoadedAddon* owner = FindAddon(menu->addon);
  Journal("menu " + std::to_string(menuResID) + " item " + std::to_string(item) + " \"" +
          ShownText(menu->items[item - 1]) + "\" to " + (owner != nullptr ? owner->name : "?"));
  API_MenuParams params{menuResID, item};
  AddonCall call(menu->addon);
  if (GSErrCode err = handler->second(&params); err != NoError)
    Journal("menu handler answered " + std::to_string(err));
}

}  // namespace HostCore

// The menu's texts come from the add-on's own string list; a list it does not have is a bad id.
HOST_CORE_OPERATION(HostMenuRegister, (int16_t menuResID, int16_t promptResID, int32_t position, int32_t flags)) {
  int32_t addon = HostCore::CallingAddon();
  const HostCore::LoadedAddon* owner = HostCore::FindAddon(addon);
  if (owner == nullptr)
    return APIERR_GENERAL;
  const RS::Resource* list = RS::FindResource("STR#", menuResID, owner->resourceModule);
  if (list == nullptr) {
    HostCore::Journal("menu " + std::to_string(menuResID) + " not registered: no such string list");
    return APIERR_BADID;
  }
  std::vector<std::string> entries = RS::DecodeStringList(list->data);
  HostCore::RegisteredMenu menu;
  menu.addon = addon;
  menu.menuResID = menuResID;
  menu.position = position;
  if (!entries.empty()) {
    menu.title = entries.front();
    menu.items.assign(entries.begin() + 1, entries.end());
  }
  HostCore::State().menus.push_back(std::move(menu));
  HostCore::Journal("menu registered " + std::to_string(menuResID) + " at " + std::to_string(position) + " \"" +
                    HostCore::ShownText(HostCore::State().menus.back().title) + "\"");
  return NoError;
}

HOST_CORE_OPERATION(HostMenuInstallHandler, (int16_t menuResID, APIMenuCommandProc handler)) {
  int32_t addon = HostCore::CallingAddon();
  if (HostCore::FindAddon(addon) == nullptr)
    return APIERR_GENERAL;
  if (handler == nullptr)
    return APIERR_BADPARS;
  HostCore::State().handlers[{addon, menuResID}] = handler;
  HostCore::Journal("menu handler installed " + std::to_string(menuResID));
  return NoError;
}
