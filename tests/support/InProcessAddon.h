#pragma once
// An add-on's code run against the host in this process: a fresh home folder of its own, a new
// session with the host installed, the add-on's name and settings file, English texts, its own settings
// read (none yet), and helpers to script the user and read the journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_Settings.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/script/Script.h"
#include "host/io/FileSystem.h"
#include "tests/support/TempFolder.h"

class InProcessAddon : public ::testing::Test {
protected:
  // `prefix` names the home folder ("selvo-<prefix>-<pid>-<n>"); `addon` is the add-on as loaded.
  InProcessAddon(const std::string& prefix, ZR_AddOnConfig addon) : home(prefix), addon_(addon) {}

  void SetUp() override {
    ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_AddOn = addon_;
    ZR_CustomTexts.Clear();
    ZR_Language = 1;
    ZR_Language_Ext = ZR_NoExtendedLanguage;
    ZR_LanguageOffset = ZR_EnglishOffset;
    ZR_ReadSettings(0, false);  // no file yet: the add-on's table is empty and read
  }

  static void Script(const std::string& text) { HostCore::SetScript(HostCore::ParseScript(text)); }

  // The journal lines that contain the fragment, in order.
  static std::vector<std::string> JournalWith(const std::string& fragment) {
    std::vector<std::string> lines;
    for (const std::string& line : HostCore::JournalLines())
      if (line.find(fragment) != std::string::npos)
        lines.push_back(line);
    return lines;
  }

  TempFolder home;

private:
  ZR_AddOnConfig addon_;
};
