/*
 * Runs the host shell from start to end and judges it by the files it leaves. Each run gets an
 * add-on and a script through RunOptions, then its journal, plan and project are read back from
 * the out folder. The first test also feeds the saved project into a second run and expects the
 * same bytes. The tests need SELVO_SOURCE_DIR and SELVO_BINARY_DIR to be set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/shell/Shell.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A missing file reads as an empty string, so a search for wanted text fails, but a search for
// unwanted text would pass.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PlanSession, ElementsDrawnThroughAnAddonSurviveUndoRedoAndShowInThePlan) {
  const fs::path source = std::getenv("SELVO_SOURCE_DIR");
  const fs::path binary = std::getenv("SELVO_BINARY_DIR");
  const TempFolder out("plan-session");
  HostShell::RunOptions options;
  options.addons = {(binary / "addons" / "ElementsFixture.so").string()};
  options.script = (source / "tests/fixtures/elements/session.txt").string();
  options.out = out.string();
  options.home = (out / "home").string();
  std::ostringstream messages;
  ASSERT_EQ(HostShell::Run(options, messages), 0) << messages.str();

  std::string journal = ReadAll(out / "journal.txt");
  // Only the presence of each line is checked, not the order.
  for (const char* line : {"undo open \"Draw\"", "undo close \"Draw\"", "user undoes \"Draw\"", "user redoes \"Draw\"",
                           "feedback line 0 0 0 to 10 5 0 code 1", "polygon input \"Outline\" -> 5 points"})
    EXPECT_NE(journal.find(line), std::string::npos) << line << "\n" << journal;

  std::string svg = ReadAll(out / "plan.svg");
  for (int type : {19, 18, 10, 24, 6})
    EXPECT_NE(svg.find("class=\"type" + std::to_string(type) + "\""), std::string::npos) << type;
  // The line to (10, 5) ends at y = -5, because y points up in the plan and down in SVG.
  EXPECT_NE(svg.find("<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"-5\""), std::string::npos) << svg;
  EXPECT_NE(svg.find(">101.5</text>"), std::string::npos) << "the mesh's level point";
  EXPECT_NE(svg.find(">part 1</text>"), std::string::npos) << "an object without primitives";

  // The saved project loads again and saves the same bytes.
  std::string project = ReadAll(out / "project.json");
  EXPECT_NE(project.find("\"selection\""), std::string::npos);
  // This run has no add-on and no script, so what it saves comes from the project alone. It writes
  // to a folder of its own, which keeps the first run's files for comparison.
  HostShell::RunOptions again;
  again.project = (out / "project.json").string();
  again.out = (out / "again").string();
  again.home = options.home;
  ASSERT_EQ(HostShell::Run(again, messages), 0) << messages.str();
  EXPECT_EQ(ReadAll(out / "again" / "project.json"), project);
  EXPECT_EQ(ReadAll(out / "again" / "plan.svg"), svg);
}

TEST(PlanSession, ClicksTakeFiniteNumbersOnly) {
  const fs::path binary = std::getenv("SELVO_BINARY_DIR");
  const TempFolder out("plan-clicks");
  // 1e400 is too large for a double, and 2e15 is finite but still refused, so there is a limit on
  // size too. Hexadecimal and a fourth number are refused as well.
  for (const char* click : {"click nan inf", "click 1e400 0", "click 0 -inf", "click 2e15 0", "click 0x10 1", "click 1 2 3 4"}) {
    std::ofstream(out / "session.txt") << "menu 32501 1\n" << click << "\n";
    HostShell::RunOptions options;
    options.addons = {(binary / "addons" / "ElementsFixture.so").string()};
    options.script = (out / "session.txt").string();
    options.out = (out / "out").string();
    options.home = (out / "home").string();
    std::ostringstream messages;
    EXPECT_EQ(HostShell::Run(options, messages), 1) << click;
    EXPECT_NE(messages.str().find("line 2: click needs"), std::string::npos) << click << ": " << messages.str();
    std::string error;
    // Shows that a plan was written although the run failed; without it, the search for "nan"
    // would also pass on a missing file.
    EXPECT_NE(ReadAll(out / "out" / "plan.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(ReadAll(out / "out" / "plan.svg").find("nan"), std::string::npos) << click;
  }
}

}  // namespace
