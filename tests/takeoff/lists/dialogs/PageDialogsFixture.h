#pragma once
// The host in this process, English texts, the project's fonts loaded, and a settings record to edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dialogs/ZR_Fonts.h"
#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "host/core/script/Script.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "takeoff/shell/TakeoffSettings.h"

class PageDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    ZR_LoadFontList();
    settings.SetDefaultColumnTitles();
  }
  void TearDown() override {
    DGHost::SetStepObserver(nullptr);
    ZR_FreeFontList();
    HostCore::ResetSession();
  }
  static void Script(const std::string& text) { HostCore::SetScript(HostCore::ParseScript(text)); }
  // The dialog of that resource as it closed.
  static DGHost::DialogState Closed(int16_t resId) {
    auto closed = DGHost::LastClosedDialog(resId);
    EXPECT_TRUE(closed.has_value()) << "dialog " << resId << " never closed";
    return closed.value_or(DGHost::DialogState{});
  }
  // Records the dialog after every step of the script.
  void Observe(int16_t resId) {
    seen.clear();
    DGHost::SetStepObserver([this, resId](int16_t dialId) {
      if (auto state = DGHost::FindDialog(dialId); state && state->resId == resId)
        seen.push_back(*state);
    });
  }

  CTakeoffSettings settings{CTakeoffSettings::StaticData{}};
  std::vector<DGHost::DialogState> seen;
};
