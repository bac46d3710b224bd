#pragma once
// Common-library dialogs run against the host in this process: a fresh home folder and session, the
// program's own resources (the common library's) as the add-on's module, English texts, and helpers to
// script the user and look at dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "common/addon/ZR_Settings.h"
#include "host/core/InProcessHost.h"
#include "host/core/script/Script.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "host/io/FileSystem.h"
#include "tests/support/InProcessAddon.h"
#include "tests/support/SharedSettings.h"

class DialogSession : public InProcessAddon {
protected:
  DialogSession() : InProcessAddon("dialogs", ZR_AddOnConfig{"Glendomar", "Glendomar_30"}) {}

  // Calls look(state) after every scripted step in a dialog of that resource.
  static void WatchDialog(int16_t resId, std::function<void(const DGHost::DialogState&)> look) {
    DGHost::SetStepObserver([resId, look](int16_t dialId) {
      if (auto state = DGHost::FindDialog(dialId); state && state->resId == resId)
        look(*state);
    });
  }

  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path SharedFile() const { return home / "settings" / "SelvoPlug-ins.cfg"; }
  // The shared settings file's text with each byte's halves swapped back.
  std::string SharedPlainText() const { return SharedSettings::PlainText(SharedFile()); }
};
