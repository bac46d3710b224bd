#pragma once
// The settings file every add-on of the suite shares, put into a session's home folder by the common
// library's own writer: a test names the entries it stores, never the file's bytes. Link selvo_common.
// Where a test checks the bytes a settings file holds, it reads them back as plain text here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/addon/ZR_Settings.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"

namespace SharedSettings {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Replaces the shared file of that home folder ("settings/SelvoPlug-ins.cfg") by one holding just these
// entries, in order. The process's home folder is left at `home` (a session run next sets its own) and
// the common library's tables in this process are unread again, as before.
inline void Save(const std::filesystem::path& home, const Entries& entries) {
  ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
  std::filesystem::create_directories(home / "settings");
  std::filesystem::remove(home / "settings" / "SelvoPlug-ins.cfg");
  ZR_ForgetSettings();
  ASSERT_TRUE(ZR_ReadSettings(0, false));  // no file: an empty table
  for (const auto& entry : entries)
    ASSERT_TRUE(ZR_SetSetting(0, entry.first.c_str(), entry.second.c_str(), true)) << entry.first;
  ASSERT_TRUE(ZR_WriteSettings(0));
  ZR_ForgetSettings();
}

// The shared file choosing the language of that number.
inline void SaveLanguage(const std::filesystem::path& home, int language) {
  Save(home, {{"Language", std::to_string(language)}});
}

// A settings file keeps every byte with its two 4-bit halves swapped; swapping again gives the text.
inline std::string SwapHalves(std::string bytes) {
  for (char& c : bytes)
    c = static_cast<char>(((static_cast<unsigned char>(c) >> 4) | (static_cast<unsigned char>(c) << 4)) & 0xFF);
  return bytes;
}

// The plain text of a settings file as it stands on disk, read without the common library's reader.
inline std::string PlainText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return SwapHalves(bytes.str());
}

}  // namespace SharedSettings
