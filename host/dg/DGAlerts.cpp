// Alerts and the colour picker, answered by the scripted user (file dialogs: FileDialogs.cpp):
//   alert N | alert "Button text"        (no alert line: the first button)
//   color R G B | color ok | color cancel
#include "host/dg/DGInternal.h"

namespace DGHost {

namespace {

// Every alert answered since the last ResetAlerts, oldest first. DGAlert appends to the list and
// Alerts hands it out read-only by reference, so a reader sees later alerts too.
std::vector<AlertRecord>& TheAlerts() {
  static std::vector<AlertRecord> alerts;
  return alerts;
}

}  // namespace

const std::vector<AlertRecord>& Alerts() { return TheAlerts(); }

void Internal::ResetAlerts() { TheAlerts().clear(); }

}  // namespace DGHost

using namespace DGHost;
using namespace DGHost::Internal;

int16_t DGAlert(int16_t kind, const char* title, const char* largeText, const char* smallText,
                const char* button1, const char* button2, const char* button3) {
  AlertRecord alert;
  alert.kind = kind;
  alert.title = title != nullptr ? title : "";
  alert.largeText = largeText != nullptr ? largeText : "";
  alert.smallText = smallText != nullptr ? smallText : "";
  // The buttons end at the first null: with button1 and button3 given but button2 null, the alert
  // has one button, and button3 is dropped.
  for (const char* button : {button1, button2, button3}) {
    if (button == nullptr)
      break;
    alert.buttons.emplace_back(button);
  }
  if (alert.buttons.empty())
    alert.buttons.emplace_back("OK");  // an alert always has a button to close it
  // The first button is the answer unless the script has an alert line waiting. Waiting only asks,
  // while Take fetches the answer.
  alert.answer = 1;
  if (Waiting("alert")) {
    Answer answer = Take("alert", "alert");
    const std::string chosen = answer.words.empty() ? std::string() : answer.words[0];
    int32_t number = 0;
    // 0 marks "no match yet". A number in range wins; any other word is compared with the button
    // texts. With the buttons Yes and No, both "2" and "No" answer 2.
    alert.answer = 0;
    if (ParseNumber(chosen, number) && number >= 1 && number <= static_cast<int32_t>(alert.buttons.size()))
      alert.answer = static_cast<int16_t>(number);
    // The texts are compared in their journal form, so a script can repeat what the journal shows.
    // Of two buttons with the same text the first is chosen.
    for (std::size_t k = 0; alert.answer == 0 && k < alert.buttons.size(); ++k)
      if (JournalText(alert.buttons[k]) == chosen)
        alert.answer = static_cast<int16_t>(k + 1);
    if (alert.answer == 0)
      Stop(LinePrefix(answer.line) + "the alert " + Quoted(alert.largeText) + " has no button \"" + chosen + "\"");
  }
  std::string line = "alert " + std::to_string(kind) + " " + Quoted(alert.title) + " " + Quoted(alert.largeText) +
                     " " + Quoted(alert.smallText) + " [";
  for (std::size_t k = 0; k < alert.buttons.size(); ++k)
    line += (k > 0 ? " " : "") + Quoted(alert.buttons[k]);
  Journal(line + "] -> " + std::to_string(alert.answer));
  TheAlerts().push_back(alert);
  return alert.answer;
}

int16_t DGGetColor(const char* title, DGColor* color) {
  if (color == nullptr)
    return 0;
  const std::string what = "colour picker " + Quoted(title != nullptr ? title : "");
  Answer answer = Take("color", what);
  // Noted before the choice overwrites the colour, because the journal line shows both.
  const std::string before = std::to_string(color->red) + " " + std::to_string(color->green) + " " +
                             std::to_string(color->blue);
  if (answer.words.size() == 1 && answer.words[0] == "cancel") {
    Journal(what + " on " + before + " -> cancelled");
    return 0;
  }
  if (answer.words.size() == 3) {
    int32_t rgb[3];
    // All three components are checked before the colour is written. Without the range check the
    // cast to 16 bits would turn 65536 into 0.
    for (int k = 0; k < 3; ++k)
      if (!ParseNumber(answer.words[static_cast<std::size_t>(k)], rgb[k]) || rgb[k] < 0 || rgb[k] > 65535)
        Stop(LinePrefix(answer.line) + "a colour is three numbers 0..65535");
    *color = DGColor{static_cast<uint16_t>(rgb[0]), static_cast<uint16_t>(rgb[1]), static_cast<uint16_t>(rgb[2])};
  } else if (!(answer.words.size() == 1 && answer.words[0] == "ok")) {
    Stop(LinePrefix(answer.line) + "color takes R G B, ok or cancel");
  }
  Journal(what + " on " + before + " -> " + std::to_string(color->red) + " " + std::to_string(color->green) +
          " " + std::to_string(color->blue));
  return 1;
}

