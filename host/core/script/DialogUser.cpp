// The scripted user in dialogs: hands the dialog manager the script's answers and the journal, and plays
// the top-level action on palettes (modeless dialogs):
//   palette RESID hide|show|close|disable|enable   the host's palette manager sends the message
//   palette RESID click N | set N V | ...            the user's steps in the palette (see DGHost.h)
#include <charconv>
#include <optional>

#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/core/addons/Palettes.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"

namespace HostCore {

namespace {

void InstallUser() {
  DGHost::ScriptedUser user;
  user.take = [](const std::string& action, const std::string& what) {
    ScriptLine line = TakeScriptAnswer(action, what);
    return DGHost::Answer{line.number, line.args};
  };
  user.waiting = [](const std::string& action) { return ScriptAnswerWaiting(action); };
  user.journal = [](const std::string& line) { Journal(line); };
  user.stop = [](const std::string& message) {
    Journal("stop: " + message);
    throw ScriptStop(message);
  };
  user.caller = [] { return CallingAddon(); };
  user.enter = [](int32_t owner) { EnterAddonCall(owner); };
  user.leave = [] { LeaveAddonCall(); };
  DGHost::SetScriptedUser(std::move(user));
}

std::string Prefix(const ScriptLine& line) { return "line " + std::to_string(line.number) + ": "; }

void PlayPalette(const ScriptLine& line) {
  if (line.args.size() < 2)
    throw ScriptStop(Prefix(line) + "palette RESID followed by a message or a step");
  int32_t resId = 0;
  const std::string& id = line.args[0];
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), resId);
  if (ec != std::errc() || end != id.data() + id.size() || resId < 1 || resId > INT16_MAX)
    throw ScriptStop(Prefix(line) + "\"" + id + "\" is not a dialog resource id");
  const int16_t dialId = DGHost::FindOpenDialogOfResource(static_cast<int16_t>(resId));
  if (dialId == 0)
    throw ScriptStop(Prefix(line) + "palette " + id + " is not open");
  static const std::pair<const char*, int32_t> messages[] = {
      {"close", APIPalMsg_Close}, {"hide", APIPalMsg_Hide}, {"show", APIPalMsg_Show},
      {"disable", APIPalMsg_DisableItems}, {"enable", APIPalMsg_EnableItems}};
  for (const auto& [verb, message] : messages)
    if (line.args[1] == verb) {
      if (line.args.size() != 2)
        throw ScriptStop(Prefix(line) + "palette " + id + " " + verb + " takes nothing more");
      if (!SendPaletteMessage(dialId, message))
        throw ScriptStop(Prefix(line) + "palette " + id + " is not registered with the palette manager");
      return;
    }
  // The user's clicks reach the add-on whose palette it is, as its own calls do.
  std::optional<AddonCall> call;
  if (int32_t owner = PaletteOwner(dialId); owner >= 0)
    call.emplace(owner);
  DGHost::PerformSteps(dialId, line.args, 1, line.number);
}

// An answer line where the script's user takes a top-level step: the dialog, alert or picker it was
// meant for has closed (or never opened).
void PlayLeftOverAnswer(const ScriptLine& line) {
  throw ScriptStop(Prefix(line) + "no dialog is open for this answer (\"" + line.text + "\")");
}

const bool answersRegistered = [] {
  for (const char* answer : {"dialog", "alert", "color", "file", "folder"})
    RegisterScriptAction(answer, PlayLeftOverAnswer);
  return true;
}();

const bool installed = (InstallUser(), RegisterScriptAction("palette", PlayPalette),
                        RegisterSessionReset([] { DGHost::Reset(); }), true);

}  // namespace

}  // namespace HostCore
