#pragma once
// A fresh home folder, the host installed in this process, and the common library's add-on state
// as it stands when an add-on has just been loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_Settings.h"
#include "host/core/InProcessHost.h"
#include "host/io/FileSystem.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "tests/support/InProcessAddon.h"
#include "tests/support/SharedSettings.h"

class AddonFrame : public InProcessAddon {
protected:
  AddonFrame() : InProcessAddon("addon-frame", ZR_AddOnConfig{"Test", "Test_10"}) {}

  void SetUp() override {
    InProcessAddon::SetUp();
    ZR_ReadSettings(1, false);  // no shared file yet either
  }
  void TearDown() override {
    IOTesting::StopFailing();
    InProcessAddon::TearDown();
  }

  std::filesystem::path SharedFile() const { return home / "settings" / "SelvoPlug-ins.cfg"; }
  std::filesystem::path AddonFolder() const { return home / "addons"; }

  static std::string Swap(std::string bytes) { return SharedSettings::SwapHalves(std::move(bytes)); }
  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The shared file as the given text, byte for byte (for texts the writer would not write).
  void StoreShared(const std::string& plain) const { WriteBytes(SharedFile(), Swap(plain)); }
  // The shared file holding just these entries, in order, written by the common library's writer.
  void SaveShared(const std::vector<std::pair<std::string, std::string>>& entries) const {
    std::filesystem::remove(SharedFile());
    ASSERT_TRUE(ZR_ReadSettings(0, false));  // no file: an empty table
    for (const auto& [name, value] : entries)
      ASSERT_TRUE(ZR_SetSetting(0, name.c_str(), value.c_str(), true)) << name;
    ASSERT_TRUE(ZR_WriteSettings(0));
  }
  std::string SharedPlainText() const { return Swap(ReadBytes(SharedFile())); }
};
