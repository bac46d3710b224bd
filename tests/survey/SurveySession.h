#pragma once
// The survey add-on's core run against the host in this process: a fresh home folder and session, the
// program's own resources (the common library's and the add-on's) as the add-on's module, English
// texts, the survey's state as after loading, and helpers for the room part, elements and selections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/SurveyState.h"
#include "tests/support/InProcessAddon.h"

class SurveySession : public InProcessAddon {
protected:
  SurveySession() : InProcessAddon("survey", ZR_AddOnConfig{"Orvenna", "Orvenna_10"}) {}

  void SetUp() override {
    InProcessAddon::SetUp();
    if (HasFatalFailure())
      return;
    Survey = SurveyState{};
  }

  // The add-on's library ("LIBORVEN" with the room part) copied into the home folder and added to the
  // host's library, as the shell installs it beside the add-on; the room part's index is kept.
  void AddSurveyLibrary() {
    const char* source = std::getenv("SELVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path library = home / SurveyLibraryFolder;
    std::filesystem::copy(std::filesystem::path(source) / "resources/survey/library", library,
                          std::filesystem::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(library.string(), error)) << error;
    Survey.roomPartIndex = ZR_FindLibPart(RoomPartName, ZR_LibPartTypeObject);
    ASSERT_GT(Survey.roomPartIndex, 0);
  }

  // A library folder of part descriptions ("file name" -> JSON text), added to the host's library.
  void AddParts(const std::vector<std::pair<std::string, std::string>>& parts) {
    const std::filesystem::path folder = home / ("parts" + std::to_string(++folders_));
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : parts)
      std::ofstream(folder / name) << text;
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
  }

  // The journal lines from the given position on.
  static std::vector<std::string> JournalFrom(std::size_t start) {
    const auto& lines = HostCore::JournalLines();
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(std::min(start, lines.size())), lines.end());
  }
  static std::size_t JournalSize() { return HostCore::JournalLines().size(); }
  static int32_t CountWith(const std::vector<std::string>& lines, const std::string& fragment) {
    int32_t n = 0;
    for (const std::string& line : lines)
      n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }

private:
  int folders_ = 0;
};
