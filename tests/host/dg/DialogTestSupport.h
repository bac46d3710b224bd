#pragma once
// A resource module of test dialogs and a callback that records what the dialog manager sends.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "host/core/HostCore.h"
#include "host/core/script/Script.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "host/gsroot/ResourceManager.h"

namespace DialogTestSupport {

// Modal test dialog 100 and palette 200.
inline std::vector<RS::Resource> TestDialogs() {
  return {
      {"DLG ", 100, "", R"(# the test dialog
dialog modal 300 200 "Test"
item 1 button 200 160 80 26 "OK"
item 2 button 100 160 80 26 "Cancel"
item 3 radio 10 10 100 20 "A" group=1 value=1
item 4 radio 10 30 100 20 "B" group=1
item 5 checkbox 10 50 100 20 "C"
item 6 popup 10 70 100 20
item 7 real 10 90 100 20 min=-10 max=10
item 8 edit 10 110 100 20 maxlength=5
item 9 button 10 130 80 20 "Hidden" hidden
item 10 bar 150 10 100 16 max=50
item 11 useritem 150 40 40 40
item 12 usercontrol 150 90 40 20
)"},
      {"DLG ", 200, "", R"(dialog palette 80 100 "Palette"
item 1 iconbutton 0 0 30 30 icon=500
item 2 iconbutton 30 0 30 30 icon=501
)"},
  };
}

struct Message {
  int16_t message;
  int16_t item;
  DGMessageData data;
  bool operator==(const Message&) const = default;
};

// Handed to a dialog as its user data; the callback records each message and answers what react says.
struct Recorder {
  std::vector<Message> messages;
  std::function<int16_t(int16_t message, int16_t dialId, int16_t item, DGMessageData data)> react;
  int16_t dialId = 0;

  DGUserData UserData() { return reinterpret_cast<DGUserData>(this); }
  bool Received(int16_t message, int16_t item) const {
    for (const Message& m : messages)
      if (m.message == message && m.item == item) return true;
    return false;
  }
};

inline int16_t RecordingCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                 DGMessageData msgData) {
  auto* recorder = reinterpret_cast<Recorder*>(userData);
  recorder->dialId = dialId;
  recorder->messages.push_back({message, item, msgData});
  return recorder->react ? recorder->react(message, dialId, item, msgData) : 0;
}

// Buttons 1 and 2 close the dialog, as most dialogs do.
inline int16_t CloseOnOkOrCancel(int16_t message, int16_t, int16_t item, DGMessageData) {
  return message == DG_MSG_CLICK && (item == DG_OK || item == DG_CANCEL) ? item : 0;
}

inline void Script(const std::string& text) { HostCore::SetScript(HostCore::ParseScript(text)); }

inline std::string ItemText(int16_t dialId, int16_t item) {
  char buffer[256];
  DGGetItemText(dialId, item, buffer, sizeof buffer);
  return buffer;
}

}  // namespace DialogTestSupport
