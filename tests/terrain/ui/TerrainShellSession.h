#pragma once
// The terrain add-on run against the host in this process: a fresh home folder and session with the
// add-on's library folder, the program's own resources as the add-on's module, English texts, the
// add-on's globals as after loading, and helpers for scripts and journals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_Settings.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/script/Script.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "host/io/FileSystem.h"
#include "tests/support/InProcessAddon.h"
#include "terrain/tools/TerrainMonitor.h"
#include "terrain/ui/TerrainStartup.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainPalette.h"

class TerrainShellSession : public InProcessAddon {
protected:
  TerrainShellSession() : InProcessAddon("terrain-ui", ZR_AddOnConfig{"Glendomar", "Glendomar_30"}) {}

  void SetUp() override {
    InProcessAddon::SetUp();
    if (HasFatalFailure())
      return;
    TerrainPalette.Reset();
    TerrainFirstUseFlag = true;
    TerrainLanguageAsked = false;
    TerrainPendingSave = false;
    TerrainLastStatus = 0;
    SelfEditFlag = false;
    SetCommandManager(nullptr);
    TheTerrainMonitor.reactions = &DefaultEditReactions();
    TheTerrainMonitor.Reset();
  }
  void TearDown() override {
    if (TerrainPalette.dialogId != 0 && DGIsDialogOpen(TerrainPalette.dialogId))
      DGModelessClose(TerrainPalette.dialogId);
    TerrainPalette.Reset();
    SetCommandManager(nullptr);
    TheTerrainMonitor.reactions = &DefaultEditReactions();
    InProcessAddon::TearDown();
  }

  // The items of a dialog whose change flag is set, in item order.
  template <int N>
  static std::vector<int> Flagged(const uint8_t (&flags)[N]) {
    std::vector<int> out;
    for (int item = 0; item < N; ++item)
      if (flags[item] != 0)
        out.push_back(item);
    return out;
  }

  // The add-on's library folder among the host's libraries.
  void AddTerrainLibrary() {
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(std::string(std::getenv("SELVO_SOURCE_DIR")) + "/resources/terrain/library",
                                           error))
        << error;
    // The parts the add-on makes (the contour objects' embedded parts) go into the last folder, which
    // lives in the test's home and goes with it.
    const std::filesystem::path made = home / "made-parts";
    std::filesystem::create_directories(made);
    ASSERT_TRUE(HostCore::AddLibraryFolder(made.string(), error)) << error;
  }

  // Plays the next line of the script as the user's own step.
  static void PlayNext() {
    HostCore::ScriptLine line;
    ASSERT_TRUE(HostCore::NextScriptLine(line));
    HostCore::PlayScriptLine(line);
  }

  static void PickMenu(int16_t menuId, int32_t item, int16_t handlerId = 0) {
    const API_MenuParams params{menuId, item};
    TerrainHandleMenu(handlerId != 0 ? handlerId : menuId, &params);
  }

  // The last of them; "" when there is none.
  static std::string LastWith(const std::string& fragment) {
    const std::vector<std::string> lines = JournalWith(fragment);
    return lines.empty() ? std::string() : lines.back();
  }

  static bool PaletteVisible() {
    return TerrainPalette.dialogId != 0 && DGIsModelessDialogVisible(TerrainPalette.dialogId) == 1;
  }
};
