#pragma once
// An add-on's code run against the host in this process: a fresh home folder named after the test, a new
// session with the host installed, the add-on's name and settings file, English texts, its own settings
// read (none yet), and helpers to script the user and read the journal.
#include <gtest/gtest.h>
#include <unistd.h>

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

class InProcessAddon : public ::testing::Test {
protected:
  // `prefix` names the home folder ("selvo-<prefix>-<pid>-<test>"); `addon` is the add-on as loaded.
  InProcessAddon(std::string prefix, ZR_AddOnConfig addon) : prefix_(std::move(prefix)), addon_(addon) {}

  void SetUp() override {
    home = std::filesystem::temp_directory_path() /
           ("selvo-" + prefix_ + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home);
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
  void TearDown() override { std::filesystem::remove_all(home); }

  static void Script(const std::string& text) { HostCore::SetScript(HostCore::ParseScript(text)); }

  // The journal lines that contain the fragment, in order.
  static std::vector<std::string> JournalWith(const std::string& fragment) {
    std::vector<std::string> lines;
    for (const std::string& line : HostCore::JournalLines())
      if (line.find(fragment) != std::string::npos)
        lines.push_back(line);
    return lines;
  }

  std::filesystem::path home;

private:
  std::string prefix_;
  ZR_AddOnConfig addon_;
};
