#pragma once
// What the price-list tests share: the host in this process in English, a fresh folder, files written
// and read byte for byte, and a take-off model to read into.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/glue/AddonResources.h"
#include "host/io/FileSystem.h"
#include "takeoff/database/CurrentDatabase.h"
#include "host/io/IOTesting.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/TakeoffData.h"

class PriceListFixture : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    folder = IOTesting::NewTestFolder().ToNative();
    TakeoffDatabaseOrigin = OriginOwn;
  }
  void TearDown() override { IOTesting::StopFailing(); }

  std::string PathOf(const std::string& name) const { return folder + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    return PathOf(name);
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("SELVO_SOURCE_DIR");
    return Bytes(std::string(root != nullptr ? root : ".") + "/" + relative);
  }
  // Reads an own file into a fresh model.
  bool Load(const std::string& path, TakeoffData& model) {
    CPriceList document(ZR_String(path.c_str()), KindOwnFile);
    document.targetComponents = &model.components;
    document.targetChapters = &model.chapters;
    if (!document.ReadLines(-1, false))
      return false;
    int32_t first = 0;
    return document.ParseLines(first);
  }
  bool LoadBytes(const std::string& bytes, TakeoffData& model) { return Load(Write("list.txt", bytes), model); }
  // Writes the model as an own file and answers its bytes.
  std::string Save(TakeoffData& model, const std::string& name = "saved.txt") {
    CPriceList document(ZR_String(PathOf(name).c_str()), KindOwnFile);
    document.targetComponents = &model.components;
    document.targetChapters = &model.chapters;
    document.ComposeDatabaseLines();
    EXPECT_TRUE(document.WriteLines(false));
    return Bytes(PathOf(name));
  }

  // An empty take-off model, the add-on's built-in library with the default databases installed, and an
  // empty data folder.
  static void UseAddOnFolders(std::string& dataFolder) {
    TakeoffModel = TakeoffData();
    std::string error;
    ASSERT_TRUE(HostCore::InstallBuiltInLibrary(Glue::OwnResourceModule(),
                                                IO::FileSystem::GetHome().ToNative() + "/addons/Mensurix Library", error));
    dataFolder = GetDataFolder().GetText();
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
  }

  std::string folder;
};
