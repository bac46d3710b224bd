#pragma once
// The stair settings dialog against the host in this process: the stair part's defaults as the edited
// settings list, the dialog record as Create Stair leaves it, every message the pages are sent recorded,
// and helpers to play a dialog and look at what it showed.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogs/ZR_Dialogs.h"
#include "host/dg/DGHost.h"
#include "stairs/dialogs/StairDialogs.h"
#include "stairs/dialogs/StairPageServices.h"
#include "tests/stairs/StairSession.h"

class StairDialogSession : public StairSession {
public:
  struct Message {
    int16_t message, page, item;
    bool operator==(const Message&) const = default;
  };

protected:
  void SetUp() override {
    StairSession::SetUp();
    if (HasFatalFailure())
      return;
    part = AddStairLibrary();
    ASSERT_GT(part, 0);
    settings = Defaults(part);
    StairDialogState.StairSettingsAccessor.Attach(settings.params, true, false);
    StairDialogState.chosen_type = 1;
    StairDialogState.creating = true;
    StairDialogState.segment_edit = false;
    StairDialogState.multi_selection = nullptr;
    for (int32_t s = 0; s < StairDialogState.selected_segments.GetCount(); ++s)
      StairDialogState.selected_segments[s] = false;
    StairTypeSettings.stair_type = -1;
    railing_side = 0;
    railing_link = 0;
    preferred_riser = 0.17;
    messages.clear();
    Recorder() = &messages;
    StairPageMessageObserver = [](int16_t message, int16_t pageId, int16_t item) {
      if (Recorder() != nullptr)
        Recorder()->push_back({message, pageId, item});
    };
  }
  void TearDown() override {
    StairPageMessageObserver = nullptr;
    Recorder() = nullptr;
    StairDialogState.StairSettingsAccessor.Attach(nullptr, false, true);
    DGHost::SetStepObserver(nullptr);
    StairSession::TearDown();
  }

  static std::vector<Message>*& Recorder() {
    static std::vector<Message>* recorder = nullptr;
    return recorder;
  }

  // Plays the settings dialog (its steps after "dialog 32520"); answers the closing item.
  static int16_t RunSettings(const std::string& steps, const std::string& more = "") {
    return Run(kStairSettingsDialog, StairRunSettingsDialog, "dialog 32520 " + steps + "\n" + more);
  }
  static int16_t Run(int16_t resId, DGDialCallBack callback, const std::string& lines, DGUserData userData = 0) {
    Script(lines);
    int16_t result = 0;
    ZR_ModalDialog(resId, callback, userData, &result);
    return result;
  }

  // A dialog or page as it was when it closed.
  static DGHost::DialogState Closed(int16_t resId) {
    std::optional<DGHost::DialogState> state = DGHost::LastClosedDialog(resId);
    EXPECT_TRUE(state.has_value()) << "dialog " << resId << " never closed";
    return state.value_or(DGHost::DialogState{});
  }

  int32_t part = -1;
  ZR_ParamAccessor settings;
  std::vector<Message> messages;
};
